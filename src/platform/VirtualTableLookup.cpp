// TVirtualTable: look-up, filter, order and bookmarks.
#include "platform/VirtualRow.h"
#include "platform/VirtualTable.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace {

// One key of a Locate, converted once to the field's type.
struct KeyMatch {
    int field = 0;
    TFieldType type = TFieldType::String;
    // Set for a null key and, outside String fields, also for blank text or an invalid date. Such
    // a key matches null cells and nothing else.
    bool keyNull = false;
    QString text;
    Qt::CaseSensitivity cs = Qt::CaseSensitive;
    bool partial = false;
    double number = 0;
    Currency money;
    bool flag = false;
    QDateTime when;

    // nullopt: the key cannot equal any value of the field.
    static std::optional<KeyMatch> make(int field, TFieldType type, const QVariant& value, TLocateOptions options)
    {
        KeyMatch m;
        m.field = field;
        m.type = type;
        try {
            const TFieldValue key = FieldValue::fromVariant(value);
            // String keys return before the null test below, so keyNull stays false for them and
            // they are compared purely as text.
            if (type == TFieldType::String) {
                m.text = FieldValue::toString(key);
                m.cs = options.testFlag(TLocateOption::CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
                m.partial = options.testFlag(TLocateOption::PartialKey);
                return m;
            }
            const QString* text = std::get_if<QString>(&key);
            // Blank text counts as null here: a key of two spaces on an Integer field looks for
            // rows whose cell is null, not for 0.
            m.keyNull = std::holds_alternative<std::monostate>(key) || (text && text->trimmed().isEmpty());
            if (m.keyNull)
                return m;
            switch (type) {
            case TFieldType::Smallint:
            case TFieldType::Integer:
            case TFieldType::Float:
                m.number = FieldValue::toDouble(key);
                break;
            case TFieldType::Currency:
                m.money = FieldValue::toCurrency(key);
                break;
            case TFieldType::Boolean:
                m.flag = FieldValue::toBool(key);
                break;
            case TFieldType::DateTime:
                m.when = FieldValue::toDateTime(key);
                // A key that converts to an invalid date is treated as null, so it finds rows
                // without a date instead of matching nothing.
                m.keyNull = !m.when.isValid();
                break;
            case TFieldType::String:
                break;
            }
        } catch (const std::exception&) {
            // A key whose conversion throws ends the whole Locate with false before a row is read;
            // the exception does not reach the caller.
            return std::nullopt;
        }
        return m;
    }

    // A String field's text read in place.
    bool matches(const TPackedCells::TextView& stored) const
    {
        if (stored.wide) {
            if (partial)
                return stored.utf16.startsWith(text, cs);
            return stored.utf16.compare(text, cs) == 0;
        }
        if (partial)
            return stored.latin1.startsWith(text, cs);
        return stored.latin1.compare(text, cs) == 0;
    }

    // Serves calculated fields and stored cells that are not String. Outside String, the std::get
    // calls rely on the value having the alternative that belongs to the field's type; nulls are
    // sorted out before them.
    bool matches(const TFieldValue& stored) const
    {
        if (type == TFieldType::String) {
            // A null String cell is read as empty text, so an exact search for an empty key finds
            // it too.
            static const QString Empty;
            const QString* s = std::get_if<QString>(&stored);
            const QString& value = s ? *s : Empty;
            if (partial)
                return value.startsWith(text, cs);
            return cs == Qt::CaseSensitive ? value == text : value.compare(text, cs) == 0;
        }
        if (std::holds_alternative<std::monostate>(stored))
            return keyNull;
        if (keyNull)
            return false;
        switch (type) {
        case TFieldType::Smallint:
        case TFieldType::Integer:
            // The stored integer is widened and the key is not rounded: key 2 finds a stored 2,
            // while key 2.5 finds no row.
            return double(std::get<qint64>(stored)) == number;
        case TFieldType::Float:
            return std::get<double>(stored) == number;
        case TFieldType::Currency:
            return std::get<Currency>(stored) == money;
        case TFieldType::Boolean:
            return std::get<bool>(stored) == flag;
        case TFieldType::DateTime:
            return std::get<QDateTime>(stored) == when;
        case TFieldType::String:
            break;
        }
        return false;
    }
};

} // namespace

// ---- Look-up

