/*
 * Moves the terminal's connection settings and day values between gConfig and the ini file by way
 * of two key tables. A table row names the section, the key, the field as a pointer to member and
 * the way its text is kept, so reading (TIniReader) and writing (Stored, WriteKeys) work from one
 * description. InitConnection has to run first: it sets gIniFile, which LoadConnection,
 * SaveConnection and SaveCntCnf ask for through IniFilePath. Helpers report errors by throwing,
 * and the TCM methods decide whether to log them or let them through.
 */
#include "config/IniFile.h"

#include "config/MyConfig.h"
#include "platform/IniDocument.h"
#include "platform/Cipher.h"
#include "config/InstallSettings.h"
#include "config/LinkInstallSettings.h"
#include "config/SharedDatabaseSettings.h"
#include "platform/Log.h"
#include "platform/uKV_Common.h"

#include <QFileInfo>
#include <QStringList>

#include <limits>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>

QString gIniFile;

namespace {

using TFieldRef = std::variant<QString TMyConfig::*, qint8 TMyConfig::*, qint16 TMyConfig::*,
                               qint32 TMyConfig::*, bool TMyConfig::*, QChar TMyConfig::*>;

struct TIniKey {
    const char* section;
    const char* key;
    TFieldRef field;
    bool enciphered;          // texts only
    // Enciphered texts and flags don't use this: a missing one reads as the empty text or false. A
    // number's default must be a whole number that fits the field, even when the key is in the
    // file, because Assign works the default out on each read. A character's default must not be
    // empty.
    const char* readDefault;  // what a missing or unreadable value reads as
};

// SaveConnection's and SaveRPos's keys, in the order LoadConnection reads them.
const TIniKey kConnectionKeys[] = {
    {"SYSTEM", "SIP", &TMyConfig::CnServerIP, true, ""},
    {"SYSTEM", "SPO", &TMyConfig::CnServerPort, true, ""},
    {"SYSTEM", "CIP", &TMyConfig::CnCheckIP, true, ""},
    {"SYSTEM", "CIV", &TMyConfig::CnCheckInteval, false, "0"},
    {"SYSTEM", "LIP", &TMyConfig::CnLocalIP, true, ""},
    {"SYSTEM", "LDB", &TMyConfig::CnLocalDBName, true, ""},
    {"SYSTEM", "LID", &TMyConfig::CnLocalID, true, ""},
    {"SYSTEM", "LPW", &TMyConfig::CnLocalPW, true, ""},
    {"SYSTEM", "LVR", &TMyConfig::CnLocalVer, false, "0"},
    {"SYSTEM", "CNT", &TMyConfig::CnConnTarget, false, "0"},
    {"SYSTEM", "UPU", &TMyConfig::CnUpdate, true, ""},
    {"SYSTEM", "UPP", &TMyConfig::CnUpdateProg, true, ""},
    {"SYSTEM", "TTP", &TMyConfig::CnTcpTp, false, "0"},
    {"SYSTEM", "TIP", &TMyConfig::CnTcpIp, false, "127.0.0.1"},
    {"SYSTEM", "TPT", &TMyConfig::CnTcpPt, false, "20307"},
    {"SYSTEM", "TKY", &TMyConfig::CnTerminalKey, true, ""},
    {"SYSTEM", "UPK", &TMyConfig::CnUpdatePublicKey, false, ""},
    {"COMPANY", "CCD", &TMyConfig::CompanyCode, true, ""},
    {"COMPANY", "SCD", &TMyConfig::StoreCode, true, ""},
    {"COMPANY", "PID", &TMyConfig::PosID, true, ""},
};

// SaveCntCnf's keys.
const TIniKey kOperationKeys[] = {
    {"OPERATION", "AVN", &TMyConfig::VANIndex, false, "0"},
    {"OPERATION", "CTC", &TMyConfig::CashTrayCount, false, "0"},
    {"OPERATION", "STD", &TMyConfig::SaleToday, false, "0"},
    {"OPERATION", "VZT", &TMyConfig::VisitorsToday, false, "0"},
    {"OPERATION", "RFT", &TMyConfig::RefillToday, false, "0"},
    {"OPERATION", "WTH", &TMyConfig::Weather, false, "0"},
};

// The type of the field behind a pointer to member: qint16 TMyConfig::* gives qint16. The
// expression yields a reference, which has to be stripped before is_same_v can match it.
template <class T>
using TFieldType = std::remove_cvref_t<decltype(std::declval<TMyConfig&>().*std::declval<T>())>;

// A decimal whole number that fits T; nothing for any other text.
template <class T>
std::optional<T> WholeNumber(const QString& text)
{
    // Parsed as 64 bits first, so the range check sees the true value: for qint8, "127" passes and
    // "128" gives nothing instead of wrapping to -128. Spaces around the number are accepted,
    // "12.5" is not.
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok, 10);
    if (!ok || n < std::numeric_limits<T>::min() || n > std::numeric_limits<T>::max())
        return std::nullopt;
    return static_cast<T>(n);
}

