// Line edits of the bill: quantity commands, points payment of a line, the
// kitchen order number and the test whether the bill holds anything.
#include "engine/LineEdits.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/RowSet.h"
#include "platform/Log.h"
#include "platform/PosDialog.h"

#include <QList>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

using TBookmark = TVirtualTable::TBookmark;

// Runs `edit` on each line still on the bill (a line removed by an earlier
// run is passed over), the filter switched off before each, since a run's
// re-sum may switch it on again. The result of the last run; `result` when
// none ran.
template <class Edit>
bool ForEachLine(TVirtualTable& lines, const QList<TBookmark>& marks, bool result, Edit edit)
{
    for (TBookmark mark : marks) {
        lines.SetFiltered(false);
        if (lines.GotoBookmark(mark))
            result = edit();
    }
    return result;
}

} // namespace

void LogOperationError(const char* operation, const std::exception& e)
{
    UpdateLog(QString::fromLatin1(operation) + QStringLiteral(" Error:") + QString::fromUtf8(e.what()));
}

int WholeQuantity(double quantity)
{
    // nearbyint rounds in the default mode: to nearest, halves to even.
    return int(std::nearbyint(quantity));
}

int LineStep(TVirtualTable& lines)
{
    const int join = FieldOf(lines, "JOINITEM_CODE").AsInteger();
    return join > 0 ? join : 1;
}

bool IsSetParent(TVirtualTable& lines)
{
    return FieldOf(lines, "PARENTID").AsInteger() == 0
           && (FieldOf(lines, "SET_ON").AsBoolean() || FieldOf(lines, "JOINITEM_ON").AsBoolean()
               || FieldOf(lines, "SERV_ON").AsBoolean())
           && FieldOf(lines, "ITEM_PRICE").AsCurrency() != Currency();
}

QList<TBookmark> ChildLines(TVirtualTable& lines, int parentIdx)
{
    QList<TBookmark> children;
    const TBookmark here = lines.GetBookmark();
    for (lines.First(); !lines.Eof(); lines.Next()) {
        if (FieldOf(lines, "PARENTID").AsInteger() == parentIdx)
            children << lines.GetBookmark();
    }
    lines.GotoBookmark(here);
    return children;
}

