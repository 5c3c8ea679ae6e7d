// The business day and the cash session of the terminal: whether the day is
// open or settled, the opening float, the store close and the emptying of the
// local open-order tables that goes with it.
#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/RowSet.h"
#include "platform/SystemClock.h"
#include "platform/Log.h"

#include <QSqlError>
#include <QSqlQuery>

#include <exception>

namespace {

// The date comes from gConfig.StartDate and not from the clock, so work after midnight stays on
// the date StartDate holds. 5 March 2024 gives "20240305".
QString BusinessDate()
{
    return gConfig.StartDate.toString(QStringLiteral("yyyyMMdd"));
}

// "company,store,terminal,yyyymmdd" of the log lines.
QString TerminalAndDate()
{
    return gConfig.CompanyCode + u',' + gConfig.StoreCode + u',' + gConfig.PosID + u',' + BusinessDate();
}

QString Message(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

// PLMAGU of the first row, empty when there is none.
QString FirstKind(const TRowSet& rows)
{
    return rows.IsEmpty() ? QString() : rows.FieldByName(QStringLiteral("plmagu")).AsString().trimmed();
}

// The values are the same for every caller; only the parameter names differ, because the
// procedures and the SQL texts spell them differently. Callers append their further parameters to
// the returned list.
TProcParams Identity(const QString& company, const QString& store, const QString& terminal)
{
    return {Param(company, gConfig.CompanyCode), Param(store, gConfig.StoreCode), Param(terminal, gConfig.PosID)};
}

// The latest session row of the business date in the local copy, for when the
// day-state procedure cannot answer.
const QString kLocalSessionRow = QStringLiteral(
    "SELECT PLMAGU FROM F4600 "
    "WHERE PLCMCD = :A_CMCD AND PLBUUT = :A_BUUT AND PLPOID = :A_POID AND PLDATE = :A_PLDATE "
    "AND PLMAGU IN ('1', '2', '3', '4') "
    "ORDER BY PLSEQ DESC LIMIT 1");

// The business date's latest row among openings, store closes and closings.
const QString kCloseCheckRow = QStringLiteral(
    "SELECT plcmcd, plbuut, plpoid, pldate, plmagu, PLLADT FROM f4600 "
    "WHERE plcmcd = :A_CMCD AND plbuut = :A_BUUT AND plpoid = :A_POID AND pldate = :A_PLDATE "
    "AND plmagu IN ('1', '2', '4') "
    "ORDER BY pldate DESC, plseq DESC LIMIT 1");

// There is no filter on the business date: every sale of this terminal stamped later than A_LADT
// counts. The comparison is strict, so a sale stamped exactly at the closing time is not counted.
const QString kSalesAfter = QStringLiteral(
    "SELECT COUNT(*) AS cnt FROM F4100 "
    "WHERE shcmcd = :A_CMCD AND shbuut = :A_BUUT AND shpoid = :A_POID AND shladt > :A_LADT");

// A closing row without its time: every sale counts as made after it.
const QDateTime kNoClosingTime(QDate(1899, 12, 30), QTime(0, 0));

// The open-order tables and the item counters, emptied in this order at the
// store close.
const char* const kOpenOrderTables[] = {"tblmst", "tbldtl", "tblsst", "tblmmo", "tblord", "tbldcm", "tblstc"};

// Prefers the database's own message and falls back to Qt's combined text when the database gave
// none. Read it before the query object is used again, since the next statement replaces the
// error.
QString SqlMessage(const QSqlQuery& q)
{
    const QSqlError error = q.lastError();
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

} // namespace

// Asks the head office or the local procedure, whichever UseHeadOffice picks; only the local call
// is given the business date. False means "not open" but also "could not be determined", as an
// exception is logged and ends here without a second attempt.
bool TDM::lf_isopenstore()
{
    try {
        TRowSet rows;
        if (UseHeadOffice()) {
            rows = ServerProc(QStringLiteral("[GP_SELECT_F4600_ISOPEN_new]"),
                              Identity(QStringLiteral("@A_CMCD"), QStringLiteral("@A_BUUT"), QStringLiteral("@A_POID")));
        } else {
            TProcParams params = Identity(QStringLiteral("@A_CMCD"), QStringLiteral("@A_BUUT"), QStringLiteral("@A_POID"));
            params << Param(QStringLiteral("@A_PLDATE"), BusinessDate());
            rows = LocalProc(QStringLiteral("GP_SELECT_F4600_ISOPEN_local;1"), params);
            UpdateLog(QStringLiteral(" asp_SettleCloseCHK  :") + TerminalAndDate());
        }
        const QString kind = FirstKind(rows);
        // Kind 4 counts as open here too, although it is the one kind lf_ismagamstore looks for.
        // Kind 2 gives false, and so does an empty reply, because FirstKind then returns an empty
        // text.
        return kind == u"1" || kind == u"4" || kind == u"3";
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.lf_isopenstore Error:") + Message(e));
        return false;
    }
}

// Works in two stages: the day-state procedure first, then a plain query on the local F4600. Only
// an exception leads to the second stage, and when that fails as well the answer is false.
bool TDM::lf_ismagamstore()
{
    try {
        TRowSet rows;
        if (UseHeadOffice()) {
            rows = ServerProc(QStringLiteral("[GP_SELECT_F4600_ISOPEN_magam]"),
                              Identity(QStringLiteral("A_CMCD"), QStringLiteral("A_BUUT"), QStringLiteral("A_POID")));
        } else {
            TProcParams params = Identity(QStringLiteral("@A_CMCD"), QStringLiteral("@A_BUUT"), QStringLiteral("@A_POID"));
            params << Param(QStringLiteral("@A_pldate"), BusinessDate());
            rows = LocalProc(QStringLiteral("GP_SELECT_F4600_ISOPEN_magam_local;1"), params);
            UpdateLog(QStringLiteral("asp_F4600_magam  :") + TerminalAndDate());
        }
        // An empty reply is an answer and returns false at once; it does not lead to the local
        // query below.
        return FirstKind(rows) == u"4";
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.lf_ismagamstore Error:") + Message(e));
    }
    // The local copy answers instead, for this terminal and business date only.
    try {
        TProcParams params = Identity(QStringLiteral("A_CMCD"), QStringLiteral("A_BUUT"), QStringLiteral("A_POID"));
        params << Param(QStringLiteral("A_PLDATE"), BusinessDate());
        // The highest PLSEQ decides. With kind 1 at PLSEQ 1 and kind 4 at PLSEQ 2 the result is
        // true; a further kind 1 at PLSEQ 3 turns it to false.
        return FirstKind(LocalQuery(kLocalSessionRow, params)) == u"4";
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.lf_ismagamstore Error:") + Message(e));
        return false;
    }
}

// Returns true while a close is still due: the latest row is not kind 4, there is no row, or sales
// were made after the kind 4 row. False means closed with nothing sold since, or that a query
// failed. The argument has no influence.
bool TDM::CheckClose(QChar)
{
    try {
        // Asked once and kept, so that both queries go to the same database. A closing time from
        // one side compared with the sales of the other would give a meaningless count.
        const bool headOffice = UseHeadOffice();
        const auto query = [&](const QString& sql, const TProcParams& params) {
            return headOffice ? ServerQuery(sql, params) : LocalQuery(sql, params);
        };
        TProcParams params = Identity(QStringLiteral("A_CMCD"), QStringLiteral("A_BUUT"), QStringLiteral("A_POID"));
        const TRowSet session = query(kCloseCheckRow, params << Param(QStringLiteral("A_PLDATE"), BusinessDate()));
        const QString kind = FirstKind(session);
        qint64 salesAfter = 0;
        if (kind == u"4") {
            // Kind 4 can only come from an existing row, so PLLADT can be read here without
            // testing for an empty set.
            QDateTime closedAt = session.FieldByName(QStringLiteral("PLLADT")).AsDateTime();
            if (!closedAt.isValid())
                closedAt = kNoClosingTime;
            TProcParams count = Identity(QStringLiteral("A_CMCD"), QStringLiteral("A_BUUT"), QStringLiteral("A_POID"));
            const TRowSet rows = query(kSalesAfter, count << Param(QStringLiteral("A_LADT"), closedAt));
            salesAfter = rows.IsEmpty() ? 0 : rows.FieldByName(QStringLiteral("cnt")).AsLargeInt();
        }
        UpdateLog(QStringLiteral("폐점  :") + TerminalAndDate());
        // After a close stamped 22:00, a sale stamped 22:05 makes the count 1 and the result true,
        // so the day has to be closed again.
        return kind != u"4" || salesAfter != 0;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.CheckClose Error:") + Message(e));
        return false;
    }
}

// Success means that the procedure sent back at least one row, not merely that the call went
// through. aRow may be null when the caller has no use for the row.
bool TDM::StartCash(Currency aAmount, QChar aOption, TRowSet* aRow)
{
    try {
        TProcParams params = Identity(QStringLiteral("@PLCMCD"), QStringLiteral("@PLBUUT"), QStringLiteral("@PLPOID"));
        // PLDATE is the business date while PLLADT is the clock's time, so the two can name
        // different days after midnight. The option travels as its character code: '1' is sent as
        // 49.
        params << Param(QStringLiteral("@PLDATE"), BusinessDate()) << Param(QStringLiteral("@PLYAMT"), aAmount)
               << TProcParam{QStringLiteral("@OPTION"), TParamType::SmallInt, int(aOption.unicode())}
               << Param(QStringLiteral("@PLWORK"), gConfig.CnUserID)
               << Param(QStringLiteral("@PLPGID"), QStringLiteral("F609_StartCash"))
               << Param(QStringLiteral("@PLLADT"), Clock().now());
        const TRowSet rows = UseHeadOffice()
                                 ? ServerProc(QStringLiteral("GP_UPSERT_F4600_START_CASH"), params)
                                 : LocalProc(QStringLiteral("GP_UPSERT_F4600_START_CASH_local;1"), params);
        // Copied before the test for emptiness, so a false result can come with an empty set. If
        // the call throws, aRow keeps what it held before.
        if (aRow)
            *aRow = rows;
        return !rows.IsEmpty();
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.StartCash Error:") + Message(e));
        return false;
    }
}

// Unlike StartCash, this ignores the rows sent back: a call that returns without an exception
// counts as recorded.
bool TDM::CloseCash()
{
    bool recorded = false;
    try {
        TProcParams params = Identity(QStringLiteral("@PLCMCD"), QStringLiteral("@PLBUUT"), QStringLiteral("@PLPOID"));
        params << Param(QStringLiteral("@PLDATE"), BusinessDate()) << Param(QStringLiteral("@PLWORK"), gConfig.CnUserID)
               << Param(QStringLiteral("@PLPGID"), QStringLiteral("F201_Main"))
               << Param(QStringLiteral("@PLLADT"), Clock().now());
        if (UseHeadOffice())
            ServerProc(QStringLiteral("GP_UPSERT_F4600_CLOSE_CASH"), params);
        else
            LocalProc(QStringLiteral("GP_UPSERT_F4600_CLOSE_CASH_local;1"), params);
        recorded = true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.CloseCash Error:") + Message(e));
    }
    // Written whether or not the call succeeded, so this line in the log does not prove a recorded
    // close; the return value does.
    UpdateLog(QStringLiteral(" asp_SettleCloseCHK  :") + TerminalAndDate() + u',' + gConfig.CnUserID +
              QStringLiteral(",F201_Main"));
    return recorded;
}

// Empties the tables and resets the counter in one transaction, so either all of it happens or
// none. It works on the local database alone, whatever UseHeadOffice says.
bool TDM::ClearAllLcTbls()
{
    QSqlDatabase db = LocalConnection();
    // LocalConnection returns an empty handle when no connection was ever set up, and that handle
    // is not open either, so this test covers both cases.
    if (!db.isOpen()) {
        UpdateLog(QStringLiteral("TDM.ClearAllLcTbls Error:the local database is not open"));
        return false;
    }
    if (!db.transaction()) {
        UpdateLog(QStringLiteral("TDM.ClearAllLcTbls Error:") + db.lastError().text());
        return false;
    }
    // The query lives until the transaction has ended: PostgreSQL frees a
    // prepared statement only outside a failed transaction.
    QSqlQuery q(db);
    // Callers build the line, including the query's error text, before this runs, so the rollback
    // can't disturb the message. It returns false so that each caller can return its result
    // directly.
    const auto fail = [&](const QString& line) {
        UpdateLog(line);
        db.rollback();
        return false;
    };
    // The first failure ends the loop. If tblsst can't be emptied, the rows already deleted from
    // tblmst and tbldtl come back with the rollback.
    for (const char* table : kOpenOrderTables) {
        if (!q.exec(QStringLiteral("DELETE FROM ") + QLatin1String(table)))
            return fail(QStringLiteral("TDM.ClearAllLcTbls/local table:") + QLatin1String(table) +
                        QStringLiteral(" delete Error:") + SqlMessage(q));
    }
    // Only counter 001 goes back to 0; the other rows of tblcnt keep their numbers. The number of
    // rows changed isn't checked, so a missing 001 row is no failure.
    q.prepare(QStringLiteral("UPDATE tblcnt SET tcnumb = 0 WHERE tccode = ?"));
    q.addBindValue(QStringLiteral("001"));
    if (!q.exec())
        return fail(QStringLiteral("TDM.ClearAllLcTbls/local table:tblcnt 0 update Error:") + SqlMessage(q));
    if (!db.commit())
        return fail(QStringLiteral("TDM.ClearAllLcTbls Error:") + db.lastError().text());
    return true;
}