QString HomeFile(const char* name)
{
    if (gsHomeDir.isEmpty())
        throw std::runtime_error("the home folder is not set");
    // No separator is put in between, so gsHomeDir has to end with one.
    return gsHomeDir + QLatin1String(name);
}

const QString& IniFilePath()
{
    if (gIniFile.isEmpty())
        throw std::runtime_error("the ini file is not open (InitConnection has not run)");
    return gIniFile;
}

// An error while reading or writing one key, told with the key's name.
[[noreturn]] void ThrowFor(const TIniKey& k, const std::exception& e)
{
    throw std::runtime_error(std::string(k.section) + ' ' + k.key + ": " + e.what());
}

// Reads keys of one document into the record, noting the texts that could not
// be deciphered.
class TIniReader {
public:
    explicit TIniReader(const TIniDocument& doc) : doc_(doc) {}

    void Read(const TIniKey& k, TMyConfig& c)
    {
        try {
            Assign(k, c);
        } catch (const std::exception& e) {
            ThrowFor(k, e);
        }
    }

    // One line for all the texts of this reading that could not be deciphered.
    void LogUndeciphered(const QString& operation) const
    {
        if (!undeciphered_.isEmpty())
            UpdateLog(operation + QStringLiteral(": ") + undeciphered_.join(QStringLiteral(", "))
                      + QStringLiteral(" can't be deciphered (another cipher key?) and read as empty"));
    }

private:
    void Assign(const TIniKey& k, TMyConfig& c)
    {
        const std::optional<QString> stored = doc_.Value(k.section, k.key);
        const QString fallback = QLatin1String(k.readDefault);
        // The lambda is compiled once for each field type in TFieldRef, and the type alone picks
        // the branch. A new type in the variant that is neither text, character nor flag falls to
        // the number branch, here and in Stored.
        std::visit(
            [&](auto member) {
                using T = TFieldType<decltype(member)>;
                if constexpr (std::is_same_v<T, QString>)
                    c.*member = k.enciphered ? Deciphered(k, stored.value_or(QString())) : stored.value_or(fallback);
                else if constexpr (std::is_same_v<T, QChar>)
                    c.*member = stored && !stored->isEmpty() ? stored->front() : fallback.front();
                else if constexpr (std::is_same_v<T, bool>)
                    c.*member = WholeNumber<qint32>(stored.value_or(QString())).value_or(0) != 0;
                else
                    c.*member = WholeNumber<T>(stored.value_or(QString())).value_or(*WholeNumber<T>(fallback));
            },
            k.field);
    }

    QString Deciphered(const TIniKey& k, const QString& stored)
    {
        const QString plain = Decrypt(SystemCipherKey(), stored);
        // Decrypt gives the empty text both for an enciphered empty text and
        // for what it can't decipher; only the length tells them apart.
        if (plain.isEmpty() && !stored.isEmpty()) {
            // Worked out at most once per reader, and only when some text came out empty. If the
            // empty text enciphers to, say, 40 characters, a stored value of 40 counts as truly
            // empty and one of 64 is noted.
            if (!emptyCipherLength_)
                emptyCipherLength_ = Encrypt(SystemCipherKey(), QString()).size();
            if (stored.size() != *emptyCipherLength_)
                undeciphered_ << QLatin1String(k.section) + QLatin1Char(' ') + QLatin1String(k.key);
        }
        return plain;
    }

    // Held by reference, so the document must outlive the reader; LoadConnection declares it first
    // for that.
    const TIniDocument& doc_;
    QStringList undeciphered_;
    std::optional<qsizetype> emptyCipherLength_;
};

QString Stored(const TIniKey& k, const TMyConfig& c)
{
    // In the last branch QString::number takes a qint8 as an int, so the value 5 is written as "5"
    // and not as a character.
    return std::visit(
        [&](auto member) -> QString {
            using T = TFieldType<decltype(member)>;
            if constexpr (std::is_same_v<T, QString>)
                return k.enciphered ? Encrypt(SystemCipherKey(), c.*member) : c.*member;
            else if constexpr (std::is_same_v<T, QChar>)
                return QString(c.*member);
            else if constexpr (std::is_same_v<T, bool>)
                return QLatin1String(c.*member ? "1" : "0");
            else
                return QString::number(c.*member);
        },
        k.field);
}

