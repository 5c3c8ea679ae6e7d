// Layout 7 for restaurants that serve in courses, and its course fire ticket.
// Every kitchen line goes to kitchen printers 1 to 4; the tickets are drawn
// on system printers. A course mark on a line draws a rule under it.
#include "receipts/KitchenLayout.h"

#include "platform/TextHelpers.h"
#include "receipts/KitchenMerge.h"

namespace {

constexpr int kWidth = 42;
constexpr int kCoursePrinters = 4;
using KitchenText::kCountHead;
using KitchenText::kPriceHead;
// The zero byte is part of the command, so the string is three characters long and takes up width
// wherever it is padded together with text.
const QString kNormalOn = QStringLiteral("\x1b!") + QChar(0);
const QString kDoubleOn = QStringLiteral("\x1b!\x10");
const QString kHeavyRule = QString(8, QChar(0x2501));   // ━ × 8
// WithBanner searches finished tickets for exactly this text, so a kitchen title that should be
// able to carry a banner must contain it unchanged.
const QString kTitle = QStringLiteral("[주방 주문서]");

QString BoxTop()
{
    return QChar(0x250F) + QString(11, QChar(0x2501)) + QChar(0x2513);
}

QString BoxBottom()
{
    return QChar(0x2517) + QString(11, QChar(0x2501)) + QChar(0x251B);
}

// The number of marks balances the word's length: 4 marks with 추가 give 1+4+2+2+2+4+1 = 16
// characters, and 3 marks with 추가포장 give 1+3+2+4+2+3+1 = 16 as well.
QString BoxMiddle(QChar mark, int marks, const QString& word)
{
    const QString side(marks, mark);
    return QChar(0x2503) + side + QStringLiteral("  ") + word + QStringLiteral("  ") + side + QChar(0x2503);
}

// A total of 0 falls back on the sum: guests 0, men 2 and women 3 print as 5.
QString Guests(const TKitchenOrder& order)
{
    return QString::number(order.guests != 0 ? order.guests : order.men + order.women);
}

QString Rule(int width, QChar c)
{
    return QString(width, c);
}

enum class TForm { Round, Resend, Fire };

// One set of methods serves three forms: a new round, the resend of a saved order and the fire
// ticket. The order and settings are held by reference, so both must outlive the object; the
// callers below run Print on a temporary within one expression.
struct TLayout7 {
    TForm form;
    const TKitchenOrder& order;
    int option;
    const TKitchenLayoutSettings& settings;

    // Depends on the form, not on order.saved, so a fire ticket counts as unsaved whatever its
    // order says.
    bool Saved() const { return form == TForm::Resend; }
    QString Bell() const { return QStringLiteral("     벨번호 :   ") + order.bell; }

    QString StoreTitle() const
    {
        using namespace KitchenText;
        // The command stands outside the padding here, so only the words are centred. In the
        // resend title below, the six command characters are inside and count as columns.
        if (IsBill(option))
            return kNormalOn + strPadC(QStringLiteral("계  산  서"), kWidth);
        if (IsResend(option))
            return strPadC(kNormalOn + kDoubleOn + QStringLiteral("매장 주문서(재전송)"), kWidth);
        return KitchenMerge::NumberedStoreTitle(order, settings.bellRange);
    }

    QStringList KitchenTitle() const
    {
        using namespace KitchenText;
        // A bell range is tested first, so the bell title also takes the place of the fire box and
        // of the order number.
        if (settings.bellRange)
            return {strPadC(kTitle + Bell(), kWidth)};
        if (form == TForm::Fire && IsNewRound(option))
            return {strPadC(BoxTop(), 34), strPadC(BoxMiddle(QChar(0x2606), 4, QStringLiteral(" Fire ")), 34),
                    strPadC(BoxBottom(), 34)};
        if (form == TForm::Round && IsNewRound(option))
            return {strPadC(kTitle + QStringLiteral(" 순번:  ") + QString::number(order.orderNo), kWidth)};
        return {strPadC(kTitle, kWidth)};
    }

