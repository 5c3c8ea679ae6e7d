/*
 * Carries out the start-up steps on the real data modules and windows. Many steps pass straight on
 * to CM, DM or DMU, so CreateCM and CreateDataModules must come before them. CreateWindow makes a
 * window by class name, records it in windows_ and installs a few of them as handlers. Teardown
 * goes the other way: handlers are withdrawn, windows deleted newest first, then the data modules
 * and at last CM.
 */
#include "shell/ui/ProgramStartUp.h"

#include "config/ConfigStores.h"
#include "config/ui/u302_ConfigEnv.h"
#include "config/uKV_DataModuleLoc.h"
#include "engine/uKV_DataModule.h"
#include "localdb/uKV_DataModuleU.h"
#include "payment/uKV_SSTDataModule.h"
#include "payment/ui/u605_Sign.h"
#include "payment/ui/u674_CompareCard.h"
#include "payment/CardCompare.h"
#include "payment/SmartroKeys.h"
#include "config/InstallSettings.h"
#include "platform/Log.h"
#include "shell/Processes.h"
#include "platform/uKV_Common.h"
#include "shell/uKV_SyncDataModule.h"
#include "screens/receipts/u608_Receipt.h"
#include "screens/sale/dialogs/u670_Coupon.h"
#include "screens/tables/u604_Table2.h"
#include "shell/ui/StartUpWindows.h"
#include "shell/ui/SubTerminalDatabase.h"
#include "updates/ui/u002_Updater.h"
#include "shell/ui/u101_Splash.h"
#include "shell/ui/u201_Main.h"
#include "shell/ui/u401_Dialog.h"
#include "shell/ui/u402_StateDlg.h"
#include "staff/ui/u403_keyboard.h"
#include "platform/ModalResult.h"
#include "controls/ModalSeam.h"
#include "staff/ui/u401_TavroPassword.h"
#include "staff/ui/u501_Login.h"
#include "staff/ui/u501_MainLogin.h"
#include "staff/ui/u502_MngUsers.h"

#include <functional>

namespace {

// Gives a maker that creates a parentless T and, when it was handed a global's address, stores the
// new window there too. The caller of the maker owns the window.
template <class T>
std::function<QWidget*()> Make(T** instance = nullptr)
{
    return [instance]() -> QWidget* {
        auto* w = new T;
        if (instance)
            *instance = w;
        return w;
    };
}

// The table is built once, on the first call. It holds the addresses of the globals, not their
// values, so windows created again after FreeWindows fill the same globals. TF604_POPUPMENU,
// TF608_Receipts, TF619_ADDPRICE and TF607_POINTCARD are made without one.
const QHash<QString, std::function<QWidget*()>>& WindowMakers()
{
    static const QHash<QString, std::function<QWidget*()>> makers = {
        {"TF201_Main", Make<TF201_Main>(&F201_Main)},
        {"TF401_Dialog", Make<TF401_Dialog>(&F401_Dialog)},
        {"TF402_StateDlg", Make<TF402_StateDlg>(&F402_StateDlg)},
        {"TF601_Sale", Make<TF601_Sale>(&F601_Sale)},
        {"TF602_GIFTCARDDELIVERY", Make<TF602_GIFTCARDDELIVERY>(&F602_GIFTCARDDELIVERY)},
        {"TF602_GIFTCARDINVENTORY", Make<TF602_GIFTCARDINVENTORY>(&F602_GIFTCARDINVENTORY)},
        {"TF604_Table", Make<TF604_Table>(&F604_Table)},
        {"TF604_POPUPMENU", Make<TF604_POPUPMENU>()},
        {"TF501_MainLogin", Make<TF501_MainLogin>(&F501_MainLogin)},
        {"TF501_Login", Make<TF501_Login>(&F501_Login)},
        {"TF502_MngUsers", Make<TF502_MngUsers>(&F502_MngUsers)},
        {"TF670_Coupon", Make<TF670_Coupon>(&F670_Coupon)},
        {"TF403_keyboard", Make<TF403_keyboard>(&F403_keyboard)},
        {"TF626_Member", Make<TF626_Member>(&F626_Member)},
        {"TF671_MoveTable", Make<TF671_MoveTable>(&F671_MoveTable)},
        {"TF611_ItemModify", Make<TF611_ItemModify>(&F611_ItemModify)},
        {"TF612_CourceModify", Make<TF612_CourceModify>(&F612_CourceModify)},
        {"TF613_TempItems", Make<TF613_TempItems>(&F613_TempItems)},
        {"TF621_TblCustInfo", Make<TF621_TblCustInfo>(&F621_TblCustInfo)},
        {"TF605_Sign", Make<TF605_Sign>(&F605_Sign)},
        {"TF401_TavroPassword", Make<TF401_TavroPassword>(&F401_TavroPassword)},
        {"TF604_Table2", Make<TF604_Table2>(&F604_Table2)},
        {"TF627_Prepay", Make<TF627_Prepay>(&F627_Prepay)},
        {"TF608_Receipt", Make<TF608_Receipt>(&F608_Receipt)},
        {"TF608_Receipts", Make<TF608_Receipts>()},
        {"TF619_GIFTICON", Make<TF619_GIFTICON>(&F619_GIFTICON)},
        {"TF610_PRINTOPTION", Make<TF610_PRINTOPTION>(&F610_PRINTOPTION)},
        {"TF619_ADDPRICE", Make<TF619_ADDPRICE>()},
        {"TF607_POINTCARD", Make<TF607_POINTCARD>()},
    };
    return makers;
}

}  // namespace

