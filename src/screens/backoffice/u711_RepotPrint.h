#pragma once
// The POS report (" 리 포 트"): large classes, their middle classes and the
// items sold over a date range (today to today, searched when the screen
// shows), the set products, the kitchen cancellations, and any of these
// lists printed on the receipt printer.
#include "screens/backoffice/ReportFrame.h"

class QLineEdit;
class QStackedWidget;

class TF711_RepotPrint : public TReportFrame {
    Q_OBJECT
public:
    explicit TF711_RepotPrint(QWidget* parent = nullptr);

    TVirtualTable cds_procedure1{QStringLiteral("cds_procedure1")};   // large classes
    TVirtualTable cds_procedure2{QStringLiteral("cds_procedure2")};   // middle classes
    TVirtualTable cds_procedure3{QStringLiteral("cds_procedure3")};   // sold items
    TVirtualTable cds_procedure4{QStringLiteral("cds_procedure4")};   // cancelled items
    TTavroGrid* grid_Debunrulist;
    TTavroGrid* grid_Jungbunrulist;
    TTavroGrid* grid_CuJepum;
    TTavroGrid* grid_PanJepum;
    QStackedWidget* pgc_CpJepum;
    QLineEdit* edt_PanmeSu;
    QLineEdit* edt_PanmeMoney;
    QComboBox* cmb_print;
    QPushButton* btn_ChusoJepum;
    QPushButton* btn_PanmeJepum;
    QPushButton* BTN_SET;
    QPushButton* btn_ChulPanPrint;

    void lf_inquiry();
    void lf_inquiry_middle(const QString& largeClass);
    void lf_inquiry_item(const QString& largeClass, const QString& middleClass, const QString& kind);
    void grid_DebunrulistCellClick();
    void grid_JungbunrulistCellClick();
    void BTN_SETClick();
    void btn_aaaClick();
    // The sheet of the chosen print kind; false when nothing was printed.
    bool btn_ChulPanPrintClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TProcParams Filters() const;
    void SetTotals();
};
