/*
 * Lets the user enter a quantity or pick a bell number, and closes with the choice left in edt_Qty
 * or psnumb. The constructor lays out the keypad on the left and the bell grid on the right;
 * InitBtns then collects the grid's buttons by object name. Each show caused by the program
 * renumbers the bells from gConfig. Both choices end in mrOk, so psnumb alone tells them apart: a
 * bell click sets it, the keypad's OK key leaves it as it is.
 */
#include "screens/sale/dialogs/u611_ItemModify.h"

#include "config/MyConfig.h"
#include "controls/TavroBack.h"
#include "controls/TouchPictures.h"
#include "screens/sale/dialogs/DialogParts.h"
#include "controls/NumPad.h"
#include "platform/ModalResult.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QShowEvent>

TF611_ItemModify* F611_ItemModify = nullptr;

namespace {

constexpr int kBellTag = 605;
constexpr int kQtyDigits = 9;   // far below the line's quantity range

QLabel* FieldLabel(QWidget* parent, const QString& text, const QRect& place)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setFont(TouchFont(13, true));
    label->setStyleSheet(QStringLiteral("color: #1f3350;"));
    return label;
}

} // namespace

TF611_ItemModify::TF611_ItemModify(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F611_ItemModify"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(711, 422);
    TavroBack1 = MakeDialogBack(this);

    lb_Title = MakeDialogTitle(TavroBack1, QStringLiteral("lb_Title"), QStringLiteral("수량입력"), QRect(20, 12, 300, 34));

    FieldLabel(TavroBack1, QStringLiteral("제 품 명:"), QRect(20, 58, 90, 40));
    pnl_ItemName = new QLabel(TavroBack1);
    pnl_ItemName->setObjectName(QStringLiteral("pnl_ItemName"));
    pnl_ItemName->setGeometry(110, 58, 230, 40);
    pnl_ItemName->setAlignment(Qt::AlignCenter);
    pnl_ItemName->setFont(TouchFont(13, true));
    pnl_ItemName->setStyleSheet(QStringLiteral(
        "QLabel { color: #10243e; background: #eef2f7; border: 1px solid #8a9ab0; }"));

    FieldLabel(TavroBack1, QStringLiteral("수    량:"), QRect(20, 106, 90, 44));
    edt_Qty = new QLineEdit(TavroBack1);
    edt_Qty->setObjectName(QStringLiteral("edt_Qty"));
    edt_Qty->setGeometry(110, 106, 190, 44);
    edt_Qty->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edt_Qty->setFont(TouchFont(18, true));
    // Up to nine digits, each with an optional comma after it: "1,234,567" passes as seven digits,
    // and empty text passes too. Comma positions are not checked. The validator restricts typing,
    // not setText.
    edt_Qty->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("(?:[0-9],?){0,%1}").arg(kQtyDigits)), edt_Qty));
    FieldLabel(TavroBack1, QStringLiteral("EA"), QRect(306, 106, 40, 44));

    NumPad::Build(TavroBack1, QRect(20, 162, 322, 240),
                  [this](TTouchControl* Sender, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
                      TavroImgBtnMouseUp(Sender);
                  });

    pnl_Bells = new QWidget(TavroBack1);
    pnl_Bells->setObjectName(QStringLiteral("pnl_Bells"));
    pnl_Bells->setGeometry(356, 8, 347, 406);
    // Without autofill a child widget lets its parent show through, and the palette colour set
    // below would not be painted.
    pnl_Bells->setAutoFillBackground(true);
    QPalette pal = pnl_Bells->palette();
    pal.setColor(QPalette::Window, QColor(0xe9, 0xee, 0xf5));
    pnl_Bells->setPalette(pal);

    TavroTrnBtn3 = MakeCloseButton(pnl_Bells, QStringLiteral("TavroTrnBtn3"), kBellTag, 301, 4);
    TavroTrnBtn3->OnClick = [this](TTouchControl* Sender) { TavroTrnBtn3Click(Sender); };

    // Seven rows of five bells under the close button.
    const TFacePictures faces = RoundedFaces(QSize(62, 46), TColor(0xB07A3A));
    // The position follows from n: bell 7 has column (7-1)%5 = 1 and row (7-1)/5 = 1, so it lands
    // at 75,100. The 36th starts an eighth row at y 400 and is hidden below.
    for (int n = 1; n <= kBells + 1; ++n) {
        auto* bell = new TKeywordTrnBtn(pnl_Bells);
        bell->setObjectName(QStringLiteral("btn_Opt%1").arg(n));
        bell->Tag = kBellTag;
        bell->SetPictureOver(faces.over);
        bell->SetPictureDown(faces.down);
        bell->SetFontColor(clWhite);
        bell->setFont(TouchFont(15, true));
        bell->move(8 + ((n - 1) % 5) * 67, 50 + ((n - 1) / 5) * 50);
        bell->OnClick = [this](TTouchControl* Sender) { btn_Opt1Click(Sender); };
    }
    btn_Opt36 = pnl_Bells->findChild<TKeywordTrnBtn*>(QStringLiteral("btn_Opt36"));
    btn_Opt36->hide();
    // Needs the object names given in the loop; a name not found would leave a null pointer in
    // btn_Opt, which SpreadBtns dereferences.
    InitBtns();
    psnumb.clear();
}

TF611_ItemModify::~TF611_ItemModify()
{
    if (F611_ItemModify == this)
        F611_ItemModify = nullptr;
}

void TF611_ItemModify::InitBtns()
{
    for (int i = 0; i < kBells; ++i)
        btn_Opt[i] = pnl_Bells->findChild<TKeywordTrnBtn*>(QStringLiteral("btn_Opt%1").arg(i + 1));
}

void TF611_ItemModify::SpreadBtns()
{
    const int first = gConfig.startbell;
    const int last = gConfig.endbell;
    if (last < first)
        return;
    // Stops at the end of the grid or of the range, whichever comes first: 101 to 110 numbers the
    // first ten buttons, 101 to 150 ends with 135 on the last.
    for (int i = 0; i < kBells && first + i <= last; ++i) {
        const QString number = QString::number(first + i);
        btn_Opt[i]->SetCaption(number);
        btn_Opt[i]->HelpKeyword = number;
    }
}

void TF611_ItemModify::btn_Opt1Click(TTouchControl* Sender)
{
    auto* bell = static_cast<TKeywordTrnBtn*>(Sender);
    psnumb = bell->HelpKeyword;
    LogPress(this, bell->Caption());
    done(mrOk);
}

void TF611_ItemModify::TavroTrnBtn3Click(TTouchControl* Sender)
{
    LogPress(this, static_cast<TTavroTrnBtn*>(Sender)->Caption());
    done(mrCancel);
}

// EditKey gets the key first; only when it returns false are OK and Cancel tried. done() hides the
// dialog without destroying it, so Sender can still be read for the log.
void TF611_ItemModify::TavroImgBtnMouseUp(TTouchControl* Sender)
{
    const int tag = Sender->Tag;
    if (!NumPad::EditKey(edt_Qty, tag)) {
        if (tag == NumPad::tagOK)
            done(mrOk);
        else if (tag == NumPad::tagCancel)
            done(mrCancel);
    }
    LogPress(this, static_cast<TTavroImgBtn*>(Sender)->Caption());
}

void TF611_ItemModify::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    edt_Qty->setFocus();
    // With the old quantity selected, the first typed digit replaces it instead of being added to
    // it.
    edt_Qty->selectAll();
    SpreadBtns();
    CentreOnOwner(this);
}
