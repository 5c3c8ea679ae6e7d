#pragma once
// The cheque list ("수표 사용내역"): the cheques recorded at this terminal over
// a span of time (from this time yesterday to now when it opens) whose
// endorser, cheque number or telephone holds the search text; empty until
// the first search. Read from the head office when the terminal works online
// and not locally, else from the local database; registration numbers show
// masked. The on-screen keyboard types the search text; its enter key does
// not close the window. Created by its opener for each opening.
#include "controls/TavroGrid.h"
#include "platform/VirtualTable.h"

#include <QDialog>

class QDateTimeEdit;
class QLineEdit;
class QPushButton;
class QWidget;

class TF634_CheckList : public QDialog {
    Q_OBJECT
public:
    explicit TF634_CheckList(QWidget* parent = nullptr);

    QDateTimeEdit* date_Search1;
    QDateTimeEdit* date_Search2;
    QLineEdit* edt_Checksayoungsearch;
    TTavroGrid* grid_Checksayounglist;
    TVirtualTable asp_F4200{QStringLiteral("asp_F4200")};
    QPushButton* btn_Checksearch;
    QPushButton* btn_Up;            // 10 rows towards the start
    QPushButton* btn_Down;          // 10 rows towards the end
    QPushButton* btnClose;
    QPushButton* btn_Keyboard;      // hidden: docks the keyboard into PNN_VIRKEYBOARD
    QWidget* PNN_VIRKEYBOARD;

    // Fills the list; false after a failure (logged, told).
    bool Search();
    // The selected row's colours: background 1746682 (red 250, green 166,
    // blue 26), black text.
    static constexpr TColor kSelectedColour = 1746682;

    // A closing request with the OK result (the keyboard's enter) is turned back.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Press(QPushButton* button);
    void ToggleKeyboard();
    void CloseKeyboard();
};
