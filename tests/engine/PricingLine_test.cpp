// Pricing of a line of the bill on every post of vtb_DTL.
#include "SaleFixture.h"

namespace {

// One row of the table below. Only the fields listed in expected are checked, so a case can stay
// limited to the rule it is named after.
struct TLineCase {
    const char* name;
    TFieldValues line;   // on top of a taxable line, VAT in the price, quantity 1
    TFieldValues expected;   // money and whole-number fields compared as money, texts as text
};

// GoogleTest finds this overload through the argument's type and prints the case name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const TLineCase& c, std::ostream* os)
{
    *os << c.name;
}

// Reads the current record, so the table must still stand on the line that was just posted. A
// mismatch does not stop the loop; the field name in the message tells which one differs.
void ExpectFields(TVirtualTable& table, const TFieldValues& expected)
{
    for (const auto& [name, value] : expected) {
        const TField f = table.FieldByName(name);
        // The type of the expected value picks the comparison. A string literal becomes a QString
        // in the variant, so "" checks for an empty tag, while 0 checks for an amount of zero.
        if (value.typeId() == QMetaType::QString)
            EXPECT_EQ(f.AsString(), value.toString()) << name.toStdString();
        else
            EXPECT_EQ(f.AsCurrency(), Currency::fromDouble(value.toDouble())) << name.toStdString();
    }
}

class PricingLineTest : public SaleTest, public ::testing::WithParamInterface<TLineCase> {};

// The amounts and tags are not set by the test; they have to appear through the post that AddLine
// makes.
TEST_P(PricingLineTest, PostedLineCarriesItsAmountsAndTags)
{
    AddLine(GetParam().line);
    ExpectFields(DM->vtb_DTL, GetParam().expected);
}

// The cases trace the order of the pricing. A weighed line with VAT in the price is cut first:
// 12990 x 0.35 = 4546.5 becomes 4540. VAT on top is added before a rate discount: 1500 x 1.1 =
// 1650, 5 % is 82.5, rounded to the even 82, leaving 1568; 73.5 goes up to 74. The total is then
// split: 10000 / 1.1 gives 9091, and the VAT is the rest, 909, so both parts add up to the total.
// For the tags, cases with several flags set show which one goes first.
const TLineCase kLineCases[] = {
    {"VatIncluded", {{"ITEM_PRICE", 10000}},
     {{"TTAMT", 10000}, {"SLAMT", 9091}, {"VTAMT", 909}, {"SVAMT", 0}, {"DC_AMT", 0}, {"CMT1", ""}, {"CMT2", ""}}},
    {"VatExcluded", {{"ITEM_PRICE", 1000}, {"ITEM_QTY", 3.0}, {"INCVAT_ON", false}},
     {{"TTAMT", 3300}, {"SLAMT", 3000}, {"VTAMT", 300}}},
    {"WeighedCutToTenWon", {{"ITEM_PRICE", 12990}, {"ITEM_QTY", 0.35}, {"imldan", "kg"}},
     {{"TTAMT", 4540}, {"SLAMT", 4127}, {"VTAMT", 413}, {"CMT1", "Kg"}}},
    {"WeighedWithoutVatInPriceIsNotCut", {{"ITEM_PRICE", 12990}, {"ITEM_QTY", 0.35}, {"imldan", "kg"}, {"INCVAT_ON", false}},
     {{"TTAMT", 5001}, {"SLAMT", 4546}, {"VTAMT", 455}}},
    {"RatioDiscountHalfGoesToEven", {{"ITEM_PRICE", 1500}, {"INCVAT_ON", false}, {"DC_ON", true}, {"DC_RATIO", 5.0}},
     {{"DC_AMT", 82}, {"TTAMT", 1568}, {"SLAMT", 1425}, {"VTAMT", 143}, {"CMT1", "할인"}}},
    {"RatioDiscountHalfGoesUpToEven", {{"ITEM_PRICE", 1470}, {"DC_ON", true}, {"DC_RATIO", 5.0}},
     {{"DC_AMT", 74}, {"TTAMT", 1396}}},
    {"DiscountPerUnitAndFixedPart", {{"ITEM_PRICE", 2000}, {"ITEM_QTY", 2.0}, {"DC_ON", true}, {"DC_PRICE", 100}, {"DC_RATIO", 10.0}, {"DCAMT", 50}},
     {{"DC_AMT", 650}, {"TTAMT", 3350}}},
    {"DiscountNotComputedKeepsItsAmount", {{"ITEM_PRICE", 5000}, {"DC_AMT", 1000}, {"DC_RATIO", 50.0}},
     {{"DC_AMT", 1000}, {"TTAMT", 4000}, {"SLAMT", 3636}, {"VTAMT", 364}}},
    {"PaidWithPointsIgnoresTheDiscountInputs", {{"ITEM_PRICE", 3000}, {"ITEM_QTY", 2.0}, {"USE_PT", true}, {"DC_ON", true}, {"DC_RATIO", 10.0}, {"PT_ON", true}, {"PT_PRICE", 5}},
     {{"DC_AMT", 0}, {"TTAMT", 6000}, {"SLAMT", 6000}, {"VTAMT", 0}, {"PT_AMT", 0}, {"CMT1", "포인"}}},
    {"FreeLineWithoutVatInPrice", {{"ITEM_PRICE", 4000}, {"ITEM_QTY", 2.0}, {"INCVAT_ON", false}, {"SV_ON", true}, {"PT_ON", true}, {"PT_PRICE", 10}},
     {{"SVAMT", 8800}, {"TTAMT", 0}, {"SLAMT", 0}, {"VTAMT", 0}, {"DC_AMT", 0}, {"PT_AMT", 0}, {"CMT1", "무상"}}},
    {"FreeLineWithVatInPrice", {{"ITEM_PRICE", 4000}, {"ITEM_QTY", 2.0}, {"SV_ON", true}},
     {{"SVAMT", 8000}, {"TTAMT", 0}}},
    {"FreeSecondOfAPair", {{"ITEM_PRICE", 4000}, {"SV_ON", true}, {"MEGU", "002"}}, {{"CMT1", "1+1"}}},
    {"FreeTakeOutLineTakesTheNextTag", {{"ITEM_PRICE", 4000}, {"SV_ON", true}, {"MEGU", "001"}, {"SET_ON", true}},
     {{"CMT1", "SET"}}},
    {"TaxFree", {{"ITEM_PRICE", 2500}, {"ITEM_QTY", 2.0}, {"VAT_ON", false}, {"DC_AMT", 500}},
     {{"TTAMT", 4500}, {"SLAMT", 4500}, {"VTAMT", 0}, {"CMT1", "할인"}, {"CMT2", "면세"}}},
    {"OverDiscountGivesTheLineAway", {{"ITEM_PRICE", 10000}, {"DC_AMT", 12000}},
     {{"TTAMT", 0}, {"SLAMT", 0}, {"VTAMT", 0}, {"DC_AMT", 0}}},
    {"OverDiscountWithoutVatInPrice", {{"ITEM_PRICE", 1000}, {"INCVAT_ON", false}, {"DC_AMT", 2000}},
     {{"TTAMT", 0}, {"SLAMT", 0}, {"VTAMT", 0}, {"DC_AMT", 0}}},
    {"CouponShareBeyondTheLine", {{"ITEM_PRICE", 1000}, {"PTNDC", 1500}},
     {{"TTAMT", -500}, {"SLAMT", 0}, {"VTAMT", 0}, {"CMT1", "쿠폰"}}},
    {"CouponShareAndDiscount", {{"ITEM_PRICE", 5000}, {"PTNDC", 1000}, {"DC_AMT", 500}},
     {{"TTAMT", 3500}, {"SLAMT", 3182}, {"VTAMT", 318}, {"CMT1", "쿠할"}}},
    {"PointsPerUnitAndRate", {{"ITEM_PRICE", 10000}, {"ITEM_QTY", 2.0}, {"PT_ON", true}, {"PT_PRICE", 10}, {"PT_RATIO", 5.0}},
     {{"PT_AMT", 1020}}},
    {"PointsHalfGoesToEven", {{"ITEM_PRICE", 250}, {"PT_ON", true}, {"PT_RATIO", 1.0}}, {{"PT_AMT", 2}}},
    {"DiscountedLineEarnsNoPoints", {{"ITEM_PRICE", 10000}, {"ITEM_QTY", 2.0}, {"PT_ON", true}, {"PT_PRICE", 10}, {"PT_RATIO", 5.0}, {"DC_AMT", 100}},
     {{"PT_AMT", 0}}},
    {"CouponLineEarnsNoPoints", {{"ITEM_PRICE", 10000}, {"PT_ON", true}, {"PT_RATIO", 5.0}, {"PTNDC", 100}}, {{"PT_AMT", 0}}},
    {"CancelledLine", {{"ITEM_PRICE", 10000}, {"ITEM_QTY", -1.0}, {"CANCEL_ON", true}, {"DC_AMT", 300}, {"CLOSE_NO", 2}, {"PACK_ON", true}},
     {{"TTAMT", 0}, {"SLAMT", 0}, {"VTAMT", 0}, {"DC_AMT", 300}, {"CMT1", "할인"}, {"CMT2", "취소"}}},
    {"CancelledLineEarnsPointsPerUnitOnly", {{"ITEM_PRICE", 10000}, {"ITEM_QTY", -2.0}, {"CANCEL_ON", true}, {"PT_ON", true}, {"PT_PRICE", 10}, {"PT_RATIO", 5.0}},
     {{"PT_AMT", -20}}},
    {"JoinedItemWithCoupon", {{"ITEM_PRICE", 3000}, {"JOINITEM_ON", true}, {"PTNDC", 100}, {"DC_AMT", 100}}, {{"CMT1", "①쿠"}}},
    {"JoinedItemWithDiscount", {{"ITEM_PRICE", 3000}, {"JOINITEM_ON", true}, {"DC_AMT", 100}}, {{"CMT1", "①할"}}},
    {"JoinedItem", {{"ITEM_PRICE", 3000}, {"JOINITEM_ON", true}, {"SET_ON", true}}, {{"CMT1", "1+1"}}},
    {"SetMenu", {{"ITEM_PRICE", 3000}, {"SET_ON", true}, {"DC_AMT", 100}}, {{"CMT1", "SET"}}},
    {"Course", {{"ITEM_PRICE", 3000}, {"SERV_ON", true}}, {{"CMT1", "코스"}}},
    {"SentToKitchen", {{"ITEM_PRICE", 3000}, {"CLOSE_NO", 1}, {"VAT_ON", false}}, {{"CMT2", "완료"}}},
    {"PackedTaxFree", {{"ITEM_PRICE", 3000}, {"PACK_ON", true}, {"VAT_ON", false}}, {{"CMT2", "면포"}}},
    {"Packed", {{"ITEM_PRICE", 3000}, {"PACK_ON", true}, {"DV_QTY", 2}}, {{"CMT2", "포장"}}},
    {"OpenPrice", {{"ITEM_PRICE", 3000}, {"DV_QTY", 2}}, {{"CMT2", "임의"}}},
};

// The case name becomes the end of the test name, so it must be unique and made of letters, digits
// or underscores only.
INSTANTIATE_TEST_SUITE_P(Lines, PricingLineTest, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Rules that need more than one post, a terminal setting or a row of the item master, and so don't
// fit into the table of cases.
class PricingLineRulesTest : public SaleTest {
protected:
    // Adds the master row that the pricing looks up by ITEM_CODE. It must be there before the line
    // is posted, since the take-out price and the event flag are taken from it during the post.
    static void AddItem(const QString& code, const QString& name, const QString& shortName, int price,
                        int takeOutPrice, bool eventItem = false)
    {
        Put(DM->vtb_ITM, {{"IMITNB", code}, {"IMNAME", name}, {"IMSNAM", shortName}, {"IMPRC1", price},
                          {"imtprc", takeOutPrice}, {"IMEVFL", eventItem}});
    }
};

TEST_F(PricingLineRulesTest, CompanyKeepingTheSplitOfALineBelowZero)
{
    // For other companies a coupon share beyond the line leaves the total at -500 but sets the
    // split to zero. This code keeps the split: -500 / 1.1 = -454.5, rounded to -455, and -45 for
    // the VAT.
    gConfig.CompanyCode = QStringLiteral("0035");
    AddLine({{"ITEM_PRICE", 1000}, {"PTNDC", 1500}});
    EXPECT_EQ(Dtl("TTAMT"), Currency(-500));
    EXPECT_EQ(Dtl("SLAMT"), Currency(-455));
    EXPECT_EQ(Dtl("VTAMT"), Currency(-45));
    // A discount beyond the line is given away whatever the company.
    AddLine({{"ITEM_PRICE", 10000}, {"DC_AMT", 12000}});
    EXPECT_EQ(Dtl("TTAMT"), Currency());
    EXPECT_EQ(Dtl("SLAMT"), Currency());
    EXPECT_EQ(Dtl("VTAMT"), Currency());
    EXPECT_EQ(Dtl("DC_AMT"), Currency());
}

TEST_F(PricingLineRulesTest, VatRatioOfTheTerminal)
{
    gConfig.VatRatio = 5;
    AddLine({{"ITEM_PRICE", 1000}, {"ITEM_QTY", 3.0}, {"INCVAT_ON", false}});
    // 1000 x 3 x 1.05, so the VAT on top follows the setting.
    EXPECT_EQ(Dtl("TTAMT"), Currency(3150));
    EXPECT_EQ(Dtl("SLAMT"), Currency(3000));
    EXPECT_EQ(Dtl("VTAMT"), Currency(150));
    // The discount factor stays 1.1 whatever the ratio is.
    AddLine({{"ITEM_PRICE", 1000}, {"INCVAT_ON", false}, {"DC_ON", true}, {"DC_RATIO", 10.0}});
    // 1000 x 1.1 x 10 %. With the terminal's 5 % the discount would be 105.
    EXPECT_EQ(Dtl("DC_AMT"), Currency(110));
}

TEST_F(PricingLineRulesTest, RepricedOnEveryPost)
{
    AddLine({{"ITEM_PRICE", 10000}, {"DC_ON", true}, {"DC_RATIO", 10.0}});
    EXPECT_EQ(Dtl("DC_AMT"), Currency(1000));
    // The discount is worked out from the rate and the new quantity, 30000 x 10 %, and not from
    // the 1000 stored by the first post. Pricing the same line again therefore never adds up
    // discounts.
    Put(DM->vtb_DTL, {{"ITEM_QTY", 3.0}}, false);
    EXPECT_EQ(Dtl("DC_AMT"), Currency(3000));
    EXPECT_EQ(Dtl("TTAMT"), Currency(27000));
    // A discount that is not computed normally keeps its amount, but a free line clears it. The
    // 3000 of the previous post must not remain, and SVAMT takes the full 30000.
    Put(DM->vtb_DTL, {{"DC_ON", false}, {"SV_ON", true}}, false);
    EXPECT_EQ(Dtl("DC_AMT"), Currency());
    EXPECT_EQ(Dtl("TTAMT"), Currency());
    EXPECT_EQ(Dtl("SVAMT"), Currency(30000));
    EXPECT_EQ(DM->vtb_DTL.FieldByName(QStringLiteral("CMT1")).AsString(), QStringLiteral("무상"));
}

TEST_F(PricingLineRulesTest, TakeOutPriceAndMarkAtEveryPost)
{
    AddItem(QStringLiteral("000123"), QStringLiteral("아메리카노"), QString(), 5000, 4500);
    // The line comes in with the normal price. The flag alone makes the post add the mark, take
    // both prices from the master and set MEGU.
    AddLine({{"ITEM_CODE", "000123"}, {"ITEM_NAME", "아메리카노"}, {"ITEM_PRICE", 5000}, {"ITEM_PRICE1", 5000},
             {"takeoutflag", true}});
    TVirtualTable& dtl = DM->vtb_DTL;
    EXPECT_EQ(dtl.FieldByName(QStringLiteral("ITEM_NAME")).AsString(), QStringLiteral("아메리카노[T]"));
    EXPECT_EQ(Dtl("ITEM_PRICE"), Currency(4500));
    EXPECT_EQ(Dtl("ITEM_PRICE1"), Currency(4500));
    EXPECT_EQ(Dtl("TTAMT"), Currency(4500));
    EXPECT_EQ(dtl.FieldByName(QStringLiteral("MEGU")).AsString(), QStringLiteral("001"));

    // Posts the normal price again while the flag is still set. It is replaced by 4500 once more,
    // giving 9000 for two, and the name must not get a second mark.
    Put(dtl, {{"ITEM_PRICE", 5000}, {"ITEM_QTY", 2.0}}, false);
    EXPECT_EQ(dtl.FieldByName(QStringLiteral("ITEM_NAME")).AsString(), QStringLiteral("아메리카노[T]"));
    EXPECT_EQ(Dtl("ITEM_PRICE"), Currency(4500));
    EXPECT_EQ(Dtl("TTAMT"), Currency(9000));

    // Taking the flag back removes the mark and brings back the normal price of the master. The
    // quantity of 2 stays, hence 10000.
    Put(dtl, {{"takeoutflag", false}, {"MEGU", "000"}}, false);
    EXPECT_EQ(dtl.FieldByName(QStringLiteral("ITEM_NAME")).AsString(), QStringLiteral("아메리카노"));
    EXPECT_EQ(Dtl("ITEM_PRICE"), Currency(5000));
    EXPECT_EQ(Dtl("ITEM_PRICE1"), Currency(5000));
    EXPECT_EQ(Dtl("TTAMT"), Currency(10000));
    EXPECT_EQ(dtl.FieldByName(QStringLiteral("MEGU")).AsString(), QStringLiteral("000"));
}

TEST_F(PricingLineRulesTest, TakeOutDiscountUsesTheTakeOutPrice)
{
    AddItem(QStringLiteral("000123"), QStringLiteral("라떼"), QString(), 5000, 4000);
    AddLine({{"ITEM_CODE", "000123"}, {"ITEM_PRICE", 5000}, {"takeoutflag", true}, {"DC_ON", true},
             {"DC_RATIO", 10.0}});
    // 10 % of 4000, not of 5000: the price has to be exchanged before the discount is computed, or
    // the line would be discounted by 500.
    EXPECT_EQ(Dtl("DC_AMT"), Currency(400));
    EXPECT_EQ(Dtl("TTAMT"), Currency(3600));
}

TEST_F(PricingLineRulesTest, TakeOutSetComponentIsFreeAndShortNameComesBack)
{
    AddItem(QStringLiteral("000200"), QStringLiteral("감자튀김 세트용"), QStringLiteral("감튀"), 2000, 1800);
    // SET_ON together with PARENTID makes the line a component of a set. Its take-out price is
    // then zero rather than the 1800 of the master.
    AddLine({{"ITEM_CODE", "000200"}, {"ITEM_NAME", "감자튀김"}, {"ITEM_PRICE", 2000}, {"SET_ON", true},
             {"PARENTID", 101010}, {"takeoutflag", true}});
    EXPECT_EQ(Dtl("ITEM_PRICE"), Currency());
    EXPECT_EQ(Dtl("ITEM_PRICE1"), Currency());
    Put(DM->vtb_DTL, {{"takeoutflag", false}, {"MEGU", "000"}}, false);
    // The name comes from the short name of the master, not from the name the line was posted
    // with. The price stays at zero, as the normal 2000 is not brought back for a component.
    EXPECT_EQ(DM->vtb_DTL.FieldByName(QStringLiteral("ITEM_NAME")).AsString(), QStringLiteral("감튀"));
    EXPECT_EQ(Dtl("ITEM_PRICE"), Currency());
}

TEST_F(PricingLineRulesTest, TakeOutMarkSurvivesALongName)
{
    // Long enough to test that a name filling its field does not lose the mark at its end. Later
    // posts need the mark there to recognise a line that already has it.
    const QString longName(40, QChar(u'가'));
    AddLine({{"ITEM_CODE", "999999"}, {"ITEM_NAME", longName}, {"ITEM_PRICE", 1000}, {"takeoutflag", true}});
    const QString name = DM->vtb_DTL.FieldByName(QStringLiteral("ITEM_NAME")).AsString();
    EXPECT_TRUE(name.endsWith(QStringLiteral("[T]"))) << name.toStdString();
    EXPECT_EQ(name.count(QStringLiteral("[T]")), 1);
    // No master row: the price is left as it is.
    EXPECT_EQ(Dtl("ITEM_PRICE"), Currency(1000));
    // MEGU is left unset too when the item is not in the master, although the name has got its
    // mark.
    EXPECT_EQ(DM->vtb_DTL.FieldByName(QStringLiteral("MEGU")).AsString(), QString());
}

TEST_F(PricingLineRulesTest, EventFlagFromTheMasterUnlessTheDiscountIsComputed)
{
    AddItem(QStringLiteral("000300"), QStringLiteral("케이크"), QString(), 20000, 20000, true);
    AddLine({{"ITEM_CODE", "000300"}, {"ITEM_PRICE", 20000}});
    EXPECT_TRUE(DM->vtb_DTL.FieldByName(QStringLiteral("EVFL")).AsBoolean());
    // No rate or amount is given, so it is DC_ON itself, not an actual discount, that keeps the
    // master's flag from replacing the posted false.
    AddLine({{"ITEM_CODE", "000300"}, {"ITEM_PRICE", 20000}, {"DC_ON", true}, {"EVFL", false}});
    EXPECT_FALSE(DM->vtb_DTL.FieldByName(QStringLiteral("EVFL")).AsBoolean());
}

TEST_F(PricingLineRulesTest, KitchenCheckMarkOnRestaurantTerminals)
{
    // Relies on the mode the fixture starts with. There an unset mark becomes a single blank,
    // while a mark already set is kept.
    AddLine({{"ITEM_PRICE", 1000}});
    EXPECT_EQ(DM->vtb_DTL.FieldByName(QStringLiteral("RES_KC_Chk")).AsString(), QStringLiteral(" "));
    AddLine({{"ITEM_PRICE", 1000}, {"RES_KC_Chk", "√"}});
    EXPECT_EQ(DM->vtb_DTL.FieldByName(QStringLiteral("RES_KC_Chk")).AsString(), QStringLiteral("√"));
    // In this mode the field is not filled at all, so it is null and not a blank.
    gConfig.PosMode = u'2';
    AddLine({{"ITEM_PRICE", 1000}});
    EXPECT_TRUE(DM->vtb_DTL.FieldByName(QStringLiteral("RES_KC_Chk")).IsNull());
}

TEST_F(PricingLineRulesTest, FailureInsideThePricingFailsThePost)
{
    gConfig.VatRatio = -100;   // a VAT factor of 0
    // The line is built by hand so that Post is the only call expected to throw; a failure while
    // the fields are being set would not pass for one.
    DM->vtb_DTL.Append();
    DM->vtb_DTL.FieldByName(QStringLiteral("ITEM_PRICE")).SetAsCurrency(1000);
    DM->vtb_DTL.FieldByName(QStringLiteral("ITEM_QTY")).SetAsFloat(1);
    DM->vtb_DTL.FieldByName(QStringLiteral("VAT_ON")).SetAsBoolean(true);
    EXPECT_ANY_THROW(DM->vtb_DTL.Post());
    // The failed post leaves the record pending in insert mode. Cancel then drops it, and no
    // half-priced line stays in the table.
    EXPECT_EQ(DM->vtb_DTL.State(), TVirtualTable::TState::Insert);
    DM->vtb_DTL.Cancel();
    EXPECT_EQ(DM->vtb_DTL.RecordCount(), 0);
}

} // namespace
