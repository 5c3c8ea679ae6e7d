// The local configuration table `config`: one row per terminal, keyed by its
// company, store and terminal codes, so that terminals sharing a local
// database each keep their own settings.
#include "config/ConfigRowMap.h"
#include "config/ConfigTableMap.h"
#include "config/MyConfig.h"
#include "config/uKV_DataModuleLoc.h"
#include "engine/uKV_DataModule.h"
#include "platform/RowSet.h"
#include "platform/Log.h"

#include <QStringList>

#include <exception>

namespace {

QString ParamOf(const QString& column)
{
    return QStringLiteral(":A_") + column;
}

const QString& UpsertSql()
{
    static const QString sql = [] {
        QStringList columns = {QStringLiteral("SCCMCD"), QStringLiteral("SCBUUT"), QStringLiteral("SCPOID")};
        QStringList updates;
        for (const ConfigTable::TColumn& c : ConfigTable::Map()) {
            columns << c.name;
            updates << c.name + QStringLiteral(" = excluded.") + c.name;
        }
        QStringList values;
        for (const QString& c : columns)
            values << ParamOf(c);
        return QStringLiteral("INSERT INTO config (%1) VALUES (%2) ON CONFLICT (SCCMCD, SCBUUT, SCPOID) DO UPDATE SET %3")
            .arg(columns.join(u','), values.join(u','), updates.join(u','));
    }();
    return sql;
}

TProcParams OwnerParams()
{
    return {Param(QStringLiteral("A_SCCMCD"), gConfig.CompanyCode), Param(QStringLiteral("A_SCBUUT"), gConfig.StoreCode),
            Param(QStringLiteral("A_SCPOID"), gConfig.PosID)};
}

// The business date the terminal has in STARTDATE; none keeps the current one.
void RefreshStartDate()
{
    const TRowSet row = DM->LocalQuery(
        QStringLiteral("SELECT STARTDATE FROM STARTDATE WHERE CNCMCD = :A_SCCMCD AND CNBUUT = :A_SCBUUT AND CNPOID = :A_SCPOID"),
        OwnerParams());
    if (row.IsEmpty())
        return;
    const QDateTime date = row.FieldByName(QStringLiteral("STARTDATE")).AsDateTime();
    if (date.isValid())
        gConfig.StartDate = date;
}

}  // namespace

bool TDM_Local::udp_ConfigMake()
{
    try {
        RefreshStartDate();
        TProcParams params = OwnerParams();
        for (const ConfigTable::TColumn& c : ConfigTable::Map())
            params.append({ParamOf(c.name), c.codec.type, c.codec.store(gConfig)});
        DM->LocalQuery(UpsertSql(), params);
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("adt_CONFIG Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}

// A column that cannot give its setting (an empty one-character column, a
// null date) leaves that setting as it stands; so does a terminal without a
// row, or a table that cannot be read.
bool TDM_Local::Udp_ConfigSave()
{
    TRowSet row;
    try {
        row = DM->LocalQuery(QStringLiteral("SELECT * FROM config WHERE SCCMCD = :A_SCCMCD AND SCBUUT = :A_SCBUUT AND SCPOID = :A_SCPOID"),
                             OwnerParams());
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("adt_CONFIG Error:") + QString::fromUtf8(e.what()));
        return false;
    }
    if (row.IsEmpty())
        return false;
    for (const ConfigTable::TColumn& c : ConfigTable::Map()) {
        if (!c.codec.load)
            continue;
        try {
            c.codec.load(gConfig, row.FieldByName(c.name));
        } catch (const std::exception&) {
        }
    }
    gConfig.PtStore000 = ConfigRow::LoadedPtStore000(gConfig);
    return true;
}
