#include "ExpenseStatistics.h"

#include "platform/ProcedureRunner.h"
#include "platform/TextHelpers.h"

namespace {

const char* const kTotals =
    "SELECT e.DEGUBN, e.DECCCD, SUM(e.DEAMT) AS TOTAL, "
    "       COALESCE((SELECT a.CDNAME FROM F0011 a "
    "                 WHERE a.CDCMCD = e.DECMCD AND a.CDSSCD = e.DECCCD "
    "                   AND a.CDGUCD IN (CASE e.DEGUBN WHEN '1' THEN '81' ELSE '80' END, '902') "
    "                 ORDER BY a.CDGUCD LIMIT 1), '') AS CDNAME "
    "FROM F6200 e "
    "WHERE e.DECMCD = :COMPCODE AND e.DEBUUT = :STORECODE AND e.DEGUBN IN ('1', '2') "
    "  AND e.DEDATE BETWEEN :date_Search1 AND :date_Search2 "
    "GROUP BY e.DECMCD, e.DEGUBN, e.DECCCD "
    "ORDER BY e.DEGUBN, e.DECCCD";

TRowSet Totals(QSqlDatabase& db, const TProcParams& params)
{
    TRowSet rows = RunStatements(db, QString::fromLatin1(kTotals), params, QString::fromLatin1(ExpenseStatisticsProcedure));
    QVector<QVariantList> out;
    for (rows.First(); !rows.Eof(); rows.Next())
        out.append({rows.FieldByName(QStringLiteral("CDNAME")).AsString(),
                    rows.FieldByName(QStringLiteral("DEGUBN")).AsString() == u"1" ? QStringLiteral("입금")
                                                                                 : QStringLiteral("출금"),
                    IntCmStr(Currency(rows.FieldByName(QStringLiteral("TOTAL")).AsLargeInt()))});
    return TRowSet({QStringLiteral("CDNAME"), QStringLiteral("DEGUBN"), QStringLiteral("DEAMTCOMMA")}, out);
}

} // namespace

void RegisterExpenseStatistics()
{
    ProcedureRunner::RegisterNative(QString::fromLatin1(ExpenseStatisticsProcedure), Totals);
}
