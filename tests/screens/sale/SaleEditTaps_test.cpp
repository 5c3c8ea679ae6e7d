// Taps on the page edits (the current edit, the amounts they suggest, the
// card page's frames), the buyer's number asked on the signature pad, the
// voucher edit's keys and the instalment box.
#include "SaleEndFixture.h"

#include "payment/ui/u605_Sign.h"
#include "controls/NumPad.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStackedWidget>

namespace {

constexpr qint64 kRed = 255;
constexpr qint64 kBlue = 16711680;

class SaleEditTaps : public SaleEndTest {
protected:
    void SetUp() override
    {
        SaleEndTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        savedSign_ = F605_Sign;
        Item({.code = "000010", .name = "케이크", .price = 12345, .large = "A09", .mid = "B09", .seq = 3});
    }

    void TearDown() override
    {
        F605_Sign = savedSign_;
        SaleEndTest::TearDown();
    }

    void OpenCardPage()
    {
        Tap(Sale().tib_Sst3);
        ASSERT_EQ(Sale().pgc_SaleMenu->currentIndex(), 3);
    }

    qint64 FrameColour(const char* name)
    {
        auto* frame = Sale().findChild<QWidget*>(QLatin1String(name));
        EXPECT_NE(frame, nullptr) << name;
        return frame ? frame->property("Color").toLongLong() : -1;
    }

