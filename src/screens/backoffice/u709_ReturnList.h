#pragma once
// The returns list (" 반품 내역서"): the lines of one sale kind (returns,
// tasting, gifts or waste) over a date range, summed, and line by line when
// the summary is touched.
#include "screens/backoffice/ReportFrame.h"

class TF709_ReturnList : public TReportFrame {
    Q_OBJECT
public:
    explicit TF709_ReturnList(QWidget* parent = nullptr);

    TVirtualTable cds_ReturnSummary{QStringLiteral("cds_ReturnSummary")};
    TVirtualTable cds_ReturnList{QStringLiteral("cds_ReturnList")};
    TTavroGrid* grid_ReturnList1;
    TTavroGrid* grid_ReturnList2;
    QPushButton* btn_Banpum;
    QPushButton* btn_Sisik;
    QPushButton* btn_JyuingJeng;
    QPushButton* btn_Pegi;
    QPushButton* btn_BanpumListsearch;
    QString StrGubun;   // the sale kind read: "010", "005", "003" or "004"

    void BapuliSearch();
    void grid_ReturnList1CellClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TProcParams Filters() const;
};
