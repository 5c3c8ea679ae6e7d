/*
 * Moves lines between the bill and vtb_KTFDT, spreads a discount over the lines held there and
 * recalculates each of them when it is posted. The public moves go through SetMove, which finds
 * the lines of a set, and then MoveRows, which joins or appends a line in the target and reduces
 * the source. DiscountItems writes the discount inputs, and vtb_KTFDTBeforePost derives the
 * amounts from them. The moves act on the current line of each table, so cursor position is part
 * of their contract. Totals, lowest price and item count are kept beside the table and feed
 * SamRadioButton, so units should enter and leave through MoveInOneUnit and MoveBackOneUnit when
 * it is used.
 */
#include "payment/MembershipDiscount.h"

#include "config/MyConfig.h"
#include "engine/FindRow.h"
#include "engine/LineEdits.h"
#include "platform/FieldLayout.h"
#include "platform/Log.h"
#include "platform/PosDialog.h"

#include <QList>

#include <cmath>
#include <stdexcept>

namespace {

using T = TFieldType;
using TBookmark = TVirtualTable::TBookmark;

// These names also decide what AppendCopy carries. A bill field missing here is not copied in, so
// a line moved out whole and appended to the bill again comes back without it.
void DefineDiscountTable(TVirtualTable& t)
{
    DefineFields(t, {
        {"FL_NO", T::Smallint}, {"TBL_NO", T::Smallint}, {"POS_NO", T::String, 2},
        {"ITEM_IDX", T::Integer}, {"ITEM_SEQ", T::Smallint}, {"ITEM_CODE", T::String, 6},
        {"ITEM_TYPE", T::String, 3}, {"ITEM_NAME", T::String, 40}, {"PARENTID", T::Integer},
        {"ITEM_PRICE", T::Currency}, {"ITEM_PRICE1", T::Currency}, {"ITEM_PRICE2", T::Currency},
        {"ITEM_PRICE3", T::Currency}, {"ITEM_QTY", T::Integer}, {"DV_QTY", T::Integer},
        {"DCAMT", T::Currency}, {"SV_ON", T::Boolean}, {"SVAMT", T::Currency},
        {"DC_ON", T::Boolean}, {"DC_RATIO", T::Float}, {"DC_PRICE", T::Currency},
        {"DC_AMT", T::Currency}, {"PT_ON", T::Boolean}, {"PT_PRICE", T::Integer},
        {"PT_RATIO", T::Float}, {"PT_AMT", T::Integer}, {"VAT_ON", T::Boolean},
        {"INCVAT_ON", T::Boolean}, {"COOK_ON", T::Boolean}, {"SET_ON", T::Boolean},
        {"PACK_ON", T::Boolean}, {"VOUCHER_ON", T::Boolean}, {"VOUCHER_ST", T::String, 20},
        {"VOUCHER_ED", T::String, 20}, {"VOUCHER_QTY", T::Integer}, {"SENT_SEQ", T::Smallint},
        {"SLAMT", T::Currency}, {"VTAMT", T::Currency}, {"TTAMT", T::Currency},
        {"ITEM_NICK", T::String, 40}, {"SECTION", T::Smallint}, {"CASHER", T::String, 8},
        {"COOKTYPE", T::String, 3}, {"SALE_FLAG", T::String, 1}, {"ORD_DT", T::DateTime},
        {"JOINITEM_ON", T::Boolean}, {"JOINITEM_CODE", T::Integer}, {"SERV_ON", T::Boolean},
        {"DISP_NAME", T::String, 45}, {"COOKMSG_SEQ", T::Smallint}, {"CMT1", T::String, 4},
        {"CMT2", T::String, 4}, {"DCP_ON", T::Boolean}, {"PTNDC", T::Currency},
        {"CANCEL_ON", T::Boolean}, {"USE_PT", T::Boolean}, {"CLOSE_NO", T::Smallint},
        {"CKDATE", T::DateTime}, {"CPNODE", T::Smallint}, {"CPCHON", T::Boolean},
        {"TPSEQ", T::Integer}, {"TMSEQ", T::Integer}});
}

// Which discount the copied line keeps.
enum class TKeep { Discount, NoDiscount };

// Read as a floating value because a weighed bill line has a fraction that an integer read would
// lose.
double Quantity(TVirtualTable& t)
{
    return FieldOf(t, "ITEM_QTY").AsFloat();
}

// Needs a record already in edit or append state; AddQuantity is the form that opens and posts the
// record itself.
void SetQuantity(TVirtualTable& t, double qty)
{
    FieldOf(t, "ITEM_QTY").SetAsFloat(qty);
}

// The post makes vtb_KTFDT recalculate the line's amounts for the new quantity.
void AddQuantity(TVirtualTable& t, double qty)
{
    t.Edit();
    SetQuantity(t, Quantity(t) + qty);
    t.Post();
}

// Appends to `to` the current line of `from` (the fields `to` has), with the
// quantity given and ITEM_SEQ after the last line.
void AppendCopy(TVirtualTable& from, TVirtualTable& to, double qty, TKeep keep)
{
    // Values are collected before Append, so a failing read does not leave a half-filled record in
    // the target.
    QList<std::pair<QString, QVariant>> values;
    // ITEM_SEQ and ITEM_QTY belong to the target line and are set separately below.
    for (const QString& name : to.FieldNames())
        if (from.HasField(name) && name != u"ITEM_SEQ" && name != u"ITEM_QTY")
            values.append({name, from.FieldByName(name).Value()});
    // Count plus one is a free number only while the target is numbered without gaps, which
    // RemoveLine maintains. Three lines give 4.
    const int seq = to.RecordCount() + 1;
    to.Append();
    for (const auto& [name, value] : values)
        to.FieldByName(name).SetValue(value);
    to.FieldByName(QStringLiteral("ITEM_SEQ")).SetAsInteger(seq);
    SetQuantity(to, qty);
    // Clears the inputs of the discount as well as its result DC_AMT, before the post. An input
    // left behind could bring the discount back at a later calculation.
    if (keep == TKeep::NoDiscount) {
        FieldOf(to, "DCAMT").SetAsCurrency(Currency());
        FieldOf(to, "DC_ON").SetAsBoolean(false);
        FieldOf(to, "DC_RATIO").SetAsFloat(0);
        FieldOf(to, "DC_PRICE").SetAsCurrency(Currency());
        FieldOf(to, "DC_AMT").SetAsCurrency(Currency());
    }
    to.Post();
}

// Removes the source's current line and closes the numbering behind it; the
// cursor goes to the line that now carries its number.
void RemoveLine(TVirtualTable& source)
{
    // Must be read before Delete, when the line still exists. Deleting 2 of 1, 2, 3 turns the old
    // 3 into 2, and that line becomes current.
    const int seq = FieldOf(source, "ITEM_SEQ").AsInteger();
    source.Delete();
    CloseNumberGap(source, QStringLiteral("ITEM_SEQ"), seq);
    source.Locate(QStringLiteral("ITEM_SEQ"), seq);
}

// A JOINITEM_CODE of 2 moves two units together; zero or a negative value means single units.
int Step(TVirtualTable& t)
{
    const int join = FieldOf(t, "JOINITEM_CODE").AsInteger();
    return join > 0 ? join : 1;
}

bool Whole(double qty)
{
    // Exact comparison without a tolerance: 2.0 is whole, 1.35 is not.
    return std::floor(qty) == qty;
}

// One move of `aItemIdx`'s kind from the source's current line (or all lines).
void MoveRows(TVirtualTable& source, TVirtualTable& target, int aItemIdx, bool toBill)
{
    if (!source.Active() || source.IsEmpty())
        return;
    // Tests the current line alone, also when all lines are to move.
    if (toBill && Quantity(source) <= 0)
        return;
    // Puts qty of the source's current line into the target. A line with the same ITEM_IDX just
    // grows and keeps its own discount fields; keep matters for an appended line. Either way the
    // target's cursor ends on the line that received the units.
    const auto into = [&](double qty, TKeep keep) {
        if (target.Locate(QStringLiteral("ITEM_IDX"), FieldOf(source, "ITEM_IDX").AsInteger()))
            AddQuantity(target, qty);
        else
            AppendCopy(source, target, qty, keep);
    };
    // Copies all lines first and deletes afterwards, since deleting during the walk would move the
    // cursor under it. Both exits must re-enable the controls of both tables.
    if (aItemIdx < 0) {
        source.DisableControls();
        target.DisableControls();
        try {
            source.First();
            while (!source.Eof()) {
                into(Quantity(source), TKeep::Discount);
                source.Next();
            }
            // Emptying from the end needs no renumbering, because no line remains.
            while (!source.IsEmpty()) {
                source.Last();
                source.Delete();
            }
        } catch (...) {
            source.EnableControls();
            target.EnableControls();
            throw;
        }
        source.EnableControls();
        target.EnableControls();
        return;
    }
    if (aItemIdx == 0) {
        into(Quantity(source), TKeep::Discount);
        RemoveLine(source);
        return;
    }
    const int unit = Step(source);
    // Must run before the source is reduced, as it reads the source's current line. Back in the
    // bill, a newly appended line from a step move starts without a discount, while the whole-line
    // and all-lines moves keep it.
    into(unit, toBill ? TKeep::NoDiscount : TKeep::Discount);
    // With a unit of 2, a quantity of 5 leaves 3, while a quantity of 2 removes the line instead
    // of leaving a zero.
    if (Quantity(source) <= unit) {
        RemoveLine(source);
    } else {
        source.Edit();
        SetQuantity(source, Quantity(source) - unit);
        source.Post();
    }
}

// A weighed line cannot be split into whole units.
bool RefuseWeighed(TVirtualTable& bill, int aItemIdx)
{
    // An empty bill is not a refusal; MoveRows then has nothing to do.
    if (bill.IsEmpty())
        return false;
    bool weighed = false;
    // When all lines are to move, a single weighed one stops the whole move before anything has
    // changed. FindRow answers 0 when no row matches.
    if (aItemIdx < 0)
        weighed = FindRow(bill, [](const TRecordView& row) { return !Whole(row.AsFloat(QStringLiteral("ITEM_QTY"))); }) != 0;
    else
        weighed = !Whole(Quantity(bill));
    if (weighed)
        PosDialog(QStringLiteral("무게로 판매한 품목은 KTF 할인으로 옮길 수 없습니다."), dtOK, 3000);
    return weighed;
}

using TRowMove = bool (TMembershipDiscount::*)(int);

// Applies rowMove to a single line or to a whole set. It climbs from a child to its parent, moves
// the parent, then the children, and stops at the first move that answers false.
bool SetMove(TMembershipDiscount& owner, TVirtualTable& source, int aItemIdx, TRowMove rowMove,
             const char* operation)
{
    try {
        // A move of all lines already includes the sets, and an empty table has no current line to
        // examine.
        if (aItemIdx < 0 || !source.Active() || source.IsEmpty())
            return (owner.*rowMove)(aItemIdx);
        const int parentId = FieldOf(source, "PARENTID").AsInteger();
        // PARENTID holds the parent's ITEM_IDX, and 0 means the line is no child. A child whose
        // parent is not in this table moves alone.
        if (parentId != 0) {
            if (!source.Locate(QStringLiteral("ITEM_IDX"), parentId))
                return (owner.*rowMove)(aItemIdx);
        } else if (!IsSetParent(source)) {
            return (owner.*rowMove)(aItemIdx);
        }
        // Bookmarks are taken before the first move, because that move may delete the parent's
        // line and renumber the rest.
        const QList<TBookmark> children = ChildLines(source, FieldOf(source, "ITEM_IDX").AsInteger());
        // The parent goes first. Each line computes its own step, so a child with a different
        // JOINITEM_CODE moves a different number of units.
        bool moved = (owner.*rowMove)(aItemIdx);
        // The children from the last one back.
        for (auto it = children.crbegin(); moved && it != children.crend(); ++it)
            if (source.GotoBookmark(*it))
                moved = (owner.*rowMove)(aItemIdx);
        return moved;
    } catch (const std::exception& e) {
        LogOperationError(operation, e);
        return false;
    }
}

Currency Gross(Currency price, int qty, bool incVat)
{
    // Lifts a price without VAT by 10% so that it compares with a discount in paid money: 1000
    // times 2 gives 2200, or 2000 when VAT is included.
    return incVat ? price * qty : price * qty * 1.1;
}

} // namespace

