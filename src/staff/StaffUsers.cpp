/*
 * Fills the staff picker, keeps the local F0050 in step with the head office and passes on
 * password changes. RefreshStaffList fetches the rows, has CopyToLocal write the first of them,
 * and builds the list from those same rows; LocalStaffList builds the same kind of list from the
 * local table alone. ChangeStaffPassword asks the head office first and touches the local verifier
 * only after an "OK".
 */
#include "staff/StaffUsers.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/RowSet.h"
#include "platform/Log.h"
#include "staff/StaffUsersPassword.h"

#include <QSqlError>
#include <QSqlQuery>

#include <stdexcept>

namespace {

// Throws instead of returning null, so the callers can use the result without a test of their own.
TDM& Module()
{
    if (!DM)
        throw std::runtime_error("the data module is not created");
    return *DM;
}

// Text columns copied as they come, then the flags as 0/1.
const char* const kTextColumns[] = {"UICMCD", "UIADNB", "UIBAR", "UIUSER", "UIPUSR", "UIPPAS",
                                    "ABNAME", "ABJIKC", "ABJIKK", "CDNAME"};
// UpsertSql names the columns, and CopyToLocal binds the values, in one order: UIBUUT, UIPASS, the
// text columns, the flags. A column added to either array is picked up by both.
const char* const kFlagColumns[] = {"UIYAUG", "UIJAUG", "UITAUG", "UIPAUG", "UIHAUG", "UIKAUG",
                                    "UIMAUG", "UISAUG", "UIGAUG", "UIIAUG", "UIUAUG"};

// Builds an insert of 23 columns that turns into an update when the key exists. The two key
// columns stay out of the SET list, and the others take the incoming value, as in "UIPUSR =
// excluded.UIPUSR".
QString UpsertSql()
{
    QStringList columns{QStringLiteral("UIBUUT"), QStringLiteral("UIPASS")};
    for (const char* c : kTextColumns)
        columns << QLatin1String(c);
    for (const char* c : kFlagColumns)
        columns << QLatin1String(c);
    QStringList updates;
    for (const QString& c : columns) {
        if (c != QLatin1String("UICMCD") && c != QLatin1String("UIADNB"))
            updates << c + QStringLiteral(" = excluded.") + c;
    }
    return QStringLiteral("INSERT INTO F0050 (%1) VALUES (%2) ON CONFLICT (UICMCD, UIADNB) DO UPDATE SET %3")
        .arg(columns.join(QStringLiteral(", ")), QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")),
             updates.join(QStringLiteral(", ")));
}

// Never returns, so the callers need no return after it.
void Fail(const QSqlQuery& q, const char* what)
{
    throw std::runtime_error(QStringLiteral("%1: %2").arg(QLatin1String(what), q.lastError().text()).toStdString());
}

// Writes the first count rows, in one transaction.
void CopyToLocal(TRowSet rows, int count)
{
    QSqlDatabase db = Module().LocalConnection();
    if (!db.isOpen())
        throw std::runtime_error("the local database is not open");
    // Started before the try block, so the rollback below runs only for a transaction that did
    // begin.
    if (!db.transaction())
        throw std::runtime_error(("the local database refuses a transaction: " + db.lastError().text()).toStdString());
    try {
        QSqlQuery q(db);
        if (!q.prepare(UpsertSql()))
            Fail(q, "F0050 cannot be written");
        rows.First();
        for (int r = 0; r < count; ++r, rows.Next()) {
            // The placeholders are positional: these two values must come first, as UIBUUT and
            // UIPASS do in UpsertSql.
            q.addBindValue(gConfig.StoreCode);
            q.addBindValue(QString());   // UIPASS: never read
            for (const char* c : kTextColumns)
                q.addBindValue(rows.FieldByName(QLatin1String(c)).AsString());
            for (const char* c : kFlagColumns)
                q.addBindValue(rows.FieldByName(QLatin1String(c)).AsBoolean() ? 1 : 0);
            if (!q.exec())
                Fail(q, "F0050 cannot be written");
        }
        // A failed commit also passes through the handler below, so it is rolled back like a
        // failed row.
        if (!db.commit())
            throw std::runtime_error(("F0050 cannot be committed: " + db.lastError().text()).toStdString());
    } catch (...) {
        // Undoes the rows already written, then passes the first error on unchanged.
        db.rollback();
        throw;
    }
}

// Needs ABNAME, UIPUSR and CDNAME in the row, so every query that feeds it must select all three.
TStaffEntry Entry(const TRowSet& rows)
{
    return {rows.FieldByName(QStringLiteral("ABNAME")).AsString(), rows.FieldByName(QStringLiteral("UIPUSR")).AsString(),
            rows.FieldByName(QStringLiteral("CDNAME")).AsString()};
}

}  // namespace

