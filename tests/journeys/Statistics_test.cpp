// The day's figures from the back office: two sales rung up and paid, the
// statistics menu's POS report printed, the sales overview searched, and a
// stock count of the morning delivery's pattern printed and stored from the
// settlement screen.
#include "Journey.h"

#include "platform/CodePage.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

namespace {

class Statistics : public Journey {
protected:
    void CashSale(std::initializer_list<const char16_t*> items)
    {
        for (const char16_t* item : items)
            Ring(QString::fromUtf16(item));
        till.Press(QStringLiteral("F601_Sale/tib_Sst2"));
        till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
        ASSERT_FALSE(PrintedUntilCut().isEmpty()) << "no receipt";
    }

    // The weekday in the printed date changes from day to day: a fixed mark.
    static QByteArray WithoutWeekday(QByteArray printout)
    {
        for (const char16_t* day : {u"(일)", u"(월)", u"(화)", u"(수)", u"(목)", u"(금)", u"(토)"})
            printout.replace(CodePage::toCp949(QString::fromUtf16(day)), "(<W>)");
        return printout;
    }

    void Stock(const QString& what) { till.Press(QStringLiteral("F663_FixDailyStock/") + what); }
};

TEST_F(Statistics, PosReportOfTheDaysSalesAndAStockCountStored)
{
    StartTill();
    LogIn();
    OpenSales();
    CashSale({u"에스프레소"});             // 4,000
    CashSale({u"콜드브루", u"콜드브루"});   // 10,000
    CloseSales();

    till.Press(QStringLiteral("F201_Main/TavroTrnBtn5"));   // 통 계
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("F700_StatisticMain")));
    till.Press(QStringLiteral("F700_StatisticMain/btn_BtnStatistic10"));   // 리 포 트
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("F711_RepotPrint")));
    // It opens on today's first class, the espresso drinks: all three cups.
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F711_RepotPrint/edt_PanmeSu"), QStringLiteral("3")));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F711_RepotPrint/edt_PanmeMoney"), QStringLiteral("14,000")));
    till.Press(QStringLiteral("F711_RepotPrint/btn_ChulPanPrint"));
    ExpectGolden(PrintedUntilCut(), QStringLiteral("pos_report_items"));
    till.Press(QStringLiteral("F711_RepotPrint/btnClose"));
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("F700_StatisticMain")));

    till.Press(QStringLiteral("F700_StatisticMain/btn_BtnStatistic1"));   // 매출 현황
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("F701_SalePresent")));
    till.Press(QStringLiteral("F701_SalePresent/btn_Mechulsearch"));
    till.Press(QStringLiteral("F701_SalePresent/btnClose"));
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("F700_StatisticMain")));
    till.Press(QStringLiteral("F700_StatisticMain/btnClose"));
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("F201_Main")));

    // The stock count from the settlement screen: the morning delivery's
    // pattern, the first two items counted 38 (book 40) and 41.
    till.Press(QStringLiteral("F201_Main/TavroTrnBtn3"));   // 정 산
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("TF661_Settle")));
    till.Press(QStringLiteral("TF661_Settle/btn_DangilJegoEdt"));
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("F663_FixDailyStock")));
    Stock(QStringLiteral("BTN_PURCHASE"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F663_FixDailyStock/GRID_GRAND")));
    till.Request({{QStringLiteral("cmd"), QStringLiteral("key")},
                  {QStringLiteral("path"), QStringLiteral("F663_FixDailyStock/GRID_GRAND")},
                  {QStringLiteral("key"), QStringLiteral("Return")}});
    Stock(QStringLiteral("BTN_PRINT"));
    const QByteArray sheet = PrintedUntilCut();
    ExpectGolden(WithoutWeekday(sheet), QStringLiteral("stock_count_sheet"));
    for (const char* key : {"btn_3", "btn_8", "btn_Enter", "btn_4", "btn_1", "btn_Enter"})
        Stock(QLatin1String(key));
    Stock(QStringLiteral("btn_Ok"));
    ASSERT_TRUE(till.Shows(QStringLiteral("TF401_Dialog/btn_Yes")));
    till.Press(QStringLiteral("TF401_Dialog/btn_Yes"));
    const TRows lines = Eventually([this] {
        return office.Rows(QStringLiteral("SELECT DDSEQ, DDITNB, DDQTY, DDUNIT FROM F3201 ORDER BY DDSEQ"));
    });
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].value(QStringLiteral("DDITNB")).toString(), QStringLiteral("3001"));
    EXPECT_EQ(lines[0].value(QStringLiteral("DDQTY")).toDouble(), 2.0);
    EXPECT_EQ(lines[1].value(QStringLiteral("DDITNB")).toString(), QStringLiteral("3002"));
    EXPECT_EQ(lines[1].value(QStringLiteral("DDQTY")).toDouble(), -1.0);
    const TRows header = office.Rows(QStringLiteral("SELECT DHNUMB, DHCHTY, DHPGID FROM F3200"));
    ASSERT_EQ(header.size(), 1);
    EXPECT_EQ(header[0].value(QStringLiteral("DHNUMB")).toInt(), 1);
    EXPECT_EQ(header[0].value(QStringLiteral("DHPGID")).toString(), QStringLiteral("F663_FixDailyStock"));
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("F663_FixDailyStock")));

    // The count stays after the save: its sheet prints again, and saving the
    // same count a second time books nothing.
    Stock(QStringLiteral("BTN_PRINT"));
    ExpectGolden(WithoutWeekday(PrintedUntilCut()), QStringLiteral("stock_count_sheet"));
    Stock(QStringLiteral("btn_Ok"));
    QStringList asked;
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("F663_FixDailyStock"), &asked));
    EXPECT_EQ(asked, QStringList{QStringLiteral("이미 저장되었습니다.")});
    EXPECT_EQ(office.Count(QStringLiteral("F3200"), QStringLiteral("1 = 1")), 1);
    EXPECT_EQ(office.Count(QStringLiteral("F3201"), QStringLiteral("1 = 1")), 2);
}

