/*
 * Copies a head office table into its local counterpart, guided by a TLocalCopy description.
 * RunLocalCopy decides between a full copy and a merge and fetches the whole answer first;
 * CopyColumns then matches it to the local columns, and StoreRows writes it in one transaction.
 * Errors are thrown through Fail and end in RunLocalCopy, which logs them and answers false, so a
 * failed copy leaves the local table with its earlier rows.
 */
#include "localdb/LocalCopies.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "localdb/DownloadDate.h"
#include "localdb/schema/SchemaCatalogue.h"
#include "platform/RowSet.h"
#include "platform/Log.h"
#include "platform/Progress.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <stdexcept>

namespace {

QStringList Names(const char* list)
{
    // Extra blanks between names are ignored, and an empty list gives no names.
    return QString::fromLatin1(list).split(u' ', Qt::SkipEmptyParts);
}

[[noreturn]] void Fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

// How a received value is stored in a local column of the given type; the
// forms are the ones the procedure runner binds, so both engines store alike.
QVariant LocalValue(const TRowField& field, const QString& type)
{
    if (field.IsNull())
        return {};
    const QString t = type.toUpper();
    // Text is handled before the test for blank values, so a text column keeps its blanks while a
    // blank number or date becomes NULL.
    if (t.startsWith(u"VARCHAR") || t == u"TEXT") {
        static const QRegularExpression width(QStringLiteral("\\((\\d+)\\)"));
        const QRegularExpressionMatch m = width.match(t);
        // A character of code 0 ends a statement's text on PostgreSQL: none is copied.
        const QString text = field.AsString().remove(QChar(0));
        // For VARCHAR(20) the pattern captures 20 and the first 20 characters are kept; TEXT has
        // no number in brackets and is stored at full length.
        return m.hasMatch() ? text.left(m.captured(1).toInt()) : text;
    }
    // A value that is no text is empty when its text is, as an assignment
    // from text leaves a number, date or flag column empty.
    if (field.AsString().trimmed().isEmpty())
        return {};
    if (t == u"INTEGER" || t == u"SMALLINT")
        return qlonglong(field.AsLargeInt());
    if (t.startsWith(u"NUMERIC"))
        return field.AsCurrency().toText();
    if (t == u"DOUBLE PRECISION")
        return field.AsFloat();
    if (t == u"TIMESTAMP") {
        const QDateTime dt = field.AsDateTime();
        if (!dt.isValid())
            return {};
        // Milliseconds are written only when there are some: a time of 12:30:05 exactly ends in
        // "12:30:05", a quarter of a second later in "12:30:05.250".
        return dt.toString(dt.time().msec() ? QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")
                                            : QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    // Null and blank values have returned by now, so a column of an unhandled type stops the copy
    // only at its first real value. A new local type needs a branch above.
    Fail(QStringLiteral("column type %1 is not copied").arg(type));
}

// In a full copy updated stays 0, because each row is inserted.
struct TCopyCounts {
    int added = 0;
    int updated = 0;
};

// The columns a copy writes, in order, with their local types; the
// settings columns first.
struct TCopyColumns {
    // The four lists run in parallel: index i means the same column in each, and also its place
    // among the statement's bound values.
    QStringList names;
    QStringList types;
    QVector<QVariant> fixed;   // the settings value, or invalid when received
    QVector<int> source;       // the received column, -1 for a settings value
};

// Runs before StoreRows opens its transaction, so a missing table or column is reported before any
// local row is deleted. Names are compared in upper case because engines differ in the case they
// give them.
TCopyColumns CopyColumns(const QSqlDatabase& db, const TLocalCopy& copy, const TRowSet& rows)
{
    QHash<QString, QString> localTypes;
    for (const TColumnInfo& c : TableColumns(db, QString::fromLatin1(copy.table)))
        localTypes.insert(c.name.toUpper(), c.type);
    if (localTypes.isEmpty())
        Fail(QStringLiteral("the local table %1 is missing").arg(QString::fromLatin1(copy.table)));

    TCopyColumns cols;
    // The only place that extends the lists, which keeps them equally long; it also makes sure
    // that the local table really has the column.
    auto add = [&](const QString& name, const QVariant& fixed, int source) {
        const auto type = localTypes.constFind(name.toUpper());
        if (type == localTypes.constEnd())
            Fail(QStringLiteral("the local table %1 has no column %2").arg(QString::fromLatin1(copy.table), name));
        cols.names << name;
        cols.types << *type;
        cols.fixed << fixed;
        cols.source << source;
    };
    // Company and store come from the settings, not from the answer, so their source is -1. A
    // description that leaves either one null has no such column to fill.
    if (copy.company)
        add(QString::fromLatin1(copy.company), gConfig.CompanyCode, -1);
    if (copy.store)
        add(QString::fromLatin1(copy.store), gConfig.StoreCode, -1);
    for (const QString& name : Names(copy.columns)) {
        const int source = rows.ColumnIndex(name);
        if (source < 0)
            Fail(QStringLiteral("the head office sent no column %1").arg(name));
        add(name, QVariant(), source);
    }
    return cols;
}

// Exec and Prepare turn Qt's false result into an exception, which is what takes StoreRows to its
// rollback.
void Exec(QSqlQuery& q)
{
    if (!q.exec())
        Fail(q.lastError().text());
}

void Prepare(QSqlQuery& q, const QString& sql)
{
    if (!q.prepare(sql))
        Fail(q.lastError().text());
}

// A full copy empties the table and inserts each row; a merge tries an update by key first and
// inserts when no row matched. If a merge receives the same key twice, the second row updates the
// one the first has just inserted.
TCopyCounts StoreRows(QSqlDatabase db, const TLocalCopy& copy, TRowSet& rows, bool full)
{
    const TCopyColumns cols = CopyColumns(db, copy, rows);
    const QString table = QString::fromLatin1(copy.table);
    QStringList marks;
    QStringList sets;
    for (const QString& name : cols.names) {
        marks << QStringLiteral("?");
        sets << name + QStringLiteral(" = ?");
    }
    QVector<int> keyAt;   // the places of the key columns among cols.names
    QStringList where;
    for (const QString& key : Names(copy.key)) {
        int at = -1;
        for (int i = 0; i < cols.names.size() && at < 0; ++i)
            if (cols.names[i].compare(key, Qt::CaseInsensitive) == 0)
                at = i;
        // Stays -1 when the key column is not among the copied ones. The check below stops a merge
        // in that case, as the value would later be fetched from index -1; a full copy never uses
        // the key.
        keyAt << at;
        where << key + QStringLiteral(" = ?");
    }
    if (!full && (keyAt.isEmpty() || keyAt.contains(-1)))
        Fail(QStringLiteral("the merge key of %1 is not copied").arg(table));

    if (!db.transaction())
        Fail(db.lastError().text());
    TCopyCounts counts;
    try {
        QSqlQuery q(db);
        if (full) {
            // Has no condition, so the whole table is emptied, whichever store its rows belong to.
            // Being inside the transaction, the delete is undone if a later row fails.
            Prepare(q, QStringLiteral("DELETE FROM ") + table);
            Exec(q);
        }
        QSqlQuery insert(db);
        Prepare(insert, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, cols.names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
        QSqlQuery update(db);
        if (!full)
            Prepare(update, QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                .arg(table, sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND "))));

        QVector<QVariant> values(cols.names.size());
        for (rows.First(); !rows.Eof(); rows.Next()) {
            for (int i = 0; i < cols.names.size(); ++i)
                values[i] = cols.source[i] < 0 ? cols.fixed[i] : LocalValue(TRowField(&rows, cols.source[i]), cols.types[i]);
            if (!full) {
                for (int i = 0; i < values.size(); ++i)
                    update.bindValue(i, values[i]);
                // The marks of WHERE follow those of SET. With five columns and a two-part key,
                // the columns take places 0 to 4 and the key values 5 and 6.
                for (int k = 0; k < keyAt.size(); ++k)
                    update.bindValue(int(values.size()) + k, values[keyAt[k]]);
                Exec(update);
                // One received row counts once, even if its key matched several local rows. With
                // no match, control goes on to the insert.
                if (update.numRowsAffected() > 0) {
                    ++counts.updated;
                    continue;
                }
            }
            for (int i = 0; i < values.size(); ++i)
                insert.bindValue(i, values[i]);
            Exec(insert);
            ++counts.added;
        }
        // Both statements are released first, so that neither is still active on the connection
        // when the transaction ends.
        insert.finish();
        update.finish();
        if (!db.commit())
            Fail(db.lastError().text());
    } catch (...) {
        // The exception is passed on after the rollback, so the log shows the original cause.
        db.rollback();
        throw;
    }
    return counts;
}

// The flags in copy.params choose which settings are sent. @A_date goes along only for the
// FullOrIncremental pattern, but then in a full run as well, so the procedure or query gets the
// same set of parameters either way.
TProcParams CopyParams(const TDM& dm, const TLocalCopy& copy, bool full)
{
    TProcParams params;
    if (copy.params & kCopyCompany)
        params << Param(QStringLiteral("@A_CMCD"), gConfig.CompanyCode);
    if (copy.params & kCopyStore)
        params << Param(QStringLiteral("@A_BUUT"), gConfig.StoreCode);
    if (copy.params & kCopyTerminal)
        params << Param(QStringLiteral("@A_POID"), gConfig.PosID);
    if (copy.pattern == TCopyPattern::FullOrIncremental)
        params << Param(QStringLiteral("@A_date"), full ? QStringLiteral("") : dm.DOWNDT);
    return params;
}

} // namespace

bool RunLocalCopy(TDM& dm, const TLocalCopy& copy)
{
    try {
        // Without a recorded download there is nothing to merge into: a DOWNDT of "1899-12-30"
        // makes even a FullOrIncremental table a full copy.
        const bool full = copy.pattern == TCopyPattern::Full || NoDownloadRecorded(dm.DOWNDT);
        if (copy.customers && !NoDownloadRecorded(dm.DOWNDT))
            UpdateLog(dm.DOWNDT);
        IProgress& progress = Progress();
        progress.SetSmlStat(QStringLiteral("읽기 준비중..."), 100);
        progress.SetSmlPos(0);
        const TProcParams params = CopyParams(dm, copy, full);
        // A description with a procedure uses it, and otherwise its query is run. The answer is
        // fetched before the local transaction starts, so a failing server leaves the local table
        // untouched.
        TRowSet rows = copy.procedure ? dm.ServerProc(QString::fromLatin1(copy.procedure), params)
                                      : dm.ServerQuery(QString::fromLatin1(copy.query), params);
        progress.SetSmlStat(QStringLiteral("데이터를 읽어오는중..."), rows.RowCount());
        progress.SetSmlPos(0);
        const TCopyCounts counts = StoreRows(dm.LocalConnection(), copy, rows, full);
        // Counts only: names and numbers of customers stay out of the log.
        if (copy.customers)
            UpdateLog(full ? QStringLiteral("%1 copied in full: %2 rows").arg(QString::fromLatin1(copy.table)).arg(counts.added)
                           : QStringLiteral("%1 merged: %2 updated, %3 added")
                                 .arg(QString::fromLatin1(copy.table)).arg(counts.updated).arg(counts.added));
        progress.SetSmlStat(QStringLiteral("읽기 완료."), rows.RowCount());
        return true;
    } catch (const std::exception& e) {
        // The name logged is the description's logName, not the name of the calling method, so the
        // two must be kept in step by hand.
        UpdateLog(QStringLiteral("TDM.%1 Error:").arg(QString::fromLatin1(copy.logName)) + QString::fromUtf8(e.what()));
        return false;
    }
}

// These methods differ only in the description they pass. Each copy has a transaction of its own,
// so one that fails does not undo those already made.
bool TDM::Loc_Loadf0000() { return RunLocalCopy(*this, kCopyF0000); }
bool TDM::Loc_Loadf0100_L() { return RunLocalCopy(*this, kCopyF0100); }
bool TDM::Loc_Loadf0110() { return RunLocalCopy(*this, kCopyF0110); }
bool TDM::Loc_Loadf4400() { return RunLocalCopy(*this, kCopyF4400); }
bool TDM::Loc_Loadf0170() { return RunLocalCopy(*this, kCopyF0170); }
bool TDM::Loc_Loadf0180() { return RunLocalCopy(*this, kCopyF0180); }
bool TDM::Loc_Loadf0250() { return RunLocalCopy(*this, kCopyF0250); }
bool TDM::LOC_loadF0008() { return RunLocalCopy(*this, kCopyF0008); }
bool TDM::LOC_loadF0051() { return RunLocalCopy(*this, kCopyF0051); }
