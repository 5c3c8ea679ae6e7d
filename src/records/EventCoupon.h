#pragma once
// Event coupons issued after a sale (TDM::evt_barcode_create and
// TDM::lf_process_giftcard, declared with TDM): the validity of a coupon by
// the event's rule, and the row the gift-certificate procedure records it by.
#include <QDate>
#include <QString>

// The fields of the current vtb_evt_coupon row that fix a coupon's validity.
struct TEventCouponRule {
    int term = 0;            // ECTERM: days of validity
    int endDay = 0;          // ECTERM2: when not 0, the day of the month validity ends
    QString startRule;       // ETERMGBN: "1" from day ECSTDD, "2" from the day after ECEDDD, else from tomorrow
    QString startDay;        // ECSTDD, two digits
    QString cutDay;          // ECEDDD, two digits
    QDate endMonth;          // ECSTDATE: its month is the month validity ends in, with endDay
};

// First and last day of validity, "yyyyMMdd".
struct TCouponValidity {
    QString from;
    QString to;
};

// Validity of a coupon issued on today by rule. Days of this month (ECSTDD,
// ECEDDD) and the end day (ECTERM2) past the end of their month mean its last
// day. Throws std::invalid_argument when a day the rule needs is not a number
// from 1 to 31, or ECSTDATE is needed and not a date.
TCouponValidity EventCouponValidity(const TEventCouponRule& rule, const QDate& today);

// One coupon as the gift-certificate procedure records it.
struct TEventCouponRow {
    QString companyCode;
    QString storeCode;
    QString coupon;        // ECBAR
    QString memberKey;     // vtb_MST.MBR_PK, empty without a member
    qint64 amount = 0;     // ECAMT
    QString saleBarcode;   // vtb_MST.SALE_NO
    QString posId;
    QString issueDate;     // yyyyMMdd
    qint64 saleNumber = 0; // the stored sale's number (0 when unknown)
    QString uid;           // gConfig.CnUserID
    TCouponValidity validity;
};

// "^" and 15 values separated by ",": texts in single quotes with each quote
// inside doubled, numbers bare; place 3 is an empty text, places 12 and 13
// the program "F601_Sale" and the kind "005", places 14 and 15 the validity.
QString EventCouponRowText(const TEventCouponRow& row);

// The sale's number inside its receipt barcode (the last four of its 16
// digits, see ReceiptBarcode); 0 for any other text.
qint64 SaleNumberOfBarcode(const QString& barcode);
