// The statistics menu's reports against the head-office stand-in on each
// engine: a few stored sales, returns, waste, kitchen cancellations and
// coupons of the business days 2013-05-01 (Wednesday) and 2013-05-02, the
// filters each report sends, what the stand-in computes from the stored
// rows, and the POS report's printouts on a pseudo-terminal.
#include "screens/backoffice/ItemSummaryReports.h"
#include "screens/backoffice/u700_StatisticMain.h"
#include "screens/backoffice/u701_SalePresent.h"
#include "screens/backoffice/u702_WeekTimeSale.h"
#include "screens/backoffice/u704_SETTLESUMMARY.h"
#include "screens/backoffice/u709_ReturnList.h"
#include "screens/backoffice/u710_CouponList.h"
#include "screens/backoffice/u711_RepotPrint.h"

#include "devices/PrintSpool.h"
#include "devices/SerialTestDevices.h"
#include "screens/backoffice/SalesFixture.h"
#include "platform/ModalAnswers.h"
#include "platform/ModalResult.h"
#include "support/QStringPrinter.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest/QTest>

#include <iostream>

namespace {

// Each case opens a report screen over the fixture's stored sales, presses its buttons and
// compares the rows the screen then holds with text lists. The stored rows go from the head-office
// database through the screen's search into its dataset, where Rows() turns them into
// "field/field" texts. Filters are set before a press, because the result is compared right after
// it. PosReport builds on the same sales and adds a pseudo-terminal printer, whose bytes are
// compared with stored golden files. The cases are value-parameterised, so they run through the
// suite lines at the end of the file.
class StatisticReports : public SalesFixture {
protected:
    void TearDown() override
    {
        // The log is written out before the base teardown runs, so a failed case still shows what
        // its screen logged.
        if (HasFailure())
            std::cerr << "The daily log:\n" << Home().Log().toStdString();
        SalesFixture::TearDown();
    }

