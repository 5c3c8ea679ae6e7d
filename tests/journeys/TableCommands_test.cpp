// The restaurant till's map commands beyond ordering (terminal 11): a paid
// table's sale recalculated from the map's 영수증 (the sale returned, its
// dishes charged again at the table without a second kitchen ticket), the
// table pop-up's member search, and the map's sub menu.
#include "Journey.h"

#include "platform/CodePage.h"

#include <QDeadlineTimer>
#include <QFile>

namespace {

class TableCommands : public Journey {
protected:
    void SetUp() override
    {
        Journey::SetUp();
        if (HasFatalFailure())
            return;
        till.Install(office.Port(), office.TerminalKey(), office.UpdatePublicKey(), QStringLiteral("11"));
        ASSERT_TRUE(kitchen.valid());
        till.AssignPort(QStringLiteral("COM2"), kitchen.slave());
        QFile install(till.Home() + QStringLiteral("/install.ini"));
        ASSERT_TRUE(install.open(QIODevice::Append));
        install.write("LinkRole=2\n");
    }

    // Whatever the kitchen printer received so far, waited for a moment.
    QByteArray KitchenBytes(int waitMs)
    {
        const QDeadlineTimer deadline(waitMs);
        while (!deadline.hasExpired()) {
            kitchen.readAvailable();
            QThread::msleep(50);
        }
        return kitchen.received();
    }

    void OpenMap()
    {
        StartTill();
        LogIn();
        OpenSales(QStringLiteral("100000"), QStringLiteral("F604_Table"));
    }

    // Table 3 opened for two guests with 에스프레소 and 콜드브루 (9,000),
    // the round saved without printing.
    void OrderAtTable3()
    {
        till.Press(QStringLiteral("F604_Table/tile_1_3"));
        till.Press(QStringLiteral("F621_TblCustInfo/edt_People"));
        till.Type(QStringLiteral("2"), QStringLiteral("F621_TblCustInfo/edt_People"));
        till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
        ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale")));
        Ring(QStringLiteral("에스프레소"));
        Ring(QStringLiteral("콜드브루"));
        till.Press(QStringLiteral("F601_Sale/TavroTrnBtn3"));
        till.Press(QStringLiteral("F610_PRINTOPTION/BTN_NO"));
        ASSERT_TRUE(till.Gone(QStringLiteral("F601_Sale")));
        ASSERT_EQ(Eventually([this] { return Header(); }).size(), 1);
    }

    // 완료 on the table's pop-up: paid in cash, stored at the head office.
    void PayTable3(int sales)
    {
        till.Press(QStringLiteral("F604_Table/tile_1_3"));
        till.Press(QStringLiteral("F604_POPUPMENU/BTN_END"));
        QStringList asked;   // the change due, and what a paid recalculation asks
        AnswerUntil(QStringLiteral("F604_Table"), &asked);
        const TRows stored = Eventually([this, sales] {
            const TRows rows = Sales();
            return rows.size() >= sales ? rows : TRows{};
        });
        ASSERT_EQ(stored.size(), sales) << "asked: " << asked.join(u'|').toStdString();
    }

    TRows Header() const
    {
        return till.Rows(QStringLiteral("SELECT CUST_CNT, BILL_AMT, MBR_PK FROM TBLMST WHERE FL_NO = 1 AND TBL_NO = 3"));
    }
    TRows Lines() const
    {
        return till.Rows(QStringLiteral("SELECT ITEM_NAME, ITEM_QTY FROM TBLDTL WHERE FL_NO = 1 AND TBL_NO = 3 "
                                        "ORDER BY ITEM_SEQ"));
    }
    TRows Sales() { return office.Rows(QStringLiteral("SELECT SHNUMB, SHPNTY, SHAMT, SHMENUMB FROM F4100 ORDER BY SHNUMB")); }

    Pty kitchen;
};

TEST_F(TableCommands, APaidTableIsRecalculatedAndChargedAgainAtItsTable)
{
    OpenMap();
    ASSERT_NO_FATAL_FAILURE(OrderAtTable3());
    ASSERT_NO_FATAL_FAILURE(PayTable3(1));
    PrintedUntilCut();   // the sale's receipt
    const qsizetype kitchenBefore = KitchenBytes(500).size();

    // 테이블 내역: the bill settled online, read from the head office.
    till.Press(QStringLiteral("F604_Table/BTN_SETTINFO"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F622_TblSettInfo")));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F622_TblSettInfo/lb_Order"), QStringLiteral("1건 <9,000원>")))
        << till.Text(QStringLiteral("F622_TblSettInfo/lb_Order")).toStdString();
    till.Press(QStringLiteral("F622_TblSettInfo/TavroTrnBtn1"));
    ASSERT_TRUE(till.Gone(QStringLiteral("F622_TblSettInfo")));

