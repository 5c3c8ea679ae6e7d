#pragma once
// TF606_BackupCard ("카드강제처리"): records a card payment approved on a backup
// terminal as a forced payment row of the bill, or removes every forced row.
// Created per opening by the sale screen, which checks the manager right
// first. Results: mrOk when a row was recorded, else mrCancel.
#include "platform/Currency.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class TTavroImgBtn;
class TTouchControl;

class TF606_BackupCard : public QDialog {
    Q_OBJECT
public:
    // cardAmount: the sale screen's card amount, the row's amount.
    TF606_BackupCard(Currency cardAmount, QWidget* parent = nullptr);

    QLineEdit* edt_CardNo;   // 1100, filled by the keypad
    QLabel* Label4;          // the chosen issuer

private:
    void TavroImgBtnMouseUp(TTouchControl* Sender);
    void Record();
    void DropForced();

    Currency cardAmount_;
};
