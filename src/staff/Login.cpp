/*
 * Turns what was typed or scanned into a staff member, puts that member into gConfig and tests the
 * rights held there. FindStaffLogin screens the entry with LoginAllowed, then takes the head
 * office's answer or checks local candidates against their verifiers; both ways end in ReadLogin.
 * ApplyStaffLogin copies the ten rights to the cashier's or the temporary user's flags, and
 * HasRight reads them back by the same index. TDM::CheckLogin prefers the temporary user while one
 * is set, so a temporary login must be applied before the test and ended after the guarded action,
 * which TTempLoginScope does.
 */
#include "staff/Login.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/RowSet.h"
#include "platform/Log.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "staff/LoginLock.h"
#include "staff/StaffUsersPassword.h"


#include <exception>
#include <stdexcept>

namespace {

// The rights' columns in the order of aMode.
const char* const kRightColumns[10] = {"UIYAUG", "UIJAUG", "UITAUG", "UIPAUG", "UIHAUG",
                                       "UIKAUG", "UIMAUG", "UISAUG", "UIGAUG", "UIUAUG"};

// Index i means the same right in kRightColumns, TStaffLogin::rights and both flag tables, so
// their orders must change together. Index 3, for example, is UIPAUG, rights[3], PmsPAUG and
// PmtPAUG.
bool TMyConfig::*const kCashierRights[10] = {
    &TMyConfig::PmsYAUG, &TMyConfig::PmsJAUG, &TMyConfig::PmsTAUG, &TMyConfig::PmsPAUG, &TMyConfig::PmsHAUG,
    &TMyConfig::PmsKAUG, &TMyConfig::PmsMAUG, &TMyConfig::PmsSAUG, &TMyConfig::PmsGAUG, &TMyConfig::PmsUAUG};
bool TMyConfig::*const kTemporaryRights[10] = {
    &TMyConfig::PmtYAUG, &TMyConfig::PmtJAUG, &TMyConfig::PmtTAUG, &TMyConfig::PmtPAUG, &TMyConfig::PmtHAUG,
    &TMyConfig::PmtKAUG, &TMyConfig::PmtMAUG, &TMyConfig::PmtSAUG, &TMyConfig::PmtGAUG, &TMyConfig::PmtUAUG};

// A function-local static is built on first use, so a prompt can be installed even while other
// static objects are still being set up.
TTempLoginPrompt& Prompt()
{
    static TTempLoginPrompt prompt;
    return prompt;
}

bool BarcodeLogins()
{
    return gConfig.LoginType == QLatin1Char('1') || gConfig.LoginType == QLatin1Char('2');
}

// The barcode as the login type lets it count.
QString EffectiveBarcode(const TLoginEntry& entry)
{
    return BarcodeLogins() ? entry.barcode : QString();
}

// A null right reads as 0, so it is not granted. The text ends with a blank because
// LocalCandidates appends its own AND condition and the order.
const QString kLocalColumns = QStringLiteral(
    "SELECT UICMCD, UIADNB, UIBAR, UIPUSR, UIPPAS, "
    "COALESCE(UIYAUG, 0) AS UIYAUG, COALESCE(UIJAUG, 0) AS UIJAUG, COALESCE(UITAUG, 0) AS UITAUG, "
    "COALESCE(UIPAUG, 0) AS UIPAUG, COALESCE(UIHAUG, 0) AS UIHAUG, COALESCE(UIKAUG, 0) AS UIKAUG, "
    "COALESCE(UIMAUG, 0) AS UIMAUG, COALESCE(UISAUG, 0) AS UISAUG, COALESCE(UIGAUG, 0) AS UIGAUG, "
    "COALESCE(UIIAUG, 0) AS UIIAUG, COALESCE(UIUAUG, 0) AS UIUAUG, ABNAME "
    "FROM F0050 WHERE UICMCD = :A_CMCD AND UIYAUG = 1 ");

// The head office checks the password itself and answers only the staff
// member the login names.
TRowSet HeadOfficeLogin(const TLoginEntry& entry, const QString& barcode)
{
    return DM->ServerProc(QStringLiteral("GP_SELECT_F0050_POS_LOGIN"),
                          {Param(QStringLiteral("@A_CMCD"), gConfig.CompanyCode),
                           Param(QStringLiteral("@A_STCD"), gConfig.StoreCode),
                           Param(QStringLiteral("@A_USER"), entry.id), Param(QStringLiteral("@A_PWD"), entry.password),
                           Param(QStringLiteral("@A_BAR"), barcode)});
}

// The local staff the id or barcode names, with their verifiers.
TRowSet LocalCandidates(const QString& id, const QString& barcode)
{
    // A barcode outranks the id: when one counts, the id takes no part in the local search.
    // Ordering by UIADNB fixes which row is tried first when several match.
    if (barcode.isEmpty())
        return DM->LocalQuery(kLocalColumns + QStringLiteral("AND UIPUSR = :A_USER ORDER BY UIADNB"),
                              {Param(QStringLiteral("@A_CMCD"), gConfig.CompanyCode),
                               Param(QStringLiteral("@A_USER"), id)});
    return DM->LocalQuery(kLocalColumns + QStringLiteral("AND UIBAR = :A_BAR ORDER BY UIADNB"),
                          {Param(QStringLiteral("@A_CMCD"), gConfig.CompanyCode),
                           Param(QStringLiteral("@A_BAR"), barcode)});
}

// Reads the row that rows stands on, so the caller must first make sure there is one.
TStaffLogin ReadLogin(const TRowSet& rows)
{
    TStaffLogin who;
    who.UIADNB = rows.FieldByName(QStringLiteral("UIADNB")).AsString();
    who.ABNAME = rows.FieldByName(QStringLiteral("ABNAME")).AsString();
    for (int i = 0; i < 10; ++i)
        who.rights[i] = rows.FieldByName(QLatin1String(kRightColumns[i])).AsBoolean();
    return who;
}

}  // namespace

