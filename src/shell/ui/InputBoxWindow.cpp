/*
 * Builds the small password window: a prompt, a masked edit and two buttons wired to accept and
 * reject. The caller sets and reads the label and edit through the public pointers, while the
 * object names let other code look the widgets up by name.
 */
#include "shell/ui/InputBoxWindow.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmMyInputBox::TfrmMyInputBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmMyInputBox"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("접근암호"));
    setFont(QFont(QStringLiteral("NanumGothic"), 12));

    lbPrompt = new QLabel(this);
    lbPrompt->setObjectName(QStringLiteral("lbPrompt"));
    edPassword = new QLineEdit(this);
    edPassword->setObjectName(QStringLiteral("edPassword"));
    edPassword->setEchoMode(QLineEdit::Password);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("확인"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btn_OK"));
    // The default button is the one that Return presses, so typing the text and pressing Return in
    // the edit confirms the dialog.
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("취소"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btn_Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbPrompt);
    layout->addWidget(edPassword);
    layout->addWidget(buttons);
    setFixedWidth(320);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
