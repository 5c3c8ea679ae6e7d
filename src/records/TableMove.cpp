// The table map's move of chosen lines from one table's open order to
// another's, as one unit of work, and the seat-move slip after it.
#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "records/OpenOrderBillCopy.h"
#include "records/OpenOrderColumns.h"
#include "records/OpenOrderRules.h"
#include "records/OpenOrderSql.h"
#include "records/TableMoveChoice.h"
#include "records/TableMoveSteps.h"
#include "platform/Log.h"
#include "link/TerminalLink.h"
#include "platform/uKV_Common.h"

#include <QSet>

#include <optional>
#include <stdexcept>

namespace {

using TKind = TOrderWork::TKind;
namespace Cols = OpenOrderColumns;
using OpenOrderRules::LogPrefix;

void Require(bool done, const char* what)
{
    if (!done)
        throw std::runtime_error(what);
}

QList<TStoredLine> StoredLines(TOrderSql& sql, qint8 aFlNo, qint8 aTbNo, const QString& logPrefix)
{
    TRowSet rows = sql.Select(QStringLiteral("SELECT ITEM_IDX, PARENTID, ITEM_CODE, DCP_ON FROM TBLDTL "
                                             "WHERE FL_NO = ? AND TBL_NO = ? ORDER BY ITEM_SEQ, ITEM_IDX"),
                              {int(aFlNo), int(aTbNo)}, logPrefix);
    QList<TStoredLine> lines;
    for (rows.First(); !rows.Eof(); rows.Next())
        lines << TStoredLine{rows.FieldByName(QStringLiteral("ITEM_IDX")).AsInteger(),
                             rows.FieldByName(QStringLiteral("PARENTID")).AsInteger(),
                             rows.FieldByName(QStringLiteral("ITEM_CODE")).AsString(),
                             rows.FieldByName(QStringLiteral("DCP_ON")).AsBoolean()};
    return lines;
}

// (pattern, item) pairs of the pattern item master, read once.
QSet<QString> PatternItems(TVirtualTable& items)
{
    QSet<QString> pairs;
    if (!items.Active())
        return pairs;
    const bool filtered = items.Filtered();
    items.SetFiltered(false);
    for (int recNo = 1; recNo <= items.RecordCount(); ++recNo) {
        const TRecordView row = items.RecordView(recNo);
        pairs.insert(QString::number(row.AsInteger(QStringLiteral("DISEQ"))) + u'|'
                     + row.AsString(QStringLiteral("DIITNB")));
    }
    items.SetFiltered(filtered);
    return pairs;
}

// The kitchen memos of the moved lines go with them; the table's own memos
// stay with the table that keeps lines.
void MoveLineMemos(TDM& dm, TOrderSql& sql, qint8 aFlNo, qint8 aTbNo, const QSet<int>& moved,
                   const QString& logPrefix)
{
    TRowSet rows = sql.Select(QStringLiteral("SELECT %1 FROM TBLMMO WHERE FL_NO = ? AND TBL_NO = ? ORDER BY SEQ")
                                  .arg(Cols::kMmo.join(QStringLiteral(", "))),
                              {int(aFlNo), int(aTbNo)}, logPrefix);
    const auto ofMovedLine = [&](const TRowSet& row) {
        const TRowField idx = row.FieldByName(QStringLiteral("ITEM_IDX"));
        return !idx.IsNull() && moved.contains(idx.AsInteger());
    };
    AppendStoredRows(dm.vtb_MMO, rows, Cols::kMmo, QStringLiteral("SEQ"),
                     {{QStringLiteral("FL_NO"), dm.vtb_MST.FieldByName(QStringLiteral("FL_NO")).AsInteger()},
                      {QStringLiteral("TBL_NO"), dm.vtb_MST.FieldByName(QStringLiteral("TBL_NO")).AsInteger()}},
                     ofMovedLine);
    for (int idx : moved)
        for (const char* table : {"TBLMMO", "TBLMMO_BACKUP"})
            sql.Exec(QStringLiteral("DELETE FROM %1 WHERE FL_NO = ? AND TBL_NO = ? AND ITEM_IDX = ?")
                         .arg(QLatin1String(table)),
                     {int(aFlNo), int(aTbNo), idx}, logPrefix);
}

// A header's three guest counts (CUST_CNT, CUST_CNT2, CUST_CNT3); none
// without a header.
struct TGuests {
    int all = 0, men = 0, women = 0;
    TGuests operator+(const TGuests& o) const { return {all + o.all, men + o.men, women + o.women}; }
};

TGuests HeaderGuests(TVirtualTable& header)
{
    if (header.IsEmpty())
        return {};
    return {header.FieldByName(QStringLiteral("CUST_CNT")).AsInteger(),
            header.FieldByName(QStringLiteral("CUST_CNT2")).AsInteger(),
            header.FieldByName(QStringLiteral("CUST_CNT3")).AsInteger()};
}

void SetHeaderGuests(TVirtualTable& header, const TGuests& guests)
{
    header.Edit();
    header.FieldByName(QStringLiteral("CUST_CNT")).SetAsInteger(guests.all);
    header.FieldByName(QStringLiteral("CUST_CNT2")).SetAsInteger(guests.men);
    header.FieldByName(QStringLiteral("CUST_CNT3")).SetAsInteger(guests.women);
    header.Post();
}

// The appended source header is the bill's header from the move on; the
// target's former one, behind it, goes.
void KeepCurrentHeaderOnly(TVirtualTable& header)
{
    const TVirtualTable::TBookmark current = header.GetBookmark();
    header.SetFiltered(false);
    header.First();
    while (!header.Eof()) {
        if (header.GetBookmark() == current)
            header.Next();
        else
            header.Delete();
    }
    header.GotoBookmark(current);
}

// The kitchen learns of the move: on a sub terminal the main terminal prints
// the slip, elsewhere the table map's printer does.
void RequestSeatMoveSlip(qint8 aFromFn, qint8 aFromTn, qint8 aToFn, qint8 aToTn)
{
    UpdateLog(QStringLiteral("TDM.MoveTable Log:%1-%2>%3-%4").arg(aFromFn).arg(aFromTn).arg(aToFn).arg(aToTn));
    if (gConfig.CnTcpTp == 1) {
        if (CM)
            CM->SendTcpPrintChng(aFromFn, aFromTn, aToFn, aToTn);
    } else if (gLinkPrinting.PrtChngTbl) {
        gLinkPrinting.PrtChngTbl(aFromFn, aFromTn, aToFn, aToTn);
    }
}

} // namespace

