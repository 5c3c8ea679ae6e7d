#pragma once
// The business-date choice of the main menu: yesterday, today or tomorrow,
// answered as mrYes, mrOk and mrNo; the caller turns the answer into the date.
#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class TDialogTitle;

class TF405_Dialog : public QDialog {
    Q_OBJECT
public:
    explicit TF405_Dialog(QWidget* parent = nullptr);

    TDialogTitle* img_Title;
    QLabel* lb_Caption;
    QFrame* pnl_Buttons;
    QFrame* pnl_Today;
    QPushButton* TavroImg_yes;     // yesterday, mrYes
    QPushButton* TavroImg_today;   // today, mrOk
    QPushButton* TavroImg_tom;     // tomorrow, mrNo

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void SetCaptions();
    void Press(QPushButton* button, int result);
};

// Shared by the small dialogs of the main menu: a title strip with "알림창"
// across the whole width of the dialog (its size set first).
TDialogTitle* MakeMenuDialogTitle(QDialog* dlg, QLabel** caption);
// Centres dlg on the main window (on the screen while there is none).
void CentreOnMainWindow(QDialog* dlg);
// The sale screen is disabled while one of these dialogs is up; closing one
// gives it back.
void ReenableSaleWindow();
// Background and frame of these dialogs.
void PaintMenuDialog(QDialog* dlg);
