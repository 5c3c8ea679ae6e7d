// The configuration step of the start-up on the real settings stores: the
// head-office row copied into the local table when the head office answers,
// else the local twin, else the local table, else the defaults; on each engine.
#include "config/MyConfig.h"
#include "config/uKV_DataModuleLoc.h"
#include "shell/StartUp.h"
#include "support/LocalTerminalTest.h"

namespace {

const QDateTime kNow(QDate(2024, 3, 9), QTime(10, 0));

// Every step succeeds at once except the online check, which reports
// `online`, and the configuration operations, which are the real ones.
class ConfigSteps : public IStartUpSteps {
public:
    bool online = true;

    void ShowProgress(const QString&, int) override {}
    void CreateCM() override {}
    bool InitPOS() override { return true; }
    bool LoadDlls() override { return true; }
    bool InitConnection() override { return true; }
    bool InitConfig() override
    {
        SetConfigDefaults(gConfig, kNow);
        return true;
    }
    void CreateDataModules() override {}
    void FreeDataModules() override {}
    bool SDB_Open() override { return DM->SDB_Open(); }
    bool GetIntyn() override
    {
        gConfig.CnChkSerIn = online;
        return online;
    }
    bool GetSEVer_yn() override { return online; }
    bool OpenVTables() override { return true; }
    bool GetlocTime() override { return true; }
    bool GetSrvTime() override { return true; }
    bool Update_Check() override { return true; }
    bool LDB_Open(bool) override { return true; }
    bool UpdateLocalTable() override { return true; }
    bool LoadConfig() override { return DM->LoadConfig(); }
    bool udp_ConfigMake() override { return TDM_Local::udp_ConfigMake(); }
    bool LoadLConfig() override { return DM->LoadLConfig(); }
    bool Udp_ConfigSave() override { return TDM_Local::Udp_ConfigSave(); }
    bool LoadVnDlls() override { return true; }
    bool OpenTcpCS() override { return true; }
    void CreateWindow(const QString&) override {}
    bool StartLogin() override { return true; }
    void FreeStartWindows() override {}
    void CreateSubMonitor() override {}
    bool SubMonitorShowing() override { return true; }
    void ShowSubMonitor() override {}
    void KillCompanion() override {}
};

class StartUpConfigTest : public LocalTerminalTest {
protected:
    // Saves settings that differ from the defaults by one notice into the
    // local twin or the local table, then puts the defaults back.
    void PrepareLocalTwin(const QString& notice)
    {
        Prepare(notice, [] { return DM->SaveLConfig(); });
    }
    void PrepareLocalTable(const QString& notice)
    {
        Prepare(notice, [] { return TDM_Local::udp_ConfigMake(); });
    }

    QString TableColumn(const QString& column)
    {
        return LocalScalar("SELECT " + column + " FROM config WHERE SCPOID = '99'").toString();
    }

    ConfigSteps steps;

private:
    template <class Save>
    void Prepare(const QString& notice, Save save)
    {
        SetConfigDefaults(gConfig, kNow);
        gConfig.SubNotice = notice;
        gConfig.PosMode = u'3';
        ASSERT_TRUE(save()) << Home().Log().toStdString();
        SetConfigDefaults(gConfig, kNow);
    }
};

TEST_P(StartUpConfigTest, OnlineTheHeadOfficeRowIsReadAndCopiedIntoTheLocalTable)
{
    Home().StartHeadOffice();
    PrepareLocalTwin("로컬 쌍둥이");
    ASSERT_TRUE(RunStartUp(steps).ok);
    EXPECT_EQ(gConfig.StoreName, "데모 한식당");
    EXPECT_EQ(gConfig.PosMode, u'0');
    EXPECT_EQ(gConfig.SubNotice, "") << "the local twin is not read";
    EXPECT_EQ(TableColumn("STORENAME"), "데모 한식당");
    EXPECT_EQ(TableColumn("POSMODE"), "0");
}

TEST_P(StartUpConfigTest, WithTheHeadOfficeDownTheLocalTwinIsRead)
{
    // Online by the check, but nobody answers at the head office's port.
    PrepareLocalTwin("로컬 쌍둥이");
    PrepareLocalTable("설정 테이블");
    ASSERT_TRUE(RunStartUp(steps).ok);
    EXPECT_EQ(gConfig.SubNotice, "로컬 쌍둥이");
    EXPECT_EQ(gConfig.PosMode, u'3');
    EXPECT_EQ(TableColumn("SUBNOTICE"), "설정 테이블") << "the local table is written only from the head office";
    EXPECT_NE(Home().Log().indexOf("TDM.LoadConfig Error:"), -1);
}

TEST_P(StartUpConfigTest, OfflineWithoutATwinRowTheLocalTableIsRead)
{
    steps.online = false;
    PrepareLocalTable("설정 테이블");
    ASSERT_TRUE(RunStartUp(steps).ok);
    EXPECT_EQ(gConfig.SubNotice, "설정 테이블");
    EXPECT_EQ(gConfig.PosMode, u'3');
}

TEST_P(StartUpConfigTest, WithEveryStoreEmptyTheStartGoesOnWithTheDefaults)
{
    steps.online = false;
    TMyConfig defaults = gConfig;
    SetConfigDefaults(defaults, kNow);
    ASSERT_TRUE(RunStartUp(steps).ok);
    EXPECT_EQ(gConfig.PosMode, defaults.PosMode);
    EXPECT_EQ(gConfig.SubNotice, defaults.SubNotice);
    EXPECT_EQ(gConfig.VANName[0], "KISVAN");
    EXPECT_EQ(gConfig.StartDate, kNow);
    EXPECT_EQ(LocalScalar("SELECT COUNT(*) FROM config").toInt(), 0);
}

KV_DATABASE_TEST_SUITE(StartUpConfigTest);

}  // namespace
