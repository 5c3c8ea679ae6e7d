#pragma once
// The installation's own settings: secrets, tables and addresses that must be
// the same on every terminal of a shop and differ from one installation to the
// next. They live in the home folder's install.ini, section [INSTALL]. The
// secrets and tables that every installation needs (CipherKey,
// MemberCodeTable) are generated at random when missing and written back, so
// the first start makes the installation's values; a shop copies install.ini
// to its other terminals. The other keys are never generated: a missing one
// takes the default documented at its field.
//
// To add a setting: a field here and one row in the key table of
// InstallSettings.cpp (its name, how a new value is made or its default, how a
// value is read).
#include <QString>
#include <QStringList>

#include <array>

// Defaults of the keys that are not generated.
inline constexpr char kDefaultHeadOfficeAddress[] = "192.168.0.100"; // on the store's private network
inline constexpr char kDefaultHeadOfficePort[] = "9999";
// A well-known public host that answers echo requests all over the world.
inline constexpr char kDefaultCheckHost[] = "www.google.com";

struct TInstallSettings {
    // The system's cipher key (12 letters and digits) under which Encrypt and
    // Decrypt keep ini values and card data.
    QString CipherKey;
    // The member-code table: 10 rows of 10 digits; the row is chosen by a
    // member code's last digit, the column by the position (digits 2 to 11).
    // In install.ini: each row as 10 digits, rows separated by "|".
    std::array<std::array<int, 10>, 10> MemberCodeTable{};

    // What a new ini file of a terminal is written with (the terminal's own ini
    // file rules afterwards). Address of the head-office server: a host name or
    // address, or a URL base "http://..." / "https://..." (no blanks);
    // default kDefaultHeadOfficeAddress.
    QString HeadOfficeAddress;
    // Its port, 1 to 65535, as text; default kDefaultHeadOfficePort.
    QString HeadOfficePort;
    // The terminal's key for the head office (printable ASCII, no blanks);
    // default empty: none.
    QString TerminalKey;
    // The terminal's number within its store (two digits); default "99".
    QString TerminalNumber;
    // The terminal's role in the terminal link that a new ini file starts
    // with: "1" sub terminal, "2" main terminal (a till on its own is its
    // shop's main terminal), "0" no link; default empty: a sub terminal.
    QString LinkRole;
    // The Ed25519 public key that update downloads are checked against, as
    // base64 of its 32 bytes; default empty: none.
    QString UpdatePublicKey;
    // Password of the local database login; default empty: no password is
    // built into the program.
    QString LocalDbPassword;

    // Host NAME the internet check sends its echo requests to (resolved at
    // each check); default kDefaultCheckHost.
    QString CheckHost;

    // The administrator password of the settings screen's protected page, as
    // a crypto_pwhash_str verifier (StaffUsersPassword.h); default empty: no
    // password opens the page.
    QString AdminPasswordHash;

    // The peers a main terminal accepts on the terminal link: addresses
    // ("192.168.0.21") and subnets ("192.168.0.0/24"), separated by commas.
    // Default empty: loopback alone, so that no other machine reaches the
    // link until the shop lists its sub terminals (or its network).
    QStringList LinkPeers;

    // The companion program that runs beside the till: a file name in the
    // program folder; default empty: none.
    QString CompanionProgram;
    // The main menu's two web pages (http or https); default empty: none.
    QString RemoteSupportPage;
    QString PortalPage;
    // The customer display's weather service, ending in "/ig/api?weather"
    // (the location follows "="); http or https; default empty: no lookup.
    QString WeatherUrl;
};

extern TInstallSettings gInstall;

// Reads homeDir + "install.ini" into gInstall (homeDir ends in '/'), generating
// and writing back what is missing. Returns false, with a line in the daily log,
// when the file can't be read or written or a value is malformed; a malformed
// value is left in the file as it is and its field stays empty (all zeros for a
// table). Secret values never reach the log.
bool LoadInstallSettings(const QString& homeDir);

// A head-office port as install.ini and the ini file keep it: 1 to 65535 in
// decimal digits, nothing else.
bool IsHeadOfficePort(const QString& value);

// A terminal link's main-terminal address as install.ini and the settings
// screen take it: a host name or an IPv4/IPv6 address, or the empty text.
bool IsLinkAddress(const QString& value);

// gInstall.CipherKey; throws std::runtime_error when there is none (settings not
// loaded or malformed), so that nothing is ever enciphered under an empty key.
const QString& SystemCipherKey();