TMembershipDiscount::TMembershipDiscount(TVirtualTable& bill) : vtb_KTFDT(QStringLiteral("vtb_KTFDT")), bill_(bill)
{
    DefineDiscountTable(vtb_KTFDT);
    // Attached before Open, so no post can bypass the calculation. The handler captures this,
    // which ties the table to this object's address.
    vtb_KTFDT.BeforePost = [this](TVirtualTable& t) { vtb_KTFDTBeforePost(t); };
    vtb_KTFDT.Open();
}

bool TMembershipDiscount::PartToDtl(int aItemIdx)
{
    return SetMove(*this, bill_, aItemIdx, &TMembershipDiscount::PartToDtlA, "TDM.PartToDtl");
}

bool TMembershipDiscount::DtlToPart(int aItemIdx)
{
    return SetMove(*this, vtb_KTFDT, aItemIdx, &TMembershipDiscount::DtlToPartA, "TDM.DtlToPart");
}

bool TMembershipDiscount::PartToDtlA(int aItemIdx)
{
    try {
        // Tested ahead of MoveRows, so a refused line leaves both tables as they were. For a set
        // the test repeats on each line.
        if (RefuseWeighed(bill_, aItemIdx))
            return false;
        MoveRows(bill_, vtb_KTFDT, aItemIdx, false);
        return true;
    } catch (const std::exception& e) {
        LogOperationError("TDM.PartToDtlA", e);
        return false;
    }
}