// With LoginType "2" a barcode without a password is refused, with "1" it passes. With "0" the
// barcode is dropped first, so a scan with an empty id is refused.
bool LoginAllowed(const TLoginEntry& entry)
{
    const QString barcode = EffectiveBarcode(entry);
    if (barcode.isEmpty())
        return !entry.id.isEmpty() && !entry.password.isEmpty();
    return !entry.password.isEmpty() || gConfig.LoginType == QLatin1Char('1');
}

std::optional<TStaffLogin> FindStaffLogin(const TLoginEntry& entry, bool useHeadOffice)
{
    // Comes before the data module test, so an entry that is not allowed gives nullopt even when
    // there is no DM.
    if (!LoginAllowed(entry))
        return std::nullopt;
    if (!DM)
        throw std::runtime_error("the data module is not created");
    const QString barcode = EffectiveBarcode(entry);
    if (useHeadOffice) {
        TRowSet rows;
        try {
            rows = HeadOfficeLogin(entry, barcode);
        } catch (const std::exception& e) {
            // The lock reaches the till as the text of an ordinary exception. Finding the refusal
            // in it lets callers catch LoginLocked and show its text; any other failure goes on
            // unchanged with its own type.
            const QString refusal = LoginLockedPart(QString::fromUtf8(e.what()));
            if (!refusal.isEmpty())
                throw LoginLocked(refusal.toStdString());
            throw;
        }
        // The procedure has already checked the password, so its row is taken without a second
        // check here.
        return rows.IsEmpty() ? std::nullopt : std::optional(ReadLogin(rows));
    }
    // A barcode alone needs no password; every other login does.
    const bool needsPassword = barcode.isEmpty() || !entry.password.isEmpty();
    TRowSet rows = LocalCandidates(entry.id, barcode);
    // Rows sharing an id or barcode are tried in turn, and the first whose verifier fits wins. For
    // a barcode without a password, which LoginAllowed lets through with LoginType "1" only, the
    // first row is taken.
    for (rows.First(); !rows.Eof(); rows.Next()) {
        if (needsPassword &&
            !VerifyPassword(entry.password, rows.FieldByName(QStringLiteral("UIPPAS")).AsString()))
            continue;
        return ReadLogin(rows);
    }
    return std::nullopt;
}

