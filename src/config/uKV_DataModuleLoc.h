#pragma once
// TDM_Local: the two routines that copy the settings record to and from the
// local configuration table `config`, whose row of this terminal is keyed by
// gConfig's company code, store code and terminal id. Never instantiated;
// both work on DM's local connection.
namespace TDM_Local {
// Saves gConfig as the terminal's row (made when missing), after taking the
// business date from the terminal's STARTDATE row when it has one. Logs
// "adt_CONFIG Error:" + the message and returns false on failure.
bool udp_ConfigMake();
// Loads the terminal's row into gConfig; false when there is none or the
// table cannot be read (gConfig then stays as it is).
bool Udp_ConfigSave();
}
