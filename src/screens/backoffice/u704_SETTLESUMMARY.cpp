/*
 * Fills one grid from one procedure call, with the date range and terminal as its filters. Opening
 * the screen presets the filters and leaves the grid alone; the search button runs MeJeSumSearch,
 * which takes the values the controls hold at that moment.
 */
#include "screens/backoffice/u704_SETTLESUMMARY.h"

#include "platform/SystemClock.h"

#include <QPushButton>
#include <QShowEvent>

TF704_SETTLESUMMARY::TF704_SETTLESUMMARY(QWidget* parent)
    : TReportFrame(QStringLiteral("TF704_SETTLESUMMARY"), QStringLiteral("매출 정산별 집계"), parent)
{
    AddDates({20, 62});
    AddPosList({340, 62});
    btn_MechulSumsearch = AddButton(QStringLiteral("btn_MechulSumsearch"), QStringLiteral("조 회"), 0,
                                    {884, 58, 130, 42}, [this] { MeJeSumSearch(); });
    // Several figures come in pairs that only the titles keep apart: sunib is prepayment used and
    // sunib_save prepayment taken in, misu and misu_save do the same for receivables, and
    // cashbackuse and cashbacksave for points used and earned.
    grid_SettleSummary = AddGrid(QStringLiteral("grid_SettleSummary"), {20, 110, 930, 580},
        cds_F8500_SalesSettleSummary,
        {{"nalja", u"날 짜", 100}, {"amt", u"순매출액", 90, true}, {"tot_mechul", u"총매출액", 90, true},
         {"tax", u"부가세", 80, true}, {"damt", u"할인집계", 80, true}, {"samt", u"서비스집계", 80, true},
         {"cash", u"현 금", 90, true}, {"cashbill", u"현금영수증", 90, true}, {"card", u"카 드", 90, true},
         {"tongjang", u"통장입금", 80, true}, {"point", u"포인트사용", 80, true}, {"coupon", u"쿠폰사용", 80, true},
         {"sangpum", u"상품권사용", 80, true}, {"sunib", u"선입금사용", 80, true}, {"misu", u"미수처리", 80, true},
         {"jehyu", u"제휴사쿠폰사용", 100, true}, {"julsak", u"절삭금액", 80, true},
         {"cashbackuse", u"OK캐쉬백사용", 100, true}, {"sunib_save", u"선입금", 80, true},
         {"misu_save", u"미수입금", 80, true}, {"banpum", u"반 품", 80, true}, {"ta_banpum", u"타지점반품", 80, true},
         {"cashbacksave", u"OK캐쉬백적립", 100, true}, {"cus_uprc", u"객단가", 80, true}});
    // cus_count has no column in the grid, so it is named separately from the column list.
    KeepFields(cds_F8500_SalesSettleSummary, {QStringLiteral("cus_count")});
    AddPaging(grid_SettleSummary, cds_F8500_SalesSettleSummary, 23, {960, 110, 54, 280}, {960, 400, 54, 280});
}

void TF704_SETTLESUMMARY::showEvent(QShowEvent* event)
{
    TReportFrame::showEvent(event);
    // Restoring the window from the task bar also sends a show event; the chosen dates and
    // terminal must survive that.
    if (event->spontaneous())
        return;
    const QDate today = Clock().now().date();
    SetDates(QDate(today.year(), today.month(), 1), today);
    FillPosList();
}

void TF704_SETTLESUMMARY::MeJeSumSearch()
{
    // Identity receives the names under which this procedure expects its first two parameters,
    // here in lower case.
    TProcParams params = Identity("a_cmcd", "a_buut");
    params << Param(QStringLiteral("a_stdt"), FirstDate()) << Param(QStringLiteral("a_eddt"), LastDate())
           << Param(QStringLiteral("a_poid"), PosCode());
    Read(cds_F8500_SalesSettleSummary, QStringLiteral("GP_SELECT_F8500_SalesSettleSummary"), params);
}
