// The part-payment page (page 4 of pgc_SaleMenu): the lines set aside for a
// later payment, the keys that move lines between the bill and that list, and
// the pad's OK (confirm) and cancel. Also the dispatcher of the keys of pages
// 4 to 6.
#include "screens/sale/u601_Sale.h"

#include "config/MyConfig.h"
#include "controls/TavroDBEdit.h"
#include "controls/TavroGrid.h"
#include "controls/TavroImgBtn.h"
#include "controls/TouchPainting.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "screens/sale/SaleFlags.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"

#include <QLabel>
#include <QStackedWidget>

namespace {

constexpr TColor kPageColour = 0xF5EFE9;
constexpr TColor kKeyFace = 0xE8D9C9;

// Active is asked first, so a closed table counts as having no rows and IsEmpty is not called on
// it.
bool HasRows(TVirtualTable& table)
{
    return table.Active() && !table.IsEmpty();
}

// The open order and the set-aside lines saved together; a failure is told
// to the staff, who may try again: the part payment stays as it is.
bool SavePartPayment()
{
    // The order matters: the set-aside lines are saved only once SaveSales has succeeded, and a
    // failure of either gives the same message and false.
    if (DM->SaveSales() && DM->SaveSalePrt())
        return true;
    PosDialog(QStringLiteral("부분결제 내역을 저장하지 못했습니다. 다시 시도해 주세요."), dtOK);
    return false;
}

} // namespace

void TF601_Sale::BuildPartPage()
{
    // All six keys of the page share this handler. TavroMouseUp tells them apart by Tag, so a key
    // added below also needs its tag accepted by PageKeyTag and handled in PageKey.
    const TMouseEvent up = [this](TTouchControl* s, Qt::MouseButton b, Qt::KeyboardModifiers k, int x, int y) {
        TavroMouseUp(s, b, k, x, y);
    };
    auto* panel = new QWidget(tbs_PT);
    panel->setObjectName(QStringLiteral("pnl_Part"));
    panel->setGeometry(0, 0, 485, 723);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, ToQColor(kPageColour));
    panel->setPalette(pal);

    auto* grid = new TTavroGrid(panel);
    grid->setObjectName(QStringLiteral("TavroGrid3"));
    grid->setGeometry(4, 4, 477, 300);
    grid->SetOptions(TTCustomDBGrid::dgTitles | TTCustomDBGrid::dgColLines | TTCustomDBGrid::dgRowLines
                     | TTCustomDBGrid::dgRowSelect | TTCustomDBGrid::dgAlwaysShowSelection);
    grid->setFont(TouchFont(12));
    TDBGridColumns& columns = grid->Columns();
    columns.Add(QStringLiteral("ITEM_SEQ"), QStringLiteral("순"), 30);
    columns.Add(QStringLiteral("ITEM_NAME"), QStringLiteral("품    명"), 170);
    columns.Add(QStringLiteral("ITEM_QTY"), QStringLiteral("수량"), 50);
    columns.Add(QStringLiteral("CMT1"), QStringLiteral("구분"), 60);
    columns.Add(QStringLiteral("TTAMT"), QStringLiteral("합 계"), 90);
    columns.Add(QStringLiteral("CMT2"), QStringLiteral("비고"), 50);
    // Only the table's name is attached here, as the edits below get only their field's name.
    // Nothing in this method binds them to data.
    grid->setProperty("saleTable", QStringLiteral("vtb_PRT"));

    const std::pair<const char*, const char*> rests[] = {
        {"남은공급가", "PRTAMT"}, {"남은 세  액", "PRTVAT"}, {"남은 소  계", "PRTTMT"}};
    // Three columns start at 4, 164 and 324. The last ends at 480, just inside the 485 wide panel.
    int x = 4;
    for (const auto& [title, field] : rests) {
        auto* label = new QLabel(QString::fromUtf8(title), panel);
        label->setGeometry(x, 310, 156, 24);
        auto* edit = new TTavroDBEdit(panel);
        edit->setGeometry(x, 336, 156, 36);
        edit->SetReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setProperty("headerField", QLatin1String(field));
        x += 160;
    }
    const std::tuple<const char*, int, const char*> keys[] = {
        {"TavroImgBtn45", 570, "▲ 1"},         {"TavroImgBtn46", 571, "▼ 1"}, {"TavroImgBtn47", 572, "▲"},
        {"TavroImgBtn48", 573, "▼"},           {"TavroImgBtn44", 574, "되돌아가기"},
        {"TavroImgBtn28", 604, "전체 결제"}};
    int k = 0;
    for (const auto& [name, tag, caption] : keys) {
        CommandButton(panel, QLatin1String(name), tag, QString::fromUtf8(caption), {4 + k * 80, 380, 76, 60},
                      kKeyFace)
            ->OnMouseUp = up;
        ++k;
    }
}

