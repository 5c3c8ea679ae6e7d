// 726, the table order from the sale screen. On a counter's own bill the
// table map opens over the sale screen: the counter's lines are parked at the
// table chosen there, or, on an empty bill, the table's bill comes here (its
// order, or its payment by card or cash); on a table's bill the
// key sends the new lines to the kitchen and keeps the table's order, or
// removes an order left without lines and money, and clears the screen.
#include "screens/sale/SaleCommands.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "screens/tables/u604_Table.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "controls/ModalSeam.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QStackedWidget>

namespace {

using TRun = TF601_Sale::TRun;

constexpr int kParked = 6;   // the map's answer: the counter's bill is at a table now

QString Word() { return DM->ps_kyty; }
bool Paying() { return Word() == u"item_card" || Word() == u"item_cash"; }
bool HasLines() { return DM->vtb_DTL.Active() && !DM->vtb_DTL.IsEmpty(); }

void MakeCurrent(TF601_Sale& sale, QLineEdit* edit)
{
    sale.edt_Curr1 = edit;
    edit->setFocus();
    edit->selectAll();
}

TRun ChooseTable(TF601_Sale& sale)
{
    if (!F604_Table)
        return TRun::Stopped;
    DM->ps_kyty.clear();
    if (ShowModal(F604_Table) == kParked) {
        DM->ItemClear(false, false);   // the counter goes on with an empty bill
        return TRun::Done;
    }
    if (!HasLines())
        return TRun::Done;
    if (Word() == u"item_card") {
        sale.lf_showwindow_card();
        sale.lf_recompute_complex();
        sale.card_Cal->show();
        sale.card_Cal->raise();
        MakeCurrent(sale, sale.edt_CardInfo);
        sale.pgc_Btns1->setCurrentIndex(1);
        sale.pgc_Btns2->setCurrentIndex(1);
    } else if (Word() == u"item_cash") {
        sale.lf_showwindow_cash();
        MakeCurrent(sale, sale.edt_CashCust);
    }
    return TRun::Done;
}

// Asks again while the table's order cannot be stored; false when the staff
// give up (the bill stays on the screen).
template <class Store>
bool StoreUntilDone(Store store)
{
    while (!store())
        if (PosDialog(QStringLiteral("테이블 주문을 저장하지 못했습니다. 다시 저장하시겠습니까?\r\n"
                                     "(아니오: 주문 화면으로 돌아갑니다.)"),
                      dtYesNo)
            != mrYes)
            return false;
    return true;
}

TRun KeepTableOrder()
{
    TDM& dm = *DM;
    QCoreApplication::processEvents();
    const int floor = dm.vtb_MST.FieldByName(QStringLiteral("FL_NO")).AsInteger();
    const int table = dm.vtb_MST.FieldByName(QStringLiteral("TBL_NO")).AsInteger();
    if (F604_Table && F604_Table->PrintKitchenTickets)
        F604_Table->PrintKitchenTickets({floor, table});
    dm.vtb_DTL.SetFiltered(false);
    if (dm.vtb_DTL.IsEmpty() && dm.vtb_MST.FieldByName(QStringLiteral("RECVAMT")).AsCurrency() == Currency()) {
        if (!StoreUntilDone([&] { return dm.DelSales(qint8(floor), qint8(table)); }))
            return TRun::Stopped;
    } else if (!Paying() && !StoreUntilDone([&] { return dm.CloseSales(); })) {
        return TRun::Stopped;
    }
    dm.ItemClear(false, false);
    return TRun::Done;
}

}  // namespace

namespace SaleCommands {

TF601_Sale::TRun TableOrderCommand(TF601_Sale& sale)
{
    TVirtualTable& header = DM->vtb_MST;
    const bool counterBill = header.FieldByName(QStringLiteral("FL_NO")).AsInteger() == 0
        && header.FieldByName(QStringLiteral("TBL_NO")).AsInteger() == gConfig.PosID.toInt();
    return counterBill ? ChooseTable(sale) : KeepTableOrder();
}

}  // namespace SaleCommands
