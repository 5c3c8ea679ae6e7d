// A whole business day at the counter, pressed through the buttons, and the
// day's money added up: the float, a cash sale with change, a card sale, a
// sale with a coupon and a manual discount, a cash-receipt sale given back,
// an expense paid out and one taken in, a middle collection, a hand-over
// whose count finds 5,000 more than the drawer should hold, the closing run
// and the close of the store. The settlement screen, the closing row, the
// printed closing and middle sheets and the day's figures the statistics
// read all equal the sums of the stored sales and payments, and a right
// count finds exactly the hold amount.
//
// Then a whole day of service at the demo store's restaurant till (terminal 11),
// through its buttons: seven tables seated and sent to the kitchen, a second
// round that lowers one sent dish and takes another back, a part of a table
// moved to a free one, two tables joined and paid together, a part payment
// (after which deleting the table asks the second question), a card and a
// cash table, a reservation, the hand-over, then the closing and the close of
// the store with tables still open: named before each, deleted only after the
// question, and logged. The
// day adds up: the closing row holds what the stored sales and payments sum
// to, and the kitchen was told exactly what was ordered and taken back.
#include "Journey.h"
#include "platform/CodePage.h"
#include "platform/Currency.h"
#include "platform/TextHelpers.h"
#include "receipts/SettleSheetLines.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>

namespace {

// The count screen's pad: the pieces of each note and coin for the amount,
// nothing paid out or in.
void CountOnPad(TillProcess& till, int amount)
{
    QString keys;
    for (const int piece : {100000, 50000, 10000, 5000, 1000, 500, 100, 50, 10}) {
        if (amount / piece > 0)
            keys += QString::number(amount / piece);
        amount %= piece;
        keys += u'n';
    }
    for (const QChar k : keys)
        till.Press(QStringLiteral("TF610_CountCash/") + (k == u'n' ? QStringLiteral("btn_Next") : QStringLiteral("btn_Num") + k));
}

int Won(const QString& shown)
{
    return QString(shown).remove(u',').toInt();
}

class WholeDay : public Journey {
protected:
    static QString Today() { return QDate::currentDate().toString(QStringLiteral("yyyyMMdd")); }

    // The cash page's pad: the amount received, then 확인 and the guests.
    void CashWithChange(const QString& received)
    {
        till.Press(QStringLiteral("F601_Sale/tib_Sst1"));
        ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/pnl_Cash")));
        for (const QChar d : received)
            till.Press(QStringLiteral("F601_Sale/RbPanel6/") + (d == u'0' ? QStringLiteral("TavroImgBtn35")
                                                                         : QStringLiteral("TavroImgBtn9") + d));
        till.Press(QStringLiteral("F601_Sale/RbPanel6/TavroImgBtn97"));
        till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
        ASSERT_FALSE(PrintedUntilCut().isEmpty()) << "no receipt";
    }

    void CardSale()
    {
        Ring(QStringLiteral("에스프레소"));
        Ring(QStringLiteral("콜드브루"));
        till.Type(QStringLiteral("9410123456789012=25121010000"), QStringLiteral("F601_Sale/tgd_SaleItems"));
        till.Key(QStringLiteral("Return"), QStringLiteral("F601_Sale/tgd_SaleItems"));
        ASSERT_TRUE(till.Shows(QStringLiteral("F605_Sign")));
        till.Press(QStringLiteral("F605_Sign/pnl_Sign"));
        till.Press(QStringLiteral("F605_Sign/TavroImgBtn1"));
        till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
        ASSERT_FALSE(PrintedUntilCut().isEmpty()) << "no receipt";
    }

    // Two drinks discounted by hand, a croissant with the staff coupon.
    void DiscountAndCouponSale()
    {
        Ring(QStringLiteral("에스프레소"));
        Ring(QStringLiteral("콜드브루"));
        till.Press(QStringLiteral("F601_Sale/tib_Prc0"));   // 할인/서비스
        ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/tib_DC10")));
        till.Press(QStringLiteral("F601_Sale/tib_DC10"));
        ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_BILLAMT"), QStringLiteral("8,100")));
        till.Press(QStringLiteral("F601_Sale/pnl_TypeA/text=베이커리"));
        till.Press(QStringLiteral("F601_Sale/pnl_TypeB/text=빵"));
        Ring(QStringLiteral("크루아상"));   // 3,500
        till.Press(QStringLiteral("F601_Sale/tib_Prc5"));   // 쿠폰
        ASSERT_TRUE(till.Shows(QStringLiteral("F670_Coupon")));
        till.Press(QStringLiteral("F670_Coupon/btn_DcCpn1"));   // 직원 할인 10%
        till.Press(QStringLiteral("F670_Coupon/TavroImgBtn505"));
        ASSERT_TRUE(till.Gone(QStringLiteral("F670_Coupon")));
        ASSERT_NO_FATAL_FAILURE(CashWithChange(QStringLiteral("20000")));
        till.Press(QStringLiteral("F601_Sale/pnl_TypeA/text=커피"));
    }

    // 에스프레소 paid in cash with a cash receipt for the buyer's number.
    void CashReceiptSale()
    {
        Ring(QStringLiteral("에스프레소"));
        till.Press(QStringLiteral("F601_Sale/tib_Sst1"));
        ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/pnl_Cash")));
        till.Press(QStringLiteral("F601_Sale/edt_CashCust"));
        ASSERT_TRUE(till.Shows(QStringLiteral("F605_Sign/TavroImgBtn_0")));
        for (const QChar digit : QStringLiteral("01012345678"))
            till.Press(QStringLiteral("F605_Sign/TavroImgBtn_") + digit);
        till.Press(QStringLiteral("F605_Sign/TavroImgBtn1"));
        till.Press(QStringLiteral("F601_Sale/tib_CashRequest"));   // 현금영수증 승인요청
        ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("F621_TblCustInfo")));
        till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
        ASSERT_FALSE(PrintedUntilCut().isEmpty()) << "no receipt";
    }

    // 영수증/반품, then 반품 of the newest sale.
    void ReturnNewestSale()
    {
        till.Press(QStringLiteral("F601_Sale/tib_Prc8"));
        ASSERT_TRUE(till.Shows(QStringLiteral("F608_Receipt")));
        till.Press(QStringLiteral("F608_Receipt/TavroImgBtn6"));
        ASSERT_TRUE(till.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"),
                                   QStringLiteral("매출번호 : 4, 결제금액 : 4,000 결제건을 반품하시겠습니까?")))
            << till.Text(QStringLiteral("TF401_Dialog/lb_Message")).toStdString();
        till.Press(QStringLiteral("TF401_Dialog/btn_Yes"));
        ASSERT_TRUE(till.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"), QStringLiteral("반품 처리가 완료되었습니다.")))
            << till.Text(QStringLiteral("TF401_Dialog/lb_Message")).toStdString();
        Answer(QStringLiteral("확인"));
        ASSERT_FALSE(PrintedUntilCut().isEmpty()) << "no return receipt";
        till.Press(QStringLiteral("F608_Receipt/TavroTrnBtn3"));   // 닫기
        ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale")));
    }

    // An entry of the expense book: 출 금 (the second account) or 입 금 (the first).
    void Expense(bool income, const QString& amount)
    {
        till.Press(QStringLiteral("F601_Sale/text=일일경비"));
        ASSERT_TRUE(till.Shows(QStringLiteral("F636_EailyExpense"), 20000));
        if (income)
            till.Press(QStringLiteral("F636_EailyExpense/btn_Receiptsm"));
        till.Press(QStringLiteral("F636_EailyExpense/grid_Addresslist"), QPoint(60, income ? 35 : 57));
        till.Type(amount, QStringLiteral("F636_EailyExpense/edt_Money"));
        till.Press(QStringLiteral("F636_EailyExpense/btn_ok"));
        Confirm(QStringLiteral("일일경비 등록하시겠습니까?"), QStringLiteral("등록되었습니다"));
        till.Press(QStringLiteral("F636_EailyExpense/btnClose"));
        ASSERT_TRUE(till.Gone(QStringLiteral("F636_EailyExpense")));
    }

    void MiddleCollection(const QString& amount)
    {
        till.Press(QStringLiteral("F601_Sale/tib_Prc10"));
        ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("TF675_MiddleCollectDeposit")));
        for (const QChar d : amount)
            till.Press(QStringLiteral("TF675_MiddleCollectDeposit/btn_Num") + d);
        till.Press(QStringLiteral("TF675_MiddleCollectDeposit/btn_OK"));
        ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("F601_Sale")));
        ASSERT_FALSE(PrintedUntilCut().isEmpty()) << "no slip";
    }


    int Shown(const QString& path) { return Won(till.Text(path)); }

    // Today's row of a statistics report of the menu, searched: its cells.
    QStringList ReportDay(int button, const QString &window,
                          const QString &search, const QString &grid) {
      till.Press(
          QStringLiteral("F700_StatisticMain/btn_BtnStatistic%1").arg(button));
      AnswerUntil(window);
      till.Press(window + u'/' + search);
      const QString day =
          QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
      QStringList cells;
      const QDeadlineTimer searched(10000);
      while (cells.isEmpty() && !searched.hasExpired()) {
        for (const QString &row : till.Text(window + u'/' + grid).split(u'\n'))
          if (row.startsWith(day))
            cells = row.split(u'|');
        if (cells.isEmpty())
          QThread::msleep(100);
      }
      till.Press(window + QStringLiteral("/btnClose"));
      AnswerUntil(QStringLiteral("F700_StatisticMain"));
      return cells;
    }

    // Sums of the stored rows of the day at the head office.
    int Sum(const QString& sql)
    {
        const TRows rows = office.Rows(sql, {Today()});
        return rows.isEmpty() ? 0 : rows.first().value(QStringLiteral("S")).toInt();
    }
    int Paid(const char* kind)
    {
        return Sum(QStringLiteral("SELECT COALESCE(SUM(SSAMT), 0) AS s FROM F4102 WHERE SSDATE = ? AND SSKYTY = '%1'")
                       .arg(QLatin1String(kind)));
    }
    int Header(const char* column)
    {
        return Sum(QStringLiteral("SELECT COALESCE(SUM(%1), 0) AS s FROM F4100 WHERE SHDATE = ?").arg(QLatin1String(column)));
    }
    int Expenses(const char* kind)
    {
        return Sum(QStringLiteral("SELECT COALESCE(SUM(DEAMT), 0) AS s FROM F6200 WHERE DEDATE = ? AND DEGUBN = '%1'")
                       .arg(QLatin1String(kind)));
    }
    // The cash the drawer should hold, from the stored rows: the float, the
    // cash kept by sales (with or without cash receipt, returns less), the
    // expense book, the collections and what the hand-overs found more.
    int DrawerFromStoredRows(int overShort)
    {
        return 100000 + Paid("001") + Paid("002") + Expenses("1") - Expenses("2") - Expenses("3") + Expenses("4")
               + overShort;
    }

    static QByteArray Line(const QString& label, int amount)
    {
        return CodePage::toCp949(SettleLine::Value(label, Currency(amount)));
    }

    TRows F4600() { return office.Rows(QStringLiteral("SELECT * FROM F4600 ORDER BY PLSEQ")); }

    // The demo member 김하늘 on the bill, by her card.
    void MemberOnTheBill()
    {
        till.Type(QStringLiteral("9999000000017"), QStringLiteral("F601_Sale/tgd_SaleItems"));
        till.Key(QStringLiteral("Return"), QStringLiteral("F601_Sale/tgd_SaleItems"));
        ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/lb_CustName"), QStringLiteral("김하늘")));
    }

    // The member desk's prepayment window with the amount typed.
    void PrepayWindow(const QString& amount)
    {
        ASSERT_NO_FATAL_FAILURE(MemberOnTheBill());
        till.Press(QStringLiteral("F601_Sale/tib_Prc50"));       // 고객 찾기
        till.Press(QStringLiteral("F601_Sale/TavroImgBtn20"));   // 고객상세찾기
        ASSERT_TRUE(till.Shows(QStringLiteral("F626_Member")));
        till.Press(QStringLiteral("F626_Member/TavroImgBtn1"));  // 선수금
        ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("F627_Prepay")));
        for (const QChar d : amount)
            till.Press(QStringLiteral("F627_Prepay/TavroImgBtn_") + d);
    }

    // The cash page's pad: the amount received, then 확인 and the guests.
    void CashPad(const QString& received)
    {
        ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/pnl_Cash")));
        for (const QChar d : received)
            till.Press(QStringLiteral("F601_Sale/RbPanel6/") + (d == u'0' ? QStringLiteral("TavroImgBtn35")
                                                                         : QStringLiteral("TavroImgBtn9") + d));
        till.Press(QStringLiteral("F601_Sale/RbPanel6/TavroImgBtn97"));
        till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
        ASSERT_FALSE(PrintedUntilCut().isEmpty()) << "no receipt";
    }

    // The card page's 확인 pays what is left in cash (asked first) and ends the sale.
    void CardPageOk()
    {
        till.Press(QStringLiteral("F601_Sale/TavroImgBtn19"));
        if (till.Shows(QStringLiteral("TF401_Dialog/lb_Message"), 5000)
            && till.Text(QStringLiteral("TF401_Dialog/lb_Message")).contains(QStringLiteral("현금으로")))
            till.Press(QStringLiteral("TF401_Dialog/btn_Yes"));
        if (till.Shows(QStringLiteral("F621_TblCustInfo"), 5000))
            till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
        ASSERT_FALSE(PrintedUntilCut().isEmpty()) << "no receipt";
    }

    // 에스프레소 and 콜드브루 (9,000): 5,000 on the backup terminal's card, the rest in cash.
    void ForcedCardSale()
    {
        Ring(QStringLiteral("에스프레소"));
        Ring(QStringLiteral("콜드브루"));
        till.Press(QStringLiteral("F601_Sale/tib_Sst3"));
        ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/pnl_Card")));
        till.Press(QStringLiteral("F601_Sale/edt_CardAmt"));
        for (const QChar d : QStringLiteral("5000"))
            till.Press(QStringLiteral("F601_Sale/pnl_Card/TavroImgBtn%1").arg(5 + d.digitValue()));
        till.Press(QStringLiteral("F601_Sale/pnl_Card/TavroImgBtn39"));   // 강제처리
        ASSERT_TRUE(till.Shows(QStringLiteral("TF501_Login")));
        TypeLogin(QStringLiteral("TF501_Login"));
        Confirm(QStringLiteral("BackUp 단말기에서 신용카드 승인 받으셨습니까?"));
        ASSERT_TRUE(till.Shows(QStringLiteral("F606_BackupCard")));
        for (const QChar d : QStringLiteral("9410123456789012"))
            till.Press(QStringLiteral("F606_BackupCard/TavroImgBtn_") + d);
        till.Press(QStringLiteral("F606_BackupCard/TavroImgBtn100"));   // 비씨(BC)
        till.Press(QStringLiteral("F606_BackupCard/TavroImgBtn_501"));  // 확인
        ASSERT_TRUE(till.Gone(QStringLiteral("F606_BackupCard")));
        till.Press(QStringLiteral("F601_Sale/pnl_Card/TavroImgBtn27"));   // 현금결제: the rest
        ASSERT_NO_FATAL_FAILURE(CashPad(QString()));
    }

    // Sums of the stored rows by payment kind, over the sales or over the
    // deposits, pay-ins and refunds (sale types 002, 016, 017, 023).
    int PaidBy(const char* kind, bool deposits, const char* also = "")
    {
        return Sum(QStringLiteral("SELECT COALESCE(SUM(s.SSAMT), 0) AS s FROM F4102 s JOIN F4100 h ON h.SHCMCD = s.SSCMCD "
                                  "AND h.SHBUUT = s.SSBUUT AND h.SHPOID = s.SSPOID AND h.SHDATE = s.SSDATE "
                                  "AND h.SHNUMB = s.SSNUMB WHERE s.SSDATE = ? AND s.SSKYTY = '%1' "
                                  "AND h.SHPNTY %2 IN ('002', '016', '017', '023') %3")
                       .arg(QLatin1String(kind), deposits ? QString() : QStringLiteral("NOT"), QLatin1String(also)));
    }
};

