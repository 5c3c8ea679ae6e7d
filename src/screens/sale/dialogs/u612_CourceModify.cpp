/*
 * Shows a course item's groups and dishes as a grid of toggle buttons and keeps the user's choice
 * in those buttons. On each show caused by the program, SpreadMenu empties the grid and refills it
 * from the set tables through PlaceDishes; when a course line is being changed, SpreadSelectMnu
 * then marks the dishes its bill lines hold. Dish taps change Down and HelpContext in
 * btn_MenuMouseUp, while the header buttons share tib_SklMouseUp. The tables belong to DM, so
 * SpreadMenu puts back the current row of vtb_ITM and SpreadSelectMnu that of vtb_DTL.
 */
#include "screens/sale/dialogs/u612_CourceModify.h"

#include "config/MyConfig.h"
#include "controls/TouchPictures.h"
#include "engine/uKV_DataModule.h"
#include "platform/CodePage.h"
#include "screens/sale/dialogs/DialogParts.h"
#include "platform/Log.h"
#include "platform/ModalResult.h"
#include "platform/TextHelpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>

#include <exception>

TF612_CourceModify* F612_CourceModify = nullptr;

namespace {

// tib_SklMouseUp switches on the first four; tagShown only labels the display fields and has no
// case there.
enum : int { tagOK = 301, tagCancel = 302, tagMore = 303, tagLess = 304, tagShown = 1013 };
constexpr int kModeGroup = 1717;

const QSize kDishSize(81, 57);

// Builds from the plain hint, so a new count replaces the old one: "Soup" with 2 gives "Soup", a
// line break and "(2)"; with 0 it gives just "Soup".
QString WithCount(const QString& hint, int count)
{
    return count != 0 ? hint + QStringLiteral("\r\n(") + QString::number(count) + u')' : hint;
}

QLabel* HeaderLabel(QWidget* parent, const QString& text, const QRect& place)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFont(TouchFont(12, true));
    label->setStyleSheet(QStringLiteral("color: #1f3350;"));
    return label;
}

QLineEdit* HeaderEdit(QWidget* parent, const QString& name, const QRect& place)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(place);
    edit->setAlignment(Qt::AlignCenter);
    edit->setEnabled(false);
    edit->setProperty("Tag", tagShown);
    edit->setFont(TouchFont(14, true));
    edit->setStyleSheet(QStringLiteral("QLineEdit { color: #10243e; background: #eef2f7; border: 1px solid #8a9ab0; }"));
    return edit;
}

} // namespace