TDM::TTableMove TDM::MoveTable(qint8 aBaseFlNo, qint8 aBaseTbNo, qint8 aBaseTbType, qint8 aFlNo, qint8 aTbNo,
                               qint8 aTbType, const QList<int>& aItemIdxList)
{
    if ((aBaseFlNo == aFlNo && aBaseTbNo == aTbNo) || aItemIdxList.isEmpty())
        return TTableMove::NothingToMove;
    for (const TVirtualTable* t : {&vtb_MST, &vtb_DTL, &vtb_SST, &vtb_MMO, &vtb_DCM})
        if (!t->Active())
            return TTableMove::Failed;
    const QString prefix = LogPrefix("MoveTable");
    std::optional<TOpenOrderBillCopy> before;
    try {
        before.emplace(*this);
    } catch (const std::exception& e) {
        UpdateLog(prefix + QString::fromUtf8(e.what()));
        return TTableMove::Failed;
    }

    TTableMove outcome = TTableMove::Failed;
    // The body changes the bill: it runs once, and a failure anywhere undoes
    // the writes of both tables.
    const auto move = [&](TOrderSql& sql) {
        if (TableInUse(aFlNo, aTbNo)) {
            outcome = TTableMove::TargetInUse;
            return false;
        }
        const TLineChoice choice = ChooseLines(StoredLines(sql, aBaseFlNo, aBaseTbNo, prefix), aItemIdxList);
        if (choice.moved.isEmpty()) {
            outcome = TTableMove::NothingToMove;
            return false;
        }
        Require(ItemClear(false, false) && LoadSales(aFlNo, aTbNo, aTbType), "the target's order was not read");

        QSet<int> movedIdx;
        for (const TStoredLine& line : choice.moved) {
            Require(MoveTableDtl(aBaseFlNo, aBaseTbNo, line.itemIdx), "a line was not moved");
            sql.Exec(QStringLiteral("DELETE FROM TBLDTL WHERE FL_NO = ? AND TBL_NO = ? AND ITEM_IDX = ?"),
                     {int(aBaseFlNo), int(aBaseTbNo), line.itemIdx}, prefix);
            movedIdx.insert(line.itemIdx);
        }
        // A table left without lines hands over its approved payments and
        // its memos; one that keeps lines keeps them.
        if (choice.allLines())
            Require(LoadSaleSst(aBaseFlNo, aBaseTbNo, false) && LoadSaleMmo(aBaseFlNo, aBaseTbNo, false),
                    "the payment rows and memos were not moved");
        else
            MoveLineMemos(*this, sql, aBaseFlNo, aBaseTbNo, movedIdx, prefix);
        const TGuests targetGuests = HeaderGuests(vtb_MST);
        Require(MoveTablemst(aBaseFlNo, aBaseTbNo, aFlNo, aTbNo), "the header was not moved");
        // The guests are counted once: a whole table brings its guests, a
        // part of one leaves them where they sit.
        SetHeaderGuests(vtb_MST, choice.allLines() ? HeaderGuests(vtb_MST) + targetGuests : targetGuests);

        const QSet<QString> patternItems = PatternItems(vtb_PtnD);
        const auto listed = [&](int pattern, const QString& item) {
            return patternItems.contains(QString::number(pattern) + u'|' + item);
        };
        const QList<int> discounts = AppendStoredDiscounts(*this, sql, aBaseFlNo, aBaseTbNo, prefix,
            [&](const TRowSet& row) {
                const TStoredDiscount discount{row.FieldByName(QStringLiteral("DPSEQ")).AsInteger(),
                                               row.FieldByName(QStringLiteral("DPGUBN")).AsString(),
                                               row.FieldByName(QStringLiteral("DPDTL")).AsInteger()};
                return DiscountGoesWithLines(choice, discount, listed);
            });
        for (int seq : discounts)
            sql.Exec(QStringLiteral("DELETE FROM TBLDCM WHERE FL_NO = ? AND TBL_NO = ? AND SEQ = ?"),
                     {int(aBaseFlNo), int(aBaseTbNo), seq}, prefix);

        // The target: its patterns applied afresh to all its lines, saved
        // with a new order round.
        Require(ApplyPtnDC() && RefreshVTBS() && CloseSales(), "the target's order was not saved");
        KeepCurrentHeaderOnly(vtb_MST);
        // The source: what is left of it saved again, its patterns shared
        // among the lines it keeps, or the emptied order deleted.
        if (choice.allLines())
            Require(DelSales(aBaseFlNo, aBaseTbNo), "the source's order was not deleted");
        else
            Require(LoadSales(aBaseFlNo, aBaseTbNo, aBaseTbType) && ApplyPtnDC() && RefreshVTBS() && CloseSales(),
                    "the source's order was not saved");
        outcome = TTableMove::Moved;
        return true;
    };
    const bool moved = RunOrderOperation(TKind::WriteOnce, prefix, [&](TOrderSql& sql) {
        try {
            return move(sql);
        } catch (const TOrderFailure& e) {
            // The step that failed, under the name of the move it undoes.
            throw TOrderFailure(prefix + e.LogLine());
        }
    });
    if (!moved) {
        try {
            before->Restore();
        } catch (const std::exception& e) {
            UpdateLog(prefix + QString::fromUtf8(e.what()));
        }
        return outcome;
    }
    ps_menuname.clear();
    RequestSeatMoveSlip(aBaseFlNo, aBaseTbNo, aFlNo, aTbNo);
    return TTableMove::Moved;
}
