#pragma once
// Weekday and hour sales (" 요일/시간대별매출"): the store's sales per weekday
// and week of the month over a date range (searched when the screen shows,
// today to today), and for a touched cell the sales of that weekday and week
// per hour of an hour range.
#include "screens/backoffice/ReportFrame.h"

class TF702_WeekTimeSale : public TReportFrame {
    Q_OBJECT
public:
    explicit TF702_WeekTimeSale(QWidget* parent = nullptr);

    TVirtualTable cds_F8500_Jjeju{QStringLiteral("cds_F8500_Jjeju")};
    TVirtualTable cds_F8500_Sigan{QStringLiteral("cds_F8500_Sigan")};
    TTavroGrid* grid_Jeju;
    TTavroGrid* TavroGrid1;
    QComboBox* cb_tmst;
    QComboBox* cb_tmet;
    QPushButton* btn_Yoilsearch;

    void lf_inquiry();
    // The hour query for the weekday list's current row and column.
    void grid_JejuCellClick();

protected:
    void showEvent(QShowEvent* event) override;
};
