/*
 * Serves two tasks in one window, chosen by piMode before it is shown: 0 changes a password, 2
 * picks a user. The constructor builds the pages and loads the staff once, from the head office or
 * the local table. Each user's slot number links a button (name), psUserID (login id) and psUserNM
 * (duty), and these must stay in step. A pick leaves its slot in piActiveUsr and closes with mrOk
 * for the caller to read; the password page takes its user from SetPasswordUser() and runs from
 * PressKey() through Confirm() to ChangePasswd().
 */
#include "staff/ui/u502_MngUsers.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

#include <exception>

#include "config/MyConfig.h"
#include "platform/Log.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "staff/StaffUsers.h"

TF502_MngUsers* F502_MngUsers = nullptr;

namespace {

const QString kFontFamily = QStringLiteral("NanumGothic");
const QString kPrefix = QStringLiteral("TF502_MngUsers");

QPushButton* MakeButton(QWidget* parent, const QString& caption, const QRect& geometry)
{
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    // Keeps the focus in the password edit while its keys are touched.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QLineEdit* MakePasswordEdit(QWidget* parent, const char* name, int tag, const QRect& geometry)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setProperty("Tag", tag);
    edit->setEchoMode(QLineEdit::Password);
    edit->setGeometry(geometry);
    edit->setFont(QFont(kFontFamily, 16));
    return edit;
}

}  // namespace

TF502_MngUsers::TF502_MngUsers(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TF502_MngUsers"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(660, 420);
    setFont(QFont(kFontFamily, 12));
    setStyleSheet(QStringLiteral("TF502_MngUsers { background: #f2f4f8; border: 1px solid #293f5c; }"));

    auto* close = MakeButton(this, QStringLiteral("X"), {616, 8, 36, 36});
    close->setObjectName(QStringLiteral("btn_Close"));
    connect(close, &QPushButton::clicked, this, [this] {
        Log(QStringLiteral("X"));
        done(mrCancel);
    });

    pages = new QStackedWidget(this);
    // The order in which pages are added below is their number in piMode, so the unused page 1 has
    // to stay as a placeholder for the picker to be page 2.
    pages->setGeometry(8, 48, 644, 364);

    // Page 0: password change.
    auto* password = new QWidget(pages);
    lb_ID = new QLabel(password);
    lb_ID->setObjectName(QStringLiteral("lb_ID"));
    lb_ID->setGeometry(0, 0, 150, 36);
    lb_Name = new QLabel(password);
    lb_Name->setObjectName(QStringLiteral("lb_Name"));
    lb_Name->setGeometry(160, 0, 200, 36);
    const char* const captions[] = {"현  재 비밀번호", "비밀번호 수  정", "비밀번호수정확인"};
    for (int i = 0; i < 3; ++i)
        (new QLabel(QString::fromUtf8(captions[i]), password))->setGeometry(0, 44 + i * 48, 140, 40);
    edt_OldPWD = MakePasswordEdit(password, "edt_OldPWD", 1001, {150, 44, 210, 40});
    edt_NewPWD1 = MakePasswordEdit(password, "edt_NewPWD1", 1002, {150, 92, 210, 40});
    edt_NewPwd2 = MakePasswordEdit(password, "edt_NewPwd2", 1003, {150, 140, 210, 40});
    for (QLineEdit* edit : {edt_OldPWD, edt_NewPWD1, edt_NewPwd2})
        edit->installEventFilter(this);
    // Gives the keys a valid target from the start; afterwards MakeCurrent() moves it.
    edt_CurrEdit = edt_OldPWD;
    const int key = 64;
    const int gap = 6;
    // The outer lambda may capture by reference because it is called only inside this constructor.
    // The slot lives longer and therefore copies the tag.
    auto addKey = [&](int tag, const QString& caption, const QRect& geometry) {
        QPushButton* b = MakeButton(password, caption, geometry);
        b->setProperty("Tag", tag);
        connect(b, &QPushButton::clicked, this, [this, tag] { PressKey(tag); });
        keys_.insert(tag, b);
    };
    const int left = 380;
    const char* const digits[] = {"7", "8", "9", "4", "5", "6", "1", "2", "3"};
    for (int i = 0; i < 9; ++i)
        addKey(QString::fromLatin1(digits[i]).toInt(), QString::fromLatin1(digits[i]),
               {left + (i % 3) * (key + gap), (i / 3) * (key + gap), key, key});
    addKey(504, QStringLiteral("CLR"), {left, 3 * (key + gap), key, key});
    addKey(0, QStringLiteral("0"), {left + key + gap, 3 * (key + gap), key, key});
    addKey(505, QStringLiteral("←"), {left + 2 * (key + gap), 3 * (key + gap), key, key});
    addKey(503, QStringLiteral("ENTER"), {left, 4 * (key + gap), 3 * key + 2 * gap, 50});
    addKey(501, QStringLiteral("확 인"), {0, 220, 175, 60});
    addKey(502, QStringLiteral("취 소"), {185, 220, 175, 60});
    pages->addWidget(password);

    // Page 1: not used.
    pages->addWidget(new QWidget(pages));

    // Page 2: user picker, 4 rows of 5.
    auto* picker = new QWidget(pages);
    for (int i = 0; i < kUsers; ++i) {
        // Slots fill row by row: i = 7 is column 2, row 1, at 256, 70.
        QPushButton* b = MakeButton(picker, QString(), {(i % 5) * 128, (i / 5) * 70, 120, 62});
        b->setObjectName(QStringLiteral("LoginList%1").arg(i + 1));
        b->setProperty("Tag", i);
        b->setCheckable(true);
        // Checking one button unchecks the others on the page, so one user at most is marked.
        b->setAutoExclusive(true);
        connect(b, &QPushButton::clicked, this, [this, i] { PressUser(i); });
        btn_LoginList[i] = b;
    }
    (new QLabel(QStringLiteral("이름"), picker))->setGeometry(0, 300, 60, 40);
    pnl_Name = new QLabel(picker);
    pnl_Name->setObjectName(QStringLiteral("pnl_Name"));
    pnl_Name->setGeometry(60, 300, 220, 40);
    (new QLabel(QStringLiteral("직책"), picker))->setGeometry(300, 300, 60, 40);
    pnl_Duty = new QLabel(picker);
    pnl_Duty->setObjectName(QStringLiteral("pnl_Duty"));
    pnl_Duty->setGeometry(360, 300, 220, 40);
    pages->addWidget(picker);

    // The load functions and FillButtons() write by index, so both lists need all their entries
    // before the first load.
    for (int i = 0; i < kUsers; ++i) {
        psUserID << QString();
        psUserNM << QString();
    }
    // The source is chosen once, here; showEvent() does not load the list again. A failed head
    // office load is logged and leaves the slots empty, without a switch to the local table.
    if (gConfig.CnChkSerIn)
        SpreadUserList();
    else
        SpreadUserList_local();
}

