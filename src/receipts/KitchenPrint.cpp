/*
 * Carries an order from its source to the printers: loads it from the bill in memory or from the
 * saved table, runs the mode's layout, settles the copies and hands the printout over.
 * HandOverKitchen then chooses between the receipt thread, the kitchen threads and drawn pages.
 * Failures below the two central print functions travel as exceptions, which those functions log
 * and turn into false. The preview and the page printer are shared pointers that must be installed
 * before they can be used.
 */
#include "receipts/KitchenPrint.h"

#include "config/MyConfig.h"
#include "devices/PrintSpool.h"
#include "platform/Log.h"
#include "platform/SystemClock.h"

#include <stdexcept>

namespace {

// Neither pointer is owned: nothing here deletes the object, so whoever installs it must keep it
// alive until it is replaced. Without a preview the step is skipped; without a page printer, a
// page that is due throws.
IKitchenPreview* gKitchenPreview = nullptr;
IKitchenPagePrinter* gKitchenPagePrinter = nullptr;

void Queue(TMyPrintThread& thread, const QStringList& lines, int copies)
{
    // Count is given a qint8, so larger numbers are capped first: 200 copies become 127 instead of
    // wrapping to a negative value.
    thread.Count = qint8(qMin(copies, 127));
    // The lines must be stored before Start; a refusal is raised as an error so that the caller
    // logs it.
    if (!thread.StoreCaches(lines))
        throw std::runtime_error("the print thread of " + thread.PortName().toStdString() + " has stopped");
    thread.Start();
}

// A kitchen printer that can take a ticket: a port setting longer than three
// characters and a print thread with a port.
TMyPrintThread* KitchenPrinter(int n)
{
    // The ports are indexed from 0 and the threads by printer number: printer 1 uses
    // PeCookeryPort[0] and gCookeryThread[1]. So n must be at least 1.
    if (gConfig.PeCookeryPort[n - 1].length() <= 3)
        return nullptr;
    TMyPrintThread* thread = gCookeryThread[n];
    return thread && !thread->PortName().isEmpty() ? thread : nullptr;
}

// The tickets drawn as pages, each pass over the printers in their order.
void PrintPages(const TKitchenPrintout& printout, int passes)
{
    // Passes are the outer loop, so two passes over printers 1 and 2 come out as 1, 2, 1, 2.
    for (int pass = 0; pass < passes; ++pass)
        for (const auto& [n, ticket] : printout.tickets) {
            const QString port = gConfig.PeCookeryPort[n - 1];
            if (port.length() <= 3)
                continue;
            // Checked only after the port, so a missing page printer is an error only when some
            // ticket really has to be drawn.
            if (!gKitchenPagePrinter)
                throw std::runtime_error("no system printer is set up");
            // pages is dereferenced without a test, so the caller must have checked that it is
            // set.
            gKitchenPagePrinter->PrintPage(PagePrinterPosition(port), *printout.pages,
                                           KitchenText::WithBanner(ticket, printout.banner));
        }
}

QString Orderer()
{
    return gConfig.CurrCasherName.isEmpty() ? gConfig.CnUserName : gConfig.CurrCasherName;
}

} // namespace

IKitchenPagePrinter* KitchenPagePrinter()
{
    return gKitchenPagePrinter;
}

void InstallKitchenPagePrinter(IKitchenPagePrinter* printer)
{
    gKitchenPagePrinter = printer;
}

// Skips the first three characters and reads the rest as a number: "COM4" gives 4. Text that is
// not a number, an empty rest or a negative value gives 0.
int PagePrinterPosition(const QString& port)
{
    bool ok = false;
    const int position = port.mid(3).toInt(&ok);
    return ok && position >= 0 ? position : 0;
}

