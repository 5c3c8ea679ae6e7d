#pragma once
// The receiving side of the finished-sale batch text: the native procedure
// GP_INSERT_SALES_DATA_new1 (and its local twin) that stores one sale.
//
// The text is read by a strict literal parser: records "MS|$...", then
// "|:TG|$..." with comma-separated values, each a quoted text (a quote inside
// doubled), a number, NULL, or the bare placeholder :aiNumb. Anything else is
// refused with SaleBatchError naming the position. Nothing of the text is ever
// executed as SQL: every value is bound into a fixed column of its record's
// table (F4100, F4102, F4101, F4105, F4106, F4104, F4400).
//
// The receiver numbers the sale (SHNUMB: the next number of the terminal's
// business date) and makes its receipt barcode (ReceiptBarcode), unless the
// till gives the barcode it made before sending (SaleNumberProcedure): the
// sale is then stored under that barcode's number, and a second batch with a
// barcode already stored (a retry after a lost answer) stores nothing and is
// answered as the first was. It numbers the
// payment rows and lines from 1 in text order, files each discount share and
// memo under the line it follows (memos before any line under 0), puts the
// number and barcode in place of the placeholders, and records the sale as
// the terminal's last one in F4113, which GP_SELECT_SALES_DATA_new1 reads
// back. All of it runs in the caller's transaction.
#include "platform/ProcParams.h"
#include "platform/ProcedureRunner.h"
#include "platform/RowSet.h"

#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include <stdexcept>

// A text refused for good. A ProcedureError, so that the procedure runner
// hands it on as it is: the head office answers it apart from a failure.
class SaleBatchError : public ProcedureError {
public:
    using ProcedureError::ProcedureError;
};

// The procedure names the receiver is registered under.
inline constexpr char SaleBatchProcedure[] = "GP_INSERT_SALES_DATA_new1";
inline constexpr char SaleBatchLocalProcedure[] = "GP_INSERT_SALES_DATA_new1_local";

// One literal of the text.
struct TBatchValue {
    enum class Kind { Text, Number, Null, SaleNumber };
    Kind kind = Kind::Null;
    QString text;   // Text: the value with its doubled quotes undone; Number: the literal
    bool operator==(const TBatchValue&) const = default;
};

struct TBatchRecord {
    QString tag;   // "MS", "SS", "DT", "DC", "CM", "OD", "TN"
    QVector<TBatchValue> values;
};

// Splits the text into its records; checks the framing, the tags and each
// record's count of values. Throws SaleBatchError.
QVector<TBatchRecord> ParseSaleBatch(const QString& text);

// The gift-certificate rows sold with a sale: "^" and 13 values, repeated,
// with the same literals; an event coupon's row carries its validity as two
// further values. Throws SaleBatchError.
inline constexpr int kGiftRowValues = 13;
inline constexpr int kEventCouponRowValues = 15;
QVector<QVector<TBatchValue>> ParseGiftCertificateRows(const QString& text);

// Who sends the sale: company, store, terminal, business date ("yyyymmdd").
struct TSaleKey {
    QString cmcd, buut, poid, date;
};

struct TStoredSale {
    int number = 0;
    QString barcode;
    bool repeated = false;   // the barcode was stored before: nothing was written
};

// Store, terminal, the date without its century and the number in four
// digits: 16 characters for the demo terminal's "9999", "99". Throws
// SaleBatchError for a number outside 1..9999 or a date that is not 8 digits.
QString ReceiptBarcode(const QString& buut, const QString& poid, const QString& date, int number);

// The first sale number of a business date. A terminal's local database
// counts its offline sales from kFirstOfflineSaleNumber, apart from the
// numbers the head office gives, so that a receipt barcode printed offline is
// never one the head office also gives on that date (a terminal sells far
// fewer than 5,000 bills a day online).
inline constexpr int kFirstSaleNumber = 1;
inline constexpr int kFirstOfflineSaleNumber = 5001;

inline constexpr char kBarcodeTakenText[] = "belongs to another sale";

// The sale number inside a receipt barcode made by ReceiptBarcode for that
// store, terminal and date; 0 when the barcode is not one of them.
int SaleNumberOfReceiptBarcode(const TSaleKey& key, const QString& barcode);

