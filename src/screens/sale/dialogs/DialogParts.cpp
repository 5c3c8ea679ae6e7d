/*
 * Builds and places the parts a small dialog is made of; the Make functions give each widget an
 * object name and a parent, which then owns it.
 */
#include "screens/sale/dialogs/DialogParts.h"

#include "controls/TavroBack.h"
#include "controls/TouchPictures.h"
#include "platform/Log.h"
#include "shell/ui/u405_Dialog.h"

#include <QDialog>
#include <QLabel>
#include <QPainter>

TTavroBack* MakeDialogBack(QDialog* dlg)
{
    auto* back = new TTavroBack(dlg);
    back->setObjectName(QStringLiteral("TavroBack1"));
    back->SetFormColors();
    // Takes the dialog's size at this moment, so the dialog must be sized before the call.
    back->setGeometry(dlg->rect());
    return back;
}

QLabel* MakeDialogTitle(QWidget* parent, const QString& name, const QString& text, const QRect& place)
{
    auto* title = new QLabel(text, parent);
    title->setObjectName(name);
    title->setGeometry(place);
    title->setFont(TouchFont(16, true));
    title->setStyleSheet(QStringLiteral("color: #1f3350;"));
    return title;
}

TTavroTrnBtn* MakeCloseButton(QWidget* parent, const QString& name, int tag, int x, int y)
{
    auto* close = new TTavroTrnBtn(parent);
    close->setObjectName(name);
    close->Tag = tag;
    const TFacePictures faces = DialogFaces(QSize(40, 40), TColor(0x4A4A9A), QStringLiteral("✕"), 16);
    close->SetPictureOver(faces.over);
    close->SetPictureDown(faces.down);
    close->move(x, y);
    return close;
}

void CentreOnOwner(QDialog* dlg)
{
    if (QWidget* owner = dlg->parentWidget()) {
        const QRect area = owner->window()->frameGeometry();
        // Subtracting the dialog's own centre gives its top left corner: an owner of 1024x768 at
        // 0,0 and a dialog of 656x187 give x 511 - 327 = 184 and y 383 - 93 = 290.
        dlg->move(area.center() - dlg->rect().center());
        return;
    }
    CentreOnMainWindow(dlg);
}

void LogPress(const QDialog* dlg, const QString& caption)
{
    UpdateLog(QLatin1String(dlg->metaObject()->className()) + u':' + caption);
}
