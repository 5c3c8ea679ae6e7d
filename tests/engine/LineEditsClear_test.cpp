/*
 * Runs TDM::ItemClear and TDM::IsSaleItemData against the in-memory tables of one bill. Each test
 * starts from opened, empty tables, fills them through FillBill, AddLine and AddPartLine, sets
 * what ItemClear reads from outside (gConfig, the SalePartMode hook), makes the call and reads the
 * tables back. The first argument of ItemClear leads to the part-payment rules and the second
 * limits which bill lines go. All of this goes through the global DM, so the fixture's home has to
 * exist before a table is touched.
 */
#include "config/MyConfig.h"
#include "engine/LineEditsBill.h"
#include "shell/ChannelTestHome.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A cleared date field holds this value instead of null, so the checks compare with it.
const QDateTime kNoDate(QDate(1900, 1, 1), QTime(0, 0));

class BillClearTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The home comes before the first use of DM. A fatal failure in SetUp makes gtest skip the
        // test body, so no test runs on tables that did not open.
        home_ = std::make_unique<ChannelTestHome>();
        ASSERT_TRUE(DM->OpenVTables());
    }

    TDM& dm() { return *DM; }

    // A table's bill in the middle of a meal: header, member, memo, order,
    // pattern, payment and an applied event.
    void FillBill()
    {
        // Every header field gets a value that differs from its cleared state, such as 3 guests or
        // a birthday in 1990. A field found at zero, empty or kNoDate afterwards was therefore
        // really reset. The fields are written between Append and Post, while the new row is open.
        TVirtualTable& h = dm().vtb_MST;
        h.Append();
        Header(dm(), "FL_NO").SetAsInteger(2);
        Header(dm(), "TBL_NO").SetAsInteger(7);
        Header(dm(), "POS_NO").SetAsString(QStringLiteral("01"));
        Header(dm(), "SALE_SDT").SetAsDateTime(QDateTime(QDate(2024, 3, 1), QTime(12, 0)));
        Header(dm(), "CUST_CNT").SetAsInteger(3);
        Header(dm(), "MBR_PK").SetAsString(QStringLiteral("M0001"));
        Header(dm(), "MBR_NM").SetAsString(QStringLiteral("member"));
        Header(dm(), "POINT").SetAsInteger(5000);
        Header(dm(), "BIRTHDAY").SetAsDateTime(QDateTime(QDate(1990, 5, 5), QTime(0, 0)));
        Header(dm(), "JOIN_ON").SetAsBoolean(true);
        Header(dm(), "OG_CMCD").SetAsString(QStringLiteral("9999"));
        Header(dm(), "LAST_OCNT").SetAsInteger(2);
        Header(dm(), "vibrationbell").SetAsString(QStringLiteral("12"));
        Header(dm(), "GRAD_NAME").SetAsString(QStringLiteral("gold"));
        h.Post();
        // An empty row is enough here, because the tests look just at the number of rows. vtb_OPOM
        // is filled apart, since its APON flag is what they check.
        for (TVirtualTable* t : {&dm().vtb_MMO, &dm().vtb_ORD, &dm().vtb_DCM, &dm().vtb_SST, &dm().vtb_ticket,
                                 &dm().vtb_DCD, &dm().vtb_DSV}) {
            t->Append();
            t->Post();
        }
        dm().vtb_OPOM.Append();
        dm().vtb_OPOM.FieldByName(QStringLiteral("APON")).SetAsBoolean(true);
        dm().vtb_OPOM.Post();
    }

    void AddPartLine(int idx, bool checked)
    {
        dm().vtb_PRT.Append();
        dm().vtb_PRT.FieldByName(QStringLiteral("ITEM_IDX")).SetAsInteger(idx);
        // The tick is a text, and an unchecked line holds one space rather than an empty string.
        dm().vtb_PRT.FieldByName(QStringLiteral("RES_KC_Chk")).SetAsString(checked ? QStringLiteral("√")
                                                                                    : QStringLiteral(" "));
        dm().vtb_PRT.Post();
    }