// Reached from TavroMouseUp for the tags PageKeyTag accepts. Returning Done makes the caller log
// the key's caption, Stopped leaves the log alone.
TF601_Sale::TRun TF601_Sale::PageKey(int tag, TTouchButton* key)
{
    TDM& dm = *DM;
    switch (tag) {
    // The argument follows the captions: 1 for the keys marked 1, 0 for the plain arrows, -1 for
    // the key that moves everything.
    case 570: dm.PartToDtl(1); break;
    case 571: dm.DtlToPart(1); break;
    case 572: dm.PartToDtl(0); break;
    case 573: dm.DtlToPart(0); break;
    case 574: break;
    // One key serves both directions: while the bill passes the item check its lines go to the
    // list, otherwise the list goes back to the bill.
    case 604:
        if (dm.IsSaleItemData(2))
            dm.DtlToPart(-1);
        else
            dm.PartToDtl(-1);
        break;
    case 575: case 577: case 578: case 590: case 591: case 592: case 593: case 594: case 595: case 596: case 597:
    case 598: case 599: case 5970: case 5971:
        return DiscountKey(tag);
    // The tags left over from PageKeyTag's range, 576 and 579 to 589, belong to the memo page.
    default:
        return MemoKey(tag, key);
    }
    return TRun::Done;
}

// The OK has three cases: nothing on either side leaves the page, nothing on the bill keeps the
// page open with a message, and lines on the bill ask for confirmation before saving.
TF601_Sale::TRun TF601_Sale::PartOkKey()
{
    TDM& dm = *DM;
    const bool lines = dm.IsSaleItemData(2);
    if (!HasRows(dm.vtb_PRT) && !lines) {
        gbPartSst = false;
        UpPushedBtn();
        return TRun::Stopped;
    }
    // Here every line is set aside, so there is nothing to pay now. Staff must first bring some
    // back to the bill.
    if (!lines) {
        PosDialog(QStringLiteral("부분결제 할 내역이 없습니다."), dtOK, 2000);
        return TRun::Stopped;
    }
    if (PosDialog(QStringLiteral("현재 등록된 내역으로 부분결제를 진행하시겠습니까?"), dtYesNo) == mrYes) {
        // Only lines still set aside make this a part payment. With an empty list the whole bill
        // is being paid and the flag is false.
        gbPartSst = HasRows(dm.vtb_PRT);
        if (SavePartPayment())
            UpPushedBtn(1);
    }
    // Reached after yes, no and a failed save alike. Only a yes that was saved has called
    // UpPushedBtn(1).
    tib_CashRequest->show();
    return TRun::Done;
}

TF601_Sale::TRun TF601_Sale::PartCancelKey()
{
    TDM& dm = *DM;
    if (gbPartSst) {
        // Floor 0 with this till's own ID as table number marks a counter sale. Cancelling there
        // deletes the set-aside lines, while any other order gets them back on its bill.
        const bool counter = dm.vtb_MST.FieldByName(QStringLiteral("FL_NO")).AsInteger() == 0
                          && dm.vtb_MST.FieldByName(QStringLiteral("TBL_NO")).AsInteger() == gConfig.PosID.toInt();
        if (counter) {
            if (PosDialog(QStringLiteral("부분결제가 진행중입니다. 남은 결제 내역을 삭제하시고 부분결제를 취소하시겠습니까?"),
                          dtYesNo)
                == mrYes) {
                gbPartSst = false;
                dm.vtb_PRT.EmptyTable();
                if (!dm.SaveSalePrt()) {
                    // The deletion did not reach storage, so the part payment counts as still
                    // running.
                    gbPartSst = true;
                    PosDialog(QStringLiteral("부분결제 내역을 저장하지 못했습니다. 다시 시도해 주세요."), dtOK);
                }
            }
        } else if (PosDialog(QStringLiteral("부분결제가 진행중입니다. 부분결제를 취소하시겠습니까?"), dtYesNo) == mrYes) {
            gbPartSst = false;
            // The lines return to the bill before saving because the move changes both tables, and
            // SavePartPayment writes both.
            dm.PartToDtl(-1);
            if (!SavePartPayment())
                gbPartSst = true;
        }
    } else if (HasRows(dm.vtb_PRT)) {
        // Lines were moved but no part payment is running, so they go back without a question.
        dm.PartToDtl(-1);
        SavePartPayment();
    }
    // The page is left on every path, even when staff answered no or saving failed.
    UpPushedBtn();
    return TRun::Done;
}
