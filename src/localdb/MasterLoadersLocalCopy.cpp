/*
 * Turns received rows into values that fit the local columns and writes them as an update, an
 * insert or nothing. The constructor checks the wanted columns against the table's catalogue and
 * builds the look-up condition. For each row, resolve finds the received columns, values makes the
 * stored forms with the look-up keys behind them, and write picks the statement. WriteAll splits
 * this over two threads: one makes the values, the calling one runs the statements. Neither opens
 * a transaction; the caller holds a TLocalTransaction around the rows, which rolls back unless
 * Commit succeeded.
 */
#include "localdb/MasterLoadersLocalCopy.h"

#include "config/MyConfig.h"
#include "platform/HandOver.h"
#include "platform/SqliteDirect.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlError>
#include <QScopeGuard>
#include <QStringList>

#include <stdexcept>
#include <thread>
#include <type_traits>
#include <utility>

namespace {

// The noreturn mark lets stored end in a call of this without a return value. The text is thrown
// as UTF-8.
[[noreturn]] void fail(const QString& text)
{
    throw std::runtime_error(text.toStdString());
}

// Blanks only, as the SQL TRIM of both engines removes them.
QString trimBlanks(const QString& text)
{
    // QString::trimmed would also take tabs and line breaks, and the key would then differ from
    // what TRIM makes of the stored value. The test from < to ends the loops on a text of blanks
    // only, which gives an empty text.
    qsizetype from = 0, to = text.size();
    while (from < to && text[from] == u' ')
        ++from;
    while (to > from && text[to - 1] == u' ')
        --to;
    return text.mid(from, to - from);
}

// The width counts UTF-16 units, and 0 means no limit. With width 4, three letters followed by a
// surrogate pair have size 5; unit 3 is the pair's first half, so only the three letters stay.
QString cutText(const QString& text, int width)
{
    if (width <= 0 || text.size() <= width)
        return text;
    // never half of a surrogate pair
    return text.left(text[width - 1].isHighSurrogate() ? width - 1 : width);
}

} // namespace

TLocalCopyWriter::TLocalCopyWriter(QSqlDatabase db, const QString& table, QVector<TCopyColumn> columns,
                       QVector<TCopyLookup> lookup)
    : db_(std::move(db)), table_(table), company_(gConfig.CompanyCode)
{
    if (!db_.isOpen())
        fail(QStringLiteral("the local database is not open"));
    const QVector<TColumnInfo> catalogue = TableColumns(db_, table_);
    if (catalogue.isEmpty())
        fail(QStringLiteral("no local table %1").arg(table_));
    for (const TCopyColumn& c : columns)
        columns_ << describe(catalogue, QString::fromLatin1(c.column), c.source, c.wholeNumber);
    // The conditions stand in the order of lookup_, the order in which values appends the keys,
    // because the placeholders are bound by position. Keys DIITNB and DISEQ give "DIITNB = ? AND
    // DISEQ = ?".
    QStringList where;
    for (const TCopyLookup& l : lookup) {
        lookup_ << describe(catalogue, QString::fromLatin1(l.column), l.source, false);
        lookupTrimmed_ << l.trimmed;
        where << (l.trimmed ? QStringLiteral("TRIM(%1) = ?").arg(lookup_.last().name)
                            : lookup_.last().name + QStringLiteral(" = ?"));
    }
    where_ = where.join(QLatin1String(" AND "));
    for (const Column& c : columns_)
        names_ << c.name;
    // Decides the look-up statement in write and the row type in WriteAll. Write passes a
    // QVariantList on SQLite too, so write must handle both row types there.
    sqlite_ = SqliteHandle(db_) != nullptr;
}

TLocalCopyWriter::Column TLocalCopyWriter::describe(const QVector<TColumnInfo>& catalogue, const QString& name,
                                         const char* source, bool wholeNumber) const
{
    const TColumnInfo* info = nullptr;
    for (const TColumnInfo& column : catalogue) {
        if (column.name.compare(name, Qt::CaseInsensitive) == 0)
            info = &column;
    }
    if (!info)
        fail(QStringLiteral("no column %1 in %2").arg(name, table_));
    Column c;
    c.name = name;
    c.source = source ? QString::fromLatin1(source) : QString();
    c.type = info->type.toUpper();
    c.wholeNumber = wholeNumber;
    // Matched against the upper-cased type: VARCHAR(4) gives width 4. A type without a length,
    // such as TEXT, keeps width 0 and its values are not cut.
    static const QRegularExpression varchar(QStringLiteral("^VARCHAR\\((\\d+)\\)$"));
    if (const QRegularExpressionMatch m = varchar.match(c.type); m.hasMatch())
        c.width = m.captured(1).toInt();
    const QString& type = c.type;
    if (type.startsWith(QLatin1String("VARCHAR")) || type == QLatin1String("TEXT"))
        c.kind = Kind::Text;
    else if (type == QLatin1String("INTEGER") || type == QLatin1String("SMALLINT"))
        c.kind = Kind::Whole;
    else if (type == QLatin1String("DOUBLE PRECISION"))
        c.kind = Kind::Double;
    else if (type.startsWith(QLatin1String("NUMERIC")))
        c.kind = Kind::Numeric;
    else if (type == QLatin1String("TIMESTAMP"))
        c.kind = Kind::Timestamp;
    return c;
}

