#pragma once
// Where a new ini file's terminal link goes, read from install.ini
// ([INSTALL]) with the others by LoadInstallSettings and kept apart from
// TInstallSettings, whose header nearly every unit includes. A new ini file
// is written with them (TIP, TPT); a later start reads the ini file.
#include <QString>

struct TLinkInstallSettings {
    // A sub terminal's main terminal, an address or host name, key
    // LinkAddress; default empty: the ini file's default (this machine).
    QString Address;
    // The link's port, on which a main terminal listens and a sub terminal
    // calls, key LinkPort; default empty: the ini file's default.
    QString Port;
};

extern TLinkInstallSettings gLinkInstall;
