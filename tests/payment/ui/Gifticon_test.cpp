// The mobile-coupon window against our agent simulator, on a terminal online
// to the head-office stand-in: the coupon's item on the bill, the approved
// coupon as payment row "020", the mended faults (approval bound to the
// inquiry, a cancel removing the row, no coupon number in the log).
#include "support/LocalTerminalTest.h"

#include "../../../libs/gifticon/GifticonSimulator.h"
#include "../../engine/LineEditsBill.h"
#include "payment/GifticonAgent.h"
#include "payment/ui/u619_GIFTICON.h"
#include "platform/ModalAnswers.h"
#include "platform/ModalResult.h"

#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

namespace {

// Runs the coupon window against a real agent process reached through a local socket. Inquiry
// starts the agent when its socket is absent, asks about the coupon and hands its item to
// RegistItem, which here stands in for the sale screen and adds the bill line. Approval then books
// the coupon as a row in DM->vtb_SST, and Cancel takes that row off again. The agent's socket
// name, program folder and process id are static, so SetUp points them at this test and TearDown
// puts them back.
class Gifticon : public LocalTerminalTest {
protected:
    void SetUp() override
    {
        LocalTerminalTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        StartOnline();
        // StartOnline can fail fatally on its own, which only returns from that call, so the check
        // is needed a second time.
        if (HasFatalFailure())
            return;
        gConfig.gifticonid = QStringLiteral(" AB12 ");
        gConfig.CnUserID = QStringLiteral("100");
        // A socket in the test's own temporary folder is absent at first, so each test starts its
        // own agent and cannot reach one left by another.
        TGifticonAgent::SocketName() = socketDir_.filePath(QStringLiteral("agent"));
        TGifticonAgent::ProgramDir() = BuildPath("");
        // Zero means no agent started; tests read it later to tell whether an inquiry got that
        // far.
        TGifticonAgent::StartedPid() = 0;
        TVirtualTable& mst = DM->vtb_MST;
        mst.Append();
        mst.FieldByName("FL_NO").SetAsInteger(1);
        mst.FieldByName("TBL_NO").SetAsInteger(1);
        mst.Post();
        window = std::make_unique<TF619_GIFTICON>();
        // The callback holds this fixture, which is why TearDown destroys the window before
        // anything else. It must return true for the item to count as put on the bill.
        window->RegistItem = [this](const QString& code, int qty) {
            registered << QStringLiteral("%1 x%2").arg(code).arg(qty);
            AddLine(*DM, {.idx = int(registered.size()), .qty = double(qty), .price = 4500, .code = code});
            return true;
        };
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        // Only the agent this test's window started.
        if (const qint64 pid = TGifticonAgent::StartedPid(); pid > 0)
            ::kill(pid_t(pid), SIGTERM);
        // The pid is tested above because kill with 0 would signal the whole process group of the
        // test.
        TGifticonAgent::StartedPid() = 0;
        TGifticonAgent::SocketName() = QString::fromLatin1(kGifticonProgram);
        TGifticonAgent::ProgramDir().clear();
        LocalTerminalTest::TearDown();
    }

    void Coupon(const char* number) { window->EDT_COUPON->setText(QLatin1String(number)); }

    // Lists every payment row, not only coupons, so an empty result also shows that no other kind
    // of row was booked.
    QStringList CouponRows()
    {
        QStringList rows;
        TVirtualTable& sst = DM->vtb_SST;
        for (int n = 1; n <= sst.RecordCount(); ++n) {
            const TRecordView r = sst.RecordView(n);
            rows << QStringLiteral("%1 %2 %3 %4")
                        .arg(r.AsString("TYPE"), r.AsString("CARD_NO"), r.AsString("APPROVAL_NO"))
                        .arg(r.AsCurrency("AMOUNT").wholeWon());
        }
        return rows;
    }