void TLocalCopyWriter::resolve(const TRowSet& rows)
{
    if (resolved_ && rows.Columns() == sourceColumns_)
        return;
    // Cleared before the search: if a column is missing and the search throws, some indexes are
    // already changed, and the next call must search again even if its columns equal the
    // remembered ones.
    resolved_ = false;
    const auto find = [&rows](Column& c) {
        if (c.source.isEmpty())
            return;
        c.sourceIndex = rows.ColumnIndex(c.source);
        if (c.sourceIndex < 0)
            rows.FieldByName(c.source);   // throws, naming the column
    };
    for (Column& c : columns_)
        find(c);
    for (Column& c : lookup_)
        find(c);
    sourceColumns_ = rows.Columns();
    resolved_ = true;
}

QVariant TLocalCopyWriter::stored(const Column& column, const TRowSet& rows) const
{
    // The company code skips the type switch: it is cut to the width and bound as text whatever
    // the column's kind.
    if (column.source.isEmpty())
        return cutText(company_, column.width);
    const TRowField value(&rows, column.sourceIndex);
    switch (column.kind) {
    case Kind::Text:
        return cutText(value.AsString(), column.width);
    case Kind::Whole:
        return QVariant(value.AsLargeInt());
    case Kind::Double:
        return column.wholeNumber ? QVariant(double(value.AsLargeInt())) : QVariant(value.AsFloat());
    // Bound as decimal text, so the amount does not pass through a binary floating-point value on
    // its way to the statement.
    case Kind::Numeric: {
        const Currency money = column.wholeNumber ? value.AsCurrency().roundWon() : value.AsCurrency();
        return money.toText();
    }
    case Kind::Timestamp: {
        const QDateTime dt = value.AsDateTime();
        // A date that is not valid is bound as a null of the date-time type.
        return dt.isValid() ? QVariant(dt) : QVariant(QMetaType::fromType<QDateTime>());
    }
    case Kind::Unsupported:
        break;
    }
    // Reached with the first row, not in the constructor: a column of an unknown type does no harm
    // until a received value is to be stored in it.
    fail(QStringLiteral("column %1 of %2 has a type the copy does not write: %3").arg(column.name, table_, column.type));
}

QSqlQuery TLocalCopyWriter::prepare(const QString& sql) const
{
    QSqlQuery q(db_);
    if (!q.prepare(sql))
        fail(q.lastError().text());
    return q;
}

void TLocalCopyWriter::run(QSqlQuery& query, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    if (!query.exec())
        fail(query.lastError().text());
}

// The order is a contract with write: columns first, then keys. Ten columns and two keys give
// positions 0 to 9 and 10 to 11.
template <class Values>
Values TLocalCopyWriter::values(const TRowSet& rows)
{
    resolve(rows);
    Values values;
    values.reserve(columns_.size() + lookup_.size());
    for (const Column& c : columns_)
        values << stored(c, rows);
    for (int i = 0; i < lookup_.size(); ++i) {
        const QVariant key = stored(lookup_[i], rows);
        values << (lookupTrimmed_[i] ? QVariant(trimBlanks(key.toString())) : key);
    }
    return values;
}

// Keeps the column values without the keys for Written(), set before the statement runs and also
// when the row turns out unchanged. WriteAll does not set them.
void TLocalCopyWriter::Write(const TRowSet& rows)
{
    const QVariantList row = values<QVariantList>(rows);
    written_ = row.first(columns_.size());
    write(row);
}

// On SQLite the values are made ready for binding where they are made: the
// writing thread only binds and runs.
void TLocalCopyWriter::WriteAll(RpcRows& answer, const std::function<void(int)>& beforeRow)
{
    if (sqlite_)
        writeAll<TSqliteRow>(answer, beforeRow);
    else
        writeAll<QVariantList>(answer, beforeRow);
}

