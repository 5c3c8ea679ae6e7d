#include "controls/ModalSeam.h"

#include <QDialog>

#include "platform/ModalAnswers.h"
#include "controls/TillArea.h"

int ShowModal(QDialog* dlg)
{
    auto answer = ModalAnswers::Take(QString::fromLatin1(dlg->metaObject()->className()));
    if (!answer) {
        // A window of its own (no owner to centre on) opens on the till's monitor.
        if (!dlg->parentWidget() && !dlg->testAttribute(Qt::WA_Moved))
            dlg->setGeometry(CentredOnTill(dlg->size()));
        return dlg->exec();
    }
    if (answer->fill)
        answer->fill(dlg);
    dlg->setResult(answer->result);
    return answer->result;
}
