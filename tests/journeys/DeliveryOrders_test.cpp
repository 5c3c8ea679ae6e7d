// Pickup and delivery orders at the counter: a 23,000 bill booked with the
// order key as an order with a 10,000 cash deposit, the rest paid in cash
// from the order book, then the order delivered; an order whose deposit was
// paid by card cancelled from the book with its approval (the card read
// again, the approval cancelled in the KIS simulator); a delivery staff
// member assigned to an order and released again; a long order cancelled
// while the head office is down, sent up once it is back.
#include "Journey.h"

#include "platform/CodePage.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

#include <functional>

#include <cctype>
#include <utility>

namespace {

const QString kCard = QStringLiteral("9410123456789012");
const QString kTrack = kCard + QStringLiteral("=25121010000");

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

    // The order book open on its only order, touched.
    void OpenBook()
    {
        OrderKey();
        ASSERT_TRUE(till.Shows(QStringLiteral("F632_SuppOrder"))) << till.Windows().join(u", ").toStdString();
        till.Press(QStringLiteral("F632_SuppOrder/grid_Supporderlist"), QPoint(60, 36));
    }

    // A card receipt without its approval number, which the simulator makes
    // anew for every request.
    static QByteArray WithoutApproval(const QByteArray& printed)
    {
        const QByteArray mark = CodePage::toCp949(QStringLiteral("승인번호: "));
        QByteArray out = printed;
        for (qsizetype at = out.indexOf(mark); at >= 0; at = out.indexOf(mark, at + 1))
            for (qsizetype i = at + mark.size(); i < out.size() && std::isdigit(static_cast<unsigned char>(out[i])); ++i)
                out[i] = '#';
        return out;
    }

    // Job types and fourteen delivery staff of the store, ordered by number.
    void DeliveryStaff()
    {
        for (const auto& [code, name] : {std::pair{"001", "오토바이"}, std::pair{"002", "도보"}})
            office.Write(QStringLiteral("INSERT INTO F0011 (CDCMCD, CDGUCD, CDSSCD, CDNAME, CDSNAM, CDUSFL) "
                                        "VALUES ('9999', '31', ?, ?, ?, 0)"),
                         {QLatin1String(code), QString::fromUtf8(name), QString::fromUtf8(name)});
        for (int i = 0; i < kStaff.size(); ++i)
            office.Write(QStringLiteral("INSERT INTO F0100 (ABCMCD, ABBUUT, ABADNB, ABADTY, ABSNAM, ABJIKJ, ABUSFL) "
                                        "VALUES ('9999', '9999', ?, '3', ?, ?, 0)"),
                         {QString::number(30000001 + i), kStaff[i], i % 2 == 0 ? QStringLiteral("001") : QStringLiteral("002")});
    }

