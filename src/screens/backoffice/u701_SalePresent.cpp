/*
 * Reads the daily sales with one procedure call and shows them through four grids bound to the
 * same table, cds_F8900_SalesList. The grids are pages of a stacked widget; the page buttons only
 * change which one is visible and never read the data again. Showing the screen sets the dates and
 * fills the terminal list but starts no search, so the figures wait for MechulSearch.
 */
#include "screens/backoffice/u701_SalePresent.h"

#include "platform/SystemClock.h"

#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>

TF701_SalePresent::TF701_SalePresent(QWidget* parent)
    : TReportFrame(QStringLiteral("TF701_SalePresent"), QStringLiteral("매 출 현 황"), parent)
{
    AddDates({20, 62});
    AddPosList({340, 62});
    btn_Mechulsearch = AddButton(QStringLiteral("btn_Mechulsearch"), QStringLiteral("조 회"), 0, {884, 58, 130, 42},
                                 [this] { MechulSearch(); });
    const char16_t* pages[4] = {u" 매출 현황", u" 매출 내역", u" 상세내역1", u" 상세내역2"};
    // Button i opens page i of the stack, so the captions must stay in the order in which the
    // page() calls below add their grids. The buttons start at x 20, 190, 360 and 530, which
    // leaves 10 pixels between them.
    for (int i = 0; i < 4; ++i) {
        btn_Page[i] = AddButton(QStringLiteral("btn_aaa%1").arg(i), QString::fromUtf16(pages[i]), 400 + i,
                                {20 + i * 170, 110, 160, 42}, [this, i] { ShowPage(i); });
        btn_Page[i]->setCheckable(true);
    }
    pgc_SalePresent = new QStackedWidget(this);
    pgc_SalePresent->setObjectName(QStringLiteral("pgc_SalePresent"));
    pgc_SalePresent->setGeometry(20, 160, 930, 530);
    // Builds one page: a plain holder widget with a grid filling it, appended to the stack. The
    // index of a page is simply its place in the sequence of calls, and all of them pass the same
    // table.
    const auto page = [this](const QString& name, const QVector<TReportColumn>& columns) {
        auto* holder = new QWidget(pgc_SalePresent);
        TTavroGrid* grid = AddGrid(name, {0, 0, 930, 530}, cds_F8900_SalesList, columns);
        grid->setParent(holder);
        // Qt hides a widget when its parent changes, so without this call the grid would stay
        // invisible inside its holder.
        grid->show();
        pgc_SalePresent->addWidget(holder);
        return grid;
    };
    // KYOI holds the prepayments and SUKU the receivables taken in, as the
    // closing stores them; their titles say so.
    grid_SalePresent = page(QStringLiteral("grid_SalePresent"),
        {{"nalja", u"날짜", 100}, {"week", u"요일", 44, false, true}, {"CASH", u"현  금", 90, true},
         {"CAYS", u"현금 영수증", 90, true}, {"CARD", u"카  드", 90, true}, {"DAMM", u"단말기", 80, true},
         {"TOIB", u"통장입금", 80, true}, {"gamt", u"순매출액", 90, true}, {"tax", u"부가세", 80, true},
         {"SUME", u"실매출액", 90, true}, {"POSA", u"포인트", 80, true}, {"DAMT", u"할인,쿠폰,서비스", 110, true},
         {"KCOU", u"결제쿠폰", 80, true}, {"jskm", u"절사금액", 80, true}, {"namt", u"반환금", 80, true},
         {"CHME", u"총매출액", 90, true}, {"yamt1", u"영업준비금", 90, true}, {"POCH", u"포스출금", 80, true},
         {"POIB", u"포스입금", 80, true}, {"KUMG", u"금고총액", 80, true}, {"KABU", u"과부족금", 80, true},
         {"KYJI", u"경비지출", 80, true}, {"KYIB", u"경비입금", 80, true}});
    // Two titles occur twice on this page: 상품권 for SAGU and BSAN, 외상입금 for SUKU and BYOI. Only the
    // field name tells them apart. The date and weekday columns open all four pages, so a row can
    // be identified on whichever page is showing.
    grid_SaleList = page(QStringLiteral("grid_SaleList"),
        {{"nalja", u"날짜", 100}, {"week", u"요일", 44, false, true}, {"SAGU", u"상품권", 80, true},
         {"SUKU", u"외상입금", 80, true}, {"BCAH", u"현  금", 80, true}, {"BTAH", u"타지점현금", 90, true},
         {"BCAD", u"카  드", 80, true}, {"BDAM", u"단말기", 80, true}, {"BSAN", u"상품권", 80, true},
         {"BJEH", u"제휴쿠폰", 80, true}, {"BTON", u"통장입금", 80, true}, {"BYOI", u"외상입금", 80, true},
         {"BSUN", u"선입금", 80, true}, {"BPOI", u"포인트", 80, true}, {"BHAL", u"할  인", 80, true},
         {"HCOU", u"쿠  폰", 80, true}, {"HGIN", u"기념일 쿠폰", 90, true}, {"HJEP", u"제품 할인", 80, true}});
    grid_DetailList1 = page(QStringLiteral("grid_DetailList1"),
        {{"nalja", u"날짜", 100}, {"week", u"요일", 44, false, true}, {"KYOI", u"선입금", 80, true},
         {"KPOI", u"포인트적립", 80, true}, {"KOKJ", u"OK적립", 80, true}, {"KSUN", u"선입매출", 80, true},
         {"KSAN", u"상품권매출", 80, true}, {"KCOU", u"쿠폰매출", 80, true}, {"KWHA", u"환경분담", 80, true},
         {"KJUM", u"주문", 80, true}, {"KSER", u"서비스", 80, true}, {"KSIS", u"시식", 80, true},
         {"KJUN", u"증정", 80, true}, {"KPEG", u"폐기", 80, true}, {"kjub", u"접대", 80, true},
         {"CCUS", u"객수", 60, true}, {"CCDA", u"객단가", 80, true}, {"jcnt", u"조수", 60, true},
         {"jprc", u"조단가", 80, true}});
    grid_DetailList2 = page(QStringLiteral("grid_DetailList2"),
        {{"nalja", u"날짜", 100}, {"week", u"요일", 44, false, true}, {"CCAS", u"현금", 60, true},
         {"CCBA", u"현금반품", 70, true}, {"CHYB", u"현영반품", 70, true}, {"CTAJ", u"타점현금반품", 90, true},
         {"CCAD", u"카 드", 60, true}, {"CCDB", u"카드반품", 70, true}, {"CHYY", u"현금영수증", 80, true},
         {"CTON", u"통장입금", 70, true}, {"Ctnb", u"통장반품", 70, true}, {"CSAN", u"상품권", 60, true},
         {"CSAB", u"상품권반품", 80, true}, {"CJUM", u"주 문", 60, true}, {"CJUB", u"주문반품", 70, true},
         {"CDON", u"돈통열림", 70, true}});
    // Every page shares the one result, so the paging moves them all.
    AddPaging(grid_SalePresent, cds_F8900_SalesList, 23, {960, 160, 54, 260}, {960, 430, 54, 260});
    // Has to follow the creation of the buttons and the pages, since ShowPage uses both.
    ShowPage(0);
}

