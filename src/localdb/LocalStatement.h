#pragma once
// A prepared statement of the local database that writes (INSERT, UPDATE,
// DELETE), or reads one row, and is run many times with positional values. On SQLite it runs on
// the connection's own handle, binding each value as Qt's driver binds it
// (text, whole numbers, reals, times as ISO text with milliseconds; a null
// text or an invalid time as NULL): the driver's bookkeeping around every run
// costs more than SQLite's own work for the item master's sixty columns.
// Other engines run through QSqlQuery.
//
// Errors throw std::runtime_error with the text QSqlQuery's error would give.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <optional>

struct sqlite3_stmt;
class TSqliteRow;

class TLocalStatement {
public:
    TLocalStatement(QSqlDatabase db, const QString& sql);
    ~TLocalStatement();
    TLocalStatement(const TLocalStatement&) = delete;
    TLocalStatement& operator=(const TLocalStatement&) = delete;

    void Run(const QVariantList& values);
    // The first row's values (as QSqlQuery::value gives them); empty when
    // the statement gives no row.
    QVariantList FirstRow(const QVariantList& values);
    // The same with the values [from, from + count) of a row made ready
    // beforehand: on SQLite only, else std::logic_error.
    void Run(const TSqliteRow& row, qsizetype from, qsizetype count);
    QVariantList FirstRow(const TSqliteRow& row, qsizetype from, qsizetype count);

private:
    void bind(const QVariantList& values);
    void bind(const TSqliteRow& row, qsizetype from, qsizetype count);
    void bound(qsizetype count);   // reset and checked before count values are bound
    void step();
    QVariantList firstRow();
    QSqlDatabase db_;
    sqlite3_stmt* statement_ = nullptr;
    std::optional<QSqlQuery> query_;
};
