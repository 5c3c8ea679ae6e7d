// The point windows' rules without a screen: card text, proposed and allowed
// points, the chosen row's cancel and the forced row.
#include "engine/SaleFixture.h"

#include "config/MaintenanceSettings.h"
#include "payment/PointRules.h"
#include "platform/ModalAnswers.h"
#include "staff/Login.h"

namespace {

// Checks the point rules first as plain calculations and then on the payment rows of a sale.
// PointCardData brings typed numbers into track form, ProposedPoints gives the amount offered on
// touch, and AllowedPoints corrects what was typed. The two calculations run from tables of cases.
// The row tests use the shared DM tables and gConfig, and need a login prompt and dialog answers
// installed before the call.
TEST(PointCardData, TypedNumberTakesTheTrackFormAndTracksStay)
{
    EXPECT_EQ(PointCardData(QStringLiteral("1234567812345678"), QStringLiteral("25"), QStringLiteral("12")),
              QStringLiteral("1234567812345678=2512"));
    EXPECT_EQ(PointCardData(QStringLiteral("1234567812345678"), {}, {}), QStringLiteral("1234567812345678="));
    const QString track = QStringLiteral("1234567812345678=2512");
    EXPECT_EQ(PointCardData(track, QStringLiteral("99"), QStringLiteral("01")), track);
}

// One row of the proposal table. The ratios are percentages, and 0 means that rule is off;
// staticRatio comes first in the braces passed to the function, so swapping them would apply the
// wrong rule.
struct TProposal {
    const char* name;
    int amount, usable, current;
    double staticRatio, maxRatio;
    int proposed;
};

class PointProposal : public ::testing::TestWithParam<TProposal> {};

TEST_P(PointProposal, OnTouch)
{
    const TProposal& c = GetParam();
    EXPECT_EQ(ProposedPoints(Currency(c.amount), Currency(c.usable), Currency(c.current), {c.staticRatio, c.maxRatio}),
              Currency(c.proposed));
}

// A static ratio is all or nothing: 10 percent of 15000 is 1500, offered with 5000 usable points
// but not with 1000. A maximum ratio is a ceiling instead: 50 percent of 10000 is 5000, lowered to
// 3000 if no more is usable. With neither ratio the amount is the cap. The names become test
// names, so they must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointProposal,
    ::testing::Values(TProposal{"StaticShare", 15000, 5000, 0, 10, 0, 1500},
                      TProposal{"StaticAllOrNothing", 15000, 1000, 0, 10, 0, 0},
                      TProposal{"BelowTheLeast", 15000, 1999, 0, 0, 0, 0},
                      TProposal{"MaxShare", 10000, 8000, 0, 0, 50, 5000},
                      TProposal{"MaxShareCappedByUsable", 10000, 3000, 0, 0, 50, 3000},
                      TProposal{"FreeCappedByAmount", 4000, 9000, 6000, 0, 0, 4000}),
    [](const auto& info) { return std::string(info.param.name); });

struct TTyped {
    const char* name;
    int typed, amount, usable;
    double staticRatio, maxRatio;
    int allowed;
};

class PointAllowed : public ::testing::TestWithParam<TTyped> {};

TEST_P(PointAllowed, OnChange)
{
    const TTyped& c = GetParam();
    EXPECT_EQ(AllowedPoints(Currency(c.typed), Currency(c.amount), Currency(c.usable), {c.staticRatio, c.maxRatio}),
              Currency(c.allowed));
}

// Under a static ratio the typed figure only says yes or no: 700 becomes the full 1500, while 0
// stays 0. Under a maximum ratio 3000 is kept and 7000 is lowered to the 5000 ceiling.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointAllowed,
    ::testing::Values(TTyped{"MaxKeepsLess", 3000, 10000, 8000, 0, 50, 3000},
                      TTyped{"MaxLowersMore", 7000, 10000, 8000, 0, 50, 5000},
                      TTyped{"UsableBelowTheLeastEarns", 1500, 10000, 1999, 0, 0, 0},
                      TTyped{"StaticZeroStaysZero", 0, 15000, 5000, 10, 0, 0},
                      TTyped{"StaticAnyTypedIsTheShare", 700, 15000, 5000, 10, 0, 1500}),
    [](const auto& info) { return std::string(info.param.name); });

