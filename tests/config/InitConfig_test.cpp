// The defaults step: every field of the settings record after a first start
// (a new ini file, then the defaults), what the step keeps, what it resets.
#include "ConfigFields.h"

#include "platform/SystemClock.h"
#include "platform/TextHelpers.h"
#include "platform/uKV_Common.h"

#include <gtest/gtest.h>

using namespace configtest;

namespace {

// Runs one ExpectField per row of FirstStartRows. Three tests share this helper, so a changed
// default is entered in that row table and not in the tests, and a fresh record, a used record and
// the global record are all held to the same values.
void ExpectFirstStartDefaults(const TMyConfig& c)
{
    for (const FieldRow& row : FirstStartRows())
        ExpectField(row, c);
}

// A record whose ini fields are those of a new ini file and whose other
// fields are as a run leaves them: staff logged in, a configuration row
// loaded, the day's counters and the second VAN slot in use.
TMyConfig UsedRecord()
{
    TMyConfig c;
    // The ini defaults go in first and the assignments follow, so whatever SetIniDefaults writes
    // cannot undo the used values below.
    SetIniDefaults(c, TestInstallation());
    c.CompanyName = QStringLiteral("본사");
    c.RegNo = QStringLiteral("2208100001");
    c.CnUserID = QStringLiteral("0001");
    c.CnTempName = QStringLiteral("김");
    c.CnConnIP = QStringLiteral("127.0.0.8");
    c.CnChkSerIn = true;
    c.CnChkIn_Yn = QStringLiteral("N");
    // Slot 1 is selected and both slots carry a name, so the defaults step has to return to slot 0
    // and also clear the name of the second slot.
    c.VANIndex = 1;
    c.VANName[0] = QStringLiteral("NICEVAN");
    c.VANName[1] = QStringLiteral("KOCES");
    c.VANKey[0] = QStringLiteral("key");
    c.SubLeft = 0;
    c.SubLogoMode = QLatin1Char('3');
    // An element far into its array is changed here, as with TableCount[4], PeCookeryPort[20] and
    // fbsn[35] further down. A reset that covered just the leading elements would leave these
    // values behind.
    c.MenuIndex[15] = 4;
    c.PosMode = QLatin1Char('4');
    c.StartDate = QDateTime(QDate(2020, 1, 1), QTime(9, 0));
    c.CashTrayCount = 3;
    c.SaleToday = 40;
    c.VisitorsToday = 12;
    c.RefillToday = 5;
    c.NextDayFlag = QLatin1Char('1');
    c.VatRatio = 7.5f;
    c.LayerCount = 5;
    c.TableCount[4] = 8;
    c.PackCount[0] = 9;
    c.LayerTitle[3] = QStringLiteral("옥상");
    c.PrMessage2 = QStringLiteral("또 오세요");
    c.PcOD = 5;
    c.CbSettle = true;
    c.PeCookeryPort[0] = QStringLiteral("COM3");
    c.PeCookeryPort[20] = QStringLiteral("COM9");
    c.PmsYAUG = true;
    c.PmtUAUG = true;
    c.fbmt[13] = 710;
    c.fbsn[35] = QStringLiteral("포장");
    c.PtStore000 = 45.0;
    c.PtStore115 = 1.5;
    c.localyn = QStringLiteral("1");
    return c;
}

}  // namespace

TEST(ConfigDefaults, FirstStartGivesEveryDefault)
{
    TMyConfig c;
    // SetConfigDefaults leaves the ini fields as it finds them, so SetIniDefaults has to fill them
    // before it. Without this call the ini fields would still hold what a newly built record
    // holds.
    SetIniDefaults(c, TestInstallation());
    SetConfigDefaults(c, kStart);
    ExpectFirstStartDefaults(c);
}

TEST(ConfigDefaults, ResetsWhatAnEarlierRunLeft)
{
    // The expected rows are the same as for a fresh record. The used record's ini fields already
    // have their first-start values, so a difference can come only from a field that
    // SetConfigDefaults failed to reset.
    TMyConfig c = UsedRecord();
    SetConfigDefaults(c, kStart);
    ExpectFirstStartDefaults(c);
}

