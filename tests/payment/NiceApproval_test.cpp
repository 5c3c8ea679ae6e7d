// Requests through TDM::RequestApproval on a terminal set to NICE, against
// our NICE simulator library (libs/nicevan): approval, refusal, cancel, the
// lost answer and its reversal, cheques and membership.
#include "VanApprovalTest.h"

#include "../../libs/nicevan/NiceSimulator.h"
#include "platform/ModalAnswers.h"
#include "platform/ModalResult.h"

namespace {

// The tests judge a request by what it leaves behind: the returned bool, the message text, the
// dialogs asked, the log lines and the rows in DM->vtb_SST. Rows also carry data from one step to
// the next: a cancel takes its card text, approval number and date from the row the payment
// booked. Dialogs are answered from a ModalAnswers script, so an answer has to be pushed before
// the request that needs it. Card requests go through the fixture's Request, while cheque and
// membership requests call the data modules directly.
const QString kTrack = QStringLiteral("9410123456789012=25121010000");

// Appends the same tail that kTrack has, so the failure cases differ from a good request only in
// the card number and the amount.
QString Track(const char* cardNumber)
{
    return QLatin1String(cardNumber) + QStringLiteral("=25121010000");
}

class NiceApproval : public VanApprovalTest {
protected:
    // The table ties the entry name Pos_Send to the simulator's function, so the request code
    // reaches the simulator instead of a vendor DLL.
    NiceApproval() : VanApprovalTest(QStringLiteral("NICEVAN"), QStringLiteral("NicePosV700.dll"),
                                     {{"Pos_Send", &gNICE_VanApproval}}) {}

    // Searches for these two digit strings only. A test that sends a card matching neither must
    // add its digits here, or a leak of that number would go unnoticed.
    void ExpectClean() { ExpectNoCardNumberLogged({QStringLiteral("9410123456789012"), QStringLiteral("4000000000")}); }
};

TEST_P(NiceApproval, AnApprovalBooksItsRowWithTheRequestVat)
{
    ASSERT_TRUE(Request(0, 1000, kTrack));
    EXPECT_EQ(message, QStringLiteral("메세지 수신 완료"));
    ASSERT_EQ(DM->vtb_SST.RecordCount(), 1);
    const TRecordView row = LastRow();
    EXPECT_EQ(row.AsString("TYPE"), QStringLiteral("003"));
    // The row keeps the number, the equals sign and four expiry digits; the remaining 1010000 of
    // the track is cut off.
    EXPECT_EQ(row.AsString("CARD_NO"), QStringLiteral("9410123456789012=2512"));
    // 1000 / 1.1 is 909.09, rounded to 909, and 1000 - 909 gives 91. The same value must also be
    // left in DM->TempVat.
    EXPECT_EQ(row.AsCurrency("VAT"), Currency(91));
    EXPECT_EQ(DM->TempVat, Currency(91));
    EXPECT_EQ(row.AsString("MDC_NAME"), QStringLiteral("비씨카드"));
    EXPECT_EQ(row.AsString("RTC_NAME"), QStringLiteral("비씨카드사"));
    EXPECT_EQ(row.AsString("APPROVAL_NO").size(), 12);
    EXPECT_EQ(row.AsString("SSTDATE").size(), 8);
    ExpectClean();
}

TEST_P(NiceApproval, ASignedApprovalHandsTheSignatureOver)
{
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrCancel);
    // The false argument lets the signature step run, which the pad counts in asked.
    ASSERT_TRUE(Request(0, 60000, kTrack, false));
    EXPECT_EQ(pad.asked, 1);
    EXPECT_TRUE(pad.pictures.isEmpty()) << "this network keeps no picture";
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("전자서명 데이터 확인중입니다...")});

    // With the pad refusing to sign, the request fails and logs the signature cancel once. The row
    // count stays at 1, which is the row of the first, signed request.
    pad.sign = false;
    EXPECT_FALSE(Request(0, 60000, kTrack, false));
    EXPECT_EQ(LogLines().filter(QStringLiteral("전자서명취소")).size(), 1);
    EXPECT_EQ(DM->vtb_SST.RecordCount(), 1);
}

TEST_P(NiceApproval, ACancelCarriesTheCancelledRowsVatAndBooksItNegated)
{
    ASSERT_TRUE(Request(0, 1000, kTrack));
    const TRecordView paid = LastRow();
    // The cancel is fed from the paid row, so it works with the shortened card text
    // 9410123456789012=2512 and not the full track. The closing 91 is the VAT of the original
    // sale, which the caller has to supply.
    ASSERT_TRUE(Request(1, 1000, paid.AsString("CARD_NO"), true, paid.AsString("APPROVAL_NO"),
                        paid.AsString("SSTDATE"), QStringLiteral("00"), {}, 91));
    // A cancel adds a second row and leaves the paid one in place; the two sum to zero in both
    // AMOUNT and VAT.
    ASSERT_EQ(DM->vtb_SST.RecordCount(), 2);
    EXPECT_EQ(LastRow().AsCurrency("AMOUNT"), Currency(-1000));
    EXPECT_EQ(LastRow().AsCurrency("VAT"), Currency(-91));
}