    QTemporaryDir socketDir_;
    std::unique_ptr<TF619_GIFTICON> window;
    QStringList registered;
};

TEST_P(Gifticon, AnInquiredCouponPutsItsItemOnTheBillAndItsApprovalPays)
{
    ModalAnswers::Script script;
    Coupon(kCouponMenuItem);
    // One inquiry both starts the agent and gets the answer, so it has to wait until the new
    // socket can be used.
    window->Inquiry();   // starts the agent: its socket was absent
    EXPECT_TRUE(window->fGifiticonEnabled());
    EXPECT_GT(TGifticonAgent::StartedPid(), 0);
    EXPECT_EQ(registered, QStringList{QStringLiteral("1001 x2")});
    // The amount is the coupon's own: two items at the 4500 of RegistItem would make 9000.
    EXPECT_EQ(window->pi_sum_amt, 10000);
    EXPECT_EQ(Line(*DM, "ITEM_QTY").AsFloat(), 2.0);

    window->Approval();
    EXPECT_EQ(window->result(), mrOk);
    EXPECT_EQ(window->EDT_APPNO->text(), QStringLiteral("A0000001"));
    EXPECT_EQ(CouponRows(), QStringList{QStringLiteral("020 900000000001 A0000001 10000")});
    // No answer was queued, so any dialog would be a fault in the flow; its text is printed on
    // failure.
    EXPECT_TRUE(ModalAnswers::AskedMessages().isEmpty()) << ModalAnswers::AskedMessages().join('|').toStdString();
    for (const QString& line : LogLines())
        EXPECT_FALSE(line.contains(QLatin1String(kCouponMenuItem))) << line.toStdString();
}

TEST_P(Gifticon, OnlyTheInquiredCouponIsApproved)
{
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrOk);
    ModalAnswers::Push("PosDialog", mrOk);
    Coupon(kCouponMenuItem);
    // Refused because there is no inquiry to tie the approval to.
    window->Approval();   // nothing inquired yet
    window->Inquiry();
    // The inquiry succeeded, but for the other number. Approval compares the field with the
    // inquired coupon, so changing it calls for a new inquiry.
    Coupon(kCouponRefused);   // another coupon typed after the inquiry
    window->Approval();
    EXPECT_TRUE(CouponRows().isEmpty());
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              QStringList(2, QStringLiteral("조회한 쿠폰만 승인할 수 있습니다. 쿠폰을 먼저 조회하여 주십시오.")));
}

TEST_P(Gifticon, AnswersWithoutAnItemOrWithARefusalBookNothing)
{
    // The approve flag marks the coupon that passes its inquiry and is turned down only at
    // approval; the others already stop at the inquiry.
    struct Case {
        const char* coupon;
        bool approve;
        QString message;
    };
    const Case cases[] = {
        {kCouponNoItems, false, QStringLiteral("이미 사용된 쿠폰입니다.")},
        {kCouponUnknownItem, false, QStringLiteral("해당 상품이 등록되어 있지 않습니다.")},
        {"123123123123", false, QStringLiteral("등록되지 않은 쿠폰입니다.")},
        {kCouponRefused, true, QStringLiteral("승인이 거절된 쿠폰입니다.")},
    };
    for (const Case& c : cases) {
        // A new script for each case keeps the messages of the case before out of the comparison.
        ModalAnswers::Script script;
        ModalAnswers::Push("PosDialog", mrOk);
        Coupon(c.coupon);
        window->Inquiry();
        if (c.approve)
            window->Approval();
        EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{c.message}) << c.coupon;
        EXPECT_TRUE(CouponRows().isEmpty()) << c.coupon;
    }
}

TEST_P(Gifticon, AConfirmedCancelTakesTheCouponsRowOff)
{
    ModalAnswers::Script script;
    Coupon(kCouponMenuItem);
    window->Inquiry();
    window->Approval();
    // Without a booked row the check for an empty list after the cancel would prove nothing.
    ASSERT_EQ(CouponRows().size(), 1);
    window->Cancel(TGifticonCode::Cancel);
    // The field now shows the cancel's number, so it is not empty when OK is pressed below.
    EXPECT_EQ(window->EDT_APPNO->text(), QStringLiteral("C0000001"));
    EXPECT_TRUE(CouponRows().isEmpty());
    // OK needs the booked coupon, not only an approval number.
    ModalAnswers::Push("PosDialog", mrOk);
    // The approval left mrOk behind; it is reset so that the check after OK shows what OK itself
    // did.
    window->setResult(mrNone);
    window->TavroImgBtnMouseUp(501, QStringLiteral("확인"));
    EXPECT_EQ(window->result(), mrNone);
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("승인된 품목이 한건도 없습니다.")});
}

TEST_P(Gifticon, EmptyOrTooLongCouponNumbersAreNotSent)
{
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrOk);
    ModalAnswers::Push("PosDialog", mrOk);
    window->Inquiry();
    // Thirteen digits, one more than the twelve-digit numbers the other tests send.
    Coupon("1234567890123");
    window->Inquiry();
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              (QStringList{QStringLiteral("쿠폰번호를 반드시 입력바랍니다."),
                           QStringLiteral("쿠폰번호의 자리수가 너무 깁니다. 확인하여 주십시오.")}));
    EXPECT_FALSE(window->fGifiticonEnabled());
    // Both numbers were turned away before the agent was needed, so none was started.
    EXPECT_EQ(TGifticonAgent::StartedPid(), 0);
}

TEST_P(Gifticon, AMissingAgentProgramIsReportedAndNothingSent)
{
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrOk);
    // The socket is absent too, so the inquiry has to start the program and finds none in this
    // folder.
    TGifticonAgent::ProgramDir() = socketDir_.path();   // no program there
    Coupon(kCouponMenuItem);
    window->Inquiry();
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              QStringList{QStringLiteral("기프티콘 에이전트 프로그램이 설치되어 있지 않습니다!\r\n담당자에게 문의하여 주십시오")});
    EXPECT_FALSE(window->fGifiticonEnabled());
    // With no answer from an agent the bill gets no item.
    EXPECT_TRUE(registered.isEmpty());
}

KV_DATABASE_TEST_SUITE(Gifticon);

} // namespace