ProgramStartUp::ProgramStartUp(const QString& homeDir, TF101_Splash* splash)
    : homeDir_(homeDir), splash_(splash)
{
    InstallUpdaterScreen();
    InstallReceiptPreview(&receiptPreview_);
}

ProgramStartUp::~ProgramStartUp()
{
    // The preview is a member and dies after this body has run, so the installed pointer to it is
    // withdrawn first.
    InstallReceiptPreview(nullptr);
    InstallUpdaterWindow(nullptr);
    FreeWindows();
    // The sub monitor is not in windows_, so FreeWindows leaves it alone and it lasts until here.
    delete F603_SubMonitor;
    F603_SubMonitor = nullptr;
    FreeDataModules();
    delete CM;
    CM = nullptr;
}

void ProgramStartUp::ShowProgress(const QString& AsMessage, int AiPosition)
{
    splash_->ShowProgress(AsMessage, AiPosition);
}

void ProgramStartUp::CreateCM() { CM = new TCM(homeDir_); }
bool ProgramStartUp::InitPOS() { return CM->InitPOS(); }
bool ProgramStartUp::LoadDlls() { return CM->LoadDlls(); }
bool ProgramStartUp::InitConnection() { return CM->InitConnection(); }
// The sub terminal check runs only after CM->InitConfig has succeeded; a refusal there has shown
// its own message and fails this step too.
bool ProgramStartUp::InitConfig() { return CM->InitConfig() && SubTerminalDatabaseShared(); }

void ProgramStartUp::CreateDataModules()
{
    DM = new TDM;
    DMU = new TDMU;
    SYNCDM = new TSYNCDM;
    DMSST = new TDMSST;
}

// Deletes in the reverse order of CreateDataModules. Each pointer is set to null, so when the
// destructor calls this again after an earlier call, it deletes nothing.
void ProgramStartUp::FreeDataModules()
{
    delete DMSST;
    DMSST = nullptr;
    delete SYNCDM;
    SYNCDM = nullptr;
    delete DMU;
    DMU = nullptr;
    delete DM;
    DM = nullptr;
}

bool ProgramStartUp::SDB_Open() { return DM->SDB_Open(); }
bool ProgramStartUp::GetIntyn() { return DM->GetIntyn(); }
bool ProgramStartUp::GetSEVer_yn() { return DM->GetSEVer_yn(); }
bool ProgramStartUp::OpenVTables() { return DM->OpenVTables(); }
bool ProgramStartUp::GetlocTime() { return DM->GetlocTime(); }
bool ProgramStartUp::GetSrvTime() { return DM->GetSrvTime(); }
bool ProgramStartUp::Update_Check() { return CM->Update_Check(); }
bool ProgramStartUp::LDB_Open(bool aOpt) { return DM->LDB_Open(aOpt); }
bool ProgramStartUp::UpdateLocalTable() { return DMU->UpdateLocalTable(); }
// A change saved while offline goes up before the head office's row is read
// over it; when it cannot, the start keeps to the local row.
bool ProgramStartUp::LoadConfig() { return SendUnsentConfig(*DM) && DM->LoadConfig(); }
bool ProgramStartUp::udp_ConfigMake() { return TDM_Local::udp_ConfigMake(); }
bool ProgramStartUp::LoadLConfig() { return DM->LoadLConfig(); }
bool ProgramStartUp::Udp_ConfigSave() { return TDM_Local::Udp_ConfigSave(); }
bool ProgramStartUp::LoadVnDlls() { return CM->LoadVnDlls(); }
bool ProgramStartUp::OpenTcpCS() { return CM->OpenTcpCS(); }

