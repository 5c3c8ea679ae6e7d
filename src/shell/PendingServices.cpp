// Operations of the start-up whose services are not built yet. Each reports
// honestly what it can: no version page means no newer version is known; no
// settings store yet means the configuration reads fail and the start-up runs
// with the defaults; no terminal link. Each moves to its own unit as its
// service is built.
#include "config/uKV_DataModuleLoc.h"
#include "engine/uKV_DataModule.h"
#include "shell/uKV_Common.h"

// --- TCM ---------------------------------------------------------------

bool TCM::Update_Check()
{
    return true;   // no newer version is known
}

bool TCM::OpenTcpCS()
{
    return false;  // no terminal link yet
}

void TCM::StopPrints() {}
void TCM::CloseTcpCS() {}

// --- TDM ---------------------------------------------------------------

bool TDM::LoadConfig()
{
    return false;
}

bool TDM::LoadLConfig()
{
    return false;
}

// --- TDM_Local -----------------------------------------------------------

bool TDM_Local::udp_ConfigMake()
{
    return false;
}

bool TDM_Local::Udp_ConfigSave()
{
    return false;
}
