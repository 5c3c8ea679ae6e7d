/*
 * Asks for the administrator password in a frameless dialog and checks it against the verifier in
 * gInstall.AdminPasswordHash. The buttons and the keys lead to the same two methods: Confirm ends
 * with mrOk when the password matches and otherwise leaves the dialog open, Cancel ends with
 * mrCancel. Both empty the field, so no typed password stays in the dialog.
 */
#include "staff/ui/u401_TavroPassword.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "config/InstallSettings.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "staff/StaffUsersPassword.h"

TF401_TavroPassword* F401_TavroPassword = nullptr;

namespace {
const QString kFontFamily = QStringLiteral("NanumGothic");
}

TF401_TavroPassword::TF401_TavroPassword(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TF401_TavroPassword"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(360, 200);
    setFont(QFont(kFontFamily, 13));
    setStyleSheet(QStringLiteral("TF401_TavroPassword { background: #f2f4f8; border: 1px solid #293f5c; }"));

    lb_Title = new QLabel(QStringLiteral("관리자 비밀번호"), this);
    lb_Title->setGeometry(20, 12, 320, 36);
    lb_Title->setFont(QFont(kFontFamily, 15, QFont::Bold));
    Tavro_Edit1 = new QLineEdit(this);
    Tavro_Edit1->setObjectName(QStringLiteral("Tavro_Edit1"));
    Tavro_Edit1->setGeometry(20, 60, 320, 44);
    Tavro_Edit1->setAlignment(Qt::AlignCenter);
    Tavro_Edit1->setEchoMode(QLineEdit::Password);
    Tavro_OK = new QPushButton(QStringLiteral("확인"), this);
    Tavro_OK->setObjectName(QStringLiteral("Tavro_OK"));
    Tavro_OK->setProperty("Tag", 301);
    Tavro_OK->setGeometry(20, 124, 150, 56);
    // Without auto-default a focused button does not take Enter itself; the key reaches
    // keyPressEvent and confirms, whichever button has the focus.
    Tavro_OK->setAutoDefault(false);
    Tavro_Cancel = new QPushButton(QStringLiteral("취소"), this);
    Tavro_Cancel->setObjectName(QStringLiteral("Tavro_Cancel"));
    Tavro_Cancel->setProperty("Tag", 303);
    Tavro_Cancel->setGeometry(190, 124, 150, 56);
    Tavro_Cancel->setAutoDefault(false);
    connect(Tavro_OK, &QPushButton::clicked, this, &TF401_TavroPassword::Confirm);
    connect(Tavro_Cancel, &QPushButton::clicked, this, &TF401_TavroPassword::Cancel);
}

void TF401_TavroPassword::Confirm()
{
    // Checked before the field is emptied. An empty AdminPasswordHash matches nothing, so the
    // dialog can then only be cancelled.
    const bool right = VerifyPassword(Tavro_Edit1->text(), gInstall.AdminPasswordHash);
    Tavro_Edit1->clear();
    if (right) {
        done(mrOk);
        return;
    }
    PosDialog(QStringLiteral("올바른 관리자 비밀번호를 입력바랍니다."), dtInfo, 500);
}

void TF401_TavroPassword::Cancel()
{
    Tavro_Edit1->clear();
    done(mrCancel);
}

void TF401_TavroPassword::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Confirm();
        return;
    // Handled here because QDialog's own Escape would close the dialog without emptying the field.
    case Qt::Key_Escape:
        Cancel();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}
