/*
 * Works in two steps: lf_inquiry fills the weekday table from the dates, classes and terminal, and
 * touching one of its cells makes grid_JejuCellClick read the hour table for that cell. The row
 * supplies the weekday and the column the week of the month, so the column order of grid_Jeju is
 * part of the query. The hour boxes affect the second step only. A new weekday search leaves the
 * hour table as it was until a cell is touched.
 */
#include "screens/backoffice/u702_WeekTimeSale.h"

#include "platform/SystemClock.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

TF702_WeekTimeSale::TF702_WeekTimeSale(QWidget* parent)
    : TReportFrame(QStringLiteral("TF702_WeekTimeSale"), QStringLiteral("요일 / 시간대별 매출"), parent)
{
    AddDates({20, 62});
    AddPosList({340, 62});
    AddClassLists({20, 104});
    const auto hours = [this](const QString& name, int x) {
        auto* list = new QComboBox(this);
        list->setObjectName(name);
        list->setGeometry(x, 104, 70, 34);
        // Items are two digits wide, 7 becoming "07", because their text is passed unchanged as
        // the hour parameters.
        for (int h = 0; h < 24; ++h)
            list->addItem(QStringLiteral("%1").arg(h, 2, 10, QLatin1Char('0')));
        return list;
    };
    auto* caption = new QLabel(QStringLiteral("시간대"), this);
    caption->setGeometry(470, 104, 70, 34);
    caption->setAlignment(Qt::AlignCenter);
    cb_tmst = hours(QStringLiteral("cb_tmst"), 542);
    cb_tmet = hours(QStringLiteral("cb_tmet"), 632);
    // The first box stays on its first item, "00", so the range starts out as the whole day, 00 to
    // 23.
    cb_tmet->setCurrentIndex(23);
    // The search writes no log line.
    btn_Yoilsearch = AddButton(QStringLiteral("btn_Yoilsearch"), QStringLiteral("조 회"), 0, {884, 58, 130, 42},
                               [this] { lf_inquiry(); }, false);
    grid_Jeju = AddGrid(QStringLiteral("grid_Jeju"), {20, 150, 984, 250}, cds_F8500_Jjeju,
                        {{"week_name", u"요일", 70, false, true}, {"CHME", u"전  체", 120, true},
                         {"juch1", u"1째주", 125, true}, {"juch2", u"2째주", 125, true}, {"juch3", u"3째주", 125, true},
                         {"juch4", u"4째주", 125, true}, {"juch5", u"5째주", 125, true}, {"juch6", u"6째주", 125, true}});
    // No column shows week, yet grid_JejuCellClick reads it from the current row; the visible
    // week_name is only the label.
    KeepFields(cds_F8500_Jjeju, {QStringLiteral("week")});
    grid_Jeju->OnCellClick = [this](TColumn&) { grid_JejuCellClick(); };
    TavroGrid1 = AddGrid(QStringLiteral("TavroGrid1"), {20, 410, 850, 280}, cds_F8500_Sigan,
                         {{"TGRD", u"시간대", 140, false, true}, {"CHME", u"총매출액", 230, true},
                          {"SIME", u"실매출액", 230, true}, {"SUME", u"순매출액", 230, true}});
}

void TF702_WeekTimeSale::showEvent(QShowEvent* event)
{
    TReportFrame::showEvent(event);
    if (event->spontaneous())
        return;
    const QDate today = Clock().now().date();
    SetDates(today, today);
    // Both lists are filled before the inquiry because it takes the class and terminal codes from
    // them.
    FillLargeClasses();
    FillPosList();
    lf_inquiry();
}

void TF702_WeekTimeSale::lf_inquiry()
{
    TProcParams params = Identity("A_CMCD", "A_BUUT");
    params << Param(QStringLiteral("A_STDT"), FirstDate()) << Param(QStringLiteral("A_EDDT"), LastDate())
           << Param(QStringLiteral("A_GKID"), LargeClass()) << Param(QStringLiteral("A_MKID"), MiddleClass())
           << Param(QStringLiteral("A_POID"), PosCode());
    Read(cds_F8500_Jjeju, QStringLiteral("GP_SELECT_F8500_WeekTimeSales_pos"), params);
}

// The filters as the controls hold them now, not as the weekday table was read.
void TF702_WeekTimeSale::grid_JejuCellClick()
{
    const int column = grid_Jeju->SelectedIndex();
    // The table is tested for being open and then for having rows before the field is read.
    // Without a row the weekday stays empty and the hour query still runs.
    const QString week = cds_F8500_Jjeju.Active() && !cds_F8500_Jjeju.IsEmpty()
                             ? cds_F8500_Jjeju.FieldByName(QStringLiteral("week")).AsString()
                             : QString();
    TProcParams params = Identity("a_cmcd", "a_buut");
    params << Param(QStringLiteral("a_stdt"), FirstDate()) << Param(QStringLiteral("a_eddt"), LastDate())
           << Param(QStringLiteral("a_gkid"), LargeClass()) << Param(QStringLiteral("a_mkid"), MiddleClass())
           << Param(QStringLiteral("a_juch"), column == 1 ? QString() : QString::number(column - 1))
           << Param(QStringLiteral("a_week"), week == u"0" ? QString() : week)
           << Param(QStringLiteral("a_poid"), PosCode()) << Param(QStringLiteral("a_sttm"), cb_tmst->currentText())
           << Param(QStringLiteral("a_edtm"), cb_tmet->currentText());
    Read(cds_F8500_Sigan, QStringLiteral("GP_SELECT_F8500_WeekTimeSales1_POS"), params);
}
