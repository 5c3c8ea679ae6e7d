// Card approvals through TDM::RequestApproval and the KIS routine, against our
// KIS simulator library (libs/kisvan): the payment rows booked, the texts of
// every way a request ends, the signature and what reaches the log.
#include "support/LocalTerminalTest.h"

#include "../../libs/kisvan/KisSimulator.h"
#include "devices/VanLibraries.h"
#include "FakeSignPad.h"
#include "payment/ApprovalSteps.h"
#include "payment/SignPad.h"
#include "payment/uKV_SSTDataModule.h"
#include "platform/ModalAnswers.h"
#include "platform/ModalResult.h"
#include "platform/uKV_Common.h"
#include "support/TestPaths.h"

#include <QDir>

#include <dlfcn.h>

namespace {

// Drives card, cash receipt and point requests through the till's data module into a simulator
// library loaded at run time, and checks what each leaves behind. A request may first ask the fake
// pad for a signature, then calls the library through a global entry pointer; an approved answer
// becomes a payment row, while a failure ends in a message, often a dialog, and no row. The
// fixture replaces several process-wide globals, so its set-up and tear-down have to mirror each
// other. The card number decides which answer the simulator gives.
const QString kTrack = QStringLiteral("9410123456789012=25121010000");

// Gives a simulator card number the same tail as kTrack, so the failure cases differ from an
// approved request in the number alone.
QString Track(const char* cardNumber)
{
    return QLatin1String(cardNumber) + QStringLiteral("=25121010000");
}

// Owns what the globals point to during a test: the TCM, the TDMSST and the pad. The previous
// values are kept in the saved fields and put back at the end.
class KisApproval : public LocalTerminalTest {
protected:
    void SetUp() override
    {
        LocalTerminalTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The entry is looked up by name in the loaded library, as a plain pointer. RTLD_LOCAL
        // keeps the library's symbols from resolving references elsewhere, and RTLD_NOW makes a
        // missing dependency fail here instead of in the middle of a request.
        library_ = dlopen(BuildPath("/dll/kisvan32.dll").toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library_, nullptr) << dlerror();
        savedEntry_ = gKIS_SignApproval;
        savedActive_ = gbActiveVAN;
        gKIS_SignApproval = dlsym(library_, "Nacf_Sign_Approval");
        gbActiveVAN = true;
        savedCM_ = CM;
        cm_ = std::make_unique<TCM>(Home().Home());
        CM = cm_.get();
        savedDMSST_ = DMSST;
        DMSST = &dmsst_;
        // The pad is lent by address and belongs to the fixture, so TearDown takes it out before
        // the fixture is destroyed.
        InstallSignPad(&pad);
        gConfig.VANName[0] = QStringLiteral("KISVAN");
        gConfig.VANNumber[0] = QStringLiteral("1234567");
        gConfig.VANSignPort[0] = QStringLiteral("COM5");
        gConfig.CnUserID = QStringLiteral("100");
        TVirtualTable& mst = DM->vtb_MST;
        mst.Append();
        mst.FieldByName("FL_NO").SetAsInteger(1);
        mst.FieldByName("TBL_NO").SetAsInteger(1);
        mst.Post();
    }
    void TearDown() override
    {
        ForgetUnresolved();   // requests left unresolved belong to this test's network
        // A filled cm_ shows that SetUp got past loading the library and replaced the globals.
        // Without it the saved fields still hold their defaults, which must not be written back.
        if (cm_) {
            InstallSignPad(nullptr);
            DMSST = savedDMSST_;
            CM = savedCM_;
            cm_.reset();
            gKIS_SignApproval = savedEntry_;
            gbActiveVAN = savedActive_;
        }
        // Closed after the entry pointer is restored, so that gKIS_SignApproval is not left
        // pointing into an unloaded library.
        if (library_)
            dlclose(library_);
        LocalTerminalTest::TearDown();
    }