// All the keys reach the file or none does.
void WriteKeys(const QString& path, std::span<const TIniKey> keys)
{
    // The changes gather in memory and Save comes after the loop, so a field that can't be turned
    // into text stops the write with the file untouched.
    TIniDocument doc = TIniDocument::Load(path);
    for (const TIniKey& k : keys) {
        QString text;
        try {
            text = Stored(k, gConfig);
        } catch (const std::exception& e) {
            ThrowFor(k, e);
        }
        doc.SetValue(QLatin1String(k.section), QLatin1String(k.key), text);
    }
    doc.Save(path);
}

TIniInstallation IniInstallation(const TInstallSettings& install)
{
    // The five values from install are copied even when they are empty, while an empty link
    // address or port leaves TIniInstallation's own value in place.
    TIniInstallation values;
    values.ServerIP = install.HeadOfficeAddress;
    values.ServerPort = install.HeadOfficePort;
    values.LocalPW = install.LocalDbPassword;
    values.TerminalKey = install.TerminalKey;
    values.UpdatePublicKey = install.UpdatePublicKey;
    // The link's keys were checked when install.ini was read.
    if (!gLinkInstall.Address.isEmpty())
        values.LinkAddress = gLinkInstall.Address;
    if (!gLinkInstall.Port.isEmpty())
        values.LinkPort = gLinkInstall.Port.toInt();
    return values;
}

void LogError(const char* operation, const std::exception& e)
{
    UpdateLog(QLatin1String(operation) + QStringLiteral(" Error:") + QString::fromStdString(e.what()));
}

}  // namespace

bool TCM::InitConnection()
{
    try {
        gIniFile = HomeFile(kIniFileName);
        // An existing file wins: the installation's values serve only to make the first one.
        if (QFileInfo::exists(gIniFile))
            return LoadConnection();
        // The defaults go in first, so that the terminal number, the link role and the shared
        // database below can replace them.
        SetIniDefaults(gConfig, IniInstallation(gInstall));
        if (!gInstall.TerminalNumber.isEmpty())
            gConfig.PosID = gInstall.TerminalNumber;
        if (!gInstall.LinkRole.isEmpty())
            gConfig.CnTcpTp = qint8(gInstall.LinkRole.toInt());
        // The shop's shared database; its name and login default as a file's.
        if (!gSharedDatabase.Host.isEmpty()) {
            gConfig.CnLocalIP = gSharedDatabase.Host;
            if (!gSharedDatabase.Name.isEmpty())
                gConfig.CnLocalDBName = gSharedDatabase.Name;
            if (!gSharedDatabase.User.isEmpty())
                gConfig.CnLocalID = gSharedDatabase.User;
        }
        // Reading the new file back takes gConfig through the same path as a later start.
        // SaveConnection writes no OPERATION keys, so these read as their defaults here.
        return SaveConnection() && LoadConnection();
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("환경 설정 초기화 에러: ") + QString::fromStdString(e.what()));
        return false;
    }
}

bool TCM::LoadConnection()
{
    try {
        const TIniDocument doc = TIniDocument::Load(IniFilePath());
        TIniReader reader(doc);
        // The fields are set one by one straight in gConfig, so an error midway leaves those
        // already read with their new values. A file that fails to load is noticed before the
        // first one changes.
        for (const TIniKey& k : kConnectionKeys)
            reader.Read(k, gConfig);
        for (const TIniKey& k : kOperationKeys)
            reader.Read(k, gConfig);
        reader.LogUndeciphered(QStringLiteral("TCM.LoadConnection"));
        return true;
    } catch (const std::exception& e) {
        LogError("TCM.LoadConnection", e);
        return false;
    }
}

bool TCM::SaveConnection()
{
    // The port is checked before the file is touched, and the throw lands in the catch below: the
    // caller gets false and the file keeps its old port.
    try {
        // A port that names none would make no head-office channel at the next start.
        if (!IsHeadOfficePort(gConfig.CnServerPort))
            throw std::invalid_argument("SYSTEM SPO: the head-office port is not a port number: "
                                        + gConfig.CnServerPort.toStdString());
        WriteKeys(IniFilePath(), kConnectionKeys);
        return true;
    } catch (const std::exception& e) {
        LogError("TCM.SaveConnection", e);
        return false;
    }
}

bool TCM::SaveRPos()
{
    // The path comes from the home folder and not from gIniFile, so this doesn't depend on
    // InitConnection having set it.
    WriteKeys(HomeFile(kRPosIniFileName), kConnectionKeys);
    return true;
}

bool TCM::SaveCntCnf()
{
    try {
        // Only the OPERATION keys are set, so connection fields changed in gConfig don't reach the
        // file through this call.
        WriteKeys(IniFilePath(), kOperationKeys);
        return true;
    } catch (const std::exception& e) {
        LogError("TCM.SaveCntCnf", e);
        return false;
    }
}
