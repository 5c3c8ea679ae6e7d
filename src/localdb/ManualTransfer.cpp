/*
 * Moves rows of a chosen date range between the head office and the local database, on tables
 * described as data. A download fetches the whole answer first, converts each cell to its column's
 * kind and inserts the rows not yet present in one transaction. An upload reads the local rows of
 * this terminal and sends them one call at a time, counting how each ended. Both log their
 * failures and report them in the result, whereas InsertStartDate lets its exceptions reach the
 * caller.
 */
#include "localdb/ManualTransfer.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "localdb/UploadBatch.h"
#include "platform/Log.h"
#include "platform/RowSet.h"
#include "platform/SystemClock.h"

#include <QSqlError>
#include <QSqlQuery>

#include <stdexcept>

namespace {

// Eight digits with the year first, so that keys compared as text fall in date order, as a range
// with >= and <= needs.
QString DateKey(const QDate& date)
{
    return date.toString(QStringLiteral("yyyyMMdd"));
}

[[noreturn]] void Fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

// A received value as its local column takes it; a value that does not
// convert ends the download.
QVariant LocalValue(const TRowField& field, const TTransferColumn& column)
{
    if (field.IsNull())
        return {};
    const QVariant value = field.Value();
    const QString text = field.AsString().trimmed();
    // Text keeps its outer blanks; trimming serves the other kinds only. A cell of blanks thus
    // stays text in a text column but becomes NULL in a number, flag or date-time column.
    if (column.kind == TTransferKind::Text)
        return field.AsString();
    if (text.isEmpty())
        return {};
    bool ok = false;
    switch (column.kind) {
    case TTransferKind::Integer: {
        // Whole numbers may arrive written as decimals. "12" converts at once; "12.0" fails here,
        // is read as 12.0, equals its whole part and gives 12; "12.5" differs from 12 and ends the
        // download.
        qlonglong n = text.toLongLong(&ok);
        if (!ok) {
            const double d = text.toDouble(&ok);
            ok = ok && d == double(qlonglong(d));
            n = qlonglong(d);
        }
        if (!ok)
            Fail(QStringLiteral("%1: '%2' is no whole number").arg(column.name, text));
        return n;
    }
    case TTransferKind::Float: {
        const double d = text.toDouble(&ok);
        if (!ok)
            Fail(QStringLiteral("%1: '%2' is no number").arg(column.name, text));
        return d;
    }
    case TTransferKind::Boolean: {
        // Flags are stored as 1 or 0 whatever their spelling. Another word, such as "yes", throws
        // rather than being taken as false.
        const QString t = text.toLower();
        if (t == u"1" || t == u"true")
            return 1;
        if (t == u"0" || t == u"false")
            return 0;
        Fail(QStringLiteral("%1: '%2' is no flag").arg(column.name, text));
    }
    case TTransferKind::DateTime: {
        const QDateTime dt = field.AsDateTime();
        if (!dt.isValid())
            Fail(QStringLiteral("%1: '%2' is no date-time").arg(column.name, text));
        return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    case TTransferKind::Text:
        break;
    }
    return value;
}

// Works inside the caller's transaction and throws at the first cell or row that fails, leaving it
// to the caller what becomes of the rows already inserted. The result counts rows really added,
// not rows received.
int StoreRows(QSqlDatabase db, const TDownloadTable& table, const TRowSet& rows, const TTransferProgress& progress)
{
    QVector<int> source;
    QStringList names;
    for (const TTransferColumn& c : table.columns) {
        // Places are looked up once, before any insert, so a missing column stops the download
        // with no row written.
        const int at = rows.ColumnIndex(c.name);
        if (at < 0)
            Fail(QStringLiteral("the head office sent no column %1").arg(c.name));
        source << at;
        names << c.name;
    }
    // The two stamp columns must come after the table's own, since they are bound by place: with 5
    // columns they take places 5 and 6.
    if (table.stamps)
        names << QStringLiteral("LOCAL_UPDATEDT") << QStringLiteral("LOCAL_UPDATEGBN");
    QStringList marks;
    for (int i = 0; i < names.size(); ++i)
        marks << QStringLiteral("?");
    QSqlQuery insert(db);
    // A row whose key exists locally is left untouched, so downloading a range again fills gaps
    // without overwriting local changes. The database must have a unique constraint on exactly
    // these key columns for the conflict clause to be accepted.
    if (!insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT (%4) DO NOTHING")
                            .arg(table.table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")),
                                 table.key.join(QStringLiteral(", ")))))
        Fail(insert.lastError().text());
    const QString stamp = Clock().now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    int added = 0;
    TRowSet walk = rows;
    int n = 0;
    for (walk.First(); !walk.Eof(); walk.Next()) {
        for (int i = 0; i < table.columns.size(); ++i)
            insert.bindValue(i, LocalValue(TRowField(&walk, source[i]), table.columns[i]));
        if (table.stamps) {
            insert.bindValue(int(table.columns.size()), stamp);
            insert.bindValue(int(table.columns.size()) + 1, QStringLiteral("0"));
        }
        if (!insert.exec())
            Fail(insert.lastError().text());
        // A row skipped by the conflict clause affects 0 rows and is not counted.
        added += insert.numRowsAffected() > 0 ? 1 : 0;
        // Multiplying before dividing keeps the percentage in whole numbers: row 1 of 3 gives 33,
        // row 3 gives 100.
        if (progress)
            progress(++n * 100 / walk.RowCount());
    }
    return added;
}

} // namespace

