/*
 * Builds four sales summary screens from one base class, each differing only in the setup its
 * constructor passes. The base constructor lays out the filters, grid and paging from that setup;
 * showEvent then fills the lists and default period, and Search turns the filters into procedure
 * parameters and reads the rows into cds_Summary, which the grid shows. The optional year and item
 * type boxes also act as switches: later code tests their pointers to know which kind of report it
 * serves.
 */
#include "screens/backoffice/ItemSummaryReports.h"

#include "platform/SystemClock.h"

#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

namespace {

// "계" (tot), then columns "dayNN" titled "N<unit>" for the days or months;
// made once, as the columns point into their texts.
QVector<TReportColumn> NumberedColumns(int count, const char16_t* unit)
{
    struct Texts {
        QList<QByteArray> fields;
        QStringList titles;
    };
    // Static, so the texts outlive the screens whose columns point into them. The key is the count
    // alone, so each count must go with one unit: 31 with days, 12 with months.
    static QHash<int, Texts> made;
    Texts& texts = made[count];
    if (texts.fields.isEmpty())
        for (int i = 1; i <= count; ++i) {
            // Two digits are part of the field name: 1 gives day01 and 12 gives day12, and the
            // procedure's result must use the same names.
            texts.fields << QString::asprintf("day%02d", i).toLatin1();
            texts.titles << QString::number(i) + QString::fromUtf16(unit);
        }
    QVector<TReportColumn> columns = {{"tot", u"계", 80, true}};
    // Only pointers are handed over here. The lists are not changed once filled, since that could
    // move the texts under columns already made.
    for (int i = 0; i < count; ++i)
        columns.append({texts.fields[i].constData(), reinterpret_cast<const char16_t*>(texts.titles[i].utf16()), 70,
                        true});
    return columns;
}


} // namespace

TItemSummaryReport::TItemSummaryReport(const TSetup& setup, QWidget* parent)
    : TReportFrame(QLatin1String(setup.className), QString::fromUtf16(setup.title), parent),
      cds_Summary(QLatin1String(setup.tableName)), procedure_(setup.procedure)
{
    // A report has either the year box or the two dates, never both; showEvent and Search make the
    // same choice by testing combo_Year.
    if (setup.year) {
        auto* caption = new QLabel(QStringLiteral("년도"), this);
        caption->setGeometry(20, 62, 70, 34);
        caption->setAlignment(Qt::AlignCenter);
        combo_Year = new QComboBox(this);
        combo_Year->setObjectName(QStringLiteral("combo_Year"));
        combo_Year->setGeometry(92, 62, 100, 34);
        // The entries are plain numbers because showEvent finds the current year by its text and
        // Search sends that text as it stands.
        for (int year = 2000; year <= 2030; ++year)
            combo_Year->addItem(QString::number(year));
    } else {
        AddDates({20, 62});
    }
    AddPosList({340, 62});
    AddClassKind({540, 62});
    AddClassLists({20, 104});
    if (setup.itemType) {
        auto* caption = new QLabel(QStringLiteral("유형"), this);
        caption->setGeometry(470, 104, 60, 34);
        caption->setAlignment(Qt::AlignCenter);
        combo_Pummokyuheing = new QComboBox(this);
        combo_Pummokyuheing->setObjectName(QStringLiteral("combo_Pummokyuheing"));
        combo_Pummokyuheing->setGeometry(532, 104, 120, 34);
        // The signal comes from a user's choice, not from filling the list in code. The index is
        // looked up in itemTypes_, so that list must keep the order of the box.
        connect(combo_Pummokyuheing, &QComboBox::activated, this,
                [this](int index) { itemType_ = itemTypes_.value(index); });
    }
    btn_Search = AddButton(QLatin1String(setup.searchButton), QStringLiteral("조 회"), 0, {884, 58, 130, 42},
                           [this] { Search(); });
    // The name columns come first and the report's own figures after them; the item type stands
    // between the classes and the item name only where the report can filter by it.
    QVector<TReportColumn> columns = {{"gkid_name", u"대분류명", 100}, {"mkid_name", u"중분류명", 100}};
    if (setup.itemType)
        columns.append({"itty_name", u"유 형", 70});
    columns.append({"itnb_name", u"품 명", 150});
    columns += setup.columns;
    grid_Summary = AddGrid(QLatin1String(setup.gridName), {20, 150, 930, 540}, cds_Summary, columns);
    // These three codes have no column in the grid, which shows the names instead, so they are
    // listed separately.
    KeepFields(cds_Summary, {QStringLiteral("gkid"), QStringLiteral("mkid"), QStringLiteral("itnb")});
    AddPaging(grid_Summary, cds_Summary, setup.pageStep, {960, 150, 54, 260}, {960, 430, 54, 260});
}

void TItemSummaryReport::showEvent(QShowEvent* event)
{
    TReportFrame::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimized window is restored;
    // returning here keeps the filters the user has set.
    if (event->spontaneous())
        return;
    const QDate today = Clock().now().date();
    // Default period: the current year, or the first of this month up to today, so on the 17th it
    // runs from the 1st to the 17th.
    if (combo_Year)
        combo_Year->setCurrentIndex(combo_Year->findText(QString::number(today.year())));
    else
        SetDates(QDate(today.year(), today.month(), 1), today);
    // The lists are filled again on each show the program makes, so they follow changes to the
    // codes while the screen was hidden.
    FillLargeClasses();
    if (combo_Pummokyuheing)
        FillCodeList(combo_Pummokyuheing, itemTypes_, QStringLiteral("02"));
    FillPosList();
}

