#pragma once
// The event coupon slip: a stored sale large enough earns coupons by the
// day's event rule (the current row of vtb_evt_coupon); each coupon gets a
// fresh number from the head office, prints on the receipt printer with the
// number as an ITF barcode and is recorded as issued.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class TDM;

// The amount rounded to the event's unit: aDecimal "1" to "4" is 10 to
// 10000 won ("0" no rounding), aCase "1" up, "2" down, "3" from the digits
// 4..45 (the unit's digits below filled with 5s are added). Decimal digits.
// Throws std::invalid_argument for a unit above 4 or a kind that is not 1 to
// 3 while a unit is set.
QString lf_decimal_calc(int aAmt, const QString& aCase, const QString& aDecimal);

struct TEventRule {
    int limit = 0;           // ECLMTAMT
    int cardPercent = 0;     // ECCRDSVPT
    int cashPercent = 0;     // ECCSHSVPT
    int fixedAmount = 0;     // ECFIXAMT
    QString cutDecimal;      // ECCUTDECIMAL
    QString cutCase;         // ECCUTCASE
    int perLimit = 0;        // ECPERCNT: 0 one coupon, else one per full limit
    QString memo;            // ECMEMO
    int term = 0;            // ECTERM
    int endDay = 0;          // ECTERM2
    QString startRule;       // ETERMGBN
    QString startDay;        // ECSTDD
    QString cutDay;          // ECEDDD
    QDate endMonth;          // ECSTDATE
};

struct TEventPayment {
    QString type;   // "003" card, "001" cash, "002" cash receipt; others do not count
    qint64 amount = 0;
};

struct TEventCoupons {
    int amount = 0;   // of each coupon
    int count = 0;
};

// The coupons a sale earns: the card and cash percentages of the amounts
// paid by card and by cash, the excluded lines' amount taken off once (off
// the card amount first); a fixed amount instead when the rule has one.
// nullopt when the sale does not reach the limit or earns nothing.
// Each payment earns its percentage of its own amount once: a percentage of
// the running sum would count every earlier part again, so a bill paid in
// more parts would earn more (card 10,000 then cash 5,000 at 10 % each would
// give 2,500 for a 15,000 bill, fifteen 1,000 parts 12,000).
std::optional<TEventCoupons> EventCouponsOf(const TEventRule& rule, qint64 excluded,
                                            const std::vector<TEventPayment>& payments);

// The validity line's texts: "start ~ end까지" parts, dates as yyyy-MM-dd.
// Throws std::invalid_argument when a day of the rule gives no date.
QString EventCouponPeriod(const TEventRule& rule, const QDateTime& now);

struct TEventSlip {
    QString companyName;
    QString seller;
    QDateTime time;
    QString memo;        // printed only with a fixed amount
    bool fixed = false;
    int amount = 0;
    QString barcode;     // 12 digits
    QString period;      // EventCouponPeriod
};
QStringList EventCouponSlipLines(const TEventSlip& slip);

// The coupons of the bill in memory (aOption is not used). True when the
// sale qualified and its coupons went through; false when none was due or
// the run failed (logged "TF604_Table.PrintKitcheRcpt Error:" + message). A
// coupon whose number could not be drawn is not printed and ends the run.
bool PrintEventRcpt_00(TDM& dm, char aOption);