    QStringList StoreHead() const
    {
        using namespace KitchenText;
        QStringList out{StoreTitle(), TableLine(order)};
        if (!(form == TForm::Fire && IsBill(option)))   // the fire ticket's bill: the table only
            out << TimeLine(order);
        // Only a new round names the orderer. The resend form leaves out the guest count that the
        // other two add.
        if (IsNewRound(option)) {
            if (form == TForm::Round)
                out << KitchenText::OrdererLine(order) + QStringLiteral("인원: ") + Guests(order);
            else if (form == TForm::Resend)
                out << KitchenText::OrdererLine(order);
            else
                out << FireOrderer();
        }
        // The resend's order form opens with a 26-column rule; Print shortens the closing rule to
        // match.
        const int firstRule = Saved() && !IsBill(option) ? 26 : kWidth;
        out << Rule(firstRule, u'=') << (IsBill(option) ? kPriceHead : kCountHead) << Rule(kWidth, u'-');
        return out;
    }

    // The padded widths 20 + 14 make 34 columns, the width in which the fire box is centred.
    QString FireOrderer() const
    {
        return strPadL(KitchenText::OrdererLine(order), 20) + strPadL(QStringLiteral("인원: ") + Guests(order), 14);
    }

    QStringList KitchenHead() const
    {
        using namespace KitchenText;
        QStringList out = KitchenTitle();
        out << TableLine(order);
        // The fire head stops here, without time or column heading; Print puts the order time at
        // the foot of the ticket instead.
        if (form == TForm::Fire)
            return out << FireOrderer() << kHeavyRule;
        out << TimeLine(order);
        if (form == TForm::Round)
            out << strPadL(QStringLiteral("    주  문   자 : "), 18) + strPadL(order.orderer, 10) + u' '
                       + strPadL(QStringLiteral("인원: ") + Guests(order), 10);
        else
            out << KitchenText::OrdererLine(order);
        return out << Rule(26, u'=') << kCountHead << Rule(kWidth, u'-');
    }

    // Cancelled outranks take-out. Apart from those two, only a resend gets a word on its rows; a
    // round says it in the banner.
    QString State(const TKitchenLine& line) const
    {
        if (line.cancelled)
            return QStringLiteral("취소");
        if (line.takeOut)
            return QStringLiteral("포장");
        if (!Saved())
            return QString();
        return order.firstRound ? QStringLiteral("New") : QStringLiteral("추가");
    }

    // The last line that sets a word wins. In a first round, a cancelled line followed by a plain
    // one leaves 취소, because the plain line changes nothing; in a later round the same pair ends
    // as 추가.
    void Banner(QString& kind, const TKitchenLine& line) const
    {
        if (line.cancelled)
            kind = QStringLiteral("취소");
        else if (line.takeOut)
            kind = QStringLiteral("추가포장");
        else if (!order.firstRound)
            kind = QStringLiteral("추가");
    }

    // The fire ticket takes its own list, order.fired, unfiltered. A round keeps only the lines
    // whose closeNo is 0, unless the option asks for a resend.
    std::vector<TKitchenLine> Lines() const
    {
        if (form == TForm::Fire)
            return order.fired;
        std::vector<TKitchenLine> lines;
        for (const TKitchenLine& line : order.lines)
            if (Saved() || KitchenText::IsResend(option) || line.closeNo == 0)
                lines.push_back(line);
        return lines;
    }

    QString KitchenBreak() const { return Saved() ? QString(14, QChar(0x2500)) : kHeavyRule; }
    QString StoreBreak() const { return QString(form == TForm::Round ? 15 : 14, QChar(0x2500)); }

