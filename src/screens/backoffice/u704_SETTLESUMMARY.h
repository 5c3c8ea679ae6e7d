#pragma once
// The settlement summary (" 매출 정산별집계"): the store's settlement figures
// per business day over a date range, one terminal or all.
#include "screens/backoffice/ReportFrame.h"

class TF704_SETTLESUMMARY : public TReportFrame {
    Q_OBJECT
public:
    explicit TF704_SETTLESUMMARY(QWidget* parent = nullptr);

    TVirtualTable cds_F8500_SalesSettleSummary{QStringLiteral("cds_F8500_SalesSettleSummary")};
    TTavroGrid* grid_SettleSummary;
    QPushButton* btn_MechulSumsearch;

    void MeJeSumSearch();

protected:
    void showEvent(QShowEvent* event) override;
};
