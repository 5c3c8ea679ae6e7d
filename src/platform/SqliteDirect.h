#pragma once
// SQLite under a Qt connection, for the readers and writers that bypass the
// driver's per-value bookkeeping on big tables: the handle, a cell read as
// the driver reads it and a value bound as the driver binds it.
#include <QSqlDatabase>
#include <QByteArray>
#include <QVariant>
#include <QVariantList>

#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// Null for another engine.
sqlite3* SqliteHandle(const QSqlDatabase& db);

// As QSqlQuery::value gives it: whole numbers as qint64, reals as double,
// text as QString, a blob as QByteArray, NULL as a null QString.
QVariant SqliteCell(sqlite3_stmt* statement, int column);

// Binds as QSqlQuery binds on SQLite: text, whole numbers, reals, times as
// ISO text with milliseconds; a null text or an invalid time as NULL. A text
// or byte array is bound in place and must outlive the statement's run.
// Returns SQLite's result code.
int SqliteBind(sqlite3_stmt* statement, int place, const QVariant& value);

// A row of values made ready to be bound as SqliteBind binds them, on any
// thread ahead of the run: texts already in UTF-8, the local file's own form
// (which spares SQLite a conversion each time one is compared or stored), all
// of them in one buffer.
class TSqliteRow {
public:
    TSqliteRow() = default;
    explicit TSqliteRow(const QVariantList& values);
    void reserve(qsizetype count);
    TSqliteRow& operator<<(const QVariant& value);
    // Values [from, from + count) bound to places 1 to count, in place: the
    // row must outlive the statement's run. Returns SQLite's result code.
    int Bind(sqlite3_stmt* statement, qsizetype from, qsizetype count) const;

private:
    enum class Kind : quint8 { Null, Whole, Real, Text, Blob };
    struct Cell {
        Kind kind = Kind::Null;
        qint64 whole = 0;        // Whole: the number; Text, Blob: where the bytes start
        double real = 0;
        qsizetype size = 0;      // Text, Blob: how many bytes
    };
    std::vector<Cell> cells_;
    QByteArray bytes_;
};