    // Sends one request with a zero second amount and a fixed sale time, 2026-12-16 14:05:09, from
    // which the expected dates follow. Signing is off unless a test passes noSign as false.
    bool Request(qint8 kind, int amount, const QString& card, bool noSign = true, const QString& approval = {},
                 const QString& date = {}, const QString& month = QStringLiteral("00"), const QString& tp = {})
    {
        // Cleared so that a text found afterwards comes from this request and not from an earlier
        // one.
        message.clear();
        return DM->RequestApproval(kind, Currency(amount), Currency(), card, month, approval, date, QString(), tp,
                                   noSign, QDateTime(QDate(2026, 12, 16), QTime(14, 5, 9)), message);
    }

    // Record numbers count from one, so the count itself names the last row.
    TRecordView LastRow() { return DM->vtb_SST.RecordView(DM->vtb_SST.RecordCount()); }

    // Reads the lines logged so far, so it belongs after the requests it is to judge.
    void ExpectNoCardNumberLogged()
    {
        for (const QString& line : LogLines())
            EXPECT_FALSE(line.contains(QStringLiteral("9410123456789012")) || line.contains(QStringLiteral("4000000000")))
                << line.toStdString();
    }

    FakePad pad;
    QString message;

private:
    void* library_ = nullptr;
    TVanEntry savedEntry_ = nullptr;
    bool savedActive_ = false;
    TCM* savedCM_ = nullptr;
    std::unique_ptr<TCM> cm_;
    // DMSST points here from SetUp to TearDown; the tests reach it through the global.
    TDMSST dmsst_;
    TDMSST* savedDMSST_ = nullptr;
};

TEST_P(KisApproval, AnApprovedCardBooksItsRowWithTheAnswer)
{
    // The month "03" comes back as the number 3 in DVDT.
    ASSERT_TRUE(Request(0, 15000, kTrack, true, {}, {}, QStringLiteral("03")));
    EXPECT_EQ(message, QStringLiteral("정상승인"));
    ASSERT_EQ(DM->vtb_SST.RecordCount(), 1);
    const TRecordView row = LastRow();
    EXPECT_EQ(row.AsString("TYPE"), QStringLiteral("003"));
    EXPECT_EQ(row.AsString("SSTYPE"), QStringLiteral("1"));
    // Of 9410123456789012=25121010000 the row keeps the number, the separator and four more
    // characters; those four are also stored alone in CARDAVIL.
    EXPECT_EQ(row.AsString("CARD_NO"), QStringLiteral("9410123456789012=2512")) << "the rest of the track is dropped";
    EXPECT_EQ(row.AsString("CARDAVIL"), QStringLiteral("2512"));
    EXPECT_EQ(row.AsString("SSTDATE"), QStringLiteral("20261216"));
    EXPECT_EQ(row.AsString("APPROVAL_NO").size(), 8);
    EXPECT_EQ(row.AsString("MDC_CODE"), QStringLiteral("01"));
    EXPECT_EQ(row.AsString("RTC_CODE"), QStringLiteral("02"));
    EXPECT_EQ(row.AsString("MDC_NAME"), QStringLiteral("비씨카드"));
    EXPECT_EQ(row.AsString("RTC_NAME"), QStringLiteral("비씨카드사")) << "blanks inside are removed too";
    EXPECT_EQ(row.AsString("VANNM"), QStringLiteral("1234567"));
    EXPECT_EQ(row.AsString("ADNB"), QStringLiteral("100"));
    EXPECT_EQ(row.AsCurrency("AMOUNT"), Currency(15000));
    EXPECT_EQ(row.AsInteger("DVDT"), 3);
    EXPECT_TRUE(row.AsBoolean("COMPUT_ON"));
    EXPECT_EQ(pad.asked, 0) << "no signature was asked";
    ExpectNoCardNumberLogged();
}

TEST_P(KisApproval, ACancelSendsThePositiveAmountAndBooksItNegated)
{
    ASSERT_TRUE(Request(0, 12000, kTrack));
    const QString approval = LastRow().AsString("APPROVAL_NO");
    // The cancel works from the booked row: its shortened card number, its approval number and its
    // date. The amount passed is plain 12000, and the new row holds -12000.
    ASSERT_TRUE(Request(1, 12000, LastRow().AsString("CARD_NO"), true, approval, QStringLiteral("20261216")));
    EXPECT_EQ(message, QStringLiteral("정상취소"));
    ASSERT_EQ(DM->vtb_SST.RecordCount(), 2);
    EXPECT_EQ(LastRow().AsCurrency("AMOUNT"), Currency(-12000));
    EXPECT_EQ(LastRow().AsString("TYPE"), QStringLiteral("003"));

    // The network refuses a cancel that names no approval.
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrOk);
    EXPECT_FALSE(Request(1, 12000, LastRow().AsString("CARD_NO")));
    EXPECT_EQ(DM->vtb_SST.RecordCount(), 2);
}

