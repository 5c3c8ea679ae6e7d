// The membership discount's line table without its window: the moves between
// the bill and the discount table, the spreading and the line calculation.
#include "engine/SaleFixture.h"

#include "payment/MembershipDiscount.h"
#include "platform/ModalAnswers.h"

namespace {

// Checks TMembershipDiscount, which keeps its own line table, vtb_KTFDT, beside the bill in
// vtb_DTL. A test puts lines on the bill with Bill, moves units across with PartToDtl or MoveIn,
// spreads a discount with SamRadioButton and sends the lines back with or without it. The moves
// act on the current record of a table, so Goto comes before them. Amounts are read from the
// discount table after the spreading, and quantities from both sides.
struct TLine {
    int idx;
    int price = 1000;
    double qty = 1;
    TFieldValues more = {};
};

class MembershipDiscountTest : public SaleTest {
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        gConfig.CompanyCode = QStringLiteral("0001");
        gConfig.StoreCode = QStringLiteral("0001");
        // Built on the bill's own table, so the base SetUp must have run first, and TearDown drops
        // it before the base cleans up.
        table = std::make_unique<TMembershipDiscount>(DM->vtb_DTL);
    }
    void TearDown() override
    {
        ModalAnswers::Clear();
        table.reset();
        SaleTest::TearDown();
    }

    static void Bill(const TLine& l)
    {
        TFieldValues values{{"ITEM_IDX", l.idx},         {"ITEM_SEQ", DM->vtb_DTL.RecordCount() + 1},
                            {"ITEM_CODE", QStringLiteral("A%1").arg(l.idx)},
                            {"ITEM_PRICE", l.price},     {"ITEM_QTY", l.qty},
                            {"VAT_ON", true},            {"INCVAT_ON", true},
                            {"DCP_ON", true}};
        // Appended after the defaults, so naming a field again, as with DCP_ON false, relies on
        // Put applying the pairs in order.
        values.insert(values.end(), l.more.begin(), l.more.end());
        Put(DM->vtb_DTL, values);
    }
    // A failed ASSERT leaves only this helper, not the test, which would then go on with whatever
    // record is current.
    static void Goto(TVirtualTable& t, int idx) { ASSERT_TRUE(t.Locate(QStringLiteral("ITEM_IDX"), idx)); }
    static double Qty(TVirtualTable& t, int idx)
    {
        // A line that is not there counts as 0, so a moved-out line and an empty one look alike. A
        // successful Locate also moves the table's current record.
        return t.Locate(QStringLiteral("ITEM_IDX"), idx) ? t.FieldByName(QStringLiteral("ITEM_QTY")).AsFloat() : 0;
    }
    TVirtualTable& Ktf() { return table->vtb_KTFDT; }
    Currency KtfField(int idx, const char* field)
    {
        Goto(Ktf(), idx);
        return Ktf().FieldByName(QLatin1String(field)).AsCurrency();
    }
    // Moves the bill's lines into the discount table one unit at a time.
    void MoveIn(int idx, int units)
    {
        for (int i = 0; i < units; ++i) {
            // Looked up again for each unit, because a move can remove the line or renumber the
            // bill and so change the current record.
            Goto(DM->vtb_DTL, idx);
            table->MoveInOneUnit();
        }
    }

    std::unique_ptr<TMembershipDiscount> table;
};

TEST_F(MembershipDiscountTest, TableHasTheSixtyTwoFieldsOfTheLines)
{
    EXPECT_EQ(Ktf().FieldCount(), 62);
    // Indexes start at 0, so 61 is the last of the 62 fields. Adding or reordering a field breaks
    // this check.
    EXPECT_EQ(Ktf().FieldNames().at(3), QStringLiteral("ITEM_IDX"));
    EXPECT_EQ(Ktf().FieldNames().at(61), QStringLiteral("TMSEQ"));
}

TEST_F(MembershipDiscountTest, OneUnitAtATimeSplitsTheLineAndRenumbersTheBill)
{
    Bill({1, 1000, 3});
    Bill({2, 2000, 1});
    Goto(DM->vtb_DTL, 1);
    ASSERT_TRUE(table->PartToDtl(1));
    EXPECT_EQ(Qty(DM->vtb_DTL, 1), 2);
    EXPECT_EQ(Qty(Ktf(), 1), 1);
    EXPECT_EQ(Ktf().RecordCount(), 1);
    // Qty moved the current record, so the line is chosen again before the next unit.
    Goto(DM->vtb_DTL, 1);
    table->PartToDtl(1);
    // The second unit joins the line already in the discount table instead of opening another.
    EXPECT_EQ(Qty(Ktf(), 1), 2);
    Goto(DM->vtb_DTL, 1);
    table->PartToDtl(1);
    EXPECT_FALSE(DM->vtb_DTL.Locate(QStringLiteral("ITEM_IDX"), 1));
    Goto(DM->vtb_DTL, 2);
    EXPECT_EQ(DM->vtb_DTL.FieldByName(QStringLiteral("ITEM_SEQ")).AsInteger(), 1);
    EXPECT_EQ(Qty(Ktf(), 1), 3);
}

