// Terminals sharing a local database share its floor plan (TBLCNF) and the
// serial of the store's plan it matches: a plan another terminal saved, or
// took from the head office, since this map laid out its tiles is laid out
// again without a restart.
#include "screens/tables/u604_Table.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "localdb/TableLayoutSeed.h"
#include "platform/Log.h"
#include "platform/RowSet.h"

#include <QApplication>

#include <algorithm>
#include <exception>

namespace {

// Each floor's tiles as TBLCNF holds them now: a floor with more or fewer
// tiles than its counts gets the difference in its tables (its take-out
// places stay), so that every tile saved shows.
void FollowTileCounts(TDM& dm)
{
    const TRowSet rows =
        dm.LocalQuery(QStringLiteral("SELECT FL_NO, MAX(TBL_NO) AS LAST_NO FROM TBLCNF GROUP BY FL_NO"), {});
    for (int r = 0; r < rows.RowCount(); ++r) {
        const int floor = rows.Value(r, QStringLiteral("FL_NO")).toInt();
        if (floor < 0 || floor >= TF604_Table::kFloors || floor >= gConfig.TableCount.Count())
            continue;
        const int tiles =
            std::min(rows.Value(r, QStringLiteral("LAST_NO")).toInt() + 1, int(TF604_Table::kTablesPerFloor));
        const int packs = std::min<int>(gConfig.PackCount[floor], tiles);
        gConfig.PackCount[floor] = qint8(packs);
        gConfig.TableCount[floor] = qint8(tiles - packs);
    }
}

} // namespace

void TF604_Table::FollowSharedPlan()
{
    if (!DM || !DM->LocalConnection().isOpen() || planSerial_ < 0)
        return;
    try {
        const int serial = LocalPlanSerial(*DM);
        if (serial == planSerial_)
            return;
        FollowTileCounts(*DM);
        FreeTable();
        if (LoadTable())
            UpdateLog(QStringLiteral("TF604_Table: 테이블 배치(%1)를 다시 읽었습니다.").arg(planSerial_));
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF604_Table.FollowSharedPlan Error:") + QString::fromUtf8(e.what()));
    }
}
