// The start-up order and the success-flag rules, with every operation replaced
// by a scripted double that records what ran.
#include "config/MyConfig.h"
#include "shell/StartUp.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

namespace {

// Runs the whole start-up against a double that does no real work, then checks which operations
// ran, in what order, and what the result says. RunStartUp calls the steps of ScriptedSteps; a
// recorded step appends its name to calls, and one named in failing returns false. Splash texts go
// to a separate list, so they do not shift positions in calls. The steps and RunStartUp share the
// global gConfig, which the fixture resets around each test. A test therefore prepares gConfig and
// the script first, then calls RunStartUp, and only then inspects the records.
class ScriptedSteps : public IStartUpSteps {
public:
    // Results of the operations; everything succeeds unless a test says otherwise.
    QSet<QString> failing;
    bool online = true;
    bool loginOk = true;
    bool subMonitorShowing = false;

    QStringList calls;                     // operations in the order they ran
    QVector<QPair<QString, int>> progress; // splash texts and positions

    // A step that was tried and failed counts as run too, because op records the name before it
    // looks up the result.
    bool ran(const QString& op) const { return calls.contains(op); }

    void ShowProgress(const QString& m, int p) override { progress.append({m, p}); }
    void CreateCM() override { calls << "CreateCM"; }
    bool InitPOS() override { return op("InitPOS"); }
    bool LoadDlls() override { return op("LoadDlls"); }
    bool InitConnection() override { return op("InitConnection"); }
    bool InitConfig() override { return op("InitConfig"); }
    void CreateDataModules() override { calls << "CreateDataModules"; }
    void FreeDataModules() override { calls << "FreeDataModules"; }
    bool SDB_Open() override { return op("SDB_Open"); }
    bool GetIntyn() override
    {
        calls << "GetIntyn";
        // The answer also goes into the shared settings, so code that reads the flag there sees
        // the same state as the caller.
        gConfig.CnChkSerIn = online;
        return online;
    }
    bool GetSEVer_yn() override { return op("GetSEVer_yn"); }
    bool OpenVTables() override { return op("OpenVTables"); }
    bool GetlocTime() override { return op("GetlocTime"); }
    bool GetSrvTime() override { return op("GetSrvTime"); }
    bool Update_Check() override { return op("Update_Check"); }
    // The argument becomes part of the name, since the two calls sit at different points of the
    // start and a test can fail one without the other.
    bool LDB_Open(bool aOpt) override { return op(aOpt ? "LDB_Open(true)" : "LDB_Open(false)"); }
    bool UpdateLocalTable() override { return op("UpdateLocalTable"); }
    bool LoadConfig() override { return op("LoadConfig"); }
    bool udp_ConfigMake() override { return op("udp_ConfigMake"); }
    bool LoadLConfig() override { return op("LoadLConfig"); }
    bool Udp_ConfigSave() override { return op("Udp_ConfigSave"); }
    bool LoadVnDlls() override { return op("LoadVnDlls"); }
    bool OpenTcpCS() override { return op("OpenTcpCS"); }
    void CreateWindow(const QString& c) override { calls << "window " + c; }
    bool StartLogin() override
    {
        calls << "StartLogin";
        return loginOk;
    }
    void FreeStartWindows() override { calls << "FreeStartWindows"; }
    void CreateSubMonitor() override { calls << "CreateSubMonitor"; }
    bool SubMonitorShowing() override { return subMonitorShowing; }
    void ShowSubMonitor() override { calls << "ShowSubMonitor"; }
    void KillCompanion() override { calls << "KillCompanion"; }

