#pragma once
// The terminal's two connections (TDM::SDB_Open, TDM::LDB_Open) and the
// online check (TDM::GetIntyn, TDM::GetSEVer_yn); see uKV_DataModule.h.
//
// Which local database: when CnLocalIP is empty or is one of the names of
// this machine "127.0.0.1", "localhost", "::1", "(local)", "." (any letter
// case), the local database is the embedded SQLite file gsHomeDir +
// CnLocalDBName + ".db" (a new till's ini says "127.0.0.1"). Any other
// CnLocalIP names the PostgreSQL server of a shop whose terminals share one
// database, as "host" or "host,port" (default port 5432), reached with
// CnLocalDBName, CnLocalID and CnLocalPW: the main terminal's network address,
// or on the main terminal itself its own address or "127.0.0.1,5432" (a port
// makes even a loopback name a server).
//
// TDM::LDB_Open(true) also checks that the local tables are there (the open
// orders, counters and their backups, made by the schema upgrade of the first
// online start); a database without them fails the call, logged.
//
// TDM::GetSEVer_yn: a head office that cannot answer the check (no answer, a
// refusal, an error) leaves the terminal offline, as a count of 0 does.
#include "config/MyConfig.h"
#include "platform/LocalDatabase.h"
#include "platform/Ping.h"

#include <QString>

#include <functional>

// The Qt Sql connection name of the local database.
inline constexpr char kLocalConnectionName[] = "LocalConnection";

// The settings LDB_Open opens the local database with (the rule above).
// Throws std::invalid_argument for an SQLite name that is no plain file name
// or a port that is no port.
TDbSettings LocalDbSettings(const TMyConfig& config);