    // The rows of a list as "field/field/..." texts.
    static QStringList Rows(TVirtualTable& table, const QStringList& fields)
    {
        QStringList rows;
        // A closed dataset gives the same empty list as an open one without rows. A case that
        // needs to tell them apart checks Active() itself.
        if (!table.Active())
            return rows;
        // Reading the rows moves the cursor to the end. The record number is kept and put back
        // because the grid clicks in these cases work on the current row, so a check between two
        // touches must not change it.
        const int at = table.RecNo();
        for (table.First(); !table.Eof(); table.Next()) {
            QStringList cells;
            // AsString gives the text as formatted for display, so amounts are expected with
            // separators, such as "9,000", not as plain numbers.
            for (const QString& f : fields)
                cells << table.FieldByName(f).AsString();
            rows << cells.join(u'/');
        }
        table.SetRecNo(at);
        return rows;
    }
};

TEST_P(StatisticReports, SalesOverviewListsEachDayWithItsWeekdayOnEveryPage)
{
    // Declared before the screen, so it is destroyed after it and covers messages shown during the
    // screen's whole life.
    ModalAnswers::Script script;
    TF701_SalePresent screen;
    screen.show();
    EXPECT_EQ(screen.date_Search1->date(), QDate(2013, 5, 1));
    EXPECT_EQ(screen.date_Search2->date(), Day());
    EXPECT_EQ(screen.combo_posno->itemText(0), QStringLiteral("전체"));
    // The third page is opened first, so that index 0 after the search shows that the search
    // itself goes back to the first page.
    screen.pgc_SalePresent->setCurrentIndex(2);
    screen.Press(screen.btn_Mechulsearch);
    EXPECT_EQ(screen.pgc_SalePresent->currentIndex(), 0);
    // On 2 May the card sale of 9,000 and the cash return of -4,500 leave CHME at 4,500, while
    // BCAH shows the return as a positive 4,500. The waste of sale 4 adds no money.
    EXPECT_EQ(Rows(screen.cds_F8900_SalesList, {"nalja", "week", "CASH", "CARD", "BCAH", "CHME", "CCUS", "KYJI"}),
              (QStringList{QStringLiteral("2013-05-01/수/9,000/0/0/9,000/1/0"),
                           QStringLiteral("2013-05-02/목/-4,500/9,000/4,500/4,500/1/0")}));
    EXPECT_EQ(Rows(screen.cds_F8900_SalesList, {"CHYB", "CCBA"}), (QStringList{"0/0", "0/1"}));
    EXPECT_TRUE(LogLines().contains(QStringLiteral("TF701_SalePresent:조 회")));
    EXPECT_TRUE(ModalAnswers::AskedMessages().isEmpty());
}

TEST_P(StatisticReports, TerminalFilterSendsTheChosenTerminalAndAllSendsNothing)
{
    ModalAnswers::Script script;
    TF704_SETTLESUMMARY screen;
    screen.show();
    EXPECT_EQ(screen.PosCode(), QString());
    // All, and the demo store's three terminals; the ones other than 99 sold nothing.
    ASSERT_EQ(screen.combo_posno->count(), 4);
    // Picks an entry that is not terminal 99, whatever the order of the list: if entry 1 is "99",
    // entry 2 is taken, otherwise entry 1. Entry 0 means all terminals.
    const int terminal = screen.combo_posno->itemText(1) == u"99" ? 2 : 1;
    const QString other = screen.combo_posno->itemText(terminal);
    screen.combo_posno->setCurrentIndex(terminal);
    // Qt emits activated for a user's choice but not for setCurrentIndex, so the test emits it to
    // make the screen take over the new terminal.
    emit screen.combo_posno->activated(terminal);
    EXPECT_EQ(screen.PosCode(), other);
    screen.Press(screen.btn_MechulSumsearch);
    // The stored sales belong to terminal 99, so an empty result shows that the filter reached the
    // query.
    EXPECT_EQ(screen.cds_F8500_SalesSettleSummary.RecordCount(), 0);
    screen.combo_posno->setCurrentIndex(0);
    emit screen.combo_posno->activated(0);
    EXPECT_EQ(screen.PosCode(), QString());
    screen.Press(screen.btn_MechulSumsearch);
    // amt is the amount without tax. Sale 1 has 9000 / 11 = 818 tax, which leaves 8,182. On 2 May
    // the return has -409 tax and -4,091 net, so 8,182 - 4,091 = 4,091. The cash, card and banpum
    // columns keep the tax in.
    EXPECT_EQ(
        Rows(screen.cds_F8500_SalesSettleSummary,
             {"nalja", "amt", "cash", "card", "banpum"}),
        (QStringList{QStringLiteral("2013-05-01/8,182/9,000/0/0"),
                     QStringLiteral("2013-05-02/4,091/-4,500/9,000/4,500")}));
}

TEST_P(StatisticReports, WeekdayTableIsReadOnShowAndATouchReadsTheHours)
{
    ModalAnswers::Script script;
    TF702_WeekTimeSale screen;
    screen.show();
    // Today only: Thursday holds the sale less the return, in the first week.
    EXPECT_EQ(Rows(screen.cds_F8500_Jjeju, {"week", "week_name", "CHME", "juch1", "juch2"}),
              (QStringList{"1/일/0/0/0", "2/월/0/0/0", "3/화/0/0/0", "4/수/0/0/0", "5/목/4,500/4,500/0",
                           "6/금/0/0/0", "7/토/0/0/0", QStringLiteral("0/전체/4,500/4,500/0")}));
    // Row "0" is the total row, so the touch asks for the hours of the whole table rather than of
    // one weekday.
    ASSERT_TRUE(screen.cds_F8500_Jjeju.Locate(QStringLiteral("week"), QStringLiteral("0")));
    screen.grid_Jeju->SetSelectedIndex(1);
    screen.grid_JejuCellClick();
    const QStringList hours = Rows(screen.cds_F8500_Sigan, {"TGRD", "CHME"});
    // Without an hour range there is one row per hour of the day, so the index is the starting
    // hour. Sale 2 at 10:15 falls in row 10 and the return at 11:10 in row 11, where the waste at
    // 11:30 adds nothing.
    ASSERT_EQ(hours.size(), 24);
    EXPECT_EQ(hours[10], QStringLiteral("10~11/9,000"));
    EXPECT_EQ(hours[11], QStringLiteral("11~12/-4,500"));

    // The second week of Thursdays has nothing; an hour range past midnight wraps.
    ASSERT_TRUE(screen.cds_F8500_Jjeju.Locate(QStringLiteral("week"), QStringLiteral("5")));
    screen.grid_Jeju->SetSelectedIndex(3);
    screen.cb_tmst->setCurrentText(QStringLiteral("22"));
    screen.cb_tmet->setCurrentText(QStringLiteral("01"));
    screen.grid_JejuCellClick();
    // Both ends of the range count: 22 to 01 gives the four rows starting at 22, 23, 00 and 01, in
    // that order rather than sorted by hour.
    EXPECT_EQ(Rows(screen.cds_F8500_Sigan, {"TGRD", "CHME"}),
              (QStringList{"22~23/0", "23~00/0", "00~01/0", "01~02/0"}));
    // Neither opening this screen nor touching its table writes a line with the screen's own
    // prefix, unlike the searches of the other reports.
    EXPECT_FALSE(LogLines().join(u'\n').contains(QStringLiteral("TF702_WeekTimeSale:")));
}

TEST_P(StatisticReports, ClassSummaryCountsSalesReturnsAndWastePerItem)
{
    ModalAnswers::Script script;
    TF703_CLASSIFYSUMMARY screen;
    screen.show();
    EXPECT_EQ(screen.ClassKind(), QStringLiteral("1"));
    screen.Press(screen.btn_Search);
    // A return lowers both figures: 2 - 1 = 1 아메리카노 and 9,000 - 4,500 = 4,500. Waste goes to pegi
    // alone, so 크루아상 has quantity 0 and waste 2. The 김치찌개 line taken back before the sale does not
    // appear.
    EXPECT_EQ(Rows(screen.cds_Summary, {"gkid_name", "mkid_name", "itnb_name", "qty", "amt", "pegi", "itty_name"}),
              (QStringList{QStringLiteral("커피/에스프레소/아메리카노/1/4,500/0/제품"),
                           QStringLiteral("베이커리/빵/크루아상/0/0/2/제품"),
                           QStringLiteral("베이커리/빵/소금빵/3/9,000/0/제품")}));

    // A large class, then a middle class, then "전체" again: both codes empty.
    const int bakery = screen.combo_Debun->findText(QStringLiteral("베이커리"));
    // findText gives -1 for a missing text and 0 is the "전체" entry, so only an index above 0 is a
    // real class.
    ASSERT_GT(bakery, 0);
    emit screen.combo_Debun->activated(bakery);
    EXPECT_EQ(screen.LargeClass(), QStringLiteral("003"));
    // Choosing a large class refills the middle classes, again with "전체" on top. The lookup of "빵"
    // therefore has to come after the large class was chosen.
    EXPECT_EQ(screen.combo_Jungbun->itemText(0), QStringLiteral("전체"));
    const int bread = screen.combo_Jungbun->findText(QStringLiteral("빵"));
    emit screen.combo_Jungbun->activated(bread);
    EXPECT_EQ(screen.MiddleClass(), QStringLiteral("005"));
    screen.Press(screen.btn_Search);
    // 크루아상 and 소금빵 remain. The wasted item still counts as a row although it sold nothing.
    EXPECT_EQ(screen.cds_Summary.RecordCount(), 2);
    // Going back to all large classes must also drop the middle class. Otherwise the next search
    // would still be narrowed by a class that is no longer on offer.
    emit screen.combo_Debun->activated(0);
    EXPECT_EQ(screen.LargeClass(), QString());
    EXPECT_EQ(screen.MiddleClass(), QString());
}

TEST_P(StatisticReports, ItemSummariesByDayWeekdayAndMonth)
{
    ModalAnswers::Script script;
    TF705_ITEMOFDAYWEEKSUM byDay;
    byDay.show();
    byDay.Press(byDay.btn_Search);
    // The two 아메리카노 of 1 May and the one returned on 2 May stand in separate day columns, and tot
    // is their sum, 2 - 1 = 1. The wasted 크루아상 has no row here.
    EXPECT_EQ(Rows(byDay.cds_Summary, {"itnb_name", "tot", "day01", "day02"}),
              (QStringList{QStringLiteral("아메리카노/1/2/-1"), QStringLiteral("소금빵/3/0/3")}));

    TF707_ItemOfDayWeekSum byWeekday;
    byWeekday.show();
    byWeekday.Press(byWeekday.btn_Search);
    // The weekday columns count from Sunday as 1, so Wednesday 1 May is day4 and Thursday 2 May is
    // day5.
    EXPECT_EQ(Rows(byWeekday.cds_Summary, {"itnb_name", "tot", "day4", "day5"}),
              (QStringList{QStringLiteral("아메리카노/1/2/-1"), QStringLiteral("소금빵/3/0/3")}));

    TF708_ItemOfMonthSum byMonth;
    byMonth.show();
    EXPECT_EQ(byMonth.combo_Year->currentText(), QStringLiteral("2013"));
    EXPECT_EQ(byMonth.combo_Year->count(), 31);
    byMonth.Press(byMonth.btn_Search);
    // In this report the column number is the month: both days fall into day05, which nets 2 - 1 =
    // 1, and April in day04 stays 0.
    EXPECT_EQ(Rows(byMonth.cds_Summary, {"itnb_name", "tot", "day05", "day04"}),
              (QStringList{QStringLiteral("아메리카노/1/1/0"), QStringLiteral("소금빵/3/3/0")}));
    byMonth.combo_Year->setCurrentText(QStringLiteral("2012"));
    byMonth.Press(byMonth.btn_Search);
    // A year without sales must empty the list; rows left over from 2013 would make this count 2.
    EXPECT_EQ(byMonth.cds_Summary.RecordCount(), 0);
}

TEST_P(StatisticReports, ReturnListReadsTheKindChosenAtTheMomentOfTheRead)
{
    ModalAnswers::Script script;
    TF709_ReturnList screen;
    screen.show();
    EXPECT_EQ(screen.StrGubun, QStringLiteral("010"));
    screen.Press(screen.btn_BanpumListsearch);
    EXPECT_EQ(Rows(screen.cds_ReturnSummary, {"s3qty", "s3amt"}), QStringList{"-1/-4,500"});
    // Switching to waste changes StrGubun but does not read the summary again. The list touched
    // next is read with the new kind.
    screen.Press(screen.btn_Pegi);
    EXPECT_EQ(screen.StrGubun, QStringLiteral("004"));
    screen.grid_ReturnList1CellClick();
    EXPECT_EQ(Rows(screen.cds_ReturnList, {"nalja", "sigan", "sditnb", "itnb_name", "sdqty"}),
              QStringList{QStringLiteral("2013-05-02/11:30/3001/크루아상/2")});
    // The summary still holds the return quantity -1 from the earlier search, next to a list that
    // already shows waste.
    EXPECT_EQ(Rows(screen.cds_ReturnSummary, {"s3qty"}), QStringList{"-1"});
    EXPECT_TRUE(LogLines().contains(QStringLiteral("TF709_ReturnList: 폐  기")));
}

TEST_P(StatisticReports, CouponListFiltersByReasonAndCompletion)
{
    ModalAnswers::Script script;
    TF710_CouponList screen;
    screen.show();
    EXPECT_EQ(screen.combo_Sayu->itemText(0), QStringLiteral("전체"));
    screen.Press(screen.btn_PummokYoilsearch);
    EXPECT_EQ(Rows(screen.cds_F4400_CouponSummary, {"mesu"}), QStringList{"2"});
    // The index in the completion box picks the state: 1 lists open coupons, 2 used ones and 0
    // both. Index 0 comes last to show that a filter set earlier is lifted again.
    const struct {
        int completion;
        QStringList rows;
    } cases[] = {{1, {QStringLiteral("2013-05-01/생일/진행")}}, {2, {QStringLiteral("2013-05-02/신규 가입/완료")}},
                 {0, {QStringLiteral("2013-05-01/생일/진행"), QStringLiteral("2013-05-02/신규 가입/완료")}}};
    for (const auto& c : cases) {
        screen.com_Yoanro->setCurrentIndex(c.completion);
        screen.grid_CouponList1CellClick();
        EXPECT_EQ(Rows(screen.cds_F4400_CouponLIst, {"nalja", "basa_name", "edfl"}), c.rows) << c.completion;
    }
    const int birthday = screen.combo_Sayu->findText(QStringLiteral("생일"));
    emit screen.combo_Sayu->activated(birthday);
    screen.Press(screen.btn_PummokYoilsearch);
    // The reason filter leaves the birthday coupon alone, so the count falls from 2 to 1.
    EXPECT_EQ(Rows(screen.cds_F4400_CouponSummary, {"mesu"}), QStringList{"1"});
}

TEST_P(StatisticReports, AFailedReadIsShownAndTheScreenStays)
{
    ModalAnswers::Script script;
    TF704_SETTLESUMMARY screen;
    screen.show();
    // Stopped after the screen is open, so the failure hits the search and not the reads made on
    // opening.
    StopHeadOffice();
    screen.Press(screen.btn_MechulSumsearch);
    EXPECT_TRUE(screen.isVisible());
    EXPECT_EQ(screen.cds_F8500_SalesSettleSummary.RecordCount(), 0);
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("본사 자료를 읽지 못했습니다. 연결을 확인해 주세요.")});
    EXPECT_TRUE(Home().Log().contains(QStringLiteral("TF704_SETTLESUMMARY.GP_SELECT_F8500_SalesSettleSummary Error:")));
}

