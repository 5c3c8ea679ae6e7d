/*
 * Runs a login from touch keys, keyboard or scanner to a checked staff member. Touch keys all go
 * through Press(), which edits CurrEdit or starts an action; keyboard input passes through
 * eventFilter() or keyPressEvent() into CaptureKey(), which collects digits in psBarCode until
 * Enter. Both ways meet in CheckLogin(), which looks the entry up, applies it by piLoginMod and
 * keeps it in LastLogin. A locked login leaves its text in Refusal, which Confirm() uses to offer
 * an unlock by a manager. showEvent() prepares each showing and done() clears what was typed,
 * except the id.
 */
#include "staff/ui/u501_LoginPad.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <exception>

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/SystemClock.h"
#include "platform/Log.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "controls/ModalSeam.h"
#include "shell/ui/InputBox.h"
#include "staff/ui/u502_MngUsers.h"

namespace {

const QString kFontFamily = QStringLiteral("NanumGothic");

QLineEdit* MakeEdit(QWidget* parent, const char* name, int tag, const QRect& geometry)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setProperty("Tag", tag);
    edit->setGeometry(geometry);
    edit->setFont(QFont(kFontFamily, 16));
    return edit;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setFont(QFont(kFontFamily, 13));
    return label;
}

}  // namespace

TLoginPad::TLoginPad(QWidget* parent) : QDialog(parent)
{
    // Frameless and on top, so closing is left to the window's own buttons, the keys handled below
    // and a successful login.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFont(QFont(kFontFamily, 12));
    setStyleSheet(QStringLiteral("TLoginPad { background: #f2f4f8; border: 1px solid #293f5c; }"));

    lb_PosTitle = new QLabel(this);
    lb_PosTitle->setObjectName(QStringLiteral("lb_PosTitle"));
    lb_PosTitle->setFont(QFont(kFontFamily, 15, QFont::Bold));
    lb_PosTitle->setText(gConfig.PosID + QLatin1Char('(') + gConfig.StoreName + QLatin1Char(')'));
    lg_Time = new QLabel(this);
    lg_Time->setObjectName(QStringLiteral("lg_Time"));
    lg_Time->setFont(QFont(kFontFamily, 13));
    tmr_LoginTime = new QTimer(this);
    tmr_LoginTime->setObjectName(QStringLiteral("tmr_LoginTime"));
    tmr_LoginTime->setInterval(500);
    connect(tmr_LoginTime, &QTimer::timeout, this,
            [this] { lg_Time->setText(Clock().now().toString(QStringLiteral("hh:mm:ss"))); });

    edt_CasherName = MakeEdit(this, "edt_CasherName", 0, {});
    edt_CasherName->setReadOnly(true);
    edt_ID = MakeEdit(this, "edt_ID", 1001, {});
    edt_PWD = MakeEdit(this, "edt_PWD", 1002, {});
    edt_PWD->setEchoMode(QLineEdit::Password);
    edt_Barcode = MakeEdit(this, "edt_Barcode", 1003, {});
    // The read-only name edit gets no filter, so a click on it never makes it the target of the
    // keypad.
    for (QLineEdit* edit : {edt_ID, edt_PWD, edt_Barcode})
        edit->installEventFilter(this);
    CurrEdit = edt_ID;
}

QPushButton* TLoginPad::AddButton(int tag, const QString& caption, const QRect& geometry)
{
    auto* button = new QPushButton(caption, this);
    button->setProperty("Tag", tag);
    button->setGeometry(geometry);
    // Without this, QDialog could click a button on Enter, which is needed for the barcode
    // capture. NoFocus below keeps the cursor in the edit while the keypad is used.
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QPushButton::clicked, this, [this, tag] { Press(tag); });
    // Press() finds captions for the log through this table, so a Tag must be used once per
    // window; a second button with the same Tag would replace the first here.
    buttons_.insert(tag, button);
    return button;
}