bool TMembershipDiscount::DtlToPartA(int aItemIdx)
{
    try {
        // No weighed test is needed in this direction, since ITEM_QTY of the discount table is an
        // integer field. A move that finds nothing to do still answers true.
        MoveRows(vtb_KTFDT, bill_, aItemIdx, true);
        return true;
    } catch (const std::exception& e) {
        LogOperationError("TDM.DtlToPart", e);
        return false;
    }
}

void TMembershipDiscount::DTLAllTableGO()
{
    TVirtualTable& t = vtb_KTFDT;
    if (t.IsEmpty() || Quantity(t) <= 0)
        return;
    t.DisableControls();
    bill_.DisableControls();
    for (t.First(); !t.Eof(); t.Next()) {
        const int idx = FieldOf(t, "ITEM_IDX").AsInteger();
        const qint64 discount = FieldOf(t, "DC_AMT").AsCurrency().wholeWon();
        // Compares the calculated discount in whole won besides the item. A table line with DC_AMT
        // 1500 does not join a bill line of the same item with 0; it becomes a line of its own.
        const int row = FindRow(bill_, [&](const TRecordView& r) {
            return r.AsInteger(QStringLiteral("ITEM_IDX")) == idx
                && r.AsCurrency(QStringLiteral("DC_AMT")).wholeWon() == discount;
        });
        if (row != 0) {
            // FindRow answers a record number, with 0 for none, and AddQuantity needs that record
            // to be current.
            bill_.SetRecNo(row);
            AddQuantity(bill_, Quantity(t));
        } else {
            AppendCopy(t, bill_, Quantity(t), TKeep::Discount);
        }
    }
    bill_.EnableControls();
    t.EnableControls();
    // Emptied after the walk, when each line has been joined or appended.
    t.EmptyTable();
}

