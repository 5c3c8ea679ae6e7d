#pragma once
// A product coupon stays on the lines it was given for. When the coupon
// screen confirms coupons over the lines set aside in the discount work
// copy, the item coupons (kind "1") with new units keep those lines'
// ITEM_IDX in vtb_DCM.DPIDX (comma-separated); re-application then spreads
// them over those lines only, whatever else happens to the bill.
#include <QSet>
#include <QString>

class TDM;

namespace ProductCouponLinks {

// Confirms every coupon of vtb_DCM (DPOCNT = DPCNT, DPON), brings the work
// copy back to the bill as discounted, links the item coupons that had
// unconfirmed units to the lines the work copy came back as, and applies
// the patterns again. False (logged "ProductCouponLinks.Confirm Error:")
// when the lines could not be brought back or applied.
bool Confirm(TDM& dm);

// The lines of a DPIDX value; empty: the coupon belongs to the whole bill.
QSet<int> Lines(const QString& dpidx);

} // namespace ProductCouponLinks