TEST_P(StatisticReports, MenuOpensEachReportAndLogsAfterItCloses)
{
    ModalAnswers::Script script;
    const char* windows[] = {"TF701_SalePresent",      "TF702_WeekTimeSale",     "TF703_CLASSIFYSUMMARY",
                             "TF704_SETTLESUMMARY",    "TF705_ITEMOFDAYWEEKSUM", "TF707_ItemOfDayWeekSum",
                             "TF708_ItemOfMonthSum",   "TF709_ReturnList",       "TF710_CouponList",
                             "TF711_RepotPrint"};
    for (const char* w : windows)
        ModalAnswers::Push(QLatin1String(w), mrCancel);
    TF700_StatisticMain menu;
    for (QPushButton* b : menu.btn_BtnStatistic)
        b->click();
    EXPECT_EQ(ModalAnswers::AskedWindows().size(), 10);
    EXPECT_TRUE(ModalAnswers::Missing().isEmpty());
    // The caption carries its own line break and leading spaces, which the comparison includes.
    EXPECT_EQ(menu.btn_BtnStatistic[4]->text(), QStringLiteral(" 품목별 일별\r\n 매출집계"));
    EXPECT_TRUE(LogLines().contains(QStringLiteral("TF700_StatisticMain: 리 포 트")));
}

