#pragma once
// The rows of one local table read one at a time, only the cells asked for.
// On SQLite only those columns are selected, on the connection's own handle:
// the driver would turn every cell of every row into a QVariant, the item
// master's hundred columns included, where the loaders want sixty. The values
// are those QSqlQuery gives (whole numbers as qint64, reals as double, text
// as QString, NULL as a null QString). Other engines read through QSqlQuery.
//
// Errors throw std::runtime_error with the text QSqlQuery's error would give.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>
#include <vector>

struct sqlite3_stmt;

class TLocalTableRows {
public:
    // order: the ORDER BY list, or empty.
    TLocalTableRows(QSqlDatabase db, const QString& table, const QString& order = {});
    // Only the named columns of the rows that meet condition (WHERE text with
    // a "?" for each of values, bound in turn).
    TLocalTableRows(QSqlDatabase db, const QString& table, const QStringList& columns, const QString& condition,
                    const QVariantList& values);
    ~TLocalTableRows();
    TLocalTableRows(const TLocalTableRows&) = delete;
    TLocalTableRows& operator=(const TLocalTableRows&) = delete;

    const QStringList& Columns() const { return columns_; }
    // The places of the columns Next reads; every column until told.
    void ReadOnly(std::vector<int> columns);
    // Moves to the next row; false after the last.
    bool Next();
    // The current row by the columns' places; those not read are null.
    const QVariantList& Row() const { return row_; }

private:
    void open(const QString& columns);
    QSqlDatabase db_;
    QString table_, order_, condition_;
    QVariantList values_;   // bound in place: kept while the statement runs
    sqlite3_stmt* statement_ = nullptr;
    std::optional<QSqlQuery> query_;
    QStringList columns_;
    std::vector<int> read_;
    QVariantList row_;
};
