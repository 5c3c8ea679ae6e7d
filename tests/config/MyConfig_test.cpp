// The settings record before any start-up step, and the values a new ini
// file is written with.
#include "ConfigFields.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>

using namespace configtest;

// Checks a settings record at two moments: straight after construction, and after SetIniDefaults
// has run over it. Expected values are held in FieldRow tables, each row naming a field and its
// value, and ExpectField compares a row with the record. The SetIniDefaults tests mostly start
// from RunningRecord, whose values differ from the expected defaults, so a field the step forgets
// keeps its old value and fails. The last tests vary the TIniInstallation passed in, or leave it
// out, to show which defaults depend on it.
TEST(SettingsRecord, EveryFieldStartsAtItsZeroValue)
{
    // Built over garbage, so a field that lacks its initialiser shows.
    auto storage = std::make_unique<unsigned char[]>(sizeof(TMyConfig) + alignof(TMyConfig));
    // The buffer has alignof(TMyConfig) spare bytes, because std::align may move the start forward
    // to reach a suitable address. It skips at most alignof - 1 bytes, so the record still fits
    // and place does not become null.
    void* place = storage.get();
    std::size_t room = sizeof(TMyConfig) + alignof(TMyConfig);
    place = std::align(alignof(TMyConfig), sizeof(TMyConfig), place, room);
    // The fill must come before the construction. 0xA5 is non-zero in each byte, so a number, flag
    // or character left unset cannot pass for zero.
    std::memset(place, 0xA5, sizeof(TMyConfig));
    // No parentheses after the type: with them the language may zero the memory first, which would
    // hide a missing initialiser.
    TMyConfig* c = new (place) TMyConfig;

    for (const FieldRow& row : FirstStartRows())
        ExpectField(row, *c, &FieldRow::zero);
    EXPECT_TRUE(c->LayerTitle[0].isEmpty()) << "text arrays start empty until the defaults step";
    // Placement new has no matching delete, so the destructor is called by hand while the buffer
    // still exists. The unique_ptr then frees plain bytes and knows nothing of the record.
    c->~TMyConfig();
}

namespace {

// A record as a run leaves it, ini fields included.
TMyConfig RunningRecord()
{
    // Each ini field gets a value other than the default expected in SetsTheFieldsOfANewIniFile,
    // for example CnCheckInteval 99 against 10 and CnConnTarget true against false. A new ini
    // field needs such a value here too, or a default that is never set could go unnoticed.
    TMyConfig c;
    c.CnUserID = QStringLiteral("0001");
    c.CnUserName = QStringLiteral("홍길동");
    c.CnTempID = QStringLiteral("0002");
    c.CnTempName = QStringLiteral("김");
    c.CnServerIP = QStringLiteral("127.0.0.9");
    c.CnServerPort = QStringLiteral("1");
    c.CnCheckIP = QStringLiteral("127.0.0.9");
    c.CnCheckInteval = 99;
    c.CnLocalIP = QStringLiteral("127.0.0.9");
    c.CnLocalDBName = QStringLiteral("X");
    c.CnLocalID = QStringLiteral("x");
    c.CnLocalPW = QStringLiteral("x");
    c.CnLocalVer = 96;
    c.CnConnTarget = true;
    c.CnUpdate = QStringLiteral("x");
    c.CnUpdateProg = QStringLiteral("x");
    c.CnConnIP = QStringLiteral("127.0.0.9");
    c.CnTcpTp = 2;
    c.CnTcpIp = QStringLiteral("127.0.0.9");
    c.CnTcpPt = 1;
    c.CnTerminalKey = QStringLiteral("old-key");
    c.CnUpdatePublicKey = QStringLiteral("old-public-key");
    c.CompanyCode = QStringLiteral("0001");
    c.StoreCode = QStringLiteral("0001");
    c.PosID = QStringLiteral("01");
    c.VANIndex = 1;
    c.CashTrayCount = 1;
    c.SaleToday = 1;
    c.VisitorsToday = 1;
    c.RefillToday = 1;
    c.Weather = QLatin1Char('2');

    // These five are not ini fields. They are given values that a reset would wipe out, so
    // LeavesTheOtherFieldsAlone can see whether SetIniDefaults touched them. StartDate is left
    // unset for the same test.
    c.CnChkSerIn = true;
    c.PosMode = QLatin1Char('4');
    c.LayerCount = 5;
    c.PrMessage2 = QStringLiteral("또 오세요");
    c.VANName[1] = QStringLiteral("KSVAN");
    return c;
}

}  // namespace