// ---- the POS report and its printouts ---------------------------------------

class PosReport : public StatisticReports {
protected:
    // Runs `print` with the receipt printer replaced by a pseudo-terminal and returns the bytes
    // that arrived there. The global gReceiptThread points to a local thread meanwhile, so it has
    // to be put back before this method ends.
    QByteArray Printed(const std::function<void()>& print)
    {
        Pty printer;
        EXPECT_TRUE(printer.valid());
        // Has to exist before the print thread is made, because the thread is given the port by
        // its name COM7.
        PortAssignment port(QStringLiteral("COM7"), printer.slave());
        TMyPrintThread thread(QStringLiteral("COM7"), 9600, true);
        TMyPrintThread* const saved = gReceiptThread;
        gReceiptThread = &thread;
        print();
        const QByteArray cut("\x1bi\r\n");
        // Printing happens on another thread, so the test waits for the cut sequence that ends the
        // printout. After 5 seconds it goes on with whatever has arrived, and a short printout
        // then shows up in the caller's comparison.
        QTest::qWaitFor([&] { printer.readAvailable(); return printer.received().contains(cut); }, 5000);
        gReceiptThread = saved;
        thread.Stop();
        return printer.received();
    }

    static void ExpectGolden(const QByteArray& bytes, const QString& name)
    {
        QFile golden(SourcePath("/tests/screens/backoffice/golden/") + name);
        // With this variable set the printout becomes the new golden file and nothing is compared.
        // The normal run compares byte for byte, control sequences included.
        if (qEnvironmentVariableIsSet("KV_UPDATE_GOLDEN")) {
            ASSERT_TRUE(golden.open(QIODevice::WriteOnly));
            golden.write(bytes);
            return;
        }
        ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << "KV_UPDATE_GOLDEN=1 writes it";
        EXPECT_EQ(bytes, golden.readAll());
    }
};

