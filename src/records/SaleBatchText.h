#pragma once
// The finished-sale batch text: the whole bill as one text that the storing
// procedure receives in one call. "MS|$" and the header's values, then per
// record "|:" + tag + "|$" + its values, each value an SQL literal, values
// separated by "," without blanks, no line breaks anywhere:
//   MS  the header (one, first)
//   SS  a payment row (rows whose TYPE sorts after "900" are left out)
//   DT  a line, followed by its DC discount shares and its CM memos
//   CM  after the last line: the memos of the whole bill (ITEM_IDX 0)
//   OD  the current delivery or reservation order row (when there is one)
//   TN  an applied discount pattern or coupon
// A return writes amounts and counts with the opposite sign. Nothing here
// touches a database: the text is a function of the bill's tables and of the
// values in TSaleBatchArgs, which TDM fills from the settings.
#include "platform/Currency.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class TVirtualTable;

// The literal forms every value of the text takes.
namespace SaleBatch {
QString Text(const QString& value);       // 'value' with each ' doubled; '' when empty
QString Whole(qint64 value);              // 123, -45
QString Whole(Currency value);            // rounded to whole won, an exact half to even
QString Fraction(double value);           // shortest decimal form, 15 significant digits: 1, 1.5, 0.25
QString Date(const QDateTime& value);     // 'yyyyMMdd'; no date is 1899-12-30
QString Time(const QDateTime& value);     // 'hhmmss'
QString Flag(bool value);                 // 1 or 0
} // namespace SaleBatch

struct TSaleBatchArgs {
    QString saleType;   // the sale type code of the header
    QString uid;        // the user recorded with the sale
    QString saleDate;   // the business date, yyyyMMdd
    bool isReturn = false;
    QString weather;    // one character, or empty
    QString staffNo;    // the order taker
    bool includeVat = false;
    bool sectionOn = false;
    int currSection = 0;
    bool restStaysOpen = false;   // a part of a table's bill: no guests (SaleGuests.h)
    QString storeCode;
    QString posId;
    // TCM::DivideCardNo: option 1 the card number's digits, option 2 the
    // number with its expiry date enciphered. May throw.
    std::function<QString(const QString& cardNo, qint8 optn)> divideCardNo;
    // MarkPaymentNo (shell/PaymentNumbers.h): the number of a payment row of that type as it may
    // be stored and printed. The text carries it masked, never in the clear.
    std::function<QString(const QString& type, const QString& cardNo)> markPaymentNo;
};

// The bill's tables the text is made of. Each walk switches the table's
// filter off and leaves the cursor where the walk ended (on the last row).
struct TSaleBatchTables {
    TVirtualTable& mst;
    TVirtualTable& sst;
    TVirtualTable& dtl;
    TVirtualTable& dcd;
    TVirtualTable& mmo;
    TVirtualTable& ord;
    TVirtualTable& dcm;
};

// Record writers: each appends its records to text. They throw on a value
// they cannot read (std::exception); what they appended before stays.
namespace SaleBatch {
void AppendHeader(QString& text, TVirtualTable& mst, const TSaleBatchArgs& args);
void AppendPayments(QString& text, TVirtualTable& sst, const TSaleBatchArgs& args);
// The lines, each followed by what shares and memos write for its ITEM_IDX;
// after the last line memos writes for 0 (the memos of the whole bill). With
// sectionOn only the lines of currSection are written.
using TLineRecords = std::function<void(int itemIdx)>;
void AppendLines(QString& text, TVirtualTable& dtl, const TSaleBatchArgs& args, const TLineRecords& shares,
                 const TLineRecords& memos);
void AppendDiscountShares(QString& text, TVirtualTable& dcd, int itemIdx, const TSaleBatchArgs& args);
void AppendMemos(QString& text, TVirtualTable& mmo, int itemIdx, const TSaleBatchArgs& args);
void AppendOrder(QString& text, TVirtualTable& ord, const TSaleBatchArgs& args);
// memberKey: vtb_MST.MBR_PK.
void AppendPatterns(QString& text, TVirtualTable& dcm, const QString& memberKey, const TSaleBatchArgs& args);

// The whole text, every record in its order.
QString Build(const TSaleBatchTables& tables, const TSaleBatchArgs& args);
} // namespace SaleBatch
