#pragma once
// The layout that the open-item window (TF613_TempItems) and the weight
// window (TF613_Weight) share: the item's name, a unit value, two number
// edits (edt_Unit2, edt_Prc) and the numeric keypad, which types into the
// current one (edt_Curr). Key 503 and a press on an edit or its strip
// (Edit4, Edit6) change the current edit. Every key and press writes the
// click trail under the window's class name.
#include <QDialog>

class QLabel;
class QLineEdit;
class TTavroBack;
class TTavroTrnBtn;
class TTouchControl;

class TF613_EntryWindow : public QDialog {
    Q_OBJECT
public:
    struct Labels {
        QString title;
        QString unitLabel, unitText;     // basic unit row ("기본단위 :")
        QString unit2Label, unit2Text;   // edt_Unit2's row
    };

    TTavroBack* TavroBack1;
    QLabel* lb_Title;
    QLineEdit* edt_ItemName;   // display only
    QLineEdit* edt_Unit;       // display only
    QLineEdit* edt_Unit2;      // typed, Tag 2001
    QLineEdit* edt_Prc;        // typed, Tag 2002
    QLineEdit* Edit4;          // strip at the end of edt_Unit2
    QLineEdit* Edit6;          // strip at the end of edt_Prc
    QWidget* pnl_NumPad;
    TTavroTrnBtn* TavroTrnBtn3;   // close, Tag 605
    QLineEdit* edt_Curr;       // where the keypad types

protected:
    // digitPattern: what the two typed edits accept.
    TF613_EntryWindow(const Labels& labels, const QString& digitPattern, QWidget* parent);

    // Makes edit current, focused and all selected (nothing when it is current).
    void MakeCurrent(QLineEdit* edit);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The class name the strip Edit4 logs under.
    virtual QString Edit4LogName() const;

private:
    void TavroImgBtnMouseUp(TTouchControl* Sender);
    void TavroTrnBtn3Click(TTouchControl* Sender);
    QLineEdit* MakeEdit(const QString& name, const QRect& place, bool typed);
};
