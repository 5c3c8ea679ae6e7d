/*
 * Lets the cashier change or add the item behind a sale button. Register looks the item up in the
 * master table, fills the dialog from it, and turns the dialog's fields back into an entry once it
 * closes. The dialog's result then chooses between changing the existing item and inserting a new
 * one through the button store. After a successful store the master is refreshed, the registration
 * mode ends and the buttons are rebuilt.
 */
#include "screens/sale/SaleItemButtons.h"

#include "engine/uKV_DataModule.h"
#include "localdb/ItemButtonStore.h"
#include "platform/Log.h"
#include "platform/SystemClock.h"
#include "platform/TextHelpers.h"
#include "screens/sale/u601_Sale.h"
#include "screens/sale/dialogs/u712_ItemReg.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "controls/ModalSeam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <exception>
#include <optional>

namespace {

struct TButtonItem {
    TItemPlace place;
    TItemEntry entry;
};

// The master row of the button's item, when there is one.
std::optional<TButtonItem> ButtonItem(const QString& code)
{
    TVirtualTable& items = DM->vtb_ITM;
    // The filter is taken off first because Locate could miss an item that the filter hides. It is
    // not put back here.
    items.SetFiltered(false);
    if (code.isEmpty() || !items.Locate(QStringLiteral("IMITNB"), code))
        return std::nullopt;
    auto field = [&](const char* name) { return items.FieldByName(QLatin1String(name)); };
    TButtonItem item;
    item.place = {field("IMPGKI").AsString(), field("IMPMKI").AsString(), field("IMSEQ").AsInteger()};
    const QString shortName = field("IMSNAM").AsString();
    // The short name is preferred; the full name stands in only when the short one is empty.
    item.entry.name = shortName.isEmpty() ? field("IMNAME").AsString() : shortName;
    item.entry.price1 = field("IMPRC1").AsCurrency();
    item.entry.price2 = field("IMPRC2").AsCurrency();
    item.entry.takeOut = field("imtprc").AsCurrency();
    item.entry.perKg = field("imyprc1").AsCurrency();
    item.entry.pointRate = field("IMPORT").AsFloat();
    item.entry.discount = field("IMHJFL").AsBoolean();
    item.entry.kitchen = field("IMJUFL").AsBoolean();
    // IMUSFL has the opposite sense: true in the table means the item is not in use.
    item.entry.inUse = !field("IMUSFL").AsBoolean();
    item.entry.counter = field("IMCOUNTFL").AsBoolean();
    item.entry.printer = field("IMJUPR").AsInteger();
    return item;
}

void Fill(TF712_ItemReg& dialog, const TItemEntry& e, bool known)
{
    dialog.ed_item->setText(e.name);
    // For a button without an item the price boxes stay empty instead of showing a zero that looks
    // like a stored price.
    auto money = [known](Currency c) { return known ? IntCmStr(c) : QString(); };
    dialog.edt_imprc1->setText(money(e.price1));
    dialog.edt_imprc2->setText(money(e.price2));
    dialog.edt_tppc->setText(money(e.takeOut));
    dialog.edt_imyprc1->setText(money(e.perKg));
    dialog.edt_pointsave->setText(QString::number(e.pointRate));
    dialog.chk_sale->setChecked(e.discount);
    dialog.chk_kitprt->setChecked(e.kitchen);
    dialog.chk_usegbn->setChecked(e.inUse);
    dialog.chk_Counter->setChecked(e.counter);
    // Keeps the printer number within the list positions 0 to 10; a stored 12 selects 10, and a
    // negative number selects 0.
    dialog.cmb_conprt->setCurrentIndex(qBound(0, e.printer, 10));
}

TItemEntry Read(const TF712_ItemReg& dialog)
{
    TItemEntry e;
    e.name = dialog.ed_item->text().trimmed();
    e.price1 = StrCmInt(dialog.edt_imprc1->text());
    e.price2 = StrCmInt(dialog.edt_imprc2->text());
    e.takeOut = StrCmInt(dialog.edt_tppc->text());
    e.perKg = StrCmInt(dialog.edt_imyprc1->text());
    e.pointRate = dialog.edt_pointsave->text().toDouble();
    e.discount = dialog.chk_sale->isChecked();
    e.kitchen = dialog.chk_kitprt->isChecked();
    e.inUse = dialog.chk_usegbn->isChecked();
    e.counter = dialog.chk_Counter->isChecked();
    e.printer = dialog.cmb_conprt->currentIndex();
    return e;
}

}  // namespace

namespace SaleItemButtons {

bool Register(TF601_Sale& sale, const QString& code, int position)
{
    try {
        const std::optional<TButtonItem> item = ButtonItem(code);
        // The code is needed for the place built below, so it is worked out when no type has been
        // chosen yet.
        if (sale.psCurrCodeA.isEmpty())
            sale.psCurrCodeA = sale.lf_SelecttypeA();
        TF712_ItemReg dialog(&sale);
        Fill(dialog, item ? item->entry : TItemEntry{}, item.has_value());
        const int result = ShowModal(&dialog);
        // mrOk asks for a change, mrYes and mrRetry for an insert. Any other result ends the mode
        // with nothing stored.
        if (result != mrOk && result != mrYes && result != mrRetry) {
            sale.item_Reg.clear();
            return false;
        }
        const TItemEntry entry = Read(dialog);
        TItemButtonStore store(*DM, Clock().now());
        bool stored = true;
        TItemPlace place{sale.psCurrCodeA, sale.psCurrCodeB, position};
        if (result == mrOk) {
            if (item) {   // an empty button has nothing to change
                // A change goes to the place recorded in the item's own master row, not to the
                // pressed button's position, which is used for inserts.
                place = item->place;
                stored = store.ChangeItem(place, code, entry);
            }
        } else {
            stored = store.InsertItem(place, item.has_value(), dialog.ck_space->isChecked(), entry, nullptr);
        }
        if (!stored) {
            PosDialog(QStringLiteral("제품 등록에 실패했습니다. 변경된 내용은 없습니다."), dtOK, 3000);
            return false;   // the mode stays on for another try
        }
        store.RefreshMaster(place);
        sale.item_Reg.clear();
        sale.StoreItemsBtn();
    } catch (const std::exception& e) {
        // The error ends here and does not reach the button press. item_Reg keeps whatever it held
        // at that moment, so a failure before the clear leaves the mode on.
        UpdateLog(QStringLiteral("TF601_Sale.RegistItems Error:") + QString::fromUtf8(e.what()));
    }
    return false;
}

}  // namespace SaleItemButtons