void TF701_SalePresent::showEvent(QShowEvent* event)
{
    TReportFrame::showEvent(event);
    // A spontaneous show comes from the window system, for example when the window is restored
    // from the task bar. Leaving here keeps the dates and terminal the user had chosen.
    if (event->spontaneous())
        return;
    const QDate today = Clock().now().date();
    // The range runs from the first of the current month to today: opened on the 17th it covers 17
    // days, opened on the 1st just that day.
    SetDates(QDate(today.year(), today.month(), 1), today);
    FillPosList();
}

void TF701_SalePresent::ShowPage(int page)
{
    pgc_SalePresent->setCurrentIndex(page);
    // The buttons are checkable but not grouped, so the others are released by hand. Touching the
    // button of the page already showing would uncheck it, and this loop checks it again.
    for (int i = 0; i < 4; ++i)
        btn_Page[i]->setChecked(i == page);
}

void TF701_SalePresent::MechulSearch()
{
    TProcParams params = Identity("A_CMCD", "A_BUUT");
    params << Param(QStringLiteral("A_POID"), PosCode()) << Param(QStringLiteral("A_STDT"), FirstDate())
           << Param(QStringLiteral("A_EDDT"), LastDate());
    Read(cds_F8900_SalesList, QStringLiteral("GP_SELECT_F8900_SalesList"), params);
    // A new search returns to the first page, whichever page was open before.
    ShowPage(0);
}
