// The customer's pad on the sale screen: a tap on the cash page's buyer edit
// asks the customer for the cash-receipt number on the pad; the number lands
// in the edit and never in the log; without a pad port the staff are told.
#include "SaleCashFixture.h"

#include "config/MyConfig.h"
#include "payment/ui/u605_Sign.h"
#include "controls/NumPad.h"
#include "platform/ModalAnswers.h"

#include <QTest>

namespace {

class SaleSignPad : public SaleCashTest {
protected:
    void SetUp() override
    {
        SaleCashTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        saved_ = F605_Sign;
        pad_ = std::make_unique<TF605_Sign>();
        F605_Sign = pad_.get();
        gConfig.VANSignPort[0] = QStringLiteral("COM5");
    }
    void TearDown() override
    {
        F605_Sign = saved_;
        pad_.reset();
        SaleCashTest::TearDown();
    }

    void TapBuyer()
    {
        Sale().edt_Curr1 = nullptr;
        QTest::mouseClick(Sale().edt_CashCust, Qt::LeftButton);
    }

    TF605_Sign& Pad() { return *pad_; }

private:
    TF605_Sign* saved_ = nullptr;
    std::unique_ptr<TF605_Sign> pad_;
};

TEST_P(SaleSignPad, TheBuyersNumberIsTypedOnThePadAndNeverLogged)
{
    Sell({"000006"});
    Sale().lf_showwindow_cash();
    TapBuyer();
    ASSERT_TRUE(Pad().isVisible()) << "the pad asks the customer";
    EXPECT_EQ(Pad().gbSignMode, 1);
    for (QChar c : QStringLiteral("01098765432"))
        Tap(NumPad::Key(&Pad(), c.digitValue()));
    Tap(Pad().TavroImgBtn1);
    EXPECT_EQ(Sale().edt_CashCust->text(), QStringLiteral("01098765432"));
    EXPECT_FALSE(Pad().isVisible());
    for (const QString& line : LogLines())
        EXPECT_FALSE(line.contains(QStringLiteral("0109876"))) << line.toStdString();
}

TEST_P(SaleSignPad, WithoutAPadPortTheStaffAreTold)
{
    gConfig.VANSignPort[0].clear();
    Sell({"000006"});
    Sale().lf_showwindow_cash();
    ModalAnswers::Script script;
    TapBuyer();
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              QStringList{QStringLiteral("전자서명패드가 설정되지 않아 고객정보 입력을 요청 할 수 없습니다!")});
    EXPECT_FALSE(Pad().isVisible());
}

} // namespace

KV_DATABASE_TEST_SUITE(SaleSignPad);
