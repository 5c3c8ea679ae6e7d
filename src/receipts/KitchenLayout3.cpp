// Layouts 3 and 6: merged lines, the store copy on the receipt printer with
// the order number (or bell) large and reversed, the kitchen tickets drawn on
// system printers, so they carry no printer command bytes.
#include "receipts/KitchenLayout.h"

#include "platform/TextHelpers.h"
#include "receipts/KitchenMerge.h"

namespace {

constexpr int kWidth = 42;
using KitchenText::kCountHead;
using KitchenText::kPriceHead;
const QString kNormalOn = QStringLiteral("\x1b!") + QChar(0);
const QString kDoubleOn = QStringLiteral("\x1b!\x10");
// The literal is split because in "\x1dB" the B would be read as another hex digit. GS B 1 turns
// white-on-black print on, GS B 0 turns it off.
const QString kReverseOn = QStringLiteral("\x1d" "B\x01");
const QString kReverseOff = QStringLiteral("\x1d" "B") + QChar(0);

QString Pad(const QString& text)
{
    return strPadC(text, kWidth);
}

// One print of either layout; six selects layout 6. It holds the order and the settings by
// reference, so it must not outlive the call, and both callers fill it by position, so the order
// of the fields matters.
struct TLayout {
    bool six = false;
    const TKitchenOrder& order;
    int option;
    const TKitchenLayoutSettings& settings;

    bool Saved() const { return order.saved; }
    QString OrderNo() const { return QString::number(order.orderNo); }

    // The order of the tests decides: bill, then saved order, then resend; only an unsaved order
    // that passes all three gets a numbered title. A saved order counts as resent for option 1
    // alone, so option 5 shows the plain title.
    QStringList StoreTitle() const
    {
        using namespace KitchenText;
        if (IsBill(option))
            return {kNormalOn + Pad(QStringLiteral("계  산  서"))};
        if (Saved())
            return {Pad(option == 1 ? QStringLiteral("매장 주문서(재전송)") : QStringLiteral("매장 주문서"))};
        if (IsResend(option))
            return {Pad(kNormalOn + kDoubleOn + QStringLiteral("매장 주문서(재전송)"))};
        if (six) {
            QStringList out{Pad(kNormalOn + kDoubleOn + QStringLiteral("매장 주문서 (순번:") + OrderNo() + u')')};
            // Reverse print is switched off and double height set again right behind the bell, so
            // the lines below do not come out white on black.
            if (settings.bellRange)
                out << Pad(kReverseOn + QStringLiteral("벨번호 :") + order.bell + kReverseOff + kDoubleOn);
            return out;
        }
        return {KitchenMerge::NumberedStoreTitle(order, settings.bellRange)};
    }

    // In layout 3 the bell takes the place of an unsaved order's number, while layout 6 shows
    // both, with the bell on a second line. Only a saved order's title tells a resend apart.
    QStringList KitchenTitle() const
    {
        using namespace KitchenText;
        const QString bell = QStringLiteral("     벨번호 :   ") + order.bell;
        if (Saved()) {
            const QString title = option == 1 ? QStringLiteral("[주방 주문서(재전송)]") : QStringLiteral("[주방 주문서]");
            return {Pad(settings.bellRange ? title + bell : title)};
        }
        if (six) {
            if (settings.bellRange)
                return {Pad(QStringLiteral("[주방 주문서] - 순번:  ") + OrderNo()),
                        Pad(QStringLiteral("벨번호 :") + order.bell)};
            return {Pad((IsBill(option) ? QStringLiteral("[주방 주문서] 순번: ") : QStringLiteral("[주방 주문서] 순번:  "))
                        + OrderNo())};
        }
        if (settings.bellRange)
            return {Pad(QStringLiteral("[주방 주문서]") + bell)};
        return {Pad(IsNewRound(option) ? QStringLiteral("[주방 주문서] 순번:  ") + OrderNo() : QStringLiteral("[주방 주문서]"))};
    }

    // Layout 6 leaves the guest line out only for an unsaved order.
    bool Guests() const { return !six || Saved(); }
    bool TableShown(bool storeCopy) const
    {
        const bool newRound = KitchenText::IsNewRound(option);
        // The table line is missing only in layout 6, for an unsaved order with the counter
        // kitchen set: the tickets then go without it, and the store copy loses it for options 0
        // and 4.
        return Saved() || !six || !settings.bakeryKitchen || (storeCopy && !newRound);
    }

