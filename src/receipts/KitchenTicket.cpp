/*
 * Reads the lines of an order into a TKitchenOrder, either from the in-memory tables vtb_MST,
 * vtb_DTL and vtb_MMO or from the stored tables TBLMST, TBLDTL and TBLMMO. Both readers turn their
 * rows into TKitchenLine through the shared ReadLine, note which lines the option selects, and
 * pass everything to Finish, which needs the complete set to settle printers, cook-type names and
 * memos. ReadItemFlags is a separate step for an order that has already been read, since it works
 * on order.lines.
 */
#include "receipts/KitchenTicket.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/ProcParams.h"
#include "platform/RowSet.h"
#include "receipts/ReceiptFromBill.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <tuple>

namespace {

const QString kCookTypeGroup = QStringLiteral("59");

// The item master's kitchen printer of the codes asked for, read in one walk.
QHash<QString, int> ItemPrinters(TDM& dm, const QSet<QString>& codes)
{
    QHash<QString, int> printers;
    // Without a code to look up, the walk over the item master is spared.
    if (codes.isEmpty())
        return printers;
    ForEveryRow(dm.vtb_ITM, [&](const TRecordView& item) {
        const QString code = item.AsString(QStringLiteral("IMITNB"));
        // The first row of a code wins. A code the master lacks gets no entry, which Finish turns
        // into printer 1.
        if (codes.contains(code) && !printers.contains(code))
            printers.insert(code, item.AsInteger(QStringLiteral("IMJUPR")));
    });
    return printers;
}

// Maps a cook type's code (CDSSCD) to its name (CDNAME) within one code group; the first row of a
// repeated code wins.
QHash<QString, QString> CookTypeNames(TDM& dm)
{
    QHash<QString, QString> names;
    ForEveryRow(dm.vtb_CMCD, [&](const TRecordView& code) {
        if (code.AsString(QStringLiteral("CDGUCD")) == kCookTypeGroup) {
            const QString key = code.AsString(QStringLiteral("CDSSCD"));
            if (!names.contains(key))
                names.insert(key, code.AsString(QStringLiteral("CDNAME")));
        }
    });
    return names;
}

// The line's values whatever they come from: a bill row or a stored row.
template <class TRow>
TKitchenLine ReadLine(const TRow& row)
{
    // Both row wrappers must offer the same accessors, and the SELECT on TBLDTL in
    // KitchenOrderFromSaved must list every field read here, so a field added here has to be added
    // there too.
    TKitchenLine line;
    line.itemIdx = row.integer("ITEM_IDX");
    line.code = row.text("ITEM_CODE");
    line.name = row.text("ITEM_NAME");
    line.qty = row.real("ITEM_QTY");
    line.parentId = row.integer("PARENTID");
    line.cook = row.flag("COOK_ON");
    line.cancelled = row.flag("CANCEL_ON");
    line.takeOut = row.flag("PACK_ON");
    line.setOn = row.flag("SET_ON");
    line.serviceOn = row.flag("SERV_ON");
    line.price = row.money("ITEM_PRICE");
    line.amount = row.money("TTAMT");
    line.closeNo = row.integer("CLOSE_NO");
    line.kitchenGroup = row.integer("TPSEQ");
    line.storeGroup = row.integer("TMSEQ");
    line.seq = row.integer("ITEM_SEQ");
    line.cookType = row.text("COOKTYPE");   // the code until Finish names it
    // The 0 for a line without a chosen printer is a placeholder that Finish replaces with the
    // item's printer.
    line.configuredPrinter = row.flag("CPCHON") ? row.integer("CPNODE") : 0;
    line.courseBreak = row.flag("RES_LINE_CHK");
    return line;
}

// Lets ReadLine read a row of the in-memory bill. It holds a reference to the record, so it is
// used inside the ForEveryRow callback and not kept.
struct TBillRow {
    const TRecordView& r;
    int integer(const char* f) const { return r.AsInteger(QLatin1String(f)); }
    QString text(const char* f) const { return r.AsString(QLatin1String(f)); }
    double real(const char* f) const { return r.AsFloat(QLatin1String(f)); }
    bool flag(const char* f) const { return r.AsBoolean(QLatin1String(f)); }
    Currency money(const char* f) const { return r.AsCurrency(QLatin1String(f)); }
};

// Lets ReadLine read a stored row. It looks at the row set's current row, so the values must be
// taken before Next() moves on.
struct TStoredRow {
    const TRowSet& r;
    int integer(const char* f) const { return r.FieldByName(QLatin1String(f)).AsInteger(); }
    QString text(const char* f) const { return r.FieldByName(QLatin1String(f)).AsString(); }
    double real(const char* f) const { return r.FieldByName(QLatin1String(f)).AsFloat(); }
    bool flag(const char* f) const { return r.FieldByName(QLatin1String(f)).AsBoolean(); }
    Currency money(const char* f) const { return r.FieldByName(QLatin1String(f)).AsCurrency(); }
};

// Keeps CPCHON beside the line, because a configuredPrinter of 0 alone can't tell a printer chosen
// as 0 from no choice at all.
struct TReadLine {
    TKitchenLine line;
    bool chosen = false;   // CPCHON: the printer was chosen for this line
};

// Routing, cook-type names and memos once every line is read.
void Finish(TDM& dm, TKitchenOrder& order, std::vector<TReadLine>& all, const std::vector<bool>& selected,
            const QList<QPair<int, QString>>& memos, const std::vector<bool>& fired = {})
{
    // Lines with a chosen printer keep it, so their codes need no lookup.
    QSet<QString> codes;
    for (const TReadLine& l : all)
        if (!l.chosen)
            codes.insert(l.line.code);
    const QHash<QString, int> printers = ItemPrinters(dm, codes);
    const QHash<QString, QString> cookTypes = CookTypeNames(dm);
    // Walked by index because selected, and fired when given, run parallel to all. Printer, cook
    // type and memos are set before the line is copied into the order's lists, as a copy would
    // miss later changes.
    for (size_t k = 0; k < all.size(); ++k) {
        TKitchenLine& line = all[k].line;
        // An item missing from the master goes to printer 1, but an item whose master row says 0
        // keeps the 0.
        if (!all[k].chosen)
            line.configuredPrinter = printers.value(line.code, 1);
        // A code without a name in the group ends up empty, the same as no cook type.
        line.cookType = line.cookType.isEmpty() ? QString() : cookTypes.value(line.cookType);
        for (const auto& [idx, text] : memos)
            if (idx == line.itemIdx)
                line.memos << text;
        // Collected before the selection is looked at, so a child line of a new round still finds
        // a parent that was sent in an earlier one.
        if ((line.setOn || line.serviceOn) && line.price > Currency())
            order.parents.push_back(line);
        if (selected[k])
            order.lines.push_back(line);
        // The size check covers the saved order, which passes no fired marks and so leaves
        // order.fired empty.
        if (k < fired.size() && fired[k]) {
            line.fired = true;
            order.fired.push_back(line);
        }
    }
    // A memo with ITEM_IDX 0 belongs to the whole table instead of a line.
    for (const auto& [idx, text] : memos)
        if (idx == 0)
            order.tableMemos << text;
}

// Floor 0 with this terminal's own number as the table is its sale window and gets a fixed name;
// other tables ask the callback, and without one the name is empty.
QString NameOf(const TTableNameOf& tableName, int floor, int table)
{
    if (floor == 0 && table == gConfig.PosID.toInt())
        return QStringLiteral("판매창");
    return tableName ? tableName(floor, table) : QString();
}

// The parameters shared by the three queries of KitchenOrderFromSaved; the names must match :A_FL
// and :A_TB in their texts.
TProcParams Key(int floor, int table)
{
    return {Param(QStringLiteral("A_FL"), floor), Param(QStringLiteral("A_TB"), table)};
}

} // namespace

