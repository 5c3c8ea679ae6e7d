#pragma once
// The program's own start-up steps: the real data modules, the splash window
// and the windows that live for the whole run.
#include "screens/receipts/ReceiptPreviewWindow.h"
#include "shell/StartUp.h"

#include <QHash>
#include <QVector>

class QWidget;
class TF101_Splash;

class ProgramStartUp : public IStartUpSteps {
public:
    ProgramStartUp(const QString& homeDir, TF101_Splash* splash);
    ~ProgramStartUp() override;   // frees the windows and the data modules

    void ShowProgress(const QString& AsMessage, int AiPosition) override;
    void CreateCM() override;
    bool InitPOS() override;
    bool LoadDlls() override;
    bool InitConnection() override;
    bool InitConfig() override;
    void CreateDataModules() override;
    void FreeDataModules() override;
    bool SDB_Open() override;
    bool GetIntyn() override;
    bool GetSEVer_yn() override;
    bool OpenVTables() override;
    bool GetlocTime() override;
    bool GetSrvTime() override;
    bool Update_Check() override;
    bool LDB_Open(bool aOpt) override;
    bool UpdateLocalTable() override;
    bool LoadConfig() override;
    bool udp_ConfigMake() override;
    bool LoadLConfig() override;
    bool Udp_ConfigSave() override;
    bool LoadVnDlls() override;
    bool OpenTcpCS() override;
    void CreateWindow(const QString& className) override;
    bool StartLogin() override;
    void FreeStartWindows() override;
    void CreateSubMonitor() override;
    bool SubMonitorShowing() override;
    void ShowSubMonitor() override;
    void KillCompanion() override;

private:
    void FreeWindows();

    QString homeDir_;
    TF101_Splash* splash_;
    QVector<QWidget*> windows_;   // in creation order
    TReceiptPreviewWindow receiptPreview_;   // installed while the program runs
};