// The order of the tests matters: the node settings '1' and '2' switch one side off before the
// rules for fire and item-flag tickets are looked at. With PcCookOD 2 and PcKitchenOD 3, an
// ordinary bill under any other node gets 2 and 3, and a fire ticket 2 and 1 unless the node is
// '3'.
TKitchenCopies KitchenCopies(const TKitchenPrintout& printout, bool fromBill)
{
    using TRule = TKitchenPrintout::Copies;
    const int store = printout.copies == TRule::OneEach ? 1 : gConfig.PcCookOD;
    // A saved order ignores the node setting and the kitchen copy setting.
    if (!fromBill)
        return {store, 1};
    const int kitchen = printout.copies == TRule::OneEach ? 1 : gConfig.PcKitchenOD;
    if (gConfig.PrCookeryNode == u'1')
        return {printout.copies == TRule::ItemFlag ? 1 : store, 0};
    if (gConfig.PrCookeryNode == u'2')
        return {0, printout.copies == TRule::ItemFlag ? 1 : kitchen};
    if (printout.copies == TRule::FireTicket && gConfig.PrCookeryNode != u'3')
        return {store, 1};
    if (printout.copies == TRule::ItemFlag)
        return {store, 1};
    return {store, kitchen};
}

IKitchenPreview* KitchenPreview()
{
    return gKitchenPreview;
}

void InstallKitchenPreview(IKitchenPreview* preview)
{
    gKitchenPreview = preview;
}

// Has a layout for any mode, so callers use the result without a null test.
TKitchenLayout KitchenLayoutOf(QChar mode)
{
    if (mode == u'1')
        return &KitchenLayout1;
    if (mode == u'2')
        return &KitchenLayout2;
    if (mode == u'3')
        return &KitchenLayout3;
    if (mode == u'4')
        return &KitchenLayout4;
    if (mode == u'5')
        return &KitchenLayout5;
    if (mode == u'6')
        return &KitchenLayout6;
    if (mode == u'7')
        return &KitchenLayout7;
    return &KitchenDefaultLayout;   // also "8", whose own ticket is a counter sale's
}

TKitchenLayoutSettings KitchenLayoutSettings()
{
    // The values are matched to the fields by position, so their order must follow the struct's
    // declaration. One non-zero end is enough to count as a bell range.
    return {gConfig.startbell != 0 || gConfig.endbell != 0, gConfig.PrBakeryKitchen, gConfig.PosMode == u'4',
            gConfig.PosMode == u'3'};
}

// Sends the finished printout to its devices and throws when one it needs is missing. Whatever was
// queued before the error stays queued, so a false result does not mean that nothing was printed.
void HandOverKitchen(const TKitchenPrintout& printout, int option, TKitchenCopies copies)
{
    // Counter tickets use only the receipt thread, and this branch returns before the store copy
    // is considered.
    if (printout.ticketsAtCounter) {
        if (option == 6)
            return;
        if (!gReceiptThread)
            throw std::runtime_error("the receipt printer is not started");
        for (const auto& [n, ticket] : printout.tickets)
            Queue(*gReceiptThread, ticket, copies.kitchen);
        return;
    }
    // Option 6 prints the store copy even without lines and, through the test further down,
    // nothing for the kitchen. Other options need at least one line and a value below 4.
    if (printout.printStore && copies.store > 0 && ((printout.storeLines > 0 && option < 4) || option == 6)) {
        if (!gReceiptThread)
            throw std::runtime_error("the receipt printer is not started");
        Queue(*gReceiptThread, printout.store, copies.store);
    }
    if (copies.kitchen <= 0 || option == 6)
        return;
    if (printout.pages) {
        PrintPages(printout, printout.repeatKitchenCopies ? copies.kitchen : 1);
        return;
    }
    // A printer without a usable port or thread is passed over silently; its ticket raises no
    // error.
    for (const auto& [n, ticket] : printout.tickets)
        if (TMyPrintThread* thread = KitchenPrinter(n))
            Queue(*thread, ticket, 1);   // one copy, whatever was chosen
}

