// The payment sums: every change of a payment row sums vtb_SST by kind into
// the header, with the points earned by payment kind.
#include "SaleFixture.h"

namespace {

using BillTotalsPaymentsTest = SaleTest;

// COMPUT_ON decides for cash, so the 700 is left out, but a "016" row counts even without it: 5000
// + 3000 + 200 = 8200. The six types in the loop never reach RECVAMT.
TEST_F(BillTotalsPaymentsTest, ReceivedAmountCountsOnlyMoneyRows)
{
    AddLine({{"ITEM_PRICE", 50000}});
    AddPayment(QStringLiteral("001"), 5000);
    AddPayment(QStringLiteral("003"), 3000);
    AddPayment(QStringLiteral("001"), 700, {{"COMPUT_ON", false}});
    AddPayment(QStringLiteral("016"), 200, {{"COMPUT_ON", false}});
    EXPECT_EQ(Mst("RECVAMT"), Currency(8200));
    for (const char* type : {"014", "999", "998", "011", "019", "022"})
        AddPayment(QString::fromLatin1(type), 1000);
    EXPECT_EQ(Mst("RECVAMT"), Currency(8200));
}

// A payment type with the header field it feeds. Several types may share a field, and "009" takes
// its amount off STAMT where "014" adds to it, hence the one negative value.
struct TKindCase {
    const char* type;
    const char* field;
    int expected;   // for two rows of 1000
};

class PaymentKindTest : public SaleTest, public ::testing::WithParamInterface<TKindCase> {};

// Two rows of the same type show that amounts are added up and that the last row does not simply
// replace the first.
TEST_P(PaymentKindTest, SumOfTheKind)
{
    AddLine({{"ITEM_PRICE", 50000}});
    AddPayment(QString::fromLatin1(GetParam().type), 1000);
    AddPayment(QString::fromLatin1(GetParam().type), 1000);
    EXPECT_EQ(Mst(GetParam().field), Currency(GetParam().expected));
}

// The type code becomes the test's name, and GoogleTest wants names unique within a suite, so a
// type can be listed here only once.
INSTANTIATE_TEST_SUITE_P(Kinds, PaymentKindTest,
                         ::testing::Values(TKindCase{"011", "CUTAMT", 2000}, TKindCase{"007", "COUPON", 2000},
                                           TKindCase{"010", "COUPON", 2000}, TKindCase{"005", "PTUSE", 2000},
                                           TKindCase{"008", "PPAMT", 2000}, TKindCase{"015", "PPAMT", 2000},
                                           TKindCase{"014", "STAMT", 2000}, TKindCase{"009", "STAMT", -2000},
                                           TKindCase{"999", "ORAMT", 2000}, TKindCase{"998", "ORAMT", 2000},
                                           TKindCase{"016", "CHAMT", 2000}),
                         [](const auto& info) { return std::string(info.param.type); });

// These two kinds lower the amount due and do not count as money received: 50000 - 10000 - 500 =
// 39500.
TEST_F(BillTotalsPaymentsTest, DepositsAndCutComeOffTheBill)
{
    AddLine({{"ITEM_PRICE", 50000}});
    AddPayment(QStringLiteral("999"), 10000);
    AddPayment(QStringLiteral("011"), 500);
    EXPECT_EQ(Mst("BILL_AMT"), Currency(39500));
}

TEST_F(BillTotalsPaymentsTest, EventCouponBeyondTheBillGivesNoChange)
{
    AddLine({{"ITEM_PRICE", 8000}});
    // RECVAMT is held to the bill of 8000, so the extra 2000 is not paid out as change, while
    // COUPON records the full face value. Once a cash row follows, the limit is gone and 10000 +
    // 1000 is received.
    AddPayment(QStringLiteral("010"), 10000);
    EXPECT_EQ(Mst("RECVAMT"), Currency(8000));
    EXPECT_EQ(Mst("CHANGE"), Currency());
    EXPECT_EQ(Mst("RTAMT"), Currency());
    EXPECT_EQ(Mst("COUPON"), Currency(10000));
    // Only while the coupon is the last row.
    AddPayment(QStringLiteral("001"), 1000);
    EXPECT_EQ(Mst("RECVAMT"), Currency(11000));
}

TEST_F(BillTotalsPaymentsTest, ReturnSkipsCancelledApprovals)
{
    AddLine({{"ITEM_PRICE", 20000}});
    Put(DM->vtb_MST, {{"RT_ON", true}}, false);
    // On a return, CNCLAPR takes the "003" and "014" rows out of the sums. The "016" row carries
    // the flag as well but still counts, giving 400 + 5000 = 5400.
    AddPayment(QStringLiteral("003"), 15000, {{"CNCLAPR", true}});
    AddPayment(QStringLiteral("014"), 3000, {{"CNCLAPR", true}});
    AddPayment(QStringLiteral("016"), 400, {{"CNCLAPR", true}, {"COMPUT_ON", false}});
    AddPayment(QStringLiteral("001"), 5000);
    EXPECT_EQ(Mst("RECVAMT"), Currency(5400));
    EXPECT_EQ(Mst("STAMT"), Currency());
    EXPECT_EQ(Mst("CHAMT"), Currency(400));
    // Not a return: the cancelled rows count.
    Put(DM->vtb_MST, {{"RT_ON", false}}, false);
    // Changing RT_ON in the header touches no payment row, so the handler is called by hand. Now
    // 15000 + 400 + 5000 = 20400 is received.
    DM->vtb_SSTAfterPost();
    EXPECT_EQ(Mst("RECVAMT"), Currency(20400));
    EXPECT_EQ(Mst("STAMT"), Currency(3000));
}

TEST_F(BillTotalsPaymentsTest, PointsUsedAtTheChangeRatio)
{
    AddLine({{"ITEM_PRICE", 50000}});
    gConfig.PtChangeRatio = 0.5f;
    AddPayment(QStringLiteral("005"), 1001);
    EXPECT_EQ(Mst("PTUSE"), Currency(500));   // round(500.5), the half to even
    EXPECT_EQ(Mst("PTAMT"), Currency(500));
}

TEST_F(BillTotalsPaymentsTest, DeletingAndTicketRowsSumThePaymentTable)
{
    AddLine({{"ITEM_PRICE", 50000}});
    AddPayment(QStringLiteral("001"), 5000);
    AddPayment(QStringLiteral("003"), 3000);
    DM->vtb_SST.First();
    DM->vtb_SST.Delete();
    EXPECT_EQ(Mst("RECVAMT"), Currency(3000));
    // The ticket table's rows are not payments of the bill, but its events sum vtb_SST.
    Put(DM->vtb_MST, {{"RECVAMT", 0}}, false);
    // RECVAMT was set to 0 just before, so the 3000 can only come from a fresh sum of vtb_SST. The
    // 9000 of this row stays out.
    Put(DM->vtb_ticket, {{"SEQ", 1}, {"TYPE", "001"}, {"AMOUNT", 9000}, {"COMPUT_ON", true}});
    EXPECT_EQ(Mst("RECVAMT"), Currency(3000));
}

TEST_F(BillTotalsPaymentsTest, PaymentTableEndsOnItsLastRow)
{
    AddLine({{"ITEM_PRICE", 50000}});
    AddPayment(QStringLiteral("001"), 5000);
    AddPayment(QStringLiteral("003"), 3000);
    // Unlike the line table, which returns to the edited row, the payment table is left on its
    // last row after a sum. Code that edits a payment must not expect the cursor to stay there.
    DM->vtb_SST.First();
    Put(DM->vtb_SST, {{"AMOUNT", 6000}}, false);
    EXPECT_EQ(DM->vtb_SST.RecNo(), 2);
    EXPECT_EQ(Mst("RECVAMT"), Currency(9000));
}

// Points by payment kind: one line of 10,000 that earns them, so PTONSUM
// equals the bill and each row earns its rate on its own amount.
class PaymentPointsTest : public SaleTest {
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        // The mode has to be set before the line is added, because PTONSUM is filled only in this
        // mode and the points of a payment are worked out from it.
        gConfig.PtMode = u'1';
        AddLine({{"ITEM_PRICE", 10000}, {"ITEM_PRICE1", 10000}, {"PT_ON", true}});
        ASSERT_EQ(Mst("PTONSUM"), Currency(10000));
        ASSERT_EQ(Mst("BILL_AMT"), Currency(10000));
    }
    // In this mode PTTMP is written by the payment sum, so it gives the points of the rows now in
    // vtb_SST.
    static qint64 Earned() { return DM->vtb_MST.FieldByName(QStringLiteral("PTTMP")).AsInteger(); }
};

