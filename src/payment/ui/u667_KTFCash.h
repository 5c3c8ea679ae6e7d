#pragma once
// TF667_KTFCash ("KTF MEMBERSHIP"): the mobile-carrier membership discount.
// The cashier reads the membership card, moves the bill's units to discount
// into the window's discount table, chooses the basis ("할인", "VIP POINT",
// "할인+VIP") and asks the network (NICE only) for approval; a backup
// terminal's discount is recorded as forced rows (the manager's), an
// approved row can be cancelled. mrOk from OK and the close button, mrCancel
// from the cancel key.
#include "payment/MembershipApproval.h"
#include "payment/MembershipDiscount.h"

#include <QDialog>

#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class TTavroGrid;
class TTouchControl;

class TF667_KTFCash : public QDialog {
    Q_OBJECT
public:
    explicit TF667_KTFCash(QWidget* parent = nullptr);
    ~TF667_KTFCash() override;

    QString JekribGubun;      // sent with every request; "01" from the openers
    bool pbCashMode = false;
    bool pbQuery = false;
    bool pbSst = false;
    QString SamRbEvent;       // the chosen basis: "1", "2", "3"; empty until chosen
    QString psCardNo;
    Currency Edit7;           // the payment amount last picked or approved

    QLineEdit* edt_CardNo;    // 1100
    QLineEdit* edt_Amount;
    QLineEdit* edt_Balance;
    QLineEdit* edt_Usable;
    QLineEdit* edt_CurrPoint;
    QLineEdit* edt_DcMoney;
    QLineEdit* edt_VipPoint;
    QLineEdit* edt_UsePoint;  // 1111
    QLineEdit* edt_KtfTotal;
    QPlainTextEdit* mmo_Cash;
    QRadioButton* Rb_Dc;
    QRadioButton* Rb_VipPoint;
    QRadioButton* Rb_DcVip;
    TTavroGrid* grid_SaleItems999;   // the bill's lines
    TTavroGrid* grid_SaleItems998;   // the discount table
    TTavroGrid* TavroGrid5;          // the bill's payment rows
    QLineEdit* CurrEdit = nullptr;

    TMembershipDiscount& Discount() { return *discount_; }
    // A key or command button by its Tag (the keypad, 603, 605, 607, 608,
    // 609, 9999999, 9999998).
    void Press(int tag, const QString& caption = {});
    void ChooseBasis(QRadioButton* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Inquiry();
    bool Approve();
    void Forced();
    bool CancelApproval();
    bool OkKey();
    bool CloseKey(int result);
    void MoveIn();
    void ShowAmounts();
    void AmountTyped();
    void Touch(QLineEdit* edit);

    std::unique_ptr<TMembershipDiscount> discount_;
    TMembershipApproval approval_;
};
