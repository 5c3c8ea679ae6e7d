// A table paid in two parts at the restaurant till (terminal 11): the
// table's pop-up (부분결재) opens its order on the part-payment page with
// every line set aside; the espresso comes back and is paid at once, and the
// table keeps the rest as its open order; then the rest is paid the same way.
// Each part is a sale of its own; the table is free after the second.
#include "Journey.h"

#include <QFile>

namespace {

class TablePartPayment : public Journey {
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

    // The head office's sales once there are `count` of them.
    TRows Sales(int count)
    {
        return Eventually([this, count] {
            const TRows rows = office.Rows(QStringLiteral("SELECT SHNUMB, SHAMT FROM F4100 ORDER BY SHNUMB"));
            return rows.size() >= count ? rows : TRows{};
        });
    }

    // "item code x quantity" of one stored sale's lines, and its payments.
    QStringList SoldLines(int number)
    {
        QStringList lines;
        for (const QVariantMap& row :
             office.Rows(QStringLiteral("SELECT SDITNB, SDQTY FROM F4101 WHERE SDNUMB = ? ORDER BY SDSEQ"), {number}))
            lines << row.value(QStringLiteral("SDITNB")).toString() + QStringLiteral(" x ")
                         + QString::number(row.value(QStringLiteral("SDQTY")).toInt());
        return lines;
    }
    QStringList Payments(int number)
    {
        QStringList payments;
        for (const QVariantMap& row :
             office.Rows(QStringLiteral("SELECT SSKYTY, SSAMT FROM F4102 WHERE SSNUMB = ? ORDER BY SSSEQ"), {number}))
            payments << row.value(QStringLiteral("SSKYTY")).toString() + u' '
                            + QString::number(row.value(QStringLiteral("SSAMT")).toInt());
        return payments;
    }

    // The till's stored lines of table 3, and those set aside for the part
    // payment (kept under the terminal's own place).
    QStringList TableLines(int floor, int table) const
    {
        QStringList lines;
        for (const QVariantMap& row : till.Rows(QStringLiteral("SELECT ITEM_NAME FROM TBLDTL WHERE FL_NO = ? AND "
                                                               "TBL_NO = ? ORDER BY ITEM_SEQ"),
                                                {floor, table}))
            lines << row.value(QStringLiteral("ITEM_NAME")).toString();
        return lines;
    }

    Pty kitchen;
};

TEST_F(TablePartPayment, ATableIsPaidInTwoParts)
{
    StartTill();
    LogIn();
    OpenSales(QStringLiteral("100000"), QStringLiteral("F604_Table"));
    till.Press(QStringLiteral("F604_Table/tile_1_3"));
    till.Press(QStringLiteral("F621_TblCustInfo/edt_People"));
    till.Type(QStringLiteral("2"), QStringLiteral("F621_TblCustInfo/edt_People"));
    till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale")));
    Ring(QStringLiteral("에스프레소"));
    Ring(QStringLiteral("콜드브루"));   // 4,000 + 5,000
    till.Press(QStringLiteral("F601_Sale/TavroTrnBtn3"));
    till.Press(QStringLiteral("F610_PRINTOPTION/BTN_NO"));
    ASSERT_TRUE(till.Gone(QStringLiteral("F601_Sale")));
    ASSERT_EQ(Eventually([this] {
                  return till.Rows(QStringLiteral("SELECT ITEM_NAME FROM TBLDTL WHERE FL_NO = 1 AND TBL_NO = 3"));
              }).size(),
              2);

    till.Press(QStringLiteral("F604_Table/tile_1_3"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F604_POPUPMENU/BTN_PART")));
    till.Press(QStringLiteral("F604_POPUPMENU/BTN_PART"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/TavroGrid3"))) << "the part-payment page";
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_BILLAMT"), QStringLiteral("0")))
        << till.Text(QStringLiteral("F601_Sale/edt_BILLAMT")).toStdString();

    // The first part: the espresso's line back into the bill, completed in
    // cash; the sale screen goes back to the map.
    till.Press(QStringLiteral("F601_Sale/TavroGrid3"), QPoint(100, 40));
    till.Press(QStringLiteral("F601_Sale/TavroImgBtn47"));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_BILLAMT"), QStringLiteral("4,000")))
        << till.Text(QStringLiteral("F601_Sale/edt_BILLAMT")).toStdString();
    till.Press(QStringLiteral("F601_Sale/tib_Sst2"));   // 완  료
    AnswerUntil(QStringLiteral("F604_Table"));
    const TRows first = Sales(1);
    ASSERT_EQ(first.size(), 1);
    const int firstNumber = first[0].value(QStringLiteral("SHNUMB")).toInt();
    EXPECT_EQ(first[0].value(QStringLiteral("SHAMT")).toInt(), 4000);
    EXPECT_EQ(SoldLines(firstNumber), QStringList{QStringLiteral("1002 x 1")});
    EXPECT_EQ(Payments(firstNumber), QStringList{QStringLiteral("001 4000")});
    // The table still owes the cold brew: its open order holds the rest.
    const TRows rest = Eventually([this] {
        return till.Rows(QStringLiteral("SELECT BILL_AMT, RECVAMT FROM TBLMST WHERE FL_NO = 1 AND TBL_NO = 3"));
    });
    ASSERT_EQ(rest.size(), 1) << "the table's order is gone with the rest unpaid";
    EXPECT_EQ(rest[0].value(QStringLiteral("BILL_AMT")).toInt(), 5000);
    EXPECT_EQ(rest[0].value(QStringLiteral("RECVAMT")).toInt(), 0);
    EXPECT_EQ(TableLines(1, 3), QStringList{QStringLiteral("콜드브루")});

    // The second part: the table's pop-up again, everything left into the
    // bill (전체 결제), completed in cash.
    till.Press(QStringLiteral("F604_Table/tile_1_3"));
    till.Press(QStringLiteral("F604_POPUPMENU/BTN_PART"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/TavroGrid3")));
    till.Press(QStringLiteral("F601_Sale/TavroImgBtn28"));   // 전체 결제
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_BILLAMT"), QStringLiteral("5,000")))
        << till.Text(QStringLiteral("F601_Sale/edt_BILLAMT")).toStdString();
    till.Press(QStringLiteral("F601_Sale/tib_Sst2"));
    AnswerUntil(QStringLiteral("F604_Table"));
    const TRows both = Sales(2);
    ASSERT_EQ(both.size(), 2);
    const int secondNumber = both[1].value(QStringLiteral("SHNUMB")).toInt();
    EXPECT_EQ(both[1].value(QStringLiteral("SHAMT")).toInt(), 5000);
    EXPECT_EQ(SoldLines(secondNumber), QStringList{QStringLiteral("1003 x 1")});
    EXPECT_EQ(Payments(secondNumber), QStringList{QStringLiteral("001 5000")});

    // The table is free again and nothing is left set aside.
    // (The pop-up writes the table before it closes onto the map.)
    EXPECT_EQ(till.Rows(QStringLiteral("SELECT FL_NO FROM TBLMST WHERE FL_NO = 1 AND TBL_NO = 3")).size(), 0);
    EXPECT_EQ(TableLines(1, 3), QStringList{});
    EXPECT_EQ(TableLines(102, 11), QStringList{});
}

} // namespace