TF612_CourceModify::TF612_CourceModify(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F612_CourceModify"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(1024, 768);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    lb_Title = MakeDialogTitle(this, QStringLiteral("lb_Title"), QStringLiteral("코스선택"), QRect(20, 10, 300, 40));
    TavroTrnBtn1 = MakeCloseButton(this, QStringLiteral("TavroTrnBtn1"), -1, 968, 10);
    TavroTrnBtn1->OnClick = [this](TTouchControl* Sender) { TavroTrnBtn1Click(Sender); };

    HeaderLabel(this, QStringLiteral("요리명"), QRect(10, 66, 56, 46));
    edt_Name = HeaderEdit(this, QStringLiteral("edt_Name"), QRect(72, 66, 206, 46));
    HeaderLabel(this, QStringLiteral("판매가"), QRect(282, 66, 56, 46));
    edt_Price = HeaderEdit(this, QStringLiteral("edt_Price"), QRect(344, 66, 104, 46));
    HeaderLabel(this, QStringLiteral("수량"), QRect(452, 66, 40, 46));
    edt_Qty = HeaderEdit(this, QStringLiteral("edt_Qty"), QRect(498, 66, 64, 46));

    tib_Skl1 = MakeHeaderButton(QStringLiteral("tib_Skl1"), tagMore, QString(), 572, 52);
    tib_Skl2 = MakeHeaderButton(QStringLiteral("tib_Skl2"), tagLess, QString(), 628, 52);
    for (auto [button, sign] : {std::pair{tib_Skl1, QStringLiteral("+")}, std::pair{tib_Skl2, QStringLiteral("−")}}) {
        const TFacePictures faces = DialogFaces(QSize(52, 46), TColor(0x96877D), sign, 20);
        button->SetPictureOver(faces.over);
        button->SetPictureDown(faces.down);
    }
    btn_Up = MakeHeaderButton(QStringLiteral("btn_Up"), 0, QStringLiteral("수량증가"), 688, 82);
    btn_Down = MakeHeaderButton(QStringLiteral("btn_Down"), 0, QStringLiteral("수량감소"), 774, 82);
    // The two modes form one group that may be all up, so at most one is down. They use OnClick in
    // place of the OnMouseUp set by MakeHeaderButton; with both set, one tap could run
    // tib_SklMouseUp twice. Their Tag 0 falls to its default case, so a press is only logged
    // there.
    for (TTavroImgBtn* mode : {btn_Up, btn_Down}) {
        mode->SetGroupIndex(kModeGroup);
        mode->SetAllowAllUp(true);
        mode->SetPictureDown(RoundedFaces(QSize(82, 46), TColor(0x2E8A3C)).down);
        mode->OnMouseUp = nullptr;
        mode->OnClick = [this](TTouchControl* Sender) { tib_SklMouseUp(Sender); };   // tib_SstClick
    }
    tib_Prc5 = MakeHeaderButton(QStringLiteral("tib_Prc5"), tagCancel, QStringLiteral("취  소"), 864, 74);
    tib_Sst1 = MakeHeaderButton(QStringLiteral("tib_Sst1"), tagOK, QStringLiteral("확  인"), 942, 74);

    const TFacePictures groupFace = RoundedFaces(QSize(143, 57), TColor(0x5C3F29));
    const TFacePictures dishFace = RoundedFaces(kDishSize, TColor(0xF2E6D8));
    const TFacePictures dishChosen = RoundedFaces(kDishSize, TColor(0x2E8A3C));
    for (int r = 0; r < kGroups; ++r) {
        auto* row = new QWidget(this);
        row->setObjectName(QStringLiteral("Panel%1").arg(r + 1));
        row->setGeometry(16, 126 + 63 * r, 992, 59);
        auto* group = new TTavroImgBtn(row);
        group->setObjectName(QStringLiteral("pnl_Menu%1").arg(r + 1));
        group->SetPictureOver(groupFace.over);
        group->SetFontColor(clWhite);
        group->setFont(TouchFont(12, true));
        group->move(1, 1);
        for (int c = 0; c < kDishes; ++c) {
            auto* dish = new TKeywordImgBtn(row);
            // The row digit starts at 0, the column digit at 1: r 2 and c 3 give btn_Menu24,
            // stored at index 2*9+3 = 21. FormCreate finds the buttons by this name, so the two
            // formats must agree.
            dish->setObjectName(QStringLiteral("btn_Menu%1%2").arg(r).arg(c + 1));
            dish->SetPictureOver(dishFace.over);
            dish->SetPictureDown(dishChosen.down);
            dish->setFont(TouchFont(10, true));
            dish->move(152 + c * 93, 1);
            dish->OnMouseUp = [this](TTouchControl* Sender, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
                btn_MenuMouseUp(Sender);
            };
        }
    }
    FormCreate();
}

TF612_CourceModify::~TF612_CourceModify()
{
    if (F612_CourceModify == this)
        F612_CourceModify = nullptr;
}

TTavroImgBtn* TF612_CourceModify::MakeHeaderButton(const QString& name, int tag, const QString& caption, int x,
                                                   int width)
{
    auto* button = new TTavroImgBtn(this);
    button->setObjectName(name);
    button->Tag = tag;
    const TFacePictures faces = RoundedFaces(QSize(width, 46), tag == tagOK ? TColor(0x578B2E) : TColor(0x8A5A2E));
    button->SetPictureOver(faces.over);
    button->SetPictureDown(faces.down);
    button->SetCaption(caption);
    button->SetFontColor(clWhite);
    button->setFont(TouchFont(12, true));
    button->move(x, 66);
    button->OnMouseUp = [this](TTouchControl* Sender, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        tib_SklMouseUp(Sender);
    };
    return button;
}

void TF612_CourceModify::FormCreate()
{
    for (int r = 0; r < kGroups; ++r) {
        pnl_Menu[r] = findChild<TTavroImgBtn*>(QStringLiteral("pnl_Menu%1").arg(r + 1));
        for (int c = 0; c < kDishes; ++c) {
            TKeywordImgBtn* dish = findChild<TKeywordImgBtn*>(QStringLiteral("btn_Menu%1%2").arg(r).arg(c + 1));
            // Each column its own group on its row panel: no dish releases another.
            dish->SetGroupIndex(c + 1);
            dish->SetAllowAllUp(true);
            btn_Menu[r * kDishes + c] = dish;
        }
    }
    pbMode = false;
}

int TF612_CourceModify::CourseQty() const
{
    return int(StrCmInt(edt_Qty->text()).truncWon().wholeWon());
}

