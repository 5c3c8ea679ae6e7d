#pragma once
// The kitchen tickets' layouts: an order's data (KitchenTicket.h) becomes the
// store copy and one ticket per kitchen printer that has lines. Lines are
// measured in code page 949 bytes and may carry ESC/POS bytes (ESC ! n).
// Nothing here throws or reads a setting.
#include "receipts/KitchenTicket.h"

#include <map>
#include <optional>

// How a ticket is drawn on a system printer: the printer font standing for
// the kitchen printers' own (Korean1x2, Korean2x2), its size, and whether the
// text goes at once or line by line (a cut line then becomes the cut mark of
// the FontControl font).
struct TKitchenPageFont {
    QString family;
    int points = 13;
    bool lineByLine = false;
};

struct TKitchenPrintout {
    QStringList store;       // the store copy (or the bill)
    int storeLines = 0;      // order lines on the store copy
    // False when the store list is only for the preview (layout 1's item
    // tickets of lines without a kitchen printer).
    bool printStore = true;
    // The tickets print on the receipt printer (layout 5), not in the kitchen.
    bool ticketsAtCounter = false;
    // Nothing of the order is for this form (layout 5 without kitchen lines,
    // the item-flag ticket without a flagged item): nothing prints and the
    // printing reports false.
    bool printsNothing = false;
    // Printer number (1 to 20) to its ticket; only printers with lines.
    std::map<int, QStringList> tickets;
    // Set: the tickets are drawn pages on the system printers the kitchen
    // printers' port settings choose, not bytes on their ports.
    std::optional<TKitchenPageFont> pages;
    // How many copies: one of each (the default layouts), the store and
    // kitchen copy settings (PcCookOD, PcKitchenOD), those of the course
    // fire ticket (the kitchen setting only when PrCookeryNode is "3"), or
    // those of the item-flag ticket (the store setting unless PrCookeryNode
    // chooses one side, one kitchen copy).
    enum class Copies { OneEach, Settings, FireTicket, ItemFlag };
    Copies copies = Copies::OneEach;
    // The pass over the kitchen printers repeats for each kitchen copy
    // (1, 2, 3, 4, 1, 2, ...); otherwise each ticket prints once.
    bool repeatKitchenCopies = false;
    // The box put above the kitchen title when the ticket prints: "추가",
    // "추가포장", "취소"; empty: none.
    QString banner;
};

struct TKitchenLayoutSettings {
    bool bellRange = false;       // startbell or endbell set: the bell goes on the title
    bool bakeryKitchen = false;   // counter kitchen: a new round's store copy has no table line
    bool restaurant = false;      // restaurant terminal (PosMode "4"): merged names are narrower
    bool orderTerminal = false;   // café order terminal (PosMode "3"): layout 1 sends nothing to the kitchen
};

namespace KitchenText {
inline const QString kDoubleHeight = QStringLiteral("\x1b!\x10");
inline const QString kNormal = QStringLiteral("\x1b!") + QChar(0);
// The column heads of an order form and of a bill, 42 columns.
inline const QString kCountHead = QStringLiteral("  메뉴명                         수량 구분");
inline const QString kPriceHead = QStringLiteral("  메뉴명                  수량    금  액  ");
// " 취소", " 포장", " 신규" or " 추가".
QString Mark(const TKitchenOrder& order, const TKitchenLine& line);
// The quantity as IntCmStr writes it: whole, with thousands separators.
QString Quantity(double qty);
// "[주방 주문서]" or "[주방 주문서(재전송)]" (options 1 and 5), with the
// bell when a bell range is set and the order has one.
QString KitchenTitle(const TKitchenOrder& order, int option, bool bellRange);
bool IsResend(int option);
bool IsBill(int option);   // 3 and 6
bool IsNewRound(int option);   // 0 and 4
// The line goes on a kitchen ticket: a kitchen line, and with the bill of
// the bill in memory (option 3) only one not sent before, so that a round
// with its bill does not cook the earlier rounds again.
bool ToKitchen(const TKitchenOrder& order, const TKitchenLine& line, int option);

// The blocks the 42-column layouts share.
QString Rule(QChar c);
QString StoreTitle(int option);   // "매장 주문서", "매장 주문서(재전송)" or "계  산  서"
// The store copy's head: the title centred, a blank line, table, time and
// guests as the option has them, the column head between rules.
QStringList StoreHead(const TKitchenOrder& order, int option, const TKitchenLayoutSettings& settings,
                      const QString& title);
// After the store copy's lines: table memos (new round) or totals (bill).
QStringList StoreClosing(const TKitchenOrder& order, int option);
// A ticket's head: double height, the title as given (already centred),
// table, time and guests, the column head between rules.
QStringList KitchenHead(const TKitchenOrder& order, const QString& centredTitle);
// The table memos under a rule of "-" and " ** 주방메모 ** "; none without.
QStringList KitchenMemos(const TKitchenOrder& order);
// A ticket's end: the table memos, the closing rule, normal print.
QStringList KitchenClosing(const TKitchenOrder& order);
// The default layout's lines of one order line: item line (children
// indented when indentChild), memos (not for a cancelled line), cook type.
void AddOrderLine(QStringList& out, const TKitchenOrder& order, const TKitchenLine& line, bool indentChild);
QString TableLine(const TKitchenOrder& order);
QString TimeLine(const TKitchenOrder& order);
QString GuestLine(const TKitchenOrder& order);
QString OrdererLine(const TKitchenOrder& order);   // "    주  문   자 : " + the orderer
// The ticket as printed: the banner's box put before every kitchen title.
QStringList WithBanner(const QStringList& ticket, const QString& banner);
} // namespace KitchenText

