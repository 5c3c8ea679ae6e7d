/*
 * Reads returns, tastings, giveaways or disposals in two steps: BapuliSearch fills the one summary
 * grid, and touching that grid reads the single lines into the grid below. StrGubun holds the
 * chosen kind for both steps, and Filters builds the same parameters for each from the current
 * state. A kind button only changes StrGubun, so nothing on the screen moves until the next search
 * or touch.
 */
#include "screens/backoffice/u709_ReturnList.h"

#include "platform/SystemClock.h"

#include <QPushButton>
#include <QShowEvent>

TF709_ReturnList::TF709_ReturnList(QWidget* parent)
    : TReportFrame(QStringLiteral("TF709_ReturnList"), QStringLiteral("반 품 내 역 서"), parent)
{
    AddDates({20, 62});
    const struct {
        const char* name;
        const char16_t* caption;
        const char* kind;
        QPushButton** button;
    } kinds[] = {{"btn_Banpum", u" 반  품", "010", &btn_Banpum}, {"btn_Sisik", u" 시  식", "005", &btn_Sisik},
                 {"btn_JyuingJeng", u" 증  정", "003", &btn_JyuingJeng}, {"btn_Pegi", u" 폐  기", "004", &btn_Pegi}};
    int x = 340;
    // Each entry carries the address of the member that receives its button, so one loop creates
    // all four. They start at x 340, 468, 596 and 724; the last ends at 844, short of the search
    // button at 884.
    for (const auto& k : kinds) {
        // The lambda needs its own copy of the code, as the kinds array is gone by the time a
        // button is touched.
        const QString kind = QLatin1String(k.kind);
        *k.button = AddButton(QLatin1String(k.name), QString::fromUtf16(k.caption), 0, {x, 58, 120, 42},
                              [this, kind] { StrGubun = kind; });
        x += 128;
    }
    btn_BanpumListsearch = AddButton(QStringLiteral("btn_BanpumListsearch"), QStringLiteral("조 회"), 0,
                                     {884, 58, 130, 42}, [this] { BapuliSearch(); });
    grid_ReturnList1 = AddGrid(QStringLiteral("grid_ReturnList1"), {20, 110, 930, 70}, cds_ReturnSummary,
                               {{"s3qty", u"수 량", 120, true}, {"tot_mechul", u"총매출액", 160, true, true},
                                {"s3amt", u"순매출액", 160, true}, {"s3damt", u"할인금액", 160, true},
                                {"s3samt", u"서비스금액", 160, true}, {"s3cuat", u"쿠폰할인금액", 160, true}});
    // The handler reads no field of the touched cell, so any cell of the summary leads to the same
    // detail.
    grid_ReturnList1->OnCellClick = [this](TColumn&) { grid_ReturnList1CellClick(); };
    grid_ReturnList2 = AddGrid(QStringLiteral("grid_ReturnList2"), {20, 190, 930, 500}, cds_ReturnList,
                               {{"nalja", u"매출일", 100}, {"sigan", u"매출시간", 80, false, true},
                                {"sditnb", u"품  번", 70}, {"itnb_name", u"품  명", 180}, {"sdqty", u"수  량", 70, true},
                                {"sdprc1", u"단  가", 90, true}, {"sdamt", u"금  액", 100, true},
                                {"adnb_name", u"고객명", 100}, {"bigo", u"비  고", 110}});
    AddPaging(grid_ReturnList2, cds_ReturnList, 20, {960, 190, 54, 240}, {960, 450, 54, 240});
}

void TF709_ReturnList::showEvent(QShowEvent* event)
{
    TReportFrame::showEvent(event);
    if (event->spontaneous())
        return;
    const QDate today = Clock().now().date();
    SetDates(QDate(today.year(), today.month(), 1), today);
    // Matches the code of btn_Banpum, so a search without touching a kind button lists returns.
    StrGubun = QStringLiteral("010");
}

TProcParams TF709_ReturnList::Filters() const
{
    TProcParams params = Identity("a_cmcd", "a_buut");
    params << Param(QStringLiteral("a_stdt"), FirstDate()) << Param(QStringLiteral("a_eddt"), LastDate())
           << Param(QStringLiteral("a_gubun"), StrGubun);
    return params;
}

void TF709_ReturnList::BapuliSearch()
{
    // Only the summary is read here; the lower grid keeps its earlier lines until the summary is
    // touched.
    Read(cds_ReturnSummary, QStringLiteral("GP_SELECT_F8510_ReturnSummary"), Filters());
}

// The detail holds every line behind the summary, read with the filters as they are now.
void TF709_ReturnList::grid_ReturnList1CellClick()
{
    // If the summary was read for "010" and the disposal button is touched afterwards, this call
    // asks for "004".
    Read(cds_ReturnList, QStringLiteral("GP_SELECT_F4101_ReturnList"), Filters());
}
