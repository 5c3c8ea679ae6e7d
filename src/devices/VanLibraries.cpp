// TCM::LoadVnDlls: the library of the configured card network.
#include "devices/VanLibraries.h"

#include "config/MyConfig.h"
#include "payment/KocesEntries.h"
#include "platform/Log.h"
#include "platform/uKV_Common.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <stdexcept>
#include <vector>

#include <dlfcn.h>

// The library opened last; for KOCES that is KocesSignPad.dll once both are loaded. It is set
// before the entries are checked, so a handle that is not null does not show that the network can
// be used.
void* gHandleVAN = nullptr;
// True only when every library of the configured network has loaded with all its entries.
// LoadVnDlls can return true and leave this false.
bool gbActiveVAN = false;
TVanEntry gKIS_BillApproval = nullptr;
TVanEntry gKIS_CashApproval = nullptr;
TVanEntry gKIS_SignApproval = nullptr;
TVanEntry gKis_SignApprovalN = nullptr;
TVanEntry gKS_RequestApproval = nullptr;
TVanEntry gNICE_VanApproval = nullptr;

namespace {

// Pairs a symbol's name in the library with the global pointer that receives its address.
struct TEntry {
    const char* name;
    TVanEntry* target;
};

struct TLibrary {
    const char* fileName;
    // May be empty: the library is then only loaded, with no symbol looked up, as for KICCVAN and
    // SMARTRO.
    std::vector<TEntry> entries;
};

struct TVan {
    QString name;
    std::vector<TLibrary> libraries;       // loaded in order; all are needed
    std::vector<TLibrary> testLibraries;   // for the test terminal; none: nothing loads
};

// The live and the test library fill the same pointers, so callers need not know which one is
// loaded.
const std::vector<TEntry> kKisEntries = {
    {"BillApproval", &gKIS_BillApproval},
    {"CashApproval", &gKIS_CashApproval},
    {"Nacf_Sign_Approval", &gKIS_SignApproval},
    {"Nacf_Approval", &gKis_SignApprovalN},
};

// Built on the first call, which copies kKisEntries; that call must therefore come after the
// file's globals are initialised. A name here has to equal the configured one exactly.
const std::vector<TVan>& Vans()
{
    static const std::vector<TVan> vans = {
        {"KISVAN", {{"kisvan32.dll", kKisEntries}}, {{"TestKisvan32.dll", kKisEntries}}},
        {"KICCVAN", {{"KiccDSC.dll", {}}}, {}},
        {"KSVAN", {{"KSNet_ADSL.dll", {{"RequestApproval", &gKS_RequestApproval}}}}, {}},
        {"NICEVAN", {{"NicePosV700.dll", {{"Pos_Send", &gNICE_VanApproval}}}}, {}},
        {"KOCES",
         {{"AuthComm.dll",
           {{"SetServerA", &SetServer},
            {"SetTimeoutA", &SetTimeout},
            {"SetDelayTimeA", &SetDelayTime},
            {"SetLogFileA", &SetLogFile},
            {"SetLogFile2A", &SetLogFile2},
            {"SetCompCodeA", &SetCompCode},
            {"SetSwShowMsgA", &SetSwShowMsg},
            {"AuthRequestA", &AuthRequest},
            {"AuthDescRequestA", &AuthDescRequest},
            {"CashBillRequestA", &CashBillRequest},
            {"BillRequestA", &BillRequest},
            {"DownLoadRequestA", &DownLoadRequest},
            {"PointRequest", &PointRequest}}},
          {"KocesSignPad.dll",
           {{"sign_callA", &SignRequest}, {"keypad_callA", &PhoneRequest}, {"set_signpadA", &SetSignPad}}}},
         {}},
        {"SMARTRO", {{"SMTPM.dll", {}}}, {}},
    };
    return vans;
}

// Clears the pointers of all networks, not just the configured one, so that a change from KSVAN to
// NICEVAN leaves no KSVAN entry set. A pointer missing from the table would not be cleared.
void ClearEntries()
{
    for (const TVan& van : Vans())
        for (const auto* libraries : {&van.libraries, &van.testLibraries})
            for (const TLibrary& library : *libraries)
                for (const TEntry& entry : library.entries)
                    *entry.target = nullptr;
}

// Loads the library and takes its entries. False when it is not installed.
// Throws when it is there but can't be loaded or lacks an entry: a request
// through a missing entry would call nothing, so its entries stay unset.
bool Load(const TLibrary& library)
{
    const QString path = gsHomeDir + QStringLiteral("dll/") + QLatin1String(library.fileName);
    if (!QFileInfo(path).isFile())
        return false;
    // RTLD_NOW makes an unresolved function fail here, where it is logged, and not at a later
    // request. RTLD_LOCAL keeps the library's symbols from being used to resolve those of
    // libraries loaded afterwards.
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        throw std::runtime_error(dlerror());
    gHandleVAN = handle;
    // All missing names are gathered before throwing, so one log line lists them together.
    QStringList missing;
    for (const TEntry& entry : library.entries) {
        *entry.target = dlsym(handle, entry.name);
        if (*entry.target == nullptr)
            missing << QLatin1String(entry.name);
    }
    if (!missing.isEmpty()) {
        // The entries that were found are reset too, so this library is never left half set.
        for (const TEntry& entry : library.entries)
            *entry.target = nullptr;
        throw std::runtime_error(QStringLiteral("%1 lacks the entries %2")
                                     .arg(QLatin1String(library.fileName), missing.join(QStringLiteral(", ")))
                                     .toStdString());
    }
    return true;
}

}  // namespace

bool TCM::LoadVnDlls()
{
    // Everything is reset before the settings are read, so a failed call does not leave the
    // previous network marked active.
    gHandleVAN = nullptr;
    gbActiveVAN = false;
    ClearEntries();
    try {
        const int slot = gConfig.VANIndex;
        // Checked before VANName and VANNumber are indexed with the slot.
        if (slot < gConfig.VANName.Low() || slot > gConfig.VANName.High())
            throw std::runtime_error("VAN slot " + std::to_string(slot) + " does not exist");
        const QString& name = gConfig.VANName[slot];
        const bool testTerminal = gConfig.VANNumber[slot] == QLatin1String(kVanTestTerminal);
        // A name that matches no row, an empty one included, falls through to the true result with
        // nothing loaded.
        for (const TVan& van : Vans()) {
            if (van.name != name)
                continue;
            const std::vector<TLibrary>& libraries = testTerminal ? van.testLibraries : van.libraries;
            // Only KISVAN has a test library, so the test terminal number on another network ends
            // here: no error, but not active.
            if (libraries.empty())
                return true;
            for (const TLibrary& library : libraries)
                if (!Load(library))
                    return true;
            gbActiveVAN = true;
        }
        return true;
    } catch (const std::exception& e) {
        // Reached for a slot out of range, a library that can't be loaded or one lacking entries;
        // these alone are logged and give false.
        UpdateLog(QStringLiteral("TCM.LoadVnDlls Error: ") + QString::fromStdString(e.what()));
        return false;
    }
}
