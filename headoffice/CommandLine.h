#pragma once
// The command line of kv_headoffice:
//   --port N [--bind ADDRESS] (--db FILE.db | --pg "host=.. port=.. dbname=.. user=.. password=..")
//   --procedures DIR --site DIR [--schema DIR] [--secret-file FILE]
//   [--demo-terminal-key-file FILE] [--port-file FILE] [--threads N]
//   [--signing-key-file FILE] [--pg-reader-user NAME]
// --port 0 lets the system choose a free port; --port-file receives the port
// listened on. --schema defaults to the folder "schema" beside the procedures
// folder, --secret-file to the database file + ".secret" (it must be given
// with --pg). A --pg setting without password leaves it to libpq (PGPASSWORD,
// ~/.pgpass), which keeps it out of the process list. --pg-reader-user names
// the role free queries log in as (default: the --pg user followed by
// "_reader"; its password, too, comes from libpq's own sources). The --pg
// user may not be a superuser.
#include "HeadOfficeServer.h"

#include <QStringList>

#include <stdexcept>

struct HeadOfficeCommandLine {
    HeadOfficeOptions options;
    QString portFile;
    int demoSalesDays = 0;   // --demo-sales-days: demo sales history (DemoSales.h) up to today
};

class UsageError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

extern const char* const HeadOfficeUsage;

// arguments without the program's name; throws UsageError.
HeadOfficeCommandLine ParseHeadOfficeCommandLine(const QStringList& arguments);
// A PostgreSQL connection text "key=value ..." (values may be 'quoted', with
// \' and \\ inside) read into settings; throws UsageError.
TDbSettings PostgresSettings(const QString& connection);