// With 20 printers, 20 stays 20 while 0, -1 and 21 become 1. The configured value itself is left
// as it was, so a layout can still see a 0.
int TKitchenLine::Printer() const
{
    return configuredPrinter >= 1 && configuredPrinter <= kKitchenPrinters ? configuredPrinter : 1;
}

TKitchenOrder KitchenOrderFromBill(TDM& dm, int option, const TTableNameOf& tableName, const QDateTime& now)
{
    TKitchenOrder order;
    TVirtualTable& mst = dm.vtb_MST;
    auto head = [&mst](const char* f) { return mst.FieldByName(QLatin1String(f)); };
    order.floor = head("FL_NO").AsInteger();
    order.table = head("TBL_NO").AsInteger();
    order.tableName = NameOf(tableName, order.floor, order.table);
    order.men = head("CUST_CNT2").AsInteger();
    order.women = head("CUST_CNT3").AsInteger();
    order.guests = head("CUST_CNT").AsInteger();
    // The header's counter also decides the line selection and the fire marks below; 0 means no
    // round has been closed yet.
    const int lastRound = head("LAST_OCNT").AsInteger();
    order.firstRound = lastRound == 0;
    order.bell = head("vibrationbell").AsString().trimmed();
    order.supply = head("TTAMT").AsCurrency();
    order.vat = head("VTAMT").AsCurrency();
    order.billAmount = head("BILL_AMT").AsCurrency();
    order.orderTime = now;

    std::vector<TReadLine> all;
    std::vector<bool> selected, fired;
    // RES_KC_CFM is compared as text, so the round number is turned into text once, before the
    // walk.
    const QString visit = QString::number(lastRound);
    ForEveryRow(dm.vtb_DTL, [&](const TRecordView& row) {
        const TBillRow r{row};
        all.push_back({ReadLine(r), r.flag("CPCHON")});
        fired.push_back(r.text("RES_KC_CHK") == QStringLiteral("√") && r.text("RES_KC_CFM").trimmed() == visit);
        const int closeNo = r.integer("CLOSE_NO");
        // With LAST_OCNT 2 and lines of CLOSE_NO 0, 1, 2 and 3, option 0 takes the 0, option 1
        // takes 0, 1 and 2, and option 3 takes all four. Each row must add one entry to all,
        // selected and fired, or Finish pairs the wrong ones.
        switch (option) {
        case 0: case 4: selected.push_back(closeNo == 0); break;
        case 1: case 5: selected.push_back(closeNo <= lastRound); break;
        default: selected.push_back(true); break;
        }
    });
    QList<QPair<int, QString>> memos;
    ForEveryRow(dm.vtb_MMO, [&](const TRecordView& row) {
        memos.append({row.AsInteger(QStringLiteral("ITEM_IDX")), row.AsString(QStringLiteral("MMO"))});
    });
    Finish(dm, order, all, selected, memos, fired);
    return order;
}

