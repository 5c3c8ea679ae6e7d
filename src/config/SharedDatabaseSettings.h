#pragma once
// The local database a shop's terminals share, read from install.ini
// ([INSTALL]) with the others by LoadInstallSettings and kept apart from
// TInstallSettings, whose header nearly every unit includes. A new ini file
// is written with them (LIP, LDB, LID, enciphered as the others); the
// password is LocalDbPassword.
#include <QString>

struct TSharedDatabaseSettings {
    // The PostgreSQL server, "host" or "host,port" (an address of this
    // machine needs its port: without one it names the terminal's own
    // SQLite file), key LocalDbHost; default empty: a file of its own.
    QString Host;
    // Database and login names, keys LocalDbName and LocalDbUser (letters,
    // digits, "_").
    QString Name;
    QString User;
};

extern TSharedDatabaseSettings gSharedDatabase;
