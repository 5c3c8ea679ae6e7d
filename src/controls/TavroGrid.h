#pragma once
// The data grid: TTCustomDBGrid shows the rows of a TVirtualTable, one grid
// row per visible row of the table and one column per field or per defined
// column, under an optional title row and beside an optional indicator
// column. TTavroGrid is the class the screens place; it adds nothing.
//
// Cursor. The grid's current row is the table's current row: it follows
// First, Next, Locate, a filter switch and every other move (the table's
// `scrolled` signal), and a click, a key or the wheel moves the table's
// cursor (a pending edit is posted by the table first). Stored rows that
// change (`changed`) re-lay the rows out; while the table's controls are
// disabled nothing is repainted, and EnableControls brings the grid up to
// date once. The view scrolls just enough to keep the current row in sight.
//
// Columns. In the default state there is one column per field of the table,
// rebuilt when its fields change; columns added by a screen (Columns().Add)
// are persistent: field name, title (caption, alignment, colour, font),
// width, visibility, alignment, colour, font, read-only. Unset attributes
// follow the field (alignment, width) or the grid (colours and fonts).
//
// Drawing a data cell: the column's font and colour; the value is the
// display text of the column's field in the drawn row (money as whole won
// with separators); a highlighted cell (the selected row or cell while
// dgAlwaysShowSelection is set or the grid has the focus, and in multi-select
// mode every selected row) takes ColorSelectedCell and ColorSelectedFont; a
// disabled grid writes in grey. With DefaultDrawing the text is written (left
// 2 pixels in, right ending 3 pixels in, centred, 2 pixels down); then
// OnDrawDataCell (default columns only) and OnDrawColumnCell run, and may
// paint over it through Canvas() and DefaultDrawColumnCell. DrawingRecord()
// reads the drawn row while they run (the classic grid makes it the active
// record; here the table's cursor does not move while drawing).
//
// Titles: the title font and colour and the caption with the title's
// alignment; raised edges only with both line options and a border.
//
// Scroll bars: the vertical bar shows only with ssVertical or ssBoth and then
// counts records (thumb = current record); the wheel moves one record per
// notch whatever the bars are. Multi-select (dgMultiSelect): a click selects
// only the clicked row, a click with Ctrl adds or removes it, an arrow key
// with Shift adds the rows it passes and one without empties the selection;
// SelectedRows holds their bookmarks.
//
// Editing in the cells (dgEditing without dgRowSelect): Enter, F2, a typed
// character or a click on the current cell opens the editor; Enter, a move
// to another cell or the focus leaving writes its text into the field (the
// table goes into Edit), Escape drops it and cancels the table's pending
// edit. The table posts when its cursor moves on. Pick lists and ellipsis
// buttons in the cells are not offered.
//
// Handlers of the screens (On... members) run guarded: an exception they let
// out is logged as "<class>.<event> Error:" and goes no further. A table
// operation started by a click or a key that fails is logged and shown.
#include "controls/FieldPresentation.h"
#include "controls/TavroGrids.h"
#include "platform/VirtualTable.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TColumn;
class TDBGridColumns;
class TTCustomDBGrid;

class TColumnTitle {
public:
    QString Caption() const; // default: the field name
    void SetCaption(const QString& caption);
    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment alignment);
    TColor Color() const; // default: the grid's FixedColor
    void SetColor(TColor c);
    QFont Font() const; // default: the grid's TitleFont
    void SetFont(const QFont& font);
    TColor FontColor() const; // default: the grid's TitleFontColor
    void SetFontColor(TColor c);

private:
    friend class TColumn;
    friend class TDBGridColumns;
    explicit TColumnTitle(TColumn& column) : m_column(column) {}

    TColumn& m_column;
    std::optional<QString> m_caption;
    TAlignment m_alignment = taLeftJustify;
    std::optional<TColor> m_color;
    std::optional<QFont> m_font;
    std::optional<TColor> m_fontColor;
};

class TColumn {
public:
    TColumn(const TColumn&) = delete;
    TColumn& operator=(const TColumn&) = delete;

    int Index() const;
    TTCustomDBGrid& Grid() const;
    QString FieldName() const { return m_fieldName; }
    void SetFieldName(const QString& name);
    // The field of the grid's table with that name; none without one.
    std::optional<TField> Field() const;
    TColumnTitle& Title() { return m_title; }
    const TColumnTitle& Title() const { return m_title; }
    int Width() const; // default: the field's display width, at least the title's
    void SetWidth(int width);
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    TAlignment Alignment() const; // default: the field's
    void SetAlignment(TAlignment alignment);
    TColor Color() const; // default: the grid's Color
    void SetColor(TColor c);
    QFont Font() const; // default: the grid's font
    void SetFont(const QFont& font);
    TColor FontColor() const; // default: the grid's FontColor
    void SetFontColor(TColor c);
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly);
    // What the column shows of a row, made from its field's display text
    // (that text unless set): a card number masked, for one.
    using TShownText = std::function<QString(const TRecordView& row, const QString& text)>;
    QString ShownText(const TRecordView& row, const QString& text) const { return m_shown ? m_shown(row, text) : text; }
    void SetShownText(TShownText shown);

