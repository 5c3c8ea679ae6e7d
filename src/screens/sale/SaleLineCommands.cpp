// The command dispatcher of the function buttons and the line keys it runs:
// one more, one less, clear all, delete line, quantity, and the grid pages.
#include "screens/sale/u601_Sale.h"

#include "controls/TavroGrid.h"
#include "controls/TouchButton.h"
#include "engine/uKV_DataModule.h"
#include "screens/sale/SaleFlags.h"
#include "screens/sale/dialogs/u611_ItemModify.h"
#include "screens/sale/dialogs/DialogParts.h"
#include "screens/sale/dialogs/u612_CourceModify.h"
#include "config/MyConfig.h"
#include "platform/Log.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "platform/TextHelpers.h"
#include "controls/ModalSeam.h"

#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>

#include <exception>
#include <memory>

namespace {
// Declared ahead because PressLineCommand calls it before its definition at the end of the file.
bool ChangeCourse(TF601_Sale& sale);
}

void TF601_Sale::tibMenuBtnClick(TTouchControl* Sender)
{
    // Each press takes the same path: close the submenu, set aside a part payment, release pushed
    // keys, run the command, then keep the bill and log it. The cast is unchecked, so the sender
    // must be a TTouchButton.
    auto* button = static_cast<TTouchButton*>(Sender);
    try {
        const int tag = button->Tag;
        // Copied before CloseSubMenu and the command run, so that the state at the time of the
        // press stays readable.
        pbConvertWasOpen = pbConvert;
        CloseSubMenu();
        // A payment command leaving the part-payment page keeps the lines set aside.
        if (pgc_SaleMenu->currentIndex() == 4 && (tag == 725 || (tag >= 731 && tag <= 733))
            && DM->IsSaleItemData(2)) {
            // The flag is set before the two saves and is read again below, where a running part
            // payment keeps the pushed keys down.
            gbPartSst = DM->vtb_PRT.Active() && !DM->vtb_PRT.IsEmpty();
            DM->SaveSales();
            DM->SaveSalePrt();
        }
        // Each press sets this anew: it is true only for 712 with rows in vtb_DSV, and any other
        // command turns it off, 827 included.
        pb_FlagofCoupon = tag == 712 && DM->vtb_DSV.Active() && !DM->vtb_DSV.IsEmpty();
        // A key that is already down has a GroupIndex other than 0 and is left alone here, which
        // lets the cash and card commands see the second press and release it. The paging keys 706
        // and 707, and 708, do not disturb pushed keys.
        if (button->GroupIndex() == 0 && tag != 706 && tag != 707 && tag != 708 && !gbPartSst)
            UpPushedBtn(1);
        switch (RunCommand(button)) {
        case TRun::Stopped:
            return;   // refused: no trail
        case TRun::NotBuilt:
            // Nothing ran, so nothing goes to the trail either.
            PosDialog(QStringLiteral("준비 중인 기능입니다."), dtInfo, 2000);
            return;
        case TRun::Done:
            break;
        }
        KeepCounterBill();   // lines changed, parked or taken back
        UpdateLog(QStringLiteral("F601_Sale:") + button->Caption());
    } catch (const std::exception& e) {
        // Errors thrown by any command end here: they are logged and shown, and both the bill
        // keeping and the normal trail entry are skipped.
        UpdateLog(QStringLiteral("TF601_Sale.tibMenuBtnClick Error:") + QString::fromUtf8(e.what()));
        PosDialog(QString::fromUtf8(e.what()), dtOK);
    }
}