void TMembershipDiscount::DTLAllTableBackGO()
{
    TVirtualTable& t = vtb_KTFDT;
    if (t.IsEmpty() || Quantity(t) <= 0)
        return;
    t.DisableControls();
    bill_.DisableControls();
    for (t.First(); !t.Eof(); t.Next()) {
        // The discount is not compared here: the units take on whatever the bill line already has,
        // and an appended line starts with its discount cleared.
        if (bill_.Locate(QStringLiteral("ITEM_IDX"), FieldOf(t, "ITEM_IDX").AsInteger()))
            AddQuantity(bill_, Quantity(t));
        else
            AppendCopy(t, bill_, Quantity(t), TKeep::NoDiscount);
    }
    bill_.EnableControls();
    t.EnableControls();
    t.EmptyTable();
}

// Uses the same test as DiscountItems, so a true answer means an amount has lines to go to,
// provided their value is not zero. The cursor stays on the line found.
bool TMembershipDiscount::HasDiscountableLine()
{
    TVirtualTable& t = vtb_KTFDT;
    for (t.First(); !t.Eof(); t.Next())
        if (!FieldOf(t, "CANCEL_ON").AsBoolean() && FieldOf(t, "DCP_ON").AsBoolean())
            return true;
    return false;
}

bool TMembershipDiscount::DiscountItems(Currency acUnit, Currency acAmount, double afRatio, bool /*abSide*/)
{
    TVirtualTable& t = vtb_KTFDT;
    if (t.IsEmpty())
        return false;
    // Lines failing this test keep whatever discount fields they had; the spread neither counts
    // nor rewrites them.
    const auto eligible = [&t] { return !FieldOf(t, "CANCEL_ON").AsBoolean() && FieldOf(t, "DCP_ON").AsBoolean(); };
    t.DisableControls();
    try {
        Currency base;
        for (t.First(); !t.Eof(); t.Next())
            if (eligible())
                base += FieldOf(t, "ITEM_PRICE").AsCurrency() * FieldOf(t, "ITEM_QTY").AsInteger();
        // A share is a fraction of base, so an amount with a zero base has no meaning. The
        // exception goes to the handler below, which logs it and answers false.
        if (acAmount != Currency() && base == Currency())
            throw std::domain_error("division by zero: no line takes the discount");
        t.Last();
        // Remembered so that the cursor can return to the last line after the walks.
        const int lastIdx = FieldOf(t, "ITEM_IDX").AsInteger();
        // Calling with three zeros switches the discount off and clears the inputs on the eligible
        // lines.
        const bool on = acUnit != Currency() || acAmount != Currency() || afRatio != 0;
        Currency spread;
        for (t.First(); !t.Eof(); t.Next()) {
            if (!eligible())
                continue;
            const Currency price = FieldOf(t, "ITEM_PRICE").AsCurrency();
            const int qty = FieldOf(t, "ITEM_QTY").AsInteger();
            const bool incVat = FieldOf(t, "INCVAT_ON").AsBoolean();
            // Each share is cut to whole won. For 3500 over lines of 5000 and 4000 the shares are
            // 1944 and 1555, which leaves 1 won for the loop below.
            const Currency d = acAmount == Currency() ? Currency() : (price * qty * acAmount / base).truncWon();
            // Counts the share before the cap below. What the cap takes off is therefore not
            // handed to other lines; rest holds just the cut fractions.
            spread += d;
            const Currency gross = Gross(price, qty, incVat);
            const Currency ratePart = Gross(price * (afRatio / 100), qty, incVat);
            Currency fixed = d;
            // Keeps unit, amount and rate together within the line's gross. With gross 1000, a
            // unit discount of 600 and a share of 500 at quantity 1, the share drops to 400. If
            // the unit and rate parts alone exceed gross, fixed turns negative to bring the sum
            // back.
            if (acUnit * qty + fixed + ratePart > gross)
                fixed = gross - (acUnit * qty + ratePart);
            t.Edit();
            FieldOf(t, "DC_ON").SetAsBoolean(on);
            FieldOf(t, "DC_RATIO").SetAsFloat(afRatio);
            FieldOf(t, "DC_PRICE").SetAsCurrency(acUnit);
            FieldOf(t, "DCAMT").SetAsCurrency(fixed);
            // Posting runs vtb_KTFDTBeforePost, which turns these four inputs into DC_AMT and the
            // line totals.
            t.Post();
        }
        // The won cut off each share go one by one to the lines from the first.
        Currency rest = acAmount - spread;
        t.First();
        // Wraps around the table until rest is used up. The visit limit ends the loop when no line
        // has room for another won.
        for (int visits = 0; rest > Currency() && visits < 1001; ++visits) {
            const Currency gross = Gross(FieldOf(t, "ITEM_PRICE").AsCurrency(), FieldOf(t, "ITEM_QTY").AsInteger(),
                                         FieldOf(t, "INCVAT_ON").AsBoolean());
            // Strictly greater, so a line with gross 1000 takes another won only while its DCAMT
            // is below 999.
            if (eligible() && gross > FieldOf(t, "DCAMT").AsCurrency() + 1) {
                t.Edit();
                FieldOf(t, "DCAMT").SetAsCurrency(FieldOf(t, "DCAMT").AsCurrency() + 1);
                t.Post();
                rest -= 1;
            }
            t.Next();
            if (t.Eof())
                t.First();
        }
        t.EnableControls();
        t.Locate(QStringLiteral("ITEM_IDX"), lastIdx);
        return true;
    } catch (const std::exception& e) {
        // A failure between Edit and Post leaves the record open; it is cancelled so that the
        // table can be used again. Lines posted earlier keep their new discount.
        if (t.State() != TVirtualTable::TState::Browse)
            t.Cancel();
        t.EnableControls();
        LogOperationError("TDM.DiscountItems", e);
        return false;
    }
}