    // 영수증 on the map, 재계산 on the paid sale.
    till.Press(QStringLiteral("F604_Table/BTN_RECIPTBILL"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F608_Receipt")));
    till.Press(QStringLiteral("F608_Receipt/TavroImgBtn2"));
    QStringList asked;
    AnswerUntil(QStringLiteral("F601_Sale"), &asked);
    EXPECT_TRUE(asked.contains(QStringLiteral(
        "매출번호 : 1, 결제금액 : 9,000 결제건을 반품하고 판매창으로 이동하겠습니까?")))
        << asked.join(u'\n').toStdString();
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/pnn_BILL_AMT"), QStringLiteral("9,000")))
        << "the returned sale's dishes wait to be charged";

    // The sale is returned at once: stored as 010 and its receipt printed.
    const TRows returned = Eventually([this] {
        const TRows rows = Sales();
        return rows.size() >= 2 ? rows : TRows{};
    });
    ASSERT_EQ(returned.size(), 2);
    EXPECT_EQ(returned[1].value(QStringLiteral("SHPNTY")).toString(), QStringLiteral("010"));
    EXPECT_EQ(returned[1].value(QStringLiteral("SHAMT")).toInt(), -9000);
    EXPECT_EQ(returned[1].value(QStringLiteral("SHMENUMB")).toInt(), 1);
    const QByteArray receipt = PrintedUntilCut();
    EXPECT_TRUE(receipt.contains(CodePage::toCp949(QStringLiteral("반품")))) << "the return's receipt";

    // Kept at the table: the dishes are the table's order again, and the
    // kitchen hears nothing of them (they were cooked).
    till.Press(QStringLiteral("F601_Sale/TavroTrnBtn3"));
    till.Press(QStringLiteral("F610_PRINTOPTION/BTN_YES"));
    ASSERT_TRUE(till.Gone(QStringLiteral("F601_Sale")));
    const TRows header = Eventually([this] { return Header(); });
    ASSERT_EQ(header.size(), 1);
    EXPECT_EQ(header.first().value(QStringLiteral("BILL_AMT")).toDouble(), 9000);
    const TRows lines = Lines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].value(QStringLiteral("ITEM_NAME")).toString(), QStringLiteral("에스프레소"));
    EXPECT_EQ(KitchenBytes(1500).size(), kitchenBefore) << "no kitchen ticket for a recalculated sale";

    // Paid again: a new sale of the same amount.
    ASSERT_NO_FATAL_FAILURE(PayTable3(3));
    const TRows sales = Sales();
    EXPECT_EQ(sales[2].value(QStringLiteral("SHPNTY")).toString(), QStringLiteral("001"));
    EXPECT_EQ(sales[2].value(QStringLiteral("SHAMT")).toInt(), 9000);
    EXPECT_TRUE(till.Log().contains(QStringLiteral("TF608_Receipt:재계산")));
}

TEST_F(TableCommands, ATablesMemberSearchAndTheSubMenu)
{
    OpenMap();
    OrderAtTable3();

    // 고객찾기: the sale screen on the table's order for its member search; the
    // member's card scanned there goes onto the table's order, and closing the
    // screen brings the pop-up back, the lines as they were.
    till.Press(QStringLiteral("F604_Table/tile_1_3"));
    till.Press(QStringLiteral("F604_POPUPMENU/BTN_CUSTOMER"));
    AnswerUntil(QStringLiteral("F601_Sale"));
    ASSERT_TRUE(till.Gone(QStringLiteral("TF401_Dialog"), 10000));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/pnn_BILL_AMT"), QStringLiteral("9,000")));
    till.Type(QStringLiteral("9999000000017"), QStringLiteral("F601_Sale/tgd_SaleItems"));   // the demo member's card
    till.Key(QStringLiteral("Return"), QStringLiteral("F601_Sale/tgd_SaleItems"));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/lb_CustName"), QStringLiteral("김하늘")))
        << till.Text(QStringLiteral("F601_Sale/lb_CustName")).toStdString();
    till.Press(QStringLiteral("F601_Sale/TavroTrnBtn3"));
    ASSERT_TRUE(till.Gone(QStringLiteral("F601_Sale")));
    ASSERT_TRUE(till.Shows(QStringLiteral("F604_POPUPMENU"))) << "the pop-up again for the same table";
    EXPECT_TRUE(till.Text(QStringLiteral("F604_POPUPMENU/LBL_TABLENAME")).contains(QStringLiteral("3")));
    till.Press(QStringLiteral("F604_POPUPMENU/TavroTrnBtn1"));
    ASSERT_TRUE(till.Gone(QStringLiteral("F604_POPUPMENU")));
    const TRows header = Header();
    ASSERT_EQ(header.size(), 1);
    EXPECT_EQ(header.first().value(QStringLiteral("BILL_AMT")).toDouble(), 9000);
    EXPECT_FALSE(header.first().value(QStringLiteral("MBR_PK")).toString().isEmpty()) << "the member on the order";
    EXPECT_EQ(Lines().size(), 2);
    EXPECT_TRUE(till.Log().contains(QStringLiteral("TF604_POPUPMENU:고객찾기")));

    // 기타메뉴 → 테이블매출: the sales state with the open table.
    till.Press(QStringLiteral("F604_Table/btn_SubMenu"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F604_Table/ttb_Sub1")));
    till.Press(QStringLiteral("F604_Table/ttb_Sub1"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F623_TblSettState")));
    // The open table's 9,000 with its VAT taken off once.
    const std::pair<const char*, const char*> open[] = {
        {"lb_Open1", "8,182"}, {"lb_Open2", "818"}, {"lb_Open3", "9,000"}, {"lb_Open7", "8,182"}};
    for (const auto& [label, shown] : open)
        EXPECT_EQ(till.Text(QStringLiteral("F623_TblSettState/") + QLatin1String(label)), QLatin1String(shown)) << label;
    till.Grab(QStringLiteral("F623_TblSettState"), till.Home() + QStringLiteral("/settstate.png"));
    till.Press(QStringLiteral("F623_TblSettState/TavroTrnBtn1"));
    ASSERT_TRUE(till.Gone(QStringLiteral("F623_TblSettState")));
    EXPECT_FALSE(till.Shows(QStringLiteral("F604_Table/ttb_Sub1"), 500)) << "the sub menu closed";
    EXPECT_TRUE(till.Log().contains(QStringLiteral("TF604_Table:테이블매출")));
}

}  // namespace
