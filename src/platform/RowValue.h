#pragma once
// One value of a row as TRowField reads it (RowSet.h), for readers that hold
// the row's values themselves. Refers to the value, which must outlive it.
#include "platform/Currency.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

class TRowValue {
public:
    explicit TRowValue(const QVariant& value) : value_(value) {}
    bool IsNull() const { return value_.isNull(); }
    QVariant Value() const { return value_.isNull() ? QVariant() : value_; }
    QString AsString() const;
    int AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    Currency AsCurrency() const;
    bool AsBoolean() const;
    QDateTime AsDateTime() const;

private:
    const QVariant& value_;
};