template <class Values>
void TLocalCopyWriter::writeAll(RpcRows& answer, const std::function<void(int)>& beforeRow)
{
    // A few small batches made ahead at most: the values of a row take more
    // room than its received text, and the answer is never held whole as values.
    constexpr int kBatchRows = 64;
    THandOver<std::vector<Values>> handOver(2);
    std::jthread making([&] {
        try {
            std::vector<Values> batch;
            // A batch runs on across the parts of the answer: 130 rows make batches of 64, 64 and
            // 2, however they arrive.
            for (TRowSet rows; answer.Next(rows);) {
                for (; !rows.Eof(); rows.Next()) {
                    batch.push_back(values<Values>(rows));
                    if (batch.size() == kBatchRows && !handOver.Put(std::exchange(batch, {})))
                        return;
                }
            }
            if (!batch.empty() && !handOver.Put(std::move(batch)))
                return;
            handOver.Close();
        } catch (...) {
            // An exception leaving the thread's function would end the program, so it is handed to
            // the writing side.
            handOver.Fail(std::current_exception());
        }
    });
    // Declared after the thread, so it runs first on leaving. If a write throws while the maker
    // waits in Put, joining without this stop would wait forever.
    const auto stopMaking = qScopeGuard([&handOver] { handOver.Stop(); });   // before the thread is joined
    int i = 0;
    while (std::optional<std::vector<Values>> batch = handOver.Take()) {
        for (const Values& row : *batch) {
            beforeRow(i++);
            write(row);
        }
        handOver.GiveBack(std::move(*batch));
    }
}

template <class Values>
void TLocalCopyWriter::write(const Values& values)
{
    const qsizetype columns = columns_.size();
    const qsizetype all = columns + lookup_.size();
    // The values [from, from + count) into a statement.
    const auto firstRow = [&values](TLocalStatement& statement, qsizetype from, qsizetype count) {
        if constexpr (std::is_same_v<Values, TSqliteRow>)
            return statement.FirstRow(values, from, count);
        else
            return statement.FirstRow(values.mid(from, count));
    };
    const auto run = [&values](TLocalStatement& statement, qsizetype from, qsizetype count) {
        if constexpr (std::is_same_v<Values, TSqliteRow>)
            statement.Run(values, from, count);
        else
            statement.Run(values.mid(from, count));
    };
    const QStringList& names = names_;

    bool found = false;
    if (!lookup_.isEmpty()) {
        if (sqlite_) {
            // Whether every matching row holds the values already: IS compares
            // as the column's affinity stores the bound value (nulls alike).
            if (!find_)
                find_.emplace(db_, QStringLiteral("SELECT COUNT(*), MIN(%1 IS ?) FROM %2 WHERE %3")
                                       .arg(names.join(QLatin1String(" IS ? AND ")), table_, where_));
        } else if (!find_) {
            find_.emplace(db_, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table_, where_));
        }
        // The comparing SELECT has placeholders for the columns and the keys, so it takes every
        // value; the plain count takes the keys only.
        const QVariantList row = sqlite_ ? firstRow(*find_, 0, all) : firstRow(*find_, columns, all - columns);
        found = row.value(0).toLongLong() > 0;
        // MIN is 1 only if all matching rows agree. With two matches of which one differs, the
        // result is 2 and 0, and the update rewrites both.
        if (found && sqlite_ && row.value(1).toLongLong() == 1)
            return;
    }
    if (found) {
        if (!update_)
            update_.emplace(db_, QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3")
                                     .arg(table_, names.join(QLatin1String(" = ?, ")), where_));
        // SET takes the columns and WHERE the keys, the same order as in values.
        run(*update_, 0, all);
    } else {
        if (!insert_)
            insert_.emplace(db_, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                     .arg(table_, names.join(QLatin1String(", ")),
                                          QStringList(names.size(), QStringLiteral("?")).join(QLatin1String(", "))));
        run(*insert_, 0, columns);
    }
}

void TLocalCopyWriter::DeleteAll()
{
    QSqlQuery q = prepare(QStringLiteral("DELETE FROM %1").arg(table_));
    run(q, {});
}

TLocalTransaction::TLocalTransaction(QSqlDatabase db) : db_(std::move(db))
{
    if (!db_.transaction())
        fail(QStringLiteral("no transaction on the local database: ") + db_.lastError().text());
    // Set last: when the constructor throws, no destructor runs and nothing is rolled back.
    open_ = true;
}

TLocalTransaction::~TLocalTransaction()
{
    if (open_)
        db_.rollback();
}

void TLocalTransaction::Commit()
{
    if (!db_.commit()) {
        const QString error = db_.lastError().text();
        fail(QStringLiteral("the local database refused the commit: ") + error);
    }
    // Stays true after a refused commit, so the destructor still rolls back.
    open_ = false;
}
