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
// business date), makes its receipt barcode (ReceiptBarcode), numbers the
// payment rows and lines from 1 in text order, files each discount share and
// memo under the line it follows (memos before any line under 0), puts the
// number and barcode in place of the placeholders, and records the sale as
// the terminal's last one in F4113, which GP_SELECT_SALES_DATA_new1 reads
// back. All of it runs in the caller's transaction.
#include "platform/ProcParams.h"
#include "platform/RowSet.h"

#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include <stdexcept>

class SaleBatchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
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

// Stores the text's sale on db (inside the caller's transaction), numbered
// after the date's last sale of the terminal and from firstNumber at least;
// throws SaleBatchError for a refused text and ProcedureError for a database
// error.
TStoredSale ReceiveSaleBatch(QSqlDatabase& db, const TSaleKey& key, const QString& text,
                             int firstNumber = kFirstSaleNumber);

// The native procedures: parameters "@CMCD", "@BUUT", "@POID", "@DATE", "@SQL";
// answer no rows. The local one numbers from kFirstOfflineSaleNumber.
TRowSet SaleBatchProcedureCall(QSqlDatabase& db, const TProcParams& params);
TRowSet SaleBatchLocalProcedureCall(QSqlDatabase& db, const TProcParams& params);

// Registers the procedure under both names, and the gift-certificate
// procedures (GiftCertificateReceiver.h) under theirs; the till and the head-office
// stand-in call it at start-up.
void RegisterSaleBatchReceiver();