private:
    friend class TDBGridColumns;
    friend class TColumnTitle;
    friend class TTCustomDBGrid;
    explicit TColumn(TDBGridColumns& owner) : m_owner(owner), m_title(*this) {}
    void changed() const;
    int defaultWidth() const;

    TDBGridColumns& m_owner;
    TColumnTitle m_title;
    QString m_fieldName;
    std::optional<int> m_width;
    bool m_visible = true;
    std::optional<TAlignment> m_alignment;
    std::optional<TColor> m_color;
    std::optional<QFont> m_font;
    std::optional<TColor> m_fontColor;
    bool m_readOnly = false;
    TShownText m_shown;
};

class TDBGridColumns {
public:
    enum TDBGridColumnsState { csDefault, csCustomized };

    int Count() const { return int(m_items.size()); }
    TColumn& Items(int index) const; // std::out_of_range outside 0..Count()-1
    TColumn& operator[](int index) const { return Items(index); }
    // A persistent column (the collection becomes customized).
    TColumn& Add();
    TColumn& Add(const QString& fieldName, const QString& caption, int width = -1);
    void Clear();
    TDBGridColumnsState State() const { return m_state; }
    // Back to csDefault: one column per field; csCustomized keeps the columns.
    void SetState(TDBGridColumnsState state);
    // Persistent columns for every field of the table.
    void RebuildColumns();
    TTCustomDBGrid& Grid() const { return m_grid; }

private:
    friend class TColumn;
    friend class TTCustomDBGrid;
    explicit TDBGridColumns(TTCustomDBGrid& grid) : m_grid(grid) {}
    TColumn& append(const QString& fieldName);
    // Default state: columns for the table's fields when they changed.
    bool refreshDefault();
    int indexOf(const TColumn* column) const;

    TTCustomDBGrid& m_grid;
    std::vector<std::unique_ptr<TColumn>> m_items;
    TDBGridColumnsState m_state = csDefault;
};

// The bookmarks of the selected rows of a multi-select grid, in ascending
// order. A bookmark stays until it is removed or the list is cleared; Refresh
// drops those whose rows are gone or hidden.
class TBookmarkList {
public:
    using TBookmark = TVirtualTable::TBookmark;

    int Count() const { return int(m_items.size()); }
    TBookmark Items(int index) const; // std::out_of_range outside 0..Count()-1
    int IndexOf(TBookmark bookmark) const; // -1 when absent
    bool CurrentRowSelected() const;
    void SetCurrentRowSelected(bool selected);
    void Clear();
    void Refresh();

private:
    friend class TTCustomDBGrid;
    explicit TBookmarkList(TTCustomDBGrid& grid) : m_grid(grid) {}

    TTCustomDBGrid& m_grid;
    std::vector<TBookmark> m_items;
};

class TTCustomDBGrid : public TTCustomGrid {
    Q_OBJECT
public:
    enum TDBGridOption {
        dgEditing = 0x1,
        dgAlwaysShowEditor = 0x2,
        dgTitles = 0x4,
        dgIndicator = 0x8,
        dgColumnResize = 0x10,
        dgColLines = 0x20,
        dgRowLines = 0x40,
        dgTabs = 0x80,
        dgRowSelect = 0x100,
        dgAlwaysShowSelection = 0x200,
        dgConfirmDelete = 0x400,
        dgCancelOnExit = 0x800,
        dgMultiSelect = 0x1000,
    };
    Q_DECLARE_FLAGS(TDBGridOptions, TDBGridOption)

    using TGridNotifyEvent = std::function<void(TTCustomDBGrid* Sender)>;
    using TGridMouseEvent = std::function<void(TTCustomDBGrid* Sender, Qt::MouseButton Button,
                                               Qt::KeyboardModifiers Shift, int X, int Y)>;
    using TGridKeyEvent = std::function<void(TTCustomDBGrid* Sender, int& Key, Qt::KeyboardModifiers Shift)>;
    using TDBGridClickEvent = std::function<void(TColumn& Column)>;
    using TDrawColumnCellEvent = std::function<void(TTCustomDBGrid* Sender, const QRect& Rect, int DataCol,
                                                    TColumn& Column, TGridDrawState State)>;
    using TDrawDataCellEvent = std::function<void(TTCustomDBGrid* Sender, const QRect& Rect, const TField& Field,
                                                  TGridDrawState State)>;

    static constexpr int IndicatorWidth = 11;

    explicit TTCustomDBGrid(QWidget* parent = nullptr);

    // The table shown (the data module's tables are their own data sources).
    TVirtualTable* DataSource() const { return m_dataSet.data(); }
    void SetDataSource(TVirtualTable* dataSet);

    TDBGridColumns& Columns() { return m_columns; }
    const TDBGridColumns& Columns() const { return m_columns; }
    int FieldCount() const { return m_columns.Count(); }
    std::optional<TField> Fields(int index) const;
    int SelectedIndex() const; // the current column; -1 without columns
    void SetSelectedIndex(int index);
    std::optional<TField> SelectedField() const;
    TBookmarkList& SelectedRows() { return m_bookmarks; }

