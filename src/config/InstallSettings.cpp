#include "config/InstallSettings.h"
#include "config/LinkInstallSettings.h"
#include "config/MaintenanceSettings.h"
#include "config/SharedDatabaseSettings.h"

#include "platform/CodePage.h"
#include "platform/IniDocument.h"
#include "platform/Cipher.h"
#include "platform/Log.h"

#include <QByteArray>
#include <QHostAddress>
#include <QRegularExpression>
#include <QStringList>

#include <stdexcept>

#include <sodium.h>

TInstallSettings gInstall;
TMaintenanceSettings gMaintenance;
TSharedDatabaseSettings gSharedDatabase;
TLinkInstallSettings gLinkInstall;

namespace {

constexpr int kCipherKeyLength = 12;

QString randomText(const char* alphabet, int alphabetSize, int length)
{
    QString text;
    for (int i = 0; i < length; ++i)
        text += QLatin1Char(alphabet[randombytes_uniform(static_cast<uint32_t>(alphabetSize))]);
    return text;
}

QString generateCipherKey()
{
    static const char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    return randomText(kAlphabet, sizeof kAlphabet - 1, kCipherKeyLength);
}

bool readCipherKey(const QString& value, TInstallSettings& s)
{
    static const QRegularExpression kForm(QStringLiteral("^[A-Za-z0-9]{12}$"));
    if (!kForm.match(value).hasMatch())
        return false;
    s.CipherKey = value;
    return true;
}

QString generateMemberCodeTable()
{
    QStringList rows;
    for (int r = 0; r < 10; ++r)
        rows << randomText("0123456789", 10, 10);
    return rows.join('|');
}

bool readMemberCodeTable(const QString& value, TInstallSettings& s)
{
    static const QRegularExpression kRow(QStringLiteral("^[0-9]{10}$"));
    const QStringList rows = value.split('|');
    if (rows.size() != 10)
        return false;
    std::array<std::array<int, 10>, 10> table{};
    for (int r = 0; r < 10; ++r) {
        if (!kRow.match(rows[r]).hasMatch())
            return false;
        for (int c = 0; c < 10; ++c)
            table[r][c] = rows[r][c].digitValue();
    }
    s.MemberCodeTable = table;
    return true;
}

// The values that a terminal's ini file keeps enciphered must fit the cipher,
// unchanged by the code page on the way.
bool fitsCipher(const QString& value)
{
    const QByteArray cp949 = CodePage::toCp949(value);
    return cp949.size() <= kCipherMaxPlainBytes && CodePage::fromCp949(cp949) == value;
}

bool readHeadOfficeAddress(const QString& value, TInstallSettings& s)
{
    // A host name or IPv4 address, optionally behind its URL scheme.
    static const QRegularExpression kForm(
        QStringLiteral("^([Hh][Tt][Tt][Pp][Ss]?://)?[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?$"));
    if (!kForm.match(value).hasMatch() || !fitsCipher(value))
        return false;
    s.HeadOfficeAddress = value;
    return true;
}

bool readHeadOfficePort(const QString& value, TInstallSettings& s)
{
    if (!IsHeadOfficePort(value))
        return false;
    s.HeadOfficePort = QString::number(value.toInt());
    return true;
}

bool readTerminalKey(const QString& value, TInstallSettings& s)
{
    // It travels in an HTTP header: printable ASCII only, no blanks.
    static const QRegularExpression kForm(QStringLiteral("^[\\x21-\\x7E]*$"));
    if (!kForm.match(value).hasMatch() || !fitsCipher(value))
        return false;
    s.TerminalKey = value;
    return true;
}

bool readTerminalNumber(const QString& value, TInstallSettings& s)
{
    static const QRegularExpression kForm(QStringLiteral("^[0-9]{2}$"));
    if (!kForm.match(value).hasMatch())
        return false;
    s.TerminalNumber = value;
    return true;
}

bool readLinkRole(const QString& value, TInstallSettings& s)
{
    static const QRegularExpression kForm(QStringLiteral("^[012]?$"));
    if (!kForm.match(value).hasMatch())
        return false;
    s.LinkRole = value;
    return true;
}

bool readLinkAddress(const QString& value, TInstallSettings&)
{
    if (!IsLinkAddress(value))
        return false;
    gLinkInstall.Address = value;
    return true;
}

bool readLinkPort(const QString& value, TInstallSettings&)
{
    if (!value.isEmpty() && !IsHeadOfficePort(value))
        return false;
    gLinkInstall.Port = value;
    return true;
}

bool readUpdatePublicKey(const QString& value, TInstallSettings& s)
{
    if (!value.isEmpty()) {
        const auto decoded = QByteArray::fromBase64Encoding(
            value.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded || decoded.decoded.size() != crypto_sign_PUBLICKEYBYTES)
            return false;
    }
    s.UpdatePublicKey = value;
    return true;
}

bool readLocalDbPassword(const QString& value, TInstallSettings& s)
{
    for (const QChar ch : value) {
        if (ch.category() == QChar::Other_Control)
            return false;
    }
    if (!fitsCipher(value))
        return false;
    s.LocalDbPassword = value;
    return true;
}

bool readLocalDbHost(const QString& value, TInstallSettings&)
{
    static const QRegularExpression kForm(QStringLiteral("^([A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?(,[0-9]{1,5})?)?$"));
    if (!kForm.match(value).hasMatch() || !fitsCipher(value))
        return false;
    gSharedDatabase.Host = value;
    return true;
}

bool readPlainName(const QString& value, QString& into)
{
    static const QRegularExpression kForm(QStringLiteral("^[A-Za-z0-9_]*$"));
    if (!kForm.match(value).hasMatch() || !fitsCipher(value))
        return false;
    into = value;
    return true;
}

bool readLocalDbName(const QString& value, TInstallSettings&)
{
    return readPlainName(value, gSharedDatabase.Name);
}

bool readLocalDbUser(const QString& value, TInstallSettings&)
{
    return readPlainName(value, gSharedDatabase.User);
}

bool readCheckHost(const QString& value, TInstallSettings& s)
{
    // A host NAME (labels of letters, digits and inner hyphens), resolved at each check.
    static const QRegularExpression kForm(QStringLiteral(
        "^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*$"));
    if (value.size() > 253 || !kForm.match(value).hasMatch())
        return false;
    s.CheckHost = value;
    return true;
}

bool readCompanionProgram(const QString& value, TInstallSettings& s)
{
    // A file name in the program folder, never a path.
    static const QRegularExpression kForm(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]*$"));
    if (!value.isEmpty() && !kForm.match(value).hasMatch())
        return false;
    s.CompanionProgram = value;
    return true;
}

// A web page address: http or https, no blanks.
bool readPage(const QString& value, QString& field)
{
    static const QRegularExpression kForm(QStringLiteral("^https?://[^\\s]+$"));
    if (!value.isEmpty() && !kForm.match(value).hasMatch())
        return false;
    field = value;
    return true;
}

bool readRemoteSupportPage(const QString& value, TInstallSettings& s)
{
    return readPage(value, s.RemoteSupportPage);
}

bool readPortalPage(const QString& value, TInstallSettings& s)
{
    return readPage(value, s.PortalPage);
}

bool readWeatherUrl(const QString& value, TInstallSettings& s)
{
    return readPage(value, s.WeatherUrl);
}

bool readLinkPeers(const QString& value, TInstallSettings& s)
{
    QStringList peers;
    for (const QString& part : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString entry = part.trimmed();
        const bool valid = entry.contains(QLatin1Char('/')) ? QHostAddress::parseSubnet(entry).second >= 0
                                                            : !QHostAddress(entry).isNull();
        if (!valid)
            return false;
        peers << entry;
    }
    s.LinkPeers = peers;
    return true;
}

// A crypto_pwhash_str verifier: printable ASCII beginning with '$'.
bool readVerifier(const QString& value, QString& field)
{
    static const QRegularExpression kForm(QStringLiteral("^(\\$[\\x21-\\x7E]{1,126})?$"));
    if (!kForm.match(value).hasMatch())
        return false;
    field = value;
    return true;
}

bool readAdminPasswordHash(const QString& value, TInstallSettings& s)
{
    return readVerifier(value, s.AdminPasswordHash);
}

bool readConsoleCodeHash(const QString& value, TInstallSettings&)
{
    return readVerifier(value, gMaintenance.ConsoleCodeHash);
}

bool readNoticeSite(const QString& value, TInstallSettings&)
{
    return readPage(value, gMaintenance.NoticeSite);
}

bool readPointCardBrand(const QString& value, TInstallSettings&)
{
    gMaintenance.PointCardBrand = value.trimmed().isEmpty() ? QStringLiteral("포인트카드") : value.trimmed();
    return true;
}

struct TInstallKey {
    const char* name;
    QString (*generate)();      // null: a missing key takes missingValue
    const char* missingValue;
    bool (*read)(const QString& value, TInstallSettings& s); // false: malformed
};

const TInstallKey kInstallKeys[] = {
    {"CipherKey", generateCipherKey, nullptr, readCipherKey},
    {"MemberCodeTable", generateMemberCodeTable, nullptr, readMemberCodeTable},
    {"HeadOfficeAddress", nullptr, kDefaultHeadOfficeAddress, readHeadOfficeAddress},
    {"HeadOfficePort", nullptr, kDefaultHeadOfficePort, readHeadOfficePort},
    {"TerminalKey", nullptr, "", readTerminalKey},
    {"TerminalNumber", nullptr, "99", readTerminalNumber},
    {"LinkRole", nullptr, "", readLinkRole},
    {"LinkAddress", nullptr, "", readLinkAddress},
    {"LinkPort", nullptr, "", readLinkPort},
    {"UpdatePublicKey", nullptr, "", readUpdatePublicKey},
    {"LocalDbPassword", nullptr, "", readLocalDbPassword},
    {"LocalDbHost", nullptr, "", readLocalDbHost},
    {"LocalDbName", nullptr, "", readLocalDbName},
    {"LocalDbUser", nullptr, "", readLocalDbUser},
    {"CheckHost", nullptr, kDefaultCheckHost, readCheckHost},
    {"AdminPasswordHash", nullptr, "", readAdminPasswordHash},
    {"ConsoleCodeHash", nullptr, "", readConsoleCodeHash},
    {"LinkPeers", nullptr, "", readLinkPeers},
    {"CompanionProgram", nullptr, "", readCompanionProgram},
    {"RemoteSupportPage", nullptr, "", readRemoteSupportPage},
    {"PortalPage", nullptr, "", readPortalPage},
    {"WeatherUrl", nullptr, "", readWeatherUrl},
    {"NoticeSite", nullptr, "", readNoticeSite},
    {"PointCardBrand", nullptr, "", readPointCardBrand},   // empty: the default name
};

void logError(const QString& message)
{
    UpdateLog("LoadInstallSettings Error: " + message);
}

} // namespace

