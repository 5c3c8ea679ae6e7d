#pragma once
// The cheque inquiry: asks the card network whether a cheque of one of the
// fixed face values is valid, records every inquiry and the use of the
// inquired cheque. Books no payment. Opened by the sale screen.
#include "payment/ChequeInquiry.h"

#include <QDialog>

#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;

class TF633_QueryCheck : public QDialog {
    Q_OBJECT
public:
    explicit TF633_QueryCheck(QWidget* parent = nullptr);

    // Opens the cheque list over the inquiry: a screen of the opener's, which
    // this window cannot name; the button waits for it.
    void SetChequeList(std::function<void(QWidget* parent)> open);

    QLineEdit* edt_Num1;    // cheque number
    QLineEdit* edt_Num21;   // bank code
    QLineEdit* edt_Num22;   // branch code
    QLineEdit* edt_Num3;    // account field
    QLineEdit* dt_Check;    // issue date
    QComboBox* edt_NumAmount;
    QLineEdit* edt_C1;      // endorser
    QLineEdit* edt_C2;      // customer information
    QLineEdit* edt_C3;      // address
    QPushButton* btn_QueryCheck;   // 501 "수표 조회"
    QPushButton* TavroTrnBtn3;     // 502 "사용 내역": the cheque list
    QPushButton* TavroTrnBtn2;     // 503 "수표 사용"
    QPushButton* TavroTrnBtn1;     // close

    // The face value of the last valid inquiry of this opening; 0 when none.
    int pcAmount() const { return inquired_ ? ChequeAmountOf(inquired_->faceValue).amount : 0; }
    TCheque Typed() const;

    void Inquire();
    void Use();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int r) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The cheque as it was inquired; a use records this one, whatever the
    // inputs show by then.
    std::optional<TCheque> inquired_;
    std::function<void(QWidget*)> openList_;
};
