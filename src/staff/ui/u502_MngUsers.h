#pragma once
// The user picker and the password change of the login windows. Created once
// at program start: online it refreshes the local copy of the staff from the
// head office (SpreadUserList), offline it lists the local copy
// (SpreadUserList_local).
//
// Picker (piMode 2): up to 20 user buttons; a press closes with mrOk and the
// caller reads SelectedName() and psUserID[piActiveUsr]. Password change
// (piMode 0): current password, new password twice; mrOk after the head
// office changed it. The passwords are neither logged nor kept.
#include <QDialog>
#include <QHash>
#include <QStringList>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

class TF502_MngUsers : public QDialog {
    Q_OBJECT
public:
    explicit TF502_MngUsers(QWidget* parent = nullptr);

    static constexpr int kUsers = 20;
    int piMode = 2;   // 0 password change, 2 user picker: the page shown
    std::array<QPushButton*, kUsers> btn_LoginList{};   // LoginList1 ... LoginList20, Tags 0 to 19
    QStringList psUserID;   // login id (UIPUSR) per button
    QStringList psUserNM;   // duty name (CDNAME) per button
    int piActiveUsr = 0;
    QLabel* pnl_Name;
    QLabel* pnl_Duty;
    QStackedWidget* pages;
    // Password page
    QLabel* lb_ID;
    QLabel* lb_Name;
    QLineEdit* edt_OldPWD;    // Tag 1001
    QLineEdit* edt_NewPWD1;   // Tag 1002
    QLineEdit* edt_NewPwd2;   // Tag 1003
    QLineEdit* edt_CurrEdit;

    QString SelectedName() const;
    // The login id and name whose password the page changes.
    void SetPasswordUser(const QString& id, const QString& name);

    // Online: the head office's list into the buttons and the local F0050.
    // False (buttons and local table unchanged) when it fails.
    bool SpreadUserList();
    // Offline: the local F0050 into the buttons.
    void SpreadUserList_local();
    // The head office's password change of lb_ID; false when refused or failed.
    bool ChangePasswd();

    // Presses; the buttons call them on release.
    void PressUser(int index);
    void PressKey(int tag);
    QPushButton* Key(int tag) const { return keys_.value(tag); }

    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Log(const QString& caption) const;
    void FillButtons(const QStringList& names);
    void MakeCurrent(QLineEdit* edit);
    void Confirm();

    QHash<int, QPushButton*> keys_;
};

extern TF502_MngUsers* F502_MngUsers;
