#pragma once
// "환경 분담금": cup and bottle deposits sold or refunded. Lists the store's
// deposit items (six at most, from the local procedure
// GP_SELECT_F0200_ENVI_local) with their unit amounts; staff give each a
// count (positive sells, negative refunds) and OK registers one bill line per
// item with a count other than 0. Created, shown modally and freed by the
// caller; mrOk after OK (the lines are registered), mrNo from close and
// cancel. Every press logs "TF614_EnviTax:" and the caption.
#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class TTavroTrnBtn;
class TTavroImgBtn;
class TTouchControl;

class TF614_EnviTax : public QDialog {
    Q_OBJECT
public:
    explicit TF614_EnviTax(QWidget* parent = nullptr);

    std::array<TTavroTrnBtn*, 6> Envi{};      // btn_Envi1 .. 6: item names
    std::array<QLabel*, 6> EnviHap{};         // lab_EnviHap1 .. 6: unit amounts (plain digits)
    std::array<QString, 6> ItemCode;
    std::array<QLineEdit*, 6> edt_Su{};       // counts
    QLineEdit* edt_Curr = nullptr;            // the count that input goes to

    // Loads the deposit items into the rows (run when the window shows).
    void FormShow();
    // The count of row n (0 .. 5); 0 when it is not a number.
    int Count(int n) const;
    // The keypad: a digit (0 .. 9), backspace (-1), "＋ 판 매", "－ 환 급",
    // clear, enter, OK, cancel; a name button adds one to its row.
    void PressKey(TTouchControl* key);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MakeCurrent(QLineEdit* edit);
    void SetCount(QLineEdit* edit, int count);
    void NextRow();
    void RegisterLines();
    TTavroImgBtn* btn_Back = nullptr;
    TTavroImgBtn* btn_Clr = nullptr;
    TTavroImgBtn* btn_Ok = nullptr;
    TTavroImgBtn* btn_Cancel = nullptr;
    TTavroImgBtn* btn_Enter = nullptr;
    TTavroImgBtn* btn_Sale = nullptr;
    TTavroImgBtn* btn_Return = nullptr;
};
