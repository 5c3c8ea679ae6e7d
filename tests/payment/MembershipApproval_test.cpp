// The membership discount's requests and payment rows, with a stand-in
// network that books rows the way the NICE routine does.
#include "engine/SaleFixture.h"

#include "payment/MembershipApproval.h"
#include "platform/ModalAnswers.h"
#include "staff/Login.h"

#include <set>

namespace {

class MembershipApprovalTest : public SaleTest {
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        gConfig.CnUserID = QStringLiteral("0001");
        ModalAnswers::Begin();
    }
    void TearDown() override
    {
        // The prompt is installed outside the fixture, so it is removed here; otherwise the one
        // from the manager test would answer in later tests too.
        InstallTempLoginPrompt({});
        ModalAnswers::Clear();
        SaleTest::TearDown();
    }

    // Approves every kind but those refused; an approval books "019" (11,
    // 12) or "022" (13, 14), a cancel negated.
    TMembershipApproval Approval()
    {
        return TMembershipApproval(*DM, [this](qint8 kind, Currency amount, Currency, const QString& card,
                                               const QString&, const QString&, const QString&, const QString&,
                                               const QString&, QString& msg) {
            // Noted before the refusal check, so sent also lists the requests that were turned
            // down.
            sent.push_back({kind, int(amount.wholeWon())});
            if (refused.count(kind))
                return false;
            // Kinds 12 and 14 undo 11 and 13. Requests arrive with a positive amount, and the sign
            // is turned only when the row is booked, for the amount and the quantity alike.
            const bool cancel = kind == 12 || kind == 14;
            msg = QStringLiteral("승인 %1").arg(int(kind));
            return DM->UpsertSST(kind <= 12 ? QStringLiteral("019") : QStringLiteral("022"), QStringLiteral("1"),
                                 QString(), card, QString(), QString(), QStringLiteral("N%1").arg(int(kind)),
                                 QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                                 cancel ? -amount : amount, Currency(), 0, cancel ? -1 : 1, 0, 0, 0, 0, 0, true,
                                 false);
        });
    }
    static QStringList Types()
    {
        QStringList types;
        // Record numbers start at 1, so the loop runs up to and including the count.
        for (int n = 1; n <= DM->vtb_SST.RecordCount(); ++n)
            types << DM->vtb_SST.RecordView(n).AsString(QStringLiteral("TYPE"));
        return types;
    }

    std::vector<std::pair<int, int>> sent;   // kind, amount
    std::set<int> refused;
};

TEST_F(MembershipApprovalTest, DiscountAloneApprovedIsTakenBack)
{
    AddPayment(QStringLiteral("001"), 5000);
    refused = {13};
    // Basis 3 asks for both parts. The discount of 15,000 passes and the points of 3,500 are
    // refused, so the discount must not stand alone.
    QStringList messages;
    const auto back = Approval().Approve(u'3', QStringLiteral("1234"), QStringLiteral("01"), Currency(15000),
                                         Currency(3500), messages);
    EXPECT_EQ(back, TMembershipApproval::TReturn::WithoutDiscount);
    // The order matters: the cancel goes out last, after the refusal of 13, and for the same
    // 15,000 that was approved.
    EXPECT_EQ(sent, (std::vector<std::pair<int, int>>{{11, 15000}, {13, 3500}, {12, 15000}}));
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("할인만 승인 되었습니다, 강제 반품 합니다.")});
    // Neither the approved 019 row nor its cancel stays behind; the earlier 001 payment is left as
    // it was.
    EXPECT_EQ(Types(), QStringList{QStringLiteral("001")});
}

TEST_F(MembershipApprovalTest, NeitherApprovedLeavesTheLinesWaiting)
{
    refused = {11, 13};
    QStringList messages;
    // With nothing approved there is nothing to undo, so no row is written and the caller is told
    // to stay.
    EXPECT_EQ(Approval().Approve(u'3', QStringLiteral("1234"), QStringLiteral("01"), Currency(15000), Currency(3500),
                                 messages),
              TMembershipApproval::TReturn::Stay);
    EXPECT_TRUE(Types().isEmpty());
}