void TF502_MngUsers::Log(const QString& caption) const
{
    UpdateLog(kPrefix + QLatin1Char(':') + caption);
}

QString TF502_MngUsers::SelectedName() const
{
    return pnl_Name->text();
}

void TF502_MngUsers::SetPasswordUser(const QString& id, const QString& name)
{
    lb_ID->setText(id);
    lb_Name->setText(name);
}

// Sets the captions and empties every slot past the end of the list: with 12 names, slots 12 and
// up lose caption, id and duty. The callers have already written ids and duties for the used
// slots.
void TF502_MngUsers::FillButtons(const QStringList& names)
{
    for (int i = 0; i < kUsers; ++i) {
        btn_LoginList[i]->setText(i < names.size() ? names[i] : QString());
        if (i >= names.size()) {
            psUserID[i].clear();
            psUserNM[i].clear();
        }
    }
}

bool TF502_MngUsers::SpreadUserList()
{
    try {
        // An error here comes before any slot is written, so the earlier list remains whole.
        const QVector<TStaffEntry> staff = RefreshStaffList();
        QStringList names;
        for (int i = 0; i < staff.size(); ++i) {
            names << staff[i].name;
            // The name goes only onto the button, through FillButtons(); SelectedName() later gets
            // it back by way of pnl_Name.
            psUserID[i] = staff[i].loginId;
            psUserNM[i] = staff[i].duty;
        }
        FillButtons(names);
        return true;
    } catch (const std::exception& e) {
        UpdateLog(kPrefix + QStringLiteral(".SpreadUserList Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}

void TF502_MngUsers::SpreadUserList_local()
{
    try {
        // Same filling as above from the local staff table; a failure is only logged, as the
        // caller gets no result.
        const QVector<TStaffEntry> staff = LocalStaffList();
        QStringList names;
        for (int i = 0; i < staff.size(); ++i) {
            names << staff[i].name;
            psUserID[i] = staff[i].loginId;
            psUserNM[i] = staff[i].duty;
        }
        FillButtons(names);
    } catch (const std::exception& e) {
        UpdateLog(kPrefix + QStringLiteral(".SpreadUserList_local Error:") + QString::fromUtf8(e.what()));
    }
}

// Expects the checks of Confirm() to have passed, which is why only the first of the two new
// entries is used. False stands for a refused change as well as for an error; only the error is
// logged.
bool TF502_MngUsers::ChangePasswd()
{
    try {
        return ChangeStaffPassword(lb_ID->text(), edt_OldPWD->text(), edt_NewPWD1->text());
    } catch (const std::exception& e) {
        UpdateLog(kPrefix + QStringLiteral(".ChangePasswd Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}

void TF502_MngUsers::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // piMode is read at each showing, so it has to be set before the window is shown.
    pages->setCurrentIndex(piMode);
    if (piMode == 0) {
        MakeCurrent(edt_OldPWD);
    } else if (piMode == 2) {
        // The first user is preselected; the window stays open.
        btn_LoginList[0]->setChecked(true);
        // This preselection alone is no choice: a caller has to see mrOk before it uses the index.
        // The name and duty shown are those of slot 0, and are empty if no staff was loaded.
        piActiveUsr = 0;
        pnl_Duty->setText(psUserNM[0]);
        pnl_Name->setText(btn_LoginList[0]->text());
    }
}

// One touch both picks and closes. Index and name are set before done(), because the caller reads
// them as soon as the modal showing ends. An unused slot can be pressed too and gives an empty id
// and name.
void TF502_MngUsers::PressUser(int index)
{
    Log(btn_LoginList[index]->text());
    piActiveUsr = index;
    pnl_Duty->setText(psUserNM[index]);
    pnl_Name->setText(btn_LoginList[index]->text());
    done(mrOk);
}

void TF502_MngUsers::MakeCurrent(QLineEdit* edit)
{
    // Focus and edt_CurrEdit are set together, so the keyboard and the touch keys work on the same
    // edit.
    edt_CurrEdit = edit;
    edit->setFocus();
    edit->selectAll();
}

void TF502_MngUsers::PressKey(int tag)
{
    // Every edit here holds a password: its digits are not logged.
    if (QPushButton* key = Key(tag); key && (tag < 0 || tag > 9))
        Log(key->text());
    if (tag >= 0 && tag <= 9) {
        // Digits go to the end of the text even when it is selected; text() returns the real
        // characters although the edit shows them masked.
        edt_CurrEdit->deselect();
        edt_CurrEdit->setText(edt_CurrEdit->text() + QString::number(tag));
        edt_CurrEdit->end(false);
    } else if (tag == 504) {
        edt_CurrEdit->clear();
    } else if (tag == 505) {
        QString text = edt_CurrEdit->text();
        text.chop(1);
        edt_CurrEdit->setText(text);
        edt_CurrEdit->end(false);
    } else if (tag == 503) {
        // Goes round old password, new password, its repetition and back to the old one; it does
        // not confirm.
        MakeCurrent(edt_CurrEdit == edt_OldPWD ? edt_NewPWD1 : edt_CurrEdit == edt_NewPWD1 ? edt_NewPwd2 : edt_OldPWD);
    } else if (tag == 502) {
        done(mrCancel);
    } else if (tag == 501) {
        Confirm();
    }
}

void TF502_MngUsers::Confirm()
{
    // Only the first failed check is reported, in the order of the edits. An empty message means
    // that all three edits are filled and both new entries agree, and only then is the change
    // tried.
    QString message;
    if (edt_OldPWD->text().isEmpty())
        message = QStringLiteral("현재 비밀번호를 입력해주세요.");
    else if (edt_NewPWD1->text().isEmpty() || edt_NewPwd2->text().isEmpty())
        message = QStringLiteral("변경할 비밀번호를 입력해주세요.");
    else if (edt_NewPWD1->text() != edt_NewPwd2->text())
        message = QStringLiteral("새 비밀번호가 일치하지 않습니다. 수정할 비밀번호와 확인 비밀번호를 동일하게 넣어 주세요.");
    if (!message.isEmpty()) {
        PosDialog(message, dtInfo, 2000);
        return;
    }
    // Only success closes the window. After a failure the edits keep their text, so the user can
    // correct one and confirm again.
    if (ChangePasswd()) {
        PosDialog(QStringLiteral("비밀번호가 변경되었습니다."), dtInfo, 2000);
        done(mrOk);
    } else {
        PosDialog(QStringLiteral("비밀번호 변경을 실패했습니다."), dtInfo, 2000);
    }
}

// The buttons come through here, and so does Escape, since QDialog::reject() calls done().
// Clearing at this one place therefore covers success and cancel alike.
void TF502_MngUsers::done(int r)
{
    // The typed passwords are not kept for the next showing.
    edt_OldPWD->clear();
    edt_NewPWD1->clear();
    edt_NewPwd2->clear();
    QDialog::done(r);
}

bool TF502_MngUsers::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
            // The empty caption still records that an edit was touched.
            Log(QString());   // never the edit's text
            // A click moves the touch keys' target as well, so the next digit goes into the edit
            // just clicked. The event is then passed on, and the edit handles the click itself.
            MakeCurrent(edit);
        }
    }
    return QDialog::eventFilter(watched, event);
}
