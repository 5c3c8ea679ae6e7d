/*
 * Fetches at most one notice text and keeps the local copy of it current. With gConfig.CnChkSerIn
 * set, the head office's row is written to F4502 before its text is returned, so a later call that
 * cannot reach the head office still finds it. A std::exception from either source is logged and
 * does not reach the caller, who then gets the local text or an empty list.
 */
#include "screens/display/DisplayNotices.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/ProcParams.h"
#include "platform/RowSet.h"

namespace {

void LogError(const std::exception& e)
{
    UpdateLog(QStringLiteral("TF603_SubMonitor.btnApplyTextClick Error:") + QString::fromUtf8(e.what()));
}

// The head office's notice, kept in the local table; empty when it has none.
QStringList FromHeadOffice(TDM& dm)
{
    TRowSet rows = dm.ServerProc(QStringLiteral("GP_SELECT_F4502_LetterRun"),
                                 {Param(QStringLiteral("COMPCODE"), gConfig.CompanyCode),
                                  Param(QStringLiteral("STORECODE"), gConfig.StoreCode)});
    // No row counts as an answer: the empty list goes to the caller, and the local table is
    // neither read nor changed.
    if (rows.IsEmpty())
        return {};
    rows.First();
    const auto text = [&rows](const char* column) { return rows.FieldByName(QLatin1String(column)).AsString(); };
    // CACMCD and CABUUT are the key, so a notice received again replaces its date, subject and
    // text and adds no second row. ON CONFLICT needs a unique index on these two columns.
    dm.LocalQuery(QStringLiteral("INSERT INTO F4502 (CACMCD, CABUUT, CADATE, CASUBJ, CACMMT) "
                                 "VALUES (:CACMCD, :CABUUT, :CADATE, :CASUBJ, :CACMMT) "
                                 "ON CONFLICT (CACMCD, CABUUT) DO UPDATE SET CADATE = excluded.CADATE, "
                                 "CASUBJ = excluded.CASUBJ, CACMMT = excluded.CACMMT"),
                  {Param(QStringLiteral("CACMCD"), text("CACMCD")), Param(QStringLiteral("CABUUT"), text("CABUUT")),
                   Param(QStringLiteral("CADATE"), text("CADATE")), Param(QStringLiteral("CASUBJ"), text("CASUBJ")),
                   Param(QStringLiteral("CACMMT"), text("CACMMT"))});
    return {text("CACMMT")};
}

QStringList FromLocalTable(TDM& dm)
{
    // Rows under other keys stay in the table, so the highest CADATE is taken; CACMCD and CABUUT
    // settle ties, which keeps the choice the same from call to call.
    TRowSet rows = dm.LocalQuery(QStringLiteral("SELECT * FROM F4502 ORDER BY CADATE DESC, CACMCD, CABUUT"), {});
    if (rows.IsEmpty())
        return {};
    rows.First();
    return {rows.FieldByName(QStringLiteral("CACMMT")).AsString()};
}

} // namespace

QStringList LoadDisplayNotices(TDM& dm)
{
    if (gConfig.CnChkSerIn) {
        try {
            return FromHeadOffice(dm);
        } catch (const std::exception& e) {
            LogError(e);
        }
    }
    try {
        return FromLocalTable(dm);
    } catch (const std::exception& e) {
        LogError(e);
        return {};
    }
}
