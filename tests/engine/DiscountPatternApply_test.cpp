// Re-applying the discount patterns to the whole bill.
#include "DiscountFixture.h"

namespace {

// The tests share one order of calls: add the lines, add the pattern, register it with Apply, then
// let ApplyPtnDC work out the shares. Apply alone puts the pattern on the list and leaves PTNDC
// untouched.
class PatternApplyTest : public DiscountTest {};

// One pattern of kind "1" over the lines; the shares each line gets.
struct TShareCase {
    const char* name;
    std::vector<TDiscLine> lines;
    TPattern pattern;
    // Multiplies the pattern: 1000 off taken twice spreads 2000, and 10 percent taken twice gives
    // 20 percent.
    int count;
    QList<Currency> shares;      // PTNDC of each line
    Currency total;              // DC_TOTAL of the pattern
    // Can differ from shares, since the records keep the computed value before the last line is
    // adjusted or an amount share is cut to the line. Lines that take no part have no record.
    QList<Currency> recorded;    // DI_TTL of vtb_DCD, in order
};

class PatternShareTest : public DiscountTest, public ::testing::WithParamInterface<TShareCase> {};

TEST_P(PatternShareTest, SharesOfTheLines)
{
    const TShareCase& c = GetParam();
    for (const TDiscLine& line : c.lines)
        AddLine(line);
    AddPattern(c.pattern);
    // Lists item A01 for the pattern. It only has an effect in the case that sets listed, where
    // the line with code B01 gets nothing.
    Put(DM->vtb_PtnD, {{"DISEQ", 1}, {"DIITNB", "A01"}});
    ASSERT_EQ(Apply(c.pattern.seq, c.count), 0);

    ASSERT_TRUE(DM->ApplyPtnDC()) << Home().Log().toStdString();
    EXPECT_EQ(Amounts(DM->vtb_DTL, "PTNDC"), c.shares);
    EXPECT_EQ(DM->vtb_DCM.FieldByName(QStringLiteral("DC_TOTAL")).AsCurrency(), c.total);
    EXPECT_EQ(Amounts(DM->vtb_DCD, "DI_TTL"), c.recorded);
    Currency sum;
    for (Currency s : c.shares)
        sum += s;
    // The bill's total has to follow what the lines really got, not the recorded values: 333 + 333
    // + 334 is 1000, while the records add up to 999.
    EXPECT_EQ(Mst("PTNSUM"), sum);
    EXPECT_FALSE(DM->pbComputMode);
    // Kind "1" lowers the lines themselves and books no payment row.
    EXPECT_TRUE(Payments().isEmpty());
}

const TPattern kAmount1000{.amount = 1000};
const TPattern kRate10{.rate = 10};

// Without VAT, a price of 1000 has a TTAMT of 1100. Beside a line of 1000 the base is 2100, and
// the first share is 1000 x 1210 / 2100 = 576. The second comes to 476 but is cut to the 424 that
// is left. Three equal lines get 333 each, and here the leftover 1 goes to the last line, whereas
// a discount by hand gives it to the first. A line with dcp off leaves the base too, so the other
// one takes the full 1000.
INSTANTIATE_TEST_SUITE_P(
    Cases, PatternShareTest,
    ::testing::Values(
        TShareCase{"AmountByValue", {{.idx = 1, .price = 3000}, {.idx = 2, .price = 7000}}, kAmount1000, 1,
                   {300, 700}, 1000, {300, 700}},
        TShareCase{"AmountRemainderOnLastRow",
                   {{.idx = 1}, {.idx = 2}, {.idx = 3}}, kAmount1000, 1, {333, 333, 334}, 1000, {333, 333, 333}},
        TShareCase{"AmountTimesCount", {{.idx = 1, .price = 3000}, {.idx = 2, .price = 7000}}, kAmount1000, 2,
                   {600, 1400}, 2000, {600, 1400}},
        // The base is the plain sum of TTAMT; a price without VAT counts 1.1
        // times in its share, and the pattern's amount caps the last.
        TShareCase{"PriceWithoutVat",
                   {{.idx = 1, .incVat = false}, {.idx = 2}}, kAmount1000, 1, {576, 424}, 1000, {576, 476}},
        TShareCase{"AmountCappedByTheLine", {{.idx = 1, .incVat = false}}, TPattern{.amount = 1100}, 1, {1000},
                   1100, {1210}},
        TShareCase{"LineWithoutPatternDiscounts", {{.idx = 1, .price = 3000}, {.idx = 2, .price = 7000, .dcp = false}},
                   kAmount1000, 1, {1000, 0}, 1000, {1000}},
        TShareCase{"ListedItemsOnly",
                   {{.idx = 1, .price = 3000}, {.idx = 2, .price = 7000, .code = QStringLiteral("B01")}},
                   TPattern{.rate = 10, .listed = 1}, 1, {300, 0}, 300, {300}},
        TShareCase{"RateTimesCount", {{.idx = 1, .price = 3000}, {.idx = 2, .qty = 2}}, kRate10, 2, {600, 400},
                   1000, {600, 400}},
        TShareCase{"RateOfPriceWithoutVat", {{.idx = 1, .incVat = false}}, kRate10, 1, {110}, 110, {110}},
        TShareCase{"RateCappedByTheLine", {{.idx = 1}}, TPattern{.rate = 100}, 2, {1000}, 1000, {1000}},
        TShareCase{"CancelledLineTakesNothing", {{.idx = 1, .cancelled = true}, {.idx = 2}}, kRate10, 1, {0, 100},
                   100, {100}}),
    [](const auto& info) { return std::string(info.param.name); });

// A rate pattern on a line that carries an item discount of 500 won.
struct TItemDiscountCase {
    const char* name;
    TPattern pattern;
    int answer;           // to the question how to combine, when it is asked
    Currency share;
    // False means that the pattern's share replaced the item discount and DC_AMT went back to
    // zero.
    bool itemDiscountStays;
};

class PatternItemDiscountTest : public DiscountTest, public ::testing::WithParamInterface<TItemDiscountCase> {};

TEST_P(PatternItemDiscountTest, RateBesideAnItemDiscount)
{
    const TItemDiscountCase& c = GetParam();
    AddLine({.idx = 1, .price = 3000, .more = {{"DC_AMT", 500}}});
    ASSERT_EQ(Mst("DCAMT"), Currency(500));
    AddPattern(c.pattern);
    ModalAnswers::Script script;
    // Queued before Apply, because the question comes up while the pattern is registered and not
    // in ApplyPtnDC. Patterns that combine freely leave the answer unused.
    ModalAnswers::Push(QStringLiteral("PosDialog"), c.answer);
    ASSERT_EQ(Apply(c.pattern.seq), 0);

    ASSERT_TRUE(DM->ApplyPtnDC());
    // Dtl takes no line number, so the cursor is put on the line first.
    ASSERT_TRUE(GoToLine(1));
    EXPECT_EQ(Dtl("PTNDC"), c.share);
    EXPECT_EQ(Dtl("DC_AMT"), c.itemDiscountStays ? Currency(500) : Currency());
}

// The line is worth 3000, or 2500 after its discount of 500. A pattern that combines takes 10
// percent of 3000. One that replaces the item discount takes its rate of 2500, giving 250 or, at
// 50 percent, 1250. With larger set, the bigger discount wins: 10 percent stays below 500 and
// gives way, while 1250 beats it. The answer mrYes without larger keeps the item discount and
// gives that line no share.
INSTANTIATE_TEST_SUITE_P(
    Cases, PatternItemDiscountTest,
    ::testing::Values(
        TItemDiscountCase{"Together", TPattern{.rate = 10, .withItemDc = false}, mrYes, 0, true},
        TItemDiscountCase{"CouponInstead", TPattern{.rate = 10, .withItemDc = false}, mrOk, 250, false},
        TItemDiscountCase{"CombinesFreely", TPattern{.rate = 10}, mrYes, 300, true},
        TItemDiscountCase{"LargerStaysItemDiscount", TPattern{.rate = 10, .withItemDc = false, .larger = true},
                          mrYes, 0, true},
        TItemDiscountCase{"LargerStaysPattern", TPattern{.rate = 50, .withItemDc = false, .larger = true}, mrYes,
                          1250, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PatternApplyTest, ReapplyingGivesTheSameBill)
{
    AddLine({.idx = 1, .price = 3000});
    AddLine({.idx = 2, .price = 7000});
    AddPattern({.seq = 1, .amount = 1000});
    AddPattern({.seq = 2, .kind = QStringLiteral("2"), .amount = 2000});
    ASSERT_EQ(Apply(1), 0);
    ASSERT_EQ(Apply(2), 0);
    // Each round has to start from the bill without patterns. If the shares piled up, the second
    // round would show 600 and 1400, and the records and payment rows would double.
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(DM->ApplyPtnDC());
        EXPECT_EQ(Amounts(DM->vtb_DTL, "PTNDC"), (QList<Currency>{300, 700}));
        // One record for each line from the first pattern; the second is of kind "2" and adds
        // none.
        EXPECT_EQ(DM->vtb_DCD.RecordCount(), 2);
        EXPECT_EQ(Payments(), QStringList{"006:2000:1:2"});
        // 10000 less the 1000 shared out on the lines. The 2000 of the second pattern is a payment
        // row and does not lower this amount.
        EXPECT_EQ(Mst("RCVAMT2"), Currency(9000));
    }
}

// Two amount patterns: each spreads its own amount, by the lines' values
// before any pattern.
TEST_F(PatternApplyTest, SecondAmountPatternAddsItsOwnShares)
{
    AddLine({.idx = 1, .price = 3000});
    AddLine({.idx = 2, .price = 7000});
    AddPattern({.seq = 1, .amount = 1000});
    AddPattern({.seq = 2, .amount = 500});
    ASSERT_EQ(Apply(1), 0);
    ASSERT_EQ(Apply(2), 0);
    ASSERT_TRUE(DM->ApplyPtnDC());
    // 300 + 150 and 700 + 350, both patterns split 3 to 7.
    EXPECT_EQ(Amounts(DM->vtb_DTL, "PTNDC"), (QList<Currency>{450, 1050}));
    EXPECT_EQ(Amounts(DM->vtb_DCM, "DC_TOTAL"), (QList<Currency>{1000, 500}));
    // The records are grouped by pattern and follow the order of the lines within each.
    EXPECT_EQ(Amounts(DM->vtb_DCD, "DI_TTL"), (QList<Currency>{300, 700, 150, 350}));
}

struct TPaymentCase {
    const char* name;
    TPattern pattern;
    int count;
    // Payment type, amount, number of units and pattern number, joined by colons; the type is
    // always the first three characters.
    QString row;
};

class PatternPaymentTest : public DiscountTest, public ::testing::WithParamInterface<TPaymentCase> {};

TEST_P(PatternPaymentTest, KindBooksItsPaymentRow)
{
    const TPaymentCase& c = GetParam();
    // Larger than every amount in the cases, including the two vouchers worth 20000 together.
    AddLine({.idx = 1, .price = 30000});
    AddPattern(c.pattern);
    ASSERT_EQ(Apply(c.pattern.seq, c.count), 0);
    ASSERT_TRUE(DM->ApplyPtnDC());
    EXPECT_EQ(Payments(), QStringList{c.row});
    // These kinds count as money received, so the line keeps its price and gets no share.
    EXPECT_EQ(Amounts(DM->vtb_DTL, "PTNDC"), QList<Currency>{0});
    ASSERT_TRUE(DM->vtb_SST.Locate(QStringLiteral("TYPE"), c.row.left(3)));
    // The text holds the pattern's number, so every case has to use seq 7.
    EXPECT_EQ(DM->vtb_SST.FieldByName(QStringLiteral("CARD_NO")).AsString(), QStringLiteral("pattern 7"));
    EXPECT_EQ(DM->vtb_SST.FieldByName(QStringLiteral("ADNB")).AsString(), QStringLiteral("0001"));
    EXPECT_EQ(DM->vtb_SST.FieldByName(QStringLiteral("SSTYPE")).AsString(), QStringLiteral("1"));
}

// Kind "2" books type 006 and kind "4" type 007, but a pattern with an event code books 010
// whichever of the two it is. The amount is the face value times the count, so two vouchers of
// 10000 give 20000.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PatternPaymentTest,
    ::testing::Values(TPaymentCase{"Partner", TPattern{.seq = 7, .kind = "2", .amount = 2000}, 1, "006:2000:1:7"},
                      TPaymentCase{"EventCoupon", TPattern{.seq = 7, .kind = "2", .amount = 3000, .event = "E1"}, 1,
                                   "010:3000:1:7"},
                      TPaymentCase{"Voucher", TPattern{.seq = 7, .kind = "4", .amount = 10000}, 2, "007:20000:2:7"},
                      TPaymentCase{"VoucherEventCoupon",
                                   TPattern{.seq = 7, .kind = "4", .amount = 5000, .event = "E1"}, 1,
                                   "010:5000:1:7"}),
    [](const auto& info) { return std::string(info.param.name); });

struct TVoucherCase {
    const char* name;
    int face;
    int count;
    int bill;
    // Expected in gi_change; 0 where no change is given.
    int change;
};

class VoucherChangeTest : public DiscountTest, public ::testing::WithParamInterface<TVoucherCase> {};

TEST_P(VoucherChangeTest, ChangeAboveEightyPercent)
{
    const TVoucherCase& c = GetParam();
    AddLine({.idx = 1, .price = c.bill});
    AddPattern({.seq = 4, .kind = QStringLiteral("4"), .amount = c.face});
    // Any value other than 0 will do here; it shows that ApplyPtnDC resets the variable.
    gi_chai = 9;
    ASSERT_EQ(Apply(4, c.count), 0);
    ASSERT_TRUE(DM->ApplyPtnDC());
    EXPECT_EQ(gi_change, c.change);
    EXPECT_EQ(gi_chai, 0);
}

// The change is a fifth of the face value, not the difference to the bill: 5000 against 4500 gives
// 1000, not 500. A bill of 16000 is exactly 80 percent of 20000 and already qualifies. A voucher
// of 3000 gives none, nor do vouchers that do not cover the bill.
INSTANTIATE_TEST_SUITE_P(Vouchers, VoucherChangeTest,
                         ::testing::Values(TVoucherCase{"TwoOfTenThousand", 10000, 2, 16000, 4000},
                                           TVoucherCase{"FiveThousand", 5000, 1, 4500, 1000},
                                           TVoucherCase{"OtherFaceValue", 3000, 1, 3000, 0},
                                           TVoucherCase{"ReceivedBelowTheBill", 10000, 2, 25000, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PatternApplyTest, RemovingTheVoucherTakesItsRowAndChangeAway)
{
    AddLine({.idx = 1, .price = 16000});
    AddPattern({.seq = 4, .kind = QStringLiteral("4"), .amount = 10000});
    ASSERT_EQ(Apply(4, 2), 0);
    ASSERT_TRUE(DM->ApplyPtnDC());
    ASSERT_EQ(gi_change, 4000);
    ASSERT_TRUE(DM->DelDcSales());
    // The list is empty now, but the call still has work to do: it clears the row and the change
    // left by the earlier application.
    ASSERT_TRUE(DM->ApplyPtnDC());
    EXPECT_EQ(gi_change, 0);
    EXPECT_TRUE(Payments().isEmpty());
}

TEST_F(PatternApplyTest, PatternRowsKeepOtherPaymentsAndTheirNumbers)
{
    AddLine({.idx = 1, .price = 30000});
    AddPayment(QStringLiteral("001"), 5000);
    AddPattern({.seq = 2, .kind = QStringLiteral("2"), .amount = 2000});
    ASSERT_EQ(Apply(2), 0);
    ASSERT_TRUE(DM->ApplyPtnDC());
    // Comes after the pattern's row, which stood second. The next application books that row anew
    // behind this payment, so the numbers still run 1, 2, 3.
    AddPayment(QStringLiteral("003"), 1000);
    ASSERT_TRUE(DM->ApplyPtnDC());
    EXPECT_EQ(Payments(), (QStringList{"001:5000:0:0", "003:1000:0:0", "006:2000:1:2"}));
    EXPECT_EQ(Texts(DM->vtb_SST, "SEQ"), (QStringList{"1", "2", "3"}));
}

TEST_F(PatternApplyTest, DoesNothingInsideABatch)
{
    AddLine({.idx = 1, .price = 3000});
    AddPattern({.seq = 1, .amount = 1000});
    ASSERT_EQ(Apply(1), 0);
    // While this flag is set, ApplyPtnDC returns false without touching the lines.
    DM->pbComputMode = true;
    EXPECT_FALSE(DM->ApplyPtnDC());
    DM->pbComputMode = false;
    EXPECT_EQ(Amounts(DM->vtb_DTL, "PTNDC"), QList<Currency>{0});
}

TEST_F(PatternApplyTest, BaseOfNothingLogsAndGoesOn)
{
    AddLine({.idx = 1, .price = 1000});
    // Cancels out the first line, so the base for spreading the amount is 0 although the bill has
    // lines.
    AddLine({.idx = 2, .price = -1000});
    AddPattern({.seq = 1, .amount = 1000});
    ASSERT_EQ(Apply(1), 0);
    // The error is caught and logged while the shares are worked out, so the application as a
    // whole still succeeds and the lines keep a share of 0.
    EXPECT_TRUE(DM->ApplyPtnDC());
    EXPECT_EQ(Amounts(DM->vtb_DTL, "PTNDC"), (QList<Currency>{0, 0}));
    const QStringList log = LogLines();
    // One entry for each of the two lines.
    ASSERT_EQ(log.filter(QStringLiteral("TDM.lf_process_discount_amount Error:")).size(), 2);
    EXPECT_FALSE(DM->pbComputMode);
}

TEST_F(PatternApplyTest, FailureIsLoggedAndClearsTheBatchFlag)
{
    AddLine({.idx = 1, .price = 3000});
    AddPattern({.seq = 2, .kind = QStringLiteral("2"), .amount = 2000});
    ASSERT_EQ(Apply(2), 0);
    // Closing the table of the records forces an error inside ApplyPtnDC, even for a kind that
    // writes no record itself.
    DM->vtb_DCD.Close();
    EXPECT_FALSE(DM->ApplyPtnDC());
    DM->vtb_DCD.Open();
    // The error path has to undo what the call switched on. A flag left set would make later calls
    // return false at once, and disabled controls would stay so.
    EXPECT_FALSE(DM->pbComputMode);
    EXPECT_FALSE(DM->vtb_DTL.ControlsDisabled());
    EXPECT_EQ(LogLines().filter(QStringLiteral("TDM.ApplyPtnDC Error:")).size(), 1);
}

} // namespace
