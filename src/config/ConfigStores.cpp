/*
 * Saves the settings in a fixed order: the local row, the function buttons in the local table,
 * then the head office's row. How far that chain gets decides whether the mark file is removed,
 * written or left alone, and the mark is what carries an unsent change over a restart.
 * SendUnsentConfig finishes the work at an online start, going from the local row upwards. The
 * mark's place comes from gsHomeDir.
 */
#include "config/ConfigStores.h"

#include "config/MyConfig.h"
#include "config/uKV_DataModuleLoc.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/ProcParams.h"
#include "platform/RowSet.h"

#include <QFile>

namespace {

QString MarkFile()
{
    return gsHomeDir + QStringLiteral("config.unsent");
}

bool Mark()
{
    // Only the file's existence counts and nothing is written into it, so marking twice leaves the
    // same state.
    QFile f(MarkFile());
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return true;
    UpdateLog(QStringLiteral("StoreConfigRows Error:") + f.errorString());
    return false;
}

// The local twin keeps no function buttons: a local start reads them from the
// local configuration table, so they go there too (the terminal's row is made
// when it has none).
bool StoreFunctionButtons(TDM& dm)
{
    try {
        // Each column adds one assignment and one parameter of the same name: n = 3 gives "FBMT03
        // = :A_FBMT03" with the value of fbmt[2].
        QStringList sets;
        TProcParams params;
        const auto nn = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
        auto add = [&](const QString& column, const QVariant& value) {
            sets << column + QStringLiteral(" = :A_") + column;
            params << (value.typeId() == QMetaType::Int ? Param(QStringLiteral("A_") + column, value.toInt())
                                                         : Param(QStringLiteral("A_") + column, value.toString()));
        };
        for (int n = 1; n <= 14; ++n) {
            add(QStringLiteral("FBMT") + nn(n), gConfig.fbmt[n - 1]);
            add(QStringLiteral("FBMN") + nn(n), SettingText(gConfig.fbmn[n - 1]));
        }
        for (int n = 1; n <= 36; ++n) {
            add(QStringLiteral("FBST") + nn(n), gConfig.fbst[n - 1]);
            add(QStringLiteral("FBSN") + nn(n), SettingText(gConfig.fbsn[n - 1]));
        }
        // The keys go in last, so that mid(size - 3) hands the count query just the three
        // parameters its statement names. A parameter added after them would break that.
        params << Param(QStringLiteral("A_SCCMCD"), gConfig.CompanyCode) << Param(QStringLiteral("A_SCBUUT"), gConfig.StoreCode)
               << Param(QStringLiteral("A_SCPOID"), gConfig.PosID);
        const TRowSet found = dm.LocalQuery(
            QStringLiteral("SELECT COUNT(*) AS N FROM config WHERE SCCMCD = :A_SCCMCD AND SCBUUT = :A_SCBUUT AND SCPOID = :A_SCPOID"),
            params.mid(params.size() - 3));
        if (found.IsEmpty() || found.FieldByName(QStringLiteral("N")).AsInteger() == 0)
            return TDM_Local::udp_ConfigMake();
        dm.LocalQuery(QStringLiteral("UPDATE config SET ") + sets.join(QStringLiteral(", "))
                          + QStringLiteral(" WHERE SCCMCD = :A_SCCMCD AND SCBUUT = :A_SCBUUT AND SCPOID = :A_SCPOID"),
                      params);
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("StoreConfigRows Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}

} // namespace

TConfigStored StoreConfigRows(TDM& dm, bool online)
{
    // A local failure ends the save before the head office is tried and leaves the mark as it was.
    if (!dm.SaveLConfig() || !StoreFunctionButtons(dm))
        return TConfigStored::Nowhere;
    if (online && dm.SaveConfig()) {
        // This also clears a mark left by an earlier save.
        QFile::remove(MarkFile());
        return TConfigStored::LocalAndOffice;
    }
    Mark();
    return TConfigStored::LocalOnly;
}

const char* ConfigStoredMessage(TConfigStored stored)
{
    switch (stored) {
    case TConfigStored::LocalAndOffice:
        return "환경설정을 본사와 이 포스에 저장했습니다.";
    case TConfigStored::LocalOnly:
        return "환경설정을 이 포스에만 저장했습니다. 다음 온라인 시작 때 본사로 보냅니다.";
    case TConfigStored::Nowhere:
        break;
    }
    return "환경설정을 저장하지 못했습니다. 로그를 확인해 주세요.";
}

bool ConfigUnsent()
{
    return QFile::exists(MarkFile());
}

bool SendUnsentConfig(TDM& dm)
{
    if (!ConfigUnsent())
        return true;
    // The mark goes only after both steps succeed; a failure of either keeps it for another try.
    if (!dm.LoadLConfig() || !dm.SaveConfig())
        return false;
    QFile::remove(MarkFile());
    UpdateLog(QStringLiteral("이 포스에 저장된 환경설정을 본사로 보냈습니다."));
    return true;
}
