/*
 * Stores or removes a set menu in the local tables, then brings the in-memory tables into line.
 * Save and Delete do their SQL inside InTransaction and turn to memory only once that has
 * returned. CopyToMemory then reads the set's rows back through Replace instead of reusing the
 * caller's edit, so memory shows what the database holds. Both methods turn an exception into a
 * log line and a false answer.
 */
#include "localdb/SetMenuStore.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "localdb/LocalTransaction.h"
#include "localdb/MasterTablesFill.h"
#include "platform/Log.h"
#include "platform/ProcParams.h"
#include "platform/RowSet.h"

#include <QSqlError>
#include <QSqlQuery>

#include <stdexcept>

using namespace LocalTransaction;

namespace {

void LogError(const char* method, const std::exception& e)
{
    UpdateLog(QStringLiteral("TSetMenuStore.%1 Error:").arg(QLatin1String(method)) + QString::fromUtf8(e.what()));
}

// Components go before their groups. Both statements take company, store and set code in that
// order, which lets one value list serve the two.
void DeleteSetRows(QSqlQuery& q, const QString& code)
{
    for (const char* sql : {"DELETE FROM F0282 WHERE ISCMCD = ? AND ISBUUT = ? AND ISITNB = ?",
                            "DELETE FROM F0281 WHERE IDCMCD = ? AND IDBUUT = ? AND IDITNB = ?"})
        Exec(q, QLatin1String(sql), {gConfig.CompanyCode, gConfig.StoreCode, code});
}

// The rows of `table` whose `key` is the set go; the set's local rows come in.
void Replace(TDM& dm, TVirtualTable& table, const char* key, const char* sql, const QString& code)
{
    // The local rows are read before the memory table is touched, so a query that throws leaves
    // that table as it was.
    TRowSet rows = dm.LocalQuery(QLatin1String(sql), {Param(QStringLiteral("@A_CMCD"), gConfig.CompanyCode),
                                                      Param(QStringLiteral("@A_BUUT"), gConfig.StoreCode),
                                                      Param(QStringLiteral("@A_ITNB"), code)});
    // A filter could hide some of the set's rows from Locate and leave them behind as duplicates.
    // It is switched off for the exchange and put back as it was found.
    const bool filtered = table.Filtered();
    table.SetFiltered(false);
    // A set has one row per group or component, so the search repeats after each Delete until no
    // row with this code is left.
    while (table.Locate(QLatin1String(key), code))
        table.Delete();
    TRowFiller filler(table, rows.Columns());
    for (rows.First(); !rows.Eof(); rows.Next())
        filler.Append(rows);
    table.SetFiltered(filtered);
}

}  // namespace

TSetMenuStore::TSetMenuStore(TDM& dm, QDateTime now) : dm_(dm), now_(std::move(now)) {}