    // A paid pickup order of two americanos taken today by terminal 98.
    void StoredOrder()
    {
        const QString day = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        office.Write(QStringLiteral("INSERT INTO F4100 (SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB, SHYEAR, SHMONTH, SHTIME, "
                                    "SHYBAR, SHPNTY, SHGAMT, SHTAX, SHAMT, SHDAMT, SHSAMT, SHCUAT, SHJPOI, SHADNB, SHFLR, "
                                    "SHTANB, SHCCNT, SHMENUMB, SHWORK, SHPGID) VALUES ('9999', '9999', '98', ?, 1, ?, ?, "
                                    "'101500', ?, '006', 8182, 818, 9000, 0, 0, 0, 0, '', 0, 98, 1, 0, '00000100', "
                                    "'F601_Sale')"),
                     {day, day.left(4), day.left(6), QStringLiteral("999998") + day.mid(2) + QStringLiteral("0001")});
        office.Write(QStringLiteral("INSERT INTO F4101 (SDCMCD, SDBUUT, SDPOID, SDDATE, SDNUMB, SDSEQ, SDITNB, SDQTY, SDPRC1, "
                                    "SDGAMT, SDTAX, SDAMT, SDDAMT, SDSAMT, SDCUQY, SDCUAT) VALUES ('9999', '9999', '98', ?, "
                                    "1, 1, '1001', 2, 4500, 8182, 818, 9000, 0, 0, 0, 0)"),
                     {day});
        office.Write(QStringLiteral("INSERT INTO F4102 (SSCMCD, SSBUUT, SSPOID, SSDATE, SSNUMB, SSSEQ, SSSIFL, SSKYTY, SSSYTY, "
                                    "SSAMT, SSADNB) VALUES ('9999', '9999', '98', ?, 1, 1, 1, '001', '1', 9000, '00000100')"),
                     {day});
        office.Write(QStringLiteral("INSERT INTO F4104 (OBCMCD, OBBUUT, OBPOID, OBDATE, OBNUMB, OBJUMU, OBJUPE, OBJUMB, OBRPER, "
                                    "OBMOBI, OBADDR, OBEDFL, OBJUGU, OBSUJI, OBJBDT, OBJBTM, OBYEDT, OBYETM, OBBIGO, OBWORK, "
                                    "OBPGID) VALUES ('9999', '9999', '98', ?, 1, '00000100', '이서준', '010-2222-3333', "
                                    "'이서준', '010-2222-3333', '서울시 데모구 데모로 12', 0, '1', '9999', ?, '101500', ?, "
                                    "'120000', '문 앞에 두세요', '00000100', 'F601_Sale')"),
                     {day, day, day});
    }

    // A pickup order of `lines` cold brews (one line each) with a 10,000 cash
    // deposit, taken today by terminal 98, written by `write` (the head
    // office's or the till's database).
    static void LongStoredOrder(int lines, const std::function<void(const QString&, const QVariantList&)>& write)
    {
        const QString day = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        write(QStringLiteral("INSERT INTO F4100 (SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB, SHYEAR, SHMONTH, SHTIME, "
                             "SHYBAR, SHPNTY, SHGAMT, SHTAX, SHAMT, SHDAMT, SHSAMT, SHCUAT, SHJPOI, SHADNB, SHFLR, "
                             "SHTANB, SHCCNT, SHMENUMB, SHWORK, SHPGID) VALUES ('9999', '9999', '98', ?, 1, ?, ?, "
                             "'101500', ?, '006', ?, ?, ?, 0, 0, 0, 0, '', 0, 98, 1, 0, '00000100', 'F601_Sale')"),
              {day, day.left(4), day.left(6), QStringLiteral("999998") + day.mid(2) + QStringLiteral("0001"),
               4545 * lines, 455 * lines, 5000 * lines});
        for (int seq = 1; seq <= lines; ++seq)
            write(QStringLiteral("INSERT INTO F4101 (SDCMCD, SDBUUT, SDPOID, SDDATE, SDNUMB, SDSEQ, SDITNB, SDQTY, "
                                 "SDPRC, SDPRC1, SDGAMT, SDTAX, SDAMT, SDDAMT, SDSAMT, SDCUQY, SDCUAT, SDKSGU, SDGUBN) "
                                 "VALUES ('9999', '9999', '98', ?, 1, ?, '1003', 1, 5000, 5000, 4545, 455, 5000, 0, 0, "
                                 "0, 0, '001', '0')"),
                  {day, seq});
        write(QStringLiteral("INSERT INTO F4102 (SSCMCD, SSBUUT, SSPOID, SSDATE, SSNUMB, SSSEQ, SSSIFL, SSKYTY, SSSYTY, "
                             "SSAMT, SSADNB) VALUES ('9999', '9999', '98', ?, 1, 1, 1, '001', '1', 10000, '00000100')"),
              {day});
        write(QStringLiteral("INSERT INTO F4104 (OBCMCD, OBBUUT, OBPOID, OBDATE, OBNUMB, OBJUMU, OBJUPE, OBJUMB, OBRPER, "
                             "OBMOBI, OBEDFL, OBJUGU, OBSUJI, OBJBDT, OBJBTM, OBYEDT, OBYETM, OBWORK, OBPGID) VALUES "
                             "('9999', '9999', '98', ?, 1, '00000100', '최단체', '010-4444-5555', '최단체', "
                             "'010-4444-5555', 0, '1', '9999', ?, '101500', ?, '180000', '00000100', 'F601_Sale')"),
              {day, day, day});
    }

