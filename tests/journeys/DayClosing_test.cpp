// A business day from its float to the close of the store: the float,
// sales, a cashier's hand-over (middle settlement) with its count, more
// sales, the settlement screen's closing run with the drawer counted, the
// closing sheets, and the main menu's close of the store; a day with a card
// sale and a returned cash sale.
#include "Journey.h"

#include "platform/CodePage.h"

#include <QDeadlineTimer>

namespace {

class DayClosing : public Journey {
protected:
    void CashSale(std::initializer_list<const char16_t*> items)
    {
        for (const char16_t* item : items)
            Ring(QString::fromUtf16(item));
        till.Press(QStringLiteral("F601_Sale/tib_Sst2"));
        till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
        ASSERT_FALSE(PrintedUntilCut().isEmpty()) << "no receipt";
    }

    // The count screen's pad: digits into the current edit, "n" for next.
    void Count(const QString& keys)
    {
        for (const QChar k : keys)
            till.Press(QStringLiteral("TF610_CountCash/") + (k == u'n' ? QStringLiteral("btn_Next") : QStringLiteral("btn_Num") + k));
    }

    // The weekday in a printed date changes from day to day: a fixed mark.
    static QByteArray WithoutWeekday(QByteArray printout)
    {
        for (const char16_t* day : {u"(일)", u"(월)", u"(화)", u"(수)", u"(목)", u"(금)", u"(토)"})
            printout.replace(CodePage::toCp949(QString::fromUtf16(day)), "(<W>)");
        return printout;
    }

    // The same two items paid by a card swiped on the sale screen and signed.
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

    // 영수증/반품, then 반품 on the newest sale of the list, answered Yes.
    void ReturnNewestSale()
    {
        till.Press(QStringLiteral("F601_Sale/tib_Prc8"));
        ASSERT_TRUE(till.Shows(QStringLiteral("F608_Receipt")));
        till.Press(QStringLiteral("F608_Receipt/TavroImgBtn6"));
        ASSERT_TRUE(till.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"),
                                   QStringLiteral("매출번호 : 1, 결제금액 : 9,000 결제건을 반품하시겠습니까?")));
        till.Press(QStringLiteral("TF401_Dialog/btn_Yes"));
        ASSERT_TRUE(till.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"), QStringLiteral("반품 처리가 완료되었습니다.")));
        Answer(QStringLiteral("확인"));
        ASSERT_FALSE(PrintedUntilCut().isEmpty()) << "no return receipt";
        till.Press(QStringLiteral("F608_Receipt/TavroTrnBtn3"));   // 닫기
        ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale")));
    }

