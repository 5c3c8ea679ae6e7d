// Requests through TDM::RequestApproval on a terminal set to KSNET, against
// our KSNET simulator library (libs/ksnet): approval, refusal, cancel, the
// rows booked and what reaches the log.
#include "VanApprovalTest.h"

#include "../../libs/ksnet/KsSimulator.h"
#include "platform/ModalAnswers.h"
#include "platform/ModalResult.h"

namespace {

// Runs whole approvals through the data module on a KSNET terminal and checks three results
// together: the text handed back, the payment row booked in vtb_SST and the lines logged. The
// KsApproval fixture names the module and hooks in its request entry; the tests then send a kind,
// an amount and a card, and read the last row. Approvals and cancels add a row, while refusals,
// silence, inquiries and a missing module leave the table as it was.
const QString kTrack = QStringLiteral("9410123456789012=25121010000");

QString Track(const char* cardNumber)
{
    return QLatin1String(cardNumber) + QStringLiteral("=25121010000");
}

class KsApproval : public VanApprovalTest {
protected:
    KsApproval() : VanApprovalTest(QStringLiteral("KSVAN"), QStringLiteral("KSNet_ADSL.dll"),
                                   {{"RequestApproval", &gKS_RequestApproval}}) {}

    // Both entries are searched for in the log, so a card that a new test sends is covered only if
    // its leading digits are added here.
    void ExpectClean() { ExpectNoCardNumberLogged({QStringLiteral("9410123456789012"), QStringLiteral("4000000000")}); }
};

TEST_P(KsApproval, AnApprovalBooksItsCardRow)
{
    ASSERT_TRUE(Request(0, 10000, kTrack, true, {}, {}, QStringLiteral("03")));
    EXPECT_EQ(message, QStringLiteral("정상승인"));
    ASSERT_EQ(DM->vtb_SST.RecordCount(), 1);
    const TRecordView row = LastRow();
    EXPECT_EQ(row.AsString("TYPE"), QStringLiteral("003"));
    // The row keeps the track only up to the four digits after the equals sign, and CARDAVIL
    // repeats those four. The rest of the track must not reach the table.
    EXPECT_EQ(row.AsString("CARD_NO"), QStringLiteral("9410123456789012=2512"));
    EXPECT_EQ(row.AsString("CARDAVIL"), QStringLiteral("2512"));
    // The KSNET answer gives a card's date as six digits, such as 261216, so the row's eight
    // digits need the century put in front.
    EXPECT_EQ(row.AsString("SSTDATE").size(), 8);
    EXPECT_TRUE(row.AsString("SSTDATE").startsWith(QStringLiteral("20")));
    EXPECT_EQ(row.AsString("APPROVAL_NO").size(), 8);
    EXPECT_EQ(row.AsString("MDC_NAME"), QStringLiteral("KB국민카드"));
    EXPECT_EQ(row.AsString("MDC_CODE"), QStringLiteral("02"));
    EXPECT_EQ(row.AsString("RTC_NAME"), QStringLiteral("국민카드사"));
    EXPECT_EQ(row.AsString("VANNM"), QStringLiteral("1234567"));
    EXPECT_EQ(row.AsCurrency("AMOUNT"), Currency(10000));
    // The instalment text 03 is booked as the number 3.
    EXPECT_EQ(row.AsInteger("DVDT"), 3);
    EXPECT_EQ(pad.asked, 0);
    ExpectClean();
}

TEST_P(KsApproval, ASignedApprovalSendsThePadsSignature)
{
    ASSERT_TRUE(Request(0, 80000, kTrack, false));
    EXPECT_EQ(pad.asked, 1);
    EXPECT_EQ(pad.pictures.size(), 1);
    EXPECT_TRUE(pad.pictures.value(0).contains(QStringLiteral("sign/sign_")));
    // At least one release is asked for rather than exactly one, since releasing the pad more than
    // once does no harm to this check.
    EXPECT_GE(pad.cancelled, 1) << "the pad is released";

    pad.sign = false;
    ModalAnswers::Script script;
    // The queued OK answers the dialog that reports the cancelled signature.
    ModalAnswers::Push("PosDialog", mrOk);
    EXPECT_FALSE(Request(0, 80000, kTrack, false));
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("전자서명이 취소 되었습니다!")});
    // Still the single row of the first, signed approval: giving up at the pad ends the request
    // before anything is booked.
    EXPECT_EQ(DM->vtb_SST.RecordCount(), 1);
}

TEST_P(KsApproval, ACancelSendsThePositiveAmountAndBooksItNegated)
{
    ASSERT_TRUE(Request(0, 12000, kTrack));
    const QString approval = LastRow().AsString("APPROVAL_NO");
    // The cancel is fed from the booked row, so the shortened card text and the eight-digit date
    // must be enough to find the approval again.
    ASSERT_TRUE(Request(1, 12000, LastRow().AsString("CARD_NO"), true, approval, LastRow().AsString("SSTDATE")));
    EXPECT_EQ(message, QStringLiteral("정상취소"));
    ASSERT_EQ(DM->vtb_SST.RecordCount(), 2);
    EXPECT_EQ(LastRow().AsCurrency("AMOUNT"), Currency(-12000));

    // Without an approval number and date the request comes back refused, and the count below
    // stays at two.
    EXPECT_FALSE(Request(1, 12000, kTrack)) << "a cancel naming no approval is refused";
    EXPECT_EQ(message, QStringLiteral("원거래 없음"));
    EXPECT_EQ(DM->vtb_SST.RecordCount(), 2);
}