// Derives the amounts, points and two marks of the record about to be posted. It only sets fields,
// because a Post from here would start it again.
void TMembershipDiscount::vtb_KTFDTBeforePost(TVirtualTable& t)
{
    if (t.IsEmpty() && t.State() == TVirtualTable::TState::Edit)
        return;
    const bool incVat = FieldOf(t, "INCVAT_ON").AsBoolean();
    // m adds 10% to a price without VAT for the gift and rate amounts; k is the configured VAT
    // factor used for totals.
    const double m = incVat ? 1.0 : 1.1;
    const double k = 1 + gConfig.VatRatio / 100.0;
    const int qty = FieldOf(t, "ITEM_QTY").AsInteger();
    const Currency price = FieldOf(t, "ITEM_PRICE").AsCurrency();
    const Currency couponShare = FieldOf(t, "PTNDC").AsCurrency();
    const bool free = FieldOf(t, "SV_ON").AsBoolean();
    const bool usePt = FieldOf(t, "USE_PT").AsBoolean();
    const bool vatOn = FieldOf(t, "VAT_ON").AsBoolean();
    // All start at zero and the branches fill in what applies. A free line stores just its gift
    // amount, and a cancelled one has no totals.
    Currency sv, dc, sl, vt, tt;
    if (free) {
        sv = price * qty * m;
    } else {
        // Rate and unit discounts are rounded once for the whole quantity, then the fixed amount
        // is added. 10% of 3333 for 2 units is 666.6, so 667. Lines paid with points take no
        // discount.
        if (FieldOf(t, "DC_ON").AsBoolean() && !usePt)
            dc = FieldOf(t, "DCAMT").AsCurrency()
               + ((price * (FieldOf(t, "DC_RATIO").AsFloat() / 100) * m + FieldOf(t, "DC_PRICE").AsCurrency()) * qty)
                     .roundWon();
        if (!FieldOf(t, "CANCEL_ON").AsBoolean()) {
            // VAT is the remainder after rounding the net, so both parts add up to the total. With
            // k at 1.1, 5000 splits into 4545 and 455.
            const auto split = [&] {
                sl = Currency::fromDouble(tt.toDouble() / k).roundWon();
                vt = tt - sl;
            };
            // Takes precedence over the VAT cases: the full price counts as net, without VAT or
            // coupon share.
            if (usePt) {
                sl = price * qty;
                tt = sl;
            } else if (vatOn && incVat) {
                tt = price * qty - dc - couponShare;
                split();
            } else if (vatOn) {
                tt = price * qty * k - dc - couponShare;
                split();
            } else {
                tt = price * qty - dc - couponShare;
                sl = tt;
            }
        }
    }
    FieldOf(t, "SVAMT").SetAsCurrency(sv);
    FieldOf(t, "DC_AMT").SetAsCurrency(dc);
    FieldOf(t, "SLAMT").SetAsCurrency(sl);
    FieldOf(t, "VTAMT").SetAsCurrency(vt);
    FieldOf(t, "TTAMT").SetAsCurrency(tt);
    int points = 0;
    // A line earns points only at its full price. PT_PRICE 10 for 2 units and 1% of a total of
    // 5000 give 20 + 50 = 70.
    if (FieldOf(t, "PT_ON").AsBoolean() && dc == Currency() && sv == Currency() && couponShare == Currency() && !usePt)
        points = int(FieldOf(t, "PT_PRICE").AsInteger() * qty
                     + (tt * (FieldOf(t, "PT_RATIO").AsFloat() / 100)).wholeWon());
    FieldOf(t, "PT_AMT").SetAsInteger(points);

    const bool join = FieldOf(t, "JOINITEM_ON").AsBoolean();
    // The first match wins, so combined cases stand before the single ones. Testing the coupon
    // alone earlier would hide the mark for coupon and discount together.
    QString mark;
    if (usePt) mark = QStringLiteral("포인");
    else if (free) mark = QStringLiteral("무상");
    else if (join && couponShare != Currency()) mark = QStringLiteral("①쿠");
    else if (join && dc != Currency()) mark = QStringLiteral("①할");
    else if (join) mark = QStringLiteral("1+1");
    else if (FieldOf(t, "SET_ON").AsBoolean()) mark = QStringLiteral("SET");
    else if (FieldOf(t, "SERV_ON").AsBoolean()) mark = QStringLiteral("코스");
    else if (couponShare != Currency() && dc != Currency()) mark = QStringLiteral("쿠할");
    else if (couponShare != Currency()) mark = QStringLiteral("쿠폰");
    else if (dc != Currency()) mark = QStringLiteral("할인");
    FieldOf(t, "CMT1").SetAsString(mark);
    const bool pack = FieldOf(t, "PACK_ON").AsBoolean();
    // Ordered by priority as well: cancelled hides closed, and a packed VAT-free line must be
    // tested before the plain VAT-free one.
    QString state;
    if (FieldOf(t, "CANCEL_ON").AsBoolean()) state = QStringLiteral("취소");
    else if (FieldOf(t, "CLOSE_NO").AsInteger() >= 1) state = QStringLiteral("완료");
    else if (pack && !vatOn) state = QStringLiteral("면포");
    else if (!vatOn) state = QStringLiteral("면세");
    else if (pack) state = QStringLiteral("포장");
    else if (FieldOf(t, "DV_QTY").AsInteger() != 0) state = QStringLiteral("임의");
    FieldOf(t, "CMT2").SetAsString(state);
}