    // Fills both merge buffers in one pass over the lines, then renders them. The heads and rows
    // must be in place before the closings, since AddTicketRows puts the head only on a ticket
    // that is still empty.
    TKitchenPrintout Print() const
    {
        using namespace KitchenText;
        const bool bill = IsBill(option);
        TKitchenMergeBuffer kitchen, store;
        TKitchenPrintout printout;
        QString banner;
        for (const TKitchenLine& line : Lines()) {
            // The group limits which lines may merge and also sets the order in which the rows
            // print.
            const int group = Saved() ? line.storeGroup : line.seq;
            if (line.cook) {
                // The line's own Printer() is not consulted. The printer is part of a row's
                // identity, so the four copies stay apart in the buffer.
                for (int printer = 1; printer <= kCoursePrinters; ++printer)
                    kitchen.Add(KitchenMerge::Row(order, line, State(line), printer, group, settings.restaurant));
                Banner(banner, line);
            }
            // The test comes after the kitchen rows, so a line with no positive quantity is left
            // off the bill but still reaches the kitchen.
            if (bill && line.qty <= 0)
                continue;
            ++printout.storeLines;
            // Printer 1 is a fixed value here, so store rows merge whatever printer a line belongs
            // to. The blank state on a bill also lets lines merge that differ only in being
            // cancelled, take-out or new.
            store.Add(KitchenMerge::Row(order, line, bill ? QString() : State(line), 1, group, settings.restaurant));
            // Called again so that a line that is not cooked can still set the banner, except on a
            // bill.
            if (!bill)
                Banner(banner, line);
        }
        if (form == TForm::Round)
            printout.banner = banner;

        printout.store = StoreHead();
        KitchenMerge::AddStoreRows(printout.store, store, bill, StoreBreak());
        if (printout.storeLines > 0) {
            QStringList closing = StoreClosing(order, option);
            // Only entries equal to the full 42-column rule are shortened; the rest of the shared
            // closing stays as it is.
            if (form != TForm::Round)
                for (QString& line : closing)
                    if (line == Rule(kWidth, u'='))
                        line = Rule(26, u'=');
            printout.store << closing;
        }
        printout.store << kNormalOn;

        KitchenMerge::AddTicketRows(printout.tickets, kitchen, KitchenHead(), KitchenBreak());
        QStringList closing = KitchenText::KitchenMemos(order);
        if (form == TForm::Resend)
            closing << Rule(26, u'=');
        if (form == TForm::Fire)
            closing << QStringLiteral("주 문 시 각 : ") + order.orderTime.toString(QStringLiteral("yyyy-MM-dd hh:mm"));
        // Runs after AddTicketRows, so only printers that received a row get a closing.
        for (auto& [printer, ticket] : printout.tickets)
            ticket << closing;

        // Setting pages makes HandOverKitchen draw the tickets through the page printer instead of
        // queueing them on the kitchen print threads.
        printout.pages = TKitchenPageFont{QStringLiteral("Korean1x2"), 13, false};
        printout.copies = form == TForm::Fire ? TKitchenPrintout::Copies::FireTicket : TKitchenPrintout::Copies::Settings;
        // A resend is drawn in a single pass; the other forms are repeated for the chosen number
        // of kitchen copies.
        printout.repeatKitchenCopies = !Saved();
        return printout;
    }
};

} // namespace

namespace KitchenText {

// Puts a box above the title of a finished ticket. A banner other than the three words, the empty
// one included, returns the ticket unchanged.
QStringList WithBanner(const QStringList& ticket, const QString& banner)
{
    QString middle;
    if (banner == u"추가")
        middle = BoxMiddle(QChar(0x25C7), 4, banner);
    else if (banner == u"추가포장")
        middle = BoxMiddle(QChar(0x25B3), 3, banner);
    else if (banner == u"취소")
        middle = BoxMiddle(QChar(0x2661), 4, banner);
    else
        return ticket;
    // The top edge is left unpadded because it takes the title's place in a line already centred,
    // while the lower two are centred here. The title returns last, so a line ending in "순번:  12"
    // becomes four lines, the fourth being the title with its number.
    const QString box = BoxTop() + QStringLiteral("\n") + strPadC(middle, kWidth) + QStringLiteral("\n")
                      + strPadC(BoxBottom(), kWidth) + QStringLiteral("\n") + kTitle;
    QStringList out;
    // replace() changes the string in place, hence the copy. A line without the title or a line
    // break comes through split() as one entry.
    for (const QString& line : ticket)
        out << QString(line).replace(kTitle, box).split(u'\n');
    return out;
}

} // namespace KitchenText

TKitchenPrintout KitchenLayout7(const TKitchenOrder& order, int option, const TKitchenLayoutSettings& settings)
{
    return TLayout7{order.saved ? TForm::Resend : TForm::Round, order, option, settings}.Print();
}

TKitchenPrintout KitchenFireTicket(const TKitchenOrder& order, int option, const TKitchenLayoutSettings& settings)
{
    return TLayout7{TForm::Fire, order, option, settings}.Print();
}
