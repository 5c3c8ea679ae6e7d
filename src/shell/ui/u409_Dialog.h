#pragma once
// The unsettled past business days of this terminal (DM->vtb_CloseCHK, filled
// by the main menu): a double click marks the day to settle and makes it the
// business date, "마 감" runs the settlement for it and closes with mrOk.
// There is no cancel button; closing otherwise answers mrCancel.
// Needs the data module DM.
#include <QDialog>

class QLabel;
class QPushButton;
class TDialogTitle;
class TTavroGrid;
class TVirtualTable;

class TF409_Dialog : public QDialog {
    Q_OBJECT
public:
    explicit TF409_Dialog(QWidget* parent = nullptr);

    TDialogTitle* img_Title;
    QLabel* lb_Caption;
    TTavroGrid* TavroGrid8;
    QLabel* lb_Text1;
    QLabel* lb_Text2;
    QPushButton* btn_OK;

    // Marks the current row, or takes its mark off (the grid's double click).
    void TavroGrid8DblClick();
    // Runs the settlement and closes with mrOk.
    void btn_OKClick();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    TVirtualTable& CloseCHK();
};