bool TF612_CourceModify::SpreadMenu()
{
    TVirtualTable& groups = DM->vtb_SetGrp;
    TVirtualTable& dishes = DM->vtb_SetDtl;
    TVirtualTable& items = DM->vtb_ITM;
    // PlaceDishes moves the current row of vtb_ITM with Locate, so the row is remembered here and
    // restored below, also after an exception caught here.
    const TVirtualTable::TBookmark itemRow = items.GetBookmark();
    bool result = true;
    try {
        // The dialog is reused, so every slot is emptied first; a leftover code, count or Tag
        // would be read by the caller as part of the new choice.
        for (TTavroImgBtn* group : pnl_Menu)
            group->SetCaption(QString());
        for (TKeywordImgBtn* dish : btn_Menu) {
            dish->SetCaption(QString());
            dish->Tag = 0;
            dish->HelpKeyword.clear();
            dish->SetDown(false);
            dish->Hint.clear();
            dish->HelpContext = 0;
        }
        const QString course = gsItemCode;
        groups.SetFilter([course](const TRecordView& row) { return row.AsString(QStringLiteral("IDITNB")) == course; });
        groups.SetFiltered(true);
        int row = 0;
        // row is the display position, while IDSEQ is the key that ties dishes to their group, so
        // gaps in IDSEQ leave no empty row. Groups past the tenth are not shown.
        for (groups.First(); !groups.Eof() && row < kGroups; groups.Next(), ++row) {
            pnl_Menu[row]->SetCaption(groups.FieldByName(QStringLiteral("IDGPNM")).AsString());
            PlaceDishes(row, groups.FieldByName(QStringLiteral("IDSEQ")).AsInteger());
        }
        // A group's only dish is chosen by default.
        for (int r = 0; r < row; ++r)
            if (btn_Menu[r * kDishes + 1]->HelpKeyword.isEmpty() && !btn_Menu[r * kDishes]->HelpKeyword.isEmpty())
                btn_Menu[r * kDishes]->SetDown(true);
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF612_CourceModify.SpreadMenu Error:") + QString::fromUtf8(e.what()));
        result = false;
    }
    // Runs after success and failure alike: a filter left on would hide rows from the next user of
    // these tables.
    groups.SetFiltered(false);
    dishes.SetFiltered(false);
    items.GotoBookmark(itemRow);   // the sale screen's item stays current
    const bool cafe = gConfig.PosMode == u'2' || gConfig.PosMode == u'3';
    btn_Up->setVisible(!cafe);
    btn_Down->setVisible(!cafe);
    return result;
}

// Of the group's first nine dish rows, those whose item exists fill the row's
// slots from the left.
void TF612_CourceModify::PlaceDishes(int row, int group)
{
    TVirtualTable& dishes = DM->vtb_SetDtl;
    TVirtualTable& items = DM->vtb_ITM;
    const QString course = gsItemCode;
    dishes.SetFilter([course, group](const TRecordView& r) {
        return r.AsString(QStringLiteral("ISITNB")) == course && r.AsInteger(QStringLiteral("ISSEQ")) == group;
    });
    dishes.SetFiltered(true);
    int slot = 0;
    // Counts the rows looked at, while slot counts the buttons filled. If the second of ten dish
    // rows has no item, eight buttons are filled and the tenth row is not reached. slot never
    // exceeds considered, so the index stays inside the row.
    int considered = 0;
    for (dishes.First(); !dishes.Eof() && considered < kDishes; dishes.Next(), ++considered) {
        const QString code = dishes.FieldByName(QStringLiteral("ISGUCD")).AsString();
        if (code.isEmpty() || !items.Locate(QStringLiteral("IMITNB"), code))
            continue;
        QString name = items.FieldByName(QStringLiteral("IMSNAM")).AsString();
        if (name.isEmpty())
            name = items.FieldByName(QStringLiteral("IMNAME")).AsString();
        TKeywordImgBtn* dish = btn_Menu[row * kDishes + slot++];
        // Hint keeps the name without a count, because later captions are rebuilt from it.
        dish->Hint = SplitString(CodePage::toCp949(name), 10);
        dish->SetCaption(dish->Hint);
        dish->HelpKeyword = code;
    }
}