bool IsHeadOfficePort(const QString& value)
{
    static const QRegularExpression kForm(QStringLiteral("^[0-9]{1,5}$"));
    const int port = value.toInt();
    return kForm.match(value).hasMatch() && port >= 1 && port <= 65535;
}

bool IsLinkAddress(const QString& value)
{
    static const QRegularExpression kForm(QStringLiteral("^([A-Za-z0-9]([A-Za-z0-9.:-]*[A-Za-z0-9])?)?$"));
    return kForm.match(value).hasMatch();
}

bool LoadInstallSettings(const QString& homeDir)
{
    gInstall = TInstallSettings{};
    gMaintenance = TMaintenanceSettings{};
    gSharedDatabase = TSharedDatabaseSettings{};
    gLinkInstall = TLinkInstallSettings{};
    if (sodium_init() < 0) {
        logError("the random source is not available");
        return false;
    }
    const QString path = homeDir + "install.ini";
    const QString section = QStringLiteral("INSTALL");
    try {
        TIniDocument ini = TIniDocument::Load(path);
        bool ok = true;
        bool generated = false;
        for (const TInstallKey& key : kInstallKeys) {
            std::optional<QString> stored = ini.Value(section, key.name);
            if (!stored && key.generate) {
                stored = key.generate();
                ini.SetValue(section, key.name, *stored);
                generated = true;
            }
            if (!key.read(stored.value_or(QLatin1String(key.missingValue)), gInstall)) {
                logError(path + " [INSTALL] " + key.name + " is malformed");
                ok = false;
            }
        }
        if (generated)
            ini.Save(path);   // owner-only: it holds the installation's secrets
        return ok;
    } catch (const std::exception& e) {
        logError(QString::fromStdString(e.what()));
        return false;
    }
}

const QString& SystemCipherKey()
{
    if (gInstall.CipherKey.isEmpty())
        throw std::runtime_error("The installation has no cipher key (install.ini)");
    return gInstall.CipherKey;
}
