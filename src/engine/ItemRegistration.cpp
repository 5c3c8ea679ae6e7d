// TDM: item registration. Every item reaches the bill through RegItemSales,
// which adds to an equal open line or appends a new one; the line table's
// events then price the line and sum the bill.
#include "engine/ItemRegistrationChoices.h"
#include "engine/FindRow.h"
#include "engine/LineEdits.h"
#include "engine/uKV_DataModule.h"

#include "config/MyConfig.h"
#include "platform/SystemClock.h"
#include "platform/Log.h"
#include "platform/uKV_Common.h"

#include <QSet>
#include <QTime>

#include <cmath>
#include <exception>
#include <limits>
#include <stdexcept>

namespace {

// The fields by which a registration finds the open line it adds to. A line
// sent to the kitchen, cancelled or paid with points never takes more units.
struct MergeKey {
    QString code;
    Currency price;
    int parent;
    int dvQty;
    bool sv, dc, vat, incVat, pack;
    int section;
    bool serv;
    QString cook;
    bool join;
    int joinNo;

    bool Matches(const TRecordView& r) const
    {
        return r.AsString("ITEM_CODE") == code && r.AsCurrency("ITEM_PRICE") == price
            && r.AsInteger("PARENTID") == parent && r.AsInteger("DV_QTY") == dvQty
            && r.AsBoolean("SV_ON") == sv && r.AsBoolean("DC_ON") == dc && r.AsBoolean("VAT_ON") == vat
            && r.AsBoolean("INCVAT_ON") == incVat && r.AsBoolean("PACK_ON") == pack
            && r.AsInteger("SECTION") == section && r.AsInteger("CLOSE_NO") == 0
            && r.AsBoolean("SERV_ON") == serv && r.AsString("COOKTYPE") == cook
            && r.AsBoolean("JOINITEM_ON") == join && r.AsInteger("JOINITEM_CODE") == joinNo
            && !r.AsBoolean("CANCEL_ON") && !r.AsBoolean("USE_PT");
    }
};

// Adds the ITEM_IDX of every row, hidden ones too; the table's filter and
// current row stay as they were.
void CollectItemIdx(TVirtualTable& table, QSet<int>& taken)
{
    if (!table.Active())
        return;
    const bool filtered = table.Filtered();
    // Switching the filter can move the cursor, so the row is remembered before it and sought
    // again once the filter is back on.
    const TVirtualTable::TBookmark current = table.GetBookmark();
    if (filtered)
        table.SetFiltered(false);
    const int count = table.RecordCount();
    for (int recNo = 1; recNo <= count; ++recNo)
        taken.insert(table.RecordView(recNo).AsInteger("ITEM_IDX"));
    if (filtered) {
        table.SetFiltered(true);
        table.GotoBookmark(current);
    }
}

// The index after idx: read as the time of day hhnnsszzz, one millisecond
// later (so the form stays a time); any other number, the next one.
int NextItemIdx(int idx)
{
    if (idx >= 0) {
        const int h = idx / 10000000;
        const int m = idx / 100000 % 100;
        const int s = idx / 1000 % 100;
        if (h < 24 && m < 60 && s < 60) {
            // At 95959999, or 9:59:59.999, the next index is 100000000, where adding one would
            // give a second of 60. The day's last value, 235959999, wraps to 0, which FreeItemIdx
            // holds as taken, so its loop goes on to 1.
            const QTime t = QTime(h, m, s, idx % 1000).addMSecs(1);
            return ((t.hour() * 100 + t.minute()) * 100 + t.second()) * 1000 + t.msec();
        }
    }
    return idx == std::numeric_limits<int>::max() ? 1 : idx + 1;
}

} // namespace

