/*
 * Puts each question to the cashier in a window over the owner widget. The cook option travels in
 * and out through the dialog's psItemCode, and any result but mrOk gives nullopt instead of a
 * code.
 */
#include "screens/sale/SaleRegistrationChoices.h"

#include "screens/receipts/u676_ChoosePrt.h"
#include "screens/sale/dialogs/U624_CookOption.h"
#include "platform/ModalResult.h"
#include "controls/ModalSeam.h"

#include <QCursor>
#include <QLabel>

std::optional<QString> TSaleRegistrationChoices::CookOption(const QString& asItemCode, const QString& asItemName)
{
    TF624_CookOption dialog(owner_);
    dialog.pbItemMode = 0;
    dialog.psItemCode = asItemCode;
    dialog.lb_ItemName->setText(asItemName);
    if (ShowModal(&dialog) != mrOk)
        return std::nullopt;
    return dialog.psItemCode;
}

int TSaleRegistrationChoices::KitchenPrinter()
{
    return ChooseKitchenPrinter(owner_, QCursor::pos());
}
