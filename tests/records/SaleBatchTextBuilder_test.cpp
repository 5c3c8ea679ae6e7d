// The data module's builder of the batch text: the settings it takes, the
// member points it computes first, the summary of the last sale it leaves,
// and how a failing record writer ends the text.
#include "SaleBatchTextBill.h"

#include "config/MyConfig.h"
#include "receipts/ReceiptStaff.h"
#include "shell/ChannelTestHome.h"
#include "platform/uKV_Common.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

// Runs the builder on the global data module DM with a TCM of the fixture's own. The member home_
// is constructed before the constructor body and so is in place when the bill tables are opened.
// The tests fill DM's tables and gConfig, call Build, and read the text back from psSQL.
class SaleBatchBuilderTest : public ::testing::Test {
protected:
    SaleBatchBuilderTest()
    {
        // The old pointer is kept because cm_ dies with the fixture. The destructor body runs
        // before the members are destroyed, so CM never points at a dead object.
        savedCM_ = CM;
        CM = &cm_;
        OpenBillTables(*DM);
        // Known start values for each test: the weather shows up as '5' in the header, and
        // IncludeVat must be switched off explicitly to get the other tax code.
        gConfig.IncludeVat = true;
        gConfig.Weather = u'5';
    }
    ~SaleBatchBuilderTest() override { CM = savedCM_; }

    bool Build(bool isReturn = false)
    {
        // The builder appends to psSQL, so a second call without this clearing would leave two
        // texts in one string and Header would still read the older one.
        DM->psSQL.clear();
        return DM->StoreSaleMstND(QStringLiteral("001"), QStringLiteral("1001"), QStringLiteral("20240501"), isReturn);
    }

    // Gives the values of the first record, or an empty list if the text holds no record. Callers
    // index the list directly, so they assert a successful Build first.
    QStringList Header()
    {
        const QList<TBillTextRecord> records = BatchRecords(DM->psSQL);
        return records.isEmpty() ? QStringList() : records[0].values;
    }

    // A member bill with two lines, one of them earning points.
    void MemberBill(double rate, const char* earning = "9000")
    {
        // PTSUM starts at 77, a number no point case expects as its computed result, so a sum that
        // was never written is told apart from a computed one. POINT 1000 is the balance that the
        // earned points are added to.
        EditRow(DM->vtb_MST, {{"MBR_PK", "M1"}, {"PSRT", rate}, {"POINT", 1000}, {"PTSUM", 77}, {"BILL_AMT", "15000"}});
        // Lines are appended, not replaced. A test that calls this in a loop has to empty vtb_DTL
        // first, or the earning lines of earlier cases would add up.
        AddRow(DM->vtb_DTL, {{"ITEM_IDX", 1}, {"ITEM_CODE", "000101"}, {"ITEM_QTY", 1.0}, {"TTAMT", earning},
                             {"PT_ON", true}});
        AddRow(DM->vtb_DTL, {{"ITEM_IDX", 2}, {"ITEM_CODE", "000202"}, {"ITEM_QTY", 1.0}, {"TTAMT", "6000"},
                             {"PT_ON", false}});
    }

    void Pay(const char* type, int amount) { AddRow(DM->vtb_SST, {{"TYPE", type}, {"AMOUNT", amount}}); }

    ChannelTestHome home_;

private:
    TCM cm_;
    TCM* savedCM_ = nullptr;
};

TEST_F(SaleBatchBuilderTest, TheHeaderTakesTheTerminalsSettings)
{
    gConfig.CnTempID = QStringLiteral("T77");
    gConfig.IncludeVat = false;
    EditRow(DM->vtb_MST, {{"TTAMT", "100"}});
    ASSERT_TRUE(Build());
    const QStringList ms = Header();
    // The first three values are the sale type passed to the builder, the weather and the staff
    // number, here taken from CnTempID.
    EXPECT_EQ(ms.mid(0, 3), (QStringList{"'001'", "'5'", "'T77'"}));
    // With IncludeVat off the tax code is '1'; with it on, it is '2'.
    EXPECT_EQ(ms[17], "'1'");
    EXPECT_EQ(ms[37], "'1001'");
}

