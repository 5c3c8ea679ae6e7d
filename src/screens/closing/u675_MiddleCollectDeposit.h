#pragma once
// Middle collection and deposit ("중간회수/입금"): cash taken out of the
// drawer or put into it during the day without a settlement. Shows the cash
// the drawer holds, takes the two amounts on a pad, shows what it will hold
// after, records both in one call (the head office unless the terminal works
// locally) for the business date, and prints the slip. A failed recording
// says so and keeps the window open; nothing is printed then. Created by its
// opener for each opening; ends with mrOk once recorded, mrCancel otherwise.
#include "platform/Currency.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TDialogTitle;

class TF675_MiddleCollectDeposit : public QDialog {
    Q_OBJECT
public:
    explicit TF675_MiddleCollectDeposit(QWidget* parent = nullptr);

    // Pad commands, the buttons' "Tag" (0 to 9: the digits).
    enum { tagOK = 501, tagCancel = 502, tagSwitch = 503, tagZero = 504, tagBack = 505, tagClose = 605 };

    TDialogTitle* img_Title;
    QLabel* lb_Caption;
    QPushButton* btn_Close;                // Tag 605
    QLineEdit* edt_BouMoney;               // "현재 보유 금액", display only
    QLineEdit* edt_MiddleCollect;          // "중 간  회 수 금", Tag 1001
    QLineEdit* edt_MiddleDeposit;          // "중  간    입  금", Tag 1002
    QLineEdit* edt_CollectDepositMoney;    // "회수/입금후금액", display only
    QPushButton* btn_Num[10];
    QPushButton* btn_Back;                 // Tag 505
    QPushButton* btn_Zero;                 // Tag 504
    QPushButton* btn_Switch;               // Tag 503
    QPushButton* btn_OK;                   // Tag 501
    QPushButton* btn_Cancel;               // Tag 502

    // The entry field the pad writes into: the one that last had the focus.
    QLineEdit* CurrentField() const { return current_; }
    // Runs the command of a pad button by its Tag, then logs its caption.
    void btnMouseUp(QPushButton* button);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void Command(int tag);
    void FieldChange(QLineEdit* field);
    void ShowAfterAmount();
    void Record();

    QLineEdit* current_ = nullptr;
};