// Runs the line command of `tag` (701 .. 707); false when it stopped at a
// refusal.
bool TF601_Sale::PressLineCommand(int tag)
{
    TVirtualTable& lines = DM->vtb_DTL;
    switch (tag) {
    case 701:
        // ItemModify takes either a code or a quantity: -2 and -1 are the codes of these two keys,
        // while 705 passes the new quantity itself.
        DM->ItemModify(-2);
        return true;
    case 702:
        DM->ItemModify(-1);
        return true;
    case 703: {
        // With nothing to clear, or when the cashier declines, the command still answers true and
        // is logged.
        if (!DM->IsSaleItemData(0)
            || PosDialog(QStringLiteral("고객정보 및 제품, 결제 내역을 초기화 하시겠습니까?"), dtYesNo) != mrYes)
            return true;
        if (gbPartSst
            && PosDialog(QStringLiteral("현재 부분결제 진행중입니다. 부분결제로 남은 항목을 포함한 현재 등록된 메뉴 및 "
                                        "결제 내역을 모두 삭제하시겠습니까?"),
                         dtYesNo)
                   == mrYes)
            gbPartSst = false;
        if (!ClearAll(true))
            PosDialog(QStringLiteral("전체 삭제중 에러가 발생했습니다. 관리자에게 문의하세요."), dtInfo, 5000);
        TVirtualTable& header = DM->vtb_MST;
        // The sale type is emptied separately, and also after a failed ClearAll, provided the
        // header row still exists.
        if (header.Active() && !header.IsEmpty()) {
            header.Edit();
            header.FieldByName(QStringLiteral("SALETYPE")).SetAsString(QString());
            header.Post();
        }
        return true;
    }
    case 704:
        // Without sale data this is a refusal, so false keeps the press out of the trail. A delete
        // that was tried and failed shows its message and still answers true.
        if (!DM->IsSaleItemData(2))
            return false;
        if (lines.Active() && !lines.IsEmpty() && !DM->ItemDelete())
            PosDialog(QStringLiteral("삭제중 에러가 발생했습니다. 관리자에게 문의하세요."), dtInfo, 5000);
        return true;
    case 705: {
        if (!lines.Active() || lines.IsEmpty())
            return true;
        // Course lines have their own dialog, because a change there can add or remove dish lines
        // as well.
        if (lines.FieldByName(QStringLiteral("SERV_ON")).AsBoolean())
            return ChangeCourse(*this);
        std::unique_ptr<TF611_ItemModify> own;
        TF611_ItemModify* dialog = F611_ItemModify;
        if (!dialog) {
            own = std::make_unique<TF611_ItemModify>(this);
            dialog = own.get();
        }
        dialog->pnl_ItemName->setText(lines.FieldByName(QStringLiteral("ITEM_NAME")).AsString());
        dialog->edt_Qty->setText(lines.FieldByName(QStringLiteral("ITEM_QTY")).AsString());
        if (ShowModal(dialog) != mrOk)
            return true;
        // The dialog returns one of two things. A number in psnumb goes to the bill's header and
        // leaves the quantity alone; otherwise the typed quantity is applied to the line. psnumb
        // is cleared because a shared dialog would bring the old number back next time.
        if (!dialog->psnumb.isEmpty()) {
            TVirtualTable& header = DM->vtb_MST;
            header.Edit();
            header.FieldByName(QStringLiteral("vibrationbell")).SetAsString(dialog->psnumb);
            header.Post();
            dialog->psnumb.clear();
        } else {
            DM->ItemModify(int(StrCmInt(dialog->edt_Qty->text()).truncWon().wholeWon()));
        }
        return true;
    }
    case 706:
    case 707:
        tgd_SaleItems->setFocus();
        // Moves ten rows and stays within the list. With 25 lines, 706 on row 4 aims at -6 and
        // lands on 1, and 707 on row 20 aims at 30 and lands on 25.
        if (lines.Active() && !lines.IsEmpty())
            lines.SetRecNo(qBound(1, lines.RecNo() + (tag == 706 ? -10 : 10), lines.RecordCount()));
        return true;
    default:
        return false;
    }
}

