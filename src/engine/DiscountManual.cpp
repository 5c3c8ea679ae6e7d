// Discounts and free service given by hand from the discount page, on the
// bill's lines or on the lines set aside in the work copy. The money of each
// line follows from these settings when the line is priced.
#include "engine/LineEdits.h"
#include "engine/LinePricing.h"
#include "engine/uKV_DataModule.h"

#include <QList>

#include <exception>
#include <stdexcept>

namespace {

using TBookmark = TVirtualTable::TBookmark;

bool TakesDiscount(TVirtualTable& line)
{
    return !FieldOf(line, "CANCEL_ON").AsBoolean() && FieldOf(line, "DCP_ON").AsBoolean();
}

int Units(TVirtualTable& line)
{
    return WholeQuantity(FieldOf(line, "ITEM_QTY").AsFloat());
}

// Every row of the table, in order; the filter switched off.
QList<TBookmark> AllRows(TVirtualTable& table)
{
    table.SetFiltered(false);
    QList<TBookmark> rows;
    for (table.First(); !table.Eof(); table.Next())
        rows << table.GetBookmark();
    return rows;
}

// Goes to the row with the filter off: posting a bill line re-sums the bill,
// which may switch the course preview on again.
bool GoTo(TVirtualTable& table, TBookmark row)
{
    table.SetFiltered(false);
    return table.GotoBookmark(row);
}

class TControlsHeld {
public:
    explicit TControlsHeld(TVirtualTable& table) : m_table(table) { m_table.DisableControls(); }
    ~TControlsHeld() { m_table.EnableControls(); }
    TControlsHeld(const TControlsHeld&) = delete;
    TControlsHeld& operator=(const TControlsHeld&) = delete;

private:
    TVirtualTable& m_table;
};

// The walk that spreads what the cut left of an amount stops after this many
// line visits, whatever is left.
constexpr int kRemainderVisits = 1000;

} // namespace

bool TDM::DiscountItems(Currency acUnit, Currency acAmount, double afRatio, bool abSide)
{
    TVirtualTable& lines = abSide ? vtb_DTL : vtb_DSV;
    try {
        lines.SetFiltered(false);
        if (lines.IsEmpty())
            return false;
        TControlsHeld held(lines);
        const QList<TBookmark> rows = AllRows(lines);

        Currency base;
        QList<TBookmark> eligible;
        for (TBookmark row : rows) {
            GoTo(lines, row);
            if (!TakesDiscount(lines))
                continue;
            eligible << row;
            base += FieldOf(lines, "ITEM_PRICE").AsCurrency() * Units(lines);
        }
        if (acAmount != Currency() && base == Currency())
            throw std::domain_error("no line takes the amount");

        const bool discounted = acUnit != Currency() || acAmount != Currency() || afRatio != 0;
        Currency spread;
        for (TBookmark row : eligible) {
            GoTo(lines, row);
            const int q = Units(lines);
            const Currency price = FieldOf(lines, "ITEM_PRICE").AsCurrency();
            const Currency f = LinePricing::ServiceFactor(FieldOf(lines, "INCVAT_ON").AsBoolean());
            // The line's part of the amount, by its value, cut to whole won.
            const Currency share = acAmount == Currency() ? Currency() : (price * q * acAmount / base).truncWon();
            spread += share;
            const Currency ratePart = price * q * afRatio / 100 * f;
            const Currency gross = price * q * f;
            Currency amountPart = share;
            if (acUnit * q + amountPart + ratePart > gross)
                amountPart = gross - acUnit * q - ratePart;
            lines.Edit();
            FieldOf(lines, "DC_ON").SetAsBoolean(discounted);
            FieldOf(lines, "DC_RATIO").SetAsFloat(afRatio);
            FieldOf(lines, "DC_PRICE").SetAsCurrency(acUnit);
            FieldOf(lines, "DCAMT").SetAsCurrency(amountPart);
            // A bill line keeps DC_AMT as it stands while DC_ON is off: a
            // released discount takes it off itself.
            if (!discounted)
                FieldOf(lines, "DC_AMT").SetAsCurrency(Currency());
            lines.Post();
        }

        // What the cut left of the amount goes one won at a time to the
        // lines, from the first, round and round.
        Currency left = acAmount - spread;
        const Currency step = left > Currency() ? Currency(1) : Currency(-1);
        left = left > Currency() ? left : -left;
        for (int visit = 0; left > Currency() && !eligible.isEmpty() && visit < kRemainderVisits; ++visit) {
            GoTo(lines, eligible[visit % eligible.size()]);
            Currency gross = FieldOf(lines, "ITEM_PRICE").AsCurrency() * Units(lines);
            if (!abSide)
                gross = gross * LinePricing::ServiceFactor(FieldOf(lines, "INCVAT_ON").AsBoolean());
            const Currency amountPart = FieldOf(lines, "DCAMT").AsCurrency();
            if (gross > amountPart + step) {
                lines.Edit();
                FieldOf(lines, "DCAMT").SetAsCurrency(amountPart + step);
                lines.Post();
                left -= Currency(1);
            }
        }
        GoTo(lines, rows.last());
        return true;
    } catch (const std::exception& e) {
        LogOperationError("TDM.DiscountItems", e);
        return false;
    }
}

bool TDM::ServiceItems(bool abService, bool abSide)
{
    TVirtualTable& lines = abSide ? vtb_DTL : vtb_DSV;
    try {
        lines.SetFiltered(false);
        if (lines.IsEmpty())
            return false;
        const TBookmark current = lines.GetBookmark();
        {
            TControlsHeld held(lines);
            for (TBookmark row : AllRows(lines)) {
                GoTo(lines, row);
                lines.Edit();
                FieldOf(lines, "SV_ON").SetAsBoolean(abService);
                lines.Post();
            }
        }
        GoTo(lines, current);
        return true;
    } catch (const std::exception& e) {
        LogOperationError("TDM.ServiceItems", e);
        return false;
    }
}
