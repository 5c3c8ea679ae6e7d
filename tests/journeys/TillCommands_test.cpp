// The counter's commands of the sale screen's sub menu as staff press them in
// the running till: an item registered at an empty item button that then
// rings up and is sold, cup deposits on the bill, and the remaining-stock
// counters taken from the bill.
#include "Journey.h"

#include "platform/CodePage.h"

#include <QDeadlineTimer>

namespace {

class TillCommands : public Journey {
protected:
    // Opens the sub menu and presses its button n (0 .. 19).
    void SubMenu(int n)
    {
        till.Press(QStringLiteral("F601_Sale/TavroTrnBtn5"));
        till.Press(QStringLiteral("F601_Sale/ttb_Sub%1").arg(n));
    }

    // Completes the bill in cash and answers the guest window.
    void Complete()
    {
        till.Press(QStringLiteral("F601_Sale/tib_Sst2"));
        till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
    }
};

TEST_F(TillCommands, AnItemRegisteredAtAnEmptyButtonRingsUpAndSells)
{
    StartTill();
    LogIn();   // the manager, who may register items
    OpenSales();
    SubMenu(15);   // 제품등록
    ASSERT_TRUE(till.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"),
                               QStringLiteral("제품을 등록할 버튼의 위치를 선택 하여 주세요.")));
    ASSERT_TRUE(till.Gone(QStringLiteral("TF401_Dialog"))) << "the notice closes by itself";
    till.Press(QStringLiteral("F601_Sale/pnl_Items/btn_Items10"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F712_ItemReg"))) << till.Windows().join(u", ").toStdString();
    till.Type(QStringLiteral("소금롤빵"), QStringLiteral("F712_ItemReg/ed_item"));
    till.Type(QStringLiteral("3500"), QStringLiteral("F712_ItemReg/edt_imprc1"));
    till.Press(QStringLiteral("F712_ItemReg/btn_Shopcall"));
    ASSERT_TRUE(till.Gone(QStringLiteral("F712_ItemReg")));

    // The dialog closes before the item is stored.
    const TRows item = Eventually([this] {
        return till.Rows(QStringLiteral("SELECT IMITNB, IMPRC1, IMSEQ, IMLDAN, LOCAL_UPDATEGBN FROM F0200 "
                                        "WHERE IMNAME = '소금롤빵'"));
    });
    ASSERT_EQ(item.size(), 1);
    EXPECT_EQ(item.first().value(QStringLiteral("IMSEQ")).toInt(), 10);
    EXPECT_EQ(item.first().value(QStringLiteral("IMPRC1")).toInt(), 3500);
    EXPECT_EQ(item.first().value(QStringLiteral("IMLDAN")).toString(), QStringLiteral("EA"));
    EXPECT_EQ(item.first().value(QStringLiteral("LOCAL_UPDATEGBN")).toString(), QStringLiteral("1"));
    const QString code = item.first().value(QStringLiteral("IMITNB")).toString();
    EXPECT_FALSE(code.startsWith(u'7'));

    Ring(QStringLiteral("소금롤빵"));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_BILLAMT"), QStringLiteral("3,500")))
        << till.Text(QStringLiteral("F601_Sale/edt_BILLAMT")).toStdString();
    Complete();
    const TRows lines = Eventually([this] { return office.Rows(QStringLiteral("SELECT SDITNB, SDQTY FROM F4101")); });
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.first().value(QStringLiteral("SDITNB")).toString(), code);
    EXPECT_TRUE(PrintedUntilCut().contains(CodePage::toCp949(QStringLiteral("소금롤빵"))));
}

TEST_F(TillCommands, CupDepositsAreSoldAndRefundedOnTheBill)
{
    StartTill();
    LogIn();
    OpenSales();
    Ring(QStringLiteral("에스프레소"));
    SubMenu(9);   // 환경분담금
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F614_EnviTax/btn_Envi1"), QStringLiteral("일회용컵 보증금")));
    till.Press(QStringLiteral("F614_EnviTax/btn_Envi1"));
    till.Press(QStringLiteral("F614_EnviTax/btn_Envi1"));
    till.Press(QStringLiteral("F614_EnviTax/btn_Envi2"));
    till.Press(QStringLiteral("F614_EnviTax/btn_Return"));
    till.Press(QStringLiteral("F614_EnviTax/btn_Return"));   // a bottle given back
    till.Press(QStringLiteral("F614_EnviTax/btn_Ok"));
    ASSERT_TRUE(till.Gone(QStringLiteral("F614_EnviTax")));
    // 4,000 + 2 x 300 - 1 x 100
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_BILLAMT"), QStringLiteral("4,500")))
        << till.Text(QStringLiteral("F601_Sale/edt_BILLAMT")).toStdString();
    Complete();
    const TRows lines = Eventually(
        [this] { return office.Rows(QStringLiteral("SELECT SDITNB, SDQTY FROM F4101 ORDER BY SDITNB")); });
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1].value(QStringLiteral("SDITNB")).toString(), QStringLiteral("9001"));
    EXPECT_EQ(lines[1].value(QStringLiteral("SDQTY")).toInt(), 2);
    EXPECT_EQ(lines[2].value(QStringLiteral("SDITNB")).toString(), QStringLiteral("9002"));
    EXPECT_EQ(lines[2].value(QStringLiteral("SDQTY")).toInt(), -1);
    EXPECT_TRUE(PrintedUntilCut().contains(CodePage::toCp949(QStringLiteral("일회용컵 보증금"))));
}

TEST_F(TillCommands, CountStartKeepsTheBillsQuantitiesAsRemainingStock)
{
    StartTill();
    LogIn();
    OpenSales();
    Ring(QStringLiteral("에스프레소"));
    Ring(QStringLiteral("에스프레소"));
    Ring(QStringLiteral("콜드브루"));
    SubMenu(10);   // 카운트시작
    // The command's trail comes once it has run to its end.
    const QDeadlineTimer deadline(15000);
    while (!till.Log().contains(QStringLiteral("F601_Sale:카운트시작")) && !deadline.hasExpired())
        QThread::msleep(50);
    ASSERT_TRUE(till.Log().contains(QStringLiteral("F601_Sale:카운트시작")));
    const TRows counters = till.Rows(QStringLiteral("SELECT ITMCD, ACOUNT FROM TBLSTC WHERE ATYPE = 0 ORDER BY ITMCD"));
    ASSERT_EQ(counters.size(), 2);
    EXPECT_EQ(counters[0].value(QStringLiteral("ITMCD")).toString(), QStringLiteral("1002"));
    EXPECT_EQ(counters[0].value(QStringLiteral("ACOUNT")).toInt(), 2);
    EXPECT_EQ(counters[1].value(QStringLiteral("ACOUNT")).toInt(), 1);
}

}  // namespace