TEST_P(PosReport, OpensOnTheFirstMiddleClassAndPrintsItsItems)
{
    ModalAnswers::Script script;
    TF711_RepotPrint screen;
    screen.show();
    EXPECT_EQ(screen.combo_posno->currentText(), QString());
    EXPECT_EQ(screen.pgc_CpJepum->currentIndex(), 1);
    // On opening the range is today alone, so coffee shows just the return of 2 May, -4,500. With
    // the start set to 1 May below, it becomes 9,000 - 4,500 = 4,500.
    EXPECT_EQ(Rows(screen.cds_procedure1, {"gkid_name", "chme"}),
              (QStringList{QStringLiteral("커피/-4,500"), QStringLiteral("베이커리/9,000")}));
    EXPECT_EQ(Rows(screen.cds_procedure3, {"itnb_name", "qty", "chme"}), QStringList{QStringLiteral("아메리카노/-1/-4,500")});
    EXPECT_EQ(screen.edt_PanmeSu->text(), QStringLiteral("-1"));
    EXPECT_EQ(screen.edt_PanmeMoney->text(), QStringLiteral("-4,500"));

    screen.date_Search1->setDate(QDate(2013, 5, 1));
    screen.Press(screen.btn_PanmeJepum);
    EXPECT_EQ(Rows(screen.cds_procedure1, {"gkid_name", "chme"}),
              (QStringList{QStringLiteral("커피/4,500"), QStringLiteral("베이커리/9,000")}));
    // The click handler works on the current row, so the bakery row has to be located first.
    ASSERT_TRUE(screen.cds_procedure1.Locate(QStringLiteral("gkid"), QStringLiteral("003")));
    screen.grid_DebunrulistCellClick();
    EXPECT_EQ(Rows(screen.cds_procedure2, {"mkid_name", "qty", "chme"}), QStringList{QStringLiteral("빵/3/9,000")});
    // The wasted 크루아상 is listed with quantity 0 and does not count towards the 3 in the total
    // field.
    EXPECT_EQ(Rows(screen.cds_procedure3, {"itnb_name", "qty"}),
              (QStringList{QStringLiteral("크루아상/0"), QStringLiteral("소금빵/3")}));
    EXPECT_EQ(screen.edt_PanmeSu->text(), QStringLiteral("3"));
    // Two things are checked: the click reports success, and the bytes that reached the printer
    // equal the golden file.
    ExpectGolden(Printed([&] { EXPECT_TRUE(screen.btn_ChulPanPrintClick()); }), QStringLiteral("pos_report_items.prn"));
    EXPECT_TRUE(LogLines().contains(QStringLiteral("TF711_RepotPrint:인 쇄")));
}

