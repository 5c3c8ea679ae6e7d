#include "screens/kitchen/KitchenTickets.h"

#include "config/MyConfig.h"
#include "controls/TavroTable.h"
#include "engine/uKV_DataModule.h"
#include "link/TerminalLink.h"
#include "platform/Log.h"
#include "receipts/EventCouponSlip.h"
#include "receipts/KitchenPrint.h"
#include "receipts/SeatMoveSlip.h"
#include "receipts/TableBill.h"
#include "screens/kitchen/KitchenPagePrinter.h"
#include "screens/kitchen/KitchenPreviewWindow.h"
#include "screens/sale/u601_Sale.h"
#include "screens/tables/TableOrders.h"
#include "screens/tables/u604_Table.h"
#include "platform/uKV_Common.h"

#include <QLabel>

#include <stdexcept>

namespace {

bool OnMap(int floor, int table)
{
    return floor >= 1 && floor <= TF604_Table::kFloors && table >= 1 && table <= TF604_Table::kTablesPerFloor;
}

// The tile's name; a table the map does not show prints as its numbers.
QString TableNameOf(int floor, int table)
{
    if (F604_Table && OnMap(floor, table))
        if (const TTavroTable* tile = F604_Table->Tile(floor, table))
            return tile->TableName();
    return QStringLiteral("%1-%2").arg(floor).arg(table);
}

qint8 RoundOption(QChar mode)
{
    if (!gConfig.PrOrdRcpt)
        return 0;
    return mode == u'3' ? 4 : 3;   // layout 3 prints its bill apart
}

// The sale screen's count of today's sales plus one: the order's number on
// the layouts that print one.
int NextOrderNo()
{
    if (!F601_Sale || !F601_Sale->lb_CustCount)
        return 0;
    const QString shown = F601_Sale->lb_CustCount->text().remove(u',').trimmed();
    return shown.isEmpty() ? 0 : shown.toInt() + 1;
}

void PrintRound(const TKitchenRound& round)
{
    const QChar mode = gConfig.PrCookeryMode;
    if (round.bakeryParking) {
        // A parked counter bill has no course visit: layout 7 prints the default
        // ticket, and layout 3 keeps the common option.
        const QChar layout = mode == u'7' ? QChar(u'0') : mode;
        PrintKitchenFromBill(*DM, layout, gConfig.PrOrdRcpt ? 3 : 0, &TableNameOf, NextOrderNo());
        return;
    }
    PrintKitchenFromBill(*DM, mode, RoundOption(mode), &TableNameOf, NextOrderNo());
    if (mode == u'7' && !round.pastSale)   // then the lines fired during this visit
        PrintCourseFireTicket(*DM, RoundOption(mode), &TableNameOf, NextOrderNo());
}

// A sub terminal's order prints from the database the terminals share: when
// this terminal's database does not hold the table's order, nothing would
// print, and the sub terminal hears of a failure.
bool PrintForSubTerminal(QChar mode, qint8 floor, qint8 table, qint8 option)
{
    try {
        if (!TableHasOrder(*DM, floor, table)) {
            UpdateLog(QStringLiteral("TF604_Table.PrintForSubTerminal Error:no order of table %1-%2 in this terminal's "
                                     "database; the shop's terminals must share one database")
                          .arg(floor)
                          .arg(table));
            return false;
        }
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF604_Table.PrintForSubTerminal Error:") + QString::fromUtf8(e.what()));
        return false;
    }
    return PrintSubTerminalOrder(*DM, mode, floor, table, option, &TableNameOf);
}

bool PrtChngTbl(qint16 aFromFn, qint16 aFromTn, qint16 aToFn, qint16 aToTn)
{
    try {
        const TTavroTable* from = F604_Table && OnMap(aFromFn, aFromTn) ? F604_Table->Tile(aFromFn, aFromTn) : nullptr;
        const TTavroTable* to = F604_Table && OnMap(aToFn, aToTn) ? F604_Table->Tile(aToFn, aToTn) : nullptr;
        if (!from || !to)
            throw std::runtime_error("the table map's tiles are not loaded");
        PrintSeatMoveSlip(from->TableName(), to->TableName());
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF604_Table.PrtChngTbl Error(%1,%2,%3,%4):").arg(aFromFn).arg(aFromTn).arg(aToFn).arg(aToTn)
                  + QString::fromUtf8(e.what()));
        return false;
    }
}

// An event runs today and the sale reaches its limit.
bool EventCouponDue()
{
    TVirtualTable& evt = DM->vtb_evt_coupon;
    if (!gConfig.CnChkSerIn || !evt.Active() || evt.IsEmpty())
        return false;
    if (evt.FieldByName(QStringLiteral("ECSTTM")).AsString() == u"2400")
        return false;
    const qint64 paid = DM->vtb_MST.FieldByName(QStringLiteral("BILL_AMT")).AsCurrency().wholeWon()
                      - DM->vtb_MST.FieldByName(QStringLiteral("PTAMT")).AsCurrency().wholeWon();
    return paid >= evt.FieldByName(QStringLiteral("ECLMTAMT")).AsInteger();
}

} // namespace

void InstallKitchenTickets(TF604_Table& table)
{
    static TKitchenPreviewWindow preview;
    InstallKitchenPreview(&preview);
    static TKitchenPagePrinter pages;
    InstallKitchenPagePrinter(&pages);
    table.PrintKitchenTickets = &PrintRound;
    gLinkPrinting.PrintKitchenRcpt = &PrintForSubTerminal;
    gLinkPrinting.PrtChngTbl = &PrtChngTbl;
}

void PrintAfterStoredSale(int orderNo)
{
    const qint8 option = gConfig.PrOrdRcpt ? 3 : 0;
    if (EventCouponDue())
        PrintEventRcpt_00(*DM, char(option));
    const QChar mode = gConfig.PrCookeryMode;
    if (mode == u'5')
        PrintKitchenFromBill(*DM, mode, option, &TableNameOf, NextOrderNo());
    if (!gConfig.PrBakeryKitchen)
        return;
    if (mode == u'8')
        PrintItemFlagTicket(*DM, option, &TableNameOf, orderNo);
    else
        PrintKitchenFromBill(*DM, mode, option, &TableNameOf, orderNo);
}

bool PrintTableBill(int floor, int table)
{
    return PrintTableBill(*DM, floor, table, TableNameOf(floor, table));
}

bool ResendSavedTickets(int floor, int table)
{
    if (gConfig.CnTcpTp == 1)
        return CM && SendTcpResendOrd(*CM, qint16(floor), qint16(table));
    return PrintKitchenFromSaved(*DM, gConfig.PrCookeryMode, qint8(floor), qint8(table), 1, &TableNameOf);
}

bool ResendKitchenTickets()
{
    const QChar mode = gConfig.PrCookeryMode;
    return PrintKitchenFromBill(*DM, mode, mode == u'5' ? 5 : 4, &TableNameOf, NextOrderNo());
}
