/*
 * Takes a quantity and an amount for a bill line and keeps both texts grouped in thousands while
 * they are typed. A text change in either edit runs edt_Unit2Change, and Quantity() and Amount()
 * parse those same texts when asked. Each real showing reloads the quantity from the detail table
 * and sends input to the amount.
 */
#include "screens/sale/dialogs/u613_TempItems.h"

#include "engine/uKV_DataModule.h"
#include "screens/sale/dialogs/DialogParts.h"
#include "platform/Log.h"
#include "platform/TextHelpers.h"

#include <QLineEdit>
#include <QShowEvent>

#include <exception>

TF613_TempItems* F613_TempItems = nullptr;

namespace {

// Ten digits, with separators: beyond any price or count at a till.
const QString kAmountPattern = QStringLiteral("(?:[0-9],?){0,10}");

} // namespace

TF613_TempItems::TF613_TempItems(QWidget* parent)
    : TF613_EntryWindow({QStringLiteral("임의등록"), QStringLiteral("기본단위 :"), QStringLiteral("EA/봉"),
                         QStringLiteral("수    량"), QStringLiteral("EA/봉")},
                        kAmountPattern, parent)
{
    setObjectName(QStringLiteral("F613_TempItems"));
    for (QLineEdit* edit : {edt_Unit2, edt_Prc})
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { edt_Unit2Change(edit); });
}

TF613_TempItems::~TF613_TempItems()
{
    // Cleared only when it points here, so destroying another instance leaves the global pointer
    // intact.
    if (F613_TempItems == this)
        F613_TempItems = nullptr;
}

int TF613_TempItems::Quantity() const
{
    return int(StrCmInt(edt_Unit2->text()).truncWon().wholeWon());
}

Currency TF613_TempItems::Amount() const
{
    return StrCmInt(edt_Prc->text());
}

void TF613_TempItems::edt_Unit2Change(QLineEdit* edit)
{
    const QString text = edit->text();
    // An emptied edit stays empty instead of being filled with a formatted number.
    if (text.isEmpty())
        return;
    // Parsing and formatting again moves the separators: a 0 typed after "1,200" gives "1,2000",
    // which becomes "12,000".
    const QString formatted = IntCmStr(StrCmInt(text));
    if (formatted != text) {
        edit->setText(formatted);   // comes back here once with nothing to change
        edit->end(false);
    }
}

void TF613_TempItems::FormShow()
{
    TVirtualTable& lines = DM->vtb_DTL;
    // A closed or empty table counts as quantity 0 and so leads to "1" below.
    const int qty = lines.Active() && !lines.IsEmpty() ? lines.FieldByName(QStringLiteral("DV_QTY")).AsInteger() : 0;
    edt_Unit2->setText(qty != 0 ? QString::number(qty) : QStringLiteral("1"));
    // Set directly, because the window is reused: MakeCurrent would skip the focus and selection
    // if edt_Prc was still current from last time.
    edt_Curr = edt_Prc;
    edt_Prc->setFocus();
    edt_Prc->selectAll();
}

void TF613_TempItems::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as a restore, and must not overwrite
    // what has been typed.
    if (event->spontaneous())
        return;
    try {
        FormShow();
    } catch (const std::exception& e) {
        // The exception stops here, since it must not pass through Qt's event handling; the window
        // is still centred.
        UpdateLog(QStringLiteral("TF613_TempItems.FormShow Error:") + QString::fromUtf8(e.what()));
    }
    CentreOnOwner(this);
}