TEST_F(MembershipDiscountTest, JoinedLinesMoveByTheirStepAndSetsMoveWhole)
{
    // JOINITEM_CODE 2 makes the step two units: asking for one takes 4 down to 2 on the bill and
    // brings 2 across.
    Bill({1, 1000, 4, {{"JOINITEM_CODE", 2}}});
    Goto(DM->vtb_DTL, 1);
    table->PartToDtl(1);
    EXPECT_EQ(Qty(DM->vtb_DTL, 1), 2);
    EXPECT_EQ(Qty(Ktf(), 1), 2);

    Bill({5, 8000, 1, {{"SET_ON", true}}});
    // PARENTID holds the ITEM_IDX of the set's main line, which is how a child leads to its parent
    // and from there to the other child.
    Bill({6, 0, 1, {{"PARENTID", 5}}});
    Bill({7, 0, 1, {{"PARENTID", 5}}});
    Goto(DM->vtb_DTL, 6);   // a child brings its parent and the other child
    ASSERT_TRUE(table->PartToDtl(1));
    for (int idx : {5, 6, 7}) {
        EXPECT_EQ(Qty(Ktf(), idx), 1) << idx;
        EXPECT_FALSE(DM->vtb_DTL.Locate(QStringLiteral("ITEM_IDX"), idx)) << idx;
    }
}

TEST_F(MembershipDiscountTest, WeighedLineIsRefused)
{
    Bill({1, 1000, 1.5});
    // The refusal shows a dialog, so its answer is queued before the move is tried.
    ModalAnswers::Push(QStringLiteral("PosDialog"), mrOk);
    Goto(DM->vtb_DTL, 1);
    EXPECT_FALSE(table->PartToDtl(1));
    EXPECT_TRUE(Ktf().IsEmpty());
    // Still 1.5: a refused line is not reduced by a whole unit first.
    EXPECT_EQ(Qty(DM->vtb_DTL, 1), 1.5);
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              QStringList{QStringLiteral("무게로 판매한 품목은 KTF 할인으로 옮길 수 없습니다.")});
}

// Basis, store, lines as units moved: D, V and what the lines carry.
struct TBasisCase {
    const char* name;
    const char* company;
    const char* store;
    QChar basis;
    // Quantities must be whole here, since the move loop turns them into an int.
    std::vector<TLine> lines;   // moved in whole, one unit at a time
    int discount, vip;
    std::vector<std::pair<int, int>> fixedShares;   // ITEM_IDX, DCAMT
    // The DC_RATIO expected on the first line only.
    double ratio;
    int request;   // the amount request 11 asks
};

class MembershipBasisTest : public MembershipDiscountTest, public ::testing::WithParamInterface<TBasisCase> {};

TEST_P(MembershipBasisTest, SpreadsAndAsks)
{
    const TBasisCase& c = GetParam();
    // Set after SetUp has built the table, so the store's rule has to be looked up when the
    // discount is worked out, not when the object is made.
    gConfig.CompanyCode = QLatin1String(c.company);
    gConfig.StoreCode = QLatin1String(c.store);
    for (const TLine& l : c.lines)
        Bill(l);
    for (const TLine& l : c.lines)
        MoveIn(l.idx, int(l.qty));
    // The basis picks what is granted: 1 the discount, 2 the VIP points, 3 both. DcMoney and
    // VipPoint must be read after this call.
    table->SamRadioButton(c.basis);
    EXPECT_EQ(table->DcMoney, Currency(c.discount));
    EXPECT_EQ(table->VipPoint, Currency(c.vip));
    for (const auto& [idx, share] : c.fixedShares)
        EXPECT_EQ(KtfField(idx, "DCAMT"), Currency(share)) << idx;
    Goto(Ktf(), c.lines.front().idx);
    EXPECT_EQ(Ktf().FieldByName(QStringLiteral("DC_RATIO")).AsFloat(), c.ratio);
    EXPECT_EQ(table->DiscountRequestAmount(c.basis, table->DcMoney), Currency(c.request));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MembershipBasisTest,
    ::testing::Values(
        TBasisCase{"VipOverTwoLines", "0001", "0001", u'2', {{1, 1000, 2}, {2, 2000, 1}}, 0, 3500,
                   {{1, 1750}, {2, 1750}}, 0, 4000},
        TBasisCase{"FixedStoreThreeItems", "0035", "0005", u'1', {{1, 3000, 2}, {2, 4000, 1}}, 4500, 0,
                   {{1, 2700}, {2, 1800}}, 0, 4500},
        TBasisCase{"OtherStoreTenth", "0001", "0001", u'1', {{1, 10000, 2}, {2, 3000, 1}}, 2300, 0,
                   {{1, 0}, {2, 0}}, 10, 23000},
        TBasisCase{"OtherStoreBoth", "0001", "0001", u'3', {{1, 10000, 2}, {2, 3000, 1}}, 2000, 3500,
                   {}, 0, 20000}),
    [](const auto& info) { return std::string(info.param.name); });

// One line of the discount table posted as given: its amounts.
struct TLineCase {
    const char* name;
    TFieldValues values;
    int total, net, vat, free;
    const char* mark;
};