// The default layout, 42 columns.
TKitchenPrintout KitchenDefaultLayout(const TKitchenOrder& order, int option, const TKitchenLayoutSettings& settings);
// Layout 1: one small ticket (21 columns) per kitchen line, each with its
// own head and a cut; a line without a kitchen printer becomes such a ticket
// on the store list, which is only shown in the preview; the bill (options 3
// and 6) is the store copy that prints.
TKitchenPrintout KitchenLayout1(const TKitchenOrder& order, int option, const TKitchenLayoutSettings& settings);
// Layout 5: the default layout's lines under other heads, for a shop whose
// kitchen order prints on the counter's receipt printer: every printer's
// ticket goes there; the store copy is only shown in the preview.
TKitchenPrintout KitchenLayout5(const TKitchenOrder& order, int option, const TKitchenLayoutSettings& settings);
// Layouts 3 and 6: the lines merged as layout 2, the store copy (order slip
// or bill, with the order or bell number large and reversed) on the receipt
// printer, the tickets drawn in Korean1x2 on system printers. Layout 6 has no
// guest line, orders by the store merge group and repeats the tickets per copy.
TKitchenPrintout KitchenLayout3(const TKitchenOrder& order, int option, const TKitchenLayoutSettings& settings);
TKitchenPrintout KitchenLayout6(const TKitchenOrder& order, int option, const TKitchenLayoutSettings& settings);
// Layout 4: a 21-column ticket per order line, drawn line by line in
// Korean2x2; lines without a kitchen printer as sections of the store copy.
TKitchenPrintout KitchenLayout4(const TKitchenOrder& order, int option, const TKitchenLayoutSettings& settings);
// Layout 7 (courses): every kitchen line on printers 1 to 4, drawn in
// Korean1x2, under a box when the round adds, adds take-out or cancels.
TKitchenPrintout KitchenLayout7(const TKitchenOrder& order, int option, const TKitchenLayoutSettings& settings);
// The course fire ticket printed after layout 7's: the lines marked to fire
// during this visit (order.fired), under the "Fire" box.
TKitchenPrintout KitchenFireTicket(const TKitchenOrder& order, int option, const TKitchenLayoutSettings& settings);
// The item-flag ticket of a counter sale (mode "8"): a line goes on the
// counter's store copy when its item is flagged for the counter printer and
// on its kitchen printer's ticket (drawn in Korean1x2) when its item is
// flagged for the kitchen (order.lines' flags, ReadItemFlags). Each line is
// decided by its own item. Without a flagged item it prints nothing.
TKitchenPrintout KitchenItemFlagTicket(const TKitchenOrder& order, int option, const TKitchenLayoutSettings& settings);
// Layout 2: the default layout with equal lines merged (same item, printer,
// cook type, state and parent in the same merge group) and their quantities
// added; a merged line shows the first line's memos.
TKitchenPrintout KitchenLayout2(const TKitchenOrder& order, int option, const TKitchenLayoutSettings& settings);