TEST(ConfigDefaults, KeepsIniFieldsButStartsWithSlotZeroAndNoCounts)
{
    // The ini fields as a terminal's own file gives them.
    TMyConfig c;
    c.CompanyCode = QStringLiteral("1234");
    c.StoreCode = QStringLiteral("0007");
    c.CnServerIP = QStringLiteral("127.0.0.4");
    c.CnServerPort = QStringLiteral("8443");
    c.CnCheckIP = QStringLiteral("127.0.0.5");
    c.CnCheckInteval = 30;
    c.CnLocalIP = QStringLiteral("127.0.0.6");
    c.CnLocalDBName = QStringLiteral("SHOP");
    c.CnLocalID = QStringLiteral("pos");
    c.CnLocalPW = QStringLiteral("other-secret");
    c.CnLocalVer = 96;
    c.CnConnTarget = true;
    c.CnUpdate = QStringLiteral("http://127.0.0.4:8080/");
    c.CnUpdateProg = QStringLiteral("Updater2.exe");
    c.CnTcpTp = 2;
    c.CnTcpIp = QStringLiteral("127.0.0.7");
    c.CnTcpPt = 30001;
    c.CnTerminalKey = QStringLiteral("shop-key");
    c.CnUpdatePublicKey = QStringLiteral("public-key");
    c.PosID = QStringLiteral("03");
    c.Weather = QLatin1Char('3');
    // These five fields get values too, but unlike the ones above they must not survive: 1, 2, 40,
    // 17 and 6 are all expected as 0 in the table below.
    c.VANIndex = 1;
    c.CashTrayCount = 2;
    c.SaleToday = 40;
    c.VisitorsToday = 17;
    c.RefillToday = 6;

    SetConfigDefaults(c, kStart);

    const std::vector<FieldRow> kept = {
        FIELD(CompanyCode, QString("1234")),
        FIELD(StoreCode, QString("0007")),
        FIELD(CnServerIP, QString("127.0.0.4")),
        FIELD(CnServerPort, QString("8443")),
        FIELD(CnCheckIP, QString("127.0.0.5")),
        FIELD(CnCheckInteval, qint16(30)),
        FIELD(CnLocalIP, QString("127.0.0.6")),
        FIELD(CnLocalDBName, QString("SHOP")),
        FIELD(CnLocalID, QString("pos")),
        FIELD(CnLocalPW, QString("other-secret")),
        FIELD(CnLocalVer, qint8(96)),
        FIELD(CnConnTarget, true),
        FIELD(CnUpdate, QString("http://127.0.0.4:8080/")),
        FIELD(CnUpdateProg, QString("Updater2.exe")),
        FIELD(CnTcpTp, qint8(2)),
        FIELD(CnTcpIp, QString("127.0.0.7")),
        FIELD(CnTcpPt, qint32(30001)),
        FIELD(CnTerminalKey, QString("shop-key")),
        FIELD(CnUpdatePublicKey, QString("public-key")),
        FIELD(PosID, QString("03")),
        FIELD(Weather, QChar('3')),
        FIELD(VANIndex, qint8(0)),
        FIELD(CashTrayCount, qint32(0)),
        FIELD(SaleToday, qint32(0)),
        FIELD(VisitorsToday, qint32(0)),
        FIELD(RefillToday, qint32(0)),
    };
    for (const FieldRow& row : kept)
        ExpectField(row, c);

    // Everything else is as on a first start.
    const QStringList iniFields = {"CompanyCode", "StoreCode", "CnServerIP", "CnServerPort", "CnCheckIP",
                                   "CnCheckInteval", "CnLocalIP", "CnLocalDBName", "CnLocalID", "CnLocalPW",
                                   "CnLocalVer", "CnConnTarget", "CnUpdate", "CnUpdateProg", "CnTcpTp",
                                   "CnTcpIp", "CnTcpPt", "CnTerminalKey", "CnUpdatePublicKey", "PosID",
                                   "Weather"};
    // Goes through the first-start rows and skips the names in iniFields, which were compared with
    // the terminal's own values above. VANIndex and the four counts are not in iniFields, so no
    // row of theirs is skipped here. A field that becomes an ini field has to be added both to the
    // kept table and to this list, or it will be held to its first-start value.
    for (const FieldRow& row : FirstStartRows()) {
        if (!iniFields.contains(QLatin1String(row.name))) {
            ExpectField(row, c);
        }
    }
}