namespace {

// The failure's log text of a mode's tickets from the bill in memory: the
// item tickets (1 and 4) have their own.
QString BillFailure(QChar mode)
{
    return mode == u'1' || mode == u'4' ? QStringLiteral("TF604_Table.PrintKitcheRcpt1 Error:")
                                        : QStringLiteral("TF604_Table.PrintKitcheRcpt Error:");
}

// failure: the log text before the message; withItemFlags: the layout
// decides by the items' flags in the item master.
bool PrintFromBill(TDM& dm, TKitchenLayout layout, qint8 aOption, const TTableNameOf& tableName, int orderNo,
                   const QString& failure, bool withItemFlags = false)
{
    // Kitchen printing switched off counts as success, so the caller sees no failure.
    if (!gConfig.PrCookery)
        return true;
    try {
        TKitchenOrder order = KitchenOrderFromBill(dm, aOption, tableName, Clock().now());
        order.orderNo = orderNo;
        order.orderer = Orderer();
        // The flags must be in the order before the layout runs, because the layout reads them to
        // choose the copies.
        if (withItemFlags)
            ReadItemFlags(dm, order);
        const TKitchenPrintout printout = layout(order, aOption, KitchenLayoutSettings());
        // Returns false without a log entry, unlike the failures caught below.
        if (printout.printsNothing)
            return false;
        TKitchenCopies copies = KitchenCopies(printout, true);
        if (gConfig.PrPreview) {
            if (IKitchenPreview* preview = KitchenPreview()) {
                // The tickets are sorted by printer number, so the preview gets that of the lowest
                // one. Its answer replaces the copies, and no answer leaves a default
                // TKitchenCopies.
                const QStringList first = printout.tickets.empty() ? QStringList() : printout.tickets.begin()->second;
                copies = preview->PreviewKitchen(printout.store, first, copies).value_or(TKitchenCopies{});
            }
        }
        // Has to follow the preview step, since it overrides the copies settled so far.
        if (printout.ticketsAtCounter)   // the preview only shows them
            copies = {0, gConfig.countbill};
        HandOverKitchen(printout, aOption, copies);
        return true;
    } catch (const std::exception& e) {
        UpdateLog(failure + QString::fromUtf8(e.what()));
        return false;
    }
}

} // namespace

// The mode picks both the layout and the log text used if printing fails.
bool PrintKitchenFromBill(TDM& dm, QChar mode, qint8 aOption, const TTableNameOf& tableName, int orderNo)
{
    return PrintFromBill(dm, KitchenLayoutOf(mode), aOption, tableName, orderNo, BillFailure(mode));
}

bool PrintCourseFireTicket(TDM& dm, qint8 aOption, const TTableNameOf& tableName, int orderNo)
{
    return PrintFromBill(dm, &KitchenFireTicket, aOption, tableName, orderNo, BillFailure(u'7'));
}

bool PrintItemFlagTicket(TDM& dm, qint8 aOption, const TTableNameOf& tableName, int orderNo)
{
    return PrintFromBill(dm, &KitchenItemFlagTicket, aOption, tableName, orderNo, BillFailure(u'8'), true);
}

// Prints a saved table's order again. Unlike the path from the bill, it does not consult
// PrCookery, shows no preview and does not look at printsNothing.
bool PrintKitchenFromSaved(TDM& dm, QChar mode, qint8 aFl_No, qint8 aTbl_No, qint8 aOption,
                           const TTableNameOf& tableName)
{
    try {
        TKitchenOrder order = KitchenOrderFromSaved(dm, aFl_No, aTbl_No, aOption, tableName, Clock().now());
        // An order without lines is treated as a failure: the throw lands in the catch below,
        // which logs it and returns false.
        if (order.lines.empty())
            throw std::runtime_error(
                QStringLiteral("nothing to print for table %1-%2").arg(aFl_No).arg(aTbl_No).toStdString());
        order.orderer = Orderer();
        const TKitchenPrintout printout = KitchenLayoutOf(mode)(order, aOption, KitchenLayoutSettings());
        HandOverKitchen(printout, aOption, KitchenCopies(printout, false));
        return true;
    } catch (const std::exception& e) {
        // Layout 7's resend logs a text of its own.
        UpdateLog((mode == u'7' ? QStringLiteral("TF604_Table.PrintKitcheRcpt 171 Error:")
                                : QStringLiteral("TF604_Table.PrintKitcheRcpt2 Error:"))
                  + QString::fromUtf8(e.what()));
        return false;
    }
}

bool PrintSubTerminalOrder(TDM& dm, QChar mode, qint8 aFl_No, qint8 aTbl_No, qint8 aOption,
                           const TTableNameOf& tableName)
{
    // Only modes 1 to 4 are kept. Mode '7', for example, becomes '0', for which KitchenLayoutOf
    // returns the default layout.
    const QChar layout = mode >= u'1' && mode <= u'4' ? mode : QChar(u'0');
    return PrintKitchenFromSaved(dm, layout, aFl_No, aTbl_No, aOption, tableName);
}