void TItemSummaryReport::Search()
{
    // The identity parameters start the list, and the period, item type and common filters are
    // added to it in that order.
    TProcParams params = Identity("a_cmcd", "a_buut");
    if (combo_Year)
        params << Param(QStringLiteral("a_year"), combo_Year->currentText());
    else
        params << Param(QStringLiteral("a_stdt"), FirstDate()) << Param(QStringLiteral("a_eddt"), LastDate());
    // Sent only by a report that has the type box; the others leave the parameter out altogether
    // instead of sending a blank.
    if (combo_Pummokyuheing)
        params << Param(QStringLiteral("a_itty"), itemType_);
    // These go out for all four reports. The class, kind and terminal values are read at the
    // moment of the search, so a changed filter has no effect until the next one.
    params << Param(QStringLiteral("a_gkid"), LargeClass()) << Param(QStringLiteral("a_mkid"), MiddleClass())
           << Param(QStringLiteral("a_itnb"), QString()) << Param(QStringLiteral("a_st_han"), QString())
           << Param(QStringLiteral("a_ed_han"), QStringLiteral("zzzzzzzzzz"))
           << Param(QStringLiteral("a_djgu"), ClassKind()) << Param(QStringLiteral("a_poid"), PosCode());
    Read(cds_Summary, QLatin1String(procedure_), params);
}

// The setup is filled by position. The two flags after the page step are the item type box and the
// year box, in that order; swapping them would still compile but give the screen the wrong
// filters. This report has the type box and a date range.
TF703_CLASSIFYSUMMARY::TF703_CLASSIFYSUMMARY(QWidget* parent)
    : TItemSummaryReport({"TF703_CLASSIFYSUMMARY", u"분류별 매출 집계", "GP_SELECT_F8500_classifySummary",
                          "btn_Bunrusearch", "grid_ClassifySummary", "cds_F8500_ClassifySummary_s", 21, true, false,
                          {{"uprc", u"단 가", 70, true}, {"qty", u"순매출수량", 80, true},
                           {"dqty", u"할인수량", 70, true}, {"per", u"할인비율", 70, true},
                           {"sqty", u"서비스수량", 80, true}, {"sper", u"서비스비율", 80, true},
                           {"cuqy", u"쿠폰할인수량", 90, true}, {"cper", u"쿠폰할비율", 80, true},
                           {"amt", u"순매출액", 90, true}, {"damt", u"할인금액", 80, true},
                           {"samt", u"서비스금액", 80, true}, {"cuat", u"쿠폰할인금액", 90, true},
                           {"jung", u"증 정", 60, true}, {"pegi", u"폐 기", 60, true}, {"sisik", u"시 식", 60, true},
                           {"jubde", u"접 대", 60, true}, {"tot_mechul", u"총매출액", 90, true},
                           {"tax", u"부가세", 80, true}}},
                         parent)
{
}

// The columns are tot and day01 to day31, 32 figures after the three name columns, for a period
// given by two dates.
TF705_ITEMOFDAYWEEKSUM::TF705_ITEMOFDAYWEEKSUM(QWidget* parent)
    : TItemSummaryReport({"TF705_ITEMOFDAYWEEKSUM", u"품목별 일별 매출 집계", "GP_SELECT_F8510_ItemOfSummary",
                          "btn_PummokIlsearch", "grid_ItemOfDayWeekSum", "cds_ItemOfDayWeekSum", 21, false, false,
                          NumberedColumns(31, u"일")},
                         parent)
{
}

// Written out instead of using NumberedColumns, since these fields are day1 to day7 without a
// leading zero and their titles are weekdays, from Sunday for day1 to Saturday for day7.
TF707_ItemOfDayWeekSum::TF707_ItemOfDayWeekSum(QWidget* parent)
    : TItemSummaryReport({"TF707_ItemOfDayWeekSum", u"분류별 요일별 매출 집계",
                          "GP_SELECT_F8510_ItemOfDayOfWeekSummary", "btn_PummokYoilsearch", "grid_ItemOfDayWeekSum",
                          "cds_ItemOfDayWeekSum", 21, false, false,
                          {{"tot", u"계", 80, true}, {"day1", u"일", 70, true}, {"day2", u"월", 70, true},
                           {"day3", u"화", 70, true}, {"day4", u"수", 70, true}, {"day5", u"목", 70, true},
                           {"day6", u"금", 70, true}, {"day7", u"토", 70, true}}},
                         parent)
{
}

// The months use the same field names as the days do, so day01 to day12 stand for January to
// December. The last flag selects the year box, and Search then sends a_year in place of the two
// dates.
TF708_ItemOfMonthSum::TF708_ItemOfMonthSum(QWidget* parent)
    : TItemSummaryReport({"TF708_ItemOfMonthSum", u"품목별 월별 매출 집계", "GP_SELECT_F8510_ItemOfMonthSummary",
                          "btn_PummokMonthsearch", "grid_ItemOfMonthSum", "cds_ItemOfMonthSum", 23, false, true,
                          NumberedColumns(12, u"월")},
                         parent)
{
}
