// The counter's commands as staff press them in the running till: the last
// receipt printed again, a table's order taken and paid from the counter,
// a set edited and stored, and the ordering program that is not installed.
#include "Journey.h"

namespace {

class CounterCommands : public Journey {
protected:
    void SetUp() override
    {
        Journey::SetUp();
        // The shop puts the commands on the last buttons of the sub menu.
        office.Write(QStringLiteral("UPDATE F0000 SET FBST17 = 829, FBSN17 = '직전영수증출력', "
                                    "FBST18 = 812, FBSN18 = '세트설정', FBST19 = 801, FBSN19 = '발주입출고'"));
    }

    // Opens the sub menu and presses its button n (0 .. 19).
    void SubMenu(int n)
    {
        till.Press(QStringLiteral("F601_Sale/TavroTrnBtn5"));
        till.Press(QStringLiteral("F601_Sale/ttb_Sub%1").arg(n));
    }

    void WaitForTrail(const QString& line)
    {
        Eventually([&] { return till.Log().contains(line) ? TRows{QVariantMap{}} : TRows{}; });
    }
};

TEST_F(CounterCommands, TheLastReceiptIsPrintedAgain)
{
    StartTill();
    LogIn();
    OpenSales();
    Ring(QStringLiteral("에스프레소"));
    Ring(QStringLiteral("콜드브루"));
    till.Press(QStringLiteral("F601_Sale/tib_Sst2"));
    till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
    ASSERT_FALSE(PrintedUntilCut().isEmpty());

    SubMenu(16);   // 직전영수증출력
    // The same bytes as the reprint from the past receipts.
    ExpectGolden(PrintedUntilCut(), QStringLiteral("reprint"));
    WaitForTrail(QStringLiteral("F601_Sale:직전영수증출력"));
    EXPECT_TRUE(till.Log().contains(QStringLiteral("F601_Sale:직전영수증출력")));
    EXPECT_EQ(office.Count(QStringLiteral("F4100")), 1) << "a reprint stores nothing";
}

TEST_F(CounterCommands, ATableIsOrderedAndPaidFromTheCounter)
{
    StartTill();
    LogIn();
    OpenSales();
    // The table map over the sale screen; a free table for two.
    till.Press(QStringLiteral("F601_Sale/tib_table"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F604_Table/tile_1_3"))) << till.Windows().join(u',').toStdString();
    till.Press(QStringLiteral("F604_Table/tile_1_3"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F621_TblCustInfo/edt_People")));
    till.Press(QStringLiteral("F621_TblCustInfo/edt_People"));
    till.Type(QStringLiteral("2"), QStringLiteral("F621_TblCustInfo/edt_People"));
    till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
    ASSERT_TRUE(till.Gone(QStringLiteral("F604_Table"))) << "the table's bill comes to the sale screen";
    Ring(QStringLiteral("에스프레소"));
    Ring(QStringLiteral("콜드브루"));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_BILLAMT"), QStringLiteral("9,000")));

    // The same key keeps the table's order and clears the screen.
    till.Press(QStringLiteral("F601_Sale/tib_table"));
    const TRows lines = Eventually([this] {
        return till.Rows(QStringLiteral("SELECT ITEM_NAME, CLOSE_NO FROM TBLDTL WHERE FL_NO = 1 AND TBL_NO = 3 "
                                        "ORDER BY ITEM_SEQ"));
    });
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].value(QStringLiteral("ITEM_NAME")).toString(), QStringLiteral("에스프레소"));
    EXPECT_EQ(lines[1].value(QStringLiteral("CLOSE_NO")).toInt(), 1);
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_BILLAMT"), QStringLiteral("0")));
    WaitForTrail(QStringLiteral("F601_Sale:테이블주문"));

    // Paid in cash: the table's pop-up hands its bill to the cash page.
    till.Press(QStringLiteral("F601_Sale/tib_table"));
    till.Press(QStringLiteral("F604_Table/tile_1_3"));
    till.Press(QStringLiteral("F604_POPUPMENU/BTN_CASH"));
    ASSERT_TRUE(till.Gone(QStringLiteral("F604_Table")));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_BILLAMT"), QStringLiteral("9,000")));
    till.Press(QStringLiteral("F601_Sale/tib_Sst2"));
    till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
    const TRows sales = Eventually([this] { return office.Rows(QStringLiteral("SELECT SHAMT FROM F4100")); });
    ASSERT_EQ(sales.size(), 1);
    EXPECT_EQ(sales.first().value(QStringLiteral("SHAMT")).toInt(), 9000);
    const TRows freed = Eventually([this] {
        return till.Count(QStringLiteral("TBLDTL"), QStringLiteral("FL_NO = 1 AND TBL_NO = 3")) == 0
            ? TRows{QVariantMap{}} : TRows{};
    });
    EXPECT_FALSE(freed.isEmpty()) << "the paid table is free again";
}

TEST_F(CounterCommands, TheCountersBillIsParkedAtAFreeTable)
{
    StartTill();
    LogIn();
    OpenSales();
    Ring(QStringLiteral("에스프레소"));
    Ring(QStringLiteral("콜드브루"));
    till.Press(QStringLiteral("F601_Sale/tib_table"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F604_Table/tile_1_4"))) << till.Windows().join(u',').toStdString();
    till.Press(QStringLiteral("F604_Table/tile_1_4"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F621_TblCustInfo/edt_People")));
    till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
    ASSERT_TRUE(till.Gone(QStringLiteral("F604_Table")));
    const TRows lines = Eventually([this] {
        return till.Rows(QStringLiteral("SELECT ITEM_NAME, CLOSE_NO FROM TBLDTL WHERE FL_NO = 1 AND TBL_NO = 4 "
                                        "ORDER BY ITEM_SEQ"));
    });
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].value(QStringLiteral("ITEM_NAME")).toString(), QStringLiteral("에스프레소"));
    EXPECT_EQ(lines[1].value(QStringLiteral("CLOSE_NO")).toInt(), 1) << "sent to the kitchen";
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_BILLAMT"), QStringLiteral("0")))
        << "the counter's bill is empty again";
    EXPECT_EQ(till.Windows().filter(QStringLiteral("F601_Sale")).size(), 1) << "no second sale screen";
}

TEST_F(CounterCommands, ASetIsEditedAndStored)
{
    StartTill();
    LogIn();   // the manager, who may change items
    OpenSales();
    SubMenu(17);   // 세트설정
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/pnl_EditItems")));
    till.Press(QStringLiteral("F601_Sale/tib_GuideBtn"));   // 세트 선택
    till.Press(QStringLiteral("F601_Sale/pnl_TypeA/text=세트"));
    till.Press(QStringLiteral("F601_Sale/pnl_TypeB/text=세트메뉴"));
    Ring(QStringLiteral("브런치세트"));   // the button shows the short name
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_SetItmName"), QStringLiteral("브런치 세트")));

    // The drinks group: its three components come onto the bill; the last goes.
    till.Press(QStringLiteral("F601_Sale/TavroGrid7"), QPoint(100, 40));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_SubSetName"), QStringLiteral("음료 선택")));
    till.Press(QStringLiteral("F601_Sale/tib_SetDelete"));
    till.Press(QStringLiteral("F601_Sale/edt_SetPrice"));
    for (int n = 0; n < 6; ++n)
        till.Key(QStringLiteral("Backspace"), QStringLiteral("F601_Sale/edt_SetPrice"));
    till.Type(QStringLiteral("13000"), QStringLiteral("F601_Sale/edt_SetPrice"));
    till.Press(QStringLiteral("F601_Sale/tib_SetSave"));
    Confirm(QStringLiteral("편집중인 내역을 저장하시겠습니까?"), QStringLiteral("세트가 저장되었습니다."));

    const TRows price = Eventually([this] {
        return till.Rows(QStringLiteral("SELECT IMPRC1 FROM F0200 WHERE IMITNB = '5001' AND LOCAL_UPDATEGBN = '2'"));
    });
    ASSERT_EQ(price.size(), 1);
    EXPECT_EQ(price.first().value(QStringLiteral("IMPRC1")).toInt(), 13000);
    const TRows drinks = till.Rows(QStringLiteral("SELECT ISGUCD FROM F0282 WHERE ISITNB = '5001' AND ISSEQ = 1 "
                                                  "ORDER BY ISCSEQ"));
    ASSERT_EQ(drinks.size(), 2) << "one drink less";
    EXPECT_EQ(till.Count(QStringLiteral("F0282"), QStringLiteral("ISITNB = '5001' AND ISSEQ = 2")), 3)
        << "the bread group stays as it was";
    EXPECT_EQ(till.Count(QStringLiteral("F0281"), QStringLiteral("IDITNB = '5001'")), 2);
}

TEST_F(CounterCommands, TheOrderingProgramThatIsNotInstalledIsSaidSo)
{
    StartTill();
    LogIn();
    OpenSales();
    SubMenu(18);   // 발주입출고
    Noted(QStringLiteral("발주입출고 프로그램이 설치되어 있지 않습니다. 관리자에게 설치를 요청해주세요."));
    EXPECT_FALSE(till.Log().contains(QStringLiteral("F601_Sale:발주입출고")));
}

}  // namespace
