// Kitchen memos of a line or of the whole table, and the display texts of the
// open-order line datasets.
#include "config/MyConfig.h"
#include "engine/LineEdits.h"
#include "engine/uKV_DataModule.h"
#include "platform/SystemClock.h"
#include "platform/TextHelpers.h"

#include <exception>

namespace {

const QString kMemoGroup = QStringLiteral("54");
const QString kCookTypeGroup = QStringLiteral("59");

// Holds a table's controls for as long as it lives.
class ControlsHeld {
public:
    // The destructor pairs with this on each way out of the scope, early returns and exceptions
    // included, so the controls cannot stay disabled. The table must outlive the holder.
    explicit ControlsHeld(TVirtualTable& table) : m_table(table) { m_table.DisableControls(); }
    ~ControlsHeld() { m_table.EnableControls(); }
    // A copy would enable the controls a second time when it is destroyed.
    ControlsHeld(const ControlsHeld&) = delete;
    ControlsHeld& operator=(const ControlsHeld&) = delete;

private:
    TVirtualTable& m_table;
};

// A display text never fails its grid: what cannot be read shows nothing.
template <class Text>
QString Quietly(Text text)
{
    // Only exceptions derived from std::exception become an empty text; others pass through to the
    // caller.
    try {
        return text();
    } catch (const std::exception&) {
        return QString();
    }
}

} // namespace

// Returns true when the memo is on the list afterwards, whether just added or found there already.
// With abOption the memo belongs to the current bill line, otherwise it gets ITEM_IDX 0, the whole
// table's.
bool TDM::RegCookMemo(const QString& asCode, const QString& asStr, bool abOption)
{
    try {
        if (!vtb_CMCD.Active())
            return false;
        // The duplicate search and the row count below must see the memos of all lines, not just a
        // filtered part.
        vtb_MMO.SetFiltered(false);
        // The memo page keeps the list restricted to the memo group.
        vtb_CMCD.SetFilter([](const TRecordView& row) { return row.AsString(QStringLiteral("CDGUCD")) == kMemoGroup; });
        vtb_CMCD.SetFiltered(true);
        ControlsHeld held(vtb_MMO);

        const int itemIdx = abOption ? FieldOf(vtb_DTL, "ITEM_IDX").AsInteger() : 0;
        // A successful Locate also leaves vtb_CMCD on the row whose code and name are copied
        // below. An empty or unknown code gives a memo with no code and asStr as its text.
        const bool coded = !asCode.isEmpty() && vtb_CMCD.Locate(QStringLiteral("CDSSCD"), asCode);
        const bool present = abOption ? vtb_MMO.Locate(QStringLiteral("ITEM_IDX;CODE"), QVariantList{itemIdx, asCode})
                                      : vtb_MMO.Locate(QStringLiteral("CODE"), asCode);
        if (present)
            return true;
        // DelCookMemo keeps SEQ running without gaps, so the count plus one is free: after memos 1
        // to 3 the next is 4.
        const int seq = vtb_MMO.RecordCount() + 1;
        vtb_MMO.Append();
        FieldOf(vtb_MMO, "FL_NO").SetAsInteger(FieldOf(vtb_MST, "FL_NO").AsInteger());
        FieldOf(vtb_MMO, "TBL_NO").SetAsInteger(FieldOf(vtb_MST, "TBL_NO").AsInteger());
        FieldOf(vtb_MMO, "POS_NO").SetAsString(FieldOf(vtb_MST, "POS_NO").AsString());
        FieldOf(vtb_MMO, "SEQ").SetAsInteger(seq);
        FieldOf(vtb_MMO, "CODE").SetAsString(coded ? FieldOf(vtb_CMCD, "CDSSCD").AsString() : QString());
        FieldOf(vtb_MMO, "ITEM_IDX").SetAsInteger(itemIdx);
        FieldOf(vtb_MMO, "MMO").SetAsString(coded ? FieldOf(vtb_CMCD, "CDNAME").AsString() : asStr);
        FieldOf(vtb_MMO, "SENTSEQ").SetAsInteger(FieldOf(vtb_MST, "LAST_OCNT").AsInteger());
        vtb_MMO.Post();
        return true;
    } catch (const std::exception& e) {
        LogOperationError("TDM.RegCookMemo", e);
        return false;
    }
}

bool TDM::DelCookMemo()
{
    try {
        if (!vtb_MMO.Active() || vtb_MMO.IsEmpty())
            return false;
        // Read before the delete, since the row's number is needed to renumber those after it.
        const int seq = FieldOf(vtb_MMO, "SEQ").AsInteger();
        vtb_MMO.Delete();
        // CloseNumberGap needs the filter off, or hidden memos would keep their old numbers.
        // Deleting 2 of 1 to 4 turns 3 and 4 into 2 and 3.
        vtb_MMO.SetFiltered(false);
        CloseNumberGap(vtb_MMO, QStringLiteral("SEQ"), seq);
        // Renumbering leaves the cursor on the last row changed; this returns it to the memo that
        // took the deleted one's number. After deleting the highest number there is no such row,
        // and the result is still true.
        vtb_MMO.Locate(QStringLiteral("SEQ"), seq);
        return true;
    } catch (const std::exception& e) {
        LogOperationError("TDM.DelCookMemo", e);
        return false;
    }
}

QString TDM::adt_TBLDTLTEMPGetText(TVirtualTable& lines)
{
    return Quietly([&] {
        const QDateTime ordered = FieldOf(lines, "ORD_DT").AsDateTime();
        if (!ordered.isValid())
            return QString();
        // The time elapsed in whole hours and minutes; an order older than a
        // day shows its hours in full.
        const qint64 minutes = qMax<qint64>(0, ordered.secsTo(Clock().now()) / 60);
        // Ordered at 10:05 and read at 11:50, 105 minutes give "10:05(01:45)"; an order time in
        // the future shows 00:00 elapsed.
        return ordered.toString(QStringLiteral("hh:mm"))
               + QStringLiteral("(%1:%2)")
                     .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                     .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    });
}

QString TDM::adt_TBLDTLTEMP2GetText(TVirtualTable& lines, const QStringList& staffNumbers,
                                     const QStringList& staffNames)
{
    return Quietly([&] {
        const int at = staffNumbers.indexOf(FieldOf(lines, "CASHER").AsString());
        // The two lists are matched by position; an unknown number or a missing name gives an
        // empty text.
        return at >= 0 && at < staffNames.size() ? staffNames.at(at) : QString();
    });
}

QString TDM::adt_TBLDTLTEMP3GetText(TVirtualTable& lines)
{
    return Quietly([&] {
        const QString code = FieldOf(lines, "COOKTYPE").AsString();
        if (code.isEmpty() || !vtb_CMCD.Active())
            return QString();
        // RegCookMemo leaves this list filtered to the memo group, which would hide the cook type
        // rows.
        vtb_CMCD.SetFiltered(false);
        if (!vtb_CMCD.Locate(QStringLiteral("CDGUCD;CDSSCD"), QVariantList{kCookTypeGroup, code}))
            return QString();
        const QString shortName = FieldOf(vtb_CMCD, "CDSNAM").AsString();
        return TrimStr(shortName.isEmpty() ? FieldOf(vtb_CMCD, "CDNAME").AsString() : shortName, 8);
    });
}

QString TDM::adt_TBLDTLTEMP4GetText(TVirtualTable& lines)
{
    return Quietly([&] {
        // SECTION counts from 0 but is shown from 1, so section 0 reads "1".
        return gConfig.UseCustSection ? QString::number(FieldOf(lines, "SECTION").AsInteger() + 1) : QString();
    });
}
