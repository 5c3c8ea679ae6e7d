#pragma once
// The start-up steps of the program, in their fixed order with their splash
// texts and the rule of the success flag. The operations are reached through
// IStartUpSteps so that the program wires the real data modules and windows,
// and tests a scripted double.
#include <QString>
#include <QStringList>

class IStartUpSteps {
public:
    virtual ~IStartUpSteps() = default;

    virtual void ShowProgress(const QString& AsMessage, int AiPosition) = 0;

    virtual void CreateCM() = 0;
    virtual bool InitPOS() = 0;
    virtual bool LoadDlls() = 0;
    virtual bool InitConnection() = 0;
    virtual bool InitConfig() = 0;
    virtual void CreateDataModules() = 0;   // TDM, TDMU, TSYNCDM, TDMSST in this order
    virtual void FreeDataModules() = 0;     // those that were created, in reverse order

    // Each reads or writes gConfig as the real operation does
    // (GetIntyn and GetSEVer_yn set gConfig.CnChkSerIn).
    virtual bool SDB_Open() = 0;
    virtual bool GetIntyn() = 0;
    virtual bool GetSEVer_yn() = 0;
    virtual bool OpenVTables() = 0;
    virtual bool GetlocTime() = 0;
    virtual bool GetSrvTime() = 0;
    virtual bool Update_Check() = 0;
    virtual bool LDB_Open(bool aOpt) = 0;
    virtual bool UpdateLocalTable() = 0;
    virtual bool LoadConfig() = 0;
    virtual bool udp_ConfigMake() = 0;
    virtual bool LoadLConfig() = 0;
    virtual bool Udp_ConfigSave() = 0;
    virtual bool LoadVnDlls() = 0;
    virtual bool OpenTcpCS() = 0;

    virtual void CreateWindow(const QString& className) = 0;
    virtual bool StartLogin() = 0;            // the start login; true when it returned mrOk
    virtual void FreeStartWindows() = 0;      // after a refused start login
    virtual void CreateSubMonitor() = 0;
    virtual bool SubMonitorShowing() = 0;
    virtual void ShowSubMonitor() = 0;
    virtual void KillCompanion() = 0;         // stop a running copy of the companion program
};

struct TStartUpResult {
    bool ok = false;        // the success flag at the end: run the message loop
    bool bUpdate = false;   // an update is due: start the updater when the program ends
};

// The windows created at start-up, in order, with their splash texts and
// percentages; they live until the program ends.
struct TStartUpWindow {
    int position;
    const char* text;               // UTF-8
    QStringList classNames;
};
const QVector<TStartUpWindow>& StartUpWindows();

TStartUpResult RunStartUp(IStartUpSteps& s);

// The updater's command line once the program ends with an update due.
QStringList UpdaterArguments(const QString& updateAddress);