// The chosen row's kind follows its type, not its amount; a refusal keeps it.
struct TCancelCase {
    const char* name;
    const char* type;
    int amount;
    bool refuse;
    int kind;
    // The TYPE values expected after the cancel, in row order.
    QStringList left;
};

class MembershipCancel : public MembershipApprovalTest, public ::testing::WithParamInterface<TCancelCase> {};

TEST_P(MembershipCancel, ChosenRow)
{
    const TCancelCase& c = GetParam();
    AddPayment(QStringLiteral("001"), 3500);
    AddPayment(QLatin1String(c.type), c.amount, {{"APPROVAL_NO", QStringLiteral("X1")}, {"SSTYPE", QStringLiteral("1")}});
    if (c.refuse)
        refused = {c.kind};
    // CancelChosenRow works on the current record, so the second row, the membership one, is made
    // current first.
    DM->vtb_SST.SetRecNo(2);
    QString msg;
    EXPECT_EQ(Approval().CancelChosenRow(msg), !c.refuse);
    // Asserted, not just expected, because the next line reads the first entry.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first, c.kind);
    EXPECT_EQ(Types(), c.left);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MembershipCancel,
    ::testing::Values(TCancelCase{"VipOf1500", "022", 1500, false, 14, {QStringLiteral("001")}},
                      TCancelCase{"DiscountOf3500", "019", 3500, false, 12, {QStringLiteral("001")}},
                      TCancelCase{"RefusedStays", "019", 1500, true, 12, {QStringLiteral("001"), QStringLiteral("019")}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MembershipApprovalTest, ForcedRowsNeedTheManager)
{
    // The login is answered with OK throughout, so the refusal that follows comes from PmsMAUG
    // being off.
    InstallTempLoginPrompt([] { return int(mrOk); });
    gConfig.PmsMAUG = false;
    EXPECT_EQ(Approval().Forced(u'3', Currency(1500), Currency(3500)), TMembershipApproval::TForced::Refused);
    EXPECT_TRUE(Types().isEmpty());
    gConfig.PmsMAUG = true;
    ASSERT_EQ(Approval().Forced(u'3', Currency(1500), Currency(3500)), TMembershipApproval::TForced::Written);
    // The first amount becomes the 019 row and the second the 022 row, which the loop relies on
    // when it expects 1,500 for row 1.
    ASSERT_EQ(Types(), (QStringList{QStringLiteral("019"), QStringLiteral("022")}));
    for (int n : {1, 2}) {
        const TRecordView row = DM->vtb_SST.RecordView(n);
        EXPECT_EQ(row.AsString(QStringLiteral("SSTYPE")), QStringLiteral("2"));
        EXPECT_EQ(row.AsInteger(QStringLiteral("QTY")), 1);
        EXPECT_EQ(row.AsCurrency(QStringLiteral("AMOUNT")), Currency(n == 1 ? 1500 : 3500));
    }
    EXPECT_EQ(DM->vtb_SST.RecordView(1).AsString(QStringLiteral("CARD_NO")), QStringLiteral("KTF카드할인승인"));
    EXPECT_TRUE(Home().Log().contains(QStringLiteral("KTF 강제처리: 022, 사용자")));
}

TEST_F(MembershipApprovalTest, AnotherNetworkIsToldAndSendsNothing)
{
    gConfig.VANName[gConfig.VANIndex] = QStringLiteral("KISVAN");
    EXPECT_FALSE(TMembershipApproval::NetworkServes());
    // Checked before the network is switched to NICEVAN, so the single dialog belongs to the
    // refused KISVAN.
    EXPECT_EQ(ModalAnswers::AskedMessages().size(), 1);
    gConfig.VANName[gConfig.VANIndex] = QStringLiteral("NICEVAN");
    EXPECT_TRUE(TMembershipApproval::NetworkServes());
}

} // namespace