// The database part runs in a fixed order: item, old components, old groups, new groups, new
// components. A Fail within it ends the transaction, and the memory tables are not reached.
bool TSetMenuStore::Save(const TSetMenuEdit& edit)
{
    try {
        if (edit.code.isEmpty())
            Fail(QStringLiteral("no set chosen"));
        InTransaction(dm_.LocalConnection(), [&](QSqlQuery& q) {
            Exec(q,
                 QStringLiteral("UPDATE F0200 SET IMNAME = ?, IMPRC1 = ?, LOCAL_UPDATEGBN = '2', IMSJDT = ?, IMSJTM = ? "
                                "WHERE IMCMCD = ? AND IMBUUT = ? AND IMITNB = ?"),
                 {edit.name, qlonglong(edit.price.wholeWon()), now_.toString(QStringLiteral("yyyyMMdd")),
                  now_.toString(QStringLiteral("HHmmss")), gConfig.CompanyCode, gConfig.StoreCode, edit.code});
            // The update doubles as the check that the item exists for this company and store;
            // without it, groups could be stored for a set that has no item.
            if (q.numRowsAffected() != 1)
                Fail(QStringLiteral("the set item %1 is not in the item master").arg(edit.code));
            // The components of the group being edited are written afresh;
            // those of the other groups stay unless their group went.
            QVariantList kept;
            QString marks;
            for (const TSetGroup& g : edit.groups) {
                kept << g.seq;
                marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
            }
            QVariantList key{gConfig.CompanyCode, gConfig.StoreCode, edit.code};
            // With groups 1 and 3 given and group 3 edited, the condition reads ISSEQ NOT IN (?,
            // ?) OR ISSEQ = ?, bound to 1, 3 and 3: components of groups 2 and 3 go, those of
            // group 1 stay. The values must follow the order of the marks: key, kept, edited
            // group. With no groups the condition is dropped and the set loses all its components.
            Exec(q,
                 QStringLiteral("DELETE FROM F0282 WHERE ISCMCD = ? AND ISBUUT = ? AND ISITNB = ?")
                     + (kept.isEmpty() ? QString() : QStringLiteral(" AND (ISSEQ NOT IN (%1) OR ISSEQ = ?)").arg(marks)),
                 kept.isEmpty() ? key : key + kept + QVariantList{edit.group});
            // Groups are replaced as a whole, so a renamed, resized or removed group needs no
            // comparison with the old rows.
            Exec(q, QStringLiteral("DELETE FROM F0281 WHERE IDCMCD = ? AND IDBUUT = ? AND IDITNB = ?"), key);
            for (const TSetGroup& g : edit.groups)
                Exec(q,
                     QStringLiteral("INSERT INTO F0281 (IDCMCD, IDBUUT, IDSEQ, IDITNB, IDGPNM, IDQTY, IDNQTY, IDHQTY, "
                                    "IDUPRC, IDWORK, IDPGID, IDLADT) VALUES (?, ?, ?, ?, ?, ?, 0, 0, 0, ?, 'F601_Sale', ?)"),
                     {gConfig.CompanyCode, gConfig.StoreCode, g.seq, edit.code, g.name, g.qty, gConfig.CnUserID, now_});
            // With group 0 the component list is ignored.
            if (edit.group > 0) {
                int order = 0;
                for (const TSetComponent& c : edit.components)
                    Exec(q,
                         QStringLiteral("INSERT INTO F0282 (ISCMCD, ISBUUT, ISSEQ, ISITNB, ISGUCD, ISCSEQ, ISQTY, ISUPRC, "
                                        "ISAPRC, ISWORK, ISPGID, ISLADT) VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, ?, 'F601_Sale', ?)"),
                         {gConfig.CompanyCode, gConfig.StoreCode, edit.group, edit.code, c.item, ++order, c.qty,
                          gConfig.CnUserID, now_});
            }
        });
        TVirtualTable& items = dm_.vtb_ITM;
        items.SetFiltered(false);
        // An item that is not loaded in memory is passed over; its database row is already updated
        // by then.
        if (items.Locate(QStringLiteral("IMITNB"), edit.code)) {
            items.Edit();
            items.FieldByName(QStringLiteral("IMNAME")).SetAsString(edit.name);
            items.FieldByName(QStringLiteral("IMPRC1")).SetAsCurrency(edit.price);
            items.Post();
        }
        CopyToMemory(edit.code);
        return true;
    } catch (const std::exception& e) {
        LogError("Save", e);
        return false;
    }
}

// A set without any rows is no error: the statements then delete nothing, and the answer is still
// true.
bool TSetMenuStore::Delete(const QString& code)
{
    try {
        InTransaction(dm_.LocalConnection(), [&](QSqlQuery& q) { DeleteSetRows(q, code); });
        CopyToMemory(code);
        return true;
    } catch (const std::exception& e) {
        LogError("Delete", e);
        return false;
    }
}

// Call it after the transaction, since it reads the stored rows. The ORDER BY clauses decide the
// order in which rows are appended; after Delete the queries find nothing and the set's rows
// simply vanish from memory.
void TSetMenuStore::CopyToMemory(const QString& code)
{
    Replace(dm_, dm_.vtb_SetGrp, "IDITNB",
            "SELECT * FROM F0281 WHERE IDCMCD = :A_CMCD AND IDBUUT = :A_BUUT AND IDITNB = :A_ITNB ORDER BY IDSEQ",
            code);
    Replace(dm_, dm_.vtb_SetDtl, "ISITNB",
            "SELECT * FROM F0282 WHERE ISCMCD = :A_CMCD AND ISBUUT = :A_BUUT AND ISITNB = :A_ITNB "
            "ORDER BY ISSEQ, ISCSEQ",
            code);
}
