/*
 * Splits a date and time into one row of seven integers, and registers a native procedure that
 * ignores its database and parameters and reads the installed clock anew on each call.
 */
#include "ServerTime.h"

#include "platform/ProcedureRunner.h"
#include "platform/SystemClock.h"

TRowSet ServerTimeRow(const QDateTime& time)
{
    const QDate d = time.date();
    const QTime t = time.time();
    return TRowSet({QStringLiteral("YY"), QStringLiteral("MM"), QStringLiteral("DD"), QStringLiteral("HH"),
                    QStringLiteral("NN"), QStringLiteral("SS"), QStringLiteral("MS")},
                   {{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec()}});
}

void RegisterServerTime()
{
    ProcedureRunner::RegisterNative(QString::fromLatin1(ServerTimeProcedure),
                                    [](QSqlDatabase&, const TProcParams&) { return ServerTimeRow(Clock().now()); });
}
