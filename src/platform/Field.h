#pragma once
// Field proxies of TVirtualTable: TField reads and writes one field of the
// table's current row, TRecordView reads any stored row by field name.
#include "platform/Currency.h"
#include "platform/FieldValue.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <exception>

class TVirtualTable;
struct TVirtualRow; // a stored row, private to TVirtualTable

// Thrown by an event handler to cancel its operation quietly: from BeforePost
// the row is not stored and the table stays in its edit state, from
// BeforeDelete the row stays, from OnNewRecord the new row is dropped. The
// table catches it; it never reaches the caller of Post, Delete or Append.
class TEAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

// One field of the table's current row: of its edit buffer while the table is
// in Edit or Insert state, else of the stored row under the cursor. A closed
// table, or one without rows, reads null. A proxy stays valid as long as the
// table and its field list live.
//
// Reading converts as FieldValue.h describes (a text that is no number read
// AsInteger throws std::invalid_argument). Setting throws std::logic_error
// outside Edit and Insert state and for a calculated field; the value is
// converted to the field's type and stored in the edit buffer (a String cut
// to its size, a Smallint kept in 16 bits, an Integer in 32).
class TField {
public:
    TField(TVirtualTable& table, int index) : m_table(&table), m_index(index) {}

    QString FieldName() const;
    TFieldType DataType() const;
    int Size() const; // characters (or bytes) of a String field; 0 for the other types
    int Index() const { return m_index; }
    bool IsCalculated() const;

    bool IsNull() const;
    QVariant Value() const; // null: an invalid QVariant; Currency: QVariant::fromValue<Currency>
    QString AsString() const;
    int AsInteger() const; // throws std::out_of_range when the value does not fit
    double AsFloat() const;
    Currency AsCurrency() const;
    bool AsBoolean() const;
    QDateTime AsDateTime() const;
    // The field's text handler (TVirtualTable::SetOnGetText) when set, else AsString.
    QString DisplayText() const;

    void SetValue(const QVariant& value);
    void SetAsString(const QString& value);
    void SetAsInteger(int value);
    void SetAsFloat(double value);
    void SetAsCurrency(Currency value);
    void SetAsBoolean(bool value);
    void SetAsDateTime(const QDateTime& value);
    void Clear(); // sets null

private:
    TFieldValue read() const;
    void write(const TFieldValue& value);

    TVirtualTable* m_table;
    int m_index;
};

// Read-only typed access to one stored row, by field name (case does not
// matter; an unknown name throws std::invalid_argument). Filters receive one;
// TVirtualTable::RecordView gives one for any visible row. Calculated fields
// and text handlers see this row. Valid until the table's rows change.
class TRecordView {
public:
    bool IsNull(const QString& field) const;
    QVariant Value(const QString& field) const;
    QString AsString(const QString& field) const;
    int AsInteger(const QString& field) const;
    double AsFloat(const QString& field) const;
    Currency AsCurrency(const QString& field) const;
    bool AsBoolean(const QString& field) const;
    QDateTime AsDateTime(const QString& field) const;
    QString DisplayText(const QString& field) const;

private:
    friend class TVirtualTable;
    TRecordView(TVirtualTable& table, const TVirtualRow* row) : m_table(&table), m_row(row) {}

    template <class F>
    auto on(const QString& field, F&& read) const;

    TVirtualTable* m_table;
    const TVirtualRow* m_row;
};
