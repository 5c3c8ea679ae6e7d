#pragma once
// "영수증 미리보기": the lines about to be printed, the copies (0 to 4) and
// what to print. Mode 0: the store pane and the kitchen pane with three print
// buttons ("매장 출력" 1, "동시 출력" 10, "주방 출력" 6); mode 1: the store
// pane alone with "매장 출력". The close button answers 2. The caller creates
// it, sets piMode, presets the count lists, fills Memo1 (and Memo2), shows it
// modally, reads the result and the lists' positions, and frees it.
// Dragging a finger over a pane scrolls it one line per move of more than 5
// pixels (up scrolls down).
#include <QDialog>

class QComboBox;
class QLabel;
class QMouseEvent;
class QPlainTextEdit;
class QWidget;
class TTavroImgBtn;
class TTavroTrnBtn;
class TTouchControl;

class TF615_Preview : public QDialog {
    Q_OBJECT
public:
    explicit TF615_Preview(QWidget* parent = nullptr);

    qint16 piMode = 0;
    qint16 piCount = 0;
    qint16 piPrtMod = 0;
    bool pDown1 = false;
    bool pDown2 = false;
    int pY1 = 0;
    int pY2 = 0;

    QWidget* Image1;            // the strip at the top
    QLabel* lb_Title;
    TTavroTrnBtn* btn_Close;    // Tag 605
    QWidget* pnl_Root;
    QComboBox* cbx_Count1;
    QComboBox* cbx_Count2;
    QPlainTextEdit* Memo1;
    QPlainTextEdit* Memo2;
    QWidget* Image2;            // takes the finger over Memo1
    QWidget* Image3;            // over Memo2
    TTavroImgBtn* btn_Store;    // Tag 501
    TTavroImgBtn* btn_Both;     // Tag 503
    TTavroImgBtn* btn_Kitchen;  // Tag 502

    // Presets a count list: 0 to 4 select that entry, a larger count the
    // last one (4), a smaller the first.
    static void SetCount(QComboBox* list, int copies);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PrintClick(TTouchControl* Sender);
    void Drag(QPlainTextEdit* memo, bool& down, int& lastY, QEvent* event);
};