Currency TMembershipDiscount::TableTotal()
{
    Currency sum;
    for (vtb_KTFDT.First(); !vtb_KTFDT.Eof(); vtb_KTFDT.Next())
        sum += FieldOf(vtb_KTFDT, "TTAMT").AsCurrency();
    vtb_KTFDT.Last();
    return sum.truncWon();
}

void TMembershipDiscount::RefreshTotals()
{
    // edit9_ changes here alone, while SamRadioButton updates just ktfTotal_. A second choice of
    // basis therefore still computes from the total at the last move.
    edit9_ = TableTotal();
    ktfTotal_ = edit9_;
}

void TMembershipDiscount::MoveInOneUnit()
{
    // Read before the move, since afterwards the table is no longer empty.
    const bool first = vtb_KTFDT.IsEmpty();
    PartToDtl(1);
    RefreshTotals();
    // A refused or failed first move leaves the table empty, and then there is no price to read.
    if (vtb_KTFDT.IsEmpty())
        return;
    // TableTotal has left the cursor on the last line, so this is that line's price.
    const Currency price = FieldOf(vtb_KTFDT, "ITEM_PRICE").AsCurrency();
    // The first unit sets the lowest price and leaves the count alone, as it starts at 1. Prices
    // of 5000 and then 4000 give a lowest price of 4000 and a count of 2.
    if (first) {
        lc1 = price;
    } else {
        if (price <= lc1)
            lc1 = price;
        ++edit10_;
    }
}