namespace {

// A course line (or one of its dishes): the course dialog in change mode;
// dishes taken away leave the bill, dishes chosen anew join it.
bool ChangeCourse(TF601_Sale& sale)
{
    TVirtualTable& lines = DM->vtb_DTL;
    // A PARENTID of 0 marks the course line itself. On a dish line the cursor moves to its parent
    // first, so the dialog is filled from the course and not from the dish.
    const int parent = lines.FieldByName(QStringLiteral("PARENTID")).AsInteger();
    if (parent != 0)
        lines.Locate(QStringLiteral("ITEM_IDX"), parent);
    TVirtualTable& items = DM->vtb_ITM;
    // An active filter could hide a newly chosen dish from the lookup in the loop below.
    items.SetFiltered(false);
    std::unique_ptr<TF612_CourceModify> own;
    TF612_CourceModify* dialog = F612_CourceModify;
    if (!dialog) {
        own = std::make_unique<TF612_CourceModify>(&sale);
        dialog = own.get();
    }
    dialog->gsItemCode = lines.FieldByName(QStringLiteral("ITEM_CODE")).AsString();
    dialog->piItemIdx = lines.FieldByName(QStringLiteral("ITEM_IDX")).AsInteger();
    dialog->edt_Qty->setText(QString::number(lines.FieldByName(QStringLiteral("ITEM_QTY")).AsFloat()));
    dialog->edt_Name->setText(lines.FieldByName(QStringLiteral("ITEM_NAME")).AsString());
    dialog->edt_Price->setText(IntCmStr(lines.FieldByName(QStringLiteral("ITEM_PRICE")).AsCurrency()));
    dialog->pbMode = true;
    if (ShowModal(dialog) != mrOk)
        return true;
    // Both values are taken before the loop, since deleting and adding dishes moves the cursor
    // away from the course line.
    const int course = dialog->piItemIdx;
    const int courses = dialog->CourseQty();
    for (int r = 0; r < TF612_CourceModify::kGroups; ++r)
        for (int c = 0; c < TF612_CourceModify::kDishes; ++c) {
            const TKeywordImgBtn* dish = dialog->btn_Menu[size_t(r * TF612_CourceModify::kDishes + c)];
            if (!dish)
                continue;
            // Tag holds the ITEM_IDX of a dish already on the bill, or 0. A released button with a
            // number is removed, a pressed one with 0 is added, and the other two combinations
            // need no change.
            if (!dish->Down() && dish->Tag != 0) {
                // The delete acts on the current line, so it may run only when the dish was found;
                // otherwise it would hit another line.
                if (lines.Locate(QStringLiteral("ITEM_IDX"), dish->Tag))
                    DM->ItemDeleteA(false);
            } else if (dish->Down() && dish->Tag == 0 && !dish->HelpKeyword.isEmpty()
                       && items.Locate(QStringLiteral("IMITNB"), dish->HelpKeyword)) {
                const bool cookOption = items.FieldByName(QStringLiteral("IMJOFL")).AsBoolean();
                // The new line's number is the course number plus ten per group plus the position
                // from 1: course 100, r = 1 and c = 2 give 113. More than ten dishes per group
                // would run into the next group's numbers. The quantity is the button's
                // HelpContext, or the number of courses when that is 0.
                DM->RegItemSales(dish->HelpKeyword, items.FieldByName(QStringLiteral("IMNAME")).AsString(), QString(),
                                 cookOption ? dialog->gsItemCode : QString(), gConfig.CurrCasher, Currency(),
                                 Currency(), Currency(), Currency(), 0,
                                 dish->HelpContext != 0 ? dish->HelpContext : courses, 0, 0, gConfig.CurrSection, 0,
                                 0, true, true, false, true, false, false, false, false, false, false, false, false,
                                 false, course + r * 10 + c + 1, course, 1, r + 1);
            }
        }
    // The course line gets its quantity last, which also leaves it as the current line after the
    // dish changes.
    if (lines.Locate(QStringLiteral("ITEM_IDX"), course)) {
        lines.Edit();
        lines.FieldByName(QStringLiteral("ITEM_QTY")).SetAsFloat(courses);
        lines.Post();
    }
    return true;
}

}  // namespace
