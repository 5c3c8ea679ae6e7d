/*
 * Runs a masked dialog through ShowModal and copies its text out before the box is destroyed; a
 * confirmed empty edit and a cancel both give an empty result.
 */
#include "shell/ui/InputBox.h"

#include "shell/ui/InputBoxWindow.h"

#include <memory>

#include <QLabel>
#include <QLineEdit>

#include "platform/ModalResult.h"
#include "controls/ModalSeam.h"

QString ShowInputBox(const QString& ACaption, const QString& APrompt, const QString& ADefault)
{
    auto box = std::make_unique<TfrmMyInputBox>();
    box->setWindowTitle(ACaption.isEmpty() ? QStringLiteral("접근암호") : ACaption);
    box->lbPrompt->setText(APrompt);
    box->edPassword->setText(ADefault);
    return ShowModal(box.get()) == mrOk ? box->edPassword->text() : QString();
}
