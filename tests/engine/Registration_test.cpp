// Item registration: which line an item reaches, with which quantity, and
// what a new line carries. The pricing of the lines is tested on its own.
#include "engine/ItemRegistrationChoices.h"
#include "engine/SaleFixture.h"
#include "engine/uKV_DataModule.h"
#include "platform/uKV_Common.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>

namespace {

// Answers of the cook-option and kitchen-printer windows.
class ScriptedChoices : public IItemRegistrationChoices {
public:
    // The question is stored as "code/name", so a test can check both arguments in one string. An
    // empty optional in cook plays the user closing the window without choosing, and then no line
    // may be registered.
    std::optional<QString> CookOption(const QString& asItemCode, const QString& asItemName) override
    {
        cookAsked << asItemCode + '/' + asItemName;
        return cook;
    }
    int KitchenPrinter() override
    {
        // Counting the calls lets a test prove that the window stayed closed, which the returned 0
        // alone could not show, because 0 is also a valid answer.
        ++printerAsked;
        return printer;
    }
    std::optional<QString> cook = QStringLiteral("C01");
    int printer = 0;
    QStringList cookAsked;
    int printerAsked = 0;
};

// The arguments of one registration, as the sale screen passes an ordinary
// item; a test changes what it needs.
struct Reg {
    QString code = QStringLiteral("000101");
    QString name = QStringLiteral("아메리카노");
    QString unit;
    QString stCook;
    QString casher = QStringLiteral("0001");
    // Under the fixture's settings price1 is the price charged; with gConfig.PriceMode at 1 it is
    // price2. All three are stored on a new line.
    Currency price1{4000}, price2{4500}, price3{40}, dcAmt;
    int point = 0;
    // Zero means that no quantity is given and addQty counts instead. A value such as 3 becomes
    // the quantity of the line rather than being added to it.
    double qty = 0;
    int addQty = 1, dvQty = 0, section = 0;
    double ptRatio = 0, dcRatio = 0;
    bool incVat = true, vat = true, pack = false, serv = false, cook = false, set = false, dc = false,
         sv = false, pt = false, dcp = true, join = false, force = false, ckpr = false;
    int itemIdx = 0, parent = 0, joinNo = 0, seq = 0;

    // Passes the members by position, so their order here must follow the parameters of
    // RegItemSales. Two swapped bools would still compile and would only show up as wrong fields
    // on a line. The result is the ITEM_IDX of the line found or added, or 0 when nothing was
    // registered.
    int operator()() const
    {
        return DM->RegItemSales(code, name, unit, stCook, casher, price1, price2, price3, dcAmt, point, qty,
                                addQty, dvQty, section, ptRatio, dcRatio, incVat, vat, pack, serv, cook, set,
                                dc, sv, pt, dcp, join, force, ckpr, itemIdx, parent, joinNo, seq);
    }
};

class RegistrationTest : public SaleTest {
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so without this check the
        // code below would go on with tables that did not open.
        if (HasFatalFailure())
            return;
        // The TCM is built on the temporary home, which exists only after the base SetUp. The
        // global CM points to it for the length of one test, and savedCM keeps the earlier pointer
        // from the construction of the fixture.
        cm = std::make_unique<TCM>(Home().Home());
        CM = cm.get();
        InstallItemRegistrationChoices(&choices);
        // The last argument is false, so this edits the header row that the base fixture has
        // posted instead of adding a second one. New lines take their FL_NO and TBL_NO from it.
        Put(DM->vtb_MST, {{"FL_NO", 3}, {"TBL_NO", 12}}, false);
    }
    void TearDown() override
    {
        // The globals are released before the objects they point to: choices is a member of this
        // fixture, and CM must not point to the TCM once cm is reset. The base comes last because
        // it removes the home that the TCM was built on.
        InstallItemRegistrationChoices(nullptr);
        CM = savedCM;
        cm.reset();
        SaleTest::TearDown();
    }

    TVirtualTable& Lines() { return DM->vtb_DTL; }
    TRecordView Line(int recNo) { return Lines().RecordView(recNo); }
    // Changes fields of a line directly, as other operations of the bill do.
    void SetOnLine(int recNo, const std::function<void(TVirtualTable&)>& change)
    {
        // Moves the cursor and leaves it on this line, so a later cursor check only means
        // something after another registration.
        Lines().SetRecNo(recNo);
        Lines().Edit();
        change(Lines());
        Lines().Post();
    }
    // Equal indexes fall together in the set, so a size below RecordCount means that two lines
    // share one.
    std::set<int> Indexes()
    {
        std::set<int> idx;
        for (int i = 1; i <= Lines().RecordCount(); ++i)
            idx.insert(Line(i).AsInteger("ITEM_IDX"));
        return idx;
    }