    TRows F4600() { return office.Rows(QStringLiteral("SELECT * FROM F4600 ORDER BY PLSEQ")); }
};

TEST_F(DayClosing, FloatSalesHandOverClosingAndCloseOfTheStore)
{
    StartTill();
    LogIn();
    OpenSales(QStringLiteral("100000"));
    CashSale({u"에스프레소"});                   // 4,000
    CashSale({u"콜드브루", u"디카페인 아메리카노"});   // 10,000

    // The hand-over: 118,000 in the drawer, 30,000 taken out, 5,000 put in.
    till.Press(QStringLiteral("F601_Sale/tib_Prc9"));   // 중간정산
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("TF610_CountCash")));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("TF610_CountCash/Label3"), QStringLiteral("114,000")));
    Count(QStringLiteral("1nn1nn4nnnnn30000n5000"));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("TF610_CountCash/edt_TotalAmount"), QStringLiteral("114,000")));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("TF610_CountCash/edt_NextAmt"), QStringLiteral("89,000")));
    till.Press(QStringLiteral("TF610_CountCash/btn_OK"));
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("F601_Sale")));
    const QByteArray handOver = PrintedUntilCut();
    EXPECT_TRUE(handOver.contains(CodePage::toCp949(QStringLiteral("*** 중간 정산 내역서 ***"))));

    CashSale({u"콜드브루"});   // 5,000 in the next session
    CloseSales();

    // The closing run from the settlement screen.
    till.Press(QStringLiteral("F201_Main/TavroTrnBtn3"));   // 정 산
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("TF661_Settle")));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("TF661_Settle/lab_Jn1"), QStringLiteral("19,000")));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("TF661_Settle/lab_Jn8"), QStringLiteral("100,000")));
    till.Press(QStringLiteral("TF661_Settle/btn_Magam"));
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("TF610_CountCash")));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("TF610_CountCash/Label3"), QStringLiteral("94,000")));
    Count(QStringLiteral("nn9nn4"));   // 9 x 10,000 and 4 x 1,000
    till.Press(QStringLiteral("TF610_CountCash/btn_OK"));
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("TF661_Settle_Magam")));
    till.Press(QStringLiteral("TF661_Settle_Magam/btn_JungMaFrom"));
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("TF661_Settle")));
    const QByteArray middleSheet = PrintedUntilCut();
    const QByteArray closingSheet = PrintedUntilCut();
    EXPECT_TRUE(middleSheet.contains(CodePage::toCp949(QStringLiteral("*** 중간 정산 내역서 ***"))));
    ExpectGolden(WithoutWeekday(closingSheet), QStringLiteral("day_closing_statement"));

    // The rows of the day: opening, hand-over, closing.
    const TRows rows = F4600();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].value(QStringLiteral("PLMAGU")).toString(), QStringLiteral("1"));
    EXPECT_EQ(rows[1].value(QStringLiteral("PLMAGU")).toString(), QStringLiteral("5"));
    EXPECT_EQ(rows[2].value(QStringLiteral("PLMAGU")).toString(), QStringLiteral("4"));
    const QVariantMap middle = rows[1];
    EXPECT_EQ(middle.value(QStringLiteral("PLCASH")).toInt(), 14000);
    EXPECT_EQ(middle.value(QStringLiteral("PLKUMG")).toInt(), 114000);
    EXPECT_EQ(middle.value(QStringLiteral("PLJSCK")).toInt(), 30000);
    EXPECT_EQ(middle.value(QStringLiteral("PLNSAM")).toInt(), 89000);
    const QVariantMap closing = rows[2];
    int cash = 0, sales = 0;
    for (const QVariantMap& p : office.Rows(QStringLiteral("SELECT SSAMT FROM F4102 WHERE SSKYTY = '001'")))
        cash += p.value(QStringLiteral("SSAMT")).toInt();
    for (const QVariantMap& s : office.Rows(QStringLiteral("SELECT SHAMT FROM F4100")))
        sales += s.value(QStringLiteral("SHAMT")).toInt();
    EXPECT_EQ(cash, 19000);
    EXPECT_EQ(closing.value(QStringLiteral("PLCASH")).toInt(), cash);
    EXPECT_EQ(closing.value(QStringLiteral("PLSUME")).toInt(), sales);
    EXPECT_EQ(closing.value(QStringLiteral("PLYAMT")).toInt(), 100000);
    EXPECT_EQ(closing.value(QStringLiteral("PLJSCK")).toInt(), 30000);
    EXPECT_EQ(closing.value(QStringLiteral("PLJSIK")).toInt(), 5000);
    EXPECT_EQ(closing.value(QStringLiteral("PLKUMG")).toInt(), 94000);
    EXPECT_EQ(closing.value(QStringLiteral("PLMKUJ")).toInt(), 0);
    EXPECT_EQ(closing.value(QStringLiteral("PLCCUS")).toInt(), 3);

    // The settlement screen closes; the main menu's close of the store now succeeds and ends the program.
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

TEST_F(DayClosing, AClosingWithoutHandOverClosesTheStoreFromTheSettlementScreen)
{
    StartTill();
    LogIn();
    OpenSales(QStringLiteral("50000"));
    CashSale({u"에스프레소"});   // 4,000
    CloseSales();

    till.Press(QStringLiteral("F201_Main/TavroTrnBtn3"));   // 정 산
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("TF661_Settle")));
    till.Press(QStringLiteral("TF661_Settle/btn_Magam"));
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("TF610_CountCash")));
    Count(QStringLiteral("nn5nn4"));   // 54,000
    till.Press(QStringLiteral("TF610_CountCash/btn_OK"));
    // The closing statement, then "마감 되었습니다 / 폐점을 진행하시겠습니까?" answered 폐점.
    QStringList asked;
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("F201_Main"), &asked));
    EXPECT_TRUE(asked.join(u'\n').contains(QStringLiteral("폐점을 진행하시겠습니까?"))) << asked.join(u'\n').toStdString();
    EXPECT_TRUE(PrintedUntilCut().contains(CodePage::toCp949(QStringLiteral("*** 마감 정산 내역서 ***"))));

    const TRows rows = F4600();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1].value(QStringLiteral("PLMAGU")).toString(), QStringLiteral("4"));
    EXPECT_EQ(rows[1].value(QStringLiteral("PLCASH")).toInt(), 4000);
    EXPECT_EQ(rows[1].value(QStringLiteral("PLKUMG")).toInt(), 54000);
    EXPECT_EQ(rows[1].value(QStringLiteral("PLYAMT")).toInt(), 50000);
    EXPECT_EQ(rows[2].value(QStringLiteral("PLMAGU")).toString(), QStringLiteral("2")) << "the store is closed";
    EXPECT_TRUE(till.Shows(QStringLiteral("F201_Main/btn_OpenStore")));
}