    QStringList StoreHead() const
    {
        using namespace KitchenText;
        QStringList out = StoreTitle();
        if (TableShown(true))
            out << TableLine(order);
        out << TimeLine(order);
        if (!IsBill(option)) {
            if (Guests())
                out << GuestLine(order);
            // A saved order names its orderer on a resend (1 and 5), an unsaved one on a new round
            // (0 and 4).
            const bool withOrderer = Saved() ? IsResend(option) : IsNewRound(option);
            if (withOrderer)
                out << OrdererLine(order);
        }
        out << QString(kWidth, u'=') << (IsBill(option) ? kPriceHead : kCountHead) << QString(kWidth, u'-');
        return out;
    }

    QStringList KitchenHead() const
    {
        using namespace KitchenText;
        QStringList out = KitchenTitle();
        if (TableShown(false))
            out << TableLine(order);
        out << TimeLine(order);
        if (Guests())
            out << GuestLine(order);
        out << OrdererLine(order) << QString(kWidth, u'=') << kCountHead << QString(kWidth, u'-');
        return out;
    }

    // "취소", "포장", then the first round's word or "추가".
    QString State(const TKitchenLine& line, const QString& firstWord) const
    {
        // The first match wins: a cancelled take-out line of a later round reads "취소".
        if (line.cancelled)
            return QStringLiteral("취소");
        if (line.takeOut)
            return QStringLiteral("포장");
        if (!order.firstRound)
            return QStringLiteral("추가");
        return six || Saved() ? QStringLiteral("New") : firstWord;
    }

    int Group(const TKitchenLine& line) const { return six ? line.storeGroup : line.seq; }

    // The bill in memory prints the current round's lines (a resend: those
    // sent before); a saved order prints what it selected.
    bool Selected(const TKitchenLine& line) const
    {
        return Saved() || KitchenText::IsResend(option) || line.closeNo == 0;
    }

    bool OnBill(const TKitchenLine& line) const
    {
        // For an unsaved order layout 3 drops the fraction first, so 0.5 becomes 0 and stays off
        // the bill, while 1.5 becomes 1 and is listed. Layout 6 and saved orders list 0.5 as well.
        return six || Saved() ? line.qty > 0 : qint64(line.qty) > 0;
    }

    TKitchenPrintout Print() const
    {
        using namespace KitchenText;
        const bool bill = IsBill(option);
        TKitchenMergeBuffer kitchen, store;
        TKitchenPrintout printout;
        for (const TKitchenLine& line : order.lines) {
            if (!Selected(line))
                continue;
            // Selected has already dealt with the rounds, so the cook flag alone decides here. The
            // bill's quantity test comes later and does not hold a line back from the kitchen.
            if (line.cook)
                kitchen.Add(KitchenMerge::Row(order, line, State(line, QStringLiteral("@New")), line.Printer(),
                                              Group(line), settings.restaurant));
            if (bill && !OnBill(line))
                continue;
            ++printout.storeLines;
            store.Add(KitchenMerge::Row(order, line, bill ? QString() : State(line, QStringLiteral("@@New")), 1,
                                        Group(line), settings.restaurant));
        }

        printout.store = StoreHead();
        KitchenMerge::AddStoreRows(printout.store, store, bill);
        if (printout.storeLines > 0)
            printout.store << StoreClosing(order, option);
        if (!Saved())
            printout.store << kNormalOn;

        KitchenMerge::AddTicketRows(printout.tickets, kitchen, KitchenHead());
        // Put together from the memos and a rule, not with KitchenClosing, because that ends with
        // the normal-print command and these tickets are drawn as pages.
        const QStringList closing = KitchenText::KitchenMemos(order) << QString(kWidth, u'=');
        for (auto& [printer, ticket] : printout.tickets)
            ticket << closing;

        printout.pages = TKitchenPageFont{QStringLiteral("Korean1x2"), 13, false};
        printout.copies = TKitchenPrintout::Copies::Settings;
        printout.repeatKitchenCopies = six && !Saved();
        return printout;
    }
};

} // namespace

TKitchenPrintout KitchenLayout3(const TKitchenOrder& order, int option, const TKitchenLayoutSettings& settings)
{
    return TLayout{false, order, option, settings}.Print();
}

TKitchenPrintout KitchenLayout6(const TKitchenOrder& order, int option, const TKitchenLayoutSettings& settings)
{
    return TLayout{true, order, option, settings}.Print();
}