// Runs one request for each way the simulator can fail. The message returned to the caller and the
// dialog shown to the cashier are checked separately because they often differ.
TEST_P(KisApproval, EveryFailureEndsWithItsTextsAndNoRow)
{
    struct Case {
        const char* card;
        QString message;
        // Empty when the failure shows no dialog.
        QString dialog;
    };
    const Case cases[] = {
        {kKisRefusedCard, QStringLiteral("거래거절 한도초과"), QStringLiteral("승인 실패! \r\n(거래거절 한도초과)")},
        // An answer that cannot be read or never came may be an approval: the
        // till sends its cancel, and says so when that goes unanswered too.
        {kKisShortAnswerCard, QStringLiteral("승인 응답을 받지 못했고 승인 취소도 전달되지 않았습니다. 승인 여부를 확인할 때까지 5,000원 승인은 다시 "
                        "받지 않습니다. 관리자에게 문의하십시오."), QStringLiteral("전문 수신 오류(불완전전문)")},
        {kKisTimeOutCard, QStringLiteral("승인 응답을 받지 못했고 승인 취소도 전달되지 않았습니다. 승인 여부를 확인할 때까지 5,000원 승인은 다시 "
                        "받지 않습니다. 관리자에게 문의하십시오."),
         QStringLiteral("네트워크가 불안정하여 승인처리에 실패하였습니다.\r\n잠시후 다시 시도해 주십시오.")},
        {kKisAutoCancelCard, QStringLiteral("잠시후 다시 시도해 주십시오."),
         QStringLiteral("승인 처리에 실패하였습니다.\r\n승인 자동취소 처리됩니다. 정확한 승인 여부는 관리자에게 문의하시기 "
                        "바랍니다.")},
        {kKisSignAgainCard, QStringLiteral("재 서명을 요청하여 주십시오."), QStringLiteral("재 서명을 요청하여 주십시오.")},
        {kKisFailureCard, QStringLiteral("정상적으로 처리되지 않았습니다."), QString()},
    };
    for (const Case& c : cases) {
        // An approval left in doubt blocks further approvals of the same amount, as its message
        // says. Every case asks for 5,000 won, so without this the cases after the short answer
        // would be turned away for the wrong reason.
        ForgetUnresolved();
        // A new script for each case, since the comparison below expects the dialogs of that case
        // alone.
        ModalAnswers::Script script;
        ModalAnswers::Push("PosDialog", mrOk);
        EXPECT_FALSE(Request(0, 5000, Track(c.card))) << c.card;
        EXPECT_EQ(message, c.message) << c.card;
        EXPECT_EQ(ModalAnswers::AskedMessages(), c.dialog.isEmpty() ? QStringList{} : QStringList{c.dialog}) << c.card;
        EXPECT_TRUE(DM->vtb_SST.IsEmpty()) << c.card;
    }
    const QStringList log = LogLines();
    // The counts cover the whole loop: each of the first three lines belongs to a single case,
    // while the refusal line is written by all six.
    EXPECT_EQ(log.filter(QStringLiteral("수신전문 불완전(원문):")).size(), 1);
    EXPECT_EQ(log.filter(QStringLiteral("RejectReason : ")).size(), 1);
    EXPECT_EQ(log.filter(QStringLiteral("전문전송 에러 : 원문(")).size(), 1);
    EXPECT_EQ(log.filter(QStringLiteral("TDM.RequestApproval refused: kind 0, amount 5000")).size(), 6);
    ExpectNoCardNumberLogged();
}

