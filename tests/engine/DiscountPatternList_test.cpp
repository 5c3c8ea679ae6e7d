// The list of patterns applied to the bill: adding, counting and removing.
#include "DiscountFixture.h"

namespace {

// Base for all suites on the list. The single line of 3000 is the measure for the limits below: a
// minimum of 1000 per unit allows three units and refuses a fourth.
class PatternListTest : public DiscountTest {
protected:
    void SetUp() override
    {
        DiscountTest::SetUp();
        AddLine({.idx = 1, .price = 3000});   // bill 3000, all of it undiscounted
    }

    // Writes each row as place, pattern and units, so "2:3x1" is pattern 3 in second place with
    // one unit.
    static QStringList Applied()
    {
        QStringList out;
        for (const TRecordView& r : Rows(DM->vtb_DCM))
            out << QStringLiteral("%1:%2x%3")
                       .arg(r.AsInteger(QStringLiteral("SEQ")))
                       .arg(r.AsInteger(QStringLiteral("DPSEQ")))
                       .arg(r.AsInteger(QStringLiteral("DPCNT")));
        return out;
    }
};

TEST_F(PatternListTest, NewRowCopiesThePatternAndTheCoupon)
{
    // The limits still let two units through on a bill of 3000: they need 2000 in all and 1000
    // undiscounted, and at most three are allowed.
    AddPattern({.seq = 5, .kind = QStringLiteral("2"), .amount = 1500, .rate = 0, .least = 1000, .most = 3,
                .undiscounted = 500, .event = QStringLiteral("E7")});
    // After the pattern and the units come the coupon's own values, which end up in TISEQ, TIBUUT,
    // TIDATE and TIHATY.
    ASSERT_EQ(DM->RegDcSales(5, 2, 12, QStringLiteral("0000"), QStringLiteral("20260105"), QStringLiteral("003")), 0);
    TVirtualTable& dcm = DM->vtb_DCM;
    ASSERT_EQ(dcm.RecordCount(), 1);
    const auto text = [&](const char* f) { return dcm.FieldByName(QLatin1String(f)).AsString(); };
    EXPECT_EQ(dcm.FieldByName(QStringLiteral("SEQ")).AsInteger(), 1);
    EXPECT_EQ(text("DPBIGO"), QStringLiteral("pattern 5"));
    EXPECT_EQ(text("DPGUBN"), QStringLiteral("2"));
    EXPECT_EQ(dcm.FieldByName(QStringLiteral("DPDAMT")).AsCurrency(), Currency(1500));
    EXPECT_EQ(dcm.FieldByName(QStringLiteral("DPAMT")).AsCurrency(), Currency(1000));
    EXPECT_EQ(dcm.FieldByName(QStringLiteral("DPMESU")).AsInteger(), 3);
    EXPECT_EQ(dcm.FieldByName(QStringLiteral("DPNDMT")).AsCurrency(), Currency(500));
    EXPECT_EQ(text("DPADNB"), QStringLiteral("E7"));
    EXPECT_EQ(dcm.FieldByName(QStringLiteral("DPCNT")).AsInteger(), 2);
    // Registering works out no discount; the total is filled in by ApplyPtnDC.
    EXPECT_EQ(dcm.FieldByName(QStringLiteral("DC_TOTAL")).AsCurrency(), Currency());
    EXPECT_FALSE(dcm.FieldByName(QStringLiteral("DPON")).AsBoolean());
    EXPECT_EQ(dcm.FieldByName(QStringLiteral("DPOCNT")).AsInteger(), 0);
    // Stays null as long as the staff were not asked how to combine the pattern with item
    // discounts.
    EXPECT_TRUE(dcm.FieldByName(QStringLiteral("DPOPTN")).IsNull());
    EXPECT_EQ(text("TIBUUT"), QStringLiteral("0000"));
    EXPECT_EQ(text("TIDATE"), QStringLiteral("20260105"));
    EXPECT_EQ(text("TIHATY"), QStringLiteral("003"));
    EXPECT_EQ(dcm.FieldByName(QStringLiteral("TISEQ")).AsInteger(), 12);
}

TEST_F(PatternListTest, SameCouponCountsUpAndDownAndGoesAtZero)
{
    AddPattern({.seq = 1, .amount = 100});
    AddPattern({.seq = 2, .amount = 200});
    ASSERT_EQ(Apply(1), 0);
    ASSERT_EQ(Apply(2), 0);
    // Finds the row already there and raises its count instead of adding a third one.
    ASSERT_EQ(Apply(1), 0);
    EXPECT_EQ(Applied(), (QStringList{"1:1x2", "2:2x1"}));
    ASSERT_EQ(Apply(1, -1), 0);
    EXPECT_EQ(Applied(), (QStringList{"1:1x1", "2:2x1"}));
    // The count reaches zero, so the row is removed and pattern 2 moves up to SEQ 1.
    ASSERT_EQ(Apply(1, -1), 0);
    EXPECT_EQ(Applied(), QStringList{"1:2x1"});
    // Another coupon of the same pattern is a row of its own.
    ASSERT_EQ(DM->RegDcSales(2, 1, 4, QStringLiteral("9999"), QStringLiteral("20260105"), QStringLiteral("003")), 0);
    EXPECT_EQ(Applied(), (QStringList{"1:2x1", "2:2x1"}));
}

// The refusals of a pattern; `first` is applied before, when not 0.
struct TRefusalCase {
    const char* name;
    TPattern first;
    TPattern pattern;
    int count;
    bool workCopy;   // lines set aside for a product coupon
    // 0 when the pattern is accepted; any other value refuses it and has to leave the list as it
    // was.
    qint8 result;
};

class PatternRefusalTest : public PatternListTest, public ::testing::WithParamInterface<TRefusalCase> {};

TEST_P(PatternRefusalTest, ResultCode)
{
    const TRefusalCase& c = GetParam();
    if (c.first.seq != 0) {
        AddPattern(c.first);
        ASSERT_EQ(Apply(c.first.seq), 0);
    }
    // With seq 0 nothing is added, and the call below then asks for a pattern 8 that does not
    // exist.
    if (c.pattern.seq != 0)
        AddPattern(c.pattern);
    // A row in this table is enough to lift the rule about patterns that stand alone.
    if (c.workCopy)
        AddLine({.idx = 9}, DM->vtb_DSV);
    const QStringList before = Applied();
    // Always asks for pattern 8, so a case has to give its pattern that number.
    EXPECT_EQ(Apply(8, c.count), c.result);
    if (c.result != 0) {
        EXPECT_EQ(Applied(), before);
    }
}

// A seq of 0 marks an unused place in a case, both for the pattern applied before and for the one
// under test.
const TPattern kNone{.seq = 0};
const TPattern kPlain{.seq = 8, .amount = 100};
// With besides off, a pattern refuses to join others and also keeps others from joining it.
const TPattern kAlone{.seq = 8, .amount = 100, .besides = false};
const TPattern kFirstPlain{.seq = 1, .amount = 100};
const TPattern kFirstAlone{.seq = 1, .amount = 100, .besides = false};

// Minimums grow with the units: 2000 undiscounted for two units needs 4000 and fails with -6, and
// four units at 1000 each fail with -7. Three need exactly the 3000 of the bill and pass. Standing
// alone gives -2 when the new pattern insists on it and -3 when the one already applied does.
INSTANTIATE_TEST_SUITE_P(
    Cases, PatternRefusalTest,
    ::testing::Values(TRefusalCase{"Accepted", kNone, kPlain, 1, false, 0},
                      TRefusalCase{"UnknownPattern", kNone, kNone, 1, false, -10},
                      TRefusalCase{"NoUnits", kNone, kPlain, 0, false, -5},
                      TRefusalCase{"MoreThanTheMost", kNone, TPattern{.seq = 8, .amount = 100, .most = 2}, 3,
                                   false, -1},
                      TRefusalCase{"AloneBesideOthers", kFirstPlain, kAlone, 1, false, -2},
                      TRefusalCase{"AloneBesideOthersForProduct", kFirstPlain, kAlone, 1, true, 0},
                      TRefusalCase{"OtherBesideAlone", kFirstAlone, kPlain, 1, false, -3},
                      TRefusalCase{"OtherBesideAloneForProduct", kFirstAlone, kPlain, 1, true, 0},
                      TRefusalCase{"TooLittleUndiscounted", kNone, TPattern{.seq = 8, .amount = 100, .undiscounted = 2000},
                                   2, false, -6},
                      TRefusalCase{"TooLittleBill", kNone, TPattern{.seq = 8, .amount = 100, .least = 1000}, 4, false,
                                   -7},
                      TRefusalCase{"EnoughBill", kNone, TPattern{.seq = 8, .amount = 100, .least = 1000}, 3, false,
                                   0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PatternListTest, MoreUnitsOfAnAppliedRowMeetItsLimits)
{
    AddPattern({.seq = 1, .amount = 100, .least = 1000, .most = 5});
    ASSERT_EQ(Apply(1, 2), 0);
    // The limit is checked against the total: 2 + 2 units would need 4000. The refused call leaves
    // the count at 2, so one more unit still fits and brings the bill to its limit.
    EXPECT_EQ(Apply(1, 2), -7);
    EXPECT_EQ(Apply(1, 1), 0);
    EXPECT_EQ(Applied(), QStringList{"1:1x3"});
}

// With item discounts on the bill a pattern that does not combine with them
// asks the staff how to apply it.
struct TQuestionCase {
    const char* name;
    int answer;
    qint8 result;
    QVariant option;
};

class PatternQuestionTest : public PatternListTest, public ::testing::WithParamInterface<TQuestionCase> {};

TEST_P(PatternQuestionTest, AnswerDecides)
{
    const TQuestionCase& c = GetParam();
    // The item discount on this second line is what brings up the question.
    AddLine({.idx = 2, .more = {{"DC_AMT", 100}}});
    AddPattern({.seq = 3, .rate = 10, .withItemDc = false});
    ModalAnswers::Script script;
    ModalAnswers::Push(QStringLiteral("PosDialog"), c.answer);
    EXPECT_EQ(Apply(3), c.result);
    ASSERT_EQ(ModalAnswers::AskedMessages(),
              QStringList{QStringLiteral("제품 할인 내역이 존재합니다. 쿠폰 할인 적용 방법을 골라주세요.")});
    // The option is only stored for an accepted pattern; otherwise no row may be left behind.
    if (c.result == 0) {
        ASSERT_EQ(DM->vtb_DCM.RecordCount(), 1);
        EXPECT_EQ(DM->vtb_DCM.FieldByName(QStringLiteral("DPOPTN")).AsInteger(), c.option.toInt());
    } else {
        EXPECT_TRUE(DM->vtb_DCM.IsEmpty());
    }
}

// mrYes stores 0 and mrOk stores 1 as the option. mrNo and mrCancel both add nothing, but callers
// can tell them apart by -4 and 1.
INSTANTIATE_TEST_SUITE_P(Answers, PatternQuestionTest,
                         ::testing::Values(TQuestionCase{"Together", mrYes, 0, 0},
                                           TQuestionCase{"CouponInstead", mrOk, 0, 1},
                                           TQuestionCase{"KeepItemDiscounts", mrNo, -4, {}},
                                           TQuestionCase{"NoAnswer", mrCancel, 1, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PatternListTest, NoQuestionWithoutItemDiscounts)
{
    AddPattern({.seq = 3, .rate = 10, .withItemDc = false});
    // No answer is queued, since no question is expected.
    ModalAnswers::Script script;
    EXPECT_EQ(Apply(3), 0);
    EXPECT_TRUE(ModalAnswers::AskedMessages().isEmpty());
}

TEST_F(PatternListTest, DeletingARowClosesTheGap)
{
    for (int seq : {1, 2, 3}) {
        AddPattern({.seq = seq, .amount = 100});
        ASSERT_EQ(Apply(seq), 0);
    }
    DM->vtb_DCM.SetFiltered(false);
    // DelDcSales takes no argument and removes the current row, so the middle one is selected
    // first.
    ASSERT_TRUE(DM->vtb_DCM.Locate(QStringLiteral("SEQ"), 2));
    ASSERT_TRUE(DM->DelDcSales());
    EXPECT_EQ(Applied(), (QStringList{"1:1x1", "2:3x1"}));
    // The cursor moves on to the row that closed the gap, so repeated calls can empty the list
    // without locating again.
    EXPECT_EQ(DM->vtb_DCM.FieldByName(QStringLiteral("SEQ")).AsInteger(), 2);
    ASSERT_TRUE(DM->DelDcSales());
    ASSERT_TRUE(DM->DelDcSales());
    // Nothing is left to delete, which is answered with false.
    EXPECT_FALSE(DM->DelDcSales());
}

} // namespace
