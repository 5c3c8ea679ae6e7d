// Requests through TDM::RequestApproval on a terminal set to KOCES, against
// our simulators (libs/koces): approval, refusal, cancel, the pad, points and
// cheques read by their answer codes.
#include "VanApprovalTest.h"

#include "../../libs/koces/KocesSimulator.h"
#include "payment/KocesEntries.h"
#include "platform/ModalAnswers.h"
#include "platform/ModalResult.h"

namespace {

// Sends card, point and cheque requests from a terminal set to KOCES and checks rows, messages and
// dialogs. The base fixture is given the network's name, its library and the entry pointers to
// fill; this one adds the separate signature pad library. Most requests go through the data
// module, while point inquiries call the KOCES routine directly to get at the balances. Unlike the
// KIS tests, signatures do not pass through the shared pad object.
const QString kTrack = QStringLiteral("9410123456789012=25121010000");


class KocesApproval : public VanApprovalTest {
protected:
    // Pairs each name exported by the library with the global pointer that is to hold it. The
    // names must match the exports exactly, and most but not all end in A.
    KocesApproval()
        : VanApprovalTest(QStringLiteral("KOCES"), QStringLiteral("AuthComm.dll"),
                          {{"SetServerA", &SetServer},
                           {"SetCompCodeA", &SetCompCode},
                           {"AuthDescRequestA", &AuthDescRequest},
                           {"CashBillRequestA", &CashBillRequest},
                           {"PointRequest", &PointRequest},
                           {"BillRequestA", &BillRequest}})
    {
    }
    void SetUp() override
    {
        VanApprovalTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Loaded after the base set-up has succeeded, because the pad is a second library with an
        // entry pointer of its own.
        pad_ = dlopen(BuildPath("/dll/KocesSignPad.dll").toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(pad_, nullptr);
        savedSign_ = SignRequest;
        SignRequest = dlsym(pad_, "sign_callA");
        gConfig.VANSignPort[0] = QStringLiteral("COM5");
    }
    void TearDown() override
    {
        // Set only if the pad library was loaded. Otherwise SignRequest was never replaced, and
        // the empty saved value must not overwrite it.
        if (pad_) {
            SignRequest = savedSign_;
            dlclose(pad_);
        }
        // The base comes last, undoing the set-up in reverse order.
        VanApprovalTest::TearDown();
    }

    void ExpectClean() { ExpectNoCardNumberLogged({QStringLiteral("9410123456789012"), QStringLiteral("4000000000")}); }

private:
    void* pad_ = nullptr;
    TVanEntry savedSign_ = nullptr;
};

TEST_P(KocesApproval, ApprovalsWithAndWithoutSignatureBookTheirRows)
{
    ASSERT_TRUE(Request(0, 10000, kTrack));
    EXPECT_EQ(message, QStringLiteral("정상승인"));
    // The last argument turns signing on, so this second approval also passes through the
    // network's own pad.
    ASSERT_TRUE(Request(0, 60000, kTrack, false));
    ASSERT_EQ(DM->vtb_SST.RecordCount(), 2);
    const TRecordView row = LastRow();
    EXPECT_EQ(row.AsString("TYPE"), QStringLiteral("003"));
    EXPECT_EQ(row.AsString("CARD_NO"), QStringLiteral("9410123456789012=2512"));
    // Approval numbers have twelve characters here, against eight from the KIS simulator, so
    // nothing may rely on one fixed length.
    EXPECT_EQ(row.AsString("APPROVAL_NO").size(), 12);
    EXPECT_EQ(row.AsString("SSTDATE").size(), 8);
    EXPECT_EQ(row.AsString("MDC_NAME"), QStringLiteral("비씨카드"));
    EXPECT_EQ(row.AsString("RTC_CODE"), QStringLiteral("02")) << "the bill keeps two characters of the code";
    EXPECT_EQ(pad.asked, 0) << "this network signs on its own pad";
    ExpectClean();
}

TEST_P(KocesApproval, ThePadCancelledSendsNothing)
{
    ModalAnswers::Script script;
    // The answer given to the pad's dialog is cancel, which must end the request before a row is
    // booked.
    ModalAnswers::Push("PosDialog", mrCancel);
    EXPECT_FALSE(Request(0, 44444, kTrack, false));
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("전자서명이 취소되었습니다.!")});
    EXPECT_TRUE(DM->vtb_SST.IsEmpty());
}

