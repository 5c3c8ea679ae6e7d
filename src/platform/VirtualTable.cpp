// TVirtualTable: definition, life, cursor, editing, events.
#include "platform/VirtualTable.h"

#include "platform/VirtualRow.h"

#include <algorithm>
#include <stdexcept>

namespace {

// The limit turns an endless chain of Posts into an exception before the stack runs out: 32 may be
// in progress, and the next one throws.
constexpr int MaxPostDepth = 32;

// Clears the flag on every way out, including an exception from a handler. It resets to false
// rather than to the earlier value, so it must not nest on one flag; Post guarantees that by
// testing the flag first.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FlagScope() { m_flag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
};

// Counts nested calls and takes the count back even when one throws. It holds a reference into the
// table, so the table must outlive the call being counted.
class DepthScope {
public:
    explicit DepthScope(int& depth) : m_depth(depth) { ++m_depth; }
    ~DepthScope() { --m_depth; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;

private:
    int& m_depth;
};

} // namespace

TVirtualTable::TVirtualTable(const QString& name, QObject* parent) : QObject(parent), m_name(name) {}

TVirtualTable::~TVirtualTable() = default;

QString TVirtualTable::Name() const
{
    return m_name;
}

// The table's name goes in front when it has one, so that a message from one of many tables can be
// traced to its source.
std::string TVirtualTable::error(const QString& text) const
{
    return (m_name.isEmpty() ? text : m_name + QStringLiteral(": ") + text).toStdString();
}

// ---- Definition

void TVirtualTable::AddField(const QString& name, TFieldType type, int size, TSizeUnit unit)
{
    FieldDef def;
    def.name = name;
    def.type = type;
    def.size = size;
    def.unit = unit;
    addField(std::move(def));
}

void TVirtualTable::AddCalcField(const QString& name, TFieldType type, TCalc calc, int size)
{
    FieldDef def;
    def.name = name;
    def.type = type;
    def.size = size;
    def.calculated = true;
    def.calc = std::move(calc);
    addField(std::move(def));
}

void TVirtualTable::addField(FieldDef def)
{
    // All checks come before the first change, so a refused field leaves the definition as it was.
    if (m_state != TState::Inactive)
        throw std::logic_error(error(QStringLiteral("field '%1' cannot be added while the table is open").arg(def.name)));
    // ';' separates names in fieldList, so a field with one in its name could not be used in a
    // list of names.
    if (def.name.trimmed().isEmpty() || def.name.contains(u';'))
        throw std::invalid_argument(error(QStringLiteral("'%1' is not a valid field name").arg(def.name)));
    if (HasField(def.name))
        throw std::invalid_argument(error(QStringLiteral("field '%1' is defined twice").arg(def.name)));
    if (def.size < 0)
        throw std::invalid_argument(error(QStringLiteral("field '%1' has a negative size").arg(def.name)));
    if (def.type != TFieldType::String)
        def.size = 0;
    else if (def.size == 0)
        def.size = 20;
    // The index is taken before push_back, when the size is still the new field's position. Upper
    // case makes look-up ignore case.
    m_fieldIndex.insert(def.name.toUpper(), int(m_fields.size()));
    m_fields.push_back(std::move(def));
    // Close keeps the rows, so a closed table may hold some. Each gets a null cell, for calculated
    // fields too, because cells are addressed by the field's index.
    for (auto& row : m_rows) {
        std::vector<TFieldValue> cells = row->cells.Unpack();
        cells.emplace_back();
        row->cells = TPackedCells(cells);
    }
}

void TVirtualTable::SetOnGetText(const QString& field, TGetText fn)
{
    m_fields[std::size_t(fieldIndex(field))].getText = std::move(fn);
}

int TVirtualTable::FieldCount() const
{
    return int(m_fields.size());
}

TField TVirtualTable::Fields(int index)
{
    if (index < 0 || index >= FieldCount())
        throw std::out_of_range(error(QStringLiteral("field index %1 out of range").arg(index)));
    return TField(*this, index);
}

TField TVirtualTable::FieldByName(const QString& name)
{
    return TField(*this, fieldIndex(name));
}

bool TVirtualTable::HasField(const QString& name) const
{
    return m_fieldIndex.contains(name.toUpper());
}

QStringList TVirtualTable::FieldNames() const
{
    QStringList names;
    for (const FieldDef& f : m_fields)
        names << f.name;
    return names;
}

int TVirtualTable::fieldIndex(const QString& name) const
{
    const auto it = m_fieldIndex.constFind(name.trimmed().toUpper());
    if (it == m_fieldIndex.cend())
        throw std::invalid_argument(error(QStringLiteral("Field '%1' not found").arg(name)));
    return *it;
}