TEST_F(WholeDay, CounterDayAddsUp)
{
    // This shop lets its staff discount two drinks by hand.
    office.Write(QStringLiteral("UPDATE F0200 SET IMHIFL = 1 WHERE IMITNB IN ('1002', '1003')"));
    StartTill();
    LogIn();
    OpenSales(QStringLiteral("100000"));

    Ring(QStringLiteral("에스프레소"));
    Ring(QStringLiteral("콜드브루"));
    ASSERT_NO_FATAL_FAILURE(CashWithChange(QStringLiteral("10000")));   // 9,000, 1,000 back
    ASSERT_NO_FATAL_FAILURE(CardSale());                               // 9,000
    ASSERT_NO_FATAL_FAILURE(DiscountAndCouponSale());
    ASSERT_NO_FATAL_FAILURE(CashReceiptSale());                        // 4,000 ...
    ASSERT_NO_FATAL_FAILURE(ReturnNewestSale());                       // ... given back
    ASSERT_NO_FATAL_FAILURE(Expense(false, QStringLiteral("20000")));
    ASSERT_NO_FATAL_FAILURE(Expense(true, QStringLiteral("3000")));
    ASSERT_NO_FATAL_FAILURE(MiddleCollection(QStringLiteral("30000")));

    // The sales as stored: each one's payments add up to it.
    const TRows sales = office.Rows(QStringLiteral("SELECT SHNUMB, SHPNTY, SHAMT, SHDAMT, SHCUAT FROM F4100 WHERE SHDATE = ? "
                                                   "ORDER BY SHNUMB"),
                                    {Today()});
    ASSERT_EQ(sales.size(), 5);
    EXPECT_GT(sales[2].value(QStringLiteral("SHDAMT")).toInt(), 0) << "the manual discount";
    EXPECT_GT(sales[2].value(QStringLiteral("SHCUAT")).toInt(), 0) << "the coupon";
    EXPECT_EQ(sales[4].value(QStringLiteral("SHPNTY")).toString(), QStringLiteral("010"));
    for (const QVariantMap& sale : sales) {
        const int number = sale.value(QStringLiteral("SHNUMB")).toInt();
        const int paid = Sum(QStringLiteral("SELECT COALESCE(SUM(CASE WHEN SSKYTY = '016' THEN 0 ELSE SSAMT END), 0) AS s "
                                            "FROM F4102 WHERE SSDATE = ? AND SSNUMB = %1").arg(number));
        EXPECT_EQ(paid, sale.value(QStringLiteral("SHAMT")).toInt()) << "sale " << number;
    }
    EXPECT_EQ(Paid("002"), 0) << "the cash receipt sale and its return";
    EXPECT_EQ(Paid("003"), 9000);

    // The hand-over: the drawer holds what the stored rows say, and 5,000 more is found.
    till.Press(QStringLiteral("F601_Sale/tib_Prc9"));   // 중간정산
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("TF610_CountCash")));
    ASSERT_TRUE(till.Shows(QStringLiteral("TF610_CountCash/Label3")));
    const int hold = DrawerFromStoredRows(0);
    EXPECT_EQ(Shown(QStringLiteral("TF610_CountCash/Label3")), hold) << "the hold amount counts the expense book";
    CountOnPad(till, hold + 5000);
    EXPECT_EQ(Shown(QStringLiteral("TF610_CountCash/edt_TotalAmount")), hold + 5000);
    till.Press(QStringLiteral("TF610_CountCash/btn_OK"));
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("F601_Sale")));
    const QByteArray handOver = PrintedUntilCut();
    EXPECT_TRUE(handOver.contains(CodePage::toCp949(QStringLiteral("*** 중간 정산 내역서 ***"))));
    const TRows afterHandOver = F4600();
    ASSERT_EQ(afterHandOver.size(), 2);
    EXPECT_EQ(afterHandOver[1].value(QStringLiteral("PLKABU")).toInt(), 5000) << "counted less hold";
    EXPECT_EQ(afterHandOver[1].value(QStringLiteral("PLKYJI")).toInt(), 20000);
    EXPECT_EQ(afterHandOver[1].value(QStringLiteral("PLKYIB")).toInt(), 3000);
    CloseSales();

    // The settlement screen: the day's figures are the sums of the stored rows.
    const int drawer = DrawerFromStoredRows(5000);
    till.Press(QStringLiteral("F201_Main/TavroTrnBtn3"));   // 정 산
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("TF661_Settle")));
    ASSERT_TRUE(till.Shows(QStringLiteral("TF661_Settle/lab_Jn16")));
    const std::pair<const char*, int> screen[] = {
        {"lab_Jn1", Paid("001")},    {"lab_Jn2", Paid("002")},          {"lab_Jn4", Paid("003")},
        {"lab_Jn30", Header("SHAMT")}, {"lab_Jn8", 100000},             {"lab_Jn12", 20000},
        {"lab_Jn10", 3000},          {"lab_Jn13", 30000},               {"lab_Jn17", -5000},
        {"LAB_MC27", Header("SHDAMT") + Header("SHSAMT")},             {"LAB_MC67", Header("SHCUAT")},
        {"lab_Jn16", drawer}};
    for (const auto& [label, value] : screen)
        EXPECT_EQ(Shown(QStringLiteral("TF661_Settle/") + QLatin1String(label)), value) << label;
    // The returns are on the details page.
    till.Press(QStringLiteral("TF661_Settle/btn_MechulForm"));
    ASSERT_TRUE(till.Shows(QStringLiteral("TF661_Settle/lab_Mc1")));
    EXPECT_EQ(Shown(QStringLiteral("TF661_Settle/lab_Mc1")), 4000) << "the cash-receipt sale given back";
    till.Press(QStringLiteral("TF661_Settle/btn_JengSanForm"));

    // The closing run: the count finds exactly the hold amount.
    till.Press(QStringLiteral("TF661_Settle/btn_Magam"));
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("TF610_CountCash")));
    ASSERT_TRUE(till.Shows(QStringLiteral("TF610_CountCash/Label3")));
    EXPECT_EQ(Shown(QStringLiteral("TF610_CountCash/Label3")), drawer);
    CountOnPad(till, drawer);
    till.Press(QStringLiteral("TF610_CountCash/btn_OK"));
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("TF661_Settle_Magam")));
    till.Press(QStringLiteral("TF661_Settle_Magam/btn_JungMaFrom"));
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("TF661_Settle")));
    const QByteArray middleSheet = PrintedUntilCut();
    const QByteArray closingSheet = PrintedUntilCut();
    EXPECT_TRUE(middleSheet.contains(CodePage::toCp949(QStringLiteral("*** 중간 정산 내역서 ***"))));
    EXPECT_TRUE(middleSheet.contains(CodePage::toCp949(QStringLiteral("5,000"))));
    EXPECT_TRUE(closingSheet.contains(Line(QStringLiteral("=정산총액"), drawer))) << closingSheet.toStdString();
    EXPECT_TRUE(closingSheet.contains(Line(QStringLiteral("-중간정산과부족금"), -5000))) << closingSheet.toStdString();
    EXPECT_TRUE(closingSheet.contains(Line(QStringLiteral("-경비출금"), 20000)));

    // The closing row: the same figures.
    const TRows rows = F4600();
    ASSERT_EQ(rows.size(), 3);
    const QVariantMap closing = rows[2];
    EXPECT_EQ(closing.value(QStringLiteral("PLMAGU")).toString(), QStringLiteral("4"));
    const std::pair<const char *, int> stored[] = {
        {"PLCASH", Paid("001")},
        {"PLCAYS", Paid("002")},
        {"PLCARD", Paid("003")},
        {"PLSUME", Header("SHAMT")},
        {"PLYAMT", 100000},
        {"PLKYJI", 20000},
        {"PLKYIB", 3000},
        {"PLPOCH", 30000},
        {"PLKABU", 5000},
        {"PLDAMT", Header("SHDAMT") + Header("SHSAMT") + Header("SHCUAT")},
        {"PLHGIN", Header("SHCUAT")},
        {"PLCHME", Header("SHAMT") + Header("SHDAMT") + Header("SHSAMT") +
                       Header("SHCUAT")},
        {"PLBCAH", 4000},
        {"PLKUMG", drawer},
        {"PLMKUJ", 0}};
    for (const auto& [column, value] : stored)
        EXPECT_EQ(closing.value(QLatin1String(column)).toInt(), value) << column;
    EXPECT_EQ(office.Count(QStringLiteral("F6200"), QStringLiteral("DEGUBN IN ('1', '2') AND DEPLSEQ = %1")
                                                         .arg(closing.value(QStringLiteral("PLSEQ")).toInt())),
              2)
        << "the expense entries are taken into the closing";

    // The day's figures the statistics read.
    const TRows day = office.Rows(QStringLiteral("SELECT * FROM V_SETTLE_DAY WHERE poid = '99' AND sdate = ?"), {Today()});
    ASSERT_EQ(day.size(), 1);
    const std::pair<const char*, int> figures[] = {
        {"CASH", Paid("001")}, {"CAYS", Paid("002")}, {"CARD", Paid("003")}, {"SUME", Header("SHAMT")},
        {"HJEP", Header("SHDAMT")}, {"HGIN", Header("SHCUAT")}, {"BCAH", 4000}};
    for (const auto& [column, value] : figures)
        EXPECT_EQ(day.first().value(QLatin1String(column)).toInt(), value) << column;

    till.Press(QStringLiteral("TF661_Settle/btnClose"));
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("F201_Main")));

    // The statistics give the day the closing's figures: gross sales, the
    // discounts with the coupon, the collection and the net sales.
    till.Press(QStringLiteral("F201_Main/TavroTrnBtn5")); // 통 계
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("F700_StatisticMain")));
    const QStringList overview = ReportDay(
        1, QStringLiteral("F701_SalePresent"),
        QStringLiteral("btn_Mechulsearch"), QStringLiteral("grid_SalePresent"));
    ASSERT_GE(overview.size(), 19) << overview.join(u'|').toStdString();
    const std::pair<int, const char *> overviewCells[] = {
        {7, "PLGAMT"},  {9, "PLSUME"},  {11, "PLDAMT"},
        {15, "PLCHME"}, {17, "PLPOCH"}, {18, "PLPOIB"}};
    for (const auto &[cell, column] : overviewCells)
      EXPECT_EQ(Won(overview[cell]),
                closing.value(QLatin1String(column)).toInt())
          << "매출 현황 " << column;
    const QStringList summary =
        ReportDay(4, QStringLiteral("F704_SETTLESUMMARY"),
                  QStringLiteral("btn_MechulSumsearch"),
                  QStringLiteral("grid_SettleSummary"));
    ASSERT_GE(summary.size(), 12) << summary.join(u'|').toStdString();
    const std::pair<int, const char *> summaryCells[] = {
        {1, "PLGAMT"}, {2, "PLCHME"}, {11, "PLHGIN"}};
    for (const auto &[cell, column] : summaryCells)
      EXPECT_EQ(Won(summary[cell]),
                closing.value(QLatin1String(column)).toInt())
          << "매출 정산별집계 " << column;
    till.Press(QStringLiteral("F700_StatisticMain/btnClose"));
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("F201_Main")));

    // The close of the store.
    till.Press(QStringLiteral("F201_Main/btn_CloseStore"));
    QStringList asked;
    const QDeadlineTimer deadline(30000);
    while (till.Running() && !deadline.hasExpired()) {
        const QString top = Top();
        if (top.startsWith(u"TF401_Dialog:") && !asked.contains(top)) {
            asked << top;
            if (till.Shows(QStringLiteral("TF401_Dialog/btn_Yes"), 300))
                till.Press(QStringLiteral("TF401_Dialog/btn_Yes"));
        }
        QThread::msleep(50);
    }
    EXPECT_FALSE(asked.join(u'\n').contains(QStringLiteral("정산이 되지 않았습니다"))) << asked.join(u'\n').toStdString();
    EXPECT_EQ(till.WaitForExit(), 0);
    const TRows after = F4600();
    ASSERT_EQ(after.size(), 4);
    EXPECT_EQ(after[3].value(QStringLiteral("PLMAGU")).toString(), QStringLiteral("2")) << "the store is closed";
}