    TDBGridOptions Options() const { return m_dbOptions; }
    void SetOptions(TDBGridOptions options);
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly);
    // The grid's own default drawing of cell texts (the base's fill is off).
    bool DefaultDrawing() const { return m_dbDefaultDrawing; }
    void SetDefaultDrawing(bool on);
    QFont TitleFont() const; // default: the grid's font
    void SetTitleFont(const QFont& font);
    TColor TitleFontColor() const;
    void SetTitleFontColor(TColor c);

    // Painting stops highlighting the current row while an update is open
    // (except with dgRowSelect).
    void BeginUpdate();
    void EndUpdate();

    // Writes the display text of Column's field in the drawn row into Rect
    // with the canvas's brush and font; for the drawing events.
    void DefaultDrawColumnCell(const QRect& Rect, int DataCol, TColumn& Column, TGridDrawState State);
    // The row being drawn, while the drawing events run; null otherwise.
    const TRecordView* DrawingRecord() const { return m_drawRecord ? &*m_drawRecord : nullptr; }
    // The grid row of a table row (RecNo), and back.
    int RecordRow(int recNo) const { return titleOffset() + recNo - 1; }
    int RowRecord(int row) const { return row - titleOffset() + 1; }

    TDrawColumnCellEvent OnDrawColumnCell;
    TDrawDataCellEvent OnDrawDataCell;
    TDBGridClickEvent OnCellClick;
    TDBGridClickEvent OnTitleClick;
    TGridNotifyEvent OnDblClick;
    TGridNotifyEvent OnColEnter;
    TGridNotifyEvent OnColExit;
    TGridNotifyEvent OnEnter;
    TGridNotifyEvent OnExit;
    TGridMouseEvent OnMouseDown;
    TGridMouseEvent OnMouseUp;
    TGridKeyEvent OnKeyDown;

protected:
    void DrawCell(int ACol, int ARow, const QRect& ARect, TGridDrawState AState) override;
    bool SelectCell(int ACol, int ARow) override;
    virtual bool HighlightCell(int DataCol, int DataRow, const QString& Value, TGridDrawState AState);
    // Columns, fixed rows and columns, sizes and options follow the settings.
    virtual void LayoutChanged();
    virtual void LinkActive(bool active);
    void UpdateScrollBar() override;
    void VerticalScrollAction(int action) override;
    void DoMouseWheelDown() override;
    void DoMouseWheelUp() override;
    void ColWidthsChanged() override;
    bool CanEditShow() const override;
    QString GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const QString& value) override;
    void EditorAccepted() override;
    void EditorCancelled() override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class TColumn;
    friend class TDBGridColumns;
    friend class TBookmarkList;

    bool linkActive() const { return m_dataSet && m_dataSet->Active(); }
    int titleOffset() const { return m_dbOptions & dgTitles ? 1 : 0; }
    int indicatorOffset() const { return m_dbOptions & dgIndicator ? 1 : 0; }
    int recordCount() const { return linkActive() ? m_dataSet->RecordCount() : 0; }
    void dataSetChanged();
    void dataSetScrolled();
    // The rows and the current row follow the table.
    void syncRows();
    void learnCurrentBookmark();
    TVirtualTable::TBookmark drawnBookmark() const;
    bool moveToRecord(int recNo);
    // Writes the editor's changed text into the field; false when that failed.
    bool commitEditText();
    void moveRecords(int delta);
    bool editing() const;
    void drawTitle(int ACol, const QRect& rect);
    void drawIndicator(int ARow, const QRect& rect);
    void writeText(const QRect& rect, const QString& text, TAlignment alignment);
    QString cellText(const TColumn& column) const;
    void clickRow(int row, Qt::KeyboardModifiers modifiers);
    void raiseMouse(const TGridMouseEvent& event, const char* name, QMouseEvent* mouse);

    QPointer<TVirtualTable> m_dataSet;
    QMetaObject::Connection m_changedLink;
    QMetaObject::Connection m_scrolledLink;
    bool m_wasActive = false;
    TDBGridColumns m_columns;
    TBookmarkList m_bookmarks;
    TDBGridOptions m_dbOptions;
    bool m_readOnly = false;
    bool m_dbDefaultDrawing = true;
    std::optional<QFont> m_titleFont;
    std::optional<TColor> m_titleFontColor;
    int m_updateLock = 0;
    bool m_inLayout = false;
    int m_layoutIndicator = 1; // the indicator column of the last layout (the base starts in column 1)
    std::optional<TRecordView> m_drawRecord;
    int m_drawRecNo = 0;
    // Bookmarks of rows seen under the cursor, by RecNo, until the rows
    // change: the table reads a row without moving only as a TRecordView,
    // which carries no bookmark, so multi-select highlights rows it has seen.
    std::vector<TVirtualTable::TBookmark> m_rowBookmarks;
    TGridCoord m_pressedCell;
    QString m_editText;
    bool m_editModified = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TTCustomDBGrid::TDBGridOptions)

// The data grid of the screens.
class TTavroGrid : public TTCustomDBGrid {
    Q_OBJECT
public:
    using TTCustomDBGrid::TTCustomDBGrid;
};
