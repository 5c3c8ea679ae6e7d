#include "receipts/KitchenPrint.h"

#include "config/MyConfig.h"
#include "devices/PrintSpool.h"
#include "platform/Log.h"
#include "platform/SystemClock.h"

#include <stdexcept>

namespace {

IKitchenPreview* gKitchenPreview = nullptr;

void Queue(TMyPrintThread& thread, const QStringList& lines, int copies)
{
    thread.Count = qint8(qMin(copies, 127));
    if (!thread.StoreCaches(lines))
        throw std::runtime_error("the print thread of " + thread.PortName().toStdString() + " has stopped");
    thread.Start();
}

// A kitchen printer that can take a ticket: a port setting longer than three
// characters and a print thread with a port.
TMyPrintThread* KitchenPrinter(int n)
{
    if (gConfig.PeCookeryPort[n - 1].length() <= 3)
        return nullptr;
    TMyPrintThread* thread = gCookeryThread[n];
    return thread && !thread->PortName().isEmpty() ? thread : nullptr;
}

TKitchenCopies NodeCopies()
{
    if (gConfig.PrCookeryNode == u'1')
        return {1, 0};
    if (gConfig.PrCookeryNode == u'2')
        return {0, 1};
    return {1, 1};
}

QString Orderer()
{
    return gConfig.CurrCasherName.isEmpty() ? gConfig.CnUserName : gConfig.CurrCasherName;
}

QString LayoutName(QChar mode)
{
    return mode >= u'1' && mode <= u'8' ? QString(mode) : QStringLiteral("default");
}

// The layout to print with; a mode this till lacks is logged once per call.
TKitchenLayout LayoutFor(QChar mode)
{
    if (TKitchenLayout layout = KitchenLayoutOf(mode))
        return layout;
    UpdateLog(QStringLiteral("주방주문서: %1번 양식이 없어 기본 양식으로 출력합니다.").arg(LayoutName(mode)));
    return &KitchenDefaultLayout;
}

} // namespace

IKitchenPreview* KitchenPreview()
{
    return gKitchenPreview;
}

void InstallKitchenPreview(IKitchenPreview* preview)
{
    gKitchenPreview = preview;
}

TKitchenLayout KitchenLayoutOf(QChar mode)
{
    if (mode < u'1' || mode > u'8')
        return &KitchenDefaultLayout;
    if (mode == u'1')
        return &KitchenLayout1;
    if (mode == u'2')
        return &KitchenLayout2;
    if (mode == u'5')
        return &KitchenLayout5;
    return nullptr;
}

TKitchenLayoutSettings KitchenLayoutSettings()
{
    return {gConfig.startbell != 0 || gConfig.endbell != 0, gConfig.PrBakeryKitchen, gConfig.PosMode == u'4',
            gConfig.PosMode == u'3'};
}

void HandOverKitchen(const TKitchenPrintout& printout, int option, TKitchenCopies copies)
{
    if (printout.ticketsAtCounter) {
        if (option == 6)
            return;
        if (!gReceiptThread)
            throw std::runtime_error("the receipt printer is not started");
        for (const auto& [n, ticket] : printout.tickets)
            Queue(*gReceiptThread, ticket, copies.kitchen);
        return;
    }
    if (printout.printStore && copies.store > 0 && ((printout.storeLines > 0 && option < 4) || option == 6)) {
        if (!gReceiptThread)
            throw std::runtime_error("the receipt printer is not started");
        Queue(*gReceiptThread, printout.store, copies.store);
    }
    if (copies.kitchen <= 0 || option == 6)
        return;
    for (const auto& [n, ticket] : printout.tickets)
        if (TMyPrintThread* thread = KitchenPrinter(n))
            Queue(*thread, ticket, 1);   // one copy, whatever was chosen
}

bool PrintKitchenFromBill(TDM& dm, QChar mode, qint8 aOption, const TTableNameOf& tableName, int orderNo)
{
    if (!gConfig.PrCookery)
        return true;
    try {
        TKitchenOrder order = KitchenOrderFromBill(dm, aOption, tableName, Clock().now());
        order.orderNo = orderNo;
        order.orderer = Orderer();
        const TKitchenPrintout printout = LayoutFor(mode)(order, aOption, KitchenLayoutSettings());
        if (printout.ticketsAtCounter && printout.tickets.empty())
            return false;   // nothing for the kitchen
        TKitchenCopies copies = NodeCopies();
        if (gConfig.PrPreview) {
            if (IKitchenPreview* preview = KitchenPreview()) {
                const QStringList first = printout.tickets.empty() ? QStringList() : printout.tickets.begin()->second;
                copies = preview->PreviewKitchen(printout.store, first, copies).value_or(TKitchenCopies{});
            }
        }
        if (printout.ticketsAtCounter)   // the preview only shows them
            copies = {0, gConfig.countbill};
        HandOverKitchen(printout, aOption, copies);
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF604_Table.PrintKitcheRcpt Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}

bool PrintKitchenFromSaved(TDM& dm, QChar mode, qint8 aFl_No, qint8 aTbl_No, qint8 aOption,
                           const TTableNameOf& tableName)
{
    try {
        TKitchenOrder order = KitchenOrderFromSaved(dm, aFl_No, aTbl_No, aOption, tableName, Clock().now());
        order.orderer = Orderer();
        HandOverKitchen(LayoutFor(mode)(order, aOption, KitchenLayoutSettings()), aOption, {1, 1});
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF604_Table.PrintKitcheRcpt2 Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}