TEST_F(PaymentPointsTest, RateOfEachKind)
{
    // The rates are percentages, all different so that a mix-up shows. "001" and "004" share the
    // cash rate, "006" and "010" the coupon rate, and "012" earns nothing.
    gConfig.cashbillrt = 1;
    gConfig.PtStoreCash = 2;
    gConfig.PtStoreCard = 3;
    gConfig.PtStorePoint = 4;
    gConfig.PtStoreCoupon = 5;
    gConfig.PtStoreVoucher = 6;
    gConfig.PtStorePrepay = 7;
    const struct {
        const char* type;
        qint64 points;   // for 1,000 won
    } kinds[] = {{"002", 10}, {"001", 20}, {"004", 20}, {"003", 30}, {"005", 40}, {"006", 50},
                 {"010", 50}, {"007", 60}, {"008", 70}, {"012", 0}};
    for (const auto& k : kinds) {
        // The table is emptied so that a kind is measured alone; otherwise the points of the
        // earlier rows would be added in.
        DM->vtb_SST.EmptyTable();
        AddPayment(QString::fromLatin1(k.type), 1000);
        EXPECT_EQ(Earned(), k.points) << k.type;
        EXPECT_EQ(DM->vtb_MST.FieldByName(QStringLiteral("PTSUM")).AsInteger(), k.points) << k.type;
    }
}

