/*
 * Shows a table's lines with the action button hidden and quantities written as plain numbers, so
 * 2 reads "2" and 1.5 reads "1.5"; ActionClick answers mrOk.
 */
#include "screens/tables/u618_TblOrdList.h"

#include "controls/TavroImgBtn.h"
#include "screens/sale/dialogs/DialogParts.h"
#include "platform/ModalResult.h"

TF618_TblOrdList::TF618_TblOrdList(QWidget* parent)
    : TTableLinesDialog(parent, TLineSource::Open, QStringLiteral("결제 하기"))
{
    setObjectName(QStringLiteral("F618_TblOrdList"));
    btn_Action->hide();
}

QString TF618_TblOrdList::QuantityText(double qty) const
{
    return QString::number(qty);
}

void TF618_TblOrdList::ActionClick()
{
    LogPress(this, btn_Action->Caption());
    done(mrOk);
}
