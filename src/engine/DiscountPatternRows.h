#pragma once
// Pieces of the pattern re-application that the whole bill and the product
// coupons share: the payment rows of kinds "2" and "4", and the rows of
// vtb_DCM themselves.
#include "platform/Currency.h"
#include "platform/VirtualTable.h"

#include <QString>

#include <initializer_list>
#include <vector>

class TDM;

namespace DiscountPatternRows {

// The pattern kinds of DPGUBN.
inline const QString kLineKind = QStringLiteral("1");
inline const QString kPaymentKind = QStringLiteral("2");
inline const QString kVoucherKind = QStringLiteral("4");

bool IsPaymentKind(const QString& kind);

// Removes every payment row a pattern booked: the kinds "006", then "010",
// then "007"; the rows left keep SEQ 1..n.
void RemovePatternPayments(TDM& dm);

// Books the current vtb_DCM row of kind "2" or "4" as its payment row
// ("010" for an event coupon, else "006" or "007") with DPCNT units, and
// for kind "4" sets the voucher change. Throws when the row is not booked.
void BookPatternPayment(TDM& dm);

// The voucher change: the part of the face value above 80 % for vouchers of
// 10,000 or 5,000 won, while the received amount covers the bill; else 0.
void SetVoucherChange(TDM& dm, Currency faceValue, int count);

// Adds the share to vtb_DCD's row of the pattern and line, or appends it.
void AddLineShare(TDM& dm, int patternSeq, int itemIdx, const QString& itemCode, Currency share);

// Holds pbComputMode and the refresh of the given tables' views for the
// length of one re-application; both are given back however it ends.
class TPatternScope {
public:
    TPatternScope(TDM& dm, std::initializer_list<TVirtualTable*> tables);
    ~TPatternScope();
    TPatternScope(const TPatternScope&) = delete;
    TPatternScope& operator=(const TPatternScope&) = delete;

private:
    TDM& m_dm;
    std::vector<TVirtualTable*> m_tables;
};

// Runs the bill's line sums after a re-application that failed, so that the
// header shows the lines as far as it got; a failure there is only logged.
void SumAfterFailure(TDM& dm, const char* operation);

// A field of a row read as a number, null as 0.
inline int IntOf(TVirtualTable& table, const char* name)
{
    return table.FieldByName(QLatin1String(name)).AsInteger();
}
inline Currency MoneyOf(TVirtualTable& table, const char* name)
{
    return table.FieldByName(QLatin1String(name)).AsCurrency();
}

} // namespace DiscountPatternRows