TEST_P(KocesApproval, ACancelBooksTheNegatedAmounts)
{
    ASSERT_TRUE(Request(0, 12000, kTrack));
    const TRecordView paid = LastRow();
    // Approval number and date come from the row just booked. Amount and tax are passed positive,
    // 12000 and 1091, and both are negated in the new row.
    ASSERT_TRUE(Request(1, 12000, paid.AsString("CARD_NO"), true, paid.AsString("APPROVAL_NO"),
                        paid.AsString("SSTDATE"), QStringLiteral("00"), {}, 1091));
    EXPECT_EQ(message, QStringLiteral("정상취소"));
    EXPECT_EQ(LastRow().AsCurrency("AMOUNT"), Currency(-12000));
    EXPECT_EQ(LastRow().AsCurrency("VAT"), Currency(-1091));
}

TEST_P(KocesApproval, RefusalAndSilence)
{
    // A plain refusal comes back as a message only. The script for dialogs starts after it, so the
    // list checked below holds just the dialog of the timeout.
    EXPECT_FALSE(Request(0, 5000, QLatin1String(kKocesRefusedCard) + QStringLiteral("=2512")));
    EXPECT_EQ(message, QStringLiteral("거래거절 한도초과"));

    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrOk);
    // Silence differs from a refusal: the payment may have been approved, so the till sends a
    // cancel, and the message warns that this went unanswered as well.
    EXPECT_FALSE(Request(0, 5000, QLatin1String(kKocesTimeOutCard) + QStringLiteral("=2512")));
    EXPECT_EQ(message, QStringLiteral("승인 응답을 받지 못했고 승인 취소도 전달되지 않았습니다. 승인 여부를 확인할 때까지 5,000원 승인은 다시 "
              "받지 않습니다. 관리자에게 문의하십시오.")) << "its cancel went unanswered too";
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("승인요구 Timeout!")});
    EXPECT_TRUE(DM->vtb_SST.IsEmpty());
    ExpectClean();
}

TEST_P(KocesApproval, PointsAndChequesCountByTheirAnswerCodes)
{
    int usable = 0;
    int total = 0;
    QString text;
    // Called on DMSST because the balances return through the last two arguments.
    ASSERT_TRUE(DMSST->RequestApproval_KOC(4, Currency(5000), Currency(), QStringLiteral("1234567890123456"), {}, {},
                                           {}, {}, QStringLiteral("1"), true, QDateTime::currentDateTime(), text,
                                           usable, total));
    EXPECT_EQ(usable, 1000);
    EXPECT_EQ(total, 5000);
    EXPECT_FALSE(DMSST->RequestApproval_KOC(4, Currency(5000), Currency(), QLatin1String(kKocesRefusedCard), {}, {},
                                            {}, {}, QStringLiteral("1"), true, QDateTime::currentDateTime(), text,
                                            usable, total))
        << "a refused inquiry is no inquiry";

    // A use of points books type 012, with the 100 points of the answer negated and COMPUT_ON set.
    ASSERT_TRUE(Request(8, 3000, QStringLiteral("1234567890123456"), true, QStringLiteral("A1"),
                        QStringLiteral("20261216")));
    EXPECT_EQ(LastRow().AsString("TYPE"), QStringLiteral("012"));
    EXPECT_EQ(LastRow().AsInteger("OK_SAVED"), -100);
    EXPECT_TRUE(LastRow().AsBoolean("COMPUT_ON"));

    // A cheque inquiry borrows the card arguments: the cheque number stands in place of the card,
    // 040123 in place of the month, 13 in place of the approval and 261201 in place of the date.
    EXPECT_TRUE(DM->RequestApproval(9, Currency(100000), Currency(), QStringLiteral("12345678"),
                                    QStringLiteral("040123"), QStringLiteral("13"), QStringLiteral("261201"), {}, {},
                                    true, QDateTime::currentDateTime(), text));
    EXPECT_EQ(text, QStringLiteral("정상수표"));
    // The same cheque data with another number: the result turns to false, and the text still
    // tells the cashier why.
    EXPECT_FALSE(DM->RequestApproval(9, Currency(100000), Currency(), QLatin1String(kKocesRefusedCheque),
                                     QStringLiteral("040123"), QStringLiteral("13"), QStringLiteral("261201"), {}, {},
                                     true, QDateTime::currentDateTime(), text));
    EXPECT_EQ(text, QStringLiteral("사고수표"));
    EXPECT_FALSE(Request(11, 5000, QStringLiteral("1234567890123456"))) << "no membership through this network";
}

KV_DATABASE_TEST_SUITE(KocesApproval);

} // namespace