TEST_F(SaleBatchBuilderTest, TheOrderTakerIsTheTemporaryUserElseTheTablesStaff)
{
    struct Case {
        const char* tempId;
        const char* orderTaker;
        const char* stored;
    };
    // The first case sets both names and the temporary user wins. The second falls back to the
    // order taker, and with both empty an empty literal is stored.
    for (const Case& c : {Case{"T77", "S05", "'T77'"}, Case{"", "S05", "'S05'"}, Case{"", "", "''"}}) {
        gConfig.CnTempID = QString::fromLatin1(c.tempId);
        gs_jumu_sabun = QString::fromLatin1(c.orderTaker);
        ASSERT_TRUE(Build());
        EXPECT_EQ(Header()[2], c.stored) << c.tempId << "/" << c.orderTaker;
    }
    // This is a global outside the fixture, so it is reset here to keep the name out of later
    // tests.
    gs_jumu_sabun.clear();
}

TEST_F(SaleBatchBuilderTest, TheServedSectionComesFromTheSettings)
{
    // The item code equals the section number, so the code found in the text tells which of the
    // two lines was written.
    for (int section : {1, 2})
        AddRow(DM->vtb_DTL, {{"ITEM_IDX", section}, {"ITEM_CODE", QString::number(section)}, {"SECTION", section},
                             {"ITEM_QTY", 1.0}});
    gConfig.SectionOn = true;
    gConfig.CurrSection = 2;
    ASSERT_TRUE(Build());
    EXPECT_EQ(BatchTags(DM->psSQL), "MS DT");
    EXPECT_TRUE(DM->psSQL.contains("|:DT|$'2',"));
}

TEST_F(SaleBatchBuilderTest, TheBuilderOnlyAppends)
{
    // Calls the builder directly because Build would clear the text that has to survive. The
    // header record gets no separator in front, so it stands right after the old text.
    DM->psSQL = QStringLiteral("before");
    ASSERT_TRUE(DM->StoreSaleMstND("001", "1001", "20240501", false));
    EXPECT_TRUE(DM->psSQL.startsWith("beforeMS|$'001',")) << DM->psSQL.toStdString();
}

TEST_F(SaleBatchBuilderTest, PointsPerLine)
{
    gConfig.PtMode = u'0';
    // Only lines with PT_ON earn: 9000 at 1.5 percent gives 135, while the 6000 line adds nothing.
    // For 1700 the result is 25.5, so PTSUM rounds to 26, but PTEXT adds the unrounded value to
    // the old balance: 1000 + 25.5 = 1025.5.
    const struct {
        const char* earning;
        double rate;
        int ptsum;        // whole points, an exact half to even
        const char* ptext;
    } cases[] = {
        {"9000", 1.5, 135, "1135"},
        {"1700", 1.5, 26, "1025.5"},
        {"1500", 1.5, 22, "1022.5"},
        {"1000", 0.25, 2, "1002.5"},
    };
    for (const auto& c : cases) {
        DM->vtb_DTL.EmptyTable();
        MemberBill(c.rate, c.earning);
        ASSERT_TRUE(Build());
        EXPECT_EQ(DM->vtb_MST.FieldByName("PTSUM").AsInteger(), c.ptsum) << c.earning;
        EXPECT_EQ(DM->vtb_MST.FieldByName("PTEXT").AsCurrency(), *Currency::fromText(c.ptext)) << c.earning;
        // The header carries the sum just computed, so the points have to be in the master row
        // before the header is written.
        EXPECT_EQ(Header()[20], QString::number(c.ptsum));
    }
}

