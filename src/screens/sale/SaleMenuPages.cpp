// The item page: large-category, mid-category and item buttons made at run
// time from the master tables, with paging; the gift-voucher and kitchen-memo
// buttons; the function-button layout of the terminal mode.
#include "screens/sale/u601_Sale.h"

#include "config/MyConfig.h"
#include "controls/TavroImgBtn.h"
#include "controls/TavroMenuBtn.h"
#include "controls/TavroWaitTable.h"
#include "controls/TouchPictures.h"
#include "engine/uKV_DataModule.h"
#include "platform/CodePage.h"
#include "platform/RowSet.h"
#include "screens/sale/SaleTopBar.h"
#include "screens/sale/dialogs/U624_CookOption.h"
#include "platform/Log.h"
#include "platform/ModalResult.h"
#include "platform/TextHelpers.h"
#include "platform/uKV_Common.h"
#include "controls/ModalSeam.h"

#include <QHash>
#include <QLabel>
#include <QSerialPort>

#include <exception>

namespace {

// Builds the category and item buttons, fills them from the master tables and answers their
// presses. SpreadItemBtns must run first, since the Store methods only refill buttons that exist.
// Filling goes downward: StoreTypeABtn sets psCurrCodeA, StoreTypeBBtn filters by it and sets
// psCurrCodeB, and StoreItemsBtn filters by those codes, so a change at one level means refilling
// the levels below. In all three blocks ItemExtraSwitch1 marks a button that currently turns
// pages, and the end slots switch between that role and a normal entry. For the memo buttons,
// MatchMmoBtns must come before SpreadMmoBtns.
constexpr int kPrevPage = 1001;
constexpr int kNextPage = 1002;
constexpr TColor kPageFont = 33023;       // (255, 128, 0)
constexpr TColor kItemFont = 64;          // (64, 0, 0)
constexpr TColor kCategoryFace = 0xE9D4BE;
constexpr TColor kItemFace = 0xFDFDFD;
constexpr TColor kArrowFace = 0xF4F4F4;
const char* const kHelpKeyword = "HelpKeyword";

QString Err(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

// Whether a port that ComPortsOpen opens (the two readers, the pole display)
// is still closed. Each refill of the item buttons asks; once they are open
// the call is skipped, as it would set every port's line again mid-scan.
bool ReaderPortClosed(const TCM& cm)
{
    const TMyConfig& c = gConfig;
    auto closed = [](const QSerialPort& port, const QString& name) {
        // A port whose configured name does not start with COM counts as not closed. Otherwise an
        // unused reader would make each refill call ComPortsOpen again.
        return name.startsWith(QLatin1String("COM")) && !port.isOpen();
    };
    // The display's port is asked about only when the display is in use and its type is 1 or 2.
    const bool display = c.VFDUse && (c.VFDType == u'1' || c.VFDType == u'2');
    return closed(cm.com_Barcode_Reader, c.PeBarcodePort) || closed(cm.com_Card_Reader, c.PeCardPort)
        || (display && closed(cm.com_VFD, c.VFDPort));
}

// The faces of ImageList1 by index, drawn at the button's size: 0/1 category,
// 2/3 previous page, 4/5 next page, 6/7 item.
void SetFaces(TTavroMenuBtn* b, int index)
{
    // The pictures are drawn at the button's present size, so the geometry must be set before this
    // is called. Callers pass the even index of a pair, and one call sets both pictures.
    const QSize size = b->size();
    const TFacePictures faces = index == 2 ? ArrowFaces(size, kArrowFace, kPageFont, false)
                              : index == 4 ? ArrowFaces(size, kArrowFace, kPageFont, true)
                              : RoundedFaces(size, index == 0 ? kCategoryFace : kItemFace);
    b->SetPictureOver(faces.over);
    b->SetPictureDown(faces.down);
}

void SetFontLook(TTavroMenuBtn* b, TColor colour, int points)
{
    QFont f = b->font();
    SetFontPoints(f, points);
    b->setFont(f);
    b->SetFontColor(colour);
}

// Gives an end button that may have been a page key the look of a neighbour again, undoing the
// larger arrow font.
void CopyFontLook(TTavroMenuBtn* to, const TTavroMenuBtn* from)
{
    SetFontLook(to, ToTColor(from->FontColor()), FontPoints(from->font()));
}

// The limit counts CP949 bytes, not characters. A Hangul syllable takes two bytes there, so a
// limit of 10 has room for five syllables and 16 for eight.
QString Wrapped(const QString& text, quint16 bytes)
{
    return SplitString(CodePage::toCp949(text), bytes);
}

// The object name counts from 1 but the Tag from 0: index 0 of btn_Items becomes btn_Items1 with
// Tag 0. The press handlers calculate with the Tag.
TTavroMenuBtn* MakeMenuButton(QWidget* parent, const QString& name, int index, QRect at, TColor light, TColor shadow)
{
    auto* b = new TTavroMenuBtn(parent);
    b->setObjectName(name + QString::number(index + 1));
    b->setGeometry(at);
    b->SetColorForeground(16645629);
    b->SetColorLight(light);
    b->SetColorShadow(shadow);
    b->SetCaption(QString());
    b->Tag = index;
    b->ItemExtraSwitch1 = false;
    b->setFont(TouchFont(12, true));
    // Qt does not show a child added to a parent that is already visible, so a rebuild while the
    // screen is up needs this call.
    b->show();
    return b;
}

}  // namespace

bool TF601_Sale::SpreadItemBtns()
{
    try {
        // The old buttons go first, so the method can be run again after a layout change without
        // doubling the lists.
        CloseItemBtns();
        auto block = [this](QWidget* panel, QWidget* divider, qint8 lines, int top, std::vector<TTavroMenuBtn*>& buttons,
                            const QString& name, int group, void (TF601_Sale::*handler)(TTouchControl*)) {
            // A block with no lines collapses to zero height and gets no buttons. Its list stays
            // empty, which is how the Store methods know that this level is not on the screen.
            if (lines < 1) {
                panel->setGeometry(0, top, panel->width(), 0);
                divider->setGeometry(0, 0, panel->width(), 0);
                return;
            }
            // Each line takes 76 pixels: a 73-pixel button and a gap of 3. Two lines give 157,
            // with the last button ending at 152 and the divider at 155.
            const int height = lines * 76 + 5;
            panel->setGeometry(0, top, panel->width(), height);
            divider->setGeometry(0, height - 2, panel->width(), 2);
            for (int i = 0; i < lines * 5; ++i) {
                const int r = i / 5, c = i % 5;
                TTavroMenuBtn* b = MakeMenuButton(panel, name, i, {c * 94 + 4, r * 76 + 3, 90, 73}, 8828895, 6193304);
                SetFaces(b, 0);
                // The group index makes the buttons of one block exclusive, so the chosen category
                // stays down. The large and mid categories need different groups, or choosing in
                // one would release the other.
                b->SetGroupIndex(group);
                b->OnMouseUp = [this, handler](TTouchControl* s, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
                    (this->*handler)(s);
                };
                buttons.push_back(b);
            }
        };
        block(pnl_TypeA, pnl_DistA, gConfig.TypeALines, 3, btn_MenuA, QStringLiteral("btn_MenuA"), 901,
              &TF601_Sale::tmb_TypeAMouseUp);
        const int heightA = pnl_TypeA->height();
        block(pnl_TypeB, pnl_DistB, gConfig.TypeBLines, heightA + 3, btn_MenuB, QStringLiteral("btn_MenuB"), 902,
              &TF601_Sale::tmb_TypeBMouseUp);

        // The item panel gets whatever height the category blocks leave, so both must have been
        // laid out by now.
        const int H = 707 - heightA - pnl_TypeB->height();
        pnl_Items->setGeometry(0, heightA + pnl_TypeB->height() + 3, pnl_Items->width(), H);
        int rows = 9, h = 75;
        if (gConfig.TypeALines + gConfig.TypeBLines != 0) {
            // The row count comes from a height of about 70 per row, then the rows are stretched
            // to fill the panel. With one large and two mid lines the blocks take 81 and 157, so H
            // is 469, giving 463 / 70 = 6 rows and h = 463 / 6 - 3 = 74. With no category lines
            // the fixed 9 rows of 75 are used.
            rows = (H - 6) / 70;
            if (rows < 1) {
                // Zero makes StoreItemsBtn stop early, because no item buttons exist. The
                // exception is caught below, so the caller gets false and a log entry.
                piItemCnt = 0;
                throw std::runtime_error("no item row fits below the category rows");
            }
            h = (H - 6) / rows - 3;
        }
        // The pixels left over by the division are halved to centre the rows. For nine rows in
        // 707, 701 % 9 = 8, so the grid starts 4 pixels lower.
        const int s = ((H - 6) % rows) / 2;
        // This holds rows, not buttons; users multiply it by 5.
        piItemCnt = qint8(rows);
        // The blue of the price is only a starting value, as ShowItem recolours the price with the
        // item's own colour. The stock font keeps its blue.
        TFontLook price{TouchFont(10, true), QColor(Qt::blue)};
        TFontLook stock{TouchFont(8, true), QColor(Qt::blue)};
        for (int i = 0; i < rows * 5; ++i) {
            const int r = i / 5, c = i % 5;
            TTavroMenuBtn* b = MakeMenuButton(pnl_Items, QStringLiteral("btn_Items"), i,
                                              {c * 94 + 4, r * (h + 3) + s + 3, 90, h}, 12698049, 12698049);
            SetFaces(b, 6);
            b->SetFontPrice(price);
            b->SetFontStock(stock);
            b->OnMouseUp = [this](TTouchControl* sender, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
                tmb_ItemsMouseUp(sender);
            };
            btn_Items.push_back(b);
        }
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF601_Sale.SpreadItemBtns Error:") + Err(e));
        return false;
    }
}

bool TF601_Sale::CloseItemBtns()
{
    for (auto* block : {&btn_MenuA, &btn_MenuB, &btn_Items}) {
        for (TTavroMenuBtn* b : *block)
            delete b;
        // The deleted pointers must leave the list at once, because the Store methods and the
        // press handlers walk these lists.
        block->clear();
    }
    return true;
}

namespace {

// The take-out key is offered only where the settings turn take-out on.
void HideTakeOutKey(TTavroImgBtn* b)
{
    // Tag and caption are cleared but the button keeps its place, so the other keys do not move.
    if (b->Tag == 819 && !gConfig.takeoutflag) {
        b->Tag = 0;
        b->SetCaption(QString());
    }
}

}  // namespace

bool TF601_Sale::SpreadMenuBtns()
{
    try {
        for (int i = 0; i < 14; ++i) {
            TTavroImgBtn* b = tib_prc[i];
            b->Tag = gConfig.fbmt[i];
            b->SetCaption(gConfig.fbmn[i]);
            // Either tag of the pair in the settings means the same toggle key. Its tag and
            // caption are taken from the present mode, so the key is right whichever of the two
            // was configured. The sales-count pair 814 and 815 works the same way.
            if (b->Tag == 809 || b->Tag == 813) {
                b->Tag = gConfig.PriceMode ? 813 : 809;
                b->SetCaption(gConfig.PriceMode ? QStringLiteral("판매1적용") : QStringLiteral("판매2적용"));
            } else if (b->Tag == 814 || b->Tag == 815) {
                b->Tag = gConfig.DispCountAmt ? 815 : 814;
                b->SetCaption(gConfig.DispCountAmt ? QStringLiteral("판매수해제") : QStringLiteral("판매수시작"));
            }
            HideTakeOutKey(b);
            // The guest count is a window of its own, not a dispatcher command.
            if (b->Tag == 822)
                b->OnClick = [this](TTouchControl*) { SaleTopBar::GuestCount(*this); };
            else
                b->OnClick = [this](TTouchControl* s) { tibMenuBtnClick(s); };
        }
        for (int i = 0; i < 20; ++i) {
            ttb_Sub[i]->Tag = gConfig.fbst[i];
            ttb_Sub[i]->SetCaption(gConfig.fbsn[i]);
            HideTakeOutKey(ttb_Sub[i]);
        }
        tib_Skl5->SetCaption(QStringLiteral("수량/진동벨\r\n코스수정"));
        if (gConfig.PosMode != u'0' && gConfig.PosMode != u'2' && gConfig.PosMode != u'4')
            for (TTavroImgBtn* b : {tib_Sst1, tib_Sst2, tib_Sst3}) {
                b->Tag = 0;
                b->SetCaption(QString());
            }
        // Captions are fitted last, after the toggles and the blanked keys have their final text.
        for (TTavroImgBtn* b : tib_prc)
            FitCaption(b);
        for (TTavroImgBtn* b : ttb_Sub)
            FitCaption(b);
        FitCaption(tib_Skl5);
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF601_Sale.SpreadMenuBtns Error:") + Err(e));
        return false;
    }
}

// Turns a normal slot into a page key. The Tag now holds the page command instead of the slot
// number, so whoever reuses the slot must reset ItemExtraSwitch1 and the Tag, as the show lambdas
// do. Only the caption and code are cleared here, not an item's name, price or counts.
void TF601_Sale::SetPageButton(TTavroMenuBtn* b, int tag)
{
    SetFontLook(b, kPageFont, 18);
    b->ItemExtraSwitch1 = true;
    b->Tag = tag;
    b->SetCaption(QString());
    b->ItemCode.clear();
    SetFaces(b, tag == kPrevPage ? 2 : 4);
}

bool TF601_Sale::StoreCategoryBlock(std::vector<TTavroMenuBtn*>& block, TVirtualTable& table, const QString& seqField,
                                    const QString& nameField, const QString& codeField, qint8 page,
                                    QString& currentCode)
{
    if (block.empty())
        return false;
    // Entries by position.
    QHash<int, std::pair<QString, QString>> entries;
    // Buttons are filled by the sequence field, not by row order. A gap in the numbers leaves an
    // empty button, and of two rows with the same number the later one wins.
    for (table.First(); !table.Eof(); table.Next())
        entries.insert(table.FieldByName(seqField).AsInteger(),
                       {table.FieldByName(nameField).AsString(), table.FieldByName(codeField).AsString()});
    const int n = int(block.size());
    const int N = table.RecordCount();
    auto show = [&](int slot, int position) {
        TTavroMenuBtn* b = block[slot];
        b->ItemExtraSwitch1 = false;
        b->Tag = slot;
        SetFaces(b, 0);
        const auto it = entries.constFind(position);
        b->SetCaption(it == entries.cend() ? QString() : Wrapped(it->first, 10));
        b->ItemCode = it == entries.cend() ? QString() : it->second;
    };
    const int first = n > 1 ? 1 : 0;
    if (N <= n) {
        CopyFontLook(block[0], block[first]);
        CopyFontLook(block[n - 1], block[n > 1 ? n - 2 : 0]);
        for (int k = 0; k < n; ++k)
            show(k, k + 1);
    } else {
        // With more entries than buttons both ends may be page keys, so a page advances by n - 2.
        // With 10 buttons and 25 entries, page 0 shows 1 to 9 and a next key, page 1 shows 10 to
        // 17 between two page keys, and page 2 shows 18 to 25 with the last slot empty.
        const int step = n - 2;
        for (int k = 1; k < n - 1; ++k)
            show(k, page * step + k + 1);
        if (page > 0) {
            SetPageButton(block[0], kPrevPage);
        } else {
            CopyFontLook(block[0], block[1]);
            show(0, 1);
        }
        // The next key appears only if something lies beyond this page's last slot. In the same
        // example page 1 leaves 25 - 8 - 10 = 7, while page 2 gives -1 and its last slot is a
        // normal one.
        if (N - page * step - n > 0) {
            SetPageButton(block[n - 1], kNextPage);
        } else {
            CopyFontLook(block[n - 1], block[n - 2]);
            show(n - 1, page * step + n);
        }
    }
    for (TTavroMenuBtn* b : block)
        b->repaint();
    // The first real entry of the page becomes the choice, which is slot 1 when slot 0 is the
    // previous-page key. A refill therefore always moves the choice, and currentCode becomes empty
    // if that slot has no entry.
    TTavroMenuBtn* chosen = block[block[0]->ItemExtraSwitch1 ? 1 : 0];
    chosen->SetDown(true);
    currentCode = chosen->ItemCode;
    return true;
}

bool TF601_Sale::StoreTypeABtn()
{
    try {
        DM->vtb_ITK1.SetFiltered(false);
        return StoreCategoryBlock(btn_MenuA, DM->vtb_ITK1, QStringLiteral("GKSEQ"), QStringLiteral("GKNAME"),
                                  QStringLiteral("GKGKID"), piPageA, psCurrCodeA);
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF601_Sale.StoreTypeABtn Error:") + Err(e));
        return false;
    }
}

bool TF601_Sale::StoreTypeBBtn()
{
    try {
        if (btn_MenuB.empty())
            return false;
        TVirtualTable& mids = DM->vtb_ITK2;
        if (gConfig.TypeALines >= 1) {
            // The code is copied so that the filter kept by the table does not depend on the
            // member, which later presses change. A new large category takes effect only when this
            // method runs again.
            const QString large = psCurrCodeA;
            mids.SetFilter([large](const TRecordView& r) { return r.AsString(QStringLiteral("MKGKID")) == large; });
            mids.SetFiltered(true);
        } else {
            mids.SetFiltered(false);
        }
        return StoreCategoryBlock(btn_MenuB, mids, QStringLiteral("MKSEQ"), QStringLiteral("MKNAME"),
                                  QStringLiteral("MKMKID"), piPageB, psCurrCodeB);
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF601_Sale.StoreTypeBBtn Error:") + Err(e));
        return false;
    }
}

// Gives the code of the large category in first position, or an empty string if no row matches.
// StoreItemsBtn needs it when only mid categories are shown, as no large one can then be chosen.
QString TF601_Sale::lf_SelecttypeA()
{
    const TRowSet row = DM->LocalQuery(
        QStringLiteral("SELECT GKGKID FROM F0060 WHERE GKSEQ = :A_SEQ AND GKITTY = :A_ITTY AND GKUSFL = :A_USFL "
                       "AND GKDJGU = :A_DJGU"),
        {Param(QStringLiteral("A_SEQ"), 1), Param(QStringLiteral("A_ITTY"), "0"), Param(QStringLiteral("A_USFL"), 0),
         Param(QStringLiteral("A_DJGU"), "1")});
    return row.IsEmpty() ? QString() : row.FieldByName(QStringLiteral("GKGKID")).AsString();
}

bool TF601_Sale::StoreItemsBtn()
{
    try {
        if (CM && ReaderPortClosed(*CM))
            CM->ComPortsOpen();
        // The receipt printer's port is its print thread's alone: the main
        // menu has that thread give it up and take it back as the program
        // leaves and regains the front.
        const QString firstLarge = lf_SelecttypeA();
        if (piItemCnt < 1)
            return false;

        TVirtualTable& items = DM->vtb_ITM;
        // StoreTKBtn uses the same table with a filter of its own, so the state is reset before
        // this page's filter is set.
        items.SetFiltered(false);
        if (gConfig.TypeALines >= 1 && gConfig.TypeBLines >= 1) {
            const QString a = psCurrCodeA, b = psCurrCodeB;
            items.SetFilter([a, b](const TRecordView& r) {
                return r.AsString(QStringLiteral("IMPGKI")) == a && r.AsString(QStringLiteral("IMPMKI")) == b;
            });
            items.SetFiltered(true);
        } else if (gConfig.TypeBLines >= 1) {
            const QString b = psCurrCodeB;
            items.SetFilter([firstLarge, b](const TRecordView& r) {
                return r.AsString(QStringLiteral("IMPGKI")) == firstLarge && r.AsString(QStringLiteral("IMPMKI")) == b
                    && !r.AsBoolean(QStringLiteral("IMUSFL")) && r.AsBoolean(QStringLiteral("IMPSFL"));
            });
            items.SetFiltered(true);
        }

        // The day's counters: remaining (ATYPE 0) and sold (ATYPE 1) by item.
        QHash<QString, std::pair<qint32, qint32>> counts;
        if (gConfig.DispCountStock || gConfig.DispCountAmt) {
            const TRowSet rows = DM->LocalQuery(QStringLiteral("SELECT ITMCD, ATYPE, ACOUNT FROM TBLSTC"), {});
            for (int i = 0; i < rows.RowCount(); ++i) {
                // An item with only one kind of row keeps 0 for the other count. If both settings
                // are off, the map stays empty and each item shows 0 and 0.
                auto& c = counts[rows.Value(i, QStringLiteral("ITMCD")).toString()];
                (rows.Value(i, QStringLiteral("ATYPE")).toInt() != 0 ? c.second : c.first) =
                    rows.Value(i, QStringLiteral("ACOUNT")).toInt();
            }
        }

        pi_seq = 0;
        // Record numbers are collected after filtering, because SetRecNo below moves within the
        // same filtered view. Changing the filter between the two steps would point the buttons at
        // wrong rows.
        QHash<int, int> rowAt;   // IMSEQ -> RecNo
        for (items.First(); !items.Eof(); items.Next()) {
            const int seq = items.FieldByName(QStringLiteral("IMSEQ")).AsInteger();
            rowAt.insert(seq, items.RecNo());
            // The last row's sequence number is kept as the highest position, which relies on the
            // table running in IMSEQ order. The paging here and in tmb_ItemsMouseUp compares
            // against it.
            pi_seq = seq;
        }
        items.First();

        const int n = piItemCnt * 5;
        const int p = piPageI;
        auto show = [&](int slot, int position) {
            TTavroMenuBtn* b = btn_Items[slot];
            b->ItemExtraSwitch1 = false;
            b->Tag = slot;
            const auto at = rowAt.constFind(position);
            if (at == rowAt.cend()) {
                ClearItemBtn(qint8(slot));
                return;
            }
            items.SetRecNo(*at);
            ShowItem(b, items);
            // The lookup must follow ShowItem, which is what puts the item's code on the button.
            const auto c = counts.value(b->ItemCode);
            b->SetItemCounts(c.first, c.second);
        };
        if (n >= pi_seq) {
            for (int slot : {0, n - 1}) {
                // An end slot may have been a page key with the large arrow font, and ClearItemBtn
                // does not touch fonts, so the look is restored here.
                SetFontLook(btn_Items[slot], kItemFont, 11);
                btn_Items[slot]->ItemExtraSwitch1 = false;
                ClearItemBtn(qint8(slot));
            }
            for (int k = 0; k < n; ++k)
                show(k, k + 1);
        } else {
            // Same paging as for categories. With 45 buttons and a highest position of 100, a page
            // advances by 43: page 0 shows 1 to 44, page 1 shows 45 to 87 between two page keys,
            // and page 2 starts at 88.
            const int step = n - 2;
            for (int k = 1; k < n - 1; ++k)
                show(k, p * step + k + 1);
            if (p > 0) {
                // Clearing comes first for two reasons: SetPageButton would leave the old item's
                // name, price and counts on the key, and ClearItemBtn would replace the arrow face
                // if it ran second.
                ClearItemBtn(0);
                SetPageButton(btn_Items[0], kPrevPage);
            } else {
                show(0, 1);
            }
            if (pi_seq - (p * step + n) > 0) {
                ClearItemBtn(qint8(n - 1));
                SetPageButton(btn_Items[n - 1], kNextPage);
            } else {
                show(n - 1, p * step + n);
            }
        }
        items.First();
        for (TTavroMenuBtn* b : btn_Items)
            b->repaint();
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF601_Sale.StoreItemsBtn Error:") + Err(e));
        return false;
    }
}

// Reads the table's current record, so the caller must have moved to the right row. The button
// then carries all that a press needs, and tmb_ItemsMouseUp does not go back to the table.
void TF601_Sale::ShowItem(TTavroMenuBtn* b, TVirtualTable& items)
{
    auto field = [&items](const char* name) { return items.FieldByName(QLatin1String(name)); };
    SetFaces(b, 6);
    b->SetCaption(QString());
    const TColor colour = GetColorCode(field("IMCOLOR").AsString());
    SetFontLook(b, colour, 11);
    TFontLook price = b->FontPrice();
    price.color = ToQColor(colour);
    b->SetFontPrice(price);
    b->ItemCode = field("IMITNB").AsString();
    b->ItemName2 = field("IMNAME").AsString();
    const QString shortName = field("IMSNAM").AsString();
    // The button shows the short name if there is one, else the full name; ItemName2 keeps the
    // full name for the cook-option window.
    b->SetItemName(Wrapped(shortName.isEmpty() ? b->ItemName2 : shortName, 10));
    // Items whose unit is KG, in upper or lower case, show the price from imyprc1 instead of
    // IMPRC1.
    const bool weighed = field("imldan").AsString().compare(QLatin1String("KG"), Qt::CaseInsensitive) == 0;
    b->SetItemPrice(weighed ? Currency(field("imyprc1").AsInteger()) : field("IMPRC1").AsCurrency());
    b->ItemPrice2 = field("IMPRC2").AsCurrency();
    b->ItemPrice3 = field("IMPRC3").AsCurrency();
    b->SetItemPriceMode(TerminalItemPriceMode());
    const QString kind = field("IMSTGU").AsString();
    // Only the first character counts. '4' makes a press open the cook options, and an empty field
    // gives a null character that matches no kind.
    b->ItemFlag = kind.isEmpty() ? QChar(0) : kind.at(0);
}

bool TF601_Sale::ClearItemBtn(qint8 aiBtnNm)
{
    try {
        // The checked access throws for a slot outside the list, which ends as a log entry and
        // false.
        TTavroMenuBtn* b = btn_Items.at(size_t(aiBtnNm));
        SetFaces(b, 6);
        b->SetCaption(QString());
        b->SetItemName(QString());
        b->ItemCode.clear();
        b->ItemName2.clear();
        b->SetItemPrice(Currency());
        b->ItemPrice2 = Currency();
        b->ItemPrice3 = Currency();
        b->SetItemCounts(0, 0);
        b->SetItemPriceMode(TerminalItemPriceMode());
        b->ItemFlag = QChar(0);
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF601_Sale.ClearItemBtn Error:") + Err(e));
        return false;
    }
}

// Values are in blue-green-red order, so 255 is red and 16711680 is blue. An empty code gives the
// normal item colour, an unknown code grey.
TColor TF601_Sale::GetColorCode(const QString& asCode)
{
    static const QHash<QString, TColor> colours = {{QString(), 64},           {QStringLiteral("001"), 255},
                                                   {QStringLiteral("002"), 16711680}, {QStringLiteral("003"), 2066166},
                                                   {QStringLiteral("004"), 16711935}, {QStringLiteral("005"), 32768}};
    return colours.value(asCode, 8421504);
}

bool TF601_Sale::StoreTKBtn()
{
    TVirtualTable& items = DM->vtb_ITM;
    try {
        items.SetFilter([](const TRecordView& r) { return r.AsString(QStringLiteral("IMITTY")) == QLatin1String("7"); });
        items.SetFiltered(true);
        items.First();
        // Buttons beyond the last voucher are blanked, and vouchers beyond the last button are not
        // shown. The Tag holds the price in whole won and the property the full name, since the
        // caption may show the short one.
        for (TTavroImgBtn* b : btn_TKS) {
            if (!items.Eof()) {
                const QString shortName = items.FieldByName(QStringLiteral("IMSNAM")).AsString();
                const QString name = items.FieldByName(QStringLiteral("IMNAME")).AsString();
                const Currency price = items.FieldByName(QStringLiteral("IMPRC1")).AsCurrency();
                b->SetCaption((shortName.isEmpty() ? name : shortName) + QStringLiteral("\r\n") + IntCmStr(price));
                b->setProperty(kHelpKeyword, name);
                b->Tag = int(price.wholeWon());
                items.Next();
            } else {
                b->SetCaption(QString());
                b->setProperty(kHelpKeyword, QString());
                b->Tag = 0;
            }
        }
        // The filter is lifted on the error path too, because the item buttons read the same
        // table.
        items.SetFiltered(false);
        return true;
    } catch (const std::exception& e) {
        items.SetFiltered(false);
        UpdateLog(QStringLiteral("TF601_Sale.StoreTKBtn Error:") + Err(e));
        return false;
    }
}

namespace {

// A quick memo button with a memo on it: the memo for the chosen line (the
// memo page's 제품 선택 down) or the whole order.
void MemoButtonClick(TF601_Sale& sale, TTavroImgBtn& memo)
{
    // An empty caption means that no memo is loaded on this button, so the press does nothing.
    if (memo.Caption().isEmpty())
        return;
    auto* target = sale.findChild<TTavroImgBtn*>(QStringLiteral("tib_SelectItemMemo"));
    DM->RegCookMemo(memo.property(kHelpKeyword).toString(), QString(), target && target->Down());
    // The caption was wrapped to fit the button; simplified() brings it back to one line for the
    // log.
    UpdateLog(QStringLiteral("F601_Sale:") + memo.Caption().simplified());
}

} // namespace

// Looks up the memo, waiting-table and voucher controls by name and keeps their pointers for the
// other methods. The named controls must already exist, as each pointer is used at once.
bool TF601_Sale::MatchMmoBtns()
{
    for (int k = 0; k < 21; ++k) {
        btn_Memo[k] = findChild<TTavroImgBtn*>(QStringLiteral("btn_Memo%1").arg(k + 1));
        btn_Memo[k]->Tag = k;
        btn_Memo[k]->OnClick = [this](TTouchControl* s) { MemoButtonClick(*this, static_cast<TTavroImgBtn&>(*s)); };
    }
    for (int k = 0; k < 8; ++k) {
        tbl_Wait[k] = findChild<TTavroWaitTable*>(QStringLiteral("tbl_Wait%1").arg(k + 1));
        tbl_Wait[k]->SetTableCustName(QString());
        tbl_Wait[k]->SetEnterTime(QDateTime(QDate(1990, 1, 1), QTime(0, 0)));
        tbl_Wait[k]->SetItemName(QString());
        tbl_Wait[k]->TableNo = qint16(k + 1);
    }
    for (int k = 0; k < 12; ++k) {
        btn_TKS[k] = findChild<TTavroImgBtn*>(QStringLiteral("btn_TK%1").arg(k + 1));
        btn_TKS[k]->SetCaption(QString());
        btn_TKS[k]->setProperty(kHelpKeyword, QString());
        btn_TKS[k]->Tag = 0;
    }
    return true;
}

bool TF601_Sale::SpreadMmoBtns()
{
    try {
        // Names and codes are emptied first so that a shorter list leaves nothing of the previous
        // one behind.
        ps_memo_name.fill(QString());
        ps_memo_code.fill(QString());
        TVirtualTable& codes = DM->vtb_CMCD;
        if (!codes.Active() || codes.IsEmpty())
            return false;
        codes.SetFilter([](const TRecordView& r) { return r.AsString(QStringLiteral("CDGUCD")) == QLatin1String("54"); });
        codes.SetFiltered(true);
        int count = 0;
        // The loop also stops at the size of the name array, so surplus codes are ignored rather
        // than written past its end.
        for (codes.First(); !codes.Eof() && count < int(ps_memo_name.size()); codes.Next(), ++count) {
            ps_memo_name[count] = Wrapped(codes.FieldByName(QStringLiteral("CDNAME")).AsString(), 16);
            ps_memo_code[count] = codes.FieldByName(QStringLiteral("CDSSCD")).AsString();
        }
        codes.SetFiltered(false);
        // Rounds up to full pages of 21: 45 memos give 2 + 1 = 3 pages, 42 give 2, and none give
        // 0.
        pi_memo_totpage = count / 21 + (count % 21 > 0 ? 1 : 0);
        pi_memo_currpage = 1;
        lf_display_memo(1);
        return true;
    } catch (const std::exception& e) {
        DM->vtb_CMCD.SetFiltered(false);
        UpdateLog(QStringLiteral("TF601_Sale.SpreadMmoBtns Error:") + Err(e));
        return false;
    }
}

void TF601_Sale::lf_display_memo(qint32 apage)
{
    for (int j = 0; j < 21; ++j) {
        // Pages count from 1, so page 2 starts at index 21. An index outside the array blanks the
        // button instead of reading beyond it.
        const int k = (apage - 1) * 21 + j;
        const bool loaded = k >= 0 && k < int(ps_memo_name.size());
        btn_Memo[j]->SetCaption(loaded ? ps_memo_name[k] : QString());
        btn_Memo[j]->setProperty(kHelpKeyword, loaded ? ps_memo_code[k] : QString());
    }
}

bool TF601_Sale::CategoryPress(TTouchControl* Sender, bool large)
{
    auto* b = static_cast<TTavroMenuBtn*>(Sender);
    std::vector<TTavroMenuBtn*>& block = large ? btn_MenuA : btn_MenuB;
    qint8& page = large ? piPageA : piPageB;
    QString& current = large ? psCurrCodeA : psCurrCodeB;
    // A new choice or page above makes the lower page numbers meaningless, so they return to 0
    // before the refill uses them.
    auto restartLower = [&] {
        if (large)
            piPageB = 0;
        piPageI = 0;
    };
    // Turning a page also changes the choice, because the block's refill selects the first entry
    // of the new page. That is why all lower levels are refilled too, from the top down.
    auto refill = [&] {
        if (large) {
            StoreTypeABtn();
            StoreTypeBBtn();
        } else {
            StoreTypeBBtn();
        }
        StoreItemsBtn();
    };
    if (b->ItemExtraSwitch1) {
        TVirtualTable& table = large ? DM->vtb_ITK1 : DM->vtb_ITK2;
        const int n = int(block.size());
        if (b->Tag == kPrevPage && page > 0) {
            --page;
            // The same n - 2 step as in the filling. With 10 buttons and 25 entries, page 1 may
            // advance since 16 < 25, but page 2 may not since 24 + 0 is already its last full
            // step.
            restartLower();
        } else if (b->Tag == kNextPage && (page + 1) * (n - 2) < table.RecordCount()) {
            ++page;
            restartLower();
        }
        refill();
    } else if (!b->ItemCode.isEmpty()) {
        restartLower();
        // The code must be set before the refills, which filter by it. The pressed block is not
        // refilled, so its page stays and the pressed button stays down.
        current = b->ItemCode;
        if (large)
            StoreTypeBBtn();
        StoreItemsBtn();
    } else {
        // An empty slot changes nothing: the chosen button stays down.
        for (TTavroMenuBtn* other : block)
            if (!other->ItemExtraSwitch1 && other->ItemCode == current && !current.isEmpty()) {
                other->SetDown(true);
                break;
            }
    }
    return true;
}

void TF601_Sale::tmb_TypeAMouseUp(TTouchControl* Sender)
{
    CloseSubMenu();
    CategoryPress(Sender, true);
    UpdateLog(QStringLiteral("F601_Sale.대분류 버튼이름:") + static_cast<TTavroMenuBtn*>(Sender)->Caption());
}

void TF601_Sale::tmb_TypeBMouseUp(TTouchControl* Sender)
{
    CloseSubMenu();
    CategoryPress(Sender, false);
    UpdateLog(QStringLiteral("F601_Sale.중분류 버튼이름:") + static_cast<TTavroMenuBtn*>(Sender)->Caption());
}

void TF601_Sale::tmb_ItemsMouseUp(TTouchControl* Sender)
{
    CloseSubMenu();
    auto* b = static_cast<TTavroMenuBtn*>(Sender);
    const int n = piItemCnt * 5;
    if (b->ItemExtraSwitch1) {
        if (b->Tag == kPrevPage && piPageI > 0) {
            --piPageI;
            StoreItemsBtn();
        } else if (b->Tag == kNextPage && (piPageI + 1) * (n - 2) < pi_seq) {
            // Page turns reuse the existing buttons, so the sender is still valid for the log line
            // below, though it may by then hold other contents.
            ++piPageI;
            StoreItemsBtn();
        }
    } else if (b->ItemFlag == u'4' && !b->ItemCode.isEmpty()) {
        // Cook options first: the component chosen is what is sold.
        TF624_CookOption options(this);
        options.psItemCode = b->ItemCode;
        options.pbItemMode = 1;
        options.lb_ItemName->setText(b->ItemName2);
        // Only an accepted dialog sells anything. The code is read back from the dialog because
        // the choice there may replace the item pressed, and the position is passed as 0.
        if (ShowModal(&options) == mrOk)
            RegistItems(options.psItemCode, QString(), 0);
    } else if (!b->ItemCode.isEmpty() || item_Reg == QLatin1String("itemreg")) {
        // Repeats the numbering of StoreItemsBtn and must change with it. With 45 buttons, slot 1
        // on page 1 gives 43 + 1 + 1 = 45, the position shown there. When item_Reg is "itemreg" an
        // empty slot gets here too, with an empty code and its position.
        const int position = piPageI == 0 ? b->Tag + 1 : piPageI * (n - 2) + b->Tag + 1;
        RegistItems(b->ItemCode, QString(), position);
    }
    UpdateLog(QStringLiteral("F601_Sale.품목 버튼이름:") + b->ItemCode + QStringLiteral("  ") + b->ItemName());
}