private:
    std::unique_ptr<ChannelTestHome> home_;
};

TEST_F(BillClearTest, EmptyHeaderTableGetsItsRow)
{
    ASSERT_TRUE(dm().vtb_MST.IsEmpty());
    // With no header row present, ItemClear has to add one before it can reset anything; the
    // result is a single row with cleared dates and zero amounts.
    EXPECT_TRUE(dm().ItemClear(false, false));
    ASSERT_EQ(dm().vtb_MST.RecordCount(), 1);
    EXPECT_EQ(Header(dm(), "SALE_SDT").AsDateTime(), kNoDate);
    EXPECT_EQ(Header(dm(), "BILL_AMT").AsCurrency(), Currency());
}

TEST_F(BillClearTest, ClosedTablesAreLeftAlone)
{
    dm().vtb_DTL.Close();
    // One closed table is enough for a refusal. The header table stays empty, which shows that the
    // refusal comes before the header row is added.
    EXPECT_FALSE(dm().ItemClear(false, false));
    EXPECT_TRUE(dm().vtb_MST.IsEmpty());
}

TEST_F(BillClearTest, FullClearEmptiesTheBillAndTheHeader)
{
    // Mode '4' leaves the table number 7 in place, while the next test shows mode '0' replacing
    // it.
    gConfig.PosMode = QLatin1Char('4');
    FillBill();
    // One sent line (closeNo 1) and one unsent line: with the second argument false, both have to
    // go.
    AddLine(dm(), {.idx = 1, .closeNo = 1});
    AddLine(dm(), {.idx = 2});
    // Makes sure the lines were summed into the header, so that the zero found later comes from
    // the clearing.
    ASSERT_NE(Header(dm(), "BILL_AMT").AsCurrency(), Currency());

    EXPECT_TRUE(dm().ItemClear(false, false));
    for (TVirtualTable* t : {&dm().vtb_DTL, &dm().vtb_PRT, &dm().vtb_MMO, &dm().vtb_ORD, &dm().vtb_DCM,
                             &dm().vtb_SST, &dm().vtb_ticket, &dm().vtb_DCD, &dm().vtb_DSV})
        EXPECT_TRUE(t->IsEmpty()) << t->Name().toStdString();
    EXPECT_FALSE(dm().vtb_OPOM.FieldByName(QStringLiteral("APON")).AsBoolean());

    // The header row is reset and not swapped for a blank one: TBL_NO and GRAD_NAME still hold
    // what FillBill wrote.
    ASSERT_EQ(dm().vtb_MST.RecordCount(), 1);
    EXPECT_EQ(Header(dm(), "FL_NO").AsInteger(), 0);
    EXPECT_EQ(Header(dm(), "TBL_NO").AsInteger(), 7);   // only the bakery modes take the terminal's number
    for (const char* text : {"POS_NO", "MBR_PK", "MBR_NM", "OG_CMCD", "vibrationbell"})
        EXPECT_TRUE(Header(dm(), text).AsString().isEmpty()) << text;
    for (const char* number : {"CUST_CNT", "POINT", "LAST_OCNT", "BILL_AMT", "TTAMT", "ITMCNT"})
        EXPECT_EQ(Header(dm(), number).AsInteger(), 0) << number;
    for (const char* date : {"SALE_SDT", "SALE_EDT", "BIRTHDAY"})
        EXPECT_EQ(Header(dm(), date).AsDateTime(), kNoDate) << date;
    EXPECT_FALSE(Header(dm(), "JOIN_ON").AsBoolean());
    EXPECT_EQ(Header(dm(), "GRAD_NAME").AsString(), QStringLiteral("gold"));   // not touched
}

