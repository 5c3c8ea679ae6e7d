// The signature window as the approval routines' pad, and the forced card
// record window, driven through their own buttons.
#include "support/LocalTerminalTest.h"

#include "config/MyConfig.h"
#include "controls/TavroImgBtn.h"
#include "payment/ui/u605_Sign.h"
#include "payment/ui/u606_BackupCard.h"
#include "controls/NumPad.h"
#include "platform/ModalAnswers.h"
#include "platform/ModalResult.h"
#include "platform/uKV_Common.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// Sends real mouse events to widgets, then checks what each window leaves behind: its result, its
// fields, the dialogs asked, the log lines and the rows of DM->vtb_SST. The fixture puts its own
// TCM into the global CM, sets a user and a pad port in gConfig and adds an order row before the
// test body runs. Dialogs are answered from ModalAnswers, so an answer must be pushed before the
// click or call that raises the dialog. Tap clicks the centre of a widget, so the widget's own
// mouse handling runs instead of a handler being called directly.
void Tap(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

class PaymentWindows : public LocalTerminalTest {
protected:
    void SetUp() override
    {
        LocalTerminalTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it is
        // asked for here before DM and the home directory are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        savedCM_ = CM;
        cm_ = std::make_unique<TCM>(Home().Home());
        CM = cm_.get();
        gConfig.CnUserID = QStringLiteral("100");
        gConfig.VANSignPort[0] = QStringLiteral("COM5");
        TVirtualTable& mst = DM->vtb_MST;
        mst.Append();
        mst.FieldByName("FL_NO").SetAsInteger(1);
        mst.FieldByName("TBL_NO").SetAsInteger(1);
        mst.Post();
    }
    void TearDown() override
    {
        // cm_ is empty when SetUp returned early; CM was not replaced then, and restoring savedCM_
        // would set it to null. CM is put back before cm_ is destroyed, so it does not point at a
        // dead object.
        if (cm_) {
            CM = savedCM_;
            cm_.reset();
        }
        LocalTerminalTest::TearDown();
    }

    static TTavroImgBtn* Key(QWidget* window, const QString& name)
    {
        auto* key = window->findChild<TTavroImgBtn*>(name);
        EXPECT_TRUE(key) << name.toStdString();
        return key;
    }

    // Writes a payment row straight into the table, without a window; only the type, the SSTYPE
    // and the amount differ between rows.
    void Row(const char* type, const char* ssType, int amount)
    {
        DM->UpsertSST(QLatin1String(type), QLatin1String(ssType), {}, {}, {}, {}, QStringLiteral("A1"), {}, {}, {}, {},
                      {}, {}, {}, Currency(amount), Currency(), 0, 1, 0, 0, 0, 0, 0, true, false);
    }

private:
    TCM* savedCM_ = nullptr;
    std::unique_ptr<TCM> cm_;
};

TEST_P(PaymentWindows, ASignatureDrawnIsSentAndPictured)
{
    TF605_Sign sign;
    ModalAnswers::Script script;
    // The stroke is drawn in the callback because GetSign returns only after the window has been
    // answered. Pressing at one point and moving to another makes the line.
    ModalAnswers::Push("TF605_Sign", mrOk, [](QObject* w) {
        auto* window = static_cast<TF605_Sign*>(w);
        window->resize(window->size());
        QTest::mousePress(window->pnl_Sign, Qt::LeftButton, {}, {20, 20});
        QTest::mouseMove(window->pnl_Sign, {120, 60});
    });
    ASSERT_TRUE(sign.GetSign(Currency(70000), QStringLiteral("9410123456789012=2512"), QStringLiteral("03")));
    int flag = 0;
    const QByteArray data = sign.SignData(flag);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(data.size(), 1024);
    const QString file = gsHomeDir + QStringLiteral("sign/sign_20261216140509.bmp");
    ASSERT_TRUE(sign.SignBmp(file));
    EXPECT_FALSE(QImage(file).isNull());

    // flag still holds 1 from the call above, so the 0 expected below shows that SignData writes
    // it even when there is no signature.
    sign.CancelSign();
    EXPECT_TRUE(sign.SignData(flag).isEmpty());
    EXPECT_EQ(flag, 0) << "nothing drawn is no signature";
}

TEST_P(PaymentWindows, NoPadPortNoSignature)
{
    gConfig.VANSignPort[0].clear();
    TF605_Sign sign;
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrOk);
    EXPECT_FALSE(sign.GetSign(Currency(70000), {}, {}));
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              QStringList{QStringLiteral("전자서명패드 포트번호가 설정되지 않아 카드결제를 진행 할 수 없습니다!")});
}