bool TVirtualTable::Locate(const QString& fieldNames, const QVariantList& values, TLocateOptions options)
{
    // Bad arguments throw before checkBrowseMode is asked, so a wrong field list or value count is
    // reported whatever state the table is in.
    const std::vector<int> fields = fieldList(fieldNames);
    if (fields.empty())
        throw std::invalid_argument(error(QStringLiteral("Locate needs a field name")));
    if (fields.size() != std::size_t(values.size()))
        throw std::invalid_argument(error(QStringLiteral("Locate on '%1' with %2 values").arg(fieldNames).arg(values.size())));
    if (!checkBrowseMode("Locate"))
        return false;

    // All keys are converted ahead of the scan. The row loop then only compares, and one
    // impossible key saves reading the rows at all.
    std::vector<KeyMatch> keys;
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const int f = fields[k];
        std::optional<KeyMatch> key = KeyMatch::make(f, m_fields[std::size_t(f)].type, values[qsizetype(k)], options);
        if (!key)
            return false;
        keys.push_back(std::move(*key));
    }
    TFieldValue calculated;
    // Picks the cheapest read for the field: text in place for a stored String, the cell itself
    // for other stored types, and readValue for a calculated field, which has to be worked out for
    // the row.
    auto matches = [&](const KeyMatch& key, const TVirtualRow& row) {
        if (key.type == TFieldType::String && !m_fields[std::size_t(key.field)].calculated)
            return key.matches(row.cells.Text(std::size_t(key.field)));
        if (!m_fields[std::size_t(key.field)].calculated)
            return key.matches(row.cells[std::size_t(key.field)]);
        calculated = readValue(key.field, row);
        return key.matches(calculated);
    };
    // The scan starts at the first row, not at the cursor, and follows the current order.
    // Repeating the same call therefore finds the same row again; it does not step to the next
    // match.
    for (int i = 0; i < int(m_rows.size()); ++i) {
        if (!visible(i))
            continue;
        const TVirtualRow& row = *m_rows[std::size_t(i)];
        if (std::all_of(keys.begin(), keys.end(), [&](const KeyMatch& key) { return matches(key, row); })) {
            // The cursor moves only on a hit; a scan without one leaves the position and the bof
            // and eof flags alone.
            m_cur = i;
            m_bof = m_eof = false;
            notifyScroll();
            return true;
        }
    }
    return false;
}

bool TVirtualTable::Locate(const QString& fieldName, const QVariant& value, TLocateOptions options)
{
    // A list is unpacked into one key per field, and its length must equal the number of fields. A
    // single value becomes a list of one.
    const int type = value.typeId();
    if (type == QMetaType::QVariantList || type == QMetaType::QStringList)
        return Locate(fieldName, value.toList(), options);
    return Locate(fieldName, QVariantList{value}, options);
}

// ---- Filter

bool TVirtualTable::passes(const TRowFilter& filter, const TVirtualRow& row)
{
    // The scope object must outlive the filter call, so it is a named local. The filter itself
    // must not be empty; SetFilter and SetFiltered test that first.
    ReadScope scope(*this, &row);
    return filter(TRecordView(*this, &row));
}

void TVirtualTable::applyFilter(const TRowFilter& filter)
{
    // Results are collected before the first flag is written. A filter that throws at row 5 of 10
    // thus leaves all ten pass flags as they were.
    std::vector<bool> pass;
    pass.reserve(m_rows.size());
    for (const auto& row : m_rows)
        pass.push_back(passes(filter, *row));
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        m_rows[i]->pass = pass[i];
}

void TVirtualTable::SetFilter(TRowFilter filter)
{
    const bool apply = m_filtered && Active();
    if (apply && !checkBrowseMode("SetFilter"))
        return;
    // Runs before m_filter is replaced, so a filter that throws leaves the old one in force. While
    // filtering is off or the table is closed, the new filter is stored without being run.
    if (apply && filter)
        applyFilter(filter);
    m_filter = std::move(filter);
    if (!apply)
        return;
    goFirstVisible();
    notifyChanged();
    notifyScroll();
}

void TVirtualTable::SetFiltered(bool on)
{
    if (on == m_filtered)
        return;
    if (Active() && !checkBrowseMode("SetFiltered"))
        return;
    // A filter set while filtering was off has not been run yet, so the flags are worked out now,
    // before m_filtered changes.
    if (on && Active() && m_filter)
        applyFilter(m_filter);
    m_filtered = on;
    if (!Active())
        return;
    if (on) {
        // Switching on may hide the current row, so the cursor goes to the first visible one.
        // Switching off hides nothing, and the cursor moves only when there was no current row.
        goFirstVisible();
    } else if (m_cur < 0) {
        goFirstVisible();
    }
    notifyChanged();
    notifyScroll();
}