void TLoginPad::BuildPad(int left, int top)
{
    const int labelWidth = 90;
    const int editWidth = 250;
    MakeLabel(this, QStringLiteral("이     름"), {left, top, labelWidth, 40});
    edt_CasherName->setGeometry(left + labelWidth, top, editWidth, 40);
    MakeLabel(this, QStringLiteral("아 이 디"), {left, top + 48, labelWidth, 40});
    edt_ID->setGeometry(left + labelWidth, top + 48, editWidth, 40);
    MakeLabel(this, QStringLiteral("비밀번호"), {left, top + 96, labelWidth, 40});
    edt_PWD->setGeometry(left + labelWidth, top + 96, editWidth, 40);
    MakeLabel(this, QStringLiteral("바 코 드"), {left, top + 144, labelWidth, 40});
    edt_Barcode->setGeometry(left + labelWidth, top + 144, editWidth, 40);
    AddButton(-4, QStringLiteral("사용자선택"), {left + labelWidth + editWidth + 8, top, 100, 88})
        ->setObjectName(QStringLiteral("btn_SelectUser"));
    AddButton(-2, QStringLiteral("비밀번호변경"), {left + labelWidth + editWidth + 8, top + 96, 100, 88})
        ->setObjectName(QStringLiteral("btn_ChangePwd"));

    const int keysTop = top + 200;
    const int key = 80;
    const int gap = 6;
    const char* const digits[] = {"7", "8", "9", "4", "5", "6", "1", "2", "3"};
    // The digits run row by row from the top left. For i = 5 the caption is "6" in column 2, row
    // 1; with left 16 and top 60 (keysTop 260) that is x = 16 + 2 * 86 = 188 and y = 260 + 86 =
    // 346.
    for (int i = 0; i < 9; ++i) {
        const int tag = QString::fromLatin1(digits[i]).toInt();
        AddButton(tag, QString::fromLatin1(digits[i]),
                  {left + (i % 3) * (key + gap), keysTop + (i / 3) * (key + gap), key, key});
    }
    AddButton(504, QStringLiteral("CLR"), {left, keysTop + 3 * (key + gap), key, key});
    AddButton(0, QStringLiteral("0"), {left + key + gap, keysTop + 3 * (key + gap), key, key});
    AddButton(505, QStringLiteral("←"), {left + 2 * (key + gap), keysTop + 3 * (key + gap), key, key});
    // Right of the three digit columns, one extra gap away: with left 16 that is 16 + 258 + 6 =
    // 280. The confirm button is 166 high, two keys and the gap between them, so the rows stay in
    // line with the digits.
    const int side = left + 3 * (key + gap) + gap;
    AddButton(503, QStringLiteral("ENTER"), {side, keysTop, 2 * key, key});
    AddButton(501, QStringLiteral("확 인"), {side, keysTop + key + gap, 2 * key, 2 * key + gap});
    AddButton(502, QStringLiteral("취 소"), {side, keysTop + 3 * (key + gap), 2 * key, key});
}

void TLoginPad::Log(const QString& text) const
{
    // className() comes from the virtual metaObject(), so the same code logs "TF501_Login:" or
    // "TF501_MainLogin:" depending on the window. This relies on Q_OBJECT in each derived class.
    UpdateLog(QLatin1String(metaObject()->className()) + QLatin1Char(':') + text);
}

void TLoginPad::LogError(const char* method, const std::exception& e) const
{
    // The three texts go into one arg() call, so a "%1" inside the exception's message is not
    // taken for a placeholder.
    UpdateLog(QStringLiteral("%1.%2 Error:%3")
                  .arg(QLatin1String(metaObject()->className()), QLatin1String(method), QString::fromUtf8(e.what())));
}

void TLoginPad::MakeCurrent(QLineEdit* edit)
{
    CurrEdit = edit;
    edit->setFocus();
    edit->selectAll();
}

