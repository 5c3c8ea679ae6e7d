/*
 * Getters and setters of the field proxies, which hold no value of their own. A TField getter
 * fetches the raw TFieldValue through read and converts it with FieldValue; a setter wraps its
 * argument in a TFieldValue and sends it through write to the table. TRecordView looks a field up
 * by name, points the table at its own row for the length of one read, and then uses the same
 * TField getters.
 */
#include "platform/Field.h"

#include "platform/VirtualTable.h"

#include <stdexcept>
#include <utility>

namespace {

// A conversion failure names the table and the field it happened on (the
// name asked for only then: every field write passes here).
template <class F>
auto named(const TField& field, const TVirtualTable& owner, F&& convert) -> decltype(convert())
{
    // Only std::invalid_argument is caught; other errors pass through unchanged. With a table
    // named ITEM and a field QTY the text becomes "ITEM.QTY: 'abc' is not a valid integer value";
    // a table without a name leaves just "QTY: ...".
    try {
        return convert();
    } catch (const std::invalid_argument& e) {
        const QString table = owner.Name();
        const QString where = table.isEmpty() ? field.FieldName() : table + u'.' + field.FieldName();
        throw std::invalid_argument((where + QStringLiteral(": ") + QString::fromUtf8(e.what())).toStdString());
    }
}

} // namespace

// ---- TField

QString TField::FieldName() const
{
    // Looked up by position at each call, so m_index must be a valid position in the table's field
    // list.
    return m_table->m_fields[std::size_t(m_index)].name;
}

TFieldType TField::DataType() const
{
    return m_table->m_fields[std::size_t(m_index)].type;
}

int TField::Size() const
{
    return m_table->m_fields[std::size_t(m_index)].size;
}

bool TField::IsCalculated() const
{
    return m_table->m_fields[std::size_t(m_index)].calculated;
}

TFieldValue TField::read() const
{
    return m_table->readValue(m_index);
}

void TField::write(const TFieldValue& value)
{
    named(*this, *m_table, [&] {
        m_table->writeValue(m_index, value);
        return 0;
    });
}

bool TField::IsNull() const
{
    // Null is the monostate alternative alone: an empty string in a String field is not null.
    return std::holds_alternative<std::monostate>(read());
}

QVariant TField::Value() const
{
    return FieldValue::toVariant(read());
}

QString TField::AsString() const
{
    return FieldValue::toString(read());
}

int TField::AsInteger() const
{
    // The range check below stands outside named, so its message carries the field name without
    // the table. A Float holding 3000000000 converts to qint64 and then fails that check.
    const qint64 v = named(*this, *m_table, [&] { return FieldValue::toInt64(read()); });
    if (!std::in_range<int>(v))
        throw std::out_of_range(
            QStringLiteral("%1: %2 does not fit in an integer").arg(FieldName()).arg(v).toStdString());
    return int(v);
}

double TField::AsFloat() const
{
    return named(*this, *m_table, [&] { return FieldValue::toDouble(read()); });
}

Currency TField::AsCurrency() const
{
    return named(*this, *m_table, [&] { return FieldValue::toCurrency(read()); });
}

bool TField::AsBoolean() const
{
    return named(*this, *m_table, [&] { return FieldValue::toBool(read()); });
}

QDateTime TField::AsDateTime() const
{
    return named(*this, *m_table, [&] { return FieldValue::toDateTime(read()); });
}

QString TField::DisplayText() const
{
    return m_table->displayText(m_index);
}

void TField::SetValue(const QVariant& value)
{
    // fromVariant runs before write is entered, so a failure here gets the name prefix once, not
    // again from write.
    write(named(*this, *m_table, [&] { return FieldValue::fromVariant(value); }));
}

void TField::SetAsString(const QString& value)
{
    write(value);
}

void TField::SetAsInteger(int value)
{
    write(qint64(value));
}

void TField::SetAsFloat(double value)
{
    write(value);
}

void TField::SetAsCurrency(Currency value)
{
    write(value);
}

void TField::SetAsBoolean(bool value)
{
    write(value);
}

void TField::SetAsDateTime(const QDateTime& value)
{
    // A stored DateTime must be valid, so an invalid one is written as null.
    write(value.isValid() ? TFieldValue(value) : TFieldValue());
}

void TField::Clear()
{
    write(TFieldValue());
}

// ---- TRecordView

template <class F>
auto TRecordView::on(const QString& field, F&& read) const
{
    // The lookup comes before the scope: an unknown name throws with the table's read position
    // untouched.
    const TField f = m_table->FieldByName(field);
    // Must live until read(f) has finished, since f reads whichever row the table points at. The
    // plain auto return type makes the result a value, complete before the scope ends.
    TVirtualTable::ReadScope scope(*m_table, m_row);
    return read(f);
}

bool TRecordView::IsNull(const QString& field) const
{
    return on(field, [](const TField& f) { return f.IsNull(); });
}

QVariant TRecordView::Value(const QString& field) const
{
    return on(field, [](const TField& f) { return f.Value(); });
}

QString TRecordView::AsString(const QString& field) const
{
    return on(field, [](const TField& f) { return f.AsString(); });
}

int TRecordView::AsInteger(const QString& field) const
{
    return on(field, [](const TField& f) { return f.AsInteger(); });
}

double TRecordView::AsFloat(const QString& field) const
{
    return on(field, [](const TField& f) { return f.AsFloat(); });
}

Currency TRecordView::AsCurrency(const QString& field) const
{
    return on(field, [](const TField& f) { return f.AsCurrency(); });
}

bool TRecordView::AsBoolean(const QString& field) const
{
    return on(field, [](const TField& f) { return f.AsBoolean(); });
}

QDateTime TRecordView::AsDateTime(const QString& field) const
{
    return on(field, [](const TField& f) { return f.AsDateTime(); });
}

QString TRecordView::DisplayText(const QString& field) const
{
    return on(field, [](const TField& f) { return f.DisplayText(); });
}