    // The fake clock of the fixture stands at 10:20:30.456.
    TCM* savedCM = CM;
    std::unique_ptr<TCM> cm;
    ScriptedChoices choices;
    // An index is the time of day written as the digits HHMMSSmmm, so 10:20:30.456 gives
    // 102030456.
    static constexpr int ClockIdx = 102030456;
};

// Without a given quantity, addQty is added to the equal line: 1 + 1 = 2, and then 3 more make 5.
// The index of the first line is returned each time.
TEST_F(RegistrationTest, SamePlainItemTwiceAddsOneUnitToTheFirstLine)
{
    Reg r;
    const int first = r();
    const int second = r();
    EXPECT_EQ(first, ClockIdx);
    EXPECT_EQ(second, first);
    ASSERT_EQ(Lines().RecordCount(), 1);
    EXPECT_DOUBLE_EQ(Line(1).AsFloat("ITEM_QTY"), 2);
    r.addQty = 3;
    r();
    EXPECT_DOUBLE_EQ(Line(1).AsFloat("ITEM_QTY"), 5);
}

TEST_F(RegistrationTest, AGivenQuantitySetsTheEqualLinesQuantity)
{
    Reg r;
    r();
    r();
    // The line stands at 2 by now. The given 3 replaces that value; adding it would give 5.
    r.qty = 3;
    EXPECT_EQ(r(), ClockIdx);
    ASSERT_EQ(Lines().RecordCount(), 1);
    EXPECT_DOUBLE_EQ(Line(1).AsFloat("ITEM_QTY"), 3);
}