TEST(IniDefaults, SetsTheFieldsOfANewIniFile)
{
    TMyConfig c = RunningRecord();
    SetIniDefaults(c, TestInstallation());

    using S = QString;
    const std::vector<FieldRow> rows = {
        FIELD(CnUserID, S()),
        FIELD(CnUserName, S()),
        FIELD(CnTempID, S()),
        FIELD(CnTempName, S()),
        FIELD(CnServerIP, S("127.0.0.2")),
        FIELD(CnServerPort, S("8010")),
        FIELD(CnCheckIP, S("127.0.0.3")),
        FIELD(CnCheckInteval, qint16(10)),
        FIELD(CnLocalIP, S("127.0.0.1")),
        FIELD(CnLocalDBName, S("KVLB")),
        FIELD(CnLocalID, S("sa")),
        FIELD(CnLocalPW, S("local-secret")),
        FIELD(CnLocalVer, qint8(0)),
        FIELD(CnConnTarget, false),
        FIELD(CnUpdate, S("http://127.0.0.2:8010/")),
        FIELD(CnUpdateProg, S("TUpdater.exe")),
        FIELD(CnConnIP, S()),
        FIELD(CnTcpTp, qint8(1)),
        FIELD(CnTcpIp, S("127.0.0.1")),
        FIELD(CnTcpPt, qint32(20307)),
        FIELD(CnTerminalKey, S("terminal-key-1")),
        FIELD(CnUpdatePublicKey, S("11qYAYKxCrfVS/7TyWQHOg7hcvPapiMlrwIaaPcHURo=")),
        FIELD(CompanyCode, S("9999")),
        FIELD(StoreCode, S("9999")),
        FIELD(PosID, S("99")),
        FIELD(VANIndex, qint8(0)),
        FIELD(CashTrayCount, qint32(0)),
        FIELD(SaleToday, qint32(0)),
        FIELD(VisitorsToday, qint32(0)),
        FIELD(RefillToday, qint32(0)),
        FIELD(Weather, QChar('0')),
    };
    for (const FieldRow& row : rows)
        ExpectField(row, c);
}

TEST(IniDefaults, LeavesTheOtherFieldsAlone)
{
    // A fresh record would not do here, since a field wrongly set back to zero would look
    // untouched.
    TMyConfig c = RunningRecord();
    SetIniDefaults(c, TestInstallation());
    EXPECT_TRUE(c.CnChkSerIn);
    EXPECT_EQ(c.PosMode, QChar('4'));
    EXPECT_EQ(c.LayerCount, 5);
    EXPECT_EQ(c.PrMessage2, QStringLiteral("또 오세요"));
    EXPECT_EQ(c.VANName[1], QStringLiteral("KSVAN"));
    // RunningRecord gives no date, so a valid one could only come from the defaults step.
    EXPECT_FALSE(c.StartDate.isValid());
}

TEST(IniDefaults, TheLinkIsTheInstallationsAndThisMachineWithout)
{
    TMyConfig c = RunningRecord();
    SetIniDefaults(c);
    EXPECT_EQ(c.CnTcpIp, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(c.CnTcpPt, 20307);
    TIniInstallation installation;
    installation.LinkAddress = QStringLiteral("192.168.0.20");
    installation.LinkPort = 20411;
    SetIniDefaults(c, installation);
    EXPECT_EQ(c.CnTcpIp, QStringLiteral("192.168.0.20"));
    EXPECT_EQ(c.CnTcpPt, 20411);
}

TEST(IniDefaults, WithoutAnInstallationThePasswordIsEmptyAndTheAddressesAgree)
{
    TMyConfig c = RunningRecord();
    SetIniDefaults(c);
    // A default-constructed installation serves as the reference, so the test holds whatever
    // built-in addresses it carries.
    const TIniInstallation installation;
    EXPECT_TRUE(c.CnLocalPW.isEmpty()) << "no password is built in";
    EXPECT_TRUE(c.CnTerminalKey.isEmpty()) << "no key is built in";
    EXPECT_TRUE(c.CnUpdatePublicKey.isEmpty()) << "no key is built in";
    // Needed before the comparisons below, as two empty addresses would also be equal.
    EXPECT_FALSE(c.CnServerIP.isEmpty());
    EXPECT_EQ(c.CnServerIP, installation.ServerIP);
    EXPECT_EQ(c.CnServerIP, QLatin1String(kDefaultHeadOfficeAddress));
    EXPECT_EQ(c.CnServerPort, QLatin1String(kDefaultHeadOfficePort));
    EXPECT_EQ(c.CnCheckIP, installation.CheckIP);
    EXPECT_EQ(c.CnUpdate, QStringLiteral("http://") + installation.ServerIP + QLatin1Char(':')
                              + installation.ServerPort + QStringLiteral("/"));
}

TEST(IniDefaults, TheUpdateSiteIsTheHeadOfficeOnItsPort)
{
    // The head office serves the update site itself; a scheme it names stays.
    struct Case { const char* address; const char* port; const char* update; };
    // A scheme is put in front only where the address names none, and it is http even on port 443.
    // An existing scheme is recognised in either case and kept as written, so HTTP stays in
    // capitals. The port is appended even when it is the usual one for the scheme.
    const Case cases[] = {
        {"127.0.0.2", "8010", "http://127.0.0.2:8010/"},
        {"ho.example.com", "443", "http://ho.example.com:443/"},
        {"https://ho.example.com", "8443", "https://ho.example.com:8443/"},
        {"HTTP://ho.example.com", "80", "HTTP://ho.example.com:80/"},
    };
    for (const Case& k : cases) {
        TIniInstallation installation;
        installation.ServerIP = QLatin1String(k.address);
        installation.ServerPort = QLatin1String(k.port);
        TMyConfig c;
        SetIniDefaults(c, installation);
        EXPECT_EQ(c.CnUpdate, QLatin1String(k.update)) << k.address;
        // The scheme is wanted in the update address, but the server address is stored just as
        // given, with nothing added or cut off.
        EXPECT_EQ(c.CnServerIP, QLatin1String(k.address));
        EXPECT_EQ(c.CnServerPort, QLatin1String(k.port));
    }
}
