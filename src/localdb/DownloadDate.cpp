/*
 * Keeps two facts about one terminal in the local database: the day of its last download, in
 * STARTDATE, and the highest SHYBAR among its sales on the server, copied into F4114. The
 * statements find the terminal by the same three settings from gConfig. ReadDownloadDate and
 * INPUTDNDate have no handler of their own, so an exception goes on to the caller; loadBarcode
 * catches it, logs it and answers false.
 */
#include "localdb/DownloadDate.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/RowSet.h"
#include "platform/Log.h"

namespace {

// Builds a fresh list on each call, so a caller can append its own parameters without changing
// what the next caller gets.
TProcParams TerminalParams()
{
    return {Param(QStringLiteral("A_CMCD"), gConfig.CompanyCode), Param(QStringLiteral("A_BUUT"), gConfig.StoreCode),
            Param(QStringLiteral("A_POID"), gConfig.PosID)};
}

} // namespace

QString ReadDownloadDate(TDM& dm)
{
    const TRowSet rows = dm.LocalQuery(QStringLiteral("SELECT DOWNDT FROM STARTDATE "
                                                      "WHERE CNCMCD = :A_CMCD AND CNBUUT = :A_BUUT AND CNPOID = :A_POID"),
                                       TerminalParams());
    const QDateTime downDate = rows.IsEmpty() ? QDateTime() : rows.FieldByName(QStringLiteral("DOWNDT")).AsDateTime();
    // The date has a fixed width with the year first, so comparing two such texts as strings also
    // orders them by day.
    return (downDate.isValid() ? downDate.date() : QDate(1899, 12, 30)).toString(QStringLiteral("yyyy-MM-dd"));
}

bool NoDownloadRecorded(const QString& downDate)
{
    // A plain text comparison: "1899-12-30" sorts before the limit and counts as unrecorded, while
    // "2000-01-01" itself counts as recorded.
    return downDate < QLatin1String("2000-01-01");
}

void TDM::INPUTDNDate(const QDateTime& a_StartDate)
{
    // An update of no row when the terminal has none: nothing is created here.
    TProcParams params = TerminalParams();
    // The time of day is dropped: whatever the hour of a_StartDate, midnight of that day is
    // stored.
    params << Param(QStringLiteral("A_DOWNDT"), QDateTime(a_StartDate.date(), QTime(0, 0)));
    LocalQuery(QStringLiteral("UPDATE STARTDATE SET CNCMCD = :A_CMCD, CNBUUT = :A_BUUT, CNPOID = :A_POID, "
                              "DOWNDT = :A_DOWNDT "
                              "WHERE CNCMCD = :A_CMCD AND CNBUUT = :A_BUUT AND CNPOID = :A_POID"),
               params);
}

bool TDM::loadBarcode()
{
    try {
        // Sales before 2013-07-01 are never considered.
        TProcParams params = TerminalParams();
        params << Param(QStringLiteral("A_FROM"), QStringLiteral("20130701"));
        const TRowSet rows = ServerQuery(QStringLiteral("SELECT MAX(SHYBAR) AS MAXBAR FROM F4100 "
                                                        "WHERE SHCMCD = :A_CMCD AND SHBUUT = :A_BUUT "
                                                        "AND SHPOID = :A_POID AND SHDATE >= :A_FROM"),
                                         params);
        const QString maxBar = rows.IsEmpty() ? QString() : rows.FieldByName(QStringLiteral("MAXBAR")).AsString();
        if (!maxBar.isEmpty())   // a terminal without sales has no number to log
            UpdateLog(maxBar);
        // The server query and this insert need parameter lists of their own, because A_FROM
        // belongs only to the first and A_BAR only to the second.
        TProcParams insert = TerminalParams();
        insert << Param(QStringLiteral("A_BAR"), maxBar);
        LocalQuery(QStringLiteral("INSERT INTO F4114 (BCCMCD, BCBUUT, BCPOID, BCbarcode) "
                                  "VALUES (:A_CMCD, :A_BUUT, :A_POID, :A_BAR)"),
                   insert);
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.Loadbarcode Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}
