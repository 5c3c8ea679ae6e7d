#pragma once
// The rows a procedure or a free query returns: named columns and rows of
// values, read by column name without regard to letter case. Reading walks a
// cursor as the callers read data sets: First, Next, Eof, FieldByName.
#include "platform/Currency.h"

#include <QDateTime>
#include <QStringList>
#include <QVariant>
#include <QVector>

class TRowSet;

// One column of the current row. Conversions are lenient, as rows arrive from
// two engines and over the wire: money may come as text "1234.5000" or as a
// number, flags as 0/1 or true/false; null reads as "", 0, false, invalid.
class TRowField {
public:
    TRowField(const TRowSet* rows, int column);
    bool IsNull() const;
    QVariant Value() const;
    QString AsString() const;
    int AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    Currency AsCurrency() const;
    bool AsBoolean() const;
    QDateTime AsDateTime() const;

private:
    const TRowSet* rows_;
    int column_;
};

class TRowSet {
public:
    TRowSet() = default;
    TRowSet(QStringList columns, QVector<QVariantList> rows);

    const QStringList& Columns() const { return columns_; }
    int ColumnIndex(const QString& name) const;   // -1 when there is none
    int RowCount() const { return int(rows_.size()); }
    bool IsEmpty() const { return rows_.isEmpty(); }
    const QVector<QVariantList>& Rows() const { return rows_; }
    QVariant Value(int row, const QString& column) const;   // unknown column: std::out_of_range

    // Cursor, on the first row after construction.
    void First() { current_ = 0; }
    void Next() { if (current_ < RowCount()) ++current_; }
    bool Eof() const { return current_ >= RowCount(); }
    int CurrentRow() const { return current_; }
    TRowField FieldByName(const QString& name) const;   // unknown column: std::out_of_range

private:
    QStringList columns_;
    QVector<QVariantList> rows_;
    int current_ = 0;
};
