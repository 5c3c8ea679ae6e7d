#pragma once
// Prepayment and receivables ("선입 / 미수") for the current member's bill:
// use prepayment, pay in against the receivable, put the bill on account,
// turn the change into a new prepayment. It only computes: the sale screen
// fills the amount fields, shows it modally and on mrOk reads edt_Receamt1,
// edt_Prepay_EX, edt_Prepay, edt_Stock and edt_StockIn and books the rows.
// A cancel clears the receivable state of the sale (ptStatue_stock).
#include "payment/PrepayReceivable.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;

class TF407_fiflmisu : public QDialog {
    Q_OBJECT
public:
    explicit TF407_fiflmisu(QWidget* parent = nullptr);

    QLineEdit *edt_billamt, *edt_receamt, *edt_Receamt1, *edt_misuamt, *edt_pryAmt;
    QLineEdit *edt_Prepay, *edt_Stock, *edt_StockIn, *edt_misuin_amt, *edt_misu_Remain, *edt_pry_Remain;
    QLineEdit *edt_Change, *edt_Prepay_EX;
    QLabel* lb_cusNm;
    QLineEdit* edt_Curr = nullptr;

    // The sale screen's card amount, read when a booking on account is
    // recomputed.
    qint64 cardAmount = 0;
    // The sale screen's card amount field, installed by the sale screen;
    // null (or not installed) while there is no sale screen.
    static std::function<const QLineEdit*()> SaleCardAmount;

    // A touch on one of the entry fields.
    void Touch(QLineEdit* field);
    void btn0MouseUp(int tag, const QString& caption);

    const TPrepayReceivable& Amounts() const { return amounts_; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int r) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The field's typed value into the amounts, then every field shown again.
    void Changed(QLineEdit* field);
    void Show();

    TPrepayReceivable amounts_;
};