    int windowCount() const { return calls.filter(QRegularExpression("^window ")).size(); }
    bool showed(const QString& text, int pos) const { return progress.contains({text, pos}); }

private:
    bool op(const QString& name)
    {
        calls << name;
        return !failing.contains(name);
    }
};

class StartUpTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A run changes the process-wide gConfig, so each test begins with a fresh one. With
        // LoginPosition 2 the start does not call StartLogin; the test that needs a login sets 1.
        gConfig = TMyConfig();
        gConfig.LoginPosition = "2";
        gConfig.SubMonitor = false;
    }
    void TearDown() override { gConfig = TMyConfig(); }
    ScriptedSteps s;
};

TEST_F(StartUpTest, OnlineStartRunsEveryStepInOrder)
{
    const TStartUpResult r = RunStartUp(s);
    EXPECT_TRUE(r.ok);
    EXPECT_FALSE(r.bUpdate);
    const QStringList expected = {
        "CreateCM", "InitPOS", "LoadDlls", "InitConnection", "InitConfig", "CreateDataModules",
        "SDB_Open", "GetIntyn", "GetSEVer_yn", "OpenVTables", "GetSrvTime", "Update_Check",
        "LDB_Open(false)", "UpdateLocalTable", "LoadConfig", "udp_ConfigMake", "LDB_Open(true)",
        "LoadVnDlls", "OpenTcpCS"};
    // The list holds 19 steps, so calls 0 to 18 are compared here and index 19 below must be the
    // first window.
    EXPECT_EQ(s.calls.mid(0, expected.size()), expected);
    EXPECT_EQ(s.windowCount(), 29);
    EXPECT_EQ(s.calls.at(expected.size()), "window TF201_Main");   // the main window comes first
    EXPECT_EQ(s.calls.last(), "KillCompanion");
    EXPECT_FALSE(s.ran("LoadLConfig"));
    EXPECT_FALSE(s.ran("StartLogin"));
    EXPECT_TRUE(gConfig.CnConnTarget);
    EXPECT_EQ(s.progress.first(), qMakePair(QString("프로그램 실행 준비중..."), 0));
    EXPECT_EQ(s.progress.last(), qMakePair(QString("프로그램 실행중..."), 99));
    EXPECT_TRUE(s.showed("포인트사용창  생성중...", 78));
    EXPECT_FALSE(s.showed("인터넷연결이 안되 local 작업 으로 변환 합니다..", 29));
}

// The failure comes before CreateDataModules, so there is nothing to free; failures after that
// step expect FreeDataModules to run.
TEST_F(StartUpTest, MissingCipherLibraryFailsBeforeAnyDataModule)
{
    s.failing << "LoadDlls";
    const TStartUpResult r = RunStartUp(s);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(s.ran("InitConnection"));
    EXPECT_FALSE(s.ran("InitConfig"));
    EXPECT_FALSE(s.ran("CreateDataModules"));
    EXPECT_FALSE(s.ran("FreeDataModules"));
    EXPECT_EQ(s.windowCount(), 0);
    // The texts of the skipped steps still show, up to the data-module step.
    EXPECT_TRUE(s.showed("데이터베이스 연결 준비중...", 24));
    EXPECT_FALSE(s.showed("운영 데이터베이스 연결중...", 27));
}

// Being offline is not a failure: the version check and the head-office steps are skipped, the
// time comes from GetlocTime and the settings from LoadLConfig, and ok stays true.
TEST_F(StartUpTest, OfflineStartWorksLocally)
{
    s.online = false;
    const TStartUpResult r = RunStartUp(s);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(s.showed("인터넷연결이 안되 local 작업 으로 변환 합니다..", 29));
    EXPECT_EQ(gConfig.CnChkIn_Yn, "N");
    EXPECT_FALSE(gConfig.CnConnTarget);
    EXPECT_FALSE(s.ran("GetSEVer_yn"));
    EXPECT_FALSE(s.ran("Update_Check"));
    EXPECT_FALSE(s.ran("UpdateLocalTable"));
    EXPECT_FALSE(s.ran("GetSrvTime"));
    EXPECT_FALSE(s.ran("LoadConfig"));
    EXPECT_TRUE(s.ran("GetlocTime"));
    EXPECT_TRUE(s.ran("LoadLConfig"));
    EXPECT_FALSE(s.ran("Udp_ConfigSave"));   // the twin of the row was readable
    EXPECT_TRUE(s.ran("LDB_Open(true)"));
    EXPECT_EQ(s.windowCount(), 29);
}

