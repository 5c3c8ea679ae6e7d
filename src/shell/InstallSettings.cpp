/*
 * Loads the installation's secrets from install.ini into the global gInstall and makes those that
 * are missing. LoadInstallSettings walks a key table whose rows pair a generator with a reader, so
 * a new value passes the same check as a stored one. It has to run before SystemCipherKey, which
 * throws while no key is loaded.
 */
#include "shell/InstallSettings.h"

#include "shell/Log.h"

#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QStringList>

#include <stdexcept>

#include <sodium.h>

TInstallSettings gInstall;

namespace {

// Must agree with the length in readCipherKey's pattern, or a freshly generated key would be
// refused as malformed.
constexpr int kCipherKeyLength = 12;

QString randomText(const char* alphabet, int alphabetSize, int length)
{
    QString text;
    // randombytes_uniform gives each character the same chance, which a plain remainder would not.
    // It needs the sodium_init made at the start of LoadInstallSettings.
    for (int i = 0; i < length; ++i)
        text += QLatin1Char(alphabet[randombytes_uniform(static_cast<uint32_t>(alphabetSize))]);
    return text;
}

QString generateCipherKey()
{
    static const char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // sizeof counts the terminating zero as well, so 63 less 1 leaves the 62 usable characters.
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
    // Filled locally and copied only after all ten rows have passed, so a bad last row can't leave
    // a half-read table in gInstall.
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

struct TInstallKey {
    const char* name;
    QString (*generate)();
    bool (*read)(const QString& value, TInstallSettings& s); // false: malformed
};

const TInstallKey kInstallKeys[] = {
    {"CipherKey", generateCipherKey, readCipherKey},
    {"MemberCodeTable", generateMemberCodeTable, readMemberCodeTable},
};

void logError(const QString& message)
{
    UpdateLog("LoadInstallSettings Error: " + message);
}

} // namespace

bool LoadInstallSettings(const QString& homeDir)
{
    // Starts from empty fields, so a failed reload can't leave values of an earlier load in use.
    gInstall = TInstallSettings{};
    if (sodium_init() < 0) {
        logError("the random source is not available");
        return false;
    }
    const QString path = homeDir + "install.ini";
    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) {
        logError(path + " can't be read");
        return false;
    }

    bool ok = true;
    bool generated = false;
    ini.beginGroup("INSTALL");
    for (const TInstallKey& key : kInstallKeys) {
        QVariant stored = ini.value(key.name);
        // Only an absent key is generated. One that is present but empty is a valid QVariant,
        // fails its reader and is reported, not replaced.
        if (!stored.isValid()) {
            stored = key.generate();
            ini.setValue(key.name, stored);
            generated = true;
        }
        // A list (a value with commas) is no value of ours: its text is empty.
        if (stored.typeId() != QMetaType::QString || !key.read(stored.toString(), gInstall)) {
            logError(path + " [INSTALL] " + key.name + " is malformed");
            // The loop goes on, so the remaining keys are still loaded and every malformed one
            // gets its own log line.
            ok = false;
        }
    }
    ini.endGroup();

    if (generated) {
        // Forces the write now, so that status() shows whether the new values reached the disk.
        ini.sync();
        if (ini.status() != QSettings::NoError) {
            logError(path + " can't be written");
            return false;
        }
        // It holds the installation's secrets.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
    return ok;
}

const QString& SystemCipherKey()
{
    // An empty field means that loading never ran, failed early or met a malformed key.
    if (gInstall.CipherKey.isEmpty())
        throw std::runtime_error("The installation has no cipher key (install.ini)");
    return gInstall.CipherKey;
}
