#pragma once
// What the OK Cashbag and store point card windows share: the amount and
// point fields, the keypad of the current field, the card reader gathered
// until Enter, the inquiry and the points-to-use rules. The opener sets
// pbCashMode, edt_Amount and edt_Balance and shows the window modally.
#include "payment/PointRules.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TTouchControl;

class TPointWindow : public QDialog {
    Q_OBJECT
public:
    bool pbCashMode = false;
    bool pbQuery = false;
    bool pbSst = false;
    QString psCardNo;   // what the card reader typed since the last Enter

    QLineEdit* edt_Amount;
    QLineEdit* edt_Balance;
    QLineEdit* edt_CardNo;      // 1100
    QLineEdit* edt_YY;          // 1101
    QLineEdit* edt_MM;          // 1102
    QLineEdit* edt_Pass;        // 1103
    QLineEdit* edt_CurrPoint;
    QLineEdit* edt_Usable;
    QLineEdit* edt_UsePoint;    // 1111
    QLineEdit* edt_ExtraPoint;
    QLineEdit* edt_UsablePoint;
    QLineEdit* CurrEdit = nullptr;

    // The card text of a request: a typed number in the track form.
    QString CardData() const;
    // Request 4; the points and the memo follow its answer.
    void QueryOKCash();
    // The points-to-use field rewritten by the use rules, and the fields after it.
    void Recompute();
    // The proposal of a touch on the points-to-use field.
    void ProposePoints();
    // A key of the window's keypad or command buttons, by its Tag.
    void Press(int tag);
    // A key from the card reader, as the window's edits receive it.
    void CardReaderKey(const QString& text, bool enter);

protected:
    TPointWindow(const QString& objectName, const QString& caption, const QString& memoName, QWidget* parent);
    virtual void Command(int tag) = 0;   // OK, cancel, next, clear and the window's own keys
    virtual QString LogPrefix() const = 0;
    virtual void Touched(QLineEdit*) {}   // after a touch on an edit
    virtual void UsePointTyped() = 0;     // a digit went into the points-to-use field
    void Note(const QString& line);      // a line of the memo
    void SetPoints(Currency points);     // the points-to-use field and the fields after it
    Currency Points() const;
    void Touch(QLineEdit* edit);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    QPlainTextEdit* memo_;
    QWidget* body_;   // where a window places its own parts

private:
    void KeyUp(TTouchControl* key);
};
