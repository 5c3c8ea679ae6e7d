// A whole business day at the counter, pressed through the buttons, and the
// day's money added up: the float, a cash sale with change, a card sale, a
// sale with a coupon and a manual discount, a cash-receipt sale given back,
// an expense paid out and one taken in, a middle collection, a hand-over
// whose count finds 5,000 more than the drawer should hold, the closing run
// and the close of the store. The settlement screen, the closing row, the
// printed closing and middle sheets and the day's figures the statistics
// read all equal the sums of the stored sales and payments, and a right
// count finds exactly the hold amount.
#include "Journey.h"

#include "platform/CodePage.h"
#include "platform/Currency.h"
#include "receipts/SettleSheetLines.h"

#include <QDeadlineTimer>

namespace {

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
                                   QStringLiteral("매출번호 : 5, 결제금액 : 4,000 결제건을 반품하시겠습니까?")))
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
        ASSERT_TRUE(till.ShowsText(QStringLiteral("F636_EailyExpense/edt_Money"), amount));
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

    // The count screen's pad: the pieces of each note and coin for the
    // amount, nothing paid out or in.
    void Count(int amount)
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

    static int Won(const QString& shown) { return QString(shown).remove(u',').toInt(); }
    int Shown(const QString& path) { return Won(till.Text(path)); }

    // Sums of the stored rows of the day at the head office.
    int Sum(const QString& sql)
    {
        const TRows rows = office.Rows(sql, {Today()});
        return rows.isEmpty() ? 0 : rows.first().value(QStringLiteral("s")).toInt();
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
    Count(hold + 5000);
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
        {"lab_Mc1", 4000},           {"lab_Jn16", drawer}};
    for (const auto& [label, value] : screen)
        EXPECT_EQ(Shown(QStringLiteral("TF661_Settle/") + QLatin1String(label)), value) << label;

    // The closing run: the count finds exactly the hold amount.
    till.Press(QStringLiteral("TF661_Settle/btn_Magam"));
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("TF610_CountCash")));
    ASSERT_TRUE(till.Shows(QStringLiteral("TF610_CountCash/Label3")));
    EXPECT_EQ(Shown(QStringLiteral("TF610_CountCash/Label3")), drawer);
    Count(drawer);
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
    const std::pair<const char*, int> stored[] = {
        {"PLCASH", Paid("001")},     {"PLCAYS", Paid("002")},           {"PLCARD", Paid("003")},
        {"PLSUME", Header("SHAMT")}, {"PLYAMT", 100000},                {"PLKYJI", 20000},
        {"PLKYIB", 3000},            {"PLPOCH", 30000},                 {"PLKABU", 5000},
        {"PLDAMT", Header("SHDAMT") + Header("SHSAMT")},               {"PLHGIN", Header("SHCUAT")},
        {"PLBCAH", 4000},            {"PLKUMG", drawer},                {"PLMKUJ", 0}};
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
        {"cash", Paid("001")}, {"cays", Paid("002")}, {"card", Paid("003")}, {"sume", Header("SHAMT")},
        {"hjep", Header("SHDAMT")}, {"hgin", Header("SHCUAT")}, {"bcah", 4000}};
    for (const auto& [column, value] : figures)
        EXPECT_EQ(day.first().value(QLatin1String(column)).toInt(), value) << column;

    // The close of the store.
    till.Press(QStringLiteral("TF661_Settle/btnClose"));
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("F201_Main")));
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

}  // namespace