bool UnlockStaffLogin(const QString& staffId, const QString& managerId, const QString& managerPassword)
{
    if (!DM)
        throw std::runtime_error("the data module is not created");
    const TRowSet rows = DM->ServerProc(QStringLiteral("GP_UPDATE_F0050_POS_UNLOCK"),
                                        {Param(QStringLiteral("@A_CMCD"), gConfig.CompanyCode),
                                         Param(QStringLiteral("@A_STCD"), gConfig.StoreCode),
                                         Param(QStringLiteral("@A_USER"), staffId),
                                         Param(QStringLiteral("@A_MGR"), managerId),
                                         Param(QStringLiteral("@A_MGRPWD"), managerPassword)});
    // No row, or a RESULT other than "OK", counts as not unlocked.
    return !rows.IsEmpty() && rows.FieldByName(QStringLiteral("RESULT")).AsString() == QLatin1String("OK");
}

void ApplyStaffLogin(const TStaffLogin& who, int mode)
{
    if (mode == lmCashier) {
        gConfig.CnUserID = who.UIADNB;
        gConfig.CnUserName = who.ABNAME;
    } else if (mode == lmTemporary) {
        gConfig.CnTempID = who.UIADNB;
        gConfig.CnTempName = who.ABNAME;
    } else {
        // lmVerify and unknown modes end here with gConfig untouched.
        return;
    }
    // All ten flags are overwritten, false ones included, so no right of the previous user of that
    // mode survives.
    bool TMyConfig::*const* flags = mode == lmCashier ? kCashierRights : kTemporaryRights;
    for (int i = 0; i < 10; ++i)
        gConfig.*flags[i] = who.rights[i];
}

bool HasRight(int aMode, bool temporary)
{
    // Keeps the index inside the ten-entry tables; a mode outside 0 to 9 is no right at all.
    if (aMode < 0 || aMode > 9)
        return false;
    return gConfig.*(temporary ? kTemporaryRights : kCashierRights)[aMode];
}

// The function stays installed until it is replaced, so whatever it captures must live as long.
void InstallTempLoginPrompt(TTempLoginPrompt prompt)
{
    Prompt() = std::move(prompt);
}

TTempLoginScope::~TTempLoginScope()
{
    // The data module may already be gone when the scope ends. UnCheckLogin catches standard
    // exceptions itself, which matters because one leaving a destructor would end the program.
    if (DM)
        DM->UnCheckLogin();
}

// --- TDM -----------------------------------------------------------------

bool TDM::CheckLogin(quint8 aMode, bool abLogin)
{
    // An exception counts as a refusal: it is logged and the guarded action does not start.
    try {
        if (abLogin) {
            // The first Prompt() tests whether a function is installed, the second runs it;
            // calling an empty std::function would throw.
            const int result = Prompt() ? Prompt()() : mrCancel;
            if (result != mrOk) {
                PosDialog(QStringLiteral("로그인 해주세요."), dtOK, 2000);
                return false;
            }
        }
        // A mode above 9 names no right, so the login alone, if one was asked for, is enough.
        if (aMode > 9)
            return true;
        // Read after the prompt, since the login window may just have set CnTempID. A temporary
        // user still in force is tested even when abLogin is false.
        const bool temporary = !gConfig.CnTempID.isEmpty();
        if (HasRight(aMode, temporary))
            return true;
        // Odd refusal numbers for the temporary user, even ones for the cashier.
        const int refusal = aMode * 2 + (temporary ? 1 : 2);
        // For aMode 3 the number is 7 for the temporary user and 8 for the cashier, so it tells
        // both the right and whose it was.
        PosDialog(QStringLiteral("권한이 없습니다%1.").arg(refusal), dtOK, 2000);
        return false;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.CheckLogin Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}

bool TDM::UnCheckLogin()
{
    try {
        // The empty CnTempID is what sends later CheckLogin calls back to the cashier's rights.
        gConfig.CnTempID.clear();
        gConfig.CnTempName.clear();
        for (bool TMyConfig::*flag : kTemporaryRights)
            gConfig.*flag = false;
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.UnCheckLogin Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}
