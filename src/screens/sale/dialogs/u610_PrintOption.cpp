/*
 * Asks what to do with a changed order and hands the answer back as the dialog's modal result. The
 * constructor builds the message label and four buttons; MakeButton binds each button's result
 * into its click handler, so their presses all go through ButtonClick, which logs the caption and
 * closes the dialog. Each show that the program itself causes sets the question text and centres
 * the dialog again.
 */
#include "screens/sale/dialogs/u610_PrintOption.h"

#include "controls/TavroImgBtn.h"
#include "controls/TouchPictures.h"
#include "screens/sale/dialogs/DialogParts.h"
#include "platform/ModalResult.h"

#include <QLabel>
#include <QShowEvent>

TF610_PRINTOPTION* F610_PRINTOPTION = nullptr;

TF610_PRINTOPTION::TF610_PRINTOPTION(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F610_PRINTOPTION"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(457, 272);
    MakeDialogBack(this);

    lb_Message = new QLabel(this);
    lb_Message->setObjectName(QStringLiteral("lb_Message"));
    lb_Message->setGeometry(25, 20, 407, 80);
    lb_Message->setAlignment(Qt::AlignCenter);
    lb_Message->setWordWrap(true);
    lb_Message->setFont(TouchFont(14, true));
    lb_Message->setStyleSheet(QStringLiteral(
        "QLabel { color: #1f3350; background: #fbfcfe; border: 1px solid #8a9ab0; border-radius: 4px; }"));

    BTN_YES = MakeButton(QStringLiteral("BTN_YES"), QStringLiteral("인쇄하고저장"), mrYes, 55, 115);
    BTN_NO = MakeButton(QStringLiteral("BTN_NO"), QStringLiteral("인쇄없이저장"), mrNo, 237, 115);
    BTN_IGNORE = MakeButton(QStringLiteral("BTN_IGNORE"), QStringLiteral("저장안함"), mrIgnore, 55, 190);
    BTN_CANCEL = MakeButton(QStringLiteral("BTN_CANCEL"), QStringLiteral("취소"), mrCancel, 237, 190);
}

// Clears the global only when it points here, so destroying another instance leaves the shared one
// reachable.
TF610_PRINTOPTION::~TF610_PRINTOPTION()
{
    if (F610_PRINTOPTION == this)
        F610_PRINTOPTION = nullptr;
}

TTavroImgBtn* TF610_PRINTOPTION::MakeButton(const QString& name, const QString& caption, int result, int x, int y)
{
    auto* button = new TTavroImgBtn(this);
    button->setObjectName(name);
    const TFacePictures faces = RoundedFaces(QSize(165, 65), result == mrCancel ? TColor(0x96877D) : TColor(0x8A5A2E));
    button->SetPictureOver(faces.over);
    button->SetPictureDown(faces.down);
    button->SetCaption(caption);
    button->SetFontColor(clWhite);
    button->setFont(TouchFont(14, true));
    button->move(x, y);
    // result is captured by value: it is a parameter and is gone by the time of the click.
    button->OnClick = [this, result](TTouchControl* Sender) { ButtonClick(Sender, result); };
    return button;
}

void TF610_PRINTOPTION::ButtonClick(TTouchControl* Sender, int result)
{
    LogPress(this, static_cast<TTavroImgBtn*>(Sender)->Caption());
    done(result);
}

void TF610_PRINTOPTION::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored; the dialog is then already set up and in place.
    if (event->spontaneous())
        return;
    lb_Message->setText(QStringLiteral("변경된 주문 내역을 저장하시겠읍니까?"));
    CentreOnOwner(this);
}
