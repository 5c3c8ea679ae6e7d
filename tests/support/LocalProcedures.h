#pragma once
// The local twins of the head-office procedures, as a terminal has them once
// its update has installed them: every script of the repository's
// headoffice/site/query/ put into the procedure table of a local database.
#include <QSqlDatabase>

// Creates the procedure table when missing and writes (or replaces) one row
// per script file "NAME.sql" under the name NAME. Fails the calling test
// when a file cannot be read or a row cannot be written.
void InstallSiteProcedures(QSqlDatabase db);