void ProgramStartUp::CreateWindow(const QString& className)
{
    const auto maker = WindowMakers().find(className);
    // className must be a key of the table in the same spelling and case; the assert checks this
    // only in builds that keep asserts.
    Q_ASSERT(maker != WindowMakers().end());
    QWidget* w = (*maker)();
    // The maker has already filled F401_Dialog at this point, so the global can be installed as
    // the message window.
    if (className == QLatin1String("TF401_Dialog"))
        InstallPosDialogWindow(F401_Dialog);
    if (className == QLatin1String("TF402_StateDlg"))
        InstallProgress(F402_StateDlg);
    // The signature window brings the payment hooks with it: the sign pad, the key download
    // offered to the settings screen and the card comparison.
    if (className == QLatin1String("TF605_Sign")) {
        InstallSignPad(F605_Sign);
        Tf302_ConfigEnv::WorkingKeyDownload() = [] { return SmartroWorkingKeyDownload(true); };
        InstallCardCompare(CompareCardWindow);
    }
    // Appending keeps the creation order, which FreeWindows walks backwards.
    windows_.append(w);
}

// Returns false when TF501_MainLogin was not created or the login was not confirmed. The splash is
// a stay-on-top window, so it is hidden while the login shows; it comes back only after mrOk.
bool ProgramStartUp::StartLogin()
{
    if (!F501_MainLogin)
        return false;
    splash_->hide();
    if (ShowModal(F501_MainLogin) != mrOk)
        return false;
    splash_->show();
    return true;
}

void ProgramStartUp::FreeStartWindows()
{
    FreeWindows();
}

// Shared by FreeStartWindows and the destructor; a second run finds an empty list and deletes
// nothing.
void ProgramStartUp::FreeWindows()
{
    // The handlers go before the windows they point to, so a message raised while windows are
    // being deleted cannot reach a freed one.
    InstallPosDialogWindow(nullptr);
    InstallProgress(nullptr);
    InstallSignPad(nullptr);
    InstallCardCompare({});
    // Newest first: windows created as A, B, C are deleted as C, B, A.
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
        delete *it;
    windows_.clear();
    F201_Main = nullptr;
    F401_Dialog = nullptr;
    F402_StateDlg = nullptr;
    F601_Sale = nullptr;
    F604_Table = nullptr;
    F501_MainLogin = nullptr;
    F501_Login = nullptr;
    F502_MngUsers = nullptr;
    F401_TavroPassword = nullptr;
    F403_keyboard = nullptr;
    F605_Sign = nullptr;
    F608_Receipt = nullptr;
    F610_PRINTOPTION = nullptr;
    F611_ItemModify = nullptr;
    F612_CourceModify = nullptr;
    F613_TempItems = nullptr;
    F621_TblCustInfo = nullptr;
    F671_MoveTable = nullptr;
    F626_Member = nullptr;
    F627_Prepay = nullptr;
    F619_GIFTICON = nullptr;
    F602_GIFTCARDINVENTORY = nullptr;
    F602_GIFTCARDDELIVERY = nullptr;
}

// Keeps an existing sub monitor, so repeated calls make one window.
void ProgramStartUp::CreateSubMonitor()
{
    if (!F603_SubMonitor)
        F603_SubMonitor = new TF603_SubMonitor;
}

bool ProgramStartUp::SubMonitorShowing() { return F603_SubMonitor && F603_SubMonitor->isVisible(); }
// CreateSubMonitor must have run before this; SubMonitorShowing may be asked earlier and then
// answers false.
void ProgramStartUp::ShowSubMonitor() { F603_SubMonitor->show(); }

void ProgramStartUp::KillCompanion()
{
    StopStartedProgram(gInstall.CompanionProgram);
}
