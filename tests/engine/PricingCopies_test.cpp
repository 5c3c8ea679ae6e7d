// Pricing of the line copies (discount work copy, part-payment copy) and the
// kitchen memo tag.
#include "SaleFixture.h"

namespace {

// Both copies are priced when a row is posted, so each test posts a row and reads the results back
// from the current record. Their rules differ from each other and from those of vtb_DTL, so an
// expected value can't be carried over from one table to another.
class PricingCopiesTest : public SaleTest {
protected:
    static void AddCopy(TVirtualTable& table, const TFieldValues& values)
    {
        // The caller's values go behind the defaults, so an overridden field stands in the list
        // twice. Cases such as ITEM_QTY 2 or VAT_ON false rely on the later entry winning.
        TFieldValues line{{"ITEM_QTY", 1}, {"VAT_ON", true}, {"INCVAT_ON", true}, {"DCP_ON", true}};
        line.insert(line.end(), values.begin(), values.end());
        Put(table, line);
    }
    static Currency Money(TVirtualTable& table, const char* field)
    {
        return table.FieldByName(QLatin1String(field)).AsCurrency();
    }
    static QString Text(TVirtualTable& table, const char* field)
    {
        return table.FieldByName(QLatin1String(field)).AsString();
    }
};

TEST_F(PricingCopiesTest, WorkCopyFreeLineHasNoVatFactor)
{
    TVirtualTable& dsv = DM->vtb_DSV;
    AddCopy(dsv, {{"ITEM_PRICE", 4000}, {"ITEM_QTY", 2}, {"INCVAT_ON", false}, {"SV_ON", true}, {"PT_ON", true},
                  {"PT_PRICE", 10}});
    // 4000 x 2 with nothing added, although the VAT is not in the price. The same line in vtb_DTL
    // gives 8800.
    EXPECT_EQ(Money(dsv, "SVAMT"), Currency(8000));
    EXPECT_EQ(Money(dsv, "TTAMT"), Currency());
    EXPECT_EQ(Money(dsv, "SLAMT"), Currency());
    // The free service is not tested for the points.
    EXPECT_EQ(dsv.FieldByName(QStringLiteral("PT_AMT")).AsInteger(), 20);
    EXPECT_EQ(Text(dsv, "CMT1"), QStringLiteral("무상"));
}

TEST_F(PricingCopiesTest, WorkCopyDiscountOnlyWhenComputed)
{
    TVirtualTable& dsv = DM->vtb_DSV;
    // Without DC_ON the posted 500 is cleared, not kept. The line then counts as undiscounted: it
    // pays 5000, earns 10 % of that as points and gets no tag.
    AddCopy(dsv, {{"ITEM_PRICE", 5000}, {"DC_AMT", 500}, {"PT_ON", true}, {"PT_RATIO", 10.0}});
    EXPECT_EQ(Money(dsv, "DC_AMT"), Currency());
    EXPECT_EQ(Money(dsv, "TTAMT"), Currency(5000));
    EXPECT_EQ(dsv.FieldByName(QStringLiteral("PT_AMT")).AsInteger(), 500);
    EXPECT_EQ(Text(dsv, "CMT1"), QString());

    AddCopy(dsv, {{"ITEM_PRICE", 1500}, {"INCVAT_ON", false}, {"DC_ON", true}, {"DC_RATIO", 5.0}, {"PT_ON", true},
                  {"PT_PRICE", 10}});
    // The rate is taken from the price with VAT: 1500 x 1.1 x 5 % = 82.5. The 82 alone does not
    // tell cutting from rounding half to even.
    EXPECT_EQ(Money(dsv, "DC_AMT"), Currency(82));
    // PT_PRICE would give 10 points, but a discounted line earns none.
    EXPECT_EQ(dsv.FieldByName(QStringLiteral("PT_AMT")).AsInteger(), 0);
    EXPECT_EQ(Text(dsv, "CMT1"), QStringLiteral("할인"));
}

TEST_F(PricingCopiesTest, WorkCopyKeepsFractionsAndNoLimits)
{
    TVirtualTable& dsv = DM->vtb_DSV;
    AddCopy(dsv, {{"ITEM_PRICE", 1234}, {"INCVAT_ON", false}});
    EXPECT_EQ(Money(dsv, "TTAMT"), Currency::fromRaw(13574000));   // 1357.4, not rounded to won
    EXPECT_EQ(Money(dsv, "SLAMT"), Currency(1234));
    EXPECT_EQ(Money(dsv, "VTAMT"), Currency::fromRaw(1234000));

    // No company rule and no over-discount rule in the work copy.
    AddCopy(dsv, {{"ITEM_PRICE", 1000}, {"DC_ON", true}, {"DC_RATIO", 150.0}});
    // 150 % of 1000 is kept as it is, which leaves -500. With the VAT in the price, the split is
    // -500 / 1.1 = -454.5, rounded to -455, and the VAT is the remaining -45.
    EXPECT_EQ(Money(dsv, "DC_AMT"), Currency(1500));
    EXPECT_EQ(Money(dsv, "TTAMT"), Currency(-500));
    EXPECT_EQ(Money(dsv, "SLAMT"), Currency(-455));
    EXPECT_EQ(Money(dsv, "VTAMT"), Currency(-45));
}

TEST_F(PricingCopiesTest, WorkCopyTags)
{
    TVirtualTable& dsv = DM->vtb_DSV;
    AddCopy(dsv, {{"ITEM_PRICE", 1000}, {"DCP_ON", false}, {"SV_ON", true}, {"CMT2", "완료"}});
    // The tag of a line with DCP_ON off goes before the free tag, which SV_ON alone would give.
    // CMT2 comes through as posted.
    EXPECT_EQ(Text(dsv, "CMT1"), QStringLiteral("불가"));
    EXPECT_EQ(Text(dsv, "CMT2"), QStringLiteral("완료"));
    AddCopy(dsv, {{"ITEM_PRICE", 1000}, {"SERV_ON", true}, {"DC_AMT", 100}, {"DC_ON", true}, {"DC_RATIO", 10.0}});
    // SERV_ON goes before the discount tag, though 100 is really taken off here. In vtb_DTL the
    // same flag gives another tag.
    EXPECT_EQ(Text(dsv, "CMT1"), QStringLiteral("1+1"));
}

TEST_F(PricingCopiesTest, PartPaymentCopyWithComputedDiscount)
{
    TVirtualTable& prt = DM->vtb_PRT;
    AddCopy(prt, {{"ITEM_PRICE", 1555}, {"ITEM_QTY", 3.0}, {"DC_ON", true}, {"DC_RATIO", 10.0}, {"DC_PRICE", 100},
                  {"PT_ON", true}, {"PT_PRICE", 7}, {"PTNDC", 500}, {"psrt", 9}});
    EXPECT_EQ(Money(prt, "DC_AMT"), Currency(566));   // trunc(466.5) + 100
    EXPECT_EQ(prt.FieldByName(QStringLiteral("PT_AMT")).AsInteger(), 0);
    // 4665 - 566 = 4099, and 4099 / 1.1 = 3726.4 gives 3726. The coupon share of 500 is not
    // subtracted; it only shows in the tag. DC_PRICE counts once, not for each of the three units.
    EXPECT_EQ(Money(prt, "SLAMT"), Currency(3726));
    EXPECT_EQ(Money(prt, "VTAMT"), Currency(373));
    EXPECT_EQ(Money(prt, "TTAMT"), Currency(4099));
    EXPECT_EQ(prt.FieldByName(QStringLiteral("psrt")).AsInteger(), 0);
    EXPECT_EQ(Text(prt, "CMT1"), QStringLiteral("쿠할"));
}

TEST_F(PricingCopiesTest, PartPaymentCopyPointsAndVatOnTop)
{
    TVirtualTable& prt = DM->vtb_PRT;
    // PT_ON is left out on purpose of the values, yet points are expected below: this copy does
    // not ask for it. PT_PRICE is added once, not per unit, and DC_AMT is cleared because DC_ON is
    // not set.
    AddCopy(prt, {{"ITEM_PRICE", 1555}, {"ITEM_QTY", 3.0}, {"INCVAT_ON", false}, {"DC_AMT", 900}, {"PT_RATIO", 5.0},
                  {"PT_PRICE", 7}});
    EXPECT_EQ(Money(prt, "DC_AMT"), Currency());
    EXPECT_EQ(prt.FieldByName(QStringLiteral("PT_AMT")).AsInteger(), 240);   // trunc(233.25) + 7
    EXPECT_EQ(Money(prt, "SLAMT"), Currency(4665));
    EXPECT_EQ(Money(prt, "VTAMT"), Currency(466));   // round(466.5), the half to even
    EXPECT_EQ(Money(prt, "TTAMT"), Currency(5131));
}

TEST_F(PricingCopiesTest, PartPaymentCopyFreeAndWeighedLines)
{
    TVirtualTable& prt = DM->vtb_PRT;
    AddCopy(prt, {{"ITEM_PRICE", 4000}, {"ITEM_QTY", 0.5}, {"SV_ON", true}, {"INCVAT_ON", false}});
    // 4000 x 0.5, again without VAT on top.
    EXPECT_EQ(Money(prt, "SVAMT"), Currency(2000));
    EXPECT_EQ(Money(prt, "TTAMT"), Currency());
    EXPECT_EQ(Text(prt, "CMT1"), QStringLiteral("무상"));

    AddCopy(prt, {{"ITEM_PRICE", 12990}, {"ITEM_QTY", 0.35}, {"VAT_ON", false}, {"CMT2", "임의"}});
    EXPECT_EQ(Money(prt, "TTAMT"), Currency::fromRaw(45465000));   // no ten-won cut
    EXPECT_EQ(Text(prt, "CMT1"), QString());
    // A tax-free line that is not packed keeps its second tag.
    EXPECT_EQ(Text(prt, "CMT2"), QStringLiteral("임의"));
    // Changes the row just posted instead of adding one, so the second tag has to be worked out
    // anew and replaces the text that was kept before.
    Put(prt, {{"PACK_ON", true}}, false);
    EXPECT_EQ(Text(prt, "CMT2"), QStringLiteral("면포"));
}

TEST_F(PricingCopiesTest, KitchenMemoScope)
{
    // Zero and negative indexes mean the whole table, a positive one a single line. The posted "?"
    // must be overwritten each time. The first element names std::pair so that the list's type can
    // be deduced; the others convert to it.
    for (const auto& [index, tag] : {std::pair{0, "전체"}, {-1, "전체"}, {1234567, "제품"}}) {
        Put(DM->vtb_MMO, {{"SEQ", DM->vtb_MMO.RecordCount() + 1}, {"ITEM_IDX", index}, {"CMT", "?"}});
        EXPECT_EQ(DM->vtb_MMO.FieldByName(QStringLiteral("CMT")).AsString(), QString::fromUtf8(tag)) << index;
    }
    Put(DM->vtb_MMO, {{"SEQ", 9}}); // no line: the whole table
    EXPECT_EQ(DM->vtb_MMO.FieldByName(QStringLiteral("CMT")).AsString(), QStringLiteral("전체"));
}

} // namespace