void ReadItemFlags(TDM& dm, TKitchenOrder& order)
{
    QHash<QString, std::pair<bool, bool>> flags;   // item code: counter, kitchen
    for (TKitchenLine& line : order.lines) {
        // One query per distinct code: the result is kept, so a dish ordered on several lines is
        // looked up once.
        if (!flags.contains(line.code)) {
            const TRowSet item = dm.LocalQuery(
                QStringLiteral("SELECT IMCOUNTFL, IMJUFL FROM F0200 WHERE IMCMCD = :A_CMCD AND IMBUUT = :A_BUUT "
                               "AND IMITNB = :A_ITNB"),
                {Param(QStringLiteral("A_CMCD"), gConfig.CompanyCode), Param(QStringLiteral("A_BUUT"), gConfig.StoreCode),
                 Param(QStringLiteral("A_ITNB"), line.code)});
            // A missing item is stored as neither flag, which also saves asking for it again.
            flags.insert(line.code, item.IsEmpty() ? std::pair(false, false)
                                                   : std::pair(item.FieldByName(QStringLiteral("IMCOUNTFL")).AsBoolean(),
                                                               item.FieldByName(QStringLiteral("IMJUFL")).AsBoolean()));
        }
        std::tie(line.counterItem, line.kitchenItem) = flags.value(line.code);
    }
}