// Keeps the order given and skips blank entries, so "A;;B" gives two indexes and blank text gives
// none. An unknown name throws from fieldIndex.
std::vector<int> TVirtualTable::fieldList(const QString& names) const
{
    std::vector<int> list;
    for (const QString& name : names.split(u';', Qt::SkipEmptyParts)) {
        if (!name.trimmed().isEmpty())
            list.push_back(fieldIndex(name));
    }
    return list;
}

// ---- Field access

// The edit buffer, when field reads go to it: the table edits and no stored
// row is being read. Stored rows are packed and read cell by cell.
const std::vector<TFieldValue>* TVirtualTable::currentCells() const
{
    return !m_readRow && editing() ? &m_buffer : nullptr;
}

// Picks one source: the row set by ReadScope first, then the current row in Browse state, then the
// edit buffer. With none of them, on a closed or empty table, the value is null and no calculation
// runs.
TFieldValue TVirtualTable::readValue(int field)
{
    const TVirtualRow* row = m_readRow;
    if (!row && m_state == TState::Browse && m_cur >= 0)
        row = m_rows[std::size_t(m_cur)].get();
    const std::vector<TFieldValue>* buffer = currentCells();
    if (!row && !buffer)
        return {};
    const FieldDef& f = m_fields[std::size_t(field)];
    if (!f.calculated)
        return buffer ? (*buffer)[std::size_t(field)] : row->cells[std::size_t(field)];
    if (!f.calc)
        return {};
    // The calculation reads other fields through this same method, so they come from the same row
    // or buffer as the field being computed.
    const TFieldValue v = FieldValue::fromVariant(f.calc(*this));
    return FieldValue::toStored(v, f.type, f.size, f.unit);
}

TFieldValue TVirtualTable::readValue(int field, const TVirtualRow& row)
{
    if (!m_fields[std::size_t(field)].calculated)
        return row.cells[std::size_t(field)];
    // Redirects the calculation's field reads to this row. The scope puts back the former row
    // afterwards, so such reads can nest.
    ReadScope scope(*this, &row);
    return readValue(field);
}

void TVirtualTable::writeValue(int field, const TFieldValue& value)
{
    const FieldDef& f = m_fields[std::size_t(field)];
    if (!editing())
        throw std::logic_error(error(QStringLiteral("cannot set field '%1': the table is not in edit or insert mode").arg(f.name)));
    if (f.calculated)
        throw std::logic_error(error(QStringLiteral("field '%1' is calculated and cannot be set").arg(f.name)));
    // The conversion finishes before the assignment, so a value it rejects leaves the buffer as it
    // was. The stored row changes only in store().
    m_buffer[std::size_t(field)] = FieldValue::toStored(value, f.type, f.size, f.unit);
}

QString TVirtualTable::displayText(int field)
{
    const TGetText getText = m_fields[std::size_t(field)].getText; // a copy: the handler may replace itself
    const TField f(*this, field);
    return getText ? getText(f) : f.AsString();
}

// ---- Life

void TVirtualTable::Open()
{
    if (m_state != TState::Inactive)
        return;
    // Evaluated while the table is still closed: if the filter throws, the table stays Inactive
    // and nothing has been signalled.
    if (filterActive())
        applyFilter(m_filter);
    m_state = TState::Browse;
    goFirstVisible();
    notifyChanged();
    notifyScroll();
}

void TVirtualTable::Close()
{
    if (m_state == TState::Inactive)
        return;
    dropEdit();
    m_state = TState::Inactive;
    m_cur = -1;
    m_bof = m_eof = true;
    notifyChanged();
    // Emits nothing on a closed table, but resets the remembered cursor position so that the next
    // Open counts its first row as a move.
    notifyScroll();
}

bool TVirtualTable::Active() const
{
    return m_state != TState::Inactive;
}

TVirtualTable::TState TVirtualTable::State() const
{
    return m_state;
}

// ---- Cursor

bool TVirtualTable::editing() const
{
    return m_state == TState::Edit || m_state == TState::Insert;
}

bool TVirtualTable::filterActive() const
{
    return m_filtered && m_filter;
}

bool TVirtualTable::visible(int index) const
{
    return !filterActive() || m_rows[std::size_t(index)]->pass;
}

// The search includes from itself, so callers pass m_cur + 1 to move on and the position of an
// erased row to find its follower. -1 means there is none; priorVisible mirrors this.
int TVirtualTable::nextVisible(int from) const
{
    for (int i = std::max(from, 0); i < int(m_rows.size()); ++i)
        if (visible(i))
            return i;
    return -1;
}

