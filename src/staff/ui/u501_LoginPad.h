#pragma once
// What the two login windows share: the id, password and barcode edits, the
// keypad, the barcode capture of a scanner typing into the window, the user
// picker and password change buttons, and the check of the typed login.
//
// Keypad Tags: 0 to 9 digits, 501 confirm, 502 cancel, 503 next edit, 504
// clear, 505 backspace; -4 user picker, -2 change password, -1 close. Every
// press is logged as the window's class name with a colon and the caption; the
// password and barcode never reach the log.
#include <QDialog>
#include <QHash>

#include <exception>
#include <optional>

#include "staff/Login.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class TLoginPad : public QDialog {
    Q_OBJECT
public:
    explicit TLoginPad(QWidget* parent = nullptr);

    QLineEdit* edt_CasherName;   // read-only name
    QLineEdit* edt_ID;           // Tag 1001
    QLineEdit* edt_PWD;          // Tag 1002, shown as '*'
    QLineEdit* edt_Barcode;      // Tag 1003
    QLabel* lb_PosTitle;
    QLabel* lg_Time;
    QTimer* tmr_LoginTime;
    QLineEdit* CurrEdit;         // the edit the keypad types into
    QString psBarCode;           // digits typed since the last Enter
    int piLoginMod = lmCashier;  // TLoginMode; stays between showings

    // The staff member of the last successful check (name, staff number and
    // rights); callers read it in place of reopening the login query.
    std::optional<TStaffLogin> LastLogin;

    // Checks the typed login against the head office when it is reachable
    // (DM->UseHeadOffice()), else against the local staff table, and fills
    // the login fields of gConfig by piLoginMod. Any error returns false;
    // a login the head office holds locked leaves its refusal in Refusal.
    bool CheckLogin();
    QString Refusal;

    // The keypad's button with this Tag (nullptr when there is none).
    QPushButton* Button(int tag) const { return buttons_.value(tag); }
    // What a press of that button does (the buttons call it on release).
    void Press(int tag);

    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The start login hides its notice area while the picker shows.
    virtual void PickerShowing(bool showing) { Q_UNUSED(showing); }
    // Where the picker opens, from the window's top left corner.
    virtual QPoint PickerOffset() const { return {1, 270}; }
    // After a user was picked.
    virtual void UserPicked() {}
    // A press of a button of the window's own (Tags the pad does not know).
    virtual void OtherPress(int tag) { Q_UNUSED(tag); }
    // Escape cancels as 취 소 does; the start login, whose cancel ends the
    // program, takes it from its buttons only.
    virtual bool EscapeCancels() const { return true; }
    // Lays out the window's own parts; the pad lays out below `top`.
    QPushButton* AddButton(int tag, const QString& caption, const QRect& geometry);
    void BuildPad(int left, int top);

    void Log(const QString& text) const;
    // "<class>.<method> Error:" + the message.
    void LogError(const char* method, const std::exception& e) const;
    void MakeCurrent(QLineEdit* edit);

private:
    void Confirm();
    // After a locked login: a manager may let the staff member try again.
    void OfferManagerUnlock();
    void PickUser();
    void ChangePassword();
    // A key of the keyboard wedge; true when it was used up.
    bool CaptureKey(QKeyEvent* event);

    QHash<int, QPushButton*> buttons_;
};