TEST_P(NiceApproval, EveryFailureEndsWithItsTextsAndNoRow)
{
    // The message returned to the caller and the dialog shown to the cashier are separate texts,
    // so each case states both.
    struct Case {
        const char* card;
        QString message;
        QString dialog;
    };
    const Case cases[] = {
        {kNiceRefusedCard, QStringLiteral("거래거절 한도초과"), QStringLiteral("승인 실패! \r\n(거래거절 한도초과)")},
        {kNiceShortAnswerCard, QStringLiteral("전문 수신 오류 : 불완전 전문"), QStringLiteral("전문 수신 오류(불완전전문)")},
        {kNiceNoConnectionCard, QStringLiteral("Connect 실패. 재승인 요망."),
         QStringLiteral("Connect 실패. 재승인 요망.\r\n잠시후 다시 시도해 주십시오.")},
        {kNiceLostAnswerCard, QStringLiteral("응답전문 Send 실패."),
         QStringLiteral("응답전문 Send 실패.\r\n승인 자동취소 처리됩니다. 정확한 승인 여부는 관리자에게 문의하시기 바랍니다.")},
        {kNiceLostTwiceCard, QStringLiteral("응답전문 Send 실패."),
         QStringLiteral("응답전문 Send 실패.\r\n승인 자동취소를 보내지 못했습니다. 승인 여부를 알 수 없으니 관리자에게 "
                        "문의하시기 바랍니다.")},
    };
    for (const Case& c : cases) {
        // A new script for each card keeps the asked messages apart; the check below expects
        // exactly one dialog per case.
        ModalAnswers::Script script;
        ModalAnswers::Push("PosDialog", mrOk);
        EXPECT_FALSE(Request(0, 5000, Track(c.card))) << c.card;
        EXPECT_EQ(message, c.message) << c.card;
        EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{c.dialog}) << c.card;
        EXPECT_TRUE(DM->vtb_SST.IsEmpty()) << c.card;
    }
    // The log gathers lines from all five cases, so it is counted once after the loop: one refusal
    // with its reason, one lost answer whose reversal went through and one whose reversal failed
    // as well.
    const QStringList log = LogLines();
    EXPECT_EQ(log.filter(QStringLiteral("RejectReason : ")).size(), 1);
    EXPECT_EQ(log.filter(QStringLiteral("망취소 완료")).size(), 1);
    EXPECT_EQ(log.filter(QStringLiteral("망취소 실패")).size(), 1);
    ExpectClean();
}

TEST_P(NiceApproval, PointKindsSendNothingTheLibraryTakes)
{
    message = QStringLiteral("before");
    // Kind 5 ends in false and books no row.
    EXPECT_FALSE(Request(5, 5000, QStringLiteral("1234567890123456")));
    EXPECT_TRUE(DM->vtb_SST.IsEmpty());
}

TEST_P(NiceApproval, ChequesAreInquiredAndRefused)
{
    QString text;
    // A cheque inquiry reuses the card arguments: the cheque number stands in the card's place,
    // followed by 040123, 13 and 261201, which the request record knows as month, ogAvn and ogDt.
    // Success returns a message but books no row, since an inquiry moves no money.
    ASSERT_TRUE(DM->RequestApproval(9, Currency(100000), Currency(), QStringLiteral("12345678"),
                                    QStringLiteral("040123"), QStringLiteral("13"), QStringLiteral("261201"), {}, {},
                                    true, QDateTime::currentDateTime(), text));
    EXPECT_EQ(text, QStringLiteral("메세지 수신 완료"));
    EXPECT_TRUE(DM->vtb_SST.IsEmpty());

    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrOk);
    EXPECT_FALSE(DM->RequestApproval(9, Currency(100000), Currency(), QLatin1String(kNiceRefusedCheque),
                                     QStringLiteral("040123"), QStringLiteral("13"), QStringLiteral("261201"), {}, {},
                                     true, QDateTime::currentDateTime(), text));
    EXPECT_EQ(text, QStringLiteral("사고수표"));
}

TEST_P(NiceApproval, MembershipInquiryAndDiscountRows)
{
    int current = 0;
    int total = 0;
    QString text;
    // RequestApproval_NICE is called directly because it hands back the two point balances,
    // current and total. Kind 10 only asks for them and books nothing.
    ASSERT_TRUE(DMSST->RequestApproval_NICE(10, Currency(20000), Currency(), QStringLiteral("1234567890123456"), {}, {},
                                            {}, QStringLiteral("SK"), {}, true, QDateTime::currentDateTime(), text,
                                            current, total));
    EXPECT_EQ(current, 12000);
    EXPECT_EQ(total, 30000);
    EXPECT_TRUE(DM->vtb_SST.IsEmpty());

    ASSERT_TRUE(DMSST->RequestApproval_NICE(11, Currency(20000), Currency(), QStringLiteral("1234567890123456"), {}, {},
                                            {}, QStringLiteral("SK"), {}, true, QDateTime::currentDateTime(), text,
                                            current, total));
    TRecordView row = LastRow();
    EXPECT_EQ(row.AsString("TYPE"), QStringLiteral("019"));
    // The row carries the 2000 granted and not the 20000 sale amount that was sent.
    EXPECT_EQ(row.AsCurrency("AMOUNT"), Currency(2000)) << "the discount the network granted";
    EXPECT_EQ(row.AsInteger("OK_USED"), 2000);
    EXPECT_EQ(row.AsInteger("OK_CURR"), 7000);

    // The approval number is read from the discount row before row is overwritten below. This
    // cancel books the requested 20000 negated, with a quantity of -1.
    ASSERT_TRUE(DMSST->RequestApproval_NICE(14, Currency(20000), Currency(), QStringLiteral("1234567890"), {},
                                            row.AsString("APPROVAL_NO"), QStringLiteral("20261216"),
                                            QStringLiteral("SK"), {}, true, QDateTime::currentDateTime(), text,
                                            current, total));
    row = LastRow();
    EXPECT_EQ(row.AsString("TYPE"), QStringLiteral("022"));
    EXPECT_EQ(row.AsCurrency("AMOUNT"), Currency(-20000));
    EXPECT_EQ(row.AsInteger("QTY"), -1);
}

// TEST_P bodies run only for an instantiated suite, so this line is what puts the tests above to
// work.
KV_DATABASE_TEST_SUITE(NiceApproval);

} // namespace
