// Operations of the start-up whose services are not built yet. Each reports
// honestly what it can: no head office channel yet means the terminal is
// offline; no settings store yet means the local reads fail and the start-up
// runs with the defaults. Each moves to its own unit as its service is built.
#include "config/MyConfig.h"
#include "config/uKV_DataModuleLoc.h"
#include "engine/uKV_DataModule.h"
#include "localdb/uKV_DataModuleU.h"
#include "shell/Log.h"
#include "shell/uKV_Common.h"

#include <QSqlDatabase>
#include <QSqlError>

// --- TCM ---------------------------------------------------------------

bool TCM::InitConnection()
{
    // Until the ini file is kept, the settings start as a new ini file would.
    SetIniDefaults(gConfig);
    return true;
}

bool TCM::LoadVnDlls()
{
    // No card-network library is installed: nothing is loaded, which is no failure.
    return true;
}

bool TCM::Update_Check()
{
    return true;   // no newer version is known
}

bool TCM::OpenTcpCS()
{
    return false;  // no terminal link yet
}

void TCM::StopPrints() {}
void TCM::ComPortsClose() {}
void TCM::CloseTcpCS() {}

// --- TDM ---------------------------------------------------------------

bool TDM::SDB_Open()
{
    return true;   // the channel is made at its first call
}

bool TDM::GetIntyn()
{
    gConfig.CnChkSerIn = false;   // no head office to reach yet
    return false;
}

bool TDM::GetSEVer_yn()
{
    return gConfig.CnChkSerIn;
}

bool TDM::GetSrvTime()
{
    UpdateLog(QStringLiteral("TDM.GetSrvTime Error:") + QStringLiteral("no head office"));
    return false;
}

bool TDM::GetlocTime()
{
    return true;   // the clock stays as it is
}

bool TDM::LDB_Open(bool aOpt)
{
    const QString name = QStringLiteral("LocalConnection");
    {
        QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                       : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.close();
        db.setDatabaseName(gsHomeDir + gConfig.CnLocalDBName + QStringLiteral(".db"));
        if (db.open())
            return true;
        UpdateLog(QStringLiteral("TDM.LDB_Open Error:") + db.lastError().text());
    }
    return false;
}

bool TDM::LoadConfig()
{
    return false;
}

bool TDM::LoadLConfig()
{
    return false;
}

// --- TDMU, TDM_Local -----------------------------------------------------

bool TDMU::UpdateLocalTable()
{
    return true;
}

bool TDM_Local::udp_ConfigMake()
{
    return false;
}

bool TDM_Local::Udp_ConfigSave()
{
    return false;
}