int TVirtualTable::priorVisible(int from) const
{
    for (int i = std::min(from, int(m_rows.size()) - 1); i >= 0; --i)
        if (visible(i))
            return i;
    return -1;
}

int TVirtualTable::indexOfRecNo(int recNo) const
{
    if (recNo < 1)
        return -1;
    if (!filterActive())
        return recNo <= int(m_rows.size()) ? recNo - 1 : -1;
    // With pass flags yes, no, yes, record 2 is index 2: the hidden row does not count. Each
    // filtered look-up walks the rows from the start.
    int seen = 0;
    for (int i = 0; i < int(m_rows.size()); ++i)
        if (m_rows[std::size_t(i)]->pass && ++seen == recNo)
            return i;
    return -1;
}

// Compares addresses without reading through the pointer. Rows sit behind unique_ptr, so inserting
// or erasing others does not change a row's address.
int TVirtualTable::indexOfRow(const TVirtualRow* row) const
{
    for (int i = 0; i < int(m_rows.size()); ++i)
        if (m_rows[std::size_t(i)].get() == row)
            return i;
    return -1;
}

int TVirtualTable::indexOfId(TBookmark id) const
{
    for (int i = 0; i < int(m_rows.size()); ++i)
        if (m_rows[std::size_t(i)]->id == id)
            return i;
    return -1;
}

int TVirtualTable::RecordCount() const
{
    if (!Active())
        return 0;
    if (!filterActive())
        return int(m_rows.size());
    return int(std::count_if(m_rows.begin(), m_rows.end(), [](const auto& r) { return r->pass; }));
}

bool TVirtualTable::IsEmpty() const
{
    return !Active() || m_cur < 0;
}

int TVirtualTable::RecNo() const
{
    if (!Active() || m_state == TState::Insert || m_cur < 0)
        return 0;
    if (!filterActive())
        return m_cur + 1;
    int n = 0;
    for (int i = 0; i <= m_cur; ++i)
        n += m_rows[std::size_t(i)]->pass ? 1 : 0;
    return n;
}

void TVirtualTable::SetRecNo(int recNo)
{
    if (!checkBrowseMode("SetRecNo"))
        return;
    // The number is resolved after the pending row was posted, because that post can move, add or
    // hide rows.
    const int i = indexOfRecNo(recNo);
    if (i < 0)
        return;
    m_cur = i;
    m_bof = m_eof = false;
    notifyScroll();
}

void TVirtualTable::goFirstVisible()
{
    m_cur = nextVisible(0);
    m_bof = true;
    m_eof = m_cur < 0;
}

void TVirtualTable::First()
{
    if (!checkBrowseMode("First"))
        return;
    goFirstVisible();
    notifyScroll();
}

void TVirtualTable::Last()
{
    if (!checkBrowseMode("Last"))
        return;
    m_cur = priorVisible(int(m_rows.size()) - 1);
    m_eof = true;
    m_bof = m_cur < 0;
    notifyScroll();
}

// On the last row only the Eof mark changes: the cursor stays, the row remains readable and no
// scroll is reported. A loop that runs until Eof() therefore handles each visible row once.
void TVirtualTable::Next()
{
    if (!checkBrowseMode("Next") || m_eof)
        return;
    const int i = m_cur < 0 ? -1 : nextVisible(m_cur + 1);
    m_bof = false;
    if (i < 0)
        m_eof = true;
    else
        m_cur = i;
    notifyScroll();
}

void TVirtualTable::Prior()
{
    if (!checkBrowseMode("Prior") || m_bof)
        return;
    const int i = m_cur < 0 ? -1 : priorVisible(m_cur - 1);
    m_eof = false;
    if (i < 0)
        m_bof = true;
    else
        m_cur = i;
    notifyScroll();
}

bool TVirtualTable::Eof() const
{
    return !Active() || m_cur < 0 || m_eof;
}

bool TVirtualTable::Bof() const
{
    return !Active() || m_cur < 0 || m_bof;
}

TRecordView TVirtualTable::RecordView(int recNo)
{
    const int i = Active() ? indexOfRecNo(recNo) : -1;
    if (i < 0)
        throw std::out_of_range(error(QStringLiteral("record %1 out of range").arg(recNo)));
    // The view receives the address of the stored row. Delete destroys that object, and posting an
    // edit of the row replaces it with a new one.
    return TRecordView(*this, m_rows[std::size_t(i)].get());
}

// ---- Editing

void TVirtualTable::requireActive(const char* operation) const
{
    if (!Active())
        throw std::logic_error(error(QStringLiteral("%1: the table is closed").arg(QLatin1String(operation))));
}