bool TVirtualTable::Filtered() const
{
    return m_filtered;
}

// ---- Order

bool TVirtualTable::rowLess(const TVirtualRow& a, const TVirtualRow& b) const
{
    // The first index field that differs decides. Equal rows fall back to their natural number:
    // two rows with the same name and numbers 3 and 7 stay in that order, though std::sort is not
    // stable.
    for (const int f : m_indexFields) {
        const int c = FieldValue::compare(a.cells[std::size_t(f)], b.cells[std::size_t(f)]);
        if (c != 0)
            return c < 0;
    }
    return a.nat < b.nat;
}

bool TVirtualTable::inOrder(int index) const
{
    // Compares the row with its direct neighbours only, which is enough when the other rows are
    // already sorted. The first and last rows skip the missing side.
    const std::size_t i = std::size_t(index);
    return (i == 0 || rowLess(*m_rows[i - 1], *m_rows[i]))
        && (i + 1 == m_rows.size() || rowLess(*m_rows[i], *m_rows[i + 1]));
}

int TVirtualTable::sortedPosition(const TVirtualRow& row) const
{
    // Rows loaded in their order go last: one comparison instead of a search.
    if (!m_rows.empty() && rowLess(*m_rows.back(), row))
        return int(m_rows.size());
    // Needs m_rows sorted by rowLess. With keys 10, 20, 30 numbered 1 to 3, a new 20 numbered 4
    // gets position 2, behind its equal.
    const auto it = std::lower_bound(m_rows.begin(), m_rows.end(), row,
                                     [this](const auto& a, const TVirtualRow& b) { return rowLess(*a, b); });
    return int(it - m_rows.begin());
}

void TVirtualTable::sortRows()
{
    // Moves rows without adjusting m_cur, so a caller that needs the same current row must find it
    // again afterwards.
    std::sort(m_rows.begin(), m_rows.end(), [this](const auto& a, const auto& b) { return rowLess(*a, *b); });
}

void TVirtualTable::renumberNatural()
{
    // Numbers run from 1 in the present row order, which thereby becomes the natural order. An
    // empty table sets m_lastNat to 0.
    quint64 n = 0;
    for (auto& row : m_rows)
        row->nat = ++n;
    m_lastNat = n;
}

void TVirtualTable::SetIndexFieldNames(const QString& names)
{
    const std::vector<int> fields = fieldList(names);
    // Checked before anything changes: rowLess reads stored cells, and a refused field leaves the
    // old order intact.
    for (const int f : fields) {
        if (m_fields[std::size_t(f)].calculated)
            throw std::invalid_argument(
                error(QStringLiteral("calculated field '%1' cannot order the table").arg(m_fields[std::size_t(f)].name)));
    }
    if (Active() && !checkBrowseMode("SetIndexFieldNames"))
        return;
    // Remembers the row by address, since its index is about to change. Sorting moves the owning
    // pointers, not the rows, so the address still holds when indexOfRow looks for it.
    const TVirtualRow* current = m_cur >= 0 ? m_rows[std::size_t(m_cur)].get() : nullptr;
    m_indexNames = names;
    m_indexFields = fields;
    sortRows(); // without fields: by natural order
    if (!Active())
        return;
    m_cur = current ? indexOfRow(current) : nextVisible(0);
    notifyChanged();
    notifyScroll();
}

QString TVirtualTable::IndexFieldNames() const
{
    return m_indexNames;
}

// ---- Bookmarks

TVirtualTable::TBookmark TVirtualTable::GetBookmark() const
{
    // A bookmark is the row's id, not its index, so reordering does not disturb it; 0 stands for
    // no bookmark.
    if (!Active() || m_state == TState::Insert || m_cur < 0)
        return 0;
    return m_rows[std::size_t(m_cur)]->id;
}

bool TVirtualTable::GotoBookmark(TBookmark bookmark)
{
    if (!checkBrowseMode("GotoBookmark") || !BookmarkValid(bookmark))
        return false;
    m_cur = indexOfId(bookmark);
    m_bof = m_eof = false;
    notifyScroll();
    return true;
}

bool TVirtualTable::BookmarkValid(TBookmark bookmark) const
{
    if (!Active() || bookmark == 0)
        return false;
    // A row hidden at the moment makes its bookmark invalid, though the row still exists; it is
    // valid again once the row is visible.
    const int i = indexOfId(bookmark);
    return i >= 0 && visible(i);
}
