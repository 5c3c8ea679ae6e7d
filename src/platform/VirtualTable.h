#pragma once
// TVirtualTable: the in-memory dataset that holds the bill being served and
// the master tables. Typed fields, a cursor, an edit buffer, a filter, a sort
// order, bookmarks, events around post and delete, and change signals for the
// grids. It behaves like the classic dataset model the engine is written
// against; the points where a choice had to be made:
//
// States. Inactive (closed), Browse, Edit, Insert. Fields are defined while
// the table is closed; a table opened without fields is valid and empty.
// Close keeps the rows (Open shows them again, on the first row).
// Edit copies the current row into the edit buffer; on an empty table it
// starts an insert instead. Append and Insert start a buffer of nulls and run
// OnNewRecord; Append places the new row last, Insert before the current row
// (with a sort order, both go to their sorted place). Post stores the buffer,
// Cancel drops it; in Browse state both do nothing.
//
// Automatic post. First, Last, Next, Prior, SetRecNo, Locate, GotoBookmark,
// Append, Insert, SetFilter (while filtered), SetFiltered and
// SetIndexFieldNames post a pending row first. When a BeforePost handler
// aborts that post (TEAbort), the table stays in its edit state and the
// operation does nothing (Locate and GotoBookmark return false).
// Close and EmptyTable drop a pending row without posting it and without
// AfterCancel. Delete in Insert state is Cancel; in Edit state it deletes the
// row under edit and drops the buffer.
//
// Post. BeforePost runs on the buffer (it may change fields); TEAbort leaves
// the table in its edit state, any other exception propagates with the table
// in its edit state. Then the row is stored (a filter is evaluated first, so a
// throwing filter stores nothing), the table is in Browse state with the
// cursor on the posted row, and AfterPost runs. A row that does not pass an
// active filter leaves the view: the cursor goes to the next visible row, else
// the last one. A handler may post other tables and navigate its own table in
// AfterPost. A Post of the table from inside its own BeforePost (which would
// recurse without end) throws std::logic_error, and so does a chain of Posts
// of one table nested more than 32 deep (a handler posting its own table
// without end); a handler that posts its own table must stop itself, as with
// any dataset.
//
// Delete. BeforeDelete (TEAbort keeps the row), the row is removed, the cursor
// goes to the row that followed it (else the new last row), AfterDelete runs.
// Deleting from an empty table throws std::logic_error.
//
// Cursor. RecNo, RecordCount, First ... Eof count and visit the visible rows
// only. First sets Bof, Last sets Eof. Next clears Bof and moves, or on the
// last row sets Eof and stays; once Eof is set, Next does nothing. Prior is
// the mirror image. Every other move clears both. An empty view (or a closed
// table) is Bof and Eof. SetRecNo outside 1..RecordCount does nothing. While
// inserting, RecNo and GetBookmark are 0 (the new row has neither yet).
//
// Filter. A C++ predicate over a stored row. While Filtered is on, rows that
// fail it are invisible to every cursor operation, to RecordCount and to
// Locate. It is evaluated for every row when it is switched on or replaced,
// and for a row when the row is posted; a predicate that reads outside state
// is evaluated again by SetFilter. Switching it on, or replacing it while on,
// moves to the first visible row; switching it off keeps the current row.
// Field reads inside the predicate (through the view or the table's own
// fields) see the row being tested.
//
// Order. With IndexFieldNames set ("A" or "A;B", ascending), rows stay sorted:
// null first, text by UTF-16 code units (case matters). Rows with equal keys
// keep their natural order (the order of Append and Insert without a sort
// order). A posted row moves to its place and the cursor follows it. Clearing
// the names restores the natural order. Calculated fields cannot be keys.
//
// Locate. Searches the visible rows from the first; the key values are
// compared by the field's type (the text "1" matches Integer 1; 1.5 matches no
// Integer); CaseInsensitive and PartialKey apply to String fields. A null key
// (or blank text for a field that is not a String) matches null; a String
// field reads null as "". Not found leaves the cursor
// where it was. An unknown field name, or a count of values that differs from
// the count of names, throws std::invalid_argument.
//
// Events. Each runs once per operation and is empty by default. TEAbort from
// BeforePost, BeforeDelete or OnNewRecord cancels the operation (OnNewRecord:
// the new row is dropped); from any other event it is ignored. AfterScroll
// runs once after an operation that leaves the cursor on another row or at
// another position (after AfterPost, AfterDelete and AfterCancel). A handler
// may replace the handlers of its table while it runs.
//
// Signals. changed: stored rows or the view changed (post, delete, empty,
// open, close, filter, order); values set in the edit buffer do not signal.
// scrolled: the current row moved. While controls are disabled neither is
// emitted; the final EnableControls emits each once if it was due.
//
// Errors. Operations on a closed table that need rows (moves, edits, Locate,
// EmptyTable) and field writes outside Edit/Insert throw std::logic_error;
// unknown field names and unreadable values throw std::invalid_argument.
// Queries on a closed table answer as for an empty one and do not throw.
//
// One thread: the interface thread.
#include "platform/Field.h"