// Can be false after a vetoed post, and also when a handler run by Post closed the table or began
// another edit, so callers must test the result before moving.
bool TVirtualTable::checkBrowseMode(const char* operation)
{
    requireActive(operation);
    if (editing())
        Post();
    return m_state == TState::Browse;
}

// Leaves m_cur alone, so the cursor is still on the row it had before the edit. A closed table
// stays closed, since the state changes only while editing.
void TVirtualTable::dropEdit()
{
    m_buffer.clear();
    m_insertBefore = nullptr;
    if (editing())
        m_state = TState::Browse;
}

void TVirtualTable::Append()
{
    if (checkBrowseMode("Append"))
        beginInsert(nullptr);
}

void TVirtualTable::Insert()
{
    if (checkBrowseMode("Insert"))
        beginInsert(m_cur >= 0 ? m_rows[std::size_t(m_cur)].get() : nullptr);
}

// A null before means the new row goes last. The buffer gets one null per field, calculated ones
// included, to match the field indexes.
void TVirtualTable::beginInsert(const TVirtualRow* before)
{
    m_buffer.assign(m_fields.size(), TFieldValue());
    m_insertBefore = before;
    // Set before OnNewRecord runs, because the handler fills in defaults and writeValue accepts
    // them only while editing.
    m_state = TState::Insert;
    if (!OnNewRecord)
        return;
    // A copy, since the handler may assign a new OnNewRecord while it is running.
    const TEvent handler = OnNewRecord;
    try {
        handler(*this);
    } catch (const TEAbort&) {
        dropEdit();
    } catch (...) {
        dropEdit();
        throw;
    }
}

void TVirtualTable::Edit()
{
    requireActive("Edit");
    if (editing())
        return;
    // The cursor is also -1 when a filter hides all rows, so Edit then starts an insert although
    // rows are stored.
    if (m_cur < 0) {
        beginInsert(nullptr);
        return;
    }
    m_buffer = m_rows[std::size_t(m_cur)]->cells.Unpack();
    m_state = TState::Edit;
}

void TVirtualTable::Post()
{
    if (!editing())
        return;
    if (m_inBeforePost)
        throw std::logic_error(error(QStringLiteral("Post called from the table's own BeforePost handler")));
    if (m_postDepth >= MaxPostDepth)
        throw std::logic_error(error(QStringLiteral("Post nested too deeply: an event handler keeps posting its own table")));
    // Lives until Post returns, so Posts made from AfterPost count as nested too.
    DepthScope depth(m_postDepth);
    if (BeforePost) {
        const TEvent handler = BeforePost;
        // Covers only the BeforePost handler. The flag is down again before store and AfterPost,
        // which may post this table once more within the depth limit.
        FlagScope inBeforePost(m_inBeforePost);
        try {
            handler(*this);
        } catch (const TEAbort&) {
            return;
        }
    }
    if (!editing())
        return; // the handler ended the edit itself
    // The edit is over before AfterPost starts, so that handler can move the cursor without
    // triggering another post of the same row.
    store();
    runAfter(AfterPost);
}

// Builds the complete new row before touching m_rows, so a failure while packing or filtering
// leaves the edit in progress.
void TVirtualTable::store()
{
    const bool inserting = m_state == TState::Insert;
    auto row = std::make_unique<TVirtualRow>();
    row->cells = TPackedCells(m_buffer);
    if (!inserting) {
        const TVirtualRow& old = *m_rows[std::size_t(m_cur)];
        // The replacement keeps the identity and natural place of the old row, so bookmarks still
        // find it and clearing a sort order puts it back where it was.
        row->id = old.id;
        row->nat = old.nat;
    }
    if (filterActive())
        row->pass = passes(m_filter, *row); // a throwing filter stores nothing: the edit goes on

    int pos = 0;
    if (inserting) {
        row->id = ++m_lastId;
        // If the row to insert before has gone in the meantime, the result is -1 and the new row
        // goes last.
        const int before = m_insertBefore ? indexOfRow(m_insertBefore) : -1;
        const bool middle = m_indexFields.empty() && before >= 0;
        row->nat = ++m_lastNat;
        if (!m_indexFields.empty())
            pos = sortedPosition(*row);
        else
            pos = middle ? before : int(m_rows.size());
        m_rows.insert(m_rows.begin() + pos, std::move(row));
        // The new row just got the highest natural number although it stands in the middle.
        // Without renumbering, a sort that is later cleared would move it to the end.
        if (middle)
            renumberNatural();
    } else {
        pos = m_cur;
        m_rows[std::size_t(pos)] = std::move(row);
        if (!m_indexFields.empty() && !inOrder(pos)) {
            // Taken out first so that sortedPosition compares the row only with the others, not
            // with its own old place.
            auto moved = std::move(m_rows[std::size_t(pos)]);
            m_rows.erase(m_rows.begin() + pos);
            pos = sortedPosition(*moved);
            m_rows.insert(m_rows.begin() + pos, std::move(moved));
        }
    }

    m_buffer.clear();
    m_insertBefore = nullptr;
    m_state = TState::Browse;
    // If the posted row is hidden, the search goes forward, then back: posting index 2 of three
    // rows gives nextVisible(3) = -1 and then tries index 1.
    m_cur = visible(pos) ? pos : nextVisible(pos + 1);
    if (m_cur < 0)
        m_cur = priorVisible(pos - 1);
    m_bof = m_eof = false;
    notifyChanged();
}

