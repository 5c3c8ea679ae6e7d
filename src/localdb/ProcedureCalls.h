#pragma once
// The local database keeps the scripts of its procedures (the local twins of
// the head-office procedures) in a table of its own:
//   KV_PROCEDURE (PROC_NAME VARCHAR(128) PRIMARY KEY, PROC_TEXT TEXT)
// TDM::LocalProc finds a procedure there by its name, compared in the
// normalised form of ProcedureRunner::NormaliseName ("GP_X_LOCAL").
#include "platform/ProcParams.h"
#include "platform/ProcedureRunner.h"

#include <QSqlDatabase>

class RpcRows;
class TDM;

// Creates the table when it is missing; throws ProcedureError.
void CreateProcedureTable(QSqlDatabase db);

// The scripts of the table on db, read at every look-up; a failed read throws
// ProcedureError.
ScriptSource ProcedureTableScripts(QSqlDatabase db);

// TDM::ServerQuery with the rows handed over a batch at a time while the
// rest is read (RpcClient::QueryRows): for the item master.
RpcRows ServerQueryRows(const TDM& dm, const QString& sql, const TProcParams& params);