// The next free sale number of the terminal's business date: from
// kFirstSaleNumber below kFirstOfflineSaleNumber (head office), or from
// kFirstOfflineSaleNumber (a terminal's local database). A number handed out
// stays taken (SALE_NUMB_TAKEN) whether or not a sale is stored under it, so
// it is handed out once. Writes: inside the caller's transaction. Throws
// SaleBatchError when the range is used up, ProcedureError on a database error.
int NextSaleNumber(QSqlDatabase& db, const TSaleKey& key, int firstNumber);

// Stores the text's sale on db (inside the caller's transaction). Without a
// barcode it is numbered by NextSaleNumber(firstNumber). With one (made for
// this key) it is stored under the barcode's number; when that number is
// stored already with the same start (SHENDT, SHENTM) the sale counts as sent
// twice: nothing is written, the terminal's last sale (F4113) is set to it and
// the answer is the first's, repeated. A number stored with another start
// belongs to another sale: refused, so that no sale is taken for another.
// Throws SaleBatchError for a refused text and ProcedureError for a database
// error. The refusal of a barcode stored with another start ends with
// kBarcodeTakenText, so that the sender can give that number up.
TStoredSale ReceiveSaleBatch(QSqlDatabase& db, const TSaleKey& key, const QString& text,
                             int firstNumber = kFirstSaleNumber, const QString& barcode = {});

// Writes the stored sale of the barcode (made for this key) again from the
// text, in place of the rows it had (lines, shares, memos, its order): what a
// terminal's row store did to a restored sale it stored again. Its payment
// rows stay, and a payment of the text goes in when no stored row has its
// kind, approval number and amount (the row store adds the new ones).
// The sale is of kind "006" as the row store writes it; its patterns (TN) are
// left as they were recorded, and no balance, certificate or last sale
// moves. A stored sale of that number with another barcode is refused. Throws
// SaleBatchError or ProcedureError.
TStoredSale ReplaceStoredSale(QSqlDatabase& db, const TSaleKey& key, const QString& text, const QString& barcode);

// The text a terminal's local store keeps for the upload (TBLSALELOG.TLDATA):
// "YB|$", the barcode as a quoted text, "|:" and the batch text.
QString SaleUploadText(const QString& barcode, const QString& batchText);
// Splits it again; throws SaleBatchError when it is not of that form.
struct TSaleUpload {
    QString barcode;
    QString batchText;
};
TSaleUpload ParseSaleUploadText(const QString& text);

// The values of a text made of a tag ("RT|$") and literals separated by ",";
// throws SaleBatchError when it is not of that form.
QVector<TBatchValue> ParseTaggedValues(const QString& text, QStringView tag);

// Appends one row to the local upload log TBLSALELOG (TLNUMB: the next of its
// company, store, date and terminal; TLOK empty) inside the caller's
// transaction. Throws ProcedureError.
void RecordForUpload(QSqlDatabase& db, const TSaleKey& key, const QString& data);

// The native procedures: parameters "@CMCD", "@BUUT", "@POID", "@DATE", "@SQL"
// and, when the till made the barcode before sending, "@YBAR"; answer no
// rows. The head office's refuses a batch whose figures no till makes
// (SaleBatchFigures.h); the local one numbers from kFirstOfflineSaleNumber and
// records a sale it newly stored for the upload to the head office.
TRowSet SaleBatchProcedureCall(QSqlDatabase& db, const TProcParams& params);
TRowSet SaleBatchLocalProcedureCall(QSqlDatabase& db, const TProcParams& params);

// The barcode of the next sale, made before it is sent: parameters "@CMCD",
// "@BUUT", "@POID", "@DATE"; one row "barcode", "sqno". Nothing is reserved:
// the number is free until a sale is stored under it.
inline constexpr char SaleNumberProcedure[] = "GP_SELECT_SALES_NEXT_BARCODE";
inline constexpr char SaleNumberLocalProcedure[] = "GP_SELECT_SALES_NEXT_BARCODE_local";
TRowSet SaleNumberProcedureCall(QSqlDatabase& db, const TProcParams& params);
TRowSet SaleNumberLocalProcedureCall(QSqlDatabase& db, const TProcParams& params);

// Registers the procedures under both names each (store, next barcode), the
// gift-certificate procedure (GiftCertificateReceiver.h), the return
// (SaleReturnReceiver.h), the upload of a return stored row by row
// (RowStoreUpload.h) and the upload receiver (SaleUploadReceiver.h); the till and the head-office stand-in call
// it at start-up.
void RegisterSaleBatchReceiver();
