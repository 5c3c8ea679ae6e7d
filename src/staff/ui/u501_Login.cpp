/*
 * Registers this dialog as the prompt for temporary logins while it exists; the pad does the rest.
 */
#include "staff/ui/u501_Login.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "controls/ModalSeam.h"

TF501_Login* F501_Login = nullptr;

TF501_Login::TF501_Login(QWidget* parent) : TLoginPad(parent)
{
    setObjectName(QStringLiteral("TF501_Login"));
    setFixedSize(480, 640);
    lb_PosTitle->setGeometry(16, 12, 300, 36);
    lg_Time->setGeometry(330, 12, 100, 36);
    AddButton(-1, QStringLiteral("X"), {436, 8, 36, 36})->setObjectName(QStringLiteral("btn_Close"));
    BuildPad(16, 60);

    // The temporary login of TDM::CheckLogin.
    InstallTempLoginPrompt([this] {
        // done() keeps the id, so it is cleared here, which also makes showEvent start in the id
        // edit.
        edt_ID->clear();
        edt_PWD->clear();
        piLoginMod = lmTemporary;
        return ShowModal(this);
    });
}

TF501_Login::~TF501_Login()
{
    InstallTempLoginPrompt(nullptr);
}
