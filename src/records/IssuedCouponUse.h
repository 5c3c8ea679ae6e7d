#pragma once
// A sale's use of an issued coupon (an F4400 row with its kind TIHATY and
// number TISEQ): the sale's pattern record marks it used (TIEDFL 1), or a
// returning sale's marks it free again (TIEDFL 0).
//
// A coupon pays one bill: a coupon used by a stored sale is refused to every
// later sale until the return of that sale frees it (here when the return's
// header names that sale, or through the return procedure). Each mark is one
// conditional UPDATE, so two sales sent at once cannot both take the coupon.
#include <QSqlDatabase>
#include <QVariantList>

struct TCouponMark {
    QString cmcd;
    QVariantList coupon;   // TIBUUT, TIDATE, TIHATY, TISEQ
    // TIEDFL, TIYBAR, TIHPSQ, TIMEBUUT, TIPOID, TIMEDATE, TIMENUMB, TICHDA,
    // TIWORK, TIPGID, TILADT as the sale writes them.
    QVariantList marks;
    // The sale the header returns (SHMEBUUT, SHMEPOID, SHMEDATE, SHMENUMB);
    // empty for a sale that returns none.
    QVariantList returned;
};

// Marks the coupon. False when no such coupon exists (nothing written).
// Throws SaleBatchError (naming record) when another sale holds it, and
// ProcedureError on a database error.
bool MarkIssuedCoupon(QSqlDatabase& db, const TCouponMark& mark, int record);