#include <QFlags>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <string>
#include <vector>

enum class TLocateOption { CaseInsensitive = 0x1, PartialKey = 0x2 };
Q_DECLARE_FLAGS(TLocateOptions, TLocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TLocateOptions)

class TVirtualTable : public QObject {
    Q_OBJECT
public:
    enum class TState { Inactive, Browse, Edit, Insert };
    using TRowFilter = std::function<bool(const TRecordView&)>;
    using TBookmark = quint64; // 0 is no row
    using TEvent = std::function<void(TVirtualTable&)>;
    using TCalc = std::function<QVariant(TVirtualTable&)>;
    using TGetText = std::function<QString(TField)>;

    explicit TVirtualTable(const QString& name = {}, QObject* parent = nullptr);
    ~TVirtualTable() override;

    QString Name() const;

    // Definition, while the table is closed (std::logic_error otherwise). A
    // name is unique regardless of case (std::invalid_argument otherwise).
    // String: size 0 means 20, measured in characters or in CP949 bytes.
    void AddField(const QString& name, TFieldType type, int size = 0, TSizeUnit unit = TSizeUnit::Characters);
    // Read-only; computed from the row being read (the current row, the edit
    // buffer, or the row a view or filter reads) and converted to the type. A
    // field without calc reads null and is shown through its text handler.
    void AddCalcField(const QString& name, TFieldType type, TCalc calc, int size = 0);
    void SetOnGetText(const QString& field, TGetText fn);
    int FieldCount() const;
    TField Fields(int index); // std::out_of_range outside 0..FieldCount()-1
    TField FieldByName(const QString& name);
    bool HasField(const QString& name) const;
    QStringList FieldNames() const;

    // Life
    void Open();
    void Close();
    bool Active() const;
    TState State() const;

    // Cursor
    int RecordCount() const;
    bool IsEmpty() const;
    int RecNo() const; // 1-based; 0 when empty
    void SetRecNo(int recNo);
    void First();
    void Last();
    void Next();
    void Prior();
    bool Eof() const;
    bool Bof() const;
    // A visible row by its RecNo, without moving the cursor (for grids);
    // std::out_of_range outside 1..RecordCount().
    TRecordView RecordView(int recNo);

    // Editing
    void Append();
    void Insert();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    void EmptyTable();

    // Look-up: "A" or "A;B" with one value per field.
    bool Locate(const QString& fieldNames, const QVariantList& values, TLocateOptions options = {});
    // One field, or several when value holds a list.
    bool Locate(const QString& fieldName, const QVariant& value, TLocateOptions options = {});

    // Filter
    void SetFilter(TRowFilter filter);
    void SetFiltered(bool on);
    bool Filtered() const;

    // Order
    void SetIndexFieldNames(const QString& names);
    QString IndexFieldNames() const;

