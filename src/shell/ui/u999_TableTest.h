#pragma once
// A maintenance screen for trying pieces of the system by hand: the memo
// lines of a table tile, the cash drawer on the first parallel port, the
// joining of split card data, and resending the local sale log. The main
// menu opens it modally, for a manager, from its hidden hot spot.
#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TTavroTable;

class TF999_TableTest : public QDialog {
    Q_OBJECT
public:
    explicit TF999_TableTest(QWidget* parent = nullptr);

    TTavroTable* ftbl1;
    QLineEdit* edt1;
    QPlainTextEdit* edtMemo;
    QLineEdit* edt_card1;
    QLineEdit* edt_card2;
    QLineEdit* edt_dec;
    QPushButton* btn1;         // "입력": edt1 as one more memo line of the tile
    QPushButton* btn2;         // "삭제": clears the tile's memo
    QPushButton* Button1;      // "√ 체크": the same
    QPushButton* Button2;      // "돈통열기": the drawer pulse to LPT1
    QPushButton* Button3;      // "변경": "추가" becomes "Fire" in edtMemo
    QPushButton* Button4;      // "변환": joins the card halves into edt_dec
    QPushButton* Button5;      // no caption: resends the local sale log
    QPushButton* btn_flashdn;  // "플래시다운로드": no effect

    // The bytes the drawer button writes: a line break, then the drawer pulse.
    static const QByteArray kDrawerBytes;
    // Writes kDrawerBytes to the device of port "LPT1"; false, with the
    // reason logged and a message shown, when it cannot.
    bool OpenDrawer();
};