// A head-office channel that cannot be made (a port that is no port number)
// is an offline start on the local tables and settings, never one on the
// defaults with nothing in memory.
TEST_F(StartUpTest, AChannelThatCannotBeMadeStartsOffline)
{
    // The double's online stays true, so the offline path must follow from the failed channel
    // alone.
    s.failing << "SDB_Open";
    gConfig.CnChkSerIn = true;   // as a network check would leave it
    const TStartUpResult r = RunStartUp(s);
    EXPECT_TRUE(r.ok);
    EXPECT_FALSE(gConfig.CnChkSerIn);
    EXPECT_TRUE(s.showed("인터넷연결이 안되 local 작업 으로 변환 합니다..", 29));
    EXPECT_FALSE(s.ran("GetSEVer_yn"));
    EXPECT_FALSE(s.ran("Update_Check"));
    EXPECT_FALSE(s.ran("LoadConfig"));
    for (const char* step : {"OpenVTables", "GetlocTime", "LDB_Open(false)", "LoadLConfig", "LDB_Open(true)"})
        EXPECT_TRUE(s.ran(step)) << step;
    EXPECT_EQ(s.windowCount(), 29);
}

TEST_F(StartUpTest, WorkingLocallyLeavesTheClockAlone)
{
    gConfig.localyn = "1";
    EXPECT_TRUE(RunStartUp(s).ok);
    EXPECT_TRUE(s.ran("GetlocTime"));
    EXPECT_FALSE(s.ran("GetSrvTime"));
    EXPECT_TRUE(s.ran("Update_Check"));   // still online for the version check
}

// bUpdate records the failed version check, ok the overall outcome. LoadConfig still runs and
// succeeds, so the local path that would raise the success flag again is not taken: no windows are
// made and the data modules are freed.
TEST_F(StartUpTest, OutdatedProgramWithHeadOfficeSettingsFailsAndUpdates)
{
    s.failing << "Update_Check";
    const TStartUpResult r = RunStartUp(s);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.bUpdate);
    EXPECT_FALSE(s.ran("LDB_Open(false)"));
    EXPECT_FALSE(s.ran("UpdateLocalTable"));
    EXPECT_TRUE(s.ran("LoadConfig"));
    EXPECT_FALSE(s.ran("LDB_Open(true)"));
    EXPECT_EQ(s.windowCount(), 0);
    EXPECT_TRUE(s.ran("FreeDataModules"));
}

// The same failed version check, but now LoadConfig fails too. Falling back to LoadLConfig sets
// the success flag again, so the start completes with its 29 windows while bUpdate still asks for
// the update.
TEST_F(StartUpTest, OutdatedProgramRevivedByTheLocalSettingsRunsThenUpdates)
{
    s.failing << "Update_Check" << "LoadConfig";
    const TStartUpResult r = RunStartUp(s);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.bUpdate);
    EXPECT_TRUE(s.ran("LoadLConfig"));
    EXPECT_TRUE(s.ran("LDB_Open(true)"));
    EXPECT_EQ(s.windowCount(), 29);
    EXPECT_FALSE(s.ran("FreeDataModules"));
}

// Online, the order is LoadConfig, then LoadLConfig, then Udp_ConfigSave, each tried only when the
// one before it failed. Even the failure of the last is tolerated.
TEST_F(StartUpTest, EveryConfigurationReadFailingStillStartsWithDefaults)
{
    s.failing << "LoadConfig" << "LoadLConfig" << "Udp_ConfigSave";
    EXPECT_TRUE(RunStartUp(s).ok);
    EXPECT_TRUE(s.ran("Udp_ConfigSave"));
}