    // Bookmarks: a row's identity for its whole life. GotoBookmark and
    // BookmarkValid are false for a deleted row and for a row the filter hides.
    TBookmark GetBookmark() const;
    bool GotoBookmark(TBookmark bookmark);
    bool BookmarkValid(TBookmark bookmark) const;

    // Events
    TEvent BeforePost, AfterPost, BeforeDelete, AfterDelete, OnNewRecord, AfterCancel, AfterScroll;

    // Grids: a nested counter.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const;

Q_SIGNALS:
    void changed();
    void scrolled();

private:
    friend class TField;
    friend class TRecordView;

    struct FieldDef {
        QString name;
        TFieldType type = TFieldType::String;
        int size = 0;
        TSizeUnit unit = TSizeUnit::Characters;
        bool calculated = false;
        TCalc calc;
        TGetText getText;
    };

    // Points field reads at a stored row for as long as it lives.
    class ReadScope {
    public:
        ReadScope(TVirtualTable& table, const TVirtualRow* row) : m_table(table), m_saved(table.m_readRow)
        {
            table.m_readRow = row;
        }
        ~ReadScope() { m_table.m_readRow = m_saved; }
        ReadScope(const ReadScope&) = delete;
        ReadScope& operator=(const ReadScope&) = delete;

    private:
        TVirtualTable& m_table;
        const TVirtualRow* m_saved;
    };

    std::string error(const QString& text) const;
    void addField(FieldDef def);
    int fieldIndex(const QString& name) const;
    std::vector<int> fieldList(const QString& names) const;

    const std::vector<TFieldValue>* currentCells() const;
    TFieldValue readValue(int field);
    TFieldValue readValue(int field, const TVirtualRow& row);
    void writeValue(int field, const TFieldValue& value);
    QString displayText(int field);

    bool editing() const;
    bool filterActive() const;
    bool visible(int index) const;
    int nextVisible(int from) const;
    int priorVisible(int from) const;
    int indexOfRecNo(int recNo) const;
    int indexOfRow(const TVirtualRow* row) const;
    int indexOfId(TBookmark id) const;

    bool checkBrowseMode(const char* operation);
    void requireActive(const char* operation) const;
    void beginInsert(const TVirtualRow* before);
    void dropEdit();
    void store();
    bool passes(const TRowFilter& filter, const TVirtualRow& row);
    // Evaluates the filter for every row; the flags change only when all succeed.
    void applyFilter(const TRowFilter& filter);
    bool rowLess(const TVirtualRow& a, const TVirtualRow& b) const;
    bool inOrder(int index) const;
    int sortedPosition(const TVirtualRow& row) const;
    void sortRows();
    void renumberNatural();
    void goFirstVisible();

    void runAfter(const TEvent& handler);
    void notifyChanged();
    void notifyScroll();

    QString m_name;
    std::vector<FieldDef> m_fields;
    QHash<QString, int> m_fieldIndex; // upper-case name -> index
    std::vector<std::unique_ptr<TVirtualRow>> m_rows; // in view order
    TState m_state = TState::Inactive;
    int m_cur = -1; // index in m_rows; -1 exactly when no row is visible
    bool m_bof = true;
    bool m_eof = true;

    std::vector<TFieldValue> m_buffer;       // Edit and Insert
    const TVirtualRow* m_insertBefore = nullptr; // Insert: the row the new one goes before
    const TVirtualRow* m_readRow = nullptr;  // set by ReadScope
    bool m_inBeforePost = false;
    int m_postDepth = 0;

    TRowFilter m_filter;
    bool m_filtered = false;
    QString m_indexNames;
    std::vector<int> m_indexFields;
    quint64 m_lastId = 0;
    quint64 m_lastNat = 0;

    int m_disableCount = 0;
    bool m_changedDue = false;
    bool m_scrolledDue = false;
    TBookmark m_scrollRow = 0; // where scrolled/AfterScroll last saw the cursor
    int m_scrollIndex = -1;
};