// Walks the whole bill and, for each line not cancelled whose PARENTID is piItemIdx, marks the
// buttons with its item code. Must follow SpreadMenu, which places the codes compared here and
// resets Down, count and Tag.
bool TF612_CourceModify::SpreadSelectMnu()
{
    TVirtualTable& lines = DM->vtb_DTL;
    const TVirtualTable::TBookmark lineRow = lines.GetBookmark();
    lines.DisableControls();
    bool result = true;
    try {
        for (lines.First(); !lines.Eof(); lines.Next()) {
            const QString code = lines.FieldByName(QStringLiteral("ITEM_CODE")).AsString();
            const int parent = lines.FieldByName(QStringLiteral("PARENTID")).AsInteger();
            // A PARENTID of 0 is refused before the comparison below, so a piItemIdx still at its
            // default 0 matches nothing.
            if (code.isEmpty() || lines.FieldByName(QStringLiteral("CANCEL_ON")).AsBoolean() || parent == 0)
                continue;
            if (parent != piItemIdx)
                continue;
            for (int r = 0; r < kGroups; ++r) {
                if (pnl_Menu[r]->Caption().isEmpty())
                    continue;
                for (int c = 0; c < kDishes; ++c) {
                    TKeywordImgBtn* dish = btn_Menu[r * kDishes + c];
                    // PlaceDishes leaves no gaps, so the first empty slot ends the row.
                    if (dish->HelpKeyword.isEmpty())
                        break;
                    if (dish->HelpKeyword != code)
                        continue;
                    dish->SetDown(true);
                    dish->HelpContext = int(lines.FieldByName(QStringLiteral("ITEM_QTY")).AsFloat());
                    dish->SetCaption(WithCount(dish->Hint, dish->HelpContext));
                    dish->Tag = lines.FieldByName(QStringLiteral("ITEM_IDX")).AsInteger();
                }
            }
        }
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF612_CourceModify.SpreadSelectMnu Error:") + QString::fromUtf8(e.what()));
        result = false;
    }
    lines.GotoBookmark(lineRow);   // the caller goes on with the course line
    // Reached after a caught exception too; otherwise the controls showing the bill would stay
    // disabled.
    lines.EnableControls();
    return result;
}

// The toggle itself is the button's own; this handler corrects Down and keeps the count. With
// btn_Up down, taps on a fresh dish count 1, 2, 3 and it stays chosen. With btn_Down down, 2
// becomes 1 and stays chosen, then 1 becomes 0 and the dish is released. With neither, Down stays
// as toggled and an earlier count is dropped.
void TF612_CourceModify::btn_MenuMouseUp(TTouchControl* Sender)
{
    auto* dish = static_cast<TKeywordImgBtn*>(Sender);
    const bool named = !dish->Caption().isEmpty();
    if (!named)
        dish->SetDown(false);
    if (btn_Up->Down()) {
        if (named) {
            dish->HelpContext += 1;
            dish->SetDown(true);
        } else {
            // Keeps the caption of an empty slot empty: a count would give it text, and the next
            // tap would take it for a dish.
            dish->HelpContext = 0;
        }
    } else if (btn_Down->Down()) {
        dish->HelpContext -= 1;
        if (dish->HelpContext > 0) {
            dish->SetDown(true);
        } else {
            dish->HelpContext = 0;
            dish->SetDown(false);
        }
    } else {
        dish->HelpContext = 0;
    }
    dish->SetCaption(WithCount(dish->Hint, dish->HelpContext));
    LogPress(this, dish->Caption());
}

void TF612_CourceModify::tib_SklMouseUp(TTouchControl* Sender)
{
    auto* button = static_cast<TTavroImgBtn*>(Sender);
    switch (button->Tag) {
    case tagOK:
        done(mrOk);
        break;
    case tagCancel:
        done(mrCancel);
        break;
    case tagMore:
        edt_Qty->setText(IntCmStr(StrCmInt(edt_Qty->text()) + 1));
        break;
    case tagLess: {
        // The floor is 1: 3 goes to 2, while 1 would go to 0 and so stays at 1.
        const Currency less = StrCmInt(edt_Qty->text()) - 1;
        edt_Qty->setText(IntCmStr(less > Currency(1) ? less : Currency(1)));
        break;
    }
    default:   // the two mode switches
        break;
    }
    LogPress(this, button->Caption());
}

void TF612_CourceModify::TavroTrnBtn1Click(TTouchControl* Sender)
{
    LogPress(this, static_cast<TTavroTrnBtn*>(Sender)->Caption());
    done(mrCancel);
}

void TF612_CourceModify::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // Reads gsItemCode, so the caller must set it before the dialog is shown. A failure is logged,
    // and the dialog still opens with the rows loaded so far.
    SpreadMenu();
    // When a line is being changed, edt_Qty keeps the quantity the caller put there; a new course
    // restarts at 1.
    if (pbMode)
        SpreadSelectMnu();
    else
        edt_Qty->setText(QStringLiteral("1"));
    CentreOnOwner(this);
}