// A line sent to the kitchen, cancelled or paid with points takes no more units.
TEST_F(RegistrationTest, ClosedCancelledAndPointLinesTakeNoMoreUnits)
{
    const struct {
        const char* field;
        QVariant value;
    } cases[] = {{"CLOSE_NO", 1}, {"CANCEL_ON", true}, {"USE_PT", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        Lines().EmptyTable();
        Reg r;
        r();
        // Only the stored line changes. The next registration has the same arguments as the first,
        // so a second line can come only from the state of the first one.
        SetOnLine(1, [&](TVirtualTable& t) { t.FieldByName(c.field).SetValue(c.value); });
        const int second = r();
        ASSERT_EQ(Lines().RecordCount(), 2);
        EXPECT_NE(second, Line(1).AsInteger("ITEM_IDX"));
        EXPECT_EQ(second, Line(2).AsInteger("ITEM_IDX"));
        EXPECT_DOUBLE_EQ(Line(1).AsFloat("ITEM_QTY"), 1);
        EXPECT_DOUBLE_EQ(Line(2).AsFloat("ITEM_QTY"), 1);
    }
}

// Each field of the merge key, changed alone, makes a line of its own; a
// field outside the key does not.
TEST_F(RegistrationTest, EveryMergeFieldSeparatesLines)
{
    // newLine is true where the changed value belongs to the merge key. The discount case sets a
    // rate as well as the flag, since the flag alone counts as no discount. The cook option case
    // makes the scripted window answer C01, which differs from the empty COOKTYPE of the base
    // line.
    const struct {
        const char* what;
        std::function<void(Reg&)> change;
        bool newLine;
    } cases[] = {
        {"item code", [](Reg& r) { r.code = "000102"; }, true},
        {"price charged", [](Reg& r) { r.price1 = 4100; }, true},
        {"parent", [](Reg& r) { r.parent = 5; }, true},
        {"open-item units", [](Reg& r) { r.dvQty = 2; }, true},
        {"free service", [](Reg& r) { r.sv = true; }, true},
        {"computed discount", [](Reg& r) { r.dc = true; r.dcRatio = 10; }, true},
        {"taxable", [](Reg& r) { r.vat = false; }, true},
        {"price includes VAT", [](Reg& r) { r.incVat = false; }, true},
        {"packed", [](Reg& r) { r.pack = true; }, true},
        {"section", [](Reg& r) { r.section = 2; }, true},
        {"course", [](Reg& r) { r.serv = true; }, true},
        {"cook option", [](Reg& r) { r.stCook = r.code; }, true},
        {"joined item", [](Reg& r) { r.join = true; }, true},
        {"units per step", [](Reg& r) { r.joinNo = 2; }, true},
        {"second price", [](Reg& r) { r.price2 = 9900; }, false},
        {"name", [](Reg& r) { r.name = "다른 이름"; }, false},
        {"cashier", [](Reg& r) { r.casher = "0002"; }, false},
        {"points", [](Reg& r) { r.pt = true; r.point = 5; }, false},
        {"set flag", [](Reg& r) { r.set = true; }, false},
        {"kitchen flag", [](Reg& r) { r.cook = true; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Lines().EmptyTable();
        Reg base;
        base();
        // Starts from the same defaults as base, so the change of the case is the only difference
        // between the two registrations.
        Reg other;
        c.change(other);
        other();
        EXPECT_EQ(Lines().RecordCount(), c.newLine ? 2 : 1);
    }
}

TEST_F(RegistrationTest, TheSecondPriceIsChargedUnderThePriceMode)
{
    // Both registrations carry 4500 as second price, so they merge although their first prices are
    // 4000 and 1000.
    gConfig.PriceMode = 1;
    Reg r;
    r();
    EXPECT_EQ(Line(1).AsCurrency("ITEM_PRICE"), Currency(4500));
    Reg cheaper;
    cheaper.price1 = 1000;   // the first price does not count for the merge now
    cheaper();
    ASSERT_EQ(Lines().RecordCount(), 1);
    EXPECT_DOUBLE_EQ(Line(1).AsFloat("ITEM_QTY"), 2);
    // The merge adds the unit and leaves the prices of the line as they were first registered.
    EXPECT_EQ(Line(1).AsCurrency("ITEM_PRICE1"), Currency(4000));
}

// What separates lines is a discount that has an amount or a rate, not the bare flag. The flag
// without either is stored as DC_ON false, which is why the line equals a plain one.
TEST_F(RegistrationTest, AComputedDiscountWithoutInputsMergesWithAPlainLine)
{
    Reg plain;
    plain();
    Reg empty;
    empty.dc = true;   // no amount, no rate
    EXPECT_EQ(empty(), ClockIdx);
    ASSERT_EQ(Lines().RecordCount(), 1);
    EXPECT_DOUBLE_EQ(Line(1).AsFloat("ITEM_QTY"), 2);

    Lines().EmptyTable();
    empty();
    EXPECT_FALSE(Line(1).AsBoolean("DC_ON"));
    Reg byAmount;
    byAmount.dc = true;
    byAmount.dcAmt = 500;
    byAmount();
    // The first line has DC_ON false and the amount of 500 turns it on for the second, so the two
    // can't merge.
    ASSERT_EQ(Lines().RecordCount(), 2);
    EXPECT_TRUE(Line(2).AsBoolean("DC_ON"));
}

// Most arguments get a value of their own, so that an argument written to the wrong field gives a
// wrong number instead of an equal one. The item under test comes second, which makes its ITEM_SEQ
// 2 rather than a first line's 1.
TEST_F(RegistrationTest, ANewLineCarriesTheRegistration)
{
    Home().clock.time = QDateTime(QDate(2024, 3, 5), QTime(9, 8, 7, 654));
    Reg r;
    r.code = "000777";
    r.name = "세트 메뉴";
    r.casher = "0042";
    r.dcAmt = 300;
    r.point = 7;
    r.addQty = 2;
    r.dvQty = 4;
    r.section = 3;
    r.ptRatio = 2.5;
    r.dcRatio = 0;
    r.incVat = false;
    r.pack = true;
    r.serv = true;
    r.set = true;
    r.dc = true;
    r.pt = true;
    r.dcp = false;
    r.join = true;
    r.parent = 0;
    r.joinNo = 3;
    r.seq = 17;
    r();   // a first line, so the new one is numbered after it
    // Copies the whole registration and changes the code alone, which is enough to keep it off the
    // first line.
    Reg other = r;
    other.code = "000778";
    const int idx = other();
    ASSERT_EQ(Lines().RecordCount(), 2);
    Lines().Last();
    const TRecordView line = Line(2);
    EXPECT_EQ(line.AsInteger("ITEM_IDX"), idx);
    EXPECT_EQ(line.AsInteger("FL_NO"), 3);
    EXPECT_EQ(line.AsInteger("TBL_NO"), 12);
    EXPECT_EQ(line.AsInteger("ITEM_SEQ"), 2);
    EXPECT_EQ(line.AsString("ITEM_CODE"), "000778");
    EXPECT_EQ(line.AsString("CASHER"), "0042");
    EXPECT_DOUBLE_EQ(line.AsFloat("ITEM_QTY"), 2);
    EXPECT_EQ(line.AsCurrency("ITEM_PRICE"), Currency(4000));
    EXPECT_EQ(line.AsCurrency("ITEM_PRICE1"), Currency(4000));
    EXPECT_EQ(line.AsCurrency("ITEM_PRICE2"), Currency(4500));
    EXPECT_EQ(line.AsCurrency("ITEM_PRICE3"), Currency(40));
    EXPECT_EQ(line.AsInteger("DV_QTY"), 4);
    // A rate of 0 is left null in the field, while the amount of 300 goes to DC_PRICE and is what
    // keeps DC_ON true.
    EXPECT_TRUE(line.IsNull("DC_RATIO"));
    EXPECT_EQ(line.AsCurrency("DC_PRICE"), Currency(300));
    EXPECT_DOUBLE_EQ(line.AsFloat("PT_RATIO"), 2.5);
    EXPECT_EQ(line.AsInteger("PT_PRICE"), 7);
    EXPECT_TRUE(line.AsBoolean("VAT_ON"));
    EXPECT_FALSE(line.AsBoolean("INCVAT_ON"));
    EXPECT_EQ(line.AsInteger("SECTION"), 3);
    EXPECT_TRUE(line.AsBoolean("PACK_ON"));
    EXPECT_TRUE(line.AsBoolean("SERV_ON"));
    EXPECT_FALSE(line.AsBoolean("COOK_ON"));
    EXPECT_TRUE(line.AsBoolean("SET_ON"));
    EXPECT_FALSE(line.AsBoolean("DCP_ON"));
    EXPECT_TRUE(line.AsBoolean("DC_ON"));
    EXPECT_TRUE(line.AsBoolean("PT_ON"));
    EXPECT_FALSE(line.AsBoolean("CANCEL_ON"));
    EXPECT_FALSE(line.AsBoolean("USE_PT"));
    EXPECT_EQ(line.AsInteger("CLOSE_NO"), 0);
    EXPECT_EQ(line.AsInteger("PARENTID"), 0);
    EXPECT_EQ(line.AsDateTime("ORD_DT"), Home().clock.time);
    EXPECT_TRUE(line.AsBoolean("JOINITEM_ON"));
    EXPECT_EQ(line.AsInteger("JOINITEM_CODE"), 3);
    EXPECT_EQ(line.AsInteger("CPNODE"), 0);
    EXPECT_FALSE(line.AsBoolean("CPCHON"));
    EXPECT_EQ(line.AsInteger("TMSEQ"), 17);
    EXPECT_FALSE(line.AsBoolean("takeoutflag"));
    EXPECT_EQ(line.AsString("MEGU"), "");
    EXPECT_EQ(line.AsString("imldan"), "");
    EXPECT_EQ(line.AsString("COOKTYPE"), "");
    // Neither window may open here: ckpr is false and stCook is empty.
    EXPECT_EQ(choices.printerAsked, 0);
    EXPECT_TRUE(choices.cookAsked.isEmpty());
}

TEST_F(RegistrationTest, ANewLinesQuantity)
{
    // A given quantity wins, so 2.5 stands against an addQty of 7. Without one a positive addQty
    // counts, and with 0 or -2 the line still starts at 1.
    const struct {
        double qty;
        int addQty;
        double expected;
    } cases[] = {{0, 0, 1}, {0, -2, 1}, {0, 3, 3}, {2.5, 7, 2.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        Lines().EmptyTable();
        Reg r;
        r.qty = c.qty;
        r.addQty = c.addQty;
        r();
        EXPECT_DOUBLE_EQ(Line(1).AsFloat("ITEM_QTY"), c.expected);
    }
}

// The unit is kept in imldan only together with a given quantity. The second half passes "kg"
// again with quantity 0 and expects the unit to be dropped.
TEST_F(RegistrationTest, AWeighedItemKeepsItsWeightAndUnit)
{
    Reg r;
    r.unit = "kg";
    r.qty = 0.42;
    r();
    EXPECT_DOUBLE_EQ(Line(1).AsFloat("ITEM_QTY"), 0.42);
    EXPECT_EQ(Line(1).AsString("imldan"), "kg");

    Lines().EmptyTable();
    r.qty = 0;   // a count, not a weight: no unit
    r();
    EXPECT_EQ(Line(1).AsString("imldan"), "");
}

// Set components are registered with AddForce and the parent's index plus an
// offset; a component whose item is on no line yet gets a clock index.
TEST_F(RegistrationTest, AForcedIndexIsUsedOnlyWhenTheItemIsOnTheBill)
{
    Reg r;
    r.force = true;
    r.itemIdx = 500;
    // The bill is empty, so the requested 500 is passed over and the clock supplies the index.
    EXPECT_EQ(r(), ClockIdx);
    EXPECT_EQ(Line(1).AsInteger("TPSEQ"), ClockIdx + 1);   // a further reading: the next millisecond

    const int second = r();   // the item is on the bill now: a line of its own, index 500
    ASSERT_EQ(Lines().RecordCount(), 2);
    // Apart from the force the two registrations are equal and would merge; AddForce makes a line
    // of its own, and now the 500 is used for ITEM_IDX and TPSEQ alike.
    EXPECT_EQ(second, 500);
    EXPECT_EQ(Line(2).AsInteger("ITEM_IDX"), 500);
    EXPECT_EQ(Line(2).AsInteger("TPSEQ"), 500);
}

TEST_F(RegistrationTest, TheCookOptionIsAskedAndKept)
{
    Reg r;
    // The question is asked when stCook holds the code of the item. The answer is stored in
    // COOKTYPE and is part of the merge key.
    r.stCook = r.code;
    const int idx = r();
    EXPECT_EQ(choices.cookAsked, QStringList{"000101/아메리카노"});
    EXPECT_EQ(Line(1).AsString("COOKTYPE"), "C01");
    EXPECT_EQ(r(), idx);   // the same option again: the same line
    EXPECT_EQ(Lines().RecordCount(), 1);
    // The arguments stay the same and only the answer changes, from C01 to C02, so the stored
    // option no longer matches and a second line is made.
    choices.cook = QStringLiteral("C02");
    EXPECT_NE(r(), idx);
    EXPECT_EQ(Lines().RecordCount(), 2);
}

TEST_F(RegistrationTest, ACancelledCookOptionRegistersNothing)
{
    Reg r;
    r();
    // The filter is there to show that a cancelled registration gives the table back filtered as
    // it was. It lets lines with parent 0 through, so a line added by mistake would still be
    // counted below.
    Lines().SetFilter([](const TRecordView& v) { return v.AsInteger("PARENTID") == 0; });
    Lines().SetFiltered(true);
    choices.cook = std::nullopt;
    r.stCook = r.code;
    EXPECT_EQ(r(), 0);
    EXPECT_EQ(Lines().RecordCount(), 1);
    EXPECT_DOUBLE_EQ(Line(1).AsFloat("ITEM_QTY"), 1);
    EXPECT_TRUE(Lines().Filtered());
    EXPECT_EQ(choices.printerAsked, 0);

    InstallItemRegistrationChoices(nullptr);   // nobody to ask counts as cancelled
    EXPECT_EQ(r(), 0);
    EXPECT_EQ(Lines().RecordCount(), 1);
}

// With ckpr set, a new line asks for the printer. A choice above 0 is kept in CPNODE and turns
// COOK_ON on even if the caller passed false; a choice of 0 leaves the caller's flag as it is.
TEST_F(RegistrationTest, TheKitchenPrinterChoiceMarksTheNewLine)
{
    const struct {
        int chosen;
        bool cookFlag;
        bool cookOn;
    } cases[] = {{2, false, true}, {1, false, true}, {0, false, false}, {0, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        Lines().EmptyTable();
        choices.printer = c.chosen;
        Reg r;
        r.ckpr = true;
        r.cook = c.cookFlag;
        r();
        EXPECT_EQ(Line(1).AsInteger("CPNODE"), c.chosen);
        EXPECT_EQ(Line(1).AsBoolean("CPCHON"), c.chosen > 0);
        EXPECT_EQ(Line(1).AsBoolean("COOK_ON"), c.cookOn);
    }
    // Each of the four cases empties the table first and so adds one new line, which asks once.
    EXPECT_EQ(choices.printerAsked, 4);
}

// The window is centred on the pointer and then held inside 1024 x 768. For a 300 x 200 window,
// pointer 1020,760 would give 870,660, which is cut to 1024 - 300 = 724 and 768 - 200 = 568.
// Pointer 10,5 would give negative values, which become 0.
TEST(ChoosePrtPositionTest, ThePrinterWindowStaysOnTheScreen)
{
    const QSize size(300, 200);
    const struct {
        QPoint pointer;
        QPoint topLeft;
    } cases[] = {
        {{500, 400}, {350, 300}},   // centred on the pointer
        {{1020, 760}, {724, 568}},  // bottom right: moved up and left
        {{1024, 300}, {724, 200}},
        {{10, 5}, {0, 0}},          // top left: kept on the screen
    };
    for (const auto& c : cases) {
        const QPoint p = ChoosePrtPosition(c.pointer, size);
        EXPECT_EQ(p, c.topLeft) << c.pointer.x() << "," << c.pointer.y();
        EXPECT_LE(p.x() + size.width(), 1024);
        EXPECT_LE(p.y() + size.height(), 768);
    }
}

// The open-order tables are keyed on ITEM_IDX: two lines of one bill never
// share one, whatever the clock or the caller gives.
TEST_F(RegistrationTest, NewLinesGetIndexesNoOtherLineHas)
{
    // The codes differ, so none of the registrations merge and each has to find an index of its
    // own.
    const QStringList codes{"000201", "000202", "000203", "000204", "000205", "000206"};
    for (const QString& code : codes) {
        Reg r;
        r.code = code;
        r();   // the clock stands still: each reading takes the millisecond after the last
    }
    ASSERT_EQ(Lines().RecordCount(), codes.size());
    const std::set<int> first = Indexes();
    ASSERT_EQ(first.size(), codes.size());
    EXPECT_EQ(*first.begin(), ClockIdx);

    // A caller's index that a line has already steps past it.
    Reg child;
    child.code = "000101";
    EXPECT_FALSE(first.contains(child()));   // the item's first line
    child.force = true;
    // Asks for an index in use on purpose. ITEM_IDX has to move on to a free value, while TPSEQ
    // keeps the number that was requested.
    child.itemIdx = Line(2).AsInteger("ITEM_IDX");   // the second line has it
    const int stepped = child();
    EXPECT_NE(stepped, child.itemIdx);
    const int last = Lines().RecordCount();
    EXPECT_EQ(Line(last).AsInteger("ITEM_IDX"), stepped);
    EXPECT_EQ(Line(last).AsInteger("TPSEQ"), child.itemIdx);
    // Compares the number of distinct indexes with the number of lines, after both the clock and a
    // caller have supplied some.
    EXPECT_EQ(static_cast<int>(Indexes().size()), last);
}

// Adding 1 to the digits of 13:59:59.999 would give 135960000, which is no time of day. The step
// has to carry through seconds, minutes and hours to 14:00:00.000.
TEST_F(RegistrationTest, SteppingPastKeepsTheTimeOfDayForm)
{
    Home().clock.time = QDateTime(QDate(2024, 3, 5), QTime(13, 59, 59, 999));
    Reg a;
    a.code = "000301";
    Reg b;
    b.code = "000302";
    EXPECT_EQ(a(), 135959999);
    EXPECT_EQ(Line(1).AsInteger("TPSEQ"), 140000000);   // one millisecond later, not 135960000
    EXPECT_EQ(b(), 140000001);

    // The last millisecond of the day wraps round to the start of the day instead of running on to
    // 24 hours.
    Home().clock.time = QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59, 999));
    Reg c;
    c.code = "000303";
    Reg d;
    d.code = "000304";
    EXPECT_EQ(c(), 235959999);
    EXPECT_EQ(d(), 1);   // past midnight, and never 0: 0 is the parent of top lines
}

TEST_F(RegistrationTest, LinesSetAsideKeepTheirIndexes)
{
    // Both side tables hold the index that the clock would give first. The bill itself is empty,
    // so a search through vtb_DTL alone would wrongly find it free.
    for (TVirtualTable* aside : {&DM->vtb_PRT, &DM->vtb_DSV}) {
        aside->Append();
        aside->FieldByName("ITEM_IDX").SetAsInteger(ClockIdx);
        aside->FieldByName("ITEM_CODE").SetAsString("000999");
        aside->FieldByName("ITEM_QTY").SetAsInteger(1);
        aside->Post();
    }
    DM->vtb_DSV.Append();
    DM->vtb_DSV.FieldByName("ITEM_IDX").SetAsInteger(ClockIdx + 1);
    DM->vtb_DSV.FieldByName("ITEM_QTY").SetAsInteger(1);
    DM->vtb_DSV.Post();
    // A hidden row of the work copy counts too, and its view stays as it was.
    DM->vtb_DSV.SetFilter([](const TRecordView& v) { return v.AsInteger("ITEM_IDX") != ClockIdx + 1; });
    DM->vtb_DSV.SetFiltered(true);

    Reg r;
    // ClockIdx is taken by the rows set aside and ClockIdx + 1 by the hidden one, so the third
    // value is the first free one.
    EXPECT_EQ(r(), ClockIdx + 2);
    EXPECT_TRUE(DM->vtb_DSV.Filtered());
    // Two rows are in the table and the filter hides one. A count of 2 would mean that the search
    // had left the filter off.
    EXPECT_EQ(DM->vtb_DSV.RecordCount(), 1);
}

TEST_F(RegistrationTest, ATakeOutLineAddsToTheEatInLineOfItsItem)
{
    Reg takeOut;
    const int takeOutIdx = takeOut();
    SetOnLine(1, [](TVirtualTable& t) { t.FieldByName("takeoutflag").SetAsBoolean(true); });
    Reg eatIn;
    eatIn.price1 = 5000;   // another price: a line of its own
    const int eatInIdx = eatIn();
    ASSERT_EQ(Lines().RecordCount(), 2);
    // The fraction makes the rounding visible: 2.5 becomes 2, and the added unit makes 3. Adding
    // to the fraction directly would give 3.5.
    SetOnLine(2, [](TVirtualTable& t) { t.FieldByName("ITEM_QTY").SetAsFloat(2.5); });

    // The registration finds the take-out line; the units go to the eat-in line,
    // whose quantity is first made whole (2.5 to even: 2).
    EXPECT_EQ(takeOut(), takeOutIdx);
    ASSERT_EQ(Lines().RecordCount(), 2);
    EXPECT_DOUBLE_EQ(Line(1).AsFloat("ITEM_QTY"), 1);
    EXPECT_DOUBLE_EQ(Line(2).AsFloat("ITEM_QTY"), 3);
    EXPECT_EQ(Lines().FieldByName("ITEM_IDX").AsInteger(), takeOutIdx);   // back on the take-out line

    // A given quantity also goes to the eat-in line and replaces its 3, although the registration
    // matched the take-out line.
    takeOut.qty = 6;
    takeOut();
    EXPECT_DOUBLE_EQ(Line(2).AsFloat("ITEM_QTY"), 6);
    EXPECT_NE(eatInIdx, takeOutIdx);
}

// With no eat-in line of the item to pass the units to, the registration adds one. Its takeoutflag
// is false, and the take-out line keeps its quantity of 1.
TEST_F(RegistrationTest, ATakeOutLineWithoutAnEatInLineGetsANewLine)
{
    Reg r;
    r();
    SetOnLine(1, [](TVirtualTable& t) { t.FieldByName("takeoutflag").SetAsBoolean(true); });
    const int idx = r();
    ASSERT_EQ(Lines().RecordCount(), 2);
    EXPECT_EQ(idx, Line(2).AsInteger("ITEM_IDX"));
    EXPECT_NE(idx, Line(1).AsInteger("ITEM_IDX"));
    EXPECT_FALSE(Line(2).AsBoolean("takeoutflag"));
    EXPECT_DOUBLE_EQ(Line(1).AsFloat("ITEM_QTY"), 1);
}

TEST_F(RegistrationTest, TheCursorEndsOnTheChangedLineOrTheLast)
{
    Reg a;
    a.code = "000401";
    Reg b;
    b.code = "000402";
    const int ia = a();
    EXPECT_EQ(Lines().FieldByName("ITEM_IDX").AsInteger(), ia);
    const int ib = b();
    EXPECT_EQ(Lines().FieldByName("ITEM_IDX").AsInteger(), ib);
    // The cursor stands on the second line here, so this merge has to bring it back to the first
    // one.
    a();
    EXPECT_EQ(Lines().FieldByName("ITEM_IDX").AsInteger(), ia);
    EXPECT_FALSE(Lines().Filtered());
}

// A plain return of the index would give 0 here, the result that stands for nothing registered.
// The caller gets 1 instead, and the quantity of 2 shows that the unit was added.
TEST_F(RegistrationTest, TheResultIsOneForALineWithIndexZero)
{
    Reg r;
    r();
    SetOnLine(1, [](TVirtualTable& t) { t.FieldByName("ITEM_IDX").SetAsInteger(0); });
    EXPECT_EQ(r(), 1);
    EXPECT_DOUBLE_EQ(Line(1).AsFloat("ITEM_QTY"), 2);
}

TEST_F(RegistrationTest, AFailedPostLeavesNoHalfLine)
{
    Reg r;
    r();
    // Accepts all rows, so it doesn't affect the count and serves only to show that the filter is
    // switched on again after the failure.
    Lines().SetFilter([](const TRecordView&) { return true; });
    Lines().SetFiltered(true);
    // Set after the first line is posted, so only the second registration fails. The exception
    // must not reach the caller: the appended row is cancelled, the result is 0 and the message
    // goes to the log.
    Lines().BeforePost = [](TVirtualTable&) { throw std::runtime_error("disk on fire"); };
    Reg other;
    other.code = "000999";
    EXPECT_EQ(other(), 0);
    EXPECT_EQ(Lines().State(), TVirtualTable::TState::Browse);
    EXPECT_EQ(Lines().RecordCount(), 1);
    EXPECT_TRUE(Lines().Filtered());
    EXPECT_TRUE(Home().Log().contains("TDM.RegItemSales Error:disk on fire")) << Home().Log().toStdString();
}

class ProductEventTest : public RegistrationTest {
protected:
    // Writes one event as the check reads it: a row in vtb_OPOD ties the item to an event number,
    // and a row in vtb_OPOM with the same number holds the period.
    void AddEvent(int seq, const QString& item, bool takesPart, const QDateTime& start, const QDateTime& end)
    {
        TVirtualTable& d = DM->vtb_OPOD;
        d.Append();
        d.FieldByName("NDSEQ").SetAsInteger(seq);
        d.FieldByName("NDITNB").SetAsString(item);
        d.FieldByName("NDFLAG").SetAsBoolean(takesPart);
        d.Post();
        TVirtualTable& m = DM->vtb_OPOM;
        m.Append();
        m.FieldByName("NHSEQ").SetAsInteger(seq);
        m.FieldByName("NHSTDT").SetAsDateTime(start);
        m.FieldByName("NHEDDT").SetAsDateTime(end);
        m.Post();
    }
};

TEST_F(ProductEventTest, AnItemTakesPartWhileItsEventRuns)
{
    // The end is midnight at the start of 31 May, so at 10:00 on that day the event is already
    // over.
    const QDateTime start(QDate(2024, 5, 1), QTime(0, 0));
    const QDateTime end(QDate(2024, 5, 31), QTime(0, 0));
    AddEvent(7, "000501", true, start, end);
    AddEvent(8, "000502", false, start, end);
    const struct {
        QDateTime now;
        const char* item;
        bool expected;
    } cases[] = {
        {QDateTime(QDate(2024, 5, 15), QTime(12, 0)), "000501", true},
        {QDateTime(QDate(2024, 5, 31), QTime(10, 0)), "000501", false},
        {start, "000501", false},   // strictly after the start
        {end, "000501", false},     // strictly before the end
        {start.addSecs(1), "000501", true},
        {QDateTime(QDate(2024, 5, 15), QTime(12, 0)), "000502", false},   // not taking part
        {QDateTime(QDate(2024, 5, 15), QTime(12, 0)), "000503", false},   // in no event
    };
    for (const auto& c : cases) {
        // The check takes the present time from the fake clock, so it has to be set before each
        // call.
        Home().clock.time = c.now;
        EXPECT_EQ(DM->CheckOPOItm(c.item), c.expected) << c.item << " " << c.now.toString().toStdString();
    }
}

TEST_F(ProductEventTest, AnEventMissingFromTheMasterCountsAsNone)
{
    AddEvent(9, "000601", true, QDateTime(QDate(2024, 1, 1), QTime()), QDateTime(QDate(2025, 1, 1), QTime()));
    // The item row still points to event 9, but its period is gone. The check has to answer false
    // rather than fail.
    DM->vtb_OPOM.EmptyTable();
    Home().clock.time = QDateTime(QDate(2024, 6, 1), QTime(12, 0));
    EXPECT_FALSE(DM->CheckOPOItm("000601"));
    // The item master's filter does not hide a row from the check.
    DM->vtb_OPOM.Append();
    DM->vtb_OPOM.FieldByName("NHSEQ").SetAsInteger(9);
    DM->vtb_OPOM.FieldByName("NHSTDT").SetAsDateTime(QDateTime(QDate(2024, 1, 1), QTime()));
    DM->vtb_OPOM.FieldByName("NHEDDT").SetAsDateTime(QDateTime(QDate(2025, 1, 1), QTime()));
    DM->vtb_OPOM.Post();
    // Hides every row of vtb_OPOD from normal reading. The check still has to find the item there.
    DM->vtb_OPOD.SetFilter([](const TRecordView&) { return false; });
    DM->vtb_OPOD.SetFiltered(true);
    EXPECT_TRUE(DM->CheckOPOItm("000601"));
}

} // namespace
