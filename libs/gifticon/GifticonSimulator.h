#pragma once
// Our stand-in for the mobile-coupon agent: the coupons it knows and what it
// answers for each. Tests and the demo use these numbers.
//
// An inquiry answers "message^items^code^barcode^quantity^unit^extra";
// an approval, a cancel and a network cancel answer "approval^message"
// (message empty when done). An unknown coupon is refused at inquiry.

struct TSimulatedCoupon {
    const char* number;       // 12 digits
    const char* inquiry;      // the inquiry's answer
    const char* approval;     // the approval's answer
};

// A coupon for two of the demo menu's Americano (barcode 8800000001001):
// 2 x (4,500 + 500) = 10,000.
inline constexpr char kCouponMenuItem[] = "900000000001";
// A coupon for an item the till's master does not have.
inline constexpr char kCouponUnknownItem[] = "900000000002";
// A coupon that names no item (used up).
inline constexpr char kCouponNoItems[] = "900000000003";
// A coupon the service refuses at approval.
inline constexpr char kCouponRefused[] = "900000000004";

inline constexpr TSimulatedCoupon kSimulatedCoupons[] = {
    {kCouponMenuItem, "정상^1^GC0001^8800000001001^2^4500^500", "A0000001^"},
    {kCouponUnknownItem, "정상^1^GC0002^8899999999999^1^3000^0", "A0000002^"},
    {kCouponNoItems, "이미 사용된 쿠폰입니다.^0", "^이미 사용된 쿠폰입니다."},
    {kCouponRefused, "정상^1^GC0001^8800000001001^1^4500^0", "^승인이 거절된 쿠폰입니다."},
};

inline constexpr char kUnknownCouponAnswer[] = "등록되지 않은 쿠폰입니다.^0";
// Cancels of a known coupon answer its approval number prefixed "C".
