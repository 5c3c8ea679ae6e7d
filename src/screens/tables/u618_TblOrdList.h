#pragma once
// The order list of one table or of its join, opened by the pop-up's
// "테이블 주문 내역". Its "결제 하기" is kept hidden; ShowModal answers
// mrCancel (close).
#include "screens/tables/TableLinesDialog.h"

class TF618_TblOrdList : public TTableLinesDialog {
    Q_OBJECT
public:
    explicit TF618_TblOrdList(QWidget* parent = nullptr);

protected:
    QString QuantityText(double qty) const override;
    void ActionClick() override;
};