TKitchenOrder KitchenOrderFromSaved(TDM& dm, int floor, int table, int option, const TTableNameOf& tableName,
                                    const QDateTime& now)
{
    TKitchenOrder order;
    order.saved = true;
    order.floor = floor;
    order.table = table;
    order.tableName = NameOf(tableName, floor, table);
    order.orderTime = now;
    const TRowSet head = dm.LocalQuery(
        QStringLiteral("SELECT CUST_CNT, CUST_CNT2, CUST_CNT3, LAST_OCNT, TTAMT, VTAMT, BILL_AMT, VIBRATIONBELL FROM TBLMST "
                       " WHERE FL_NO = :A_FL AND TBL_NO = :A_TB"),
        Key(floor, table));
    // Without a header row the counts and amounts stay 0 and the bell empty, but the lines are
    // still read.
    if (!head.IsEmpty()) {
        auto f = [&head](const char* name) { return head.FieldByName(QLatin1String(name)); };
        order.men = f("CUST_CNT2").AsInteger();
        order.women = f("CUST_CNT3").AsInteger();
        order.guests = f("CUST_CNT").AsInteger();
        order.supply = f("TTAMT").AsCurrency();
        order.vat = f("VTAMT").AsCurrency();
        order.billAmount = f("BILL_AMT").AsCurrency();
        order.bell = f("VIBRATIONBELL").AsString().trimmed();
    }
    TRowSet rows = dm.LocalQuery(
        QStringLiteral("SELECT ITEM_IDX, ITEM_CODE, ITEM_NAME, ITEM_QTY, PARENTID, COOK_ON, CANCEL_ON, PACK_ON, "
                       "SET_ON, SERV_ON, ITEM_PRICE, TTAMT, CLOSE_NO, COOKTYPE, CPCHON, CPNODE, TPSEQ, TMSEQ, RES_LINE_CHK, ITEM_SEQ FROM TBLDTL "
                       "WHERE FL_NO = :A_FL AND TBL_NO = :A_TB ORDER BY ITEM_SEQ, ITEM_IDX"),
        Key(floor, table));
    std::vector<TReadLine> all;
    std::vector<int> rounds;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const TStoredRow r{rows};
        all.push_back({ReadLine(r), r.flag("CPCHON")});
        rounds.push_back(r.integer("CLOSE_NO"));
    }
    // The last round is the newest the lines carry: a seat move raises the
    // header's counter past the rounds of the lines it brought along.
    const int lastRound = rounds.empty() ? 0 : *std::max_element(rounds.begin(), rounds.end());
    // Stored lines already carry their round number, so a first round shows as 1 here, where the
    // bill in memory tests its counter for 0. No lines at all counts as a first round too.
    order.firstRound = lastRound <= 1;
    std::vector<bool> selected;
    // With lines of CLOSE_NO 1, 2 and 2, options 0 and 1 both take the two lines of round 2, and
    // option 6 takes all three.
    for (const int closeNo : rounds) {
        switch (option) {
        case 0: case 4: case 1: case 5: selected.push_back(closeNo == lastRound); break;
        case 6: selected.push_back(true); break;
        default: selected.push_back(false); break;   // no caller asks for more
        }
    }
    // Finish appends memos in list order, so ORDER BY SEQ decides the order in which they appear
    // under a line.
    TRowSet memoRows = dm.LocalQuery(
        QStringLiteral("SELECT ITEM_IDX, MMO FROM TBLMMO WHERE FL_NO = :A_FL AND TBL_NO = :A_TB ORDER BY SEQ"),
        Key(floor, table));
    QList<QPair<int, QString>> memos;
    for (memoRows.First(); !memoRows.Eof(); memoRows.Next())
        memos.append({memoRows.FieldByName(QStringLiteral("ITEM_IDX")).AsInteger(),
                      memoRows.FieldByName(QStringLiteral("MMO")).AsString()});
    Finish(dm, order, all, selected, memos);
    return order;
}