TEST(ConfigDefaults, JoinedVanNamesEndWithTheCodeZeroElement)
{
    TMyConfig c;
    SetConfigDefaults(c, kStart);
    // The length is given because a std::string built from a plain literal would stop at the code
    // zero. KISVAN has 6 characters, the bar is the 7th and the zero element the 8th. For VANKey
    // the first element is empty, which leaves the bar and the zero, 2 characters.
    EXPECT_EQ(StrArrayToStr(c.VANName.span(), QLatin1Char('|')).toStdString(), std::string("KISVAN|\0", 8));
    EXPECT_EQ(StrArrayToStr(c.VANKey.span(), QLatin1Char('|')).toStdString(), std::string("|\0", 2));
}

TEST(ConfigDefaults, NextDayFlagIsABlankNotOne)
{
    TMyConfig c;
    SetConfigDefaults(c, kStart);
    // A blank is character code 32. It does not compare equal to the null character of a
    // default-constructed QChar, so an unset flag would fail here.
    EXPECT_EQ(c.NextDayFlag, QChar(' '));
    EXPECT_NE(c.NextDayFlag, QChar('1'));
}

TEST(ConfigDefaults, ChangeDateIsTheStartDayAtFive)
{
    // Taken from the start time, not from midnight of some other day: a
    // start just after midnight and one just before give their own day.
    struct Case { QDateTime start; QDateTime change; };
    // One second after midnight on 1 January gives 05:00 of that same day, which is later than the
    // start. One second before midnight on 31 December gives 05:00 of 31 December, which is
    // already past. A start at exactly 05:00 on the leap day gives itself.
    const Case cases[] = {
        {QDateTime(QDate(2024, 1, 1), QTime(0, 0, 1)), QDateTime(QDate(2024, 1, 1), QTime(5, 0))},
        {QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59)), QDateTime(QDate(2023, 12, 31), QTime(5, 0))},
        {QDateTime(QDate(2024, 2, 29), QTime(5, 0)), QDateTime(QDate(2024, 2, 29), QTime(5, 0))},
    };
    for (const Case& k : cases) {
        TMyConfig c;
        SetConfigDefaults(c, k.start);
        // StartDate keeps the full start time, seconds included; only ChangeDate is moved to five
        // o'clock.
        EXPECT_EQ(c.StartDate, k.start);
        EXPECT_EQ(c.ChangeDate, k.change) << k.start.toString(Qt::ISODate).toStdString();
    }
}

namespace {

// A clock that stands still at the time it was built with, so a result that depends on the current
// time can be compared exactly. Setting it is refused: set() returns false and t_ stays as it was.
class FixedClock : public SystemClock {
public:
    explicit FixedClock(QDateTime t) : t_(std::move(t)) {}
    QDateTime now() const override { return t_; }
    bool set(const QDateTime&) override { return false; }

private:
    QDateTime t_;
};

// gConfig and the clock are process-wide: put both back after each test.
class InitConfigOnGlobal : public testing::Test {
protected:
    void SetUp() override
    {
        saved_ = gConfig;
        // The installed pointer refers to a member of this fixture, so it must be withdrawn in
        // TearDown, before the fixture and its clock_ are destroyed.
        InstallClock(&clock_);
    }
    void TearDown() override
    {
        InstallClock(nullptr);
        gConfig = saved_;
    }

    FixedClock clock_{kStart};
    TMyConfig saved_;
};

}  // namespace

TEST_F(InitConfigOnGlobal, SetsTheDefaultsOfTheGlobalRecordAtTheClocksTime)
{
    // A used record gives InitConfig something to reset. It also brings the ini fields with their
    // first-start values, which the expected rows include.
    gConfig = UsedRecord();

    TCM cm;
    // InitConfig takes no time argument and works on gConfig. Because the installed clock stands
    // at kStart, the rows that hold for SetConfigDefaults(c, kStart) must hold here as well.
    EXPECT_TRUE(cm.InitConfig());
    ExpectFirstStartDefaults(gConfig);
}