void TLoginPad::Press(int tag)
{
    // A digit is logged only when it goes into the id: never the password's or the barcode's.
    const bool secretDigit = tag >= 0 && tag <= 9 && CurrEdit != edt_ID;
    // Tags without a button are not logged here. Escape arrives as 502 and is therefore logged
    // like a touch on the cancel button.
    if (QPushButton* button = Button(tag); button && !secretDigit)
        Log(button->text());
    // Qt does not support exceptions leaving a slot, so whatever an action throws ends here as a
    // log line and the window stays usable.
    try {
        if (tag >= 0 && tag <= 9) {
            // Digits are appended to the text even if it is selected: "12" and key 3 give "123".
            // The selection made by MakeCurrent() is replaced only by typing on a keyboard.
            CurrEdit->deselect();
            CurrEdit->setText(CurrEdit->text() + QString::number(tag));
            CurrEdit->end(false);
        } else if (tag == 501) {
            Confirm();
        } else if (tag == 502 || tag == -1) {
            done(mrCancel);
        } else if (tag == 503) {
            // Goes round id, password, barcode and back to id. The touch ENTER only moves on; it
            // does not run the barcode capture as the Enter of a keyboard does.
            MakeCurrent(CurrEdit == edt_ID ? edt_PWD : CurrEdit == edt_PWD ? edt_Barcode : edt_ID);
        } else if (tag == 504) {
            CurrEdit->clear();
        } else if (tag == 505) {
            CurrEdit->deselect();
            QString text = CurrEdit->text();
            text.chop(1);
            CurrEdit->setText(text);
            CurrEdit->end(false);
        } else if (tag == -4) {
            PickUser();
        } else if (tag == -2) {
            ChangePassword();
        } else {
            OtherPress(tag);
        }
    } catch (const std::exception& e) {
        LogError("Press", e);
    }
}

void TLoginPad::Confirm()
{
    // A barcode is enough by itself; without one both id and password are needed.
    if (edt_Barcode->text().isEmpty() && (edt_ID->text().isEmpty() || edt_PWD->text().isEmpty())) {
        PosDialog(QStringLiteral("사용자 정보를 정확하게 입력해주세요"), dtInfo, 2000);
        return;
    }
    // Refusal tells the two kinds of failure apart: it is filled only for a locked login, and
    // CheckLogin() empties it first. Any other failure, including an error during the check, gets
    // the general message.
    if (CheckLogin())
        done(mrOk);
    else if (!Refusal.isEmpty())
        OfferManagerUnlock();
    else
        PosDialog(QStringLiteral("사용자 ID가 일치하지 않거나 비밀번호가 맞지 않습니다."), dtInfo, 2000);
}

// Needs a filled Refusal and the locked id still in edt_ID. An unlock does not log anyone in: the
// window stays open with its entries, and the staff member has to confirm again.
void TLoginPad::OfferManagerUnlock()
{
    PosDialog(Refusal, dtInfo, 3000);
    if (PosDialog(QStringLiteral("관리자가 잠금을 풀 수 있습니다. 지금 풀겠습니까?"), dtYesNo) != mrYes)
        return;
    const QString caption = QStringLiteral("관리자 확인");
    const QString manager = ShowInputBox(caption, QStringLiteral("관리자 ID를 입력하세요"), QString());
    if (manager.isEmpty())
        return;
    const QString password = ShowInputBox(caption, QStringLiteral("관리자 비밀번호를 입력하세요"), QString());
    if (password.isEmpty())
        return;
    // Stays false when UnlockStaffLogin() throws, so an error is reported to the user like a
    // refused manager.
    bool unlocked = false;
    try {
        unlocked = UnlockStaffLogin(edt_ID->text(), manager, password);
    } catch (const std::exception& e) {
        LogError("OfferManagerUnlock", e);
    }
    Log(unlocked ? QStringLiteral("잠금 해제") : QStringLiteral("잠금 해제 실패"));
    PosDialog(unlocked ? QStringLiteral("잠금을 풀었습니다. 다시 로그인하세요.")
                       : QStringLiteral("관리자 확인에 실패했습니다."),
              dtInfo, 2000);
}

bool TLoginPad::CheckLogin()
{
    // Emptied before each check; a refusal left from an earlier try would make Confirm() offer an
    // unlock for a plain wrong password.
    Refusal.clear();
    try {
        const TLoginEntry entry{edt_ID->text(), edt_PWD->text(), edt_Barcode->text()};
        const std::optional<TStaffLogin> who = FindStaffLogin(entry, DM && DM->UseHeadOffice());
        if (!who)
            return false;
        // LastLogin is set only after the login was applied. If applying throws, it still holds
        // the previous successful login, so callers must go by the result of the check.
        ApplyStaffLogin(*who, piLoginMod);
        LastLogin = who;
        return true;
    } catch (const LoginLocked& e) {
        Refusal = QString::fromUtf8(e.what());
        LogError("CheckLogin", e);
        return false;
    } catch (const std::exception& e) {
        LogError("CheckLogin", e);
        return false;
    }
}

