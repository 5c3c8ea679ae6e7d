#include "platform/RowSet.h"

#include "platform/FieldValue.h"
#include "platform/RowValue.h"

#include <QLocale>

#include <stdexcept>
#include <utility>

namespace {

// Doubles come from SQLite's NUMERIC columns and from sums; their shortest
// decimal form is the value the engine was given, where binary rounding of
// the double itself would not be.
QString shortestText(double d)
{
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

bool isDouble(const QVariant& v)
{
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

const QVariant& cell(const TRowSet* rows, int column)
{
    static const QVariant none;   // after the last row
    return rows->Eof() ? none : rows->Rows()[rows->CurrentRow()][column];
}

} // namespace

TRowField::TRowField(const TRowSet* rows, int column) : rows_(rows), column_(column) {}

QVariant TRowField::Value() const { return TRowValue(cell(rows_, column_)).Value(); }
bool TRowField::IsNull() const { return TRowValue(cell(rows_, column_)).IsNull(); }
QString TRowField::AsString() const { return TRowValue(cell(rows_, column_)).AsString(); }
int TRowField::AsInteger() const { return TRowValue(cell(rows_, column_)).AsInteger(); }
qint64 TRowField::AsLargeInt() const { return TRowValue(cell(rows_, column_)).AsLargeInt(); }
double TRowField::AsFloat() const { return TRowValue(cell(rows_, column_)).AsFloat(); }
Currency TRowField::AsCurrency() const { return TRowValue(cell(rows_, column_)).AsCurrency(); }
bool TRowField::AsBoolean() const { return TRowValue(cell(rows_, column_)).AsBoolean(); }
QDateTime TRowField::AsDateTime() const { return TRowValue(cell(rows_, column_)).AsDateTime(); }

QString TRowValue::AsString() const
{
    if (value_.typeId() == QMetaType::QString)   // most cells: the text as it is, null or not
        return *static_cast<const QString*>(value_.constData());
    if (!value_.isNull() && isDouble(value_))
        return shortestText(value_.toDouble());
    return FieldValue::toString(FieldValue::fromVariant(value_));
}

int TRowValue::AsInteger() const
{
    const qint64 i = AsLargeInt();
    if (!std::in_range<int>(i))
        throw std::out_of_range(QStringLiteral("%1 is out of the integer range").arg(i).toStdString());
    return int(i);
}

qint64 TRowValue::AsLargeInt() const
{
    if (value_.typeId() == QMetaType::LongLong)   // a whole number as it is (0 when null)
        return value_.toLongLong();
    const TFieldValue v = FieldValue::fromVariant(value_);
    // Decimal text such as "12.0000" (a NUMERIC column) reads as a whole number.
    if (const QString* text = std::get_if<QString>(&v)) {
        bool ok = false;
        const qint64 i = text->trimmed().toLongLong(&ok);
        if (ok)
            return i;
        if (const std::optional<Currency> c = Currency::fromText(text->trimmed()))
            return c->wholeWon();
    }
    return FieldValue::toInt64(v);
}

double TRowValue::AsFloat() const
{
    return FieldValue::toDouble(FieldValue::fromVariant(value_));
}

Currency TRowValue::AsCurrency() const
{
    if (!value_.isNull() && isDouble(value_)) {
        if (const std::optional<Currency> c = Currency::fromText(shortestText(value_.toDouble())))
            return *c;
    }
    return FieldValue::toCurrency(FieldValue::fromVariant(value_));
}

bool TRowValue::AsBoolean() const
{
    const TFieldValue v = FieldValue::fromVariant(value_);
    // A number in text (a NUMERIC column) is true when it is not zero.
    if (const QString* text = std::get_if<QString>(&v)) {
        if (const std::optional<Currency> c = Currency::fromText(text->trimmed()))
            return c->raw() != 0;
    }
    return FieldValue::toBool(v);
}

QDateTime TRowValue::AsDateTime() const
{
    const QDateTime dt = FieldValue::toDateTime(FieldValue::fromVariant(value_));
    // Wall-clock time as stored, whatever zone the driver attached (a local
    // time is that already: made again, it would only cost a zone look-up).
    return dt.isValid() && dt.timeSpec() != Qt::LocalTime ? QDateTime(dt.date(), dt.time()) : dt;
}

TRowSet::TRowSet(QStringList columns, QVector<QVariantList> rows)
    : columns_(std::move(columns)), rows_(std::move(rows))
{
    for (const QVariantList& row : rows_) {
        if (row.size() != columns_.size())
            throw std::invalid_argument("a row's values do not match the columns");
    }
}

int TRowSet::ColumnIndex(const QString& name) const
{
    for (int i = 0; i < columns_.size(); ++i) {
        if (columns_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

namespace {

[[noreturn]] void unknownColumn(const QString& name)
{
    throw std::out_of_range(QStringLiteral("no column %1").arg(name).toStdString());
}

} // namespace

QVariant TRowSet::Value(int row, const QString& column) const
{
    const int c = ColumnIndex(column);
    if (c < 0)
        unknownColumn(column);
    if (row < 0 || row >= RowCount())
        throw std::out_of_range(QStringLiteral("no row %1").arg(row).toStdString());
    const QVariant& v = rows_[row][c];
    return v.isNull() ? QVariant() : v;
}

TRowField TRowSet::FieldByName(const QString& name) const
{
    const int c = ColumnIndex(name);
    if (c < 0)
        unknownColumn(name);
    return TRowField(this, c);
}