// A counter day with every other way of paying, each ended on the card page
// or the cash page: a card taken on the backup terminal, points, a
// prepayment deposit given back, a prepayment refunded in cash, a bill paid
// from the prepayment, a bill put on account, a receivable paid in with a
// bill, and a cash receipt issued afterwards for a cash sale. The hand-over
// sheet, the settlement screen, the closing run, its statement and row and
// the statistics' day figures equal the sums of the stored rows, and every
// settlement total is the cash in the drawer.
TEST_F(WholeDay, CounterDayWithEveryPaymentKindAddsUp)
{
    office.Write(QStringLiteral("UPDATE F0100 SET ABSJAN = 30000, ABMJAN = 7000 WHERE ABADNB = '00000001'"));
    StartTill();
    LogIn();
    OpenSales(QStringLiteral("100000"));

    ASSERT_NO_FATAL_FAILURE(MemberOnTheBill());   // 1: 1,000 points, 3,000 cash
    Ring(QStringLiteral("에스프레소"));
    till.Press(QStringLiteral("F601_Sale/tib_Sst3"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/card_Cal")));
    till.Type(QStringLiteral("1000"), QStringLiteral("F601_Sale/edt_Point"));
    till.Press(QStringLiteral("F601_Sale/TavroImgBtn27"));   // 현금결제: the rest
    ASSERT_NO_FATAL_FAILURE(CashPad(QString()));

    ASSERT_NO_FATAL_FAILURE(PrepayWindow(QStringLiteral("20000")));   // 2: a deposit of 20,000 in cash ...
    till.Press(QStringLiteral("F627_Prepay/TavroImgBtn19"));             // 현 금
    ASSERT_NO_FATAL_FAILURE(CashPad(QStringLiteral("20000")));
    till.Press(QStringLiteral("F601_Sale/tib_Prc8"));                    // 3: ... given back
    ASSERT_TRUE(till.Shows(QStringLiteral("F608_Receipt")));
    till.Press(QStringLiteral("F608_Receipt/TavroImgBtn6"));             // 반품 of the newest
    ASSERT_TRUE(till.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"),
                               QStringLiteral("매출번호 : 2, 결제금액 : 20,000 결제건을 반품하시겠습니까?")))
        << till.Text(QStringLiteral("TF401_Dialog/lb_Message")).toStdString();
    till.Press(QStringLiteral("TF401_Dialog/btn_Yes"));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"), QStringLiteral("반품 처리가 완료되었습니다.")))
        << till.Text(QStringLiteral("TF401_Dialog/lb_Message")).toStdString();
    Answer(QStringLiteral("확인"));
    ASSERT_FALSE(PrintedUntilCut().isEmpty()) << "no return receipt";
    till.Press(QStringLiteral("F608_Receipt/TavroTrnBtn3"));   // 닫기
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale")));

    ASSERT_NO_FATAL_FAILURE(PrepayWindow(QStringLiteral("5000")));   // 4: 5,000 of the prepayment refunded in cash
    till.Press(QStringLiteral("F627_Prepay/tib_Mnu3"));                 // 환 불
    Confirm(QStringLiteral("김하늘님의 선입금을 정말 환불하시겠습니까?"));
    ASSERT_FALSE(PrintedUntilCut().isEmpty()) << "no refund receipt";

    ASSERT_NO_FATAL_FAILURE(MemberOnTheBill());   // 5: 9,000 paid from the prepayment
    Ring(QStringLiteral("에스프레소"));
    Ring(QStringLiteral("콜드브루"));
    till.Press(QStringLiteral("F601_Sale/tib_Sst3"));
    till.Press(QStringLiteral("F601_Sale/tib_Deduct"));
    till.Press(QStringLiteral("F601_Sale/edt_Prepay1"));   // 선입금사용
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_EXTED"), QStringLiteral("0")));
    ASSERT_NO_FATAL_FAILURE(CardPageOk());

    ASSERT_NO_FATAL_FAILURE(MemberOnTheBill());   // 6: 4,000 put on account
    Ring(QStringLiteral("에스프레소"));
    till.Press(QStringLiteral("F601_Sale/tib_Sst3"));
    till.Press(QStringLiteral("F601_Sale/tib_Deduct"));
    till.Press(QStringLiteral("F601_Sale/edt_StockIn1"));   // 미수처리
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_EXTED"), QStringLiteral("0")));
    ASSERT_NO_FATAL_FAILURE(CardPageOk());

    ASSERT_NO_FATAL_FAILURE(MemberOnTheBill());   // 7: the receivable paid in with a 4,000 bill, in cash
    Ring(QStringLiteral("에스프레소"));
    till.Press(QStringLiteral("F601_Sale/tib_Sst3"));
    till.Press(QStringLiteral("F601_Sale/tib_Deduct"));
    till.Press(QStringLiteral("F601_Sale/edt_Stock1"));   // 미수입금
    ASSERT_NO_FATAL_FAILURE(CardPageOk());

    Ring(QStringLiteral("에스프레소"));   // 8: a cash sale of 9,000 ...
    Ring(QStringLiteral("콜드브루"));
    till.Press(QStringLiteral("F601_Sale/tib_Sst2"));
    till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
    ASSERT_FALSE(PrintedUntilCut().isEmpty()) << "no receipt";
    till.Press(QStringLiteral("F601_Sale/tib_Prc8"));   // ... and its cash receipt afterwards
    ASSERT_TRUE(till.Shows(QStringLiteral("F608_Receipt")));
    till.Press(QStringLiteral("F608_Receipt/TavroImgBtn4"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/pnl_Cash"))) << till.Log().toStdString();
    till.Press(QStringLiteral("F601_Sale/edt_CashCust"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F605_Sign/TavroImgBtn_0")));
    for (const QChar digit : QStringLiteral("01012345678"))
        till.Press(QStringLiteral("F605_Sign/TavroImgBtn_") + digit);
    till.Press(QStringLiteral("F605_Sign/TavroImgBtn1"));
    till.Press(QStringLiteral("F601_Sale/tib_CashRequest"));   // 현금영수증 승인요청
    Noted(QStringLiteral("현금 영수증 요청이 완료되었습니다."));
    ASSERT_FALSE(PrintedUntilCut().isEmpty()) << "no receipt with the approval";

    // The hand-over counts the hold exactly: its sheet's total is the drawer.
    const int handOverHold = DrawerFromStoredRows(0);
    const int handOverRefunds = -PaidBy("001", true, "AND h.SHPNTY = '017'");
    till.Press(QStringLiteral("F601_Sale/tib_Prc9"));   // 중간정산
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("TF610_CountCash")));
    ASSERT_TRUE(till.Shows(QStringLiteral("TF610_CountCash/Label3")));
    EXPECT_EQ(Shown(QStringLiteral("TF610_CountCash/Label3")), handOverHold);
    CountOnPad(till, handOverHold);
    till.Press(QStringLiteral("TF610_CountCash/btn_OK"));
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("F601_Sale")));
    const QByteArray handOver = PrintedUntilCut();
    EXPECT_TRUE(handOver.contains(Line(QStringLiteral(" 정  산  총  액"), handOverHold)))
        << CodePage::fromCp949(handOver).toStdString();
    EXPECT_TRUE(handOver.contains(Line(QStringLiteral("-선입금환불"), handOverRefunds)));

    ASSERT_NO_FATAL_FAILURE(ForcedCardSale());   // 9: 5,000 forced card, 4,000 cash

    // The stored rows: every sale's payments add up to it, each kind once.
    const TRows sales = office.Rows(QStringLiteral("SELECT SHNUMB, SHPNTY, SHAMT FROM F4100 WHERE SHDATE = ? ORDER BY SHNUMB"),
                                    {Today()});
    ASSERT_EQ(sales.size(), 9) << till.Log().toStdString();
    const QStringList types{"001", "002", "002", "017", "001", "001", "001", "001", "001"};
    for (int i = 0; i < sales.size(); ++i)
        EXPECT_EQ(sales[i].value(QStringLiteral("SHPNTY")).toString(), types[i]) << "sale " << i + 1;
    for (const QVariantMap& sale : sales) {
        const int number = sale.value(QStringLiteral("SHNUMB")).toInt();
        // The receivable paid in is paid beside the bill; the cash row holds what was kept.
        const int paid = Sum(QStringLiteral("SELECT COALESCE(SUM(CASE WHEN SSKYTY = '016' THEN 0 WHEN SSKYTY = '014' "
                                            "THEN -SSAMT ELSE SSAMT END), 0) AS s FROM F4102 WHERE SSDATE = ? AND SSNUMB = %1")
                                 .arg(number));
        EXPECT_EQ(paid, sale.value(QStringLiteral("SHAMT")).toInt()) << "sale " << number;
    }
    const int forced = Sum(QStringLiteral("SELECT COALESCE(SUM(SSAMT), 0) AS s FROM F4102 WHERE SSDATE = ? "
                                          "AND SSKYTY = '003' AND SSSYTY = '2'"));
    EXPECT_EQ(forced, 5000);
    EXPECT_EQ(Paid("005"), 1000);
    EXPECT_EQ(Paid("008"), 9000);
    EXPECT_EQ(Paid("009"), 4000);
    const int receivable = Paid("014");
    EXPECT_GT(receivable, 0);
    EXPECT_EQ(PaidBy("002", false), 9000) << "the cash receipt afterwards, once";
    EXPECT_EQ(PaidBy("001", true), -5000) << "the deposit given back, the refund paid out";

    // The figures, from the stored rows.
    const int cash = PaidBy("001", false) - receivable;
    const int sume = Sum(QStringLiteral("SELECT COALESCE(SUM(SHAMT), 0) AS s FROM F4100 WHERE SHDATE = ? "
                                        "AND SHPNTY NOT IN ('002', '016', '017', '023')"));
    const int refunds = -PaidBy("001", true, "AND h.SHPNTY = '017'");
    const int deposits = PaidBy("001", true, "AND h.SHPNTY = '002'");
    const int hold = DrawerFromStoredRows(0);
    EXPECT_EQ(hold, 100000 + cash + PaidBy("002", false) + receivable + deposits - refunds);
    EXPECT_EQ(refunds, 5000);
    EXPECT_EQ(deposits, 0);

    CloseSales();

    // The settlement screen.
    till.Press(QStringLiteral("F201_Main/TavroTrnBtn3"));   // 정 산
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("TF661_Settle")));
    ASSERT_TRUE(till.Shows(QStringLiteral("TF661_Settle/lab_Jn16")));
    const std::pair<const char*, int> screen[] = {
        {"lab_Jn1", cash},          {"lab_Jn2", PaidBy("002", false)}, {"lab_Jn4", PaidBy("003", false)},
        {"lab_Jn5", forced},        {"lab_Mc26", Paid("005")},         {"lab_Mc17", Paid("008") + Paid("015")},
        {"lab_Mc15", Paid("009")},  {"lab_Jn128", deposits},           {"lab_Jn132", receivable},
        {"lab_Jn30", sume},         {"lab_Jn8", 100000},               {"lab_Jn16", hold}};
    for (const auto& [label, value] : screen)
        EXPECT_EQ(Shown(QStringLiteral("TF661_Settle/") + QLatin1String(label)), value) << label;
    till.Press(QStringLiteral("TF661_Settle/btn_MechulForm"));
    ASSERT_TRUE(till.Shows(QStringLiteral("TF661_Settle/lab_Mc1")));
    EXPECT_EQ(Shown(QStringLiteral("TF661_Settle/lab_Mc1")), 0) << "no sale was given back in cash";
    till.Press(QStringLiteral("TF661_Settle/btn_JengSanForm"));

    // The closing run: the count finds the hold amount; the statement and the row agree.
    till.Press(QStringLiteral("TF661_Settle/btn_Magam"));
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("TF610_CountCash")));
    ASSERT_TRUE(till.Shows(QStringLiteral("TF610_CountCash/Label3")));
    EXPECT_EQ(Shown(QStringLiteral("TF610_CountCash/Label3")), hold);
    CountOnPad(till, hold);
    till.Press(QStringLiteral("TF610_CountCash/btn_OK"));
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("TF661_Settle_Magam")));
    till.Press(QStringLiteral("TF661_Settle_Magam/btn_JungMaFrom"));
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("TF661_Settle")));
    const QByteArray middleSheet = PrintedUntilCut();
    const QByteArray closingSheet = PrintedUntilCut();
    EXPECT_TRUE(middleSheet.contains(Line(QStringLiteral(" 정  산  총  액"), handOverHold)))
        << CodePage::fromCp949(middleSheet).toStdString();
    EXPECT_TRUE(closingSheet.contains(Line(QStringLiteral("=정산총액"), hold))) << CodePage::fromCp949(closingSheet).toStdString();
    EXPECT_TRUE(closingSheet.contains(Line(QStringLiteral("-선입금환불"), refunds)));
    EXPECT_TRUE(closingSheet.contains(Line(QStringLiteral(" Backup단말기"), forced)));

    const TRows rows = F4600();
    ASSERT_EQ(rows.size(), 3);
    const QVariantMap closing = rows[2];
    EXPECT_EQ(closing.value(QStringLiteral("PLMAGU")).toString(), QStringLiteral("4"));
    const std::pair<const char*, int> stored[] = {
        {"PLCASH", cash},        {"PLCARD", PaidBy("003", false)}, {"PLDAMM", forced},     {"PLPOSA", Paid("005")},
        {"PLKSUN", Paid("008")}, {"PLWHME", Paid("009")},          {"PLMISUCSH", receivable}, {"PLPREIBCSH", deposits},
        {"PLPRERETURN", refunds}, {"PLSUME", sume},                {"PLBCAH", 0},          {"PLKUMG", hold}};
    for (const auto& [column, value] : stored)
        EXPECT_EQ(closing.value(QLatin1String(column)).toInt(), value) << column;

    // The day's figures the statistics read.
    const TRows day = office.Rows(QStringLiteral("SELECT * FROM V_SETTLE_DAY WHERE poid = '99' AND sdate = ?"), {Today()});
    ASSERT_EQ(day.size(), 1);
    const std::pair<const char*, int> figures[] = {
        {"CASH", cash},          {"CAYS", PaidBy("002", false)}, {"CARD", PaidBy("003", false)}, {"DAMM", forced},
        {"POSA", Paid("005")},   {"KSUN", Paid("008")},          {"WHME", Paid("009")},          {"MISUCASH", receivable},
        {"PREIBCASH", deposits}, {"PRERETURN", refunds},         {"SUME", sume},                 {"BCAH", 0}};
    for (const auto& [column, value] : figures)
        EXPECT_EQ(day.first().value(QLatin1String(column)).toInt(), value) << column;
}

}  // namespace