// This step comes after the settings, so nothing raises the flag again: the remaining steps,
// KillCompanion included, are skipped.
TEST_F(StartUpTest, LocalTablesThatCannotOpenFailTheStart)
{
    s.failing << "LDB_Open(true)";
    const TStartUpResult r = RunStartUp(s);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(s.ran("LoadVnDlls"));
    EXPECT_FALSE(s.ran("OpenTcpCS"));
    EXPECT_EQ(s.windowCount(), 0);
    EXPECT_FALSE(s.ran("KillCompanion"));
    EXPECT_TRUE(s.ran("FreeDataModules"));
}

// Both failures are needed: the first clears the flag, and the second sends an online start to the
// local path. Steps between them stay skipped, which is why LDB_Open(false) is missing while
// LDB_Open(true) runs.
TEST_F(StartUpTest, FailedInMemoryTablesAreRevivedByTheLocalConfigurationPath)
{
    // The configuration step sets the flag again whenever it took the local path.
    s.failing << "OpenVTables" << "LoadConfig";
    const TStartUpResult r = RunStartUp(s);
    EXPECT_TRUE(r.ok);
    EXPECT_FALSE(s.ran("Update_Check"));
    EXPECT_FALSE(s.ran("LDB_Open(false)"));
    EXPECT_TRUE(s.ran("LDB_Open(true)"));
}

TEST_F(StartUpTest, RefusedStartLoginEndsWithoutMessageLoop)
{
    gConfig.LoginPosition = "1";
    // Switched on so that the missing display below is due to the refused login and not to the
    // setting.
    gConfig.SubMonitor = true;
    s.loginOk = false;
    const TStartUpResult r = RunStartUp(s);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(s.ran("FreeStartWindows"));
    EXPECT_FALSE(s.ran("CreateSubMonitor"));
    EXPECT_FALSE(s.showed("프로그램 실행중...", 99));
    // KillCompanion has already run by the time the data modules are freed.
    EXPECT_EQ(s.calls.last(), "FreeDataModules");
    EXPECT_TRUE(s.ran("KillCompanion"));
}

TEST_F(StartUpTest, CustomerDisplayIsMadeAndShownWhenSet)
{
    gConfig.SubMonitor = true;
    EXPECT_TRUE(RunStartUp(s).ok);
    EXPECT_TRUE(s.ran("CreateSubMonitor"));
    EXPECT_TRUE(s.ran("ShowSubMonitor"));
    EXPECT_TRUE(s.showed("고객모니터 표시중...", 96));
}

// The text at 93 shows whatever the setting; the one at 96 depends on it.
TEST_F(StartUpTest, NoCustomerDisplayWhenNotSet)
{
    EXPECT_TRUE(RunStartUp(s).ok);
    EXPECT_FALSE(s.ran("CreateSubMonitor"));
    EXPECT_TRUE(s.showed("고객모니터 생성중...", 93));
    EXPECT_FALSE(s.showed("고객모니터 표시중...", 96));
}

// Unlike a failed LDB_Open(true), which leads to no windows at all, this failure still lets all 29
// be created before the start is given up.
TEST_F(StartUpTest, FailedCardLibraryStillCreatesWindowsButEndsTheStart)
{
    s.failing << "LoadVnDlls";
    const TStartUpResult r = RunStartUp(s);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(s.windowCount(), 29);
    EXPECT_FALSE(s.ran("CreateSubMonitor"));
    EXPECT_TRUE(s.ran("FreeDataModules"));
}

// The order is archive name, program name, address, and the address is passed on unchanged.
TEST(StartUpWindowsTest, UpdaterCommandLine)
{
    EXPECT_EQ(UpdaterArguments("http://10.0.0.1/"),
              (QStringList{"KV_ROVPOS.bz2", "KV_ROVPOS.exe", "http://10.0.0.1/"}));
}

}  // namespace