TEST_F(SaleBatchBuilderTest, PointsByPaymentKind)
{
    // In this mode the points come from the payments, taken in row order. Each earning payment
    // uses up part of the 9000 that the lines earn on, and its points are counted only on the part
    // it could still use.
    gConfig.PtMode = u'1';
    gConfig.PtStoreCash = 1;
    gConfig.PtStoreCard = 0;
    gConfig.cashbillrt = 1;
    struct Payment {
        const char* type;
        int amount;
    };
    // All sums use the member rate of 2 percent. In "rate 0 first" the card takes 5000 of 9000, so
    // the 6000 cash earns on the remaining 4000 only: 80. In "stops at 0" 10000 cash earns on
    // 9000: 180.
    const struct {
        const char* what;
        std::vector<Payment> payments;
        int ptsum;
    } cases[] = {
        // 6000 cash earns 120; "007" is no earning kind; the card (rate 0)
        // earns nothing on the 3000 left; then nothing is left for "002".
        {"used up", {{"001", 6000}, {"007", 5000}, {"003", 5000}, {"002", 2000}}, 120},
        // The card without a rate earns nothing, yet uses 5000 of the value.
        {"rate 0 first", {{"003", 5000}, {"001", 6000}}, 80},
        // The value stops at 0: after a payment beyond it, the change given
        // back (a negative row) takes no points away.
        {"stops at 0", {{"001", 10000}, {"001", -1000}}, 180},
        {"within", {{"001", 3000}, {"002", 3000}}, 120},
    };
    for (const auto& c : cases) {
        DM->vtb_DTL.EmptyTable();
        DM->vtb_SST.EmptyTable();
        // Also sets PTSUM back to 77, so a case cannot pass on the sum the case before it left
        // behind.
        MemberBill(2);   // 9000 earning
        for (const Payment& p : c.payments)
            Pay(p.type, p.amount);
        ASSERT_TRUE(Build()) << c.what;
        EXPECT_EQ(DM->pc_ptsum, Currency(c.ptsum)) << c.what;
        EXPECT_EQ(DM->vtb_MST.FieldByName("PTSUM").AsInteger(), c.ptsum) << c.what;
    }
}

TEST_F(SaleBatchBuilderTest, PaymentsThatEarnNoPoints)
{
    // The full sum is 9000 at 1.5 percent, so 135. Where a payment rules the points out, 0 is
    // written over the 77 rather than leaving the field as it was.
    const struct {
        bool saveOnPrepay;
        const char* type;
        int amount;
        int ptsum;
    } cases[] = {
        {true, "008", 1000, 0},     // a used prepayment, with the setting
        {true, "008", 0, 135},      // an empty prepayment row does not count
        {false, "008", 1000, 135},  // without the setting the prepayment earns
        {false, "013", 1000, 0},    // points earned on a point card already
    };
    gConfig.PtMode = u'0';
    for (const auto& c : cases) {
        DM->vtb_DTL.EmptyTable();
        DM->vtb_SST.EmptyTable();
        gConfig.PtSaveOnPrepay = c.saveOnPrepay;
        MemberBill(1.5);
        Pay(c.type, c.amount);
        ASSERT_TRUE(Build());
        EXPECT_EQ(DM->vtb_MST.FieldByName("PTSUM").AsInteger(), c.ptsum) << c.type << " " << c.amount;
    }
}

TEST_F(SaleBatchBuilderTest, WithoutARateThePointsAreLeftAlone)
{
    gConfig.PtMode = u'0';
    MemberBill(0);
    // A rate of 0 skips the computation altogether: neither the 77 in the table nor this 5 is
    // reset to 0.
    DM->pc_ptsum = 5;
    ASSERT_TRUE(Build());
    EXPECT_EQ(DM->vtb_MST.FieldByName("PTSUM").AsInteger(), 77);
    EXPECT_EQ(DM->pc_ptsum, Currency(5));
}