TEST_F(PaymentPointsTest, ShareOfTheBillThatEarns)
{
    AddLine({{"ITEM_PRICE", 10000}, {"ITEM_PRICE1", 12000}});   // earns nothing: PTONSUM is half the bill
    gConfig.PtStoreCash = 3;
    AddPayment(QStringLiteral("001"), 999);   // 999 x 3 % x 1/2 = 14.985
    EXPECT_EQ(Earned(), 14);
    gConfig.PtStoreCard = 3;
    // 14.985 + 0.5 = 15.485 is cut to 15, while cash was cut to 14. The cut is made per row,
    // before adding: the unrounded parts would come to 30, not 29.
    AddPayment(QStringLiteral("003"), 999);   // card: 0.5 added first
    EXPECT_EQ(Earned(), 14 + 15);
}

TEST_F(PaymentPointsTest, CashLessTheReceivablePaidIn)
{
    gConfig.PtStoreCash = 10;
    // The 400 is taken off the cash before the rate is applied: (1000 - 400) x 10 % = 60.
    DM->ScreenAmounts.Stock1 = Currency(400);
    AddPayment(QStringLiteral("001"), 1000);
    EXPECT_EQ(Earned(), 60);
}

TEST_F(PaymentPointsTest, CardRateFromTheCardCompanyTable)
{
    gConfig.PtStore000 = 1;
    gConfig.PtStoreDyCdpt = 2.5;
    AddPayment(QStringLiteral("003"), 1000);
    EXPECT_EQ(Earned(), 25);
    // A card rate of its own goes before the 2.5 % used so far, so the same 1000 now earns 10
    // points.
    gConfig.PtStoreCard = 1;
    DM->vtb_SSTAfterPost();
    EXPECT_EQ(Earned(), 10);
}

TEST_F(PaymentPointsTest, ReceivableRows)
{
    gConfig.PtStoreStock = 10;
    gConfig.PtChangeRatio = 2;
    DM->ScreenAmounts.StockIn1 = Currency(700);
    AddPayment(QStringLiteral("009"), 1000);
    AddPayment(QStringLiteral("014"), 500);
    EXPECT_EQ(Earned(), 100);   // "014" only: 500 x 10 % x 2
    // The flag swaps which receivable type earns, and the amount then comes from StockIn1 and not
    // from the row's 1000.
    gConfig.MisuInputFlag = true;
    DM->vtb_SSTAfterPost();
    EXPECT_EQ(Earned(), 140);   // "009" only, on the typed amount: 700 x 10 % x 2
    // A ratio of 0 is one to one.
    gConfig.PtChangeRatio = 0;
    DM->vtb_SSTAfterPost();
    EXPECT_EQ(Earned(), 70);
}

TEST_F(PaymentPointsTest, NothingWithoutABillOrPerLine)
{
    gConfig.PtStoreCash = 10;
    gConfig.PtMode = u'0';
    Put(DM->vtb_MST, {{"PTTMP", 77}}, false);
    AddPayment(QStringLiteral("001"), 1000);
    EXPECT_EQ(Earned(), 77);   // points per line are not touched
    gConfig.PtMode = u'1';
    // With no line left the bill is zero and no share of it can be worked out. The next sum then
    // writes 0 over the 77 and does not leave the old points standing.
    DM->vtb_DTL.Delete();
    EXPECT_EQ(Mst("BILL_AMT"), Currency());
    DM->vtb_SSTAfterPost();
    EXPECT_EQ(Earned(), 0);
}

} // namespace
