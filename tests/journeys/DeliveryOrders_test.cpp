// A pickup or delivery order at the counter: a 23,000 bill booked with the
// order key as an order with a 10,000 cash deposit, the rest paid in cash
// from the order book, then the order delivered.
#include "Journey.h"

#include "platform/CodePage.h"

namespace {

class DeliveryOrders : public Journey {
protected:
    // The sub menu's order key.
    void OrderKey()
    {
        till.Press(QStringLiteral("F601_Sale/TavroTrnBtn5"));
        till.Press(QStringLiteral("F601_Sale/ttb_Sub8"));
    }

    // The cash page's OK and the guest window.
    void PayCash()
    {
        till.Press(QStringLiteral("F601_Sale/RbPanel6/TavroImgBtn97"));
        till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
    }

    QMap<QString, int> Payments()
    {
        QMap<QString, int> payments;
        for (const QVariantMap& row : office.Rows(QStringLiteral("SELECT SSKYTY, SSAMT FROM F4102")))
            payments[row.value(QStringLiteral("SSKYTY")).toString()] += row.value(QStringLiteral("SSAMT")).toInt();
        return payments;
    }

    // The order book open on its only order, touched.
    void OpenBook()
    {
        OrderKey();
        ASSERT_TRUE(till.Shows(QStringLiteral("F632_SuppOrder"))) << till.Windows().join(u", ").toStdString();
        till.Press(QStringLiteral("F632_SuppOrder/grid_Supporderlist"), QPoint(60, 36));
    }

    static bool Holds(const QByteArray& printed, const QString& text)
    {
        return printed.contains(CodePage::toCp949(text));
    }
};

TEST_F(DeliveryOrders, BookedWithADepositPaidFromTheBookAndDelivered)
{
    StartTill();
    LogIn();
    OpenSales();
    for (int i = 0; i < 3; ++i)
        Ring(QStringLiteral("콜드브루"));
    Ring(QStringLiteral("에스프레소"));
    Ring(QStringLiteral("에스프레소"));   // 3 x 5,000 + 2 x 4,000
    OrderKey();
    ASSERT_TRUE(till.Shows(QStringLiteral("F631_RegOrder"))) << till.Windows().join(u", ").toStdString();
    EXPECT_EQ(till.Text(QStringLiteral("F631_RegOrder/edt_Settlement")), QStringLiteral("23,000"));
    till.Type(QStringLiteral("김주문"), QStringLiteral("F631_RegOrder/edt_Receive"));
    till.Type(QStringLiteral("01012345678"), QStringLiteral("F631_RegOrder/edt_Telephone"));
    till.Type(QStringLiteral("30000"), QStringLiteral("F631_RegOrder/edt_Draufgabe"));
    till.Press(QStringLiteral("F631_RegOrder/btn_Moneyaaccounts"));
    Noted(QStringLiteral("계약금이 결제 금액보다 많습니다"));   // the input stays
    EXPECT_EQ(till.Text(QStringLiteral("F631_RegOrder/edt_Draufgabe")), QStringLiteral("30,000"));
    till.Key(QStringLiteral("Escape"), QStringLiteral("F631_RegOrder/edt_Draufgabe"));
    till.Type(QStringLiteral("10000"), QStringLiteral("F631_RegOrder/edt_Draufgabe"));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F631_RegOrder/edt_Remainder"), QStringLiteral("13,000")))
        << till.Text(QStringLiteral("F631_RegOrder/edt_Remainder")).toStdString();
    till.Press(QStringLiteral("F631_RegOrder/btn_Moneyaaccounts"));
    Confirm(QStringLiteral("예약 하시겠습니까?"));
    ASSERT_TRUE(till.Gone(QStringLiteral("F631_RegOrder")));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_RecvAmt"), QStringLiteral("10,000")))
        << till.Text(QStringLiteral("F601_Sale/edt_RecvAmt")).toStdString();
    PayCash();

    TRows sales = Eventually([this] { return office.Rows(QStringLiteral("SELECT * FROM F4100")); });
    ASSERT_EQ(sales.size(), 1);
    EXPECT_EQ(sales.first().value(QStringLiteral("SHPNTY")).toString(), QStringLiteral("006"));
    EXPECT_EQ(sales.first().value(QStringLiteral("SHAMT")).toInt(), 23000);
    EXPECT_EQ(Payments(), (QMap<QString, int>{{QStringLiteral("001"), 10000}}));
    const TRows orders = office.Rows(QStringLiteral("SELECT * FROM F4104"));
    ASSERT_EQ(orders.size(), 1);
    EXPECT_EQ(orders.first().value(QStringLiteral("OBJUPE")).toString(), QStringLiteral("김주문"));
    EXPECT_EQ(orders.first().value(QStringLiteral("OBJUMB")).toString(), QStringLiteral("010-1234-5678"));
    EXPECT_EQ(orders.first().value(QStringLiteral("OBJUGU")).toString(), QStringLiteral("2"));
    const QByteArray deposit = PrintedUntilCut();
    EXPECT_TRUE(Holds(deposit, QStringLiteral("10,000"))) << deposit.toStdString();

    // The rest from the order book.
    OpenBook();
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F632_SuppOrder/edt_Unsettled"), QStringLiteral("13,000")))
        << till.Text(QStringLiteral("F632_SuppOrder/edt_Unsettled")).toStdString();
    till.Press(QStringLiteral("F632_SuppOrder/btn_Cash"));
    ASSERT_TRUE(till.Gone(QStringLiteral("F632_SuppOrder")));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_RecvAmt"), QStringLiteral("13,000")))
        << till.Text(QStringLiteral("F601_Sale/edt_RecvAmt")).toStdString();
    PayCash();
    EXPECT_EQ(Eventually([this] {
                  return office.Rows(QStringLiteral("SELECT * FROM F4102 WHERE SSAMT = 13000"));
              }).size(),
              1);
    EXPECT_EQ(Payments(), (QMap<QString, int>{{QStringLiteral("001"), 23000}}));
    sales = office.Rows(QStringLiteral("SELECT * FROM F4100"));
    ASSERT_EQ(sales.size(), 1) << "the rest is paid on the order's own sale";
    const QByteArray rest = PrintedUntilCut();
    EXPECT_TRUE(Holds(rest, QStringLiteral("13,000"))) << rest.toStdString();

    // Settled: delivered as a paid sale.
    OpenBook();
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F632_SuppOrder/edt_Unsettled"), QStringLiteral("0")));
    EXPECT_EQ(till.Text(QStringLiteral("F632_SuppOrder/edt_Sensu")), QStringLiteral("23,000"));
    till.Press(QStringLiteral("F632_SuppOrder/btn_Supply"));
    Confirm(QStringLiteral("납품 하시겠습니까?"));
    sales = Eventually([this] { return office.Rows(QStringLiteral("SELECT * FROM F4100 WHERE SHPNTY = '001'")); });
    EXPECT_EQ(sales.size(), 1);
    EXPECT_FALSE(office.Rows(QStringLiteral("SELECT OBBEDT FROM F4104")).first().value(QStringLiteral("OBBEDT")).isNull());
    till.Press(QStringLiteral("F632_SuppOrder/btn_Supply"));
    Noted(QStringLiteral("이미 납품 처리되었습니다"));
    till.Press(QStringLiteral("F632_SuppOrder/btnClose"));
    ASSERT_TRUE(till.Gone(QStringLiteral("F632_SuppOrder")));
}

} // namespace