TEST_P(KisApproval, WithoutTheLibraryNothingIsSent)
{
    // Only the flag is turned off. The entry pointer is still set, so the flag alone must stop the
    // request.
    gbActiveVAN = false;
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrOk);
    // The fixture's Request would clear the text, so the call is made directly here: a preset
    // value shows that this early return leaves the caller's message untouched.
    message = QStringLiteral("before");
    EXPECT_FALSE(DM->RequestApproval(0, Currency(5000), Currency(), kTrack, QStringLiteral("00"), {}, {}, {}, {}, true,
                                     QDateTime::currentDateTime(), message));
    EXPECT_EQ(message, QStringLiteral("before"));
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("VAN 모듈(KISVAN32.DLL)이 로드되지 않았습니다!")});
    EXPECT_EQ(LogLines().filter(QStringLiteral("VANModule(KISVAN) Error.")).size(), 1);
}

TEST_P(KisApproval, AnotherNetworkGetsNoRequest)
{
    // Only the configured name changes. The KIS library stays loaded and active, so the name alone
    // decides that nothing is booked.
    gConfig.VANName[0] = QStringLiteral("KICCVAN");
    EXPECT_FALSE(Request(0, 5000, kTrack));
    EXPECT_TRUE(DM->vtb_SST.IsEmpty());
    EXPECT_EQ(pad.asked, 0);
}

TEST_P(KisApproval, TheNoSignatureLimitIsInclusive)
{
    // The limit is found in two steps: F0081 matches the card's first six digits, 941012, to code
    // 01, and F0080 gives code 01 its limit of 50,000.
    Local(QStringLiteral("INSERT INTO F0080 (escmcd, esbuut, esbacd, eslmtamt) VALUES ('9999', '9999', '01', 50000)"));
    Local(QStringLiteral("INSERT INTO F0081 (eebacd, eecard) VALUES ('01', '941012')"));
    ASSERT_TRUE(Request(0, 50000, kTrack, false));
    EXPECT_EQ(pad.asked, 0) << "50,000 is within the limit";
    ASSERT_TRUE(Request(0, 50001, kTrack, false));
    EXPECT_EQ(pad.asked, 1) << "50,001 asks a signature";
    // These digits match no row in F0081, so even 100 won asks for a signature.
    ASSERT_TRUE(Request(0, 100, Track("5555123456789012"), false));
    EXPECT_EQ(pad.asked, 2) << "a card without a limit row always signs";
}

TEST_P(KisApproval, ASignatureIsNamedInTheSignFolderAndSent)
{
    // No limit rows are inserted in this test, so the request has to ask for a signature.
    ASSERT_TRUE(Request(0, 70000, kTrack, false));
    ASSERT_EQ(pad.pictures.size(), 1);
    EXPECT_TRUE(pad.pictures.first().startsWith(gsHomeDir + QStringLiteral("sign/sign_")));
    EXPECT_TRUE(pad.pictures.first().endsWith(QStringLiteral(".bmp")));
    // Only the length is compared: 5 for the prefix, 14 digits and 4 for the extension make 23.
    // The digits themselves are not checked.
    EXPECT_EQ(QFileInfo(pad.pictures.first()).fileName().size(), QStringLiteral("sign_20261216140509.bmp").size());
    EXPECT_EQ(pad.cancelled, 1) << "the pad is released";
}

TEST_P(KisApproval, AnUnsignedOrUnreadableSignatureSendsNothing)
{
    // First the customer does not sign; then the pad reports a signature but hands its data over
    // with flag 0. Both must end with the same dialog and no row.
    for (const auto& [signs, flag] : {std::pair{false, 1}, std::pair{true, 0}}) {
        pad.sign = signs;
        pad.flag = flag;
        ModalAnswers::Script script;
        ModalAnswers::Push("PosDialog", mrOk);
        EXPECT_FALSE(Request(0, 70000, kTrack, false));
        EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("전자서명이 취소 되었습니다!")});
        EXPECT_TRUE(DM->vtb_SST.IsEmpty());
    }
    EXPECT_TRUE(LogLines().filter(QStringLiteral("RejectReason")).isEmpty());
}