TEST_P(PosReport, PrintsTheKitchenCancellations)
{
    ModalAnswers::Script script;
    TF711_RepotPrint screen;
    screen.show();
    screen.Press(screen.btn_ChusoJepum);
    EXPECT_EQ(screen.pgc_CpJepum->currentIndex(), 0);
    // The line is stored with quantity -1, and the list shows it as a cancelled quantity of 1.
    EXPECT_EQ(Rows(screen.cds_procedure4, {"itnb_name", "CUBAN", "canqty"}), QStringList{QStringLiteral("김치찌개/취소/1")});
    // Entry 3 of the print choice is the sheet of cancellations; entry 0 prints items and entry 1
    // classes.
    screen.cmb_print->setCurrentIndex(3);
    ExpectGolden(Printed([&] { EXPECT_TRUE(screen.btn_ChulPanPrintClick()); }), QStringLiteral("pos_report_cancelled.prn"));
}

TEST_P(PosReport, AReturnsCopyOfATakenBackLineIsNoSecondCancellation)
{
    // The waste of sale 4 had a line taken back too; its return keeps the
    // waste kind and copies the line, pointing back at sale 4.
    const QString line = QStringLiteral(
        "INSERT INTO F4101 (SDCMCD, SDBUUT, SDPOID, SDDATE, SDNUMB, SDSEQ, SDITNB, SDQTY, SDPRC1, SDGAMT, SDTAX, SDAMT, "
        "SDDAMT, SDSAMT, SDCUQY, SDCUAT, SDOCFL, SDLADT) "
        "VALUES ('9999', '9999', '99', '20130502', ?, 2, '4001', ?, 9000, 0, 0, 0, 0, 0, 0, 0, 1, ?)");
    Exec(HeadDb(), line, {4, -1.0, QStringLiteral("2013-05-02 11:25:00")});
    Exec(HeadDb(),
         QStringLiteral("INSERT INTO F4100 (SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB, SHYEAR, SHMONTH, SHTIME, SHPNTY, "
                        "SHAMT, SHMEBUUT, SHMEPOID, SHMEDATE, SHMENUMB) "
                        "VALUES ('9999', '9999', '99', '20130502', 5, '2013', '201305', '120000', '004', 0, '9999', '99', "
                        "'20130502', 4)"));
    // The copy has the opposite sign, +1, but the same SDOCFL of 1 as the line it copies. A report
    // going by that flag alone would list three cancellations instead of two.
    Exec(HeadDb(), line, {5, 1.0, QStringLiteral("2013-05-02 12:00:00")});
    ModalAnswers::Script script;
    TF711_RepotPrint screen;
    screen.show();
    screen.Press(screen.btn_ChusoJepum);
    EXPECT_EQ(Rows(screen.cds_procedure4, {"itnb_name", "CUBAN", "canqty"}),
              (QStringList{QStringLiteral("김치찌개/취소/1"), QStringLiteral("김치찌개/취소/1")}))
        << "sale 2's and sale 4's, not the return's";
}