TEST_P(PaymentWindows, TheCancelKeyClosesUnsigned)
{
    TF605_Sign sign;
    // Shown without a modal loop, so no answer is queued and the result can be read right after
    // the click.
    sign.show();
    Tap(sign.TavroImgBtn2);
    EXPECT_EQ(sign.result(), mrCancel);
    const QStringList log = LogLines();
    EXPECT_TRUE(log.contains(QStringLiteral("cnl5")));
    EXPECT_TRUE(log.contains(QStringLiteral("TF605_Sign:취소")));
}

// Mode 1: the customer types a number on the pad; it reaches only the one
// who asked, once confirmed, and never the log. A request while one shows
// replaces it.
TEST_P(PaymentWindows, ACustomerNumberOnThePadReachesOnlyTheAsker)
{
    TF605_Sign sign;
    QStringList first, second;
    sign.GetCustInfo(1, [&first](const QString& n) { first << n; });
    ASSERT_TRUE(sign.isVisible());
    EXPECT_EQ(sign.gbSignMode, 1);
    EXPECT_TRUE(sign.edt_Number->isVisible());
    EXPECT_EQ(sign.edt_Number->echoMode(), QLineEdit::Normal);
    // Leaves a digit in the field, so that the empty text after the second request proves it was
    // cleared.
    Tap(NumPad::Key(&sign, 7));
    sign.GetCustInfo(1, [&second](const QString& n) { second << n; });
    EXPECT_TRUE(sign.edt_Number->text().isEmpty()) << "the new request starts empty";
    // Eleven digits ending in 9; Back removes the 9 and the 8 replaces it, giving 01055512348.
    for (int digit : {0, 1, 0, 5, 5, 5, 1, 2, 3, 4, 9})
        Tap(NumPad::Key(&sign, digit));
    Tap(NumPad::Key(&sign, NumPad::tagBack));
    Tap(NumPad::Key(&sign, 8));
    Tap(sign.TavroImgBtn1);   // 확인
    EXPECT_TRUE(first.isEmpty()) << "the replaced request gets nothing";
    EXPECT_EQ(second, QStringList{QStringLiteral("01055512348")});
    EXPECT_FALSE(sign.isVisible());
    EXPECT_EQ(sign.gbSignMode, 0);
    EXPECT_TRUE(sign.edt_Number->text().isEmpty()) << "the window keeps nothing";
    EXPECT_TRUE(sign.pnl_Sign->isVisibleTo(&sign)) << "back to the signature";
    // Looks for the first ten digits, which are the same before and after the correction, so a
    // line logged with either last digit would be found.
    for (const QString& line : LogLines())
        EXPECT_FALSE(line.contains(QStringLiteral("0105551234"))) << line.toStdString();

    // Cancelled on the pad: nothing is delivered.
    QStringList third;
    sign.GetCustInfo(1, [&third](const QString& n) { third << n; });
    Tap(NumPad::Key(&sign, 3));
    Tap(sign.TavroImgBtn2);   // 취소
    EXPECT_TRUE(third.isEmpty());
    EXPECT_TRUE(sign.edt_Number->text().isEmpty());
}

// Mode 4 at the opening of the sales: the pad is set up idle, out of sight,
// and the window is left hidden in signature mode; a signature left on it
// is wiped.
TEST_P(PaymentWindows, OpeningTheSalesLeavesThePadIdleAndHidden)
{
    TF605_Sign sign;
    sign.show();
    QTest::mousePress(sign.pnl_Sign, Qt::LeftButton, {}, {20, 20});
    QTest::mouseMove(sign.pnl_Sign, {120, 60});
    QTest::mouseRelease(sign.pnl_Sign, Qt::LeftButton, {}, {120, 60});
    // Without a stroke here, the check for a wiped pad further down would prove nothing.
    ASSERT_TRUE(sign.pnl_Sign->Signed());
    sign.hide();

    sign.PrepareForSales();
    EXPECT_FALSE(sign.isVisible());
    EXPECT_EQ(sign.gbSignMode, 0);
    EXPECT_FALSE(sign.pnl_Sign->Signed());
    EXPECT_LT(sign.y(), 0) << "set up above the screen's top edge";
    // Starts at -1, so the 0 below can come only from SignData.
    int flag = -1;
    EXPECT_TRUE(sign.SignData(flag).isEmpty());
    EXPECT_EQ(flag, 0);
}

