#include "StaffPasswords.h"

#include "platform/ProcedureRunner.h"
#include "shell/StaffUsersPassword.h"

namespace {

QString ParamText(const TProcParams& params, const char* name)
{
    const QString key = QLatin1String(name);
    for (const TProcParam& p : params) {
        QString n = p.name;
        if (n.startsWith(u'@') || n.startsWith(u':'))
            n.remove(0, 1);
        if (n.compare(key, Qt::CaseInsensitive) == 0)
            return p.value.toString();
    }
    return {};
}

TRowSet Result(const char* result)
{
    return TRowSet({QStringLiteral("RESULT")}, {{QString::fromLatin1(result)}});
}

TRowSet ChangePassword(QSqlDatabase& db, const TProcParams& params)
{
    const QString company = ParamText(params, "A_CMCD");
    const QString newPassword = ParamText(params, "A_NWPW");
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
    for (staff.First(); !staff.Eof(); staff.Next()) {
        if (!VerifyPassword(currentPassword, staff.FieldByName(QStringLiteral("UIPPAS")).AsString()))
            continue;
        RunStatements(db, QStringLiteral("UPDATE F0050 SET UIPPAS = :A_PPAS WHERE UICMCD = :A_CMCD AND UIADNB = :A_ADNB"),
                      {Param(QStringLiteral("A_PPAS"), HashPassword(newPassword)), Param(QStringLiteral("A_CMCD"), company),
                       Param(QStringLiteral("A_ADNB"), staff.FieldByName(QStringLiteral("UIADNB")).AsString())},
                      QString::fromLatin1(StaffPasswordProcedure));
        return Result("OK");
    }
    return Result("NG");
}

}  // namespace

void RegisterStaffPasswords()
{
    ProcedureRunner::RegisterNative(QString::fromLatin1(StaffPasswordProcedure), ChangePassword);
}