void TMembershipDiscount::MoveBackOneUnit()
{
    if (vtb_KTFDT.IsEmpty())
        return;
    edit10_ = edit10_ == 0 ? 1 : edit10_ - 1;
    DtlToPart(1);
    RefreshTotals();
}

bool TMembershipDiscount::FixedAmountStore()
{
    return gConfig.CompanyCode == u"0035" && gConfig.StoreCode == u"0005";
}

void TMembershipDiscount::SamRadioButton(QChar basis)
{
    const bool fixed = FixedAmountStore();
    // Both are cleared first, so a basis that uses one of them leaves the other at zero.
    DcMoney = Currency();
    VipPoint = Currency();
    if (basis == u'1') {
        if (fixed) {
            // A count of 3 gives 4500, spread as one amount over the lines.
            DcMoney = Currency(1500) * edit10_;
            DiscountItems(Currency(), DcMoney, 0, true);
        } else {
            // The lines get the rate itself, not this amount. DcMoney is 10% of the total cut to
            // whole won, for example 1234 from 12345.
            DcMoney = (edit9_ * 0.1).truncWon();
            DiscountItems(Currency(), Currency(), 10, true);
        }
    } else if (basis == u'2') {
        VipPoint = Currency(3500);
        DiscountItems(Currency(), VipPoint, 0, true);
    } else if (basis == u'3') {
        VipPoint = Currency(3500);
        if (fixed) {
            // One item is left out of the fixed discount when the VIP discount is taken as well: a
            // count of 3 gives 3000.
            DcMoney = Currency(1500) * (edit10_ - 1);
            DiscountItems(Currency(), DcMoney + Currency(3300), 0, true);
        } else {
            // The lowest-priced unit is left out of the 10%. A total of 15000 with a lowest price
            // of 4000 gives 1100, and with VipPoint 4600 is spread.
            DcMoney = ((edit9_ - lc1) * 10 / 100).truncWon();
            DiscountItems(Currency(), DcMoney + VipPoint, 0, true);
        }
    }
    // Read after the spread, so the shown total includes the discount just posted.
    ktfTotal_ = TableTotal();
}

Currency TMembershipDiscount::DiscountRequestAmount(QChar basis, Currency discount) const
{
    if (FixedAmountStore())
        return discount;
    // For basis "3" the request names the sum the 10% was taken from, so a discount of 1100 asks
    // for 11000. Otherwise it is the total at the last move, before any discount chosen since.
    return basis == u'3' ? discount * 10 : edit9_;
}
