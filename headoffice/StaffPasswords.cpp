/*
 * Answers three staff procedures: login, password change and a manager's unlock. Each reads the
 * matching rows of F0050 within the given company and store, checks the password in C++ against
 * the stored verifiers, and reports the outcome to a PasswordAttempt. Attempts are keyed by "id:"
 * or "barcode:" plus the text given, and the unlock clears locks under those same keys, so the key
 * formats must stay alike in all three.
 */
#include "StaffPasswords.h"

#include "PasswordAttempts.h"

#include "platform/ProcedureRunner.h"
#include "staff/StaffUsersPassword.h"

#include <cstdio>

namespace {

// The password change and the unlock answer with this single row, "OK" or "NG"; login answers with
// the staff row instead.
TRowSet Result(const char* result)
{
    return TRowSet({QStringLiteral("RESULT")}, {{QString::fromLatin1(result)}});
}

// The staff of the login's company and store that its id or barcode names,
// with their verifiers; read here only.
TRowSet LoginCandidates(QSqlDatabase& db, const QString& company, const QString& store, const QString& id,
                        const QString& barcode)
{
    // A null in one of the COALESCE columns reads as 0, so the caller gets a number in each.
    // UIPPAS is selected for the check and must be taken out before the rows leave Login.
    const QString columns = QStringLiteral(
        "SELECT UICMCD, UIADNB, UIBUUT, UIBAR, UIPUSR, UIPPAS, "
        "COALESCE(UIYAUG, 0) AS UIYAUG, COALESCE(UIJAUG, 0) AS UIJAUG, COALESCE(UITAUG, 0) AS UITAUG, "
        "COALESCE(UIPAUG, 0) AS UIPAUG, COALESCE(UIHAUG, 0) AS UIHAUG, COALESCE(UIKAUG, 0) AS UIKAUG, "
        "COALESCE(UIMAUG, 0) AS UIMAUG, COALESCE(UISAUG, 0) AS UISAUG, COALESCE(UIGAUG, 0) AS UIGAUG, "
        "COALESCE(UIIAUG, 0) AS UIIAUG, COALESCE(UIUAUG, 0) AS UIUAUG, ABNAME, CDNAME "
        "FROM F0050 WHERE UICMCD = :A_CMCD AND UIBUUT = :A_STCD ");
    TProcParams params{Param(QStringLiteral("A_CMCD"), company), Param(QStringLiteral("A_STCD"), store)};
    // A barcode takes precedence: when one is given, the id is not used in the search. Several
    // rows may match either way, and the order by UIADNB makes the first match repeatable.
    if (barcode.isEmpty()) {
        params.append(Param(QStringLiteral("A_USER"), id));
        return RunStatements(db, columns + QStringLiteral("AND UIPUSR = :A_USER ORDER BY UIADNB"), params,
                             QString::fromLatin1(StaffLoginProcedure));
    }
    params.append(Param(QStringLiteral("A_BAR"), barcode));
    return RunStatements(db, columns + QStringLiteral("AND UIBAR = :A_BAR ORDER BY UIADNB"), params,
                         QString::fromLatin1(StaffLoginProcedure));
}

// Returns one row on success. A failed check gives the columns without rows, while missing input
// gives a row set without columns.
TRowSet Login(QSqlDatabase& db, const TProcParams& params)
{
    const QString id = ParamText(params, "A_USER");
    const QString password = ParamText(params, "A_PWD");
    const QString barcode = ParamText(params, "A_BAR");
    const QString company = ParamText(params, "A_CMCD");
    const QString store = ParamText(params, "A_STCD");
    // Incomplete input leaves before a PasswordAttempt exists, so it is not reported as a failed
    // try.
    if (barcode.isEmpty() && (id.isEmpty() || password.isEmpty()))
        return TRowSet();
    // A barcode is a credential too: guessed ones count, and the log never shows one.
    PasswordAttempt attempt(StaffLoginProcedure, company, store,
                            barcode.isEmpty() ? QStringLiteral("id:") + id : QStringLiteral("barcode:") + barcode,
                            barcode.isEmpty() ? id : QStringLiteral("(by barcode)"));
    const TRowSet candidates = LoginCandidates(db, company, store, id, barcode);

    // The answer carries every column but the verifier.
    const int verifierColumn = candidates.ColumnIndex(QStringLiteral("UIPPAS"));
    QStringList columns = candidates.Columns();
    // The names and each row's values lose the same index, which keeps them aligned in the answer.
    if (verifierColumn >= 0)
        columns.removeAt(verifierColumn);
    // A barcode without a password is enough by itself; a barcode sent with a password needs that
    // password to verify too.
    const bool barcodeAlone = !barcode.isEmpty() && password.isEmpty();
    for (int row = 0; row < candidates.RowCount(); ++row) {
        QVariantList values = candidates.Rows().at(row);
        // Staff may share an id, so a mismatch only moves on to the next candidate. The attempt
        // counts as failed once, after the loop, however many rows were tried.
        if (!barcodeAlone && !VerifyPassword(password, values.at(verifierColumn).toString()))
            continue;
        values.removeAt(verifierColumn);
        attempt.Result(true);
        return TRowSet(columns, {values});
    }
    attempt.Result(false);
    return TRowSet(columns, {});
}

// The current password decides which of the rows sharing the id is meant. The update then
// addresses that row by company and UIADNB, so others with the same id keep their passwords.
TRowSet ChangePassword(QSqlDatabase& db, const TProcParams& params)
{
    const QString company = ParamText(params, "A_CMCD");
    const QString newPassword = ParamText(params, "A_NWPW");
    // An empty new password is refused before any row is read or any attempt is made.
    if (newPassword.isEmpty())
        return Result("NG");
    TRowSet staff = RunStatements(
        db,
        QStringLiteral("SELECT UIADNB, UIPPAS FROM F0050 WHERE UICMCD = :A_CMCD AND UIBUUT = :A_STCD "
                       "AND UIPUSR = :A_USID ORDER BY UIADNB"),
        {Param(QStringLiteral("A_CMCD"), company), Param(QStringLiteral("A_STCD"), ParamText(params, "A_STCD")),
         Param(QStringLiteral("A_USID"), ParamText(params, "A_USID"))},
        QString::fromLatin1(StaffPasswordProcedure));
    const QString currentPassword = ParamText(params, "A_PASS");
    const QString id = ParamText(params, "A_USID");
    PasswordAttempt attempt(StaffPasswordProcedure, company, ParamText(params, "A_STCD"), QStringLiteral("id:") + id, id);
    for (staff.First(); !staff.Eof(); staff.Next()) {
        if (!VerifyPassword(currentPassword, staff.FieldByName(QStringLiteral("UIPPAS")).AsString()))
            continue;
        // Only the hash of the new password is stored, in the form that VerifyPassword reads at
        // the next login.
        RunStatements(db, QStringLiteral("UPDATE F0050 SET UIPPAS = :A_PPAS WHERE UICMCD = :A_CMCD AND UIADNB = :A_ADNB"),
                      {Param(QStringLiteral("A_PPAS"), HashPassword(newPassword)), Param(QStringLiteral("A_CMCD"), company),
                       Param(QStringLiteral("A_ADNB"), staff.FieldByName(QStringLiteral("UIADNB")).AsString())},
                      QString::fromLatin1(StaffPasswordProcedure));
        attempt.Result(true);
        return Result("OK");
    }
    attempt.Result(false);
    return Result("NG");
}

// A manager lets a locked staff member try again.
TRowSet Unlock(QSqlDatabase& db, const TProcParams& params)
{
    const QString company = ParamText(params, "A_CMCD");
    const QString store = ParamText(params, "A_STCD");
    const QString manager = ParamText(params, "A_MGR");
    const QString password = ParamText(params, "A_MGRPWD");
    if (manager.isEmpty() || password.isEmpty())
        return Result("NG");
    // The attempt is made under the manager's id, not the locked member's, so wrong manager
    // passwords count against the manager.
    PasswordAttempt attempt(StaffUnlockProcedure, company, store, QStringLiteral("id:") + manager, manager);
    // Only rows with UIMAUG 1 qualify; a null reads as 0 and does not. The filter uses the same
    // company and store as the staff member, so a manager of another store finds no row here.
    const TRowSet managers = RunStatements(
        db,
        QStringLiteral("SELECT UIPPAS FROM F0050 WHERE UICMCD = :A_CMCD AND UIBUUT = :A_STCD AND UIPUSR = :A_MGR "
                       "AND COALESCE(UIMAUG, 0) = 1 ORDER BY UIADNB"),
        {Param(QStringLiteral("A_CMCD"), company), Param(QStringLiteral("A_STCD"), store),
         Param(QStringLiteral("A_MGR"), manager)},
        QString::fromLatin1(StaffUnlockProcedure));
    bool held = false;
    // Stops at the first verifier that matches, so the attempt gets one result for the whole list.
    for (int row = 0; row < managers.RowCount() && !held; ++row)
        held = VerifyPassword(password, managers.Rows().at(row).at(0).toString());
    attempt.Result(held);
    if (!held)
        return Result("NG");
    const QString id = ParamText(params, "A_USER");
    // Id and barcode attempts have separate keys, so clearing the id alone would leave a lock on
    // the member's barcode. The query below finds the barcodes to clear as well.
    ClearStaffLocks(company, store, QStringLiteral("id:") + id);
    const TRowSet barcodes = RunStatements(
        db,
        QStringLiteral("SELECT UIBAR FROM F0050 WHERE UICMCD = :A_CMCD AND UIBUUT = :A_STCD AND UIPUSR = :A_USER"),
        {Param(QStringLiteral("A_CMCD"), company), Param(QStringLiteral("A_STCD"), store),
         Param(QStringLiteral("A_USER"), id)},
        QString::fromLatin1(StaffUnlockProcedure));
    for (int row = 0; row < barcodes.RowCount(); ++row) {
        const QString barcode = barcodes.Rows().at(row).at(0).toString();
        // Login never makes a key from an empty barcode, because it then goes by id, so there is
        // nothing to clear.
        if (!barcode.isEmpty())
            ClearStaffLocks(company, store, QStringLiteral("barcode:") + barcode);
    }
    std::fprintf(stderr, "kv_headoffice: %s: manager %s let staff %s of %s/%s try again\n", StaffUnlockProcedure,
                 qPrintable(manager), qPrintable(id), qPrintable(company), qPrintable(store));
    // "OK" says that the manager was accepted; it does not depend on A_USER matching a row.
    return Result("OK");
}

}  // namespace

// Call this before the procedures are first asked for. The same name constants also label the
// attempts and the SQL statements above.
void RegisterStaffPasswords()
{
    ProcedureRunner::RegisterNative(QString::fromLatin1(StaffLoginProcedure), Login);
    ProcedureRunner::RegisterNative(QString::fromLatin1(StaffPasswordProcedure), ChangePassword);
    ProcedureRunner::RegisterNative(QString::fromLatin1(StaffUnlockProcedure), Unlock);
}