TEST_P(KisApproval, CashReceiptsAndPointsBookTheirKinds)
{
    // Month "01" with mark "1" books type 004 and cash type 1; the next receipt leaves both at
    // their defaults and books 002 and 0.
    ASSERT_TRUE(Request(2, 3000, QStringLiteral("01012345678"), true, {}, {}, QStringLiteral("01"), QStringLiteral("1")));
    EXPECT_EQ(LastRow().AsString("TYPE"), QStringLiteral("004"));
    EXPECT_EQ(LastRow().AsString("CASHTYPE"), QStringLiteral("1"));
    ASSERT_TRUE(Request(2, 2000, QStringLiteral("01012345678")));
    EXPECT_EQ(LastRow().AsString("TYPE"), QStringLiteral("002"));
    EXPECT_EQ(LastRow().AsString("CASHTYPE"), QStringLiteral("0"));

    // A point cancel: the 300 won are booked negated, and so are the 100 points of the answer.
    // Unlike a card row, this one has COMPUT_ON off.
    ASSERT_TRUE(Request(6, 300, QString(25, u'7'), true, QStringLiteral("1")));
    EXPECT_EQ(LastRow().AsString("TYPE"), QStringLiteral("013"));
    EXPECT_EQ(LastRow().AsCurrency("AMOUNT"), Currency(-300));
    EXPECT_EQ(LastRow().AsInteger("OK_SAVED"), -100);
    EXPECT_FALSE(LastRow().AsBoolean("COMPUT_ON"));

    int usable = 0;
    int total = 0;
    QString text;
    // An inquiry is called on DMSST directly because this routine hands back the two balances
    // through its last arguments, which DM's RequestApproval does not take.
    ASSERT_TRUE(DMSST->RequestApproval_KIS(4, Currency(), Currency(), QString(25, u'7'), QStringLiteral("00"), {}, {},
                                           {}, {}, true, QDateTime::currentDateTime(), text, usable, total));
    EXPECT_EQ(usable, 1000);
    EXPECT_EQ(total, 5000);
}

TEST_P(KisApproval, ARowThatCannotBeBookedCancelsTheApproval)
{
    DM->vtb_SST.Close();   // every write of a payment row now fails
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrOk);
    // The network approves this card, so the failure comes only at booking. The customer must not
    // stay charged for a payment the bill does not hold, so the approval is taken back.
    EXPECT_FALSE(Request(0, 15000, kTrack));
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              QStringList{QStringLiteral("결제 내역을 기록하지 못해 승인을 취소했습니다. 다시 결제해 주십시오.")});
    EXPECT_EQ(LogLines().filter(QStringLiteral("TDM.UpsertSST Error:")).size(), 2) << "written twice before giving up";
    ExpectNoCardNumberLogged();
}

// Two point uses on the bill: each goes to the network as a cancel before
// it leaves the bill (cancelling only the first and dropping both left the
// second charged); each cancellation the network booked leaves with it.
TEST_P(KisApproval, CancellingPointsCancelsEveryPointRowAtTheNetwork)
{
    for (const char* approval : {"12345670", "12345671"}) {
        TVirtualTable& t = DM->vtb_SST;
        // Counted before the append, so that SEQ runs 1, 2.
        const int rows = t.RecordCount();
        t.Append();
        t.FieldByName("SEQ").SetAsInteger(rows + 1);
        t.FieldByName("TYPE").SetAsString(QStringLiteral("012"));
        t.FieldByName("SSTYPE").SetAsString(QStringLiteral("1"));
        t.FieldByName("AMOUNT").SetAsCurrency(Currency(1000));
        t.FieldByName("CARD_NO").SetAsString(kTrack);
        t.FieldByName("APPROVAL_NO").SetAsString(QLatin1String(approval));
        t.FieldByName("SSTDATE").SetAsString(QStringLiteral("20261216"));
        t.FieldByName("COMPUT_ON").SetAsBoolean(true);
        t.Post();
    }
    ModalAnswers::Script script;
    QString text;
    EXPECT_TRUE(DM->CancelOkSst(text));
    // Each use of 1000 is logged once as -1000. Two lines therefore mean that both rows were
    // cancelled, and not the first one twice over in the bill alone.
    EXPECT_EQ(LogLines().filter(QStringLiteral("aprice==>-1000")).size(), 2) << "a cancel of each at the network";
    EXPECT_EQ(DM->vtb_SST.RecordCount(), 0) << "the uses and their cancellations are gone";
    ExpectNoCardNumberLogged();
}

KV_DATABASE_TEST_SUITE(KisApproval);

} // namespace