void TVirtualTable::Cancel()
{
    if (!editing())
        return;
    dropEdit();
    runAfter(AfterCancel);
}

void TVirtualTable::Delete()
{
    requireActive("Delete");
    if (m_state == TState::Insert) {
        Cancel();
        return;
    }
    if (m_cur < 0)
        throw std::logic_error(error(QStringLiteral("Delete: the table is empty")));
    // Runs before the buffer is dropped, so during an edit the handler still reads the edited
    // values.
    if (BeforeDelete) {
        const TEvent handler = BeforeDelete;
        try {
            handler(*this);
        } catch (const TEAbort&) {
            return;
        }
        if (m_cur < 0)
            return; // the handler emptied or closed the table
    }
    dropEdit();
    // Read after the handler, which may have moved the cursor; the row deleted is the current one
    // at this point.
    const int pos = m_cur;
    m_rows.erase(m_rows.begin() + pos);
    // After the erase the following row has taken index pos, so the search starts there and not at
    // pos + 1.
    m_cur = nextVisible(pos);
    if (m_cur < 0)
        m_cur = priorVisible(pos - 1);
    m_bof = m_eof = false;
    notifyChanged();
    runAfter(AfterDelete);
}

void TVirtualTable::EmptyTable()
{
    requireActive("EmptyTable");
    dropEdit();
    m_rows.clear();
    // Only the natural numbering restarts. m_lastId goes on counting, so a bookmark from before
    // never matches a new row.
    m_lastNat = 0;
    m_cur = -1;
    m_bof = m_eof = true;
    notifyChanged();
    notifyScroll();
}

// ---- Events and signals

void TVirtualTable::runAfter(const TEvent& handler)
{
    // The scroll report follows the handler on each path, even when it throws, so a move is
    // announced once the handler's own moves are done.
    if (handler) {
        const TEvent h = handler;
        try {
            h(*this);
        } catch (const TEAbort&) {
        } catch (...) {
            notifyScroll();
            throw;
        }
    }
    notifyScroll();
}

void TVirtualTable::notifyChanged()
{
    if (m_disableCount > 0)
        m_changedDue = true;
    else
        Q_EMIT changed();
}

void TVirtualTable::notifyScroll()
{
    const TBookmark row = m_cur >= 0 ? m_rows[std::size_t(m_cur)]->id : 0;
    // Both values matter: deleting the first row leaves index 0 with another id, while sorting can
    // leave the same id at another index.
    if (row == m_scrollRow && m_cur == m_scrollIndex)
        return;
    // Remembered before anything is emitted, so a slot or handler that moves the cursor is
    // compared with the new position, and one that stays put causes no further report.
    m_scrollRow = row;
    m_scrollIndex = m_cur;
    if (!Active())
        return;
    if (m_disableCount > 0)
        m_scrolledDue = true;
    else
        Q_EMIT scrolled();
    // Runs even while controls are disabled; only the signals are held back.
    if (AfterScroll) {
        const TEvent h = AfterScroll;
        try {
            h(*this);
        } catch (const TEAbort&) {
        }
    }
}

void TVirtualTable::DisableControls()
{
    ++m_disableCount;
}

void TVirtualTable::EnableControls()
{
    // A surplus call at zero is ignored, so the counter cannot go negative.
    if (m_disableCount == 0 || --m_disableCount > 0)
        return;
    if (m_changedDue) {
        // Cleared before emitting, so a slot that disables and enables the controls again does not
        // send the same signal twice.
        m_changedDue = false;
        Q_EMIT changed();
    }
    if (m_scrolledDue) {
        m_scrolledDue = false;
        Q_EMIT scrolled();
    }
}

bool TVirtualTable::ControlsDisabled() const
{
    return m_disableCount > 0;
}