class MembershipLineTest : public MembershipDiscountTest, public ::testing::WithParamInterface<TLineCase> {};

TEST_P(MembershipLineTest, LineCalculation)
{
    const TLineCase& c = GetParam();
    TFieldValues values{{"ITEM_IDX", 1}, {"ITEM_SEQ", 1}, {"VAT_ON", true}, {"DCP_ON", true}};
    values.insert(values.end(), c.values.begin(), c.values.end());
    // No method of the discount class is called between this and the checks, so the amounts have
    // to be worked out as the line is posted.
    Put(Ktf(), values);
    EXPECT_EQ(KtfField(1, "TTAMT"), Currency(c.total));
    EXPECT_EQ(KtfField(1, "SLAMT"), Currency(c.net));
    EXPECT_EQ(KtfField(1, "VTAMT"), Currency(c.vat));
    EXPECT_EQ(KtfField(1, "SVAMT"), Currency(c.free));
    EXPECT_EQ(Ktf().FieldByName(QStringLiteral("CMT1")).AsString(), QString::fromUtf8(c.mark));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MembershipLineTest,
    ::testing::Values(
        TLineCase{"VatInside", {{"ITEM_PRICE", 10000}, {"ITEM_QTY", 1}, {"INCVAT_ON", true}, {"DC_ON", true},
                                {"DCAMT", 1000}}, 9000, 8182, 818, 0, "할인"},
        TLineCase{"VatOutside", {{"ITEM_PRICE", 10000}, {"ITEM_QTY", 1}, {"INCVAT_ON", false}, {"DC_ON", true},
                                 {"DCAMT", 1000}}, 10000, 9091, 909, 0, "할인"},
        TLineCase{"FreeOutside", {{"ITEM_PRICE", 5000}, {"ITEM_QTY", 2}, {"INCVAT_ON", false}, {"SV_ON", true}},
                  0, 0, 0, 11000, "무상"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MembershipDiscountTest, ReturnsWithAndWithoutTheDiscount)
{
    Bill({1, 1000, 3});
    MoveIn(1, 2);
    table->SamRadioButton(u'2');   // 3,500 over two units of 1,000: the cap keeps 2,000
    // With the discount: a separate line beside the undiscounted unit left.
    table->DTLAllTableGO();
    EXPECT_TRUE(Ktf().IsEmpty());
    ASSERT_EQ(DM->vtb_DTL.RecordCount(), 2);
    // The returned line is the last record; the single undiscounted unit stays in front of it.
    DM->vtb_DTL.Last();
    EXPECT_EQ(DM->vtb_DTL.FieldByName(QStringLiteral("ITEM_IDX")).AsInteger(), 1);
    EXPECT_EQ(DM->vtb_DTL.FieldByName(QStringLiteral("ITEM_QTY")).AsFloat(), 2);
    EXPECT_TRUE(DM->vtb_DTL.FieldByName(QStringLiteral("DC_ON")).AsBoolean());

    // Without: onto the bill's first line of the same item, whatever its discount.
    DM->vtb_DTL.First();
    // Taking out the undiscounted unit leaves the discounted line of two as the bill's first, so
    // the return below has only that line to join: 2 + 1 gives 3.
    table->PartToDtl(1);
    table->SamRadioButton(u'2');
    table->DTLAllTableBackGO();
    EXPECT_TRUE(Ktf().IsEmpty());
    ASSERT_EQ(DM->vtb_DTL.RecordCount(), 1);
    DM->vtb_DTL.First();
    EXPECT_EQ(DM->vtb_DTL.FieldByName(QStringLiteral("ITEM_QTY")).AsFloat(), 3);
    EXPECT_TRUE(DM->vtb_DTL.FieldByName(QStringLiteral("DC_ON")).AsBoolean());
}

TEST_F(MembershipDiscountTest, OneUnitBackArrivesWithoutDiscount)
{
    Bill({1, 1000, 1});
    MoveIn(1, 1);
    table->SamRadioButton(u'2');
    Goto(Ktf(), 1);
    // The unit carried a share of the points in the discount table, and going back one at a time
    // must drop it, along with the DC_ON mark.
    ASSERT_TRUE(table->DtlToPart(1));
    Goto(DM->vtb_DTL, 1);
    EXPECT_FALSE(DM->vtb_DTL.FieldByName(QStringLiteral("DC_ON")).AsBoolean());
    EXPECT_EQ(Dtl("DCAMT"), Currency());
    EXPECT_EQ(Dtl("DC_AMT"), Currency());
}

TEST_F(MembershipDiscountTest, AmountWithoutDiscountableLineIsLoggedAndRefused)
{
    Bill({1, 1000, 1, {{"DCP_ON", false}}});
    MoveIn(1, 1);
    // The only line has DCP_ON off, so the 3,500 finds nowhere to go: the call returns false, and
    // the line below keeps a zero share.
    EXPECT_FALSE(table->DiscountItems(Currency(), Currency(3500), 0, true));
    EXPECT_EQ(KtfField(1, "DCAMT"), Currency());
}

} // namespace
