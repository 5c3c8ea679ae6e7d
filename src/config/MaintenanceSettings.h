#pragma once
// The installation's settings of the maintenance screens, read from
// install.ini ([INSTALL]) with the others by LoadInstallSettings and kept
// apart from TInstallSettings, whose header nearly every unit includes.
#include <QString>

struct TMaintenanceSettings {
    // The SQL console's access code as a crypto_pwhash_str verifier
    // (StaffUsersPassword.h), key ConsoleCodeHash; default empty: the
    // console does not open.
    QString ConsoleCodeHash;
    // The notice web site (http or https, no trailing "/"), whose page of a
    // notice the sale screen shows, key NoticeSite; default empty: no page.
    QString NoticeSite;
    // The issuer and acquirer name of a forced point-card row, key
    // PointCardBrand; default "포인트카드".
    QString PointCardBrand = QStringLiteral("포인트카드");
};

extern TMaintenanceSettings gMaintenance;
