#pragma once
// "선수금 입금": a member's prepayment deposit (cash or card) or a refund of
// part of the balance. Created once at start-up and reused; it books nothing.
//
// Caller: ShowModal without setting anything (the window fills itself from
// the bill header vtb_MST: MBR_NM, PREPAY). On mrOk read piPreOption (1 refund,
// 2 cash deposit, 3 card deposit) and Amount(); mrCancel comes from the
// keypad's cancel key or the close button. Each show starts from amount "0"
// and piPreOption 0; a choice is also handed to the engine
// (DM->ScreenAmounts.PreOption), which the bill clearing resets.
#include "platform/Currency.h"

#include <QDialog>

class QLineEdit;
class TTavroBack;
class TTavroImgBtn;
class TTavroTrnBtn;
class TTouchControl;

class TF627_Prepay : public QDialog {
    Q_OBJECT
public:
    explicit TF627_Prepay(QWidget* parent = nullptr);
    ~TF627_Prepay() override;

    TTavroBack* TavroBack1;
    TTavroTrnBtn* TavroTrnBtn1;   // close, Tag -1
    QLineEdit* edt_CustName;      // display only
    QLineEdit* edt_Prepay;        // display only: the member's balance
    QLineEdit* edt_Amount;        // the amount to deposit or refund
    TTavroImgBtn* tib_Mnu3;       // "환 불", Tag 1101
    TTavroImgBtn* TavroImgBtn19;  // "현 금", Tag 1102
    TTavroImgBtn* TavroImgBtn20;  // "카 드", Tag 1103
    QWidget* pnl_NumPad;
    QLineEdit* CurrEdit;          // where the keypad types
    qint8 piPreOption = 0;

    // The amount typed (whole won).
    Currency Amount() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void Place();
    void tib_Mnu3Click(TTouchControl* Sender);
    void TavroMouseUp(TTouchControl* Sender);
    void TavroTrnBtnClick(TTouchControl* Sender);
    void edt_AmountChange();
    void Choose(qint8 option);   // ends the dialog with mrOk
    QLineEdit* MakeEdit(const QString& name, const QString& label, int y, bool typed);
    TTavroImgBtn* MakeAction(const QString& name, const QString& caption, int tag, int x);
};

extern TF627_Prepay* F627_Prepay;
