#pragma once
// What to do with a table's changed order when the sale screen closes: the
// answer is the modal result, nothing else changes.
//   mrYes (6)    "인쇄하고저장"  save and print the kitchen tickets
//   mrNo (7)     "인쇄없이저장"  save without kitchen tickets
//   mrIgnore (5) "저장안함"      close the sale screen without saving
//   mrCancel (2) "취소"          stay on the sale screen
// Created once at start-up and reused; the caller sets nothing before
// ShowModal.
#include <QDialog>

class QLabel;
class TTavroImgBtn;
class TTouchControl;

class TF610_PRINTOPTION : public QDialog {
    Q_OBJECT
public:
    explicit TF610_PRINTOPTION(QWidget* parent = nullptr);
    ~TF610_PRINTOPTION() override;

    QLabel* lb_Message;
    TTavroImgBtn* BTN_YES;
    TTavroImgBtn* BTN_NO;
    TTavroImgBtn* BTN_IGNORE;
    TTavroImgBtn* BTN_CANCEL;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TTavroImgBtn* MakeButton(const QString& name, const QString& caption, int result, int x, int y);
    void ButtonClick(TTouchControl* Sender, int result);
};

extern TF610_PRINTOPTION* F610_PRINTOPTION;