TEST_P(PaymentWindows, AForcedRecordKeepsTheNumberMasked)
{
    // The two rates differ, so the final rate tells which setting it was taken from.
    gConfig.PtStore104 = 1.5;
    gConfig.PtStore999 = 0.5;
    TF606_BackupCard window(Currency(12000));
    for (const char* digit : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "1", "2", "3", "4", "5", "6"})
        Tap(NumPad::Key(&window, QString::fromLatin1(digit).toInt()));
    // Two issuer keys in a row: the label keeps the card name of the first, while the rate ends at
    // 0.5, the PtStore999 value, after the second.
    Tap(Key(&window, QStringLiteral("TavroImgBtn102")));   // 삼성
    Tap(Key(&window, QStringLiteral("TavroImgBtn109")));   // 기타
    EXPECT_EQ(window.Label4->text(), QStringLiteral("삼성카드"));
    EXPECT_EQ(gConfig.PtStoreDyCdpt, 0.5);
    Tap(NumPad::Key(&window, NumPad::tagOK));
    EXPECT_EQ(window.result(), mrOk);
    ASSERT_EQ(DM->vtb_SST.RecordCount(), 1);
    const TRecordView row = DM->vtb_SST.RecordView(1);
    EXPECT_EQ(row.AsString("TYPE"), QStringLiteral("003"));
    EXPECT_EQ(row.AsString("SSTYPE"), QStringLiteral("2"));
    // Of the sixteen digits typed, the third group, 9012, is starred out; the other three groups
    // stay readable.
    EXPECT_EQ(row.AsString("CARD_NO"), QStringLiteral("1234-5678-****-3456"));
    EXPECT_EQ(row.AsString("MDC_NAME"), QStringLiteral("삼성카드"));
    EXPECT_EQ(row.AsCurrency("AMOUNT"), Currency(12000));
    EXPECT_EQ(LocalCount(QStringLiteral("TBLSST")), 1) << "stored with the open order";
}

TEST_P(PaymentWindows, AForcedRecordThatCannotBeWrittenKeepsTheWindowOpen)
{
    // A closed payment table makes the write fail, which is the condition under test.
    DM->vtb_SST.Close();
    TF606_BackupCard window(Currency(12000));
    Tap(NumPad::Key(&window, 1));
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrOk);
    Tap(NumPad::Key(&window, NumPad::tagOK));
    EXPECT_NE(window.result(), mrOk);
    EXPECT_EQ(window.edt_CardNo->text(), QStringLiteral("1")) << "the number stays for another try";
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              QStringList{QStringLiteral("강제처리 내역을 기록하지 못했습니다. 다시 시도해 주십시오.")});
}

TEST_P(PaymentWindows, CancelRemovesEveryForcedRowOnly)
{
    Row("003", "1", 10000);   // online card
    Row("003", "2", 5000);    // forced card
    Row("012", "2", 300);     // forced points
    Row("001", "1", 2000);    // cash
    TF606_BackupCard window(Currency(1000));
    {
        // The No answer has a Script scope of its own, so the messages checked after the second
        // click hold just that click's question.
        ModalAnswers::Script script;
        ModalAnswers::Push("PosDialog", mrNo);
        Tap(NumPad::Key(&window, NumPad::tagCancel));
        EXPECT_EQ(DM->vtb_SST.RecordCount(), 4);
    }
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrYes);
    Tap(NumPad::Key(&window, NumPad::tagCancel));
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("강제처리 내역을 전부  취소하시겠습니까?")});
    QStringList left;
    for (int n = 1; n <= DM->vtb_SST.RecordCount(); ++n)
        left << DM->vtb_SST.RecordView(n).AsString("TYPE") + "/" + DM->vtb_SST.RecordView(n).AsString("SSTYPE");
    // SSTYPE decides, not TYPE: 003/2 and 012/2 go, while 003/1 stays although it shares its type
    // with a removed row.
    EXPECT_EQ(left, (QStringList{"003/1", "001/1"}));
}

KV_DATABASE_TEST_SUITE(PaymentWindows);

} // namespace