TEST_F(BillClearTest, BakeryTerminalGetsItsOwnCounterBill)
{
    gConfig.PosMode = QLatin1Char('0');
    // The terminal's text "03" becomes the number 3 and replaces table 7 from FillBill.
    gConfig.PosID = QStringLiteral("03");
    FillBill();
    EXPECT_TRUE(dm().ItemClear(false, false));
    EXPECT_EQ(Header(dm(), "FL_NO").AsInteger(), 0);
    EXPECT_EQ(Header(dm(), "TBL_NO").AsInteger(), 3);
}

TEST_F(BillClearTest, OnlyUnsentLinesGoWhenCompleting)
{
    FillBill();
    AddLine(dm(), {.idx = 1, .closeNo = 1});
    AddLine(dm(), {.idx = 2});
    AddLine(dm(), {.idx = 3, .closeNo = 1});
    AddLine(dm(), {.idx = 4, .qty = -1, .cancelled = true});
    int sums = 0;
    // The original handler is kept and called from the wrapper, so the totals still work. A post
    // with pbComputMode off counts as one summing. The wrapper goes in after the AddLine calls, so
    // their posts are not counted, and a result of 1 means the rest of the work ran with the
    // switch on.
    const TVirtualTable::TEvent sum = dm().vtb_DTL.AfterPost;
    dm().vtb_DTL.AfterPost = [&](TVirtualTable& t) {
        if (!DM->pbComputMode)
            ++sums;
        sum(t);
    };

    EXPECT_TRUE(dm().ItemClear(false, true));
    EXPECT_EQ(BillLines(dm()), (QStringList{"1:1", "3:1", "4:-1"}));
    EXPECT_EQ(sums, 1);
    EXPECT_FALSE(dm().pbComputMode);
}

TEST_F(BillClearTest, PaidPartLinesGoFirst)
{
    FillBill();
    AddLine(dm(), {.idx = 1});
    AddLine(dm(), {.idx = 2});
    AddLine(dm(), {.idx = 3});
    AddPartLine(11, true);
    AddPartLine(12, false);
    AddPartLine(13, true);
    // ItemClear asks for the mode through this hook, so it has to be set before the call.
    dm().SalePartMode = [] { return QStringLiteral("Part_B"); };

    // Not "Part_A": the part-payment lines go, and every unsent line.
    EXPECT_TRUE(dm().ItemClear(true, true));
    EXPECT_TRUE(dm().vtb_PRT.IsEmpty());
    EXPECT_TRUE(dm().vtb_DTL.IsEmpty());

    AddLine(dm(), {.idx = 1});
    AddLine(dm(), {.idx = 2});
    AddLine(dm(), {.idx = 3});
    AddPartLine(11, true);
    AddPartLine(12, false);
    AddPartLine(13, true);
    AddPartLine(14, true);
    dm().SalePartMode = [] { return QStringLiteral("Part_A"); };
    // Starts as true, so the false expected below can only have come from the callback.
    bool linesGrid = true;
    dm().OnItemClear = [&](bool grid) { linesGrid = grid; };

    // "Part_A": the checked ones were paid and go; the unchecked one stays.
    EXPECT_TRUE(dm().ItemClear(true, true));
    ASSERT_EQ(dm().vtb_PRT.RecordCount(), 1);
    EXPECT_EQ(dm().vtb_PRT.FieldByName(QStringLiteral("ITEM_IDX")).AsInteger(), 12);
    EXPECT_TRUE(dm().vtb_DTL.IsEmpty());
    EXPECT_FALSE(linesGrid);
}

