// The offline twins: each in-memory master table refilled from its whole
// local copy, without condition, nothing written back. One pattern, driven by
// the table of loaders below.
#include "engine/uKV_DataModule.h"

#include "localdb/LocalTableRows.h"
#include "localdb/MasterLoadersLocalCopy.h"
#include "localdb/MasterTablesFill.h"
#include "platform/Log.h"

#include <QSqlError>
#include <QSqlQuery>

#include <exception>
#include <stdexcept>

namespace {

struct TOfflineLoader {
    const char* method;            // the log line's name
    const char* localTable;
    TVirtualTable TDM::*table;
    TSourceMap source;
    const char* order = nullptr;   // ORDER BY of the local read
    bool sparseProgress = false;   // the big tables: spaced text, about ten moves of the detail line
};

const TSourceMap kNone{};
const TSourceMap kNoPatternFlag{{}, {QStringLiteral("DION")}, {}};
const TSourceMap kNoApplyFlag{{}, {QStringLiteral("APON")}, {}};

const TOfflineLoader kCmCode{"LOc_LoadCmCode", "F0011", &TDM::vtb_CMCD, kNone, "CDCMCD, CDGUCD, CDSSCD"};
const TOfflineLoader kTypeA{"Loc_LoadTypeA", "F0060", &TDM::vtb_ITK1, kNone};
const TOfflineLoader kTypeB{"Loc_LoadTypeB", "F0061", &TDM::vtb_ITK2, kNone};
const TOfflineLoader kItems{"Loc_LoadItems", "F0200", &TDM::vtb_ITM, kNone, nullptr, true};
const TOfflineLoader kDcPtnM{"Loc_LoadDcPtnM", "Fptnm", &TDM::vtb_PtnM, kNone};
const TOfflineLoader kDcPtnD{"Loc_LoadDcPtnD", "FPtnD", &TDM::vtb_PtnD, kNoPatternFlag, nullptr, true};
const TOfflineLoader kSetMst{"Loc_LoadSetMst", "F0281", &TDM::vtb_SetGrp, kNone};
const TOfflineLoader kSetDtl{"Loc_LoadSetDtl", "F0282", &TDM::vtb_SetDtl, kNone};
const TOfflineLoader kOPOM{"Loc_LoadOPOM", "F0210", &TDM::vtb_OPOM, kNoApplyFlag};
const TOfflineLoader kOPOD{"Loc_LoadOPOD", "FOPOD", &TDM::vtb_OPOD, kNone};
const TOfflineLoader kEVTC{"Loc_LoadEVTC", "Fevt_coupon", &TDM::vtb_evt_coupon, EventCouponSource(false)};
const TOfflineLoader kCKST{"Loc_LoadCKST", "FCKST", &TDM::vtb_CKST, kNone};

void execOrThrow(QSqlQuery& q, const QString& sql)
{
    if (!q.exec(sql))
        throw std::runtime_error(q.lastError().text().toStdString());
}

bool LoadOffline(TDM& dm, const TOfflineLoader& l)
{
    TVirtualTable& table = dm.*l.table;
    if (!table.Active())
        return false;
    try {
        LoadProgress::Preparing();
        const QString from = QLatin1String(l.localTable);
        // Read row by row in one transaction: the whole table held as rows at
        // once costs more in fresh heap memory than filling the table does.
        QSqlDatabase db = dm.LocalConnection();
        TLocalTransaction transaction(db);   // ended (rolled back) after the query
        QSqlQuery q(db);
        q.setForwardOnly(true);
        execOrThrow(q, QStringLiteral("SELECT COUNT(*) FROM %1").arg(from));
        const int count = q.next() ? q.value(0).toInt() : 0;
        q.finish();
        TLocalTableRows rows(db, from, QLatin1String(l.order));
        TRowFiller filler(table, rows.Columns(), l.source);
        rows.ReadOnly(filler.UsedColumns());
        TControlsOff controlsOff(table);
        table.EmptyTable();
        LoadProgress::Reading(l.sparseProgress ? LoadProgress::kReadingSpaced : LoadProgress::kReading, count);
        for (int i = 0; rows.Next(); ++i) {
            filler.Append(rows.Row());
            if (!l.sparseProgress || LoadProgress::Due(i, count))
                LoadProgress::Position(table.RecordCount());
        }
        LoadProgress::Done(count);
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.%1 Error:%2").arg(QLatin1String(l.method), QString::fromUtf8(e.what())));
        return false;
    }
}

} // namespace

bool TDM::LOc_LoadCmCode() { return LoadOffline(*this, kCmCode); }
bool TDM::Loc_LoadTypeA() { return LoadOffline(*this, kTypeA); }
bool TDM::Loc_LoadTypeB() { return LoadOffline(*this, kTypeB); }
bool TDM::Loc_LoadItems() { return LoadOffline(*this, kItems); }
bool TDM::Loc_LoadDcPtnM() { return LoadOffline(*this, kDcPtnM); }
bool TDM::Loc_LoadDcPtnD() { return LoadOffline(*this, kDcPtnD); }
bool TDM::Loc_LoadSetMst() { return LoadOffline(*this, kSetMst); }
bool TDM::Loc_LoadSetDtl() { return LoadOffline(*this, kSetDtl); }
bool TDM::Loc_LoadOPOM() { return LoadOffline(*this, kOPOM); }
bool TDM::Loc_LoadOPOD() { return LoadOffline(*this, kOPOD); }
bool TDM::Loc_LoadEVTC() { return LoadOffline(*this, kEVTC); }
bool TDM::Loc_LoadCKST() { return LoadOffline(*this, kCKST); }
