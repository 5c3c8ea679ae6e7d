#pragma once
// Printing the kitchen tickets: the order's data in the layout of the
// kitchen-ticket mode (gConfig.PrCookeryMode), handed to the print spool: the
// store copy to the receipt printer, each ticket to its kitchen printer.
//
// From the bill in memory (a round being closed, a counter sale): nothing
// when kitchen printing is off (gConfig.PrCookery); gConfig.PrCookeryNode
// chooses the copies ("1" store only, "2" kitchen only, else both) and the
// preview (gConfig.PrPreview) may change them. From a saved order (a resend,
// a sub terminal's request): one store copy and one of each ticket.
//
// Each returns true when the lines were handed over, false after a failure,
// which is logged: "TF604_Table.PrintKitcheRcpt Error:" + message (modes 1
// and 4: "TF604_Table.PrintKitcheRcpt1 Error:"), the saved order's
// "TF604_Table.PrintKitcheRcpt2 Error:" (mode 7: "TF604_Table.PrintKitcheRcpt
// 171 Error:", one blank before 171). A kitchen printer whose port
// setting is 3 characters or shorter, or that has no print thread, gets
// nothing and the others print.
#include "receipts/KitchenLayout.h"

#include <QChar>

#include <optional>

class TDM;

// What the preview asks the staff: the copies of the store copy and of the
// tickets, or nothing printed (nullopt).
struct TKitchenCopies {
    int store = 0;
    int kitchen = 0;
};
class IKitchenPreview {
public:
    virtual ~IKitchenPreview() = default;
    virtual std::optional<TKitchenCopies> PreviewKitchen(const QStringList& store, const QStringList& ticket,
                                                         TKitchenCopies preset) = 0;
};
// The installed window; none installed: printed with the counted copies.
IKitchenPreview* KitchenPreview();
void InstallKitchenPreview(IKitchenPreview* preview);

// A system printer that draws a ticket as a page: the printer at position
// (0 the first) of the system's list, the lines in the font given. Throws
// std::runtime_error when there is no such printer or the job fails.
class IKitchenPagePrinter {
public:
    virtual ~IKitchenPagePrinter() = default;
    virtual void PrintPage(int position, const TKitchenPageFont& font, const QStringList& lines) = 0;
};
IKitchenPagePrinter* KitchenPagePrinter();
void InstallKitchenPagePrinter(IKitchenPagePrinter* printer);
// The position a kitchen printer's port setting chooses: its characters
// from the fourth on as a whole number ("COM5" is 5), 0 when they are none.
int PagePrinterPosition(const QString& port);

// The layout of a kitchen-ticket mode ('1' to '7'; anything else, and "8"
// outside a counter sale's end, the default).
using TKitchenLayout = TKitchenPrintout (*)(const TKitchenOrder&, int option, const TKitchenLayoutSettings&);
TKitchenLayout KitchenLayoutOf(QChar mode);

// The bill in memory in the layout of mode; orderNo: the kitchen order
// number of a counter sale (0 for a table).
bool PrintKitchenFromBill(TDM& dm, QChar mode, qint8 aOption, const TTableNameOf& tableName, int orderNo = 0);
// Layout 7's course fire ticket: the lines of the bill marked to fire
// during this visit; nothing when none is.
bool PrintCourseFireTicket(TDM& dm, qint8 aOption, const TTableNameOf& tableName, int orderNo = 0);
// Mode "8"'s item-flag ticket of a counter sale: the lines go to the counter
// and the kitchen as their items' flags say; false, unlogged, when no line's
// item is flagged.
bool PrintItemFlagTicket(TDM& dm, qint8 aOption, const TTableNameOf& tableName, int orderNo);
// The saved open order of a table in the layout of mode.
bool PrintKitchenFromSaved(TDM& dm, QChar mode, qint8 aFl_No, qint8 aTbl_No, qint8 aOption,
                           const TTableNameOf& tableName);

// A sub terminal's request over the link (CKPRC): the saved order of its
// table in the layout of modes 1 to 4 (3 and 4 drawn on this terminal's
// system printers), the default layout for any other mode.
bool PrintSubTerminalOrder(TDM& dm, QChar mode, qint8 aFl_No, qint8 aTbl_No, qint8 aOption,
                           const TTableNameOf& tableName);

// The settings of the layouts (bell range, counter kitchen).
TKitchenLayoutSettings KitchenLayoutSettings();
// The copies of a printout by its rule and gConfig.PrCookeryNode; a saved
// order's (fromBill false) are not asked of the preview or the node setting.
TKitchenCopies KitchenCopies(const TKitchenPrintout& printout, bool fromBill);
// Hands a printout to the spool with these copies, tickets drawn as pages to
// the system printers; throws std::runtime_error when a printer's thread
// refuses the lines (it has stopped) or a page cannot be printed.
void HandOverKitchen(const TKitchenPrintout& printout, int option, TKitchenCopies copies);