QVector<TStaffEntry> RefreshStaffList()
{
    TRowSet rows = Module().ServerProc(QStringLiteral("GP_SELECT_F0050_POS_USERLIST_local"),
                                       {Param(QStringLiteral("@A_CMCD"), gConfig.CompanyCode),
                                        Param(QStringLiteral("@A_STCD"), gConfig.StoreCode)});
    // 35 rows are cut to 20; with none, nothing is written and the list comes back empty.
    const int count = qMin(rows.RowCount(), kStaffButtons);
    // Written before the list is built: if the copy fails the exception leaves here, and the
    // caller never gets staff that were not stored.
    CopyToLocal(rows, count);
    QVector<TStaffEntry> list;
    // Goes back to the first row. No end test is needed, because count never exceeds the number of
    // rows.
    for (rows.First(); list.size() < count; rows.Next())
        list << Entry(rows);
    return list;
}

QVector<TStaffEntry> LocalStaffList()
{
    // The key order makes the choice of rows the same each time when the table holds more than
    // kStaffButtons.
    TRowSet rows = Module().LocalQuery(QStringLiteral("SELECT ABNAME, UIPUSR, CDNAME FROM F0050 ORDER BY UICMCD, UIADNB"), {});
    QVector<TStaffEntry> list;
    // The end test is needed here, as the table may hold fewer rows than the picker has buttons.
    for (rows.First(); !rows.Eof() && list.size() < kStaffButtons; rows.Next())
        list << Entry(rows);
    return list;
}

bool ChangeStaffPassword(const QString& loginId, const QString& currentPassword, const QString& newPassword)
{
    const TRowSet answer = Module().ServerProc(QStringLiteral("GP_UPDATE_F0050_POS_PASSWD"),
                                               {Param(QStringLiteral("@A_CMCD"), gConfig.CompanyCode),
                                                Param(QStringLiteral("@A_STCD"), gConfig.StoreCode),
                                                Param(QStringLiteral("@A_USID"), loginId),
                                                Param(QStringLiteral("@A_PASS"), currentPassword),
                                                Param(QStringLiteral("@A_NWPW"), newPassword)});
    // An empty answer counts as a refusal, and the local copy then keeps its old verifier.
    if (answer.IsEmpty() || answer.FieldByName(QStringLiteral("RESULT")).AsString() != QLatin1String("OK"))
        return false;
    // The head office has the new password now: a local copy that cannot
    // follow is renewed by the next refresh.
    try {
        // HashPassword runs inside the try block too, so running out of memory there is only
        // logged and the change still counts as done. Its salt is new, so the local text need not
        // equal the head office's.
        Module().LocalQuery(QStringLiteral("UPDATE F0050 SET UIPPAS = :A_PPAS "
                                           "WHERE UICMCD = :A_CMCD AND UIBUUT = :A_STCD AND UIPUSR = :A_USID"),
                            {Param(QStringLiteral("@A_PPAS"), HashPassword(newPassword)),
                             Param(QStringLiteral("@A_CMCD"), gConfig.CompanyCode),
                             Param(QStringLiteral("@A_STCD"), gConfig.StoreCode),
                             Param(QStringLiteral("@A_USID"), loginId)});
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("ChangeStaffPassword Error:") + QString::fromUtf8(e.what()));
    }
    return true;
}