// The other reports of the statistics menu, each searched as it opens on
// today: the day's two sales (14,000) show in every summary, the returned
// sale in the return list.
TEST_F(Statistics, EveryReportShowsTheDaysSales)
{
    StartTill();
    LogIn();
    OpenSales();
    CashSale({u"에스프레소"});             // 4,000
    CashSale({u"콜드브루", u"콜드브루"});   // 10,000
    till.Press(QStringLiteral("F601_Sale/tib_Prc8"));   // 영수증/반품: the newest sale given back
    ASSERT_TRUE(till.Shows(QStringLiteral("F608_Receipt")));
    till.Press(QStringLiteral("F608_Receipt/TavroImgBtn6"));
    ASSERT_TRUE(till.Shows(QStringLiteral("TF401_Dialog/btn_Yes")));
    till.Press(QStringLiteral("TF401_Dialog/btn_Yes"));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"), QStringLiteral("반품 처리가 완료되었습니다.")));
    Answer(QStringLiteral("확인"));
    ASSERT_FALSE(PrintedUntilCut().isEmpty()) << "no return receipt";
    till.Press(QStringLiteral("F608_Receipt/TavroTrnBtn3"));
    CloseSales();

    till.Press(QStringLiteral("F201_Main/TavroTrnBtn5"));   // 통 계
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("F700_StatisticMain")));
    const struct {
        int button;
        const char* window;
        const char* search;
        const char* grid;
        const char16_t* shows;
    } reports[] = {
        {2, "F702_WeekTimeSale", "btn_Yoilsearch", "grid_Jeju", u"4,000"},
        {3, "F703_CLASSIFYSUMMARY", "btn_Bunrusearch", "grid_ClassifySummary", u"4,000"},
        {4, "F704_SETTLESUMMARY", "btn_MechulSumsearch", "grid_SettleSummary", u"4,000"},
        {5, "F705_ITEMOFDAYWEEKSUM", "btn_PummokIlsearch", "grid_ItemOfDayWeekSum", u"에스프레소"},
        {6, "F707_ItemOfDayWeekSum", "btn_PummokYoilsearch", "grid_ItemOfDayWeekSum", u"에스프레소"},
        {7, "F708_ItemOfMonthSum", "btn_PummokMonthsearch", "grid_ItemOfMonthSum", u"에스프레소"},
        {8, "F709_ReturnList", "btn_BanpumListsearch", "grid_ReturnList1", u"10,000"},
        {9, "F710_CouponList", "btn_PummokYoilsearch", "grid_CouponList1", u""},
    };
    for (const auto& r : reports) {
        const QString window = QLatin1String(r.window);
        SCOPED_TRACE(window.toStdString());
        till.Press(QStringLiteral("F700_StatisticMain/btn_BtnStatistic%1").arg(r.button));
        ASSERT_NO_FATAL_FAILURE(AnswerUntil(window));
        till.Press(window + u'/' + QLatin1String(r.search));
        const QString grid = window + u'/' + QLatin1String(r.grid);
        const QString shows = QString::fromUtf16(r.shows);
        const QDeadlineTimer searched(10000);
        while (!till.Text(grid).contains(shows) && !searched.hasExpired())
            QThread::msleep(100);
        EXPECT_TRUE(till.Text(grid).contains(shows)) << till.Text(grid).toStdString();
        till.Press(window + QStringLiteral("/btnClose"));
        ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("F700_StatisticMain")));
    }
    EXPECT_FALSE(till.Log().contains(QRegularExpression(QStringLiteral("F7\\d\\d_\\S* ?Error"))));
}

} // namespace
