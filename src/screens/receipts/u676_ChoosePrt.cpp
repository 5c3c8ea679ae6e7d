/*
 * Offers two printer buttons in a small frameless window and hands back the number of the one
 * pressed. ChooseKitchenPrinter creates the dialog, places it and runs it modally; the button's
 * Tag travels through PrtClick into piPrtNo, which is returned only when the result is mrOk.
 */
#include "screens/receipts/u676_ChoosePrt.h"

#include "controls/TavroImgBtn.h"
#include "controls/TouchPictures.h"
#include "engine/ItemRegistrationChoices.h"
#include "screens/sale/dialogs/DialogParts.h"
#include "platform/ModalResult.h"
#include "controls/ModalSeam.h"

TF676_ChoosePrt::TF676_ChoosePrt(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F676_ChoosePrt"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(187, 73);
    MakeDialogBack(this);
    const auto button = [this](const QString& name, const QString& caption, int tag, int x) {
        auto* b = new TTavroImgBtn(this);
        b->setObjectName(name);
        b->Tag = tag;
        const TFacePictures faces = DialogFaces(QSize(81, 59), TColor(0x8A5A2E));
        b->SetPictureOver(faces.over);
        b->SetPictureDown(faces.down);
        b->SetCaption(caption);
        b->SetFontColor(clWhite);
        b->setFont(TouchFont(11, true));
        b->setGeometry(x, 7, 81, 59);
        b->OnClick = [this](TTouchControl* Sender) { PrtClick(Sender); };
        return b;
    };
    // The buttons span 9 to 90 and 97 to 178, which leaves 9 at the right edge of the 187 window.
    btn_Prt1 = button(QStringLiteral("btn_Prt1"), QStringLiteral("프린터 1"), 1, 9);
    btn_Prt2 = button(QStringLiteral("btn_Prt2"), QStringLiteral("프린터 2"), 2, 97);
}

void TF676_ChoosePrt::PrtClick(TTouchControl* Sender)
{
    LogPress(this, static_cast<TTavroImgBtn*>(Sender)->Caption());
    piPrtNo = qint16(Sender->Tag);
    done(mrOk);
}

int ChooseKitchenPrinter(QWidget* owner, const QPoint& pointer)
{
    TF676_ChoosePrt dialog(owner);
    // The constructor fixes the size, so it is already known before the window is shown.
    dialog.move(ChoosePrtPosition(pointer, dialog.size()));
    if (ShowModal(&dialog) != mrOk)
        return 0;
    return dialog.piPrtNo;
}
