#pragma once
// Staff login: who the typed id, password and barcode name, and what a
// successful login puts into gConfig. The login windows (staff/ui/u501_*)
// call these; TDM::CheckLogin and TDM::UnCheckLogin (Login.cpp) test and end
// the rights.
//
// At the head office the login procedure checks the typed password against
// its stored verifier and answers only the staff member it names, never a
// verifier. Locally the terminal checks it against the verifier of its copy
// of the staff (refreshed by the staff list, StaffUsers.h). Nothing typed here
// is ever written to the log.
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <stdexcept>

// What the staff typed or scanned.
struct TLoginEntry {
    QString id;        // login id (UIPUSR)
    QString password;
    QString barcode;   // staff barcode (UIBAR)
};

// The staff member a login found.
struct TStaffLogin {
    QString UIADNB;   // staff number
    QString ABNAME;   // name
    // The ten rights in the order of TDM::CheckLogin's aMode:
    // Y J T P H K M S G U (UIYAUG ... UIUAUG, UIIAUG left out).
    std::array<bool, 10> rights{};
};

// The head office refused to check the password: too many wrong ones in a
// row (staff/LoginLock.h). what() is the refusal for the staff, in Korean,
// with the time left.
class LoginLocked : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Modes of a login window (piLoginMod).
enum TLoginMode { lmCashier = 0, lmTemporary = 1, lmVerify = 2 };

// Whether the entry is a login gConfig.LoginType allows: an id and a password
// always; a barcode alone only with LoginType "1" (barcode only); a barcode
// and a password with "1" or "2". With "0" (no barcode login) a barcode is
// ignored and the id and password decide.
bool LoginAllowed(const TLoginEntry& entry);

// The staff member the entry names, or nullopt when none matches (wrong or
// missing password, unknown id or barcode, a login the login type does not
// allow). With useHeadOffice the head office's procedure
// GP_SELECT_F0050_POS_LOGIN decides (staff of the terminal's company and
// store; the password travels as @A_PWD); else the local F0050 (the company's
// staff with the Y right).
// Throws on a channel or database failure, and LoginLocked while the head
// office holds the login locked after wrong passwords.
std::optional<TStaffLogin> FindStaffLogin(const TLoginEntry& entry, bool useHeadOffice);

// A manager (the M right, login id and password) lets the staff member of
// login id staffId, locked at the head office, try again at every terminal
// (GP_UPDATE_F0050_POS_UNLOCK). True when the head office did; throws on a
// channel failure.
bool UnlockStaffLogin(const QString& staffId, const QString& managerId, const QString& managerPassword);

// Puts the login into gConfig by mode: the cashier (CnUserID, CnUserName,
// PmsYAUG ... PmsUAUG), the temporary user (CnTempID, CnTempName, PmtYAUG ...
// PmtUAUG), or nothing (lmVerify).
void ApplyStaffLogin(const TStaffLogin& who, int mode);

// The right aMode (0 to 9) of the cashier or of the temporary user.
bool HasRight(int aMode, bool temporary);

// The temporary login that TDM::CheckLogin asks for: the login window empties
// its id and password, takes mode lmTemporary and shows itself; the answer is
// its modal result. The screens install it; with none installed the answer is
// mrCancel. nullptr removes it.
using TTempLoginPrompt = std::function<int()>;
void InstallTempLoginPrompt(TTempLoginPrompt prompt);

// Ends a temporary login when the guarded action is over, however the scope
// is left: callers of TDM::CheckLogin (and of a mode-1 login of their own)
// keep one for the length of the action.
class TTempLoginScope {
public:
    TTempLoginScope() = default;
    ~TTempLoginScope();
    TTempLoginScope(const TTempLoginScope&) = delete;
    TTempLoginScope& operator=(const TTempLoginScope&) = delete;
};