void TLoginPad::PickUser()
{
    if (!F502_MngUsers)
        return;
    // Set before showing, because the picker's showEvent() chooses its page by piMode; 2 is the
    // user list.
    F502_MngUsers->piMode = 2;
    F502_MngUsers->move(pos() + PickerOffset());
    PickerShowing(true);
    const int result = ShowModal(F502_MngUsers);
    PickerShowing(false);
    const int index = F502_MngUsers->piActiveUsr;
    // The index counts only together with mrOk, as the picker preselects entry 0 on showing and a
    // cancel leaves it set. Cancelling also empties the name and id that stood here before.
    if (result == mrOk && index >= 0 && index < F502_MngUsers->psUserID.size()) {
        edt_CasherName->setText(F502_MngUsers->SelectedName());
        edt_ID->setText(F502_MngUsers->psUserID[index]);
        UserPicked();
    } else {
        edt_CasherName->clear();
        edt_ID->clear();
    }
}

void TLoginPad::ChangePassword()
{
    if (!F502_MngUsers)
        return;
    // Mode 0 is the password page. It works on the id handed over here, and its result is not
    // used: the password edit of this window stays as it was.
    F502_MngUsers->piMode = 0;
    F502_MngUsers->SetPasswordUser(edt_ID->text(), edt_CasherName->text());
    ShowModal(F502_MngUsers);
}

void TLoginPad::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centres the window on a 1024 x 768 screen: a 480 x 640 window goes to 272, 64.
    move(512 - width() / 2, 384 - height() / 2);
    psBarCode.clear();
    // The id survives done(), so at a second showing with the same id the input starts at the
    // password.
    MakeCurrent(edt_ID->text().isEmpty() ? edt_ID : edt_PWD);
    // Set at once, since the timer first fires after half a second.
    lg_Time->setText(Clock().now().toString(QStringLiteral("hh:mm:ss")));
    tmr_LoginTime->start();
}

// Every close through a button, a successful login or QDialog::reject() comes through here, so
// password and barcode do not last into the next showing. LastLogin stays for the caller to read.
void TLoginPad::done(int r)
{
    tmr_LoginTime->stop();
    psBarCode.clear();
    edt_CasherName->clear();
    edt_PWD->clear();
    edt_Barcode->clear();
    QDialog::done(r);
}

bool TLoginPad::CaptureKey(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter ends a scan. The collected digits replace the barcode edit's text, and the buffer
        // starts empty for the next scan; Enter without digits before it empties the edit.
        edt_Barcode->setText(psBarCode);
        psBarCode.clear();
        // With LoginType "1" a scan logs in without a press of confirm. If the check fails no
        // message appears and the window stays open; with other types the barcode waits for
        // confirm.
        if (gConfig.LoginType == QLatin1Char('1') && CheckLogin())
            done(mrOk);
        // Using Enter up matters when the call comes from eventFilter(): the edit would pass it on
        // to the dialog, and a second capture with an empty buffer would wipe the barcode just
        // set.
        return true;
    }
    // Only the digits 0 to 9 are collected, so "A12-3" gives "123". The key is not used up, and
    // the focused edit shows it as well.
    const QString text = event->text();
    if (text.size() == 1 && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9'))
        psBarCode += text;
    return false;
}

void TLoginPad::keyPressEvent(QKeyEvent* event)
{
    // Enter belongs to the barcode capture.
    if (event->key() == Qt::Key_Escape) {
        // The key is dropped even where it may not cancel; QDialog's own handling would reject the
        // window.
        if (EscapeCancels())
            Press(502);
        return;
    }
    if (CaptureKey(event))
        return;
    QDialog::keyPressEvent(event);
}

bool TLoginPad::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (!edit)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        // Only the id reaches the log, never the password or the barcode.
        Log(edit == edt_ID ? edt_ID->text() : QString());
        CurrEdit = edit;
        edit->setFocus();
        // Deferred until the edit has handled this click, which would otherwise set the cursor and
        // undo the selection.
        QTimer::singleShot(0, edit, &QLineEdit::selectAll);
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Password keys stay out of psBarCode, and Enter is swallowed here so that it neither
        // fills the barcode edit nor starts a check.
        if (edit == edt_PWD)
            return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        return CaptureKey(key);
    }
    return QDialog::eventFilter(watched, event);
}