TEST_F(BillClearTest, PartPaymentKeepsTheTablesData)
{
    gConfig.PosMode = QLatin1Char('0');
    FillBill();
    AddPartLine(11, false);
    dm().SalePartMode = [] { return QStringLiteral("Part_A"); };

    EXPECT_TRUE(dm().ItemClear(true, false));
    for (TVirtualTable* t : {&dm().vtb_MMO, &dm().vtb_ORD, &dm().vtb_DCM, &dm().vtb_PRT})
        EXPECT_EQ(t->RecordCount(), 1) << t->Name().toStdString();
    for (TVirtualTable* t : {&dm().vtb_SST, &dm().vtb_ticket, &dm().vtb_DCD, &dm().vtb_DSV})
        EXPECT_TRUE(t->IsEmpty()) << t->Name().toStdString();
    // The table stays while part-payment lines are left; the member goes.
    EXPECT_EQ(Header(dm(), "FL_NO").AsInteger(), 2);
    EXPECT_EQ(Header(dm(), "TBL_NO").AsInteger(), 7);
    EXPECT_EQ(Header(dm(), "CUST_CNT").AsInteger(), 3);
    EXPECT_TRUE(Header(dm(), "MBR_PK").AsString().isEmpty());
}

TEST_F(BillClearTest, ScreenIsToldToShowTheLinesAgain)
{
    FillBill();
    AddPartLine(11, true);
    // The count matters as well as the value: however many tables are emptied, the screen is told
    // once.
    int calls = 0;
    bool linesGrid = false;
    dm().OnItemClear = [&](bool grid) {
        ++calls;
        linesGrid = grid;
    };
    dm().ScreenAmounts.Stock1 = Currency(3000);
    EXPECT_TRUE(dm().ItemClear(false, false));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(linesGrid);
    EXPECT_TRUE(dm().vtb_PRT.IsEmpty());
    EXPECT_EQ(dm().ScreenAmounts.Stock1, Currency());
}

TEST_F(BillClearTest, WhatTheBillHolds)
{
    struct Case {
        const char* what;
        std::function<void(TDM&)> fill;
        // The index is the argument given to IsSaleItemData, and the value is the expected answer.
        bool kinds[4];   // aType 0 to 3
    };
    // The returned lambda outlives this call, so it captures field and value by copy. Edit is
    // needed because the header row already exists when it runs.
    const auto headerSets = [](const char* field, int value) {
        return [field, value](TDM& dm) {
            dm.vtb_MST.Edit();
            Header(dm, field).SetAsInteger(value);
            dm.vtb_MST.Post();
        };
    };
    // Read by column, kind 0 reacts to lines, payments, memos, the member and guests. Kind 1
    // reacts to lines, the member, guests and the item count, kind 2 to lines and kind 3 to
    // payments. An ITMCNT of 1 without a line therefore gives false for kind 0 but true for kind
    // 1.
    const Case cases[] = {
        {"nothing", [](TDM&) {}, {false, false, false, false}},
        {"a line", [](TDM& dm) { AddLine(dm, {.idx = 1}); }, {true, true, true, false}},
        {"a payment", [](TDM& dm) { dm.vtb_SST.Append(); dm.vtb_SST.Post(); }, {true, false, false, true}},
        {"a memo", [](TDM& dm) { dm.vtb_MMO.Append(); dm.vtb_MMO.Post(); }, {true, false, false, false}},
        {"a member", [](TDM& dm) {
             dm.vtb_MST.Edit();
             Header(dm, "MBR_PK").SetAsString(QStringLiteral("M1"));
             dm.vtb_MST.Post();
         }, {true, true, false, false}},
        {"guests", headerSets("CUST_CNT3", 2), {true, true, false, false}},
        {"an item count", headerSets("ITMCNT", 1), {false, true, false, false}},
    };
    for (const Case& c : cases) {
        // Clears what the previous case left behind and provides the header row that the next fill
        // edits.
        ASSERT_TRUE(dm().ItemClear(false, false));
        c.fill(dm());
        for (int kind = 0; kind < 4; ++kind)
            EXPECT_EQ(dm().IsSaleItemData(kind), c.kinds[kind]) << c.what << " kind " << kind;
        // A kind outside 0 to 3 gives false whatever the bill holds.
        EXPECT_FALSE(dm().IsSaleItemData(4));
    }
    dm().vtb_ORD.Close();
    EXPECT_FALSE(dm().IsSaleItemData(0));
}

} // namespace