TEST_P(PosReport, SetProductsCloseTheClassesSoAClassSheetPrintsNothing)
{
    ModalAnswers::Script script;
    TF711_RepotPrint screen;
    screen.show();
    screen.Press(screen.BTN_SET);
    EXPECT_TRUE(screen.edt_PanmeSu->text().isEmpty());
    // The set products take the place of the item list and leave the class dataset closed, which
    // is why the class sheet chosen next has nothing to print.
    EXPECT_FALSE(screen.cds_procedure2.Active());
    EXPECT_TRUE(LogLines().contains(QStringLiteral("TF711_RepotPrint.BTN_SETClick:세트상품조회")));
    screen.cmb_print->setCurrentIndex(1);
    // The failure is reported through the return value and the error log. The usual print line
    // must be missing, since it stands for a finished printout.
    EXPECT_FALSE(screen.btn_ChulPanPrintClick());
    EXPECT_TRUE(Home().Log().contains(QStringLiteral("F711_RepotPrint.cds_F4101_PanTongge.btn_PanmeJepum Error:")));
    EXPECT_FALSE(LogLines().contains(QStringLiteral("TF711_RepotPrint:인 쇄")));
}

TEST_P(PosReport, TheSetProductsPrintAsItemsWithEmptyTotals)
{
    ModalAnswers::Script script;
    TF711_RepotPrint screen;
    screen.show();
    screen.Press(screen.BTN_SET);
    screen.cmb_print->setCurrentIndex(0);   // 제품
    // The total fields are empty after BTN_SET, and the item sheet must print all the same. The
    // check is that bytes arrive and no error is logged, not their exact layout.
    const QByteArray printed = Printed([&] { EXPECT_TRUE(screen.btn_ChulPanPrintClick()); });
    EXPECT_FALSE(printed.isEmpty());
    EXPECT_FALSE(Home().Log().contains(QStringLiteral("btn_PanmeJepum Error:")));
    EXPECT_TRUE(LogLines().contains(QStringLiteral("TF711_RepotPrint:인 쇄")));
}

KV_DATABASE_TEST_SUITE(StatisticReports);
// Test cases belong to the suite they name, so PosReport needs its own line and does not run the
// StatisticReports cases again.
KV_DATABASE_TEST_SUITE(PosReport);

} // namespace
