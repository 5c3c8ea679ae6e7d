#pragma once
// Today's settled bills of this terminal ("테이블 계산내역"): one row per bill
// (time, table, customer, meal time, amount, payment form, cashier) sorted by
// time, and four figures above: bills and total, per bill, guests, per
// guest. Read where the sales are stored (head office online, else the
// local database); ShowModal answers mrCancel.
#include "screens/tables/TableSettleFigures.h"

#include <QDialog>

class QLabel;
class QTableWidget;
class TTavroImgBtn;
class TTavroTrnBtn;

class TF622_TblSettInfo : public QDialog {
    Q_OBJECT
public:
    explicit TF622_TblSettInfo(QWidget* parent = nullptr);

    QLabel* lb_Order;      // 총주문
    QLabel* lb_PerTable;   // 테이블단가
    QLabel* lb_Guests;     // 총고객수
    QLabel* lb_PerGuest;   // 객단가
    QTableWidget* grid;
    TTavroImgBtn* btn_Up;
    TTavroImgBtn* btn_Down;
    TTavroTrnBtn* TavroTrnBtn1;   // close

    // The list and the figures; run before each showing. A failure of the
    // procedure is shown to the staff and ends the filling.
    void FormShow();

private:
    void Page(int rows);
};
