// The event coupon slip: the rounding of coupon amounts, the amount and
// count a sale earns, the validity period and the slip's bytes.
#include "receipts/EventCouponSlip.h"

#include "platform/CodePage.h"
#include "support/TestPaths.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Checks the coupon calculation from the bottom up: rounding one amount, then the coupons a whole
// sale earns, then the dates they are valid, and last the printed slip. The first three tests run
// tables of cases, most of them starting from the rule that Rule() returns and changing a field or
// two. The slip test fills its own structure and compares the encoded bytes with a golden file.
TEST(EventCoupon, DecimalCalcRoundsToTheUnit)
{
    struct Case {
        int amount;
        const char* kind;
        const char* unit;
        const char* result;
    };
    // Kind 1 rounds up, 2 down and 3 to the nearest; the unit says how many trailing digits become
    // zero, and 0 leaves the amount alone. Kind 3 works digit by digit from the right, not in one
    // step: 1245 becomes 1250 and then 1300, and 14445 goes by 14450 and 14500 to 15000, while
    // 14444 falls to 14000.
    const Case cases[] = {
        {1234, "1", "2", "1300"}, {1234, "2", "2", "1200"}, {1245, "3", "2", "1300"}, {1244, "3", "2", "1200"},
        {1234, "1", "0", "1234"}, {1234, "2", "0", "1234"}, {1234, "3", "0", "1234"}, {1235, "3", "1", "1240"},
        {1234, "3", "1", "1230"}, {14445, "3", "3", "15000"}, {14444, "3", "3", "14000"}, {30000, "2", "3", "30000"},
        {12345, "1", "4", "20000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lf_decimal_calc(c.amount, QString::fromLatin1(c.kind), QString::fromLatin1(c.unit)),
                  QString::fromLatin1(c.result))
            << c.amount << ' ' << c.kind << ' ' << c.unit;
    // Units above 4 and unknown kinds are refused with an exception rather than returned
    // unrounded.
    EXPECT_THROW(lf_decimal_calc(1234, "1", "5"), std::invalid_argument);
    EXPECT_THROW(lf_decimal_calc(1234, "x", "2"), std::invalid_argument);
    EXPECT_THROW(lf_decimal_calc(1234, "4", "2"), std::invalid_argument);
}

TEventRule Rule()
{
    TEventRule r;
    r.limit = 20000;
    r.cardPercent = 10;
    r.cashPercent = 10;
    // cutDecimal is the rounding unit and cutCase the kind, so this rule cuts amounts down to full
    // thousands.
    r.cutDecimal = QStringLiteral("3");
    r.cutCase = QStringLiteral("2");
    r.term = 30;
    return r;
}

TEST(EventCoupon, AmountAndCountOfASale)
{
    struct Case {
        const char* name;
        TEventRule rule;
        qint64 excluded;
        std::vector<TEventPayment> payments;
        std::optional<std::pair<int, int>> coupons;   // amount, count
    };
    TEventRule perLimit = Rule();
    // One coupon for each full 10,000: a sale of 30,000 earns three, each with the whole 10 % of
    // 3,000 rather than a third of it.
    perLimit.perLimit = 1;
    perLimit.limit = 10000;
    TEventRule plain = Rule();
    // Rounding is switched off so that amounts such as 1,500 and 1,300 stay visible; cut to
    // thousands, both would be 1,000.
    plain.cutDecimal = QStringLiteral("0");
    plain.limit = 10000;
    TEventRule fixed = Rule();
    fixed.fixedAmount = 5000;
    TEventRule high = Rule();
    high.limit = 15000;
    // The limit is held against the sum of the payments less the excluded lines: three times 5,000
    // passes 10,000 although no single payment does, and 20,000 - 8,000 = 12,000 misses 15,000.
    // The excluded 2,000 comes off 15,000 once, which gives 1,300; taken off both payments it
    // would be 1,100.
    const Case cases[] = {
        {"one card payment", Rule(), 0, {{"003", 30000}}, std::pair{3000, 1}},
        {"one per full limit", perLimit, 0, {{"003", 30000}}, std::pair{3000, 3}},
        {"each kind's own percentage", plain, 0, {{"003", 10000}, {"001", 5000}}, std::pair{1500, 1}},
        {"a bill paid in parts earns what one payment earns",
         plain,
         0,
         {{"001", 5000}, {"001", 5000}, {"001", 5000}},
         std::pair{1500, 1}},
        {"the excluded lines taken off once", plain, 2000, {{"003", 10000}, {"001", 5000}}, std::pair{1300, 1}},
        {"below the limit after the excluded lines", high, 8000, {{"003", 20000}}, std::nullopt},
        {"a fixed amount", fixed, 0, {{"001", 25000}}, std::pair{5000, 1}},
        {"other payments do not count", Rule(), 0, {{"004", 30000}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<TEventCoupons> got = EventCouponsOf(c.rule, c.excluded, c.payments);
        // Has to be an ASSERT: the lines below read both optionals after testing just one of them.
        ASSERT_EQ(got.has_value(), c.coupons.has_value());
        if (got) {
            EXPECT_EQ(got->amount, c.coupons->first);
            EXPECT_EQ(got->count, c.coupons->second);
        }
    }
}

TEST(EventCoupon, ValidityPeriods)
{
    const QDateTime may10(QDate(2024, 5, 10), QTime(12, 0));
    struct Case {
        const char* name;
        const char* startRule;
        int endDay;
        const char* period;
    };
    // The start day counts as one of the 30 days, so 2024-05-11 runs to 2024-06-09. An endDay
    // other than 0 replaces the term with that day of endMonth.
    const Case cases[] = {
        {"from tomorrow", "3", 0, "2024-05-11 ~ 2024-06-09"},
        {"from a day of this month", "1", 0, "2024-05-01 ~ 2024-05-30"},
        {"from the day after the cut day", "2", 0, "2024-05-21 ~ 2024-06-19"},
        {"to a day of the end month", "3", 15, "2024-05-11 ~ 2024-06-15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TEventRule r = Rule();
        r.startRule = QString::fromLatin1(c.startRule);
        r.startDay = QStringLiteral("01");
        r.cutDay = QStringLiteral("20");
        r.endDay = c.endDay;
        // Only the year and month matter; the 3rd appears in none of the periods.
        r.endMonth = QDate(2024, 6, 3);
        EXPECT_EQ(EventCouponPeriod(r, may10), QString::fromLatin1(c.period));
    }
    TEventRule bad = Rule();
    bad.startRule = QStringLiteral("1");
    // June has no 31st, and the period is refused instead of moved to a neighbouring day.
    bad.startDay = QStringLiteral("31");
    EXPECT_THROW(EventCouponPeriod(bad, QDateTime(QDate(2024, 6, 10), QTime(9, 0))), std::invalid_argument);
}

TEST(EventCoupon, SlipBytesAsGolden)
{
    TEventSlip slip;
    slip.companyName = QStringLiteral("행복상사");
    slip.seller = QStringLiteral("홍길동");
    slip.time = QDateTime(QDate(2026, 12, 16), QTime(12, 34, 56));
    slip.fixed = true;
    slip.memo = QStringLiteral("다음 방문 때 사용하세요");
    slip.amount = 3000;
    slip.barcode = QStringLiteral("261216000123");
    slip.period = QStringLiteral("2026-12-17 ~ 2027-01-15");
    const QStringList lines = EventCouponSlipLines(slip);

    QByteArray bytes;
    for (const QString& line : lines)
        bytes += CodePage::toCp949(line) + "\r\n";
    const QByteArray barcode = QByteArray::fromHex("1b61011d48021d68311d77021d6b460c") + "261216000123"
                             + QByteArray::fromHex("1b6100") + "\r\n";
    EXPECT_TRUE(bytes.contains(barcode)) << bytes.toHex().toStdString();
    EXPECT_TRUE(bytes.contains(QByteArray("\x1b!0") + CodePage::toCp949(QStringLiteral("★쿠폰금액:3,000원"))));

    const QString path = SourcePath("/tests/receipts/golden/event_coupon_slip.prn");
    QFile file(path);
    // Returns before the memo check at the end, so that check does not run while the golden file
    // is being rewritten.
    if (qEnvironmentVariableIsSet("KV_UPDATE_GOLDEN")) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_EQ(bytes, file.readAll());

    // Nothing else in the slip changes, so the one missing line can only come from this flag.
    slip.fixed = false;
    EXPECT_EQ(EventCouponSlipLines(slip).size(), lines.size() - 1) << "the memo only with a fixed amount";
}

} // namespace