class PointRowsTest : public SaleTest {
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        gConfig.CnUserID = QStringLiteral("0001");
        // NONE leaves the terminal without a network, so a row that needs an online cancel is
        // refused.
        gConfig.VANName[gConfig.VANIndex] = QStringLiteral("NONE");
    }
    void TearDown() override
    {
        // The prompt and the scripted answers outlive a single test, so both are reset before the
        // base class takes the sale down.
        InstallTempLoginPrompt({});
        ModalAnswers::Clear();
        SaleTest::TearDown();
    }
    static QString Sst(int recNo, const char* field)
    {
        return DM->vtb_SST.RecordView(recNo).AsString(QLatin1String(field));
    }
};

TEST_F(PointRowsTest, ForcedRowNeedsTheManagerAndIsMasked)
{
    // The login succeeds in both halves of the test. Only PmsMAUG changes, which shows that a
    // login without this permission books nothing.
    InstallTempLoginPrompt([] { return int(mrOk); });
    ModalAnswers::Begin();
    gConfig.PmsMAUG = false;
    EXPECT_FALSE(ForcedPointRow(*DM, QStringLiteral("9410123456781234"), Currency(3000)));
    EXPECT_EQ(DM->vtb_SST.RecordCount(), 0);

    gConfig.PmsMAUG = true;
    ASSERT_TRUE(ForcedPointRow(*DM, QStringLiteral("9410123456781234"), Currency(3000)));
    ASSERT_EQ(DM->vtb_SST.RecordCount(), 1);
    EXPECT_EQ(Sst(1, "TYPE"), QStringLiteral("012"));
    EXPECT_EQ(Sst(1, "SSTYPE"), QStringLiteral("2"));
    EXPECT_FALSE(Sst(1, "CARD_NO").contains(QStringLiteral("9410123456781234")));
    // The date comes from the fixture's clock, so the check does not depend on the day the test
    // runs.
    EXPECT_EQ(Sst(1, "SSTDATE"), Clock().now().toString(QStringLiteral("yyyyMMdd")));
    EXPECT_EQ(Sst(1, "MDC_NAME"), gMaintenance.PointCardBrand);
    EXPECT_EQ(Sst(1, "RTC_NAME"), gMaintenance.PointCardBrand);
    EXPECT_EQ(DM->vtb_SST.RecordView(1).AsCurrency(QStringLiteral("AMOUNT")), Currency(3000));
}

TEST_F(PointRowsTest, ChosenForcedRowGoesAndAnOnlineRowStaysWhenRefused)
{
    // The two rows differ in SSTYPE: 1 with an approval number is the online row, 2 the forced
    // one.
    AddPayment(QStringLiteral("012"), 1000, {{"SSTYPE", QStringLiteral("1")}, {"APPROVAL_NO", QStringLiteral("A1")}});
    AddPayment(QStringLiteral("012"), 2000, {{"SSTYPE", QStringLiteral("2")}});
    ModalAnswers::Begin();
    QString msg;
    // CancelChosenPointRow takes no row number and acts on the current record, so the record must
    // be set before each call. The forced row is deleted without any network.
    DM->vtb_SST.SetRecNo(2);
    EXPECT_TRUE(CancelChosenPointRow(*DM, msg));
    ASSERT_EQ(DM->vtb_SST.RecordCount(), 1);
    DM->vtb_SST.SetRecNo(1);
    EXPECT_FALSE(CancelChosenPointRow(*DM, msg));   // no network configured: refused
    EXPECT_EQ(DM->vtb_SST.RecordCount(), 1);
}

} // namespace