TEST_F(SaleBatchBuilderTest, TheLastSaleSummaryIsOneRowFromThePaymentTheWalkEndedOn)
{
    EditRow(DM->vtb_MST, {{"BILL_AMT", "15000.5"}});
    AddRow(DM->vtb_SST, {{"TYPE", "001"}, {"AMOUNT", 5000}});
    AddRow(DM->vtb_SST, {{"TYPE", "003"}, {"AMOUNT", 10000}, {"CARD_NO", "9410-1234-5678-9012"},
                         {"APPROVAL_NO", "87654321"}});
    // Starts on the cash row, so the "003" expected below shows that the summary comes from where
    // the walk ended, not from where the cursor stood before.
    DM->vtb_SST.First();
    ASSERT_TRUE(Build());
    // The second build must replace the summary row; if it appended, the count below would be 2.
    ASSERT_TRUE(Build());
    ASSERT_EQ(DM->vtb_preMST.RecordCount(), 1);
    EXPECT_EQ(DM->vtb_preMST.FieldByName("PVTYPE").AsString(), "003");
    EXPECT_EQ(DM->vtb_preMST.FieldByName("PVDATE").AsString(), "20240501");
    // The summary holds the card number with its dashes removed.
    EXPECT_EQ(DM->vtb_preMST.FieldByName("PVCARD").AsString(), "9410123456789012");
    EXPECT_EQ(DM->vtb_preMST.FieldByName("PVAUTH").AsString(), "87654321");
    EXPECT_EQ(DM->vtb_preMST.FieldByName("PVAMT").AsInteger(), 15000);
}

TEST_F(SaleBatchBuilderTest, AFailingWriterEndsTheTextButTheSummaryIsWritten)
{
    AddRow(DM->vtb_SST, {{"TYPE", "001"}, {"AMOUNT", 5000}});
    // A rate that is not a number cannot be written as a literal: Fraction throws for it. This
    // makes the payment writer fail on its second row, after one good record.
    AddRow(DM->vtb_SST, {{"TYPE", "003"}, {"AMOUNT", 1}, {"DCRATIO", std::numeric_limits<double>::quiet_NaN()}});
    AddRow(DM->vtb_SST, {{"TYPE", "002"}, {"AMOUNT", 2}});
    AddRow(DM->vtb_DTL, {{"ITEM_IDX", 1}, {"ITEM_CODE", "000101"}, {"ITEM_QTY", 1.0}});
    EXPECT_FALSE(Build());
    // The first payment stays; no later payment, line or other record.
    EXPECT_EQ(BatchTags(DM->psSQL), "MS SS");
    EXPECT_TRUE(home_.Log().contains("TDM.StoreSaleSstND Error:"));
    // The walk stopped at the failing row, so the summary names "003" and not the "002" behind it.
    EXPECT_EQ(DM->vtb_preMST.FieldByName("PVTYPE").AsString(), "003");
}

TEST_F(SaleBatchBuilderTest, AFailingShareOrMemoDoesNotStopTheLines)
{
    AddRow(DM->vtb_DTL, {{"ITEM_IDX", 1}, {"ITEM_CODE", "1"}, {"ITEM_QTY", 1.0}});
    AddRow(DM->vtb_DTL, {{"ITEM_IDX", 2}, {"ITEM_CODE", "2"}, {"ITEM_QTY", 1.0}});
    AddRow(DM->vtb_DCD, {{"DISEQ", 9}, {"DIIDX", 1}});
    DM->vtb_DCD.Close();   // a closed table cannot be walked
    // Unlike a failing payment, a failing share is only logged: the builder still reports success
    // and writes both lines.
    EXPECT_TRUE(Build());
    EXPECT_EQ(BatchTags(DM->psSQL), "MS DT DT");
    EXPECT_TRUE(home_.Log().contains("TDM.StoreSaleDcdND Error:"));
}

} // namespace