TEST_F(DayClosing, ACardSaleAndAReturnedCashSaleCountInTheClosing)
{
    StartTill();
    LogIn();
    OpenSales(QStringLiteral("50000"));
    CashSale({u"에스프레소", u"콜드브루"});   // 9,000 in cash ...
    ASSERT_NO_FATAL_FAILURE(ReturnNewestSale());   // ... given back
    ASSERT_NO_FATAL_FAILURE(CardSale());           // 9,000 by card
    CloseSales();

    till.Press(QStringLiteral("F201_Main/TavroTrnBtn3"));   // 정 산
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("TF661_Settle")));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("TF661_Settle/lab_Jn4"), QStringLiteral("9,000"))) << "card sales";
    EXPECT_TRUE(till.ShowsText(QStringLiteral("TF661_Settle/lab_Jn1"), QStringLiteral("0"))) << "cash net of the return";
    till.Press(QStringLiteral("TF661_Settle/btn_Magam"));
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("TF610_CountCash")));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("TF610_CountCash/Label3"), QStringLiteral("50,000"))) << "only the float in the drawer";
    Count(QStringLiteral("nn5"));   // 5 x 10,000
    till.Press(QStringLiteral("TF610_CountCash/btn_OK"));
    QStringList asked;
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("F201_Main"), &asked));
    const QByteArray closingSheet = PrintedUntilCut();
    EXPECT_TRUE(closingSheet.contains(CodePage::toCp949(QStringLiteral("*** 마감 정산 내역서 ***"))));
    EXPECT_TRUE(closingSheet.contains(CodePage::toCp949(QStringLiteral(" 신용카드")))) << "the card line";

    const TRows rows = F4600();
    ASSERT_GE(rows.size(), 2);
    const QVariantMap closing = rows[1];
    EXPECT_EQ(closing.value(QStringLiteral("PLMAGU")).toString(), QStringLiteral("4"));
    EXPECT_EQ(closing.value(QStringLiteral("PLCARD")).toInt(), 9000);
    EXPECT_EQ(closing.value(QStringLiteral("PLCASH")).toInt(), 0);
    EXPECT_EQ(closing.value(QStringLiteral("PLCCBA")).toInt(), 1) << "one cash return";
    EXPECT_EQ(closing.value(QStringLiteral("PLCCAD")).toInt(), 1) << "one card sale";
    EXPECT_EQ(closing.value(QStringLiteral("PLKUMG")).toInt(), 50000);
    EXPECT_EQ(closing.value(QStringLiteral("PLMKUJ")).toInt(), 0);
}

// A business day of the terminal left open yesterday: the settlement asks
// about it first, the day is marked and its settlement sheet printed with its
// own float.
TEST_F(DayClosing, AnUnsettledEarlierDayIsOfferedBeforeTheSettlement)
{
    StartTill();
    LogIn();
    // Yesterday's opening with its float, at the head office and in the
    // terminal's own copy (as a download leaves it).
    const QDate yesterday = QDate::currentDate().addDays(-1);
    const QString opening = QStringLiteral("INSERT INTO F4600 (PLCMCD, PLBUUT, PLPOID, PLDATE, PLSEQ, PLMAGU, PLYAMT, "
                                           "PLYEAR, PLMONTH) VALUES ('9999', '9999', '99', ?, 1, '1', 30000, ?, ?)");
    const QVariantList day{yesterday.toString(QStringLiteral("yyyyMMdd")), yesterday.toString(QStringLiteral("yyyy")),
                           yesterday.toString(QStringLiteral("yyyyMM"))};
    office.Write(opening, day);
    WriteRows(till.LocalDatabase(), opening, day);

    till.Press(QStringLiteral("F201_Main/TavroTrnBtn3"));   // 정 산
    QStringList asked;
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("TF409_Dialog"), &asked));
    const QString days = QStringLiteral("TF409_Dialog/TavroGrid8");
    ASSERT_TRUE(till.Text(days).contains(yesterday.toString(QStringLiteral("yyyyMMdd")))) << till.Text(days).toStdString();
    EXPECT_EQ(till.Text(days).count(u'\n'), 0) << "one day only";
    till.DoublePress(days, QPoint(60, 35));   // marked: the day to settle
    ASSERT_TRUE(till.Text(days).startsWith(QStringLiteral("√"))) << till.Text(days).toStdString();
    till.Press(QStringLiteral("TF409_Dialog/btn_OK"));   // 마 감
    ASSERT_TRUE(till.Shows(QStringLiteral("TF661_Settle"))) << till.Windows().join(u", ").toStdString();
    till.Press(QStringLiteral("TF661_Settle/btn_MechulPrint"));   // 출   력
    const QString sheet = CodePage::fromCp949(PrintedUntilCut());
    EXPECT_TRUE(sheet.contains(QStringLiteral("*** 정산 내역 ***"))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("30,000"))) << "that day's float: " << sheet.toStdString();
    till.Press(QStringLiteral("TF661_Settle/btnClose"));
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("F201_Main")));
    EXPECT_TRUE(till.Gone(QStringLiteral("TF409_Dialog")));
}

}  // namespace
