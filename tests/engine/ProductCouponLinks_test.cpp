// Product coupons confirmed on selected lines stay with those lines when the
// patterns are applied again after other changes of the bill.
#include "DiscountFixture.h"

#include "engine/ProductCouponLinks.h"

namespace {

class ProductCouponLinksTest : public DiscountTest {
protected:
    static Currency Share(int idx)
    {
        return GoToLine(idx) ? DM->vtb_DTL.FieldByName(QStringLiteral("PTNDC")).AsCurrency() : Currency(-1);
    }
    static void SetAside(std::initializer_list<int> lines)
    {
        for (int idx : lines) {
            ASSERT_TRUE(GoToLine(idx));
            ASSERT_TRUE(DM->DtlToDsv(0));
        }
    }
    static void RemoveLine(int idx)
    {
        ASSERT_TRUE(GoToLine(idx));
        DM->vtb_DTL.Delete();
        ASSERT_TRUE(DM->ApplyPtnDC());
    }
    static QString Link() { return DM->vtb_DCM.FieldByName(QStringLiteral("DPIDX")).AsString(); }
};

class ProductCouponLinksOnLines : public ProductCouponLinksTest, public testing::WithParamInterface<TPattern> {};

// A coupon on lines 1 and 2 of four (3,000 and 7,000 won): lines 3 and 4
// never take a share, also after line 4 goes.
TEST_P(ProductCouponLinksOnLines, StayOnTheSelectedLines)
{
    AddLine({.idx = 1, .price = 3000});
    AddLine({.idx = 2, .price = 7000});
    AddLine({.idx = 3, .price = 5000});
    AddLine({.idx = 4, .price = 2000});
    SetAside({1, 2});
    AddPattern(GetParam());
    ASSERT_EQ(Apply(1), 0);
    ASSERT_TRUE(DM->ApplyPtnDC());
    ASSERT_TRUE(ProductCouponLinks::Confirm(*DM));
    EXPECT_TRUE(DM->vtb_DSV.IsEmpty());
    EXPECT_EQ(Link(), QStringLiteral("1,2"));
    const QList<Currency> shares{300, 700, 0};
    EXPECT_EQ((QList<Currency>{Share(1), Share(2), Share(3)}), shares);
    RemoveLine(4);
    EXPECT_EQ((QList<Currency>{Share(1), Share(2), Share(3)}), shares);
    EXPECT_EQ(DM->vtb_DCM.FieldByName(QStringLiteral("DC_TOTAL")).AsCurrency(), Currency(1000));
    EXPECT_EQ(Mst("PTNSUM"), Currency(1000));
}

INSTANTIATE_TEST_SUITE_P(RateAndAmount, ProductCouponLinksOnLines,
                         testing::Values(TPattern{.seq = 1, .rate = 10, .withItemDc = false},
                                         TPattern{.seq = 1, .amount = 1000}),
                         [](const testing::TestParamInfo<TPattern>& info) {
                             return std::string(info.param.amount > 0 ? "Amount" : "Rate");
                         });

// 10 % on one unit of three of a 2,000 won item: the unit comes back as a
// line of its own and keeps its 200 when another line goes.
TEST_F(ProductCouponLinksTest, AUnitTakenApartKeepsItsCoupon)
{
    AddLine({.idx = 5, .price = 2000, .qty = 3});
    AddLine({.idx = 6, .price = 4000});
    ASSERT_TRUE(GoToLine(5));
    ASSERT_TRUE(DM->DtlToDsv(1));
    AddPattern({.seq = 1, .rate = 10, .withItemDc = false});
    ASSERT_EQ(Apply(1), 0);
    ASSERT_TRUE(DM->ApplyPtnDC());
    ASSERT_TRUE(ProductCouponLinks::Confirm(*DM));
    const int unit = Link().toInt();
    ASSERT_NE(unit, 5) << Lines().join(u' ').toStdString();
    EXPECT_EQ(Share(unit), Currency(200));
    EXPECT_EQ(Share(5), Currency());
    RemoveLine(6);
    EXPECT_EQ(Share(unit), Currency(200));
    EXPECT_EQ(Share(5), Currency());
    EXPECT_EQ(Mst("PTNSUM"), Currency(200));
}

// Without a selection a coupon belongs to the whole bill, as before; and a
// coupon whose lines are all gone gives nothing.
TEST_F(ProductCouponLinksTest, WholeBillCouponsAndCouponsWithoutTheirLines)
{
    AddLine({.idx = 1, .price = 3000});
    AddLine({.idx = 2, .price = 7000});
    AddPattern({.seq = 1, .rate = 10, .withItemDc = false});
    ASSERT_EQ(Apply(1), 0);
    ASSERT_TRUE(ProductCouponLinks::Confirm(*DM));
    ASSERT_TRUE(DM->ApplyPtnDC());
    EXPECT_EQ(Link(), QString());
    EXPECT_EQ((QList<Currency>{Share(1), Share(2)}), (QList<Currency>{300, 700}));

    DM->vtb_DCM.Edit();
    DM->vtb_DCM.FieldByName(QStringLiteral("DPIDX")).SetAsString(QStringLiteral("9"));
    DM->vtb_DCM.Post();
    ASSERT_TRUE(DM->ApplyPtnDC());
    EXPECT_EQ((QList<Currency>{Share(1), Share(2)}), (QList<Currency>{0, 0}));
    EXPECT_EQ(Mst("PTNSUM"), Currency());
}

TEST(ProductCouponLinkText, ReadsTheLinesAndSkipsWhatIsNoNumber)
{
    EXPECT_EQ(ProductCouponLinks::Lines(QString()), QSet<int>{});
    EXPECT_EQ(ProductCouponLinks::Lines(QStringLiteral("120000401,7, x,")), (QSet<int>{120000401, 7}));
}

} // namespace
