#pragma once
// The sales overview (" 매출 현황"): the store's sales per business day over a
// date range, one terminal or all, on four pages of columns over one result
// that share the current row.
#include "screens/backoffice/ReportFrame.h"

class QStackedWidget;

class TF701_SalePresent : public TReportFrame {
    Q_OBJECT
public:
    explicit TF701_SalePresent(QWidget* parent = nullptr);

    TVirtualTable cds_F8900_SalesList{QStringLiteral("cds_F8900_SalesList")};
    QStackedWidget* pgc_SalePresent;
    TTavroGrid* grid_SalePresent;
    TTavroGrid* grid_SaleList;
    TTavroGrid* grid_DetailList1;
    TTavroGrid* grid_DetailList2;
    QPushButton* btn_Page[4];   // Tags 400 .. 403
    QPushButton* btn_Mechulsearch;

    void MechulSearch();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowPage(int page);
};
