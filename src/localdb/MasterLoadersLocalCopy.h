#pragma once
// The local copy of a master table, written row by row as the head office's
// rows arrive: a row found by its look-up columns is updated, another one is
// inserted. On SQLite a found row that already holds every value as it would
// be stored is left alone (one look-up, no write): a later open that receives
// the whole menu again then writes only what changed. Each value is made to fit its local column as the column's type
// says (texts cut to the column's width, whole numbers rounded half to even,
// money to four places); the look-up compares those stored forms, so a value
// cut on its way in finds its row again.
//
// Errors (a missing table or column, a refused statement) throw
// std::runtime_error with the database's message.
#include "localdb/LocalStatement.h"
#include "localdb/schema/SchemaCatalogue.h"
#include "platform/RowSet.h"
#include "platform/RpcClient.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <QVector>

#include <functional>
#include <optional>

struct TCopyColumn {
    const char* column;        // local column
    const char* source;        // received column; nullptr: the terminal's company code
    bool wholeNumber = false;  // rounded to a whole number whatever the column's type
};

struct TCopyLookup {
    const char* column;        // local column
    const char* source;        // received column; nullptr: the terminal's company code
    bool trimmed = false;      // compared without leading and trailing blanks on both sides
};

class TLocalCopyWriter {
public:
    TLocalCopyWriter(QSqlDatabase db, const QString& table, QVector<TCopyColumn> columns,
               QVector<TCopyLookup> lookup = {});

    // The current row of rows: updated in place when the look-up finds it,
    // else inserted. Without look-up columns it is always inserted.
    void Write(const TRowSet& rows);
    // Every row of answer, as Write writes them, in order. The values of a
    // batch are made on a thread of their own while the batch before is
    // written. beforeRow(i) runs before the i-th row (from 0) is written.
    // Throws as Write and RpcRows::Next throw; the rows written before stay
    // for the caller's transaction to keep or drop.
    void WriteAll(RpcRows& answer, const std::function<void(int)>& beforeRow);
    // The local columns written, in the order given.
    const QStringList& Columns() const { return names_; }
    // The values last written, as stored, in the order of Columns().
    const QVariantList& Written() const { return written_; }
    void DeleteAll();

private:
    // How a value is made to fit its column, told once from the column's type.
    enum class Kind { Text, Whole, Double, Numeric, Timestamp, Unsupported };
    struct Column {
        QString name;
        QString source;   // empty: the company code
        QString type;     // as the catalogue gives it
        Kind kind = Kind::Unsupported;
        int width = 0;    // VARCHAR(n): n
        bool wholeNumber = false;
        int sourceIndex = -1;   // of the received column in the rows last seen
    };
    Column describe(const QVector<TColumnInfo>& catalogue, const QString& name, const char* source,
                    bool wholeNumber) const;
    // Making a row's values uses only the columns' descriptions, writing them
    // only the statements: the two may run on two threads at once.
    // Finds the received columns again when the rows' columns are not those last seen.
    void resolve(const TRowSet& rows);
    QVariant stored(const Column& column, const TRowSet& rows) const;
    // The values of the current row as stored, then the look-up's keys.
    // Values: a QVariantList, or a TSqliteRow that makes them ready for SQLite.
    template <class Values>
    Values values(const TRowSet& rows);
    template <class Values>
    void write(const Values& values);
    template <class Values>
    void writeAll(RpcRows& answer, const std::function<void(int)>& beforeRow);
    QSqlQuery prepare(const QString& sql) const;
    static void run(QSqlQuery& query, const QVariantList& values);

    QSqlDatabase db_;
    QString table_;
    QString company_;
    QVector<Column> columns_;
    QVector<Column> lookup_;
    QVector<bool> lookupTrimmed_;
    QStringList names_;
    QString where_;                 // the look-up's condition
    QStringList sourceColumns_;     // the rows' columns the indexes were found in
    bool resolved_ = false;
    QVariantList written_;
    bool sqlite_ = false;
    std::optional<TLocalStatement> find_, update_, insert_;
};

// One transaction on the local database for a scope: rolled back unless
// committed. Throws std::runtime_error when it cannot begin or commit.
class TLocalTransaction {
public:
    explicit TLocalTransaction(QSqlDatabase db);
    ~TLocalTransaction();
    TLocalTransaction(const TLocalTransaction&) = delete;
    TLocalTransaction& operator=(const TLocalTransaction&) = delete;
    void Commit();

private:
    QSqlDatabase db_;
    bool open_ = false;
};
