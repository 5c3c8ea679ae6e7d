/*
 * Closes a dialog with the answer prepared for its class name, or runs it with exec() when there
 * is none.
 */
#include "shell/ui/ModalSeam.h"

#include <QDialog>

#include "shell/ModalAnswers.h"

int ShowModal(QDialog* dlg)
{
    auto answer = ModalAnswers::Take(QString::fromLatin1(dlg->metaObject()->className()));
    if (!answer)
        return dlg->exec();
    if (answer->fill)
        answer->fill(dlg);
    dlg->setResult(answer->result);
    return answer->result;
}
