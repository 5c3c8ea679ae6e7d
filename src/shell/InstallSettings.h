#pragma once
// The installation's own settings: secrets and tables that must be the same on
// every terminal of a shop and differ from one installation to the next. They
// live in the home folder's install.ini, section [INSTALL]. A key that is
// missing is generated at random and written back, so the first start makes
// the installation's values; a shop copies install.ini to its other terminals.
//
// To add a setting: a field here and one row in the key table of
// InstallSettings.cpp (its name, how a new value is made, how a value is read).
#include <QString>

#include <array>

struct TInstallSettings {
    // The system's cipher key (12 letters and digits) under which Encrypt and
    // Decrypt keep ini values and card data.
    QString CipherKey;
    // The member-code table: 10 rows of 10 digits; the row is chosen by a
    // member code's last digit, the column by the position (digits 2 to 11).
    // In install.ini: each row as 10 digits, rows separated by "|".
    std::array<std::array<int, 10>, 10> MemberCodeTable{};
};

extern TInstallSettings gInstall;

// Reads homeDir + "install.ini" into gInstall (homeDir ends in '/'), generating
// and writing back what is missing. Returns false, with a line in the daily log,
// when the file can't be read or written or a value is malformed; a malformed
// value is left in the file as it is and its field stays empty (all zeros for a
// table). Secret values never reach the log.
bool LoadInstallSettings(const QString& homeDir);

// gInstall.CipherKey; throws std::runtime_error when there is none (settings not
// loaded or malformed), so that nothing is ever enciphered under an empty key.
const QString& SystemCipherKey();
