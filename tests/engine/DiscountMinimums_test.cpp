// A pattern whose minimum the bill no longer reaches after a change of the
// lines comes off at the next re-application, and the staff are told once.
#include "DiscountFixture.h"

namespace {

// Every test starts from three lines of 6000, 4000 and 3000. The last has an item discount of 10
// percent, so exactly 10000 of the bill is undiscounted.
class PatternMinimumsTest : public DiscountTest {
protected:
    void SetUp() override
    {
        DiscountTest::SetUp();
        AddLine({.idx = 1, .price = 6000});
        AddLine({.idx = 2, .price = 4000});
        AddLine({.idx = 3, .price = 3000, .more = {{"DC_ON", true}, {"DC_RATIO", 10.0}}});
    }

    static int Patterns() { return DM->vtb_DCM.RecordCount(); }
};

struct TMinimumCase {
    TPattern pattern;
    int removedLine;   // after its removal the minimum no longer holds
    const char* refusal;
};

class PatternMinimumCases : public PatternMinimumsTest, public ::testing::WithParamInterface<TMinimumCase> {};

TEST_P(PatternMinimumCases, APatternBelowItsMinimumComesOffWithItsMessageOnce)
{
    const TMinimumCase& c = GetParam();
    AddPattern(c.pattern);
    ASSERT_EQ(Apply(c.pattern.seq), 0);
    ASSERT_TRUE(DM->ApplyPtnDC());
    // Its own share does not take it below its minimum.
    ASSERT_TRUE(DM->ApplyPtnDC());
    ASSERT_EQ(Patterns(), 1);

    ModalAnswers::Script script;
    // The answer has to be queued before ItemDelete, because that call re-applies the patterns
    // itself and raises the message.
    ModalAnswers::Push(QStringLiteral("PosDialog"), mrOk);
    ASSERT_TRUE(GoToLine(c.removedLine));
    ASSERT_TRUE(DM->ItemDelete());
    EXPECT_EQ(Patterns(), 0);
    EXPECT_EQ(Amounts(DM->vtb_DTL, "PTNDC"), (QList<Currency>{0, 0}));
    // Matters for the kind "2" case, whose payment row has to go together with the pattern.
    EXPECT_TRUE(Payments().isEmpty());
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QString::fromUtf8(c.refusal)});
}

// Without the 6000 line at most 7000 is left, below the 10000 asked for. Without the 4000 line the
// undiscounted part falls from 10000 to 6000, while the discounted third line does not count.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PatternMinimumCases,
    ::testing::Values(TMinimumCase{{.seq = 1, .amount = 1000, .least = 10000}, 1, "구매 금액이 부족합니다."},
                      TMinimumCase{{.seq = 2, .rate = 10, .undiscounted = 10000}, 2,
                                   "할인 받지 않은 제품 구매금액이 부족합니다."},
                      TMinimumCase{{.seq = 3, .kind = QStringLiteral("2"), .amount = 500, .least = 10000}, 1,
                                   "구매 금액이 부족합니다."}));

TEST_F(PatternMinimumsTest, OnlyThePatternsBelowTheirMinimumComeOffAndTheRestStays)
{
    AddPattern({.seq = 1, .amount = 1000, .least = 10000});
    AddPattern({.seq = 2, .amount = 1000, .least = 12000});
    AddPattern({.seq = 3, .amount = 500});
    for (int seq : {1, 2, 3})
        ASSERT_EQ(Apply(seq), 0);
    ASSERT_TRUE(DM->ApplyPtnDC());
    ASSERT_EQ(Patterns(), 3);

    ModalAnswers::Script script;
    ModalAnswers::Push(QStringLiteral("PosDialog"), mrOk);
    ASSERT_TRUE(GoToLine(3));
    // Leaves 6000 + 4000 = 10000. That still meets the first minimum exactly, but not the 12000 of
    // the second pattern; the third has no minimum.
    ASSERT_TRUE(DM->ItemDelete());
    EXPECT_EQ(Texts(DM->vtb_DCM, "DPSEQ"), (QStringList{"1", "3"}));
    // The remaining rows are renumbered without a gap, so pattern 3 moves up to SEQ 2.
    EXPECT_EQ(Texts(DM->vtb_DCM, "SEQ"), (QStringList{"1", "2"}));
    EXPECT_EQ(Mst("PTNSUM"), Currency(1500));
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("구매 금액이 부족합니다.")});
}

} // namespace