namespace {

class RestaurantWholeDay : public Journey {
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

    static QString Tile(int table) { return QStringLiteral("F604_Table/tile_1_") + QString::number(table); }

    // The amount the map's tile of floor 1 shows.
    int TileAmount(int table)
    {
        const QJsonObject answer =
            till.Request({{QStringLiteral("cmd"), QStringLiteral("find")}, {QStringLiteral("path"), Tile(table)}});
        return answer.value(QStringLiteral("widget")).toObject().value(QStringLiteral("amount")).toInt(-1);
    }

    // A dish of 식사 / 찌개·덮밥 (on the group's second item page).
    void Meal(const QString& caption)
    {
        till.Press(QStringLiteral("F601_Sale/pnl_TypeA/text=식사"));
        till.Press(QStringLiteral("F601_Sale/pnl_TypeB/btn_MenuB1"));
        till.Press(QStringLiteral("F601_Sale/pnl_Items/btn_Items25"));
        Ring(caption);
    }

    // A free table seated with its guests and its first round sent.
    void Seat(int table, int guests, const QStringList& dishes, bool twoOfTheFirst = false)
    {
        till.Press(Tile(table));
        ASSERT_TRUE(till.Shows(QStringLiteral("F621_TblCustInfo/edt_People")));
        till.Press(QStringLiteral("F621_TblCustInfo/edt_People"));
        till.Type(QString::number(guests), QStringLiteral("F621_TblCustInfo/edt_People"));
        till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
        ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale")));
        for (const QString& dish : dishes) {
            Meal(dish);
            if (twoOfTheFirst && dish == dishes.first())
                till.Press(QStringLiteral("F601_Sale/BTN_PLUS"));
        }
        SendRound();
    }

