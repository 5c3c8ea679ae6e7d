#pragma once
// TDM_Local: the two routines that copy the settings record to and from the
// local configuration table. Never instantiated.
namespace TDM_Local {
bool udp_ConfigMake();
bool Udp_ConfigSave();
}