TEST_P(KsApproval, RefusalAndSilenceBookNothingAndShowNoDialog)
{
    struct Case {
        const char* card;
        QString message;
        QString logged;
    };
    // Keep the unanswered card last. Its message says that 5,000 won approvals are held back until
    // the outcome is known, and both cases use that amount.
    const Case cases[] = {
        {kKsRefusedCard, QStringLiteral("거래거절 한도초과"), QStringLiteral("승인거절: ")},
        // No answer may follow an approval: its cancel went unanswered too.
        {kKsTimeOutCard, QStringLiteral("승인 응답을 받지 못했고 승인 취소도 전달되지 않았습니다. 승인 여부를 확인할 때까지 5,000원 승인은 다시 "
                        "받지 않습니다. 관리자에게 문의하십시오."), QStringLiteral("전문전송에러: 원문(")},
    };
    for (const Case& c : cases) {
        ModalAnswers::Script script;
        EXPECT_FALSE(Request(0, 5000, Track(c.card))) << c.card;
        EXPECT_EQ(message, c.message) << c.card;
        // The script has no answers queued, because the reason is expected in message alone and
        // not in a dialog.
        EXPECT_TRUE(ModalAnswers::AskedMessages().isEmpty()) << c.card;
        EXPECT_TRUE(DM->vtb_SST.IsEmpty()) << c.card;
        EXPECT_EQ(LogLines().filter(c.logged).size(), 1) << c.card;
    }
    ExpectClean();
}

TEST_P(KsApproval, CashReceiptsAndPointsBookTheirRows)
{
    ASSERT_TRUE(Request(2, 11000, QStringLiteral("01012345678"), true, {}, {}, QStringLiteral("01"), QStringLiteral("1"),
                        1000));
    EXPECT_EQ(LastRow().AsString("TYPE"), QStringLiteral("004"));
    EXPECT_EQ(LastRow().AsString("CASHTYPE"), QStringLiteral("1"));
    EXPECT_EQ(LastRow().AsCurrency("VAT"), Currency(1000));
    // A cash receipt's approval number has seven characters here, against eight for a card
    // approval, so no fixed length may be assumed for the column.
    EXPECT_EQ(LastRow().AsString("APPROVAL_NO").size(), 7);

    ASSERT_TRUE(Request(6, 5000, QStringLiteral("1234567890123456"), true, QStringLiteral("000000001234"),
                        QStringLiteral("20261216")));
    EXPECT_EQ(LastRow().AsString("TYPE"), QStringLiteral("013"));
    // Kind 6 takes points back, hence the negative saved points, while OK_CURR stays positive.
    EXPECT_EQ(LastRow().AsInteger("OK_SAVED"), -100);
    EXPECT_EQ(LastRow().AsInteger("OK_CURR"), 5000);
    EXPECT_FALSE(LastRow().AsBoolean("COMPUT_ON"));
    EXPECT_EQ(LastRow().AsString("MDC_CODE"), QStringLiteral("06"));

    int usable = 0;
    int total = 0;
    QString text;
    const int rows = DM->vtb_SST.RecordCount();
    // An inquiry is called directly on DMSST because its results come back through the last two
    // arguments, usable and total, and not through a row.
    ASSERT_TRUE(DMSST->RequestApproval_KS(4, Currency(5000), Currency(), QStringLiteral("1234567890123456"), {}, {}, {},
                                          {}, QStringLiteral("1"), true, QDateTime::currentDateTime(), text, usable,
                                          total));
    EXPECT_EQ(usable, 1000);
    EXPECT_EQ(total, 5000);
    EXPECT_EQ(DM->vtb_SST.RecordCount(), rows);
}

TEST_P(KsApproval, WithoutTheLibraryNothingIsSent)
{
    gbActiveVAN = false;
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrOk);
    // A known text is put in first, to show that a request stopped by the missing module leaves
    // the caller's message untouched.
    message = QStringLiteral("before");
    EXPECT_FALSE(DM->RequestApproval(0, Currency(5000), Currency(), kTrack, QStringLiteral("00"), {}, {}, {}, {}, true,
                                     QDateTime::currentDateTime(), message));
    EXPECT_EQ(message, QStringLiteral("before"));
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("VAN 모듈(KSNet_ADSL.dll)이 로드되지 않았습니다!")});
    EXPECT_EQ(LogLines().filter(QStringLiteral("VANModule(KSVAN) Error.")).size(), 1);
}

TEST_P(KsApproval, AMembershipKindEndsWithoutARow)
{
    // BuildKsRequest has no record for kind 10, so the request has nothing to send and ends false.
    EXPECT_FALSE(Request(10, 5000, QStringLiteral("1234567890123456")));
    EXPECT_TRUE(DM->vtb_SST.IsEmpty());
}

// GoogleTest runs TEST_P cases only for an instantiated suite, and this is the one line here that
// does it for the tests above.
KV_DATABASE_TEST_SUITE(KsApproval);

} // namespace