void CloseNumberGap(TVirtualTable& table, const QString& field, int removed)
{
    QList<std::pair<int, TBookmark>> above;
    const TBookmark here = table.GetBookmark();
    for (table.First(); !table.Eof(); table.Next()) {
        const int number = table.FieldByName(field).AsInteger();
        if (number > removed)
            above.append({number, table.GetBookmark()});
    }
    std::stable_sort(above.begin(), above.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    if (above.isEmpty()) {
        table.GotoBookmark(here);
        return;
    }
    for (const auto& [number, mark] : above) {
        table.GotoBookmark(mark);
        table.Edit();
        table.FieldByName(field).SetAsInteger(number - 1);
        table.Post();
    }
}

namespace {

// The current line went to the kitchen: a change of its quantity goes last
// on the bill as an unsent line of its own for the difference, a cancelled one
// for less, so that the next round's ticket tells the kitchen (as for a
// deleted sent line) and the sent line keeps what the kitchen was told.
void AppendSentDifference(TDM& dm, int difference)
{
    TVirtualTable& lines = dm.vtb_DTL;
    const bool filtered = lines.Filtered();
    lines.SetFiltered(false);
    QVariantList values;
    for (int i = 0; i < lines.FieldCount(); ++i)
        values << (lines.Fields(i).IsCalculated() ? QVariant() : lines.Fields(i).Value());
    const int idx = FreeItemIdx(dm, FieldOf(lines, "ITEM_IDX").AsInteger());
    const int seq = lines.RecordCount() + 1;
    lines.Append();
    for (int i = 0; i < lines.FieldCount(); ++i)
        if (!lines.Fields(i).IsCalculated())
            lines.Fields(i).SetValue(values[i]);
    FieldOf(lines, "ITEM_IDX").SetAsInteger(idx);
    FieldOf(lines, "TPSEQ").SetAsInteger(idx);
    FieldOf(lines, "TMSEQ").SetAsInteger(idx);
    FieldOf(lines, "ITEM_SEQ").SetAsInteger(seq);
    FieldOf(lines, "CANCEL_ON").SetAsBoolean(difference < 0);
    FieldOf(lines, "CLOSE_NO").SetAsInteger(0);
    FieldOf(lines, "RES_KC_CHK").SetAsString(QString());
    for (const char* amount : {"DCAMT", "DC_AMT", "SVAMT", "PTNDC"})
        FieldOf(lines, amount).SetAsCurrency(Currency());
    FieldOf(lines, "ITEM_QTY").SetAsFloat(difference);
    lines.Post();
    lines.SetFiltered(filtered);
}

} // namespace

bool TDM::ItemModifyA(int aQty)
{
    try {
        if (!vtb_DTL.Active() || vtb_DTL.IsEmpty() || FieldOf(vtb_DTL, "CANCEL_ON").AsBoolean())
            return false;
        const int step = LineStep(vtb_DTL);
        const int q = WholeQuantity(FieldOf(vtb_DTL, "ITEM_QTY").AsFloat());
        const bool remove = aQty == -1 && q < step + 1;
        const int quantity = remove ? 0 : aQty == -2 ? q + step : aQty == -1 ? q - step : aQty * step;

        // A line paid with points grows only while the member's points cover
        // it; a smaller quantity is always allowed.
        if (FieldOf(vtb_DTL, "USE_PT").AsBoolean() && quantity > q) {
            const Currency price = FieldOf(vtb_DTL, "ITEM_PRICE").AsCurrency();
            const Currency needed = Currency(FieldOf(vtb_MST, "PTAMT").AsInteger()) - price * q + price * quantity;
            if (Currency(FieldOf(vtb_MST, "POINT").AsInteger()) < needed) {
                PosDialog(QStringLiteral("고객의 포인트 잔액이 부족합니다."), dtInfo, 2000);
                return false;
            }
        }
        if (remove)
            return ItemDelete();

        const TBookmark line = vtb_DTL.GetBookmark();
        if (FieldOf(vtb_DTL, "CLOSE_NO").AsInteger() != 0) {
            if (quantity != q)
                AppendSentDifference(*this, quantity - q);
            if (quantity > q) {
                vtb_DTL.Last();   // the added line is the one the next command changes
                return true;
            }
        }
        vtb_DTL.GotoBookmark(line);
        vtb_DTL.Edit();
        FieldOf(vtb_DTL, "ITEM_QTY").SetAsFloat(quantity);
        vtb_DTL.Post();
        vtb_DTL.GotoBookmark(line);
        return true;
    } catch (const std::exception& e) {
        LogOperationError("TDM.ItemModify", e);
        return false;
    }
}

bool TDM::ItemModify(int aQty)
{
    try {
        if (!vtb_DTL.Active() || vtb_DTL.IsEmpty())
            return false;
        const int parentId = FieldOf(vtb_DTL, "PARENTID").AsInteger();
        if (parentId != 0) {
            // Outside the café modes a child has no parent to carry the
            // command over, so it changes alone.
            if (gConfig.PosMode != QLatin1Char('2') && gConfig.PosMode != QLatin1Char('3'))
                return ItemModifyA(aQty);
            vtb_DTL.SetFiltered(false);
            QList<TBookmark> walk;
            for (vtb_DTL.First(); !vtb_DTL.Eof(); vtb_DTL.Next()) {
                if (FieldOf(vtb_DTL, "ITEM_IDX").AsInteger() == parentId && FieldOf(vtb_DTL, "PARENTID").AsInteger() == 0) {
                    walk << vtb_DTL.GetBookmark();
                    break;
                }
            }
            const bool parentFound = !walk.isEmpty();
            walk << ChildLines(vtb_DTL, parentId);
            if (parentFound) {
                vtb_DTL.GotoBookmark(walk.first());
                // A refused parent leaves its set as it is.
                if (!ItemModifyA(aQty))
                    return false;
                walk.removeFirst();
            }
            return ForEachLine(vtb_DTL, walk, parentFound, [&] { return ItemModifyA(aQty); });
        }
        if (!IsSetParent(vtb_DTL))
            return ItemModifyA(aQty);

        const TBookmark parent = vtb_DTL.GetBookmark();
        vtb_DTL.SetFiltered(false);
        const QList<TBookmark> children = ChildLines(vtb_DTL, FieldOf(vtb_DTL, "ITEM_IDX").AsInteger());
        if (!ItemModifyA(aQty))
            return false;
        const bool result = ForEachLine(vtb_DTL, children, true, [&] { return ItemModifyA(aQty); });
        vtb_DTL.GotoBookmark(parent);
        return result;
    } catch (const std::exception& e) {
        LogOperationError("TDM.ItemModify", e);
        return false;
    }
}

namespace {

// The current line is charged at `price` (rounded to whole won) and marked
// as paid with points or not.
bool ChargeLine(TDM& dm, const char* price, bool withPoints)
{
    TVirtualTable& lines = dm.vtb_DTL;
    if (!lines.Active() || lines.IsEmpty())
        return false;
    const int seq = FieldOf(lines, "ITEM_SEQ").AsInteger();
    lines.Edit();
    FieldOf(lines, "ITEM_PRICE").SetAsCurrency(FieldOf(lines, price).AsCurrency().roundWon());
    FieldOf(lines, "USE_PT").SetAsBoolean(withPoints);
    lines.Post();
    lines.Locate(QStringLiteral("ITEM_SEQ"), seq);
    return true;
}

} // namespace

bool TDM::ItemPointCvt()
{
    try {
        return ChargeLine(*this, "ITEM_PRICE3", true);
    } catch (const std::exception& e) {
        LogOperationError("TDM.ItemPointCvt", e);
        return false;
    }
}

bool TDM::ItemPointCvt_Del()
{
    try {
        return ChargeLine(*this, "ITEM_PRICE1", false);
    } catch (const std::exception& e) {
        LogOperationError("TDM.ItemPointCvt", e);
        return false;
    }
}

int TDM::kitchenCnt(int /*aKitCnt*/)
{
    try {
        // One transaction: terminals sharing the database never get the same number.
        const TRowSet rows = LocalQuery(
            QStringLiteral("UPDATE TBLCNT SET TCNUMB = COALESCE(TCNUMB, 0) + 1 WHERE TCCODE = :A_CODE;\n"
                           "SELECT TCNUMB FROM TBLCNT WHERE TCCODE = :A_CODE"),
            {Param(QStringLiteral("A_CODE"), QStringLiteral("001"))});
        return rows.IsEmpty() ? 0 : rows.FieldByName(QStringLiteral("TCNUMB")).AsInteger();
    } catch (const std::exception& e) {
        LogOperationError("TDM.kitchenCnt", e);
        return 0;
    }
}

bool TDM::IsSaleItemData(int aType)
{
    try {
        const auto headerHolds = [this](bool countItems) {
            if (!vtb_MST.Active() || vtb_MST.IsEmpty())
                return false;
            const int guests = FieldOf(vtb_MST, "CUST_CNT").AsInteger() + FieldOf(vtb_MST, "CUST_CNT2").AsInteger()
                               + FieldOf(vtb_MST, "CUST_CNT3").AsInteger();
            return !FieldOf(vtb_MST, "MBR_PK").AsString().isEmpty() || FieldOf(vtb_MST, "BILL_AMT").AsCurrency() != Currency()
                   || (countItems && FieldOf(vtb_MST, "ITMCNT").AsInteger() != 0) || guests != 0;
        };
        switch (aType) {
        case 0: {
            const TVirtualTable* withRows[] = {&vtb_DTL, &vtb_SST, &vtb_MMO, &vtb_DCD, &vtb_PRT, &vtb_DSV, &vtb_ORD};
            for (const TVirtualTable* t : withRows) {
                if (!t->Active())
                    return false;
            }
            if (!vtb_MST.Active())
                return false;
            for (const TVirtualTable* t : withRows) {
                if (!t->IsEmpty())
                    return true;
            }
            return headerHolds(false);
        }
        case 1:
            return headerHolds(true);
        case 2:
            return vtb_DTL.Active() && !vtb_DTL.IsEmpty();
        case 3:
            return vtb_SST.Active() && !vtb_SST.IsEmpty();
        default:
            return false;
        }
    } catch (const std::exception& e) {
        LogOperationError("TDM.IsSaleItemData", e);
        return false;
    }
}