// Returns idx when no row has it, else the first free number after it. The bill, vtb_PRT and the
// work copy are all read, because a line set aside in vtb_DSV comes back to the bill under its
// ITEM_IDX. Zero is seeded as taken: RegItemSales reads it as no index given and returns it for
// failure.
int FreeItemIdx(TDM& dm, int idx)
{
    QSet<int> taken{0};
    CollectItemIdx(dm.vtb_DTL, taken);
    CollectItemIdx(dm.vtb_PRT, taken);
    CollectItemIdx(dm.vtb_DSV, taken);
    while (taken.contains(idx))
        idx = NextItemIdx(idx);
    return idx;
}

namespace {

int NewItemIdx()
{
    if (!CM)
        throw std::logic_error("the common module is not created");
    return CM->GetItemIdx();
}

double WholeQty(double qty)
{
    return std::nearbyint(qty);   // to nearest, an exact half to even
}

} // namespace

// Returns the ITEM_IDX of the line it found or appended, or 0 when the cook choice is declined or
// an exception is caught. The order matters: choices first, then the filter comes off, the equal
// line is sought and either raised or left for an append, and last the filter and the cursor are
// put back. A nonzero aiQty sets the quantity outright, while aiAddQty counts units to add.
int TDM::RegItemSales(const QString& asItemCode, const QString& asItemName, const QString& asItemUnit,
                      const QString& asStCook, const QString& asCasher, Currency acPrice1,
                      Currency acPrice2, Currency acPrice3, Currency acDCamt, int aiPoint, double aiQty,
                      int aiAddQty, int aiDVQty, int aiSection, double afPTRatio, double afDCRatio,
                      bool abIncVAT, bool abDischVAT, bool abPackON, bool abServON, bool abCookON,
                      bool abSetON, bool abDCON, bool abSVON, bool abPTON, bool abDCPON, bool abJoinON,
                      bool AddForce, bool abCkprOn, int aiItemIdx, int aiParent, int aiJoinNo, int aiSeq)
{
    bool filtered = false;
    bool filterSwitched = false;
    try {
        const Currency price = gConfig.PriceMode == 0 ? acPrice1 : acPrice2;
        // A computed discount with nothing to compute is no discount.
        const bool dcOn = abDCON && !(acDCamt == Currency() && afDCRatio == 0);

        QString cook;
        if (!asStCook.isEmpty()) {
            // Asked before the bill is touched, so a declined choice can return at once with no
            // filter to restore. An empty string still counts as an answer and becomes part of the
            // merge key.
            const std::optional<QString> chosen = ItemRegistrationChoices().CookOption(asItemCode, asItemName);
            if (!chosen)
                return 0;
            cook = *chosen;
        }
        // The answer is used only when a line is appended; a merge leaves the printer of the line
        // it finds.
        const int printer = abCkprOn ? ItemRegistrationChoices().KitchenPrinter() : 0;

        TVirtualTable& dtl = vtb_DTL;
        filtered = dtl.Filtered();
        // Hidden rows must be seen too: an equal line could be missed otherwise, and RecordCount,
        // which numbers a new line, would come out short.
        dtl.SetFiltered(false);
        filterSwitched = true;
        int position = 0;   // ITEM_SEQ of the line to stand on at the end
        int result = 0;

        // Takes dcOn, not abDCON, so a discount with neither amount nor ratio joins the
        // undiscounted line.
        const MergeKey key{asItemCode, price, aiParent, aiDVQty, abSVON, dcOn, abDischVAT, abIncVAT,
                           abPackON, aiSection, abServON, cook, abJoinON, aiJoinNo};
        const int found = AddForce ? 0 : FindRow(dtl, [&](const TRecordView& r) { return key.Matches(r); });
        bool append = found == 0;
        int itemIdx = aiItemIdx;
        if (found) {
            dtl.SetRecNo(found);
            position = dtl.FieldByName("ITEM_SEQ").AsInteger();
            result = dtl.FieldByName("ITEM_IDX").AsInteger();
            if (!dtl.FieldByName("takeoutflag").AsBoolean()) {
                dtl.Edit();
                TField qty = dtl.FieldByName("ITEM_QTY");
                // With 2 units on the line, aiAddQty 1 gives 3, whereas aiQty 1.5 replaces the 2
                // and gives 1.5.
                qty.SetAsFloat(aiQty != 0 ? aiQty : qty.AsFloat() + aiAddQty);
                dtl.Post();
            } else {
                // A take-out line adds the units to the eat-in line of the item.
                const int eatIn = FindRow(dtl, [&](const TRecordView& r) {
                    return r.AsString("ITEM_CODE") == asItemCode && !r.AsBoolean("takeoutflag");
                });
                if (eatIn) {
                    dtl.SetRecNo(eatIn);
                    dtl.Edit();
                    TField qty = dtl.FieldByName("ITEM_QTY");
                    // Unlike the plain merge this rounds first: 2.5 and one more unit give 3,
                    // since the half goes to the even 2.
                    qty.SetAsFloat(aiQty != 0 ? aiQty : WholeQty(qty.AsFloat()) + aiAddQty);
                    dtl.Post();
                } else {
                    // With no eat-in line of the item, the units start one, as an appended line
                    // has takeoutflag false.
                    append = true;
                }
            }
        } else if (FindRow(dtl, [&](const TRecordView& r) {
                       return r.AsString("ITEM_CODE") == asItemCode && r.AsString("COOKTYPE") == cook;
                   }) == 0) {
            // The caller's index counts only when the bill already has this item with the same
            // cook choice; otherwise a new number is drawn.
            itemIdx = 0;
        }

        if (append) {
            // Counted before Append, so that the new row is not in it: 3 lines give the new one
            // ITEM_SEQ 4.
            const int lines = dtl.RecordCount();
            // A caller's number that is taken already is moved on by FreeItemIdx, while TPSEQ
            // keeps it as given.
            const int newIdx = FreeItemIdx(*this, itemIdx != 0 ? itemIdx : NewItemIdx());
            const int tpSeq = itemIdx != 0 ? itemIdx : NewItemIdx();
            dtl.Append();
            dtl.FieldByName("FL_NO").SetAsInteger(vtb_MST.FieldByName("FL_NO").AsInteger());
            dtl.FieldByName("TBL_NO").SetAsInteger(vtb_MST.FieldByName("TBL_NO").AsInteger());
            dtl.FieldByName("ITEM_IDX").SetAsInteger(newIdx);
            dtl.FieldByName("ITEM_CODE").SetAsString(asItemCode);
            dtl.FieldByName("ITEM_NAME").SetAsString(asItemName);
            // aiAddQty cannot start a new line at zero or below: with aiQty 0, an aiAddQty of 0 or
            // -1 gives 1.
            dtl.FieldByName("ITEM_QTY").SetAsFloat(aiQty != 0 ? aiQty : aiAddQty > 0 ? aiAddQty : 1);
            dtl.FieldByName("ITEM_PRICE").SetAsCurrency(price);
            dtl.FieldByName("ITEM_PRICE1").SetAsCurrency(acPrice1);
            dtl.FieldByName("ITEM_PRICE2").SetAsCurrency(acPrice2);
            dtl.FieldByName("ITEM_PRICE3").SetAsCurrency(acPrice3);
            dtl.FieldByName("ITEM_SEQ").SetAsInteger(lines + 1);
            dtl.FieldByName("DV_QTY").SetAsInteger(aiDVQty);
            if (afDCRatio > 0)
                dtl.FieldByName("DC_RATIO").SetAsFloat(afDCRatio);
            dtl.FieldByName("DC_PRICE").SetAsCurrency(acDCamt);
            if (afPTRatio > 0)
                dtl.FieldByName("PT_RATIO").SetAsFloat(afPTRatio);
            dtl.FieldByName("PT_PRICE").SetAsInteger(aiPoint);
            dtl.FieldByName("VAT_ON").SetAsBoolean(abDischVAT);
            dtl.FieldByName("INCVAT_ON").SetAsBoolean(abIncVAT);
            dtl.FieldByName("COOKTYPE").SetAsString(cook);
            dtl.FieldByName("CASHER").SetAsString(asCasher);
            dtl.FieldByName("SV_ON").SetAsBoolean(abSVON);
            dtl.FieldByName("SECTION").SetAsInteger(aiSection);
            dtl.FieldByName("PACK_ON").SetAsBoolean(abPackON);
            dtl.FieldByName("SERV_ON").SetAsBoolean(abServON);
            dtl.FieldByName("COOK_ON").SetAsBoolean(abCookON || printer > 0);
            dtl.FieldByName("SET_ON").SetAsBoolean(abSetON);
            dtl.FieldByName("DCP_ON").SetAsBoolean(abDCPON);
            dtl.FieldByName("DC_ON").SetAsBoolean(dcOn);
            dtl.FieldByName("PT_ON").SetAsBoolean(abPTON);
            dtl.FieldByName("CANCEL_ON").SetAsBoolean(false);
            dtl.FieldByName("USE_PT").SetAsBoolean(false);
            dtl.FieldByName("PTNDC").SetAsCurrency(Currency());
            dtl.FieldByName("CLOSE_NO").SetAsInteger(0);
            dtl.FieldByName("PARENTID").SetAsInteger(aiParent);
            dtl.FieldByName("ORD_DT").SetAsDateTime(Clock().now());
            dtl.FieldByName("JOINITEM_ON").SetAsBoolean(abJoinON);
            dtl.FieldByName("JOINITEM_CODE").SetAsInteger(aiJoinNo);
            dtl.FieldByName("CPNODE").SetAsInteger(printer);
            dtl.FieldByName("CPCHON").SetAsBoolean(printer > 0);
            dtl.FieldByName("TPSEQ").SetAsInteger(tpSeq);
            dtl.FieldByName("TMSEQ").SetAsInteger(aiSeq);
            dtl.FieldByName("takeoutflag").SetAsBoolean(false);
            dtl.FieldByName("MEGU").SetAsString(QString());
            if (aiQty != 0 && asItemUnit == QLatin1String("kg"))
                dtl.FieldByName("imldan").SetAsString(QStringLiteral("kg"));
            dtl.Post();
            result = newIdx;
        }

        dtl.SetFiltered(filtered);
        filterSwitched = false;
        // position is 0 after a plain append, whose line is the last; Last also serves when the
        // filter hides the line.
        if (position == 0 || !dtl.Locate(QStringLiteral("ITEM_SEQ"), position))
            dtl.Last();
        // Zero means failure to the caller, so a merged line whose ITEM_IDX is 0 is reported as 1.
        return result != 0 ? result : 1;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.RegItemSales Error:") + QString::fromUtf8(e.what()));
        try {
            // A line that failed to post is dropped, not left for the next post.
            vtb_DTL.Cancel();
            // Only a filter this call switched off is put back; the empty handler below keeps a
            // second failure from leaving the function.
            if (filterSwitched)
                vtb_DTL.SetFiltered(filtered);
        } catch (const std::exception&) {
        }
        return 0;
    }
}

// Tells whether a flagged vtb_OPOD row of the item leads to a vtb_OPOM row whose period holds the
// present moment; errors and missing rows give false. vtb_OPOD is left unfiltered, and both
// cursors may have moved.
bool TDM::CheckOPOItm(const QString& asItmCode)
{
    try {
        vtb_OPOD.SetFiltered(false);
        if (!vtb_OPOD.Locate(QStringLiteral("NDITNB;NDFLAG"), QVariantList{asItmCode, true}))
            return false;
        const int event = vtb_OPOD.FieldByName("NDSEQ").AsInteger();
        if (!vtb_OPOM.Locate(QStringLiteral("NHSEQ"), event))
            return false;
        const QDateTime now = Clock().now();
        // Both bounds are exclusive: with a period from 10:00 to 12:00, 11:00 passes but
        // 10:00:00.000 exactly does not.
        return now > vtb_OPOM.FieldByName("NHSTDT").AsDateTime() && now < vtb_OPOM.FieldByName("NHEDDT").AsDateTime();
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.CheckOPOItm Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}