    void SendRound()
    {
        till.Press(QStringLiteral("F601_Sale/TavroTrnBtn3"));
        till.Press(QStringLiteral("F610_PRINTOPTION/BTN_YES"));
        ASSERT_TRUE(till.Gone(QStringLiteral("F601_Sale")));
        ASSERT_TRUE(till.Shows(QStringLiteral("F604_Table")));
    }

    // Bill line n (from 1) of the sale screen.
    void PressBillLine(int n)
    {
        till.Press(QStringLiteral("F601_Sale/tgd_SaleItems"), QPoint(100, 40 + 26 * (n - 1)));
    }

    // The kitchen printer's bytes once they hold `text`.
    QByteArray KitchenHolding(const QString& text)
    {
        const QByteArray wanted = CodePage::toCp949(text);
        const QDeadlineTimer deadline(20000);
        while (!kitchen.received().contains(wanted) && !deadline.hasExpired()) {
            kitchen.readAvailable();
            QThread::msleep(20);
        }
        return kitchen.received();
    }

    // Dish name to quantity over every kitchen ticket line ("name  qty 신규|추가|취소").
    QMap<QString, int> KitchenQuantities()
    {
        kitchen.readAvailable();
        QMap<QString, int> sums;
        static const QRegularExpression line(QStringLiteral("^(\\S+)\\s+(-?\\d+) (신규|추가|취소)\\s*$"));
        for (const QByteArray& bytes : kitchen.received().split('\n')) {
            const QRegularExpressionMatch m = line.match(CodePage::fromCp949(bytes).remove(u'\r'));
            if (m.hasMatch())
                sums[m.captured(1)] += m.captured(2).toInt();
        }
        return sums;
    }

    // Answers every question until `window` is on top; `answer` picks the
    // button of a question ("btn_Yes", "btn_No", "btn_OK"), the first one when
    // it gives none. The questions go to `asked`.
    void AnswerWith(const QString& window, QStringList& asked,
                    const std::function<QString(const QString&)>& answer = {})
    {
        const QDeadlineTimer deadline(60000);
        QString last;
        while (!deadline.hasExpired() && till.Running()) {
            const QString top = Top();
            if (top == window)
                return;
            if (top != last && top.startsWith(u"TF401_Dialog:")) {
                asked << top.mid(13);
                QString button = answer ? answer(top.mid(13)) : QString();
                if (button.isEmpty())
                    button = till.Shows(QStringLiteral("TF401_Dialog/btn_Yes"), 300) ? QStringLiteral("btn_Yes")
                                                                                     : QStringLiteral("btn_OK");
                till.Press(QStringLiteral("TF401_Dialog/") + button);
            } else if (top == u"TF501_Login" && top != last) {
                TypeLogin(top);
            } else {
                QThread::msleep(50);
            }
            last = top;
        }
        FAIL() << "no " << window.toStdString() << "; open: " << till.Windows().join(u", ").toStdString()
               << "; asked: " << asked.join(u" | ").toStdString();
    }

    // Answers questions with their first button until one holding `text` is
    // on top, which is left to the journey; every question goes to `asked`.
    void AnswerUntilAsked(const QString& text, QStringList& asked)
    {
        const QDeadlineTimer deadline(60000);
        QString last;
        while (!deadline.hasExpired() && till.Running()) {
            const QString top = Top();
            if (top != last && top.startsWith(u"TF401_Dialog:")) {
                asked << top.mid(13);
                if (top.contains(text))
                    return;
                till.Press(QStringLiteral("TF401_Dialog/")
                           + (till.Shows(QStringLiteral("TF401_Dialog/btn_Yes"), 300) ? QStringLiteral("btn_Yes")
                                                                                      : QStringLiteral("btn_OK")));
            }
            last = top;
            QThread::msleep(50);
        }
        FAIL() << "not asked " << text.toStdString() << "; asked: " << asked.join(u" | ").toStdString();
    }

    TRows OpenLines(int table) const
    {
        return till.Rows(QStringLiteral("SELECT ITEM_NAME, ITEM_QTY, CANCEL_ON FROM TBLDTL WHERE FL_NO = 1 AND "
                                        "TBL_NO = ? ORDER BY ITEM_SEQ"),
                         {table});
    }
    int Guests(int table) const
    {
        const TRows rows =
            till.Rows(QStringLiteral("SELECT CUST_CNT FROM TBLMST WHERE FL_NO = 1 AND TBL_NO = ?"), {table});
        return rows.isEmpty() ? -1 : rows.first().value(QStringLiteral("CUST_CNT")).toInt();
    }
    TRows SalesOnce(int count)
    {
        return Eventually([this, count] {
            const TRows rows =
                office.Rows(QStringLiteral("SELECT SHNUMB, SHAMT, SHCCNT, SHTANB FROM F4100 ORDER BY SHNUMB"));
            return rows.size() >= count ? rows : TRows{};
        });
    }