    // Keys into target as a keyboard or a scanner sends them, then Enter.
    static void TypeKeys(QWidget* target, const QString& text)
    {
        for (const QChar c : text) {
            QKeyEvent key(QEvent::KeyPress, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_unknown,
                          Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &key);
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(target, &enter);
    }

    QStringList VoucherRows() { return Rows().filter(QRegularExpression(QStringLiteral("^007 "))); }

    TF605_Sign* savedSign_ = nullptr;
};

struct PointCase {
    int unit;
    float ratio;
    int cut;
    const char* shown;
};

TEST_P(SaleEditTaps, PointsOfferTheMostTheBillTakes)
{
    Sell({"000010"});   // 12,345
    OpenCardPage();
    const PointCase cases[] = {{10, 0, 0, "12,340"}, {10, 0, 5, "12,300"}, {0, 0, 0, "12,345"},
                               {10, 0.5f, 0, "6,170"}, {1, 1, 0, "12,345"}, {100, 0, 3, "12,300"}};
    for (const PointCase& c : cases) {
        gConfig.ptUnit = c.unit;
        gConfig.PtChangeRatio = c.ratio;
        gConfig.Pointcut = qint16(c.cut);
        Sale().edt_Curr1 = nullptr;
        Tap(Sale().edt_Point);
        EXPECT_EQ(Sale().edt_Point->text(), QLatin1String(c.shown))
            << "unit " << c.unit << " ratio " << c.ratio << " cut " << c.cut;
        EXPECT_EQ(Sale().edt_Curr1, Sale().edt_Point);
    }
}

TEST_P(SaleEditTaps, PrepaymentAndReceivableEditsSuggestTheirAmounts)
{
    Sell({"000010"});   // 12,345
    DM->vtb_MST.Edit();
    DM->vtb_MST.FieldByName("STOCK").SetAsCurrency(Currency(-12000));
    DM->vtb_MST.Post();
    // The deduction edits of the function panel's second page, by name and Tag.
    const auto deduction = [this](const char* name, int tag) {
        auto* e = new QLineEdit(QStringLiteral("0"), &Sale());
        e->setObjectName(QLatin1String(name));
        e->setProperty("Tag", tag);
        return e;
    };
    QLineEdit* prepay = deduction("edt_Prepay1", 2002);
    QLineEdit* paidIn = deduction("edt_Stock1", 2003);
    QLineEdit* booked = deduction("edt_StockIn1", 2004);

    Sale().edt_CardNoMouseUp(prepay);
    EXPECT_EQ(prepay->text(), QStringLiteral("12,345"));
    Sale().edt_CardNoMouseUp(paidIn);
    EXPECT_EQ(paidIn->text(), QStringLiteral("12,000")) << "the receivable without its sign";
    EXPECT_EQ(booked->text(), QStringLiteral("0"));
    Sale().edt_CardNoMouseUp(prepay);
    EXPECT_EQ(prepay->text(), QStringLiteral("24,345")) << "the bill and the receivable paid in with it";
    gConfig.ptUnit = 100;
    Sale().edt_CardNoMouseUp(Sale().edt_Point);
    // 24,300 is offered; booked as points it is capped to what the bill leaves.
    EXPECT_EQ(Sale().edt_Point->text(), QStringLiteral("12,345"));
    Sale().edt_Point->setText(QStringLiteral("0"));
    booked->setText(QStringLiteral("5"));
    Sale().edt_CardNoMouseUp(booked);
    EXPECT_EQ(booked->text(), QStringLiteral("12,345"));
    EXPECT_EQ(paidIn->text(), QStringLiteral("0"));
}

struct PointUseCase {
    const char* what;
    bool member;
    int balance;
    int maxUseRatio;
    float changeRatio;
    bool memberOnly;   // ptuseyn
    const char* typed;
    const char* shown;
    qint64 booked;     // the "005" row's amount; 0: no row
};

TEST_P(SaleEditTaps, PointsTypedOnTheCardPageAreBookedWithinTheirLimits)
{
    Sell({"000010"});   // 12,345
    OpenCardPage();
    const PointUseCase cases[] = {
        {"within the balance", true, 5000, 0, 0, false, "3,000", "3,000", 3000},
        {"above the balance", true, 5000, 0, 0, false, "8,000", "5,000", 5000},
        {"above what is left", true, 50000, 0, 0, false, "20,000", "12,345", 12345},
        {"a tenth of the bill at most", true, 5000, 10, 0, false, "3,000", "1,234", 1234},
        {"two points a won", true, 5000, 0, 2, false, "4,000", "4,000", 2000},
        {"no member where points need one", false, 0, 0, 0, true, "3,000", "0", 0},
    };
    for (const PointUseCase& c : cases) {
        SCOPED_TRACE(c.what);
        gConfig.PtMaxUseRatio = float(c.maxUseRatio);
        gConfig.PtChangeRatio = c.changeRatio;
        gConfig.ptuseyn = c.memberOnly;
        TVirtualTable& mst = DM->vtb_MST;
        mst.Edit();
        mst.FieldByName(QStringLiteral("MBR_PK")).SetAsString(c.member ? QStringLiteral("M0001") : QString());
        mst.FieldByName(QStringLiteral("POINT")).SetAsInteger(c.balance);
        mst.Post();
        Sale().edt_Point->setText(QStringLiteral("0"));   // the earlier case's row goes
        Sale().edt_Point->setText(QLatin1String(c.typed));
        EXPECT_EQ(Sale().edt_Point->text(), QLatin1String(c.shown));
        const QStringList points = Rows().filter(QRegularExpression(QStringLiteral("^005 ")));
        if (c.booked == 0) {
            EXPECT_TRUE(points.isEmpty()) << points.join(u'|').toStdString();
        } else {
            ASSERT_EQ(points.size(), 1) << Rows().join(u'|').toStdString();
            EXPECT_TRUE(points.first().endsWith(QStringLiteral(" %1 counted").arg(c.booked))) << points.first().toStdString();
        }
        EXPECT_EQ(Sale().edt_SSTED->text(), IntCmStr(Currency(c.booked)));
    }
}

TEST_P(SaleEditTaps, TheSecondTapOnTheCurrentEditOnlyLogs)
{
    Sell({"000010"});
    OpenCardPage();
    gConfig.ptUnit = 10;
    Tap(Sale().edt_Point);
    ASSERT_EQ(Sale().edt_Point->text(), QStringLiteral("12,340"));
    Sale().edt_Point->setText(QStringLiteral("1,000"));
    Tap(Sale().edt_Point);
    EXPECT_EQ(Sale().edt_Point->text(), QStringLiteral("1,000"));
    EXPECT_EQ(Trail(QStringLiteral("F601_Sale:1,000")), 1);
}

TEST_P(SaleEditTaps, TheFrameOfTheTappedAmountTurnsRed)
{
    Sell({"000010"});
    OpenCardPage();
    Tap(Sale().edt_CardAmt);
    EXPECT_EQ(FrameColour("Panel69"), kRed);
    for (const char* other : {"Panel1111", "Panel186", "Panel173"})
        EXPECT_EQ(FrameColour(other), kBlue) << other;
    EXPECT_EQ(Sale().edt_CardAmt->text(), QStringLiteral("12,345")) << "the card amount is what is left";

    Tap(Sale().EDT_DUTCH);
    EXPECT_EQ(FrameColour("Panel173"), kRed);
    EXPECT_EQ(FrameColour("Panel69"), kBlue);
}

TEST_P(SaleEditTaps, CardAndBuyerNumbersStayOutOfTheLog)
{
    Sell({"000010"});
    OpenCardPage();
    Sale().edt_CardInfo->setText(QStringLiteral("9410123456789012"));
    Tap(Sale().edt_CardInfo);
    EXPECT_EQ(Sale().edt_Curr1, Sale().edt_CardInfo);
    EXPECT_EQ(Trail(QStringLiteral("F601_Sale:")), 1);
    for (const QString& line : LogLines())
        EXPECT_FALSE(line.contains(QStringLiteral("9410123456789012"))) << line.toStdString();
}

TEST_P(SaleEditTaps, WithoutAPadPortTheBuyerIsNotAsked)
{
    gConfig.VANSignPort[gConfig.VANIndex].clear();
    ShowCashPage(4000, 4000);
    Tap(Sale().edt_CashCust);
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              QStringList{QStringLiteral("전자서명패드가 설정되지 않아 고객정보 입력을 요청 할 수 없습니다!")});
}

TEST_P(SaleEditTaps, TheNumberKeyedOnThePadLandsInTheEditOfThePageShowing)
{
    gConfig.VANSignPort[gConfig.VANIndex] = QStringLiteral("COM5");
    TF605_Sign sign;
    F605_Sign = &sign;
    const auto keyOnPad = [&sign](const QString& digits) {
        ASSERT_TRUE(sign.isVisible());
        ASSERT_EQ(sign.gbSignMode, 1);
        for (const QChar c : digits)
            Tap(NumPad::Key(&sign, c.digitValue()));
        Tap(sign.TavroImgBtn1);   // 확인
    };

    ShowCashPage(4000, 4000);
    Tap(Sale().edt_CashCust);
    keyOnPad(QStringLiteral("01012345678"));
    EXPECT_EQ(Sale().edt_CashCust->text(), QStringLiteral("01012345678"));
    EXPECT_FALSE(sign.isVisible());

    // The clear key on the customer page's telephone edit asks again.
    Sale().pgc_SaleMenu->setCurrentIndex(1);
    Sale().edt_Tel->setText(QStringLiteral("02"));
    Sale().edt_Curr1 = Sale().edt_Tel;
    Press(Sale().pnl_NumPad, NumPad::tagClear);
    keyOnPad(QStringLiteral("01099998888"));
    EXPECT_EQ(Sale().edt_Tel->text(), QStringLiteral("010-9999-8888"));
    for (const QString& line : LogLines()) {
        EXPECT_FALSE(line.contains(QStringLiteral("12345678"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral("99998888"))) << line.toStdString();
    }
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{});
}

TEST_P(SaleEditTaps, AScannedVoucherIsBookedOnce)
{
    Sell({"000010", "000006"});   // 16,345
    // A fixed voucher's code inside a longer scan, ended by Enter.
    TypeKeys(Sale().edt_CashBarCode, QStringLiteral(";9999999999412?"));   // 1만원상품권
    ASSERT_EQ(VoucherRows().size(), 1) << Rows().join(u'|').toStdString();
    EXPECT_TRUE(VoucherRows().first().endsWith(QStringLiteral(" 10000 counted"))) << VoucherRows().first().toStdString();
    EXPECT_TRUE(Sale().edt_CashBarCode->text().isEmpty());
    EXPECT_TRUE(Sale().psCardNoTmp.isEmpty());
    EXPECT_TRUE(Sale().psCardNo.isEmpty());

    // A scanner that sends no Enter: the code is booked as it forms.
    for (const QChar c : QStringLiteral("99999999970")) {   // 2만원상품권
        QKeyEvent key(QEvent::KeyPress, Qt::Key_0 + c.digitValue(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(Sale().edt_CashBarCode, &key);
    }
    EXPECT_EQ(VoucherRows().size(), 2) << Rows().join(u'|').toStdString();
    EXPECT_TRUE(Sale().edt_CashBarCode->text().isEmpty());
}

TEST_P(SaleEditTaps, VouchersComeBeforePoints)
{
    Sell({"000001", "000006"});
    Sale().edt_Point->setText(QStringLiteral("1,000"));
    TypeKeys(Sale().edt_CashBarCode, QStringLiteral("12345"));
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("상품권 먼저 사용후 포인트를 사용 하세요...")});
    EXPECT_EQ(VoucherRows(), QStringList{});
    EXPECT_TRUE(Sale().psCardNoTmp.isEmpty()) << "the refused code must not run into the next one";
    EXPECT_TRUE(Sale().edt_CashBarCode->text().isEmpty());
}

TEST_P(SaleEditTaps, TheInstalmentChoiceGivesTheFocusBackToTheCardNumber)
{
    Sell({"000010"});
    OpenCardPage();
    Sale().edt_CardAmt->setFocus();
    Sale().cbx_CardMonth->setCurrentIndex(2);
    emit Sale().cbx_CardMonth->activated(2);
    EXPECT_EQ(Sale().focusWidget(), Sale().edt_CardInfo);
}

KV_DATABASE_TEST_SUITE(SaleEditTaps);

} // namespace