    // The order's delivery staff number, once it is `expected` (the store
    // runs after the question is answered) or the time is up.
    QString OrderStaff(const QString& expected)
    {
        const QDeadlineTimer deadline(15000);
        for (;;) {
            const TRows orders = office.Rows(QStringLiteral("SELECT COALESCE(OBBESA, '') AS S FROM F4104"));
            const QString staff = orders.isEmpty() ? QStringLiteral("no order") : orders.first().value(QStringLiteral("S")).toString();
            if (staff == expected || deadline.hasExpired())
                return staff;
            QThread::msleep(50);
        }
    }

    const QStringList kStaff{QStringLiteral("박배달"), QStringLiteral("최신속"), QStringLiteral("정빠름"),
                             QStringLiteral("강라이더"), QStringLiteral("조도보"), QStringLiteral("윤민첩"),
                             QStringLiteral("장성실"), QStringLiteral("임친절"), QStringLiteral("한정확"),
                             QStringLiteral("오안전"), QStringLiteral("서든든"), QStringLiteral("신재빠"),
                             QStringLiteral("권바람"), QStringLiteral("황질주")};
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
    ExpectGolden(PrintedUntilCut(), QStringLiteral("order_deposit_cash"));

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
    ExpectGolden(PrintedUntilCut(), QStringLiteral("order_rest_cash"));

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

// The order window opens with the on-screen keyboard shown: the delivery
// choice and the cash deposit are pressed beside it, and the order book's
// payment and delivery staff keys lie clear of it as well.
TEST_F(DeliveryOrders, ADeliveryIsBookedWithTheKeyboardShown)
{
    StartTill();
    LogIn();
    OpenSales();
    Ring(QStringLiteral("콜드브루"));
    Ring(QStringLiteral("에스프레소"));   // 9,000
    OrderKey();
    ASSERT_TRUE(till.Shows(QStringLiteral("F631_RegOrder"))) << till.Windows().join(u", ").toStdString();
    ASSERT_TRUE(till.Shows(QStringLiteral("TF403_keyboard")));
    const QRect keys = till.OnScreen(QStringLiteral("TF403_keyboard"));
    ASSERT_FALSE(keys.isEmpty());
    for (const char* key : {"btn_Deliver", "btn_Shopcall", "btn_Moneyaaccounts", "btn_Cardcomplex"})
        EXPECT_FALSE(till.OnScreen(QStringLiteral("F631_RegOrder/") + QLatin1String(key)).intersects(keys)) << key;
    till.Type(QStringLiteral("이배달"), QStringLiteral("F631_RegOrder/edt_Receive"));
    till.Type(QStringLiteral("서울시 데모구 배달로 7"), QStringLiteral("F631_RegOrder/edt_Adress"));
    till.Type(QStringLiteral("4000"), QStringLiteral("F631_RegOrder/edt_Draufgabe"));
    till.Press(QStringLiteral("F631_RegOrder/btn_Deliver"));   // 배  달
    till.Press(QStringLiteral("F631_RegOrder/btn_Moneyaaccounts"));   // 현 금 결 제
    Confirm(QStringLiteral("예약 하시겠습니까?"));
    ASSERT_TRUE(till.Gone(QStringLiteral("F631_RegOrder")));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_RecvAmt"), QStringLiteral("4,000")))
        << till.Text(QStringLiteral("F601_Sale/edt_RecvAmt")).toStdString();
    PayCash();

    const TRows sales = Eventually([this] { return office.Rows(QStringLiteral("SELECT * FROM F4100")); });
    ASSERT_EQ(sales.size(), 1);
    EXPECT_EQ(sales.first().value(QStringLiteral("SHPNTY")).toString(), QStringLiteral("006"));
    EXPECT_EQ(Payments(), (QMap<QString, int>{{QStringLiteral("001"), 4000}}));
    const TRows orders = office.Rows(QStringLiteral("SELECT * FROM F4104"));
    ASSERT_EQ(orders.size(), 1);
    EXPECT_EQ(orders.first().value(QStringLiteral("OBJUGU")).toString(), QStringLiteral("1")) << "a delivery";
    EXPECT_EQ(orders.first().value(QStringLiteral("OBADDR")).toString(), QStringLiteral("서울시 데모구 배달로 7"));

    OpenBook();
    ASSERT_TRUE(till.Shows(QStringLiteral("TF403_keyboard")));
    const QRect bookKeys = till.OnScreen(QStringLiteral("TF403_keyboard"));
    for (const char* key : {"btn_Cash", "btn_Card", "btn_Delivery", "btn_DeliveryEnd", "btn_Supply"})
        EXPECT_FALSE(till.OnScreen(QStringLiteral("F632_SuppOrder/") + QLatin1String(key)).intersects(bookKeys)) << key;
    till.Press(QStringLiteral("F632_SuppOrder/btnClose"));
    ASSERT_TRUE(till.Gone(QStringLiteral("F632_SuppOrder")));
}

TEST_F(DeliveryOrders, ACardDepositOrderIsCancelledWithItsApproval)
{
    StartTill();
    LogIn();
    OpenSales();
    Ring(QStringLiteral("콜드브루"));
    Ring(QStringLiteral("에스프레소"));   // 9,000
    OrderKey();
    ASSERT_TRUE(till.Shows(QStringLiteral("F631_RegOrder"))) << till.Windows().join(u", ").toStdString();
    till.Type(QStringLiteral("박카드"), QStringLiteral("F631_RegOrder/edt_Receive"));
    till.Type(QStringLiteral("5000"), QStringLiteral("F631_RegOrder/edt_Draufgabe"));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F631_RegOrder/edt_Remainder"), QStringLiteral("4,000")));
    till.Press(QStringLiteral("F631_RegOrder/btn_Cardcomplex"));
    Confirm(QStringLiteral("예약 하시겠습니까?"));
    ASSERT_TRUE(till.Gone(QStringLiteral("F631_RegOrder")));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/pnl_Card"))) << "카드/복합 opens no card page";
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_CardAmt"), QStringLiteral("5,000")))
        << till.Text(QStringLiteral("F601_Sale/edt_CardAmt")).toStdString();
    till.Press(QStringLiteral("F601_Sale/tib_DirSign"));
    till.Type(kTrack, QStringLiteral("F601_Sale/edt_CardInfo"));
    till.Key(QStringLiteral("Return"), QStringLiteral("F601_Sale/edt_CardInfo"));
    till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));

    TRows sales = Eventually([this] { return office.Rows(QStringLiteral("SELECT * FROM F4100")); });
    ASSERT_EQ(sales.size(), 1);
    EXPECT_EQ(sales.first().value(QStringLiteral("SHPNTY")).toString(), QStringLiteral("006"));
    EXPECT_EQ(sales.first().value(QStringLiteral("SHAMT")).toInt(), 9000);
    EXPECT_EQ(Payments(), (QMap<QString, int>{{QStringLiteral("003"), 5000}}));
    ExpectGolden(WithoutApproval(PrintedUntilCut()), QStringLiteral("order_deposit_card"));
    ExpectGolden(WithoutApproval(PrintedUntilCut()), QStringLiteral("order_deposit_card_shop_copy"));

    // 주문 취소 from the book: the approval is cancelled in the simulator and
    // the order stored as its return.
    OpenBook();
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F632_SuppOrder/edt_Sensu"), QStringLiteral("5,000")));
    till.Press(QStringLiteral("F632_SuppOrder/btn_OrderCancel"));
    Confirm(QStringLiteral("선택된 주문 내역을 취소 처리 하시겠습니까?"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F674_CompareCard"))) << "the card is read again";
    till.Type(kTrack, QStringLiteral("F674_CompareCard"));
    till.Key(QStringLiteral("Return"), QStringLiteral("F674_CompareCard"));
    const TRows returns = Eventually([this] {
        return office.Rows(QStringLiteral("SELECT SHNUMB, SHAMT, SHMENUMB FROM F4100 WHERE SHPNTY = '011'"));
    });
    ASSERT_EQ(returns.size(), 1);
    EXPECT_EQ(returns.first().value(QStringLiteral("SHAMT")).toInt(), -9000);
    EXPECT_EQ(returns.first().value(QStringLiteral("SHMENUMB")).toInt(), sales.first().value(QStringLiteral("SHNUMB")).toInt())
        << "the return names the order's sale";
    const TRows cancelled = office.Rows(QStringLiteral("SELECT SSKYTY, SSAMT, SSYINB FROM F4102 WHERE SSNUMB = ?"),
                                        {returns.first().value(QStringLiteral("SHNUMB"))});
    ASSERT_EQ(cancelled.size(), 1);
    EXPECT_EQ(cancelled.first().value(QStringLiteral("SSKYTY")).toString(), QStringLiteral("003"));
    EXPECT_EQ(cancelled.first().value(QStringLiteral("SSAMT")).toInt(), -5000);
    EXPECT_EQ(till.Log().count(QStringLiteral("TDM.RequestApproval refused")), 0) << "the cancel was approved";
    ExpectGolden(WithoutApproval(PrintedUntilCut()), QStringLiteral("order_cancel_card"));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F632_SuppOrder/edt_settlement"), QStringLiteral("0")))
        << "the cancelled order leaves the book";
    till.Press(QStringLiteral("F632_SuppOrder/btnClose"));
    ASSERT_TRUE(till.Gone(QStringLiteral("F632_SuppOrder")));
    EXPECT_TRUE(till.Rows(QStringLiteral("SELECT * FROM TBLMST")).isEmpty()) << "no open order is left behind";
    EXPECT_FALSE(till.Log().contains(kCard)) << "a card number in the log";
}

TEST_F(DeliveryOrders, ADeliveryStaffMemberIsAssignedAndReleased)
{
    DeliveryStaff();
    StoredOrder();
    StartTill();
    LogIn();
    OpenSales();
    OpenBook();
    till.Press(QStringLiteral("F632_SuppOrder/btn_Delivery"));   // 배송직원선택
    ASSERT_TRUE(till.Shows(QStringLiteral("F632_SuppOrderDeliveryEmployees")));
    const QString window = QStringLiteral("F632_SuppOrderDeliveryEmployees/");
    EXPECT_TRUE(till.ShowsText(window + QStringLiteral("btn_Type1"), kStaff[0]));
    EXPECT_TRUE(till.ShowsText(window + QStringLiteral("btn_Type12"), kStaff[11]));
    till.Press(window + QStringLiteral("btn_Right"));   // the page of the last one: 13 and 14
    EXPECT_TRUE(till.ShowsText(window + QStringLiteral("btn_Type1"), kStaff[12]));
    EXPECT_TRUE(till.ShowsText(window + QStringLiteral("btn_Type3"), QString()));
    till.Press(window + QStringLiteral("btn_DeliveryStart"));   // nobody chosen
    Noted(QStringLiteral("배송직원을 선택해 주세요."));
    EXPECT_EQ(OrderStaff(QString()), QString());
    till.Press(window + QStringLiteral("btn_Type2"));   // 황질주
    till.Press(window + QStringLiteral("btn_DeliveryStart"));
    Confirm(QStringLiteral("출발 하시겠습니까?"));
    ASSERT_TRUE(till.Gone(QStringLiteral("F632_SuppOrderDeliveryEmployees")));
    EXPECT_EQ(OrderStaff(QStringLiteral("30000014")), QStringLiteral("30000014"));
    EXPECT_TRUE(till.Log().contains(QStringLiteral("TF632_SuppOrderDeliveryEmployees: 출 발")));

    // 배송직원해제 on the order touched again.
    till.Press(QStringLiteral("F632_SuppOrder/grid_Supporderlist"), QPoint(60, 36));
    till.Press(QStringLiteral("F632_SuppOrder/btn_DeliveryEnd"));
    Confirm(QStringLiteral("배송직원을 해제 하시겠습니까?"));
    EXPECT_EQ(OrderStaff(QString()), QString());
    till.Press(QStringLiteral("F632_SuppOrder/btnClose"));
    ASSERT_TRUE(till.Gone(QStringLiteral("F632_SuppOrder")));
}

// An order of ninety lines cancelled from the book while the head office is
// down: its return passes one batch text and is stored row by row in the
// till's database; once the head office is back it holds the return once.
TEST_F(DeliveryOrders, ALongOrderCancelledOfflineReachesTheHeadOfficeOnce)
{
    constexpr int kLines = 90;
    StartTill();
    LogIn();
    OpenSales();
    CloseSales();
    ExitTill();
    LongStoredOrder(kLines, [this](const QString& sql, const QVariantList& values) { office.Write(sql, values); });
    LongStoredOrder(kLines, [this](const QString& sql, const QVariantList& values) {
        WriteRows(till.LocalDatabase(), sql, values);
    });

    office.Stop();
    StartTill();
    LogIn();
    OpenSales();
    OpenBook();
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F632_SuppOrder/edt_Sensu"), QStringLiteral("10,000")))
        << till.Text(QStringLiteral("F632_SuppOrder/edt_Sensu")).toStdString();
    till.Press(QStringLiteral("F632_SuppOrder/btn_OrderCancel"));
    Confirm(QStringLiteral("선택된 주문 내역을 취소 처리 하시겠습니까?"));
    // The return's receipt is printed once the return is stored, every row of it.
    const QByteArray receipt = PrintedUntilCut();
    ASSERT_TRUE(receipt.endsWith("\x1bi\r\n")) << till.Log().toStdString();
    // Every line, and the barcode the return is stored under.
    EXPECT_EQ(receipt.count("-1    -5,000"), kLines);
    const QString barcode = QStringLiteral("999999") + QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QStringLiteral("5001");
    EXPECT_TRUE(receipt.contains(barcode.toLatin1()));
    const QString returnOf = QStringLiteral("SELECT SHNUMB, SHPNTY, SHAMT FROM F4100 WHERE SHPOID = '99' AND SHMEPOID = '98' "
                                            "AND SHMENUMB = 1");
    const TRows stored = Eventually([&] { return till.Rows(returnOf); });
    ASSERT_EQ(stored.size(), 1) << till.Log().toStdString();
    EXPECT_EQ(stored.first().value(QStringLiteral("SHNUMB")).toInt(), 5001);
    EXPECT_EQ(stored.first().value(QStringLiteral("SHAMT")).toInt(), -5000 * kLines);
    EXPECT_EQ(till.Count(QStringLiteral("F4101"), QStringLiteral("SDPOID = '99' AND SDNUMB = 5001 AND SDQTY = -1")), kLines);
    // The store logs its text's length ("길이"): the return's passes one batch.
    const QRegularExpressionMatch length = QRegularExpression(QStringLiteral("길이(\\d+)\\s*$"),
                                                              QRegularExpression::MultilineOption)
                                               .match(till.Log());
    ASSERT_TRUE(length.hasMatch()) << till.Log().toStdString();
    EXPECT_GT(length.captured(1).toInt(), 8000);
    EXPECT_EQ(till.Count(QStringLiteral("TBLSALELOG"), QStringLiteral("TLOK IS NULL")), 1) << "queued for the head office";
    till.Press(QStringLiteral("F632_SuppOrder/btnClose"));
    ASSERT_TRUE(till.Gone(QStringLiteral("F632_SuppOrder")));

    // The head office comes back: the return goes up once, whole.
    ASSERT_TRUE(office.Start()) << office.Error().toStdString();
    const TRows uploaded = Eventually([&] { return office.Rows(returnOf); }, 60000);
    ASSERT_EQ(uploaded.size(), 1) << till.Log().toStdString();
    EXPECT_EQ(uploaded.first().value(QStringLiteral("SHNUMB")).toInt(), 5001);
    EXPECT_EQ(uploaded.first().value(QStringLiteral("SHPNTY")).toString(), stored.first().value(QStringLiteral("SHPNTY")).toString());
    EXPECT_EQ(uploaded.first().value(QStringLiteral("SHAMT")).toInt(), -5000 * kLines);
    EXPECT_EQ(office.Count(QStringLiteral("F4101"), QStringLiteral("SDPOID = '99' AND SDNUMB = 5001 AND SDQTY = -1")), kLines);
    EXPECT_EQ(office.Count(QStringLiteral("F4102"), QStringLiteral("SSPOID = '99' AND SSNUMB = 5001")),
              till.Count(QStringLiteral("F4102"), QStringLiteral("SSPOID = '99' AND SSNUMB = 5001")));
    EXPECT_EQ(office.Count(QStringLiteral("F4100")), 2) << "the order and its return, once each";
}

// The rest of an order paid from the book while the head office is down: the
// order's sale is stored again row by row in the till's database, and the
// head office, once back, holds it with the rest paid, once.
TEST_F(DeliveryOrders, TheRestOfAnOrderPaidOfflineReachesTheHeadOffice)
{
    StartTill();
    LogIn();
    OpenSales();
    CloseSales();
    ExitTill();
    LongStoredOrder(3, [this](const QString& sql, const QVariantList& values) { office.Write(sql, values); });
    LongStoredOrder(3, [this](const QString& sql, const QVariantList& values) {
        WriteRows(till.LocalDatabase(), sql, values);
    });

    office.Stop();
    StartTill();
    LogIn();
    OpenSales();
    OpenBook();
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F632_SuppOrder/edt_Unsettled"), QStringLiteral("5,000")))
        << till.Text(QStringLiteral("F632_SuppOrder/edt_Unsettled")).toStdString();
    till.Press(QStringLiteral("F632_SuppOrder/btn_Cash"));
    ASSERT_TRUE(till.Gone(QStringLiteral("F632_SuppOrder")));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_RecvAmt"), QStringLiteral("5,000")))
        << till.Text(QStringLiteral("F601_Sale/edt_RecvAmt")).toStdString();
    PayCash();
    const QByteArray receipt = PrintedUntilCut();
    ASSERT_TRUE(receipt.endsWith("\x1bi\r\n")) << till.Log().toStdString();
    EXPECT_EQ(receipt.count("1     5,000"), 3) << "the order's three lines";
    const QString paid = QStringLiteral("SELECT SSKYTY, SSAMT FROM F4102 WHERE SSPOID = '98' AND SSNUMB = 1 AND SSAMT = 5000");
    ASSERT_EQ(till.Rows(paid).size(), 1) << till.Log().toStdString();
    EXPECT_EQ(till.Count(QStringLiteral("TBLSALELOG"), QStringLiteral("TLOK IS NULL")), 1) << "queued for the head office";

    // The head office comes back: the order's sale is written again there, once.
    ASSERT_TRUE(office.Start()) << office.Error().toStdString();
    const TRows uploaded = Eventually([&] { return office.Rows(paid); }, 60000);
    ASSERT_EQ(uploaded.size(), 1) << till.Log().toStdString();
    EXPECT_EQ(office.Count(QStringLiteral("F4100")), 1);
    EXPECT_EQ(office.Count(QStringLiteral("F4101"), QStringLiteral("SDPOID = '98' AND SDNUMB = 1")), 3);
    EXPECT_EQ(Payments(), (QMap<QString, int>{{QStringLiteral("001"), 15000}}));
}

} // namespace