    Pty kitchen;
};

TEST_F(RestaurantWholeDay, RestaurantDayAddsUp)
{
    StartTill();
    LogIn();
    OpenSales(QStringLiteral("100000"), QStringLiteral("F604_Table"));

    // Seven tables seated and sent; table 1 takes two 김치찌개 ("+").
    ASSERT_NO_FATAL_FAILURE(Seat(1, 2, {QStringLiteral("김치찌개"), QStringLiteral("비빔밥")}, true));
    ASSERT_NO_FATAL_FAILURE(Seat(2, 3, {QStringLiteral("된장찌개"), QStringLiteral("제육덮밥")}));
    ASSERT_NO_FATAL_FAILURE(Seat(3, 2, {QStringLiteral("비빔밥")}));
    ASSERT_NO_FATAL_FAILURE(Seat(4, 2, {QStringLiteral("김치찌개")}));
    ASSERT_NO_FATAL_FAILURE(Seat(5, 2, {QStringLiteral("불고기덮밥"), QStringLiteral("된장찌개")}));
    ASSERT_NO_FATAL_FAILURE(Seat(6, 1, {QStringLiteral("제육덮밥")}));
    ASSERT_NO_FATAL_FAILURE(Seat(7, 2, {QStringLiteral("김치찌개")}));
    EXPECT_EQ(Eventually([this] { return till.Rows(QStringLiteral("SELECT FL_NO FROM TBLMST")); }).size(), 7);

    // Table 1's second round lowers 김치찌개 to one ("-"), takes 비빔밥 back
    // and adds 된장찌개.
    till.Press(Tile(1));
    till.Press(QStringLiteral("F604_POPUPMENU/BTN_ADD"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale")));
    PressBillLine(1);
    till.Press(QStringLiteral("F601_Sale/BTN_MINUS"));
    PressBillLine(2);
    till.Press(QStringLiteral("F601_Sale/BTN_DELETE"));
    Meal(QStringLiteral("된장찌개"));
    ASSERT_NO_FATAL_FAILURE(SendRound());
    const QByteArray tickets = KitchenHolding(QStringLiteral("된장찌개                            1 추가"));
    const QString text = CodePage::fromCp949(tickets);
    EXPECT_TRUE(text.contains(QStringLiteral("김치찌개                           -1 취소"))) << "the lowered dish";
    EXPECT_TRUE(text.contains(QStringLiteral("비빔밥                             -1 취소"))) << "the dish taken back";
    const TRows table1 = Eventually([this] {
        const TRows rows = OpenLines(1);
        return rows.size() == 4 ? rows : TRows{};
    });
    ASSERT_EQ(table1.size(), 4) << "김치찌개 1, 비빔밥 cancelled, 된장찌개, and the cancelled part of 김치찌개";

    // Part of table 2 moves to free table 8: the guests stay at table 2.
    till.Press(Tile(2));
    till.Press(QStringLiteral("F604_POPUPMENU/BTN_MOVE"));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F604_Table/lb_State"), QStringLiteral("대상 테이블을 선택해주세요.")));
    till.Press(Tile(8));
    ASSERT_TRUE(till.Shows(QStringLiteral("F671_MoveTable/tgd_TableItems")));
    till.Press(QStringLiteral("F671_MoveTable/tib_SelectAll"));   // 선택해제
    till.Press(QStringLiteral("F671_MoveTable/tgd_TableItems"), QPoint(100, 40));
    till.Press(QStringLiteral("F671_MoveTable/TavroImgBtn2"));
    ASSERT_TRUE(till.Gone(QStringLiteral("F671_MoveTable")));
    const TRows moved = Eventually([this] { return OpenLines(8); });
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(moved.first().value(QStringLiteral("ITEM_NAME")).toString(), QStringLiteral("된장찌개"));
    EXPECT_EQ(OpenLines(2).size(), 1);
    EXPECT_EQ(Guests(2), 3);
    EXPECT_EQ(Guests(8), 0) << "the moved dish brings no guests along";
    EXPECT_FALSE(KitchenHolding(QStringLiteral("자리이동")).isEmpty());

    // Tables 3 and 4 joined and paid together in cash: one sale, four guests.
    till.Press(Tile(3));
    till.Press(QStringLiteral("F604_POPUPMENU/BTN_JOINTABLE"));
    till.Press(Tile(4));
    till.Press(QStringLiteral("F604_POPUPMENU/BTN_JOINTABLE"));
    // (The second join is stored after its press is answered: wait for both.)
    const TRows pair = Eventually([this] {
        const TRows rows = till.Rows(QStringLiteral("SELECT JOIN_NB FROM TBLMST WHERE JOIN_ON = 1"));
        return rows.size() == 2 ? rows : TRows{};
    });
    ASSERT_EQ(pair.size(), 2) << "both tables joined";
    EXPECT_EQ(pair[0].value(QStringLiteral("JOIN_NB")).toInt(), 103);
    EXPECT_EQ(pair[1].value(QStringLiteral("JOIN_NB")).toInt(), 103);
    till.Press(Tile(3));
    till.Press(QStringLiteral("F604_POPUPMENU/BTN_END"));
    QStringList asked;
    ASSERT_NO_FATAL_FAILURE(AnswerWith(QStringLiteral("F604_Table"), asked));   // 묶음결제
    const TRows joined = SalesOnce(1);
    ASSERT_EQ(joined.size(), 1) << asked.join(u'|').toStdString();
    EXPECT_EQ(joined[0].value(QStringLiteral("SHAMT")).toInt(), 17000);
    EXPECT_EQ(joined[0].value(QStringLiteral("SHCCNT")).toInt(), 4) << "the guests of both tables";

    // Table 5 pays its 불고기덮밥 apart; deleting the table then asks whether
    // the rest, part-paid, goes too: no.
    till.Press(Tile(5));
    till.Press(QStringLiteral("F604_POPUPMENU/BTN_PART"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/TavroGrid3")));
    till.Press(QStringLiteral("F601_Sale/TavroGrid3"), QPoint(100, 40));
    till.Press(QStringLiteral("F601_Sale/TavroImgBtn47"));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_BILLAMT"), QStringLiteral("10,000")))
        << till.Text(QStringLiteral("F601_Sale/edt_BILLAMT")).toStdString();
    till.Press(QStringLiteral("F601_Sale/tib_Sst2"));
    ASSERT_NO_FATAL_FAILURE(AnswerWith(QStringLiteral("F604_Table"), asked));
    ASSERT_EQ(SalesOnce(2).size(), 2);
    till.Press(Tile(5));
    till.Press(QStringLiteral("F604_POPUPMENU/BTN_DELETE"));
    asked.clear();
    ASSERT_NO_FATAL_FAILURE(AnswerWith(QStringLiteral("F604_Table"), asked, [](const QString& question) {
        return question.contains(QStringLiteral("부분결제")) ? QStringLiteral("btn_No") : QString();
    }));
    EXPECT_TRUE(asked.join(u'\n').contains(QStringLiteral("현재 부분결제 진행중입니다"))) << asked.join(u'\n').toStdString();
    EXPECT_EQ(OpenLines(5).size(), 1) << "the rest of table 5 stays";

    // Table 6 by card, table 7 in cash.
    till.Press(Tile(6));
    till.Press(QStringLiteral("F604_POPUPMENU/BTN_CARD"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/edt_CardInfo")));
    till.Type(QStringLiteral("9410123456789012=25121010000"), QStringLiteral("F601_Sale/edt_CardInfo"));
    till.Key(QStringLiteral("Return"), QStringLiteral("F601_Sale/edt_CardInfo"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F605_Sign")));
    till.Press(QStringLiteral("F605_Sign/pnl_Sign"));
    till.Press(QStringLiteral("F605_Sign/TavroImgBtn1"));
    ASSERT_NO_FATAL_FAILURE(AnswerWith(QStringLiteral("F604_Table"), asked));
    ASSERT_EQ(SalesOnce(3).size(), 3);
    till.Press(Tile(7));
    till.Press(QStringLiteral("F604_POPUPMENU/BTN_END"));
    ASSERT_NO_FATAL_FAILURE(AnswerWith(QStringLiteral("F604_Table"), asked));
    const TRows sales = SalesOnce(4);
    ASSERT_EQ(sales.size(), 4);

    // A reservation for tables 9 and 10. Enter puts the on-screen keyboard
    // away from the screen's commands; a touch on a field brings it back.
    till.Press(QStringLiteral("F604_Table/BTN_BOOKLIST"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F620_BookList/btn_Book")));
    ASSERT_TRUE(till.Shows(QStringLiteral("TF403_keyboard")));
    till.Press(QStringLiteral("F620_BookList/btn_Book"));
    till.Press(QStringLiteral("F620_BookList/edt_Customername"));
    till.Type(QStringLiteral("김하늘"), QStringLiteral("F620_BookList/edt_Customername"));
    till.Key(QStringLiteral("Return"), QStringLiteral("F620_BookList/edt_Customername"));
    EXPECT_TRUE(till.Gone(QStringLiteral("TF403_keyboard"))) << "Enter puts the keyboard away";
    till.Press(QStringLiteral("F620_BookList/edt_Contact"));
    EXPECT_TRUE(till.Shows(QStringLiteral("TF403_keyboard"))) << "a touch on a field brings it back";
    till.Type(QStringLiteral("01098765432"), QStringLiteral("F620_BookList/edt_Contact"));
    till.Press(QStringLiteral("F620_BookList/edt_Number"));
    till.Type(QStringLiteral("4"), QStringLiteral("F620_BookList/edt_Number"));
    till.Type(QStringLiteral("3"), QStringLiteral("F620_BookList/combo_Alum"));
    till.Press(QStringLiteral("F620_BookList/btn_Tables"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F604_Table2/Pnl_0_8")));
    till.Press(QStringLiteral("F604_Table2/Pnl_0_8"));
    till.Press(QStringLiteral("F604_Table2/Pnl_0_9"));
    till.Press(QStringLiteral("F604_Table2/btn_Input"));
    ASSERT_TRUE(till.Gone(QStringLiteral("F604_Table2")));
    till.Press(QStringLiteral("F620_BookList/btn_Regist"));
    Noted(QStringLiteral("예약이 완료되었습니다"));
    const TRows booked = Eventually([this] { return till.Rows(QStringLiteral("SELECT OBJUMU, OBCNT, OBYTNB FROM F4104")); });
    ASSERT_EQ(booked.size(), 1);
    EXPECT_EQ(booked[0].value(QStringLiteral("OBJUMU")).toString(), QStringLiteral("김하늘"));
    EXPECT_EQ(booked[0].value(QStringLiteral("OBCNT")).toInt(), 4);
    EXPECT_EQ(booked[0].value(QStringLiteral("OBYTNB")).toString(), QStringLiteral("1\\9|1\\10"));
    till.Press(QStringLiteral("F620_BookList/TavroTrnBtn1"));
    ASSERT_TRUE(till.Gone(QStringLiteral("F620_BookList")));
    EXPECT_TRUE(till.Gone(QStringLiteral("TF403_keyboard")));

    // The hand-over from the map: the drawer holds the float and the cash
    // tables, counted so; the manager logs in again.
    const int handOverRows = office.Count(QStringLiteral("F4600"));
    till.Press(QStringLiteral("F604_Table/BTN_MIDDLESETTLE"));
    ASSERT_NO_FATAL_FAILURE(AnswerWith(QStringLiteral("TF610_CountCash"), asked));
    ASSERT_TRUE(till.Shows(QStringLiteral("TF610_CountCash/Label3")));
    EXPECT_EQ(Won(till.Text(QStringLiteral("TF610_CountCash/Label3"))), 100000 + 17000 + 10000 + 8000);
    CountOnPad(till, 100000 + 17000 + 10000 + 8000);
    till.Press(QStringLiteral("TF610_CountCash/btn_OK"));
    ASSERT_NO_FATAL_FAILURE(AnswerWith(QStringLiteral("F604_Table"), asked));
    const TRows handOver = Eventually([this, handOverRows] {
        const TRows rows = office.Rows(QStringLiteral("SELECT PLKABU, PLCASH FROM F4600 ORDER BY PLSEQ"));
        return rows.size() > handOverRows ? rows : TRows{};
    });
    ASSERT_EQ(handOver.size(), handOverRows + 1) << "the hand-over is stored";
    EXPECT_EQ(handOver.last().value(QStringLiteral("PLKABU")).toInt(), 0) << "counted as held";
    EXPECT_EQ(handOver.last().value(QStringLiteral("PLCASH")).toInt(), 17000 + 10000 + 8000);

    // Still open: 1, 2, 5 and 8.
    till.Press(QStringLiteral("F604_Table/TavroTrnBtn1"));
    ASSERT_NO_FATAL_FAILURE(AnswerWith(QStringLiteral("F201_Main"), asked));

    // The closing names the open tables before it runs.
    till.Press(QStringLiteral("F201_Main/TavroTrnBtn3"));   // 정 산
    ASSERT_NO_FATAL_FAILURE(AnswerWith(QStringLiteral("TF661_Settle"), asked));
    till.Press(QStringLiteral("TF661_Settle/btn_Magam"));
    asked.clear();
    ASSERT_NO_FATAL_FAILURE(AnswerWith(QStringLiteral("TF610_CountCash"), asked));
    const QString closingQuestions = asked.join(u'\n');
    EXPECT_TRUE(closingQuestions.contains(QStringLiteral("결제되지 않은 테이블이 4개 있습니다")))
        << closingQuestions.toStdString();
    EXPECT_TRUE(closingQuestions.contains(QStringLiteral("1번"))) << closingQuestions.toStdString();
    EXPECT_TRUE(closingQuestions.contains(QStringLiteral("8번"))) << closingQuestions.toStdString();
    till.Press(QStringLiteral("TF610_CountCash/btn_OK"));
    // With a hand-over in the day the closing offers its sheets: the middle
    // one and the closing. Then back to the main menu.
    ASSERT_NO_FATAL_FAILURE(AnswerWith(QStringLiteral("TF661_Settle_Magam"), asked));
    till.Press(QStringLiteral("TF661_Settle_Magam/btn_JungMaFrom"));
    ASSERT_NO_FATAL_FAILURE(AnswerWith(QStringLiteral("TF661_Settle"), asked));
    till.Press(QStringLiteral("TF661_Settle/btnClose"));
    ASSERT_NO_FATAL_FAILURE(AnswerWith(QStringLiteral("F201_Main"), asked));

    // 폐점 names the open tables again: 취소 keeps them and the store open.
    till.Press(QStringLiteral("F201_Main/btn_CloseStore"));
    asked.clear();
    ASSERT_NO_FATAL_FAILURE(AnswerUntilAsked(QStringLiteral("삭제하고 폐점하시겠습니까?"), asked));
    EXPECT_TRUE(asked.last().contains(QStringLiteral("결제되지 않은 테이블이 4개 있습니다"))) << asked.last().toStdString();
    till.Press(QStringLiteral("TF401_Dialog/btn_No"));
    ASSERT_TRUE(till.Gone(QStringLiteral("TF401_Dialog")));
    ASSERT_TRUE(till.Shows(QStringLiteral("F201_Main/btn_CloseStore"))) << "the store stays open";
    EXPECT_EQ(till.Count(QStringLiteral("TBLMST")), 4) << "the open tables stay until the question is answered yes";

    // The closing row holds what the stored sales and payments sum to.
    int total = 0, cash = 0, card = 0, other = 0;
    for (const QVariantMap& s : office.Rows(QStringLiteral("SELECT SHAMT FROM F4100")))
        total += s.value(QStringLiteral("SHAMT")).toInt();
    for (const QVariantMap& p : office.Rows(QStringLiteral("SELECT SSKYTY, SSAMT FROM F4102"))) {
        const QString kind = p.value(QStringLiteral("SSKYTY")).toString();
        (kind == u"001" ? cash : kind == u"003" ? card : other) += p.value(QStringLiteral("SSAMT")).toInt();
    }
    EXPECT_EQ(other, 0);
    EXPECT_EQ(total, 17000 + 10000 + 9500 + 8000);
    EXPECT_EQ(cash, 17000 + 10000 + 8000);
    EXPECT_EQ(card, 9500);
    const TRows closing = office.Rows(QStringLiteral("SELECT PLSUME, PLCASH, PLCARD FROM F4600 WHERE PLMAGU = '4'"));
    ASSERT_EQ(closing.size(), 1);
    EXPECT_EQ(closing[0].value(QStringLiteral("PLSUME")).toInt(), total);
    EXPECT_EQ(closing[0].value(QStringLiteral("PLCASH")).toInt(), cash);
    EXPECT_EQ(closing[0].value(QStringLiteral("PLCARD")).toInt(), card);

    // The kitchen was told what was ordered and taken back: its tickets sum,
    // per dish, to the sold lines and the lines still open.
    static const QMap<QString, QString> names{{QStringLiteral("4001"), QStringLiteral("김치찌개")},
                                              {QStringLiteral("4002"), QStringLiteral("된장찌개")},
                                              {QStringLiteral("4003"), QStringLiteral("비빔밥")},
                                              {QStringLiteral("4004"), QStringLiteral("불고기덮밥")},
                                              {QStringLiteral("4005"), QStringLiteral("제육덮밥")}};
    QMap<QString, int> served;
    // (A line taken back after it was sent is kept as a cancellation of the
    // quantity taken back, with no amount: it tells the kitchen, it serves
    // nothing.)
    for (const QVariantMap& l : office.Rows(QStringLiteral("SELECT SDITNB, SDQTY FROM F4101 WHERE COALESCE(SDOCFL, 0) = 0")))
        served[names.value(l.value(QStringLiteral("SDITNB")).toString())] += l.value(QStringLiteral("SDQTY")).toInt();
    for (const QVariantMap& l : till.Rows(QStringLiteral("SELECT ITEM_NAME, ITEM_QTY FROM TBLDTL WHERE FL_NO < 100 "
                                                         "AND COALESCE(CANCEL_ON, 0) = 0")))
        served[l.value(QStringLiteral("ITEM_NAME")).toString()] += l.value(QStringLiteral("ITEM_QTY")).toInt();
    const QMap<QString, int> expected{{QStringLiteral("김치찌개"), 3},   {QStringLiteral("된장찌개"), 3},
                                      {QStringLiteral("비빔밥"), 1},     {QStringLiteral("불고기덮밥"), 1},
                                      {QStringLiteral("제육덮밥"), 2}};
    EXPECT_EQ(served, expected);
    EXPECT_EQ(KitchenQuantities(), expected);

    // The close of the store from the main menu: the open tables named, yes,
    // then deleted, each written to the log with what it held.
    till.Press(QStringLiteral("F201_Main/btn_CloseStore"));
    asked.clear();
    const QDeadlineTimer deadline(30000);
    while (till.Running() && !deadline.hasExpired()) {
        const QString top = Top();
        if (top.startsWith(u"TF401_Dialog:") && !asked.contains(top.mid(13))) {
            asked << top.mid(13);
            if (till.Shows(QStringLiteral("TF401_Dialog/btn_Yes"), 300))
                till.Press(QStringLiteral("TF401_Dialog/btn_Yes"));
        }
        QThread::msleep(50);
    }
    EXPECT_EQ(till.WaitForExit(), 0);
    EXPECT_TRUE(asked.join(u'\n').contains(QStringLiteral("결제되지 않은 테이블이 4개 있습니다")))
        << asked.join(u'\n').toStdString();
    EXPECT_EQ(till.Count(QStringLiteral("TBLMST")), 0);
    const QString log = till.Log();
    EXPECT_TRUE(log.contains(QStringLiteral("폐점 테이블 삭제==>")));
    EXPECT_TRUE(log.contains(QStringLiteral("8번 8,000원 (0명) 을 삭제했습니다: 된장찌개 1"))) << log.toStdString();
}

// A table moved whole is resent to the kitchen from its new place; a quick
// memo and one typed on the on-screen keyboard reach the kitchen in full.
TEST_F(RestaurantWholeDay, AMovedTableIsResentAndItsMemosReachTheKitchen)
{
    StartTill();
    LogIn();
    OpenSales(QStringLiteral("100000"), QStringLiteral("F604_Table"));
    ASSERT_NO_FATAL_FAILURE(Seat(3, 2, {QStringLiteral("김치찌개")}));
    ASSERT_FALSE(KitchenHolding(QStringLiteral("김치찌개")).isEmpty());

    till.Press(Tile(3));
    till.Press(QStringLiteral("F604_POPUPMENU/BTN_MOVE"));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F604_Table/lb_State"), QStringLiteral("대상 테이블을 선택해주세요.")));
    till.Press(Tile(9));
    ASSERT_TRUE(till.Shows(QStringLiteral("F671_MoveTable/tgd_TableItems")));
    till.Press(QStringLiteral("F671_MoveTable/TavroImgBtn2"));
    ASSERT_TRUE(till.Gone(QStringLiteral("F671_MoveTable")));
    ASSERT_EQ(Eventually([this] { return OpenLines(9); }).size(), 1);
    ASSERT_FALSE(KitchenHolding(QStringLiteral("자리이동")).isEmpty());

    till.Press(Tile(9));
    till.Press(QStringLiteral("F604_POPUPMENU/tib_Resend"));
    const QString resent = CodePage::fromCp949(KitchenHolding(QStringLiteral("[주방 주문서(재전송)]")));
    EXPECT_TRUE(resent.contains(QStringLiteral("[주방 주문서(재전송)]"))) << "the moved order resent";
    EXPECT_EQ(resent.count(QStringLiteral("김치찌개")), 2) << resent.toStdString();
    EXPECT_FALSE(till.Shows(QStringLiteral("TF401_Dialog"), 500)) << till.Text(QStringLiteral("TF401_Dialog/lb_Message")).toStdString();

    // A round with a quick memo and a typed one for the whole table.
    till.Press(Tile(9));
    till.Press(QStringLiteral("F604_POPUPMENU/BTN_ADD"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale")));
    Meal(QStringLiteral("된장찌개"));
    till.Press(QStringLiteral("F601_Sale/BTN_KITCHENMEMO"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/btn_Memo1")));
    ASSERT_EQ(till.Text(QStringLiteral("F601_Sale/btn_Memo1")), QStringLiteral("덜 맵게"));
    till.Press(QStringLiteral("F601_Sale/btn_Memo1"));
    // The hint rubbed out (the edit may have the focus already), the memo
    // typed (the keyboard's composition is held to the same by its own test).
    till.Press(QStringLiteral("F601_Sale/edt_CookeryMemo"));
    for (int i = 0; i < 7; ++i)
        till.Key(QStringLiteral("Backspace"), QStringLiteral("F601_Sale/edt_CookeryMemo"));
    till.Type(QStringLiteral("천천히"), QStringLiteral("F601_Sale/edt_CookeryMemo"));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_CookeryMemo"), QStringLiteral("천천히")));
    till.Press(QStringLiteral("F601_Sale/TavroImgBtn59"));   // 입  력
    const QDeadlineTimer typed(10000);
    while (!till.Log().contains(QStringLiteral("F601_Sale:입  력")) && !typed.hasExpired())
        QThread::msleep(50);
    ASSERT_TRUE(till.Log().contains(QStringLiteral("F601_Sale:입  력"))) << till.Log().toStdString();
    ASSERT_NO_FATAL_FAILURE(SendRound());
    const QString memo = CodePage::fromCp949(KitchenHolding(QStringLiteral("천천히")));
    EXPECT_TRUE(memo.contains(QStringLiteral("천천히"))) << "the syllable still composed when 입력 was pressed";
    EXPECT_TRUE(memo.contains(QStringLiteral("덜 맵게"))) << "the quick memo";
    const TRows stored = till.Rows(QStringLiteral("SELECT MMO FROM TBLMMO WHERE FL_NO = 1 AND TBL_NO = 9 ORDER BY SEQ"));
    QStringList texts;
    for (const QVariantMap& row : stored)
        texts << row.value(QStringLiteral("MMO")).toString();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("덜 맵게"), QStringLiteral("천천히")}));
}

// A table paid in part counts its guests once: the part sale none, the rest
// the table's guests when it is paid.
TEST_F(RestaurantWholeDay, APartPaidTableCountsItsGuestsOnce)
{
    StartTill();
    LogIn();
    OpenSales(QStringLiteral("100000"), QStringLiteral("F604_Table"));
    ASSERT_NO_FATAL_FAILURE(Seat(5, 3, {QStringLiteral("불고기덮밥"), QStringLiteral("된장찌개")}));
    till.Press(Tile(5));
    till.Press(QStringLiteral("F604_POPUPMENU/BTN_PART"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/TavroGrid3")));
    till.Press(QStringLiteral("F601_Sale/TavroGrid3"), QPoint(100, 40));
    till.Press(QStringLiteral("F601_Sale/TavroImgBtn47"));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_BILLAMT"), QStringLiteral("10,000")));
    till.Press(QStringLiteral("F601_Sale/tib_Sst2"));
    QStringList asked;
    ASSERT_NO_FATAL_FAILURE(AnswerWith(QStringLiteral("F604_Table"), asked));
    ASSERT_EQ(SalesOnce(1).size(), 1);
    EXPECT_EQ(Guests(5), 3) << "the table keeps its guests for the rest";

    till.Press(Tile(5));
    till.Press(QStringLiteral("F604_POPUPMENU/BTN_END"));
    ASSERT_NO_FATAL_FAILURE(AnswerWith(QStringLiteral("F604_Table"), asked));
    const TRows sales = SalesOnce(2);
    ASSERT_EQ(sales.size(), 2);
    EXPECT_EQ(sales[0].value(QStringLiteral("SHCCNT")).toInt(), 0) << "the part paid";
    EXPECT_EQ(sales[1].value(QStringLiteral("SHCCNT")).toInt(), 3) << "the rest, with the table's guests";
}

// The close of the store takes a table still open; the next day staff bring
// its order back from the free table, once, and take the money for it.
// A cash page opened on one table and left unpaid takes its received amount
// along: the next table's 완료 books the table's bill in cash with no change
// row, and the drawer holds what the rows say.
TEST_F(RestaurantWholeDay, ALeftCashPageLeavesTheNextTableAlone)
{
    StartTill();
    LogIn();
    OpenSales(QStringLiteral("100000"), QStringLiteral("F604_Table"));
    ASSERT_NO_FATAL_FAILURE(Seat(2, 2, {QStringLiteral("김치찌개"), QStringLiteral("된장찌개")}));
    ASSERT_NO_FATAL_FAILURE(Seat(3, 1, {QStringLiteral("김치찌개")}));
    const int second = TileAmount(2);
    const int third = TileAmount(3);
    ASSERT_GT(second, third);

    // Table 2's cash page, its received amount prefilled with the bill, left
    // unsaved: nothing paid.
    till.Press(Tile(2));
    till.Press(QStringLiteral("F604_POPUPMENU/BTN_CASH"));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_RecvAmt"), IntCmStr(Currency(second))));
    till.Press(QStringLiteral("F601_Sale/TavroTrnBtn3"));
    till.Press(QStringLiteral("F610_PRINTOPTION/BTN_IGNORE"));
    ASSERT_TRUE(till.Gone(QStringLiteral("F601_Sale")));
    ASSERT_TRUE(till.Shows(QStringLiteral("F604_Table")));
    EXPECT_EQ(TileAmount(2), second) << "table 2 is still open";

    // Table 3 ends with 완료.
    QStringList asked;
    till.Press(Tile(3));
    till.Press(QStringLiteral("F604_POPUPMENU/BTN_END"));
    ASSERT_NO_FATAL_FAILURE(AnswerWith(QStringLiteral("F604_Table"), asked));
    const TRows sales = SalesOnce(1);
    ASSERT_EQ(sales.size(), 1);
    EXPECT_EQ(sales.first().value(QStringLiteral("SHAMT")).toInt(), third);
    const int number = sales.first().value(QStringLiteral("SHNUMB")).toInt();
    QStringList payments;
    for (const QVariantMap& row : office.Rows(QStringLiteral("SELECT SSKYTY, SSAMT FROM F4102 WHERE "
                                                             "SSNUMB = ? ORDER BY SSSEQ"),
                                              {number}))
        payments << row.value(QStringLiteral("SSKYTY")).toString() + u' '
                        + QString::number(row.value(QStringLiteral("SSAMT")).toInt());
    EXPECT_EQ(payments, QStringList{QStringLiteral("001 ") + QString::number(third)}) << "no change row";
    const TRows header = office.Rows(QStringLiteral("SELECT SHBMNY, SHKSRM FROM F4100 WHERE SHNUMB = ?"), {number});
    ASSERT_EQ(header.size(), 1);
    EXPECT_EQ(header.first().value(QStringLiteral("SHBMNY")).toInt(), third) << "received is the bill";
    EXPECT_EQ(header.first().value(QStringLiteral("SHKSRM")).toInt(), 0) << "no change handed out";
    EXPECT_EQ(TileAmount(2), second) << "table 2 keeps its order";
}

TEST_F(RestaurantWholeDay, AnOrderTheCloseTookIsRestoredOnceAndPaid)
{
    StartTill();
    LogIn();
    OpenSales(QStringLiteral("100000"), QStringLiteral("F604_Table"));
    ASSERT_NO_FATAL_FAILURE(Seat(3, 2, {QStringLiteral("김치찌개"), QStringLiteral("된장찌개")}));
    KitchenHolding(QStringLiteral("된장찌개"));
    const auto header = [this] {
        return till.Rows(QStringLiteral("SELECT CUST_CNT, BILL_AMT FROM TBLMST WHERE FL_NO = 1 AND TBL_NO = 3"));
    };
    const auto lines = [this] {
        return till.Rows(QStringLiteral("SELECT ITEM_NAME FROM TBLDTL WHERE FL_NO = 1 AND TBL_NO = 3 ORDER BY ITEM_SEQ"));
    };
    const TRows sent = Eventually(header);
    ASSERT_EQ(sent.size(), 1);
    const int served = sent.first().value(QStringLiteral("BILL_AMT")).toInt();
    EXPECT_GT(served, 0);

    // The closing and 폐점 with the table open: named, confirmed, its order goes.
    QStringList asked;
    till.Press(QStringLiteral("F604_Table/TavroTrnBtn1"));
    ASSERT_NO_FATAL_FAILURE(AnswerWith(QStringLiteral("F201_Main"), asked));
    till.Press(QStringLiteral("F201_Main/TavroTrnBtn3"));   // 정 산
    ASSERT_NO_FATAL_FAILURE(AnswerWith(QStringLiteral("TF661_Settle"), asked));
    till.Press(QStringLiteral("TF661_Settle/btn_Magam"));
    ASSERT_NO_FATAL_FAILURE(AnswerWith(QStringLiteral("TF610_CountCash"), asked));
    CountOnPad(till, 100000);
    // A closed day goes on to 폐점, which names the open table.
    till.Press(QStringLiteral("TF610_CountCash/btn_OK"));
    ASSERT_NO_FATAL_FAILURE(AnswerWith(QStringLiteral("F201_Main"), asked));
    ASSERT_TRUE(till.Shows(QStringLiteral("F201_Main/btn_OpenStore"))) << asked.join(u'\n').toStdString();
    EXPECT_TRUE(asked.join(u'\n').contains(QStringLiteral("삭제하고 폐점하시겠습니까?"))) << asked.join(u'\n').toStdString();
    EXPECT_EQ(till.Count(QStringLiteral("TBLMST")), 0);
    EXPECT_EQ(till.Count(QStringLiteral("TBLDTL")), 0);
    EXPECT_EQ(till.Count(QStringLiteral("TBLDTL_BACKUP"), QStringLiteral("FL_NO = 1 AND TBL_NO = 3")), 2);

    // The next day: the free table offers its order back.
    ASSERT_NO_FATAL_FAILURE(OpenSales(QStringLiteral("100000"), QStringLiteral("F604_Table")));
    kitchen.readAvailable();
    const qsizetype kitchenBefore = kitchen.received().size();
    till.Press(Tile(3));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"),
                               QStringLiteral("폐점 전 주문 내역이 남아 있는 테이블입니다. 주문 내역을 복구하시겠습니까?")));
    till.Press(QStringLiteral("TF401_Dialog/btn_Yes"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F604_TableRestore/grid")));
    EXPECT_EQ(Won(till.Text(QStringLiteral("F604_TableRestore/lb_Total"))), served);
    till.Press(QStringLiteral("F604_TableRestore/btn_Action"));
    ASSERT_TRUE(till.Gone(QStringLiteral("F604_TableRestore")));
    const TRows restoredLines = lines();
    ASSERT_EQ(restoredLines.size(), 2);
    EXPECT_EQ(restoredLines[0].value(QStringLiteral("ITEM_NAME")).toString(), QStringLiteral("김치찌개"));
    EXPECT_EQ(restoredLines[1].value(QStringLiteral("ITEM_NAME")).toString(), QStringLiteral("된장찌개"));
    const TRows restored = header();
    ASSERT_EQ(restored.size(), 1);
    EXPECT_EQ(restored.first().value(QStringLiteral("BILL_AMT")).toInt(), served);
    EXPECT_EQ(restored.first().value(QStringLiteral("CUST_CNT")).toInt(), 2);
    EXPECT_EQ(TileAmount(3), served) << "the tile shows the restored order";

    // A second restore from the pop-up finds every line open: nothing added.
    till.Press(Tile(3));
    till.Press(QStringLiteral("F604_POPUPMENU/BTN_TableRestore"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F604_TableRestore/grid")));
    till.Press(QStringLiteral("F604_TableRestore/btn_Action"));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"),
                               QStringLiteral("복구할 주문 내역이 없습니다. 백업된 주문이 모두 테이블에 있습니다.")));
    till.Press(QStringLiteral("TF401_Dialog/btn_OK"));
    ASSERT_TRUE(till.Gone(QStringLiteral("F604_TableRestore")));
    EXPECT_EQ(lines().size(), 2);
    EXPECT_EQ(header().value(0).value(QStringLiteral("BILL_AMT")).toInt(), served);
    EXPECT_EQ(TileAmount(3), served);
    kitchen.readAvailable();
    EXPECT_EQ(kitchen.received().size(), kitchenBefore) << "a restore sends nothing to the kitchen again";

    // Paid in cash: the sale books what was served, once.
    till.Press(Tile(3));
    till.Press(QStringLiteral("F604_POPUPMENU/BTN_END"));
    ASSERT_NO_FATAL_FAILURE(AnswerWith(QStringLiteral("F604_Table"), asked));
    const TRows sales = Eventually([this] { return office.Rows(QStringLiteral("SELECT SHAMT FROM F4100")); });
    ASSERT_EQ(sales.size(), 1);
    EXPECT_EQ(sales.first().value(QStringLiteral("SHAMT")).toInt(), served);
    EXPECT_EQ(office.Count(QStringLiteral("F4101")), 2);
    EXPECT_EQ(till.Count(QStringLiteral("TBLMST")), 0);
}

} // namespace
