// The customer's pad during a sale (our signature window stands in for the
// device): the cash-receipt number typed on the pad and the receipt
// approved through our KIS simulator, and the OK Cashbag password asked on
// the pad. The digits never reach the log.
#include "Journey.h"

namespace {

const QString kBuyer = QStringLiteral("01055501234");

class SignPad : public Journey {
protected:
    void PadDigits(const QString& digits)
    {
        for (const QChar d : digits)
            till.Press(QStringLiteral("F605_Sign/TavroImgBtn_%1").arg(d.digitValue()));
    }
};

TEST_F(SignPad, TheBuyersNumberIsTypedOnThePadForTheCashReceipt)
{
    StartTill();
    LogIn();
    OpenSales();
    Ring(QStringLiteral("에스프레소"));
    till.Press(QStringLiteral("F601_Sale/tib_Sst1"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/pnl_Cash")));
    till.Press(QStringLiteral("F601_Sale/edt_CashCust"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F605_Sign/edt_Number"))) << till.Windows().join(u", ").toStdString();
    till.Grab(QStringLiteral("F605_Sign"), till.Home() + QStringLiteral("/pad_number.png"));
    PadDigits(kBuyer);
    till.Press(QStringLiteral("F605_Sign/TavroImgBtn1"));   // 확인
    ASSERT_TRUE(till.Gone(QStringLiteral("F605_Sign")));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_CashCust"), kBuyer));

    till.Press(QStringLiteral("F601_Sale/tib_CashRequest"));
    if (till.Shows(QStringLiteral("F621_TblCustInfo"), 5000))
        till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
    Eventually([this] { return office.Rows(QStringLiteral("SELECT * FROM F4100")); });
    const TRows receipt = office.Rows(QStringLiteral("SELECT SSAMT, SSYINB FROM F4102 WHERE SSKYTY = '002'"));
    ASSERT_EQ(receipt.size(), 1) << till.Log().toStdString();
    EXPECT_EQ(receipt.first().value(QStringLiteral("SSAMT")).toInt(), 4000);
    EXPECT_FALSE(receipt.first().value(QStringLiteral("SSYINB")).toString().isEmpty()) << "approved";
    EXPECT_FALSE(till.Log().contains(kBuyer)) << "the buyer's number in the log";
}

TEST_F(SignPad, TheOKCashbagPasswordIsAskedOnThePad)
{
    StartTill();
    LogIn();
    OpenSales();
    Ring(QStringLiteral("에스프레소"));
    till.Press(QStringLiteral("F601_Sale/tib_Sst1"));
    till.Press(QStringLiteral("F601_Sale/btn_OKCash"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F607_OKCash")));
    till.Press(QStringLiteral("F607_OKCash/edt_Pass"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F605_Sign/edt_Number"))) << till.Windows().join(u", ").toStdString();
    PadDigits(QStringLiteral("7391"));
    till.Press(QStringLiteral("F605_Sign/TavroImgBtn1"));
    ASSERT_TRUE(till.Gone(QStringLiteral("F605_Sign")));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F607_OKCash/edt_Pass"), QStringLiteral("7391")));
    till.Press(QStringLiteral("F607_OKCash/TavroTrnBtn3"));
    ASSERT_TRUE(till.Gone(QStringLiteral("F607_OKCash")));
    EXPECT_FALSE(till.Log().contains(QStringLiteral("7391"))) << "the password in the log";
}

}  // namespace
