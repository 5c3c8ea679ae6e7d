// The order key (713): a stored order brought back to be paid ends at once;
// a bill with lines becomes a pickup or delivery order (the order window),
// whose deposit the cash or card page then takes; an empty bill opens the
// order book, whose restored order is then paid the same way.
#include "screens/sale/SaleCommands.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/TextHelpers.h"
#include "screens/members/u631_RegOrder.h"
#include "screens/members/u632_SuppOrder.h"
#include "platform/ModalResult.h"
#include "controls/ModalSeam.h"

#include <QLabel>
#include <QLineEdit>

namespace SaleCommands {
namespace {

using TRun = TF601_Sale::TRun;

QString PanelText(TF601_Sale& sale, const char* label)
{
    auto* l = sale.findChild<QLabel*>(QLatin1String(label));
    return l ? l->text() : QString();
}

void ClearPayInputs(TF601_Sale& sale)
{
    sale.edt_CashTTamt->clear();
    sale.edt_RecvAmt->clear();
}

// The payment page the staff chose: cash takes the deposit as its amount.
void PayBy(TF601_Sale& sale, qint8 option, const QString& deposit)
{
    if (option == 2) {
        sale.RunMenuCommand(731);
        if (!deposit.isEmpty()) {
            sale.edt_CashTTamt->setText(deposit);
            sale.edt_RecvAmt->setText(deposit);
            sale.SpreadCashRcvBtn();
        }
    } else if (option == 3) {
        sale.RunMenuCommand(733);
    }
}

TRun TakeOrder(TF601_Sale& sale)
{
    TVirtualTable& mst = DM->vtb_MST;
    TF631_RegOrder order(&sale);
    order.lb_Customername->setText(PanelText(sale, "lb_CustName"));
    order.lb_Point->setText(PanelText(sale, "lb_CustPoint"));
    order.lb_Kupon->setText(PanelText(sale, "lb_CustCpnCnt"));
    order.lb_Senipmoney->setText(PanelText(sale, "lb_CustPrepay"));
    order.lb_Misumoney->setText(PanelText(sale, "lb_CustStock"));
    order.lb_Salequantity->setText(PanelText(sale, "lb_CustAmount"));
    order.lb_OrderLastDate->setText(PanelText(sale, "lb_CustLastDate"));
    order.edt_Receive->setText(mst.FieldByName(QStringLiteral("MBR_NM")).AsString());
    order.edt_Adress->setText(mst.FieldByName(QStringLiteral("ADDRESS")).AsString());
    const QString phone = mst.FieldByName(QStringLiteral("PHONE")).AsString();
    order.edt_Telephone->setText(phone.isEmpty() ? mst.FieldByName(QStringLiteral("TEL")).AsString() : phone);
    const int result = ShowModal(&order);
    ClearPayInputs(sale);
    if (result != mrOk)
        return TRun::Done;
    mst.Edit();
    mst.FieldByName(QStringLiteral("SALETYPE")).SetAsString(QStringLiteral("006"));
    mst.Post();
    PayBy(sale, order.piSstOption, order.DepositShown());
    return TRun::Done;
}

TRun OrderBook(TF601_Sale& sale)
{
    TF632_SuppOrder book(&sale);
    if (ShowModal(&book) == 8)
        PayBy(sale, book.piSstOption, {});
    else
        sale.tde_CustomerInfoChange();
    return TRun::Done;
}

}  // namespace

TRun OrderCommand(TF601_Sale& sale)
{
    TVirtualTable& header = DM->vtb_MST;
    if (header.FieldByName(QStringLiteral("OG_NUMB")).AsInteger() > 0
        && !header.FieldByName(QStringLiteral("RT_ON")).AsBoolean()) {
        const QString kind = header.FieldByName(QStringLiteral("SALETYPE")).AsString();
        sale.DoSale(kind.isEmpty() ? QStringLiteral("006") : kind, gConfig.CnUserID);
        return TRun::Done;
    }
    if (DM->vtb_DTL.Active() && !DM->vtb_DTL.IsEmpty())
        return TakeOrder(sale);
    return OrderBook(sale);
}

}  // namespace SaleCommands