// Gives the number of rows received, including those already present: with 10 received and 4
// known, 6 are added and the result is 10. An empty optional means failure, which differs from 0
// for a range without rows.
std::optional<int> DownloadTable(TDM& dm, const TDownloadTable& table, const QDate& from, const QDate& to,
                                 const TTransferProgress& progress)
{
    QSqlDatabase db;
    bool open = false;
    try {
        TProcParams params{Param(QStringLiteral("@A_CMCD"), gConfig.CompanyCode),
                           Param(QStringLiteral("@A_BUUT"), gConfig.StoreCode)};
        if (table.terminalParam)
            params << Param(QStringLiteral("@A_POSID"), gConfig.PosID);
        params << Param(QStringLiteral("@A_DATE"), DateKey(from)) << Param(QStringLiteral("@A_DATETO"), DateKey(to));
        // The head office is asked before the transaction begins, so a slow or failed answer holds
        // no local lock.
        const TRowSet rows = dm.ServerProc(table.procedure, params);
        db = dm.LocalConnection();
        if (!db.transaction())
            Fail(db.lastError().text());
        open = true;
        StoreRows(db, table, rows, progress);
        // Cleared before the commit, so that the handler below does not commit a second time when
        // this one fails.
        open = false;
        if (!db.commit())
            Fail(db.lastError().text());
        return rows.RowCount();
    } catch (const std::exception& e) {
        if (open)
            db.commit();   // the rows added before the failure stay
        UpdateLog(QStringLiteral("TDM.") + table.logName + QStringLiteral(" Error:") + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

void InsertStartDate(TDM& dm)
{
    QSqlQuery q(dm.LocalConnection());
    if (!q.prepare(QStringLiteral("INSERT INTO STARTDATE (STARTDATE, CNCMCD, CNBUUT, CNPOID) VALUES (?, ?, ?, ?)")))
        Fail(q.lastError().text());
    q.addBindValue(Clock().now().date().toString(QStringLiteral("yyyy-MM-dd")));
    q.addBindValue(gConfig.CompanyCode);
    q.addBindValue(gConfig.StoreCode);
    q.addBindValue(gConfig.PosID);
    if (!q.exec())
        Fail(q.lastError().text());
}

// Sends each row by itself, so one refused row does not hold back the next; an exception, however,
// ends the loop. Local rows are only read here, never marked as sent, so running the same range
// again sends them again.
TUploadCounts UploadTable(TDM& dm, const TUploadTable& table, const QDate& from, const QDate& to,
                          const TTransferProgress& progress)
{
    TUploadCounts counts;
    TRowSet rows;
    const QString p = table.prefix;
    try {
        // The prefix replaces every %2, so one text serves all tables: with the prefix XX the
        // conditions name XXCMCD, XXBUUT, XXPOID and XXDATE.
        rows = dm.LocalQuery(QStringLiteral("SELECT * FROM %1 WHERE %2CMCD = :A_CMCD AND %2BUUT = :A_BUUT "
                                            "AND %2POID = :A_POID AND %2DATE >= :A_DATE AND %2DATE <= :A_DATETO "
                                            "ORDER BY %2DATE, %2NUMB")
                                 .arg(table.table, p),
                             {Param(QStringLiteral("A_CMCD"), gConfig.CompanyCode),
                              Param(QStringLiteral("A_BUUT"), gConfig.StoreCode),
                              Param(QStringLiteral("A_POID"), gConfig.PosID),
                              Param(QStringLiteral("A_DATE"), DateKey(from)),
                              Param(QStringLiteral("A_DATETO"), DateKey(to))});
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.ado_open Error:") + QString::fromUtf8(e.what()));
        // Tells a failed read from a range that has no rows, as the counts are zero in both cases.
        counts.readFailed = true;
        return counts;
    }
    counts.rows = rows.RowCount();
    // The last three entries of table.columns are supplied after the loop: the sending date, the
    // sending time and LOCAL_UPDATEGBN. Of 20 columns, 17 are read by name. The description must
    // end with these three in that order, or values and columns shift against each other.
    const int sentColumns = int(table.columns.size()) - 3;
    int n = 0;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        try {
            QStringList values;
            for (int k = 0; k < sentColumns; ++k) {
                const QString& name = table.columns[k];
                const TRowField field = rows.FieldByName(name);
                values << (table.dateTimes.contains(name)
                               ? field.AsDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                               : field.AsString());
            }
            // The clock is read once per row, so its date and time cannot fall on two sides of
            // midnight.
            const QDateTime now = Clock().now();
            values << now.toString(QStringLiteral("yyyyMMdd")) << now.toString(QStringLiteral("hhmmss"))
                   << rows.FieldByName(QStringLiteral("LOCAL_UPDATEGBN")).AsString();
            const TRowSet answer = dm.ServerProc(QStringLiteral("GP_INSERT_SaleData_ALL"),
                                                 {Param(QStringLiteral("@A_data"), UploadBatchText(table, values))});
            // Only an answer whose STORED is 1 counts as sent; an empty answer counts as refused,
            // and the loop goes on.
            if (!answer.IsEmpty() && answer.FieldByName(QStringLiteral("STORED")).AsInteger() == 1)
                ++counts.sent;
            else
                ++counts.refused;
        } catch (const std::exception& e) {
            UpdateLog(QStringLiteral("TDM.cds_FDATAINSERT Error:") + QString::fromUtf8(e.what()));
            counts.failed = counts.rows - n;
            break;
        }
        if (progress)
            progress(++n * 100 / counts.rows);
    }
    return counts;
}
