#include "controls/TavroGrid.h"

#include "controls/DataControlGuard.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <algorithm>
#include <stdexcept>

namespace {

constexpr TColor clGrayText = 0x808080;

} // namespace

// ---- TColumnTitle

QString TColumnTitle::Caption() const
{
    return m_caption.value_or(m_column.FieldName());
}

void TColumnTitle::SetCaption(const QString& caption)
{
    m_caption = caption;
    m_column.changed();
}

void TColumnTitle::SetAlignment(TAlignment alignment)
{
    m_alignment = alignment;
    m_column.changed();
}

TColor TColumnTitle::Color() const
{
    return m_color.value_or(m_column.Grid().FixedColor());
}

void TColumnTitle::SetColor(TColor c)
{
    m_color = c;
    m_column.changed();
}

QFont TColumnTitle::Font() const
{
    return m_font.value_or(m_column.Grid().TitleFont());
}

void TColumnTitle::SetFont(const QFont& font)
{
    m_font = font;
    m_column.changed();
}

TColor TColumnTitle::FontColor() const
{
    return m_fontColor.value_or(m_column.Grid().TitleFontColor());
}

void TColumnTitle::SetFontColor(TColor c)
{
    m_fontColor = c;
    m_column.changed();
}

// ---- TColumn

int TColumn::Index() const
{
    return m_owner.indexOf(this);
}

TTCustomDBGrid& TColumn::Grid() const
{
    return m_owner.m_grid;
}

void TColumn::changed() const
{
    Grid().LayoutChanged();
}

void TColumn::SetFieldName(const QString& name)
{
    m_fieldName = name;
    changed();
}

std::optional<TField> TColumn::Field() const
{
    TVirtualTable* table = Grid().DataSource();
    if (!table || m_fieldName.isEmpty() || !table->HasField(m_fieldName))
        return std::nullopt;
    return table->FieldByName(m_fieldName);
}

int TColumn::defaultWidth() const
{
    const TTCustomDBGrid& grid = Grid();
    const std::optional<TField> field = Field();
    if (!field)
        return grid.DefaultColWidth();
    int width = FieldPresentation::DisplayWidth(field->DataType(), field->Size())
        * QFontMetrics(Font()).horizontalAdvance(u'0');
    if (grid.Options() & TTCustomDBGrid::dgTitles)
        width = std::max(width, QFontMetrics(m_title.Font()).horizontalAdvance(m_title.Caption()));
    return width + 4;
}

int TColumn::Width() const
{
    return m_width.value_or(defaultWidth());
}

void TColumn::SetWidth(int width)
{
    m_width = width;
    changed();
}

void TColumn::SetVisible(bool visible)
{
    m_visible = visible;
    changed();
}

TAlignment TColumn::Alignment() const
{
    if (m_alignment)
        return *m_alignment;
    const std::optional<TField> field = Field();
    return field ? FieldPresentation::Alignment(field->DataType()) : taLeftJustify;
}

void TColumn::SetAlignment(TAlignment alignment)
{
    m_alignment = alignment;
    changed();
}

TColor TColumn::Color() const
{
    return m_color.value_or(Grid().Color());
}

void TColumn::SetColor(TColor c)
{
    m_color = c;
    changed();
}

QFont TColumn::Font() const
{
    return m_font.value_or(Grid().font());
}

void TColumn::SetFont(const QFont& font)
{
    m_font = font;
    changed();
}

TColor TColumn::FontColor() const
{
    return m_fontColor.value_or(Grid().FontColor());
}

void TColumn::SetFontColor(TColor c)
{
    m_fontColor = c;
    changed();
}

void TColumn::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    changed();
}

void TColumn::SetShownText(TShownText shown)
{
    m_shown = std::move(shown);
    changed();
}

// ---- TDBGridColumns

TColumn& TDBGridColumns::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw std::out_of_range("TDBGridColumns: column index out of range");
    return *m_items[std::size_t(index)];
}

int TDBGridColumns::indexOf(const TColumn* column) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_items[std::size_t(i)].get() == column)
            return i;
    return -1;
}

TColumn& TDBGridColumns::append(const QString& fieldName)
{
    m_items.push_back(std::unique_ptr<TColumn>(new TColumn(*this)));
    m_items.back()->m_fieldName = fieldName;
    return *m_items.back();
}

TColumn& TDBGridColumns::Add()
{
    return Add(QString(), QString());
}

TColumn& TDBGridColumns::Add(const QString& fieldName, const QString& caption, int width)
{
    if (m_state == csDefault) {
        m_items.clear();
        m_state = csCustomized;
    }
    TColumn& column = append(fieldName);
    if (!caption.isNull())
        column.m_title.m_caption = caption;
    if (width >= 0)
        column.m_width = width;
    m_grid.LayoutChanged();
    return column;
}

void TDBGridColumns::Clear()
{
    m_items.clear();
    m_state = csDefault;
    m_grid.LayoutChanged();
}

void TDBGridColumns::SetState(TDBGridColumnsState state)
{
    if (state == m_state)
        return;
    m_state = state;
    if (state == csDefault)
        m_items.clear();
    m_grid.LayoutChanged();
}

void TDBGridColumns::RebuildColumns()
{
    m_items.clear();
    m_state = csCustomized;
    if (TVirtualTable* table = m_grid.DataSource())
        for (const QString& name : table->FieldNames())
            append(name);
    m_grid.LayoutChanged();
}

bool TDBGridColumns::refreshDefault()
{
    if (m_state != csDefault)
        return false;
    const QStringList names = m_grid.linkActive() ? m_grid.DataSource()->FieldNames() : QStringList();
    QStringList current;
    for (const auto& column : m_items)
        current << column->FieldName();
    if (current == names)
        return false;
    m_items.clear();
    for (const QString& name : names)
        append(name);
    return true;
}

// ---- TBookmarkList

TBookmarkList::TBookmark TBookmarkList::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw std::out_of_range("TBookmarkList: index out of range");
    return m_items[std::size_t(index)];
}

int TBookmarkList::IndexOf(TBookmark bookmark) const
{
    const auto it = std::lower_bound(m_items.begin(), m_items.end(), bookmark);
    return it != m_items.end() && *it == bookmark ? int(it - m_items.begin()) : -1;
}

bool TBookmarkList::CurrentRowSelected() const
{
    const TVirtualTable* table = m_grid.DataSource();
    return m_grid.linkActive() && IndexOf(table->GetBookmark()) >= 0;
}

void TBookmarkList::SetCurrentRowSelected(bool selected)
{
    if (!m_grid.linkActive())
        return;
    const TBookmark current = m_grid.DataSource()->GetBookmark();
    if (current == 0)
        return;
    const auto it = std::lower_bound(m_items.begin(), m_items.end(), current);
    const bool present = it != m_items.end() && *it == current;
    if (selected == present)
        return;
    if (selected)
        m_items.insert(it, current);
    else
        m_items.erase(it);
    m_grid.learnCurrentBookmark();
    m_grid.InvalidateGrid();
}

void TBookmarkList::Clear()
{
    if (m_items.empty())
        return;
    m_items.clear();
    m_grid.InvalidateGrid();
}

void TBookmarkList::Refresh()
{
    const TVirtualTable* table = m_grid.DataSource();
    const auto gone = [table](TBookmark b) { return !table || !table->BookmarkValid(b); };
    m_items.erase(std::remove_if(m_items.begin(), m_items.end(), gone), m_items.end());
    m_grid.InvalidateGrid();
}

// ---- TTCustomDBGrid: construction and properties

TTCustomDBGrid::TTCustomDBGrid(QWidget* parent)
    : TTCustomGrid(parent), m_columns(*this), m_bookmarks(*this),
      m_dbOptions(dgEditing | dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgTabs
                  | dgConfirmDelete | dgCancelOnExit)
{
    TTCustomGrid::SetDefaultDrawing(false);
    LayoutChanged();
}

void TTCustomDBGrid::SetDataSource(TVirtualTable* dataSet)
{
    if (dataSet == m_dataSet)
        return;
    disconnect(m_changedLink);
    disconnect(m_scrolledLink);
    m_dataSet = dataSet;
    m_bookmarks.m_items.clear();
    m_rowBookmarks.clear();
    if (dataSet) {
        m_changedLink = connect(dataSet, &TVirtualTable::changed, this, &TTCustomDBGrid::dataSetChanged);
        m_scrolledLink = connect(dataSet, &TVirtualTable::scrolled, this, &TTCustomDBGrid::dataSetScrolled);
    }
    m_wasActive = linkActive();
    LayoutChanged();
}

std::optional<TField> TTCustomDBGrid::Fields(int index) const
{
    if (index < 0 || index >= m_columns.Count())
        return std::nullopt;
    return m_columns.Items(index).Field();
}

int TTCustomDBGrid::SelectedIndex() const
{
    return m_columns.Count() > 0 ? Col() - indicatorOffset() : -1;
}

void TTCustomDBGrid::SetSelectedIndex(int index)
{
    if (index >= 0 && index < m_columns.Count())
        SetCol(index + indicatorOffset());
}

std::optional<TField> TTCustomDBGrid::SelectedField() const
{
    return Fields(SelectedIndex());
}

void TTCustomDBGrid::SetOptions(TDBGridOptions options)
{
    if (options & dgRowSelect)
        options &= ~TDBGridOptions(dgEditing | dgAlwaysShowEditor);
    if (options == m_dbOptions)
        return;
    if ((m_dbOptions & dgMultiSelect) && !(options & dgMultiSelect))
        m_bookmarks.Clear();
    m_dbOptions = options;
    LayoutChanged();
}

void TTCustomDBGrid::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    if (readOnly)
        HideEditor();
}

void TTCustomDBGrid::SetDefaultDrawing(bool on)
{
    m_dbDefaultDrawing = on;
    InvalidateGrid();
}

QFont TTCustomDBGrid::TitleFont() const
{
    return m_titleFont.value_or(font());
}

void TTCustomDBGrid::SetTitleFont(const QFont& font)
{
    m_titleFont = font;
    LayoutChanged();
}

TColor TTCustomDBGrid::TitleFontColor() const
{
    return m_titleFontColor.value_or(FontColor());
}

void TTCustomDBGrid::SetTitleFontColor(TColor c)
{
    m_titleFontColor = c;
    InvalidateGrid();
}

void TTCustomDBGrid::BeginUpdate()
{
    ++m_updateLock;
}

void TTCustomDBGrid::EndUpdate()
{
    if (m_updateLock > 0 && --m_updateLock == 0)
        InvalidateGrid();
}

// ---- Layout and the table's notifications

void TTCustomDBGrid::LayoutChanged()
{
    if (m_inLayout)
        return;
    m_inLayout = true;
    m_columns.refreshDefault();

    TGridOptions options;
    if (m_dbOptions & dgColLines)
        options |= goFixedVertLine | goVertLine;
    if (m_dbOptions & dgRowLines)
        options |= goFixedHorzLine | goHorzLine;
    if (m_dbOptions & dgColumnResize)
        options |= goColSizing;
    if (m_dbOptions & dgTabs)
        options |= goTabs;
    if (m_dbOptions & dgRowSelect)
        options |= goRowSelect;
    if (m_dbOptions & dgEditing)
        options |= goEditing;
    if (m_dbOptions & dgAlwaysShowEditor)
        options |= goAlwaysShowEditor;
    TTCustomGrid::SetOptions(options);

    const int indicator = indicatorOffset();
    const int columns = m_columns.Count();
    // The current column stays the same data column when the indicator comes or goes.
    const int selected = std::clamp(Col() - m_layoutIndicator, 0, std::max(0, columns - 1));
    SetColCount(indicator + std::max(1, columns));
    SetFixedCols(indicator);
    MoveColRow(indicator + selected, Row(), true, false);
    m_layoutIndicator = indicator;
    if (indicator)
        SetColWidths(0, IndicatorWidth);
    if (columns == 0)
        SetColWidths(indicator, DefaultColWidth());
    for (int i = 0; i < columns; ++i) {
        const TColumn& column = m_columns.Items(i);
        SetColWidths(indicator + i, column.Visible() ? column.Width() : -1);
    }

    const int line = m_dbOptions & dgRowLines ? GridLineWidth() : 0;
    SetDefaultRowHeight(QFontMetrics(font()).height() + 3 + line);
    const int titles = titleOffset();
    SetRowCount(titles + std::max(1, recordCount()));
    SetFixedRows(titles);
    if (titles)
        SetRowHeights(0, QFontMetrics(TitleFont()).height() + 4 + line);
    m_inLayout = false;
    syncRows();
}

void TTCustomDBGrid::LinkActive(bool)
{
    m_bookmarks.m_items.clear();
    m_rowBookmarks.clear();
    LayoutChanged();
}

void TTCustomDBGrid::dataSetChanged()
{
    m_rowBookmarks.clear();
    const bool active = linkActive();
    if (active != m_wasActive) {
        m_wasActive = active;
        LinkActive(active);
        return;
    }
    if (m_columns.State() == TDBGridColumns::csDefault) {
        LayoutChanged(); // the fields may differ; it ends with syncRows
        return;
    }
    syncRows();
}

void TTCustomDBGrid::dataSetScrolled()
{
    syncRows();
}

void TTCustomDBGrid::syncRows()
{
    if (m_inLayout)
        return;
    const int count = recordCount();
    SetRowCount(titleOffset() + std::max(1, count));
    m_rowBookmarks.resize(std::size_t(count), 0);
    if (count == 0)
        MoveColRow(Col(), titleOffset(), true, true);
    else if (m_dataSet->RecNo() > 0)
        MoveColRow(Col(), RecordRow(m_dataSet->RecNo()), true, true);
    learnCurrentBookmark();
    UpdateScrollRange();
    InvalidateGrid();
}

void TTCustomDBGrid::learnCurrentBookmark()
{
    if (!linkActive())
        return;
    const int recNo = m_dataSet->RecNo();
    if (recNo > 0 && recNo <= int(m_rowBookmarks.size()))
        m_rowBookmarks[std::size_t(recNo - 1)] = m_dataSet->GetBookmark();
}

TVirtualTable::TBookmark TTCustomDBGrid::drawnBookmark() const
{
    if (!linkActive() || m_drawRecNo <= 0)
        return 0;
    if (m_drawRecNo == m_dataSet->RecNo())
        return m_dataSet->GetBookmark();
    return m_drawRecNo <= int(m_rowBookmarks.size()) ? m_rowBookmarks[std::size_t(m_drawRecNo - 1)] : 0;
}

bool TTCustomDBGrid::editing() const
{
    if (!linkActive())
        return false;
    const TVirtualTable::TState state = m_dataSet->State();
    return state == TVirtualTable::TState::Edit || state == TVirtualTable::TState::Insert;
}

bool TTCustomDBGrid::moveToRecord(int recNo)
{
    if (!linkActive() || recNo < 1 || recNo > recordCount())
        return false;
    if (!commitEditText())
        return false;
    if (recNo == m_dataSet->RecNo() && !editing())
        return true;
    return RunDataOperation(this, "MoveBy", [&] { m_dataSet->SetRecNo(recNo); });
}

void TTCustomDBGrid::moveRecords(int delta)
{
    const int count = recordCount();
    if (count == 0)
        return;
    const int from = m_dataSet->RecNo() > 0 ? m_dataSet->RecNo() : RowRecord(Row());
    moveToRecord(std::clamp(from + delta, 1, count));
}

// ---- Scroll bar and wheel

void TTCustomDBGrid::UpdateScrollBar()
{
    if (ScrollBars() != ssVertical && ScrollBars() != ssBoth) {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        return;
    }
    if (!linkActive())
        return;
    const int count = recordCount();
    QScrollBar* bar = verticalScrollBar();
    setVerticalScrollBarPolicy(count > 1 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    bar->setRange(1, std::max(1, count));
    bar->setPageStep(std::max(1, VisibleRowCount()));
    if (m_dataSet->State() != TVirtualTable::TState::Insert)
        bar->setValue(m_dataSet->RecNo());
}

void TTCustomDBGrid::VerticalScrollAction(int action)
{
    if (!linkActive() || recordCount() == 0) {
        UpdateScrollBar();
        return;
    }
    const int firstShown = RowRecord(TopRow());
    const int shown = std::max(1, VisibleRowCount());
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        moveToRecord(firstShown - 1);
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        moveToRecord(firstShown + shown);
        break;
    case QAbstractSlider::SliderPageStepSub:
        moveRecords(-shown);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        moveRecords(shown);
        break;
    case QAbstractSlider::SliderToMinimum:
        moveToRecord(1);
        break;
    case QAbstractSlider::SliderToMaximum:
        moveToRecord(recordCount());
        break;
    case QAbstractSlider::SliderMove:
        moveToRecord(std::clamp(verticalScrollBar()->sliderPosition(), 1, recordCount()));
        break;
    default:
        break;
    }
    UpdateScrollBar();
}

void TTCustomDBGrid::DoMouseWheelDown()
{
    moveRecords(1);
}

void TTCustomDBGrid::DoMouseWheelUp()
{
    moveRecords(-1);
}

void TTCustomDBGrid::ColWidthsChanged()
{
    for (int i = 0; i < m_columns.Count(); ++i) {
        const int width = ColWidths(indicatorOffset() + i);
        TColumn& column = m_columns.Items(i);
        if (width >= 0 && column.Visible())
            column.m_width = width;
    }
    LayoutChanged();
}

// ---- Drawing

void TTCustomDBGrid::DrawCell(int ACol, int ARow, const QRect& ARect, TGridDrawState AState)
{
    if (ARow < titleOffset()) {
        drawTitle(ACol, ARect);
        return;
    }
    if (ACol < indicatorOffset()) {
        drawIndicator(ARow, ARect);
        return;
    }
    TGridCanvas& canvas = *Canvas();
    const int dataCol = ACol - indicatorOffset();
    if (dataCol >= m_columns.Count()) {
        canvas.BrushColor = Color();
        canvas.FillRect(ARect);
        return;
    }
    TColumn& column = m_columns.Items(dataCol);
    canvas.Font = column.Font();
    canvas.FontColor = column.FontColor();
    canvas.BrushColor = column.Color();
    const int recNo = RowRecord(ARow);
    if (!linkActive() || recNo > recordCount()) {
        canvas.FillRect(ARect);
        return;
    }
    m_drawRecord.emplace(m_dataSet->RecordView(recNo));
    m_drawRecNo = recNo;
    const QString value = cellText(column);
    if (HighlightCell(dataCol, ARow, value, AState)) {
        canvas.BrushColor = ColorSelectedCell();
        canvas.FontColor = ColorSelectedFont();
    }
    if (!isEnabled())
        canvas.FontColor = clGrayText;
    if (m_dbDefaultDrawing)
        writeText(ARect, value, column.Alignment());
    if (OnDrawDataCell && m_columns.State() == TDBGridColumns::csDefault) {
        if (const std::optional<TField> field = column.Field())
            RunHandler(this, "OnDrawDataCell", [&] { OnDrawDataCell(this, ARect, *field, AState); });
    }
    if (OnDrawColumnCell)
        RunHandler(this, "OnDrawColumnCell", [&] { OnDrawColumnCell(this, ARect, dataCol, column, AState); });
    m_drawRecord.reset();
    m_drawRecNo = 0;
    const bool shown = (m_dbOptions & dgAlwaysShowSelection) || hasFocus();
    if (m_dbDefaultDrawing && (AState & gdSelected) && shown && !(m_dbOptions & dgRowSelect) && m_updateLock == 0
        && hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = ARect;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &canvas.Painter(), this);
    }
}

bool TTCustomDBGrid::HighlightCell(int, int, const QString&, TGridDrawState AState)
{
    if ((m_dbOptions & dgMultiSelect) && linkActive()) {
        const TVirtualTable::TBookmark row = drawnBookmark();
        if (row != 0 && m_bookmarks.IndexOf(row) >= 0)
            return true;
    }
    return (AState & gdSelected) && ((m_dbOptions & dgAlwaysShowSelection) || hasFocus())
        && (m_updateLock == 0 || (m_dbOptions & dgRowSelect));
}

QString TTCustomDBGrid::cellText(const TColumn& column) const
{
    const std::optional<TField> field = column.Field();
    if (!field || !m_drawRecord)
        return {};
    // The row under edit shows its edit buffer.
    if (editing() && m_drawRecNo == m_dataSet->RecNo())
        return column.ShownText(*m_drawRecord, FieldPresentation::DisplayText(*field));
    return column.ShownText(*m_drawRecord,
                            FieldPresentation::DisplayText(*m_drawRecord, column.FieldName(), field->DataType()));
}

void TTCustomDBGrid::writeText(const QRect& rect, const QString& text, TAlignment alignment)
{
    TGridCanvas& canvas = *Canvas();
    const int width = canvas.TextWidth(text);
    int x = rect.left() + 2;
    if (alignment == taRightJustify)
        x = rect.left() + rect.width() - width - 3;
    else if (alignment == taCenter)
        x = rect.left() + (rect.width() - width) / 2;
    canvas.TextRect(rect, x, rect.top() + 2, text);
}

void TTCustomDBGrid::DefaultDrawColumnCell(const QRect& Rect, int, TColumn& Column, TGridDrawState)
{
    if (!Canvas())
        return;
    writeText(Rect, cellText(Column), Column.Alignment());
}

void TTCustomDBGrid::drawTitle(int ACol, const QRect& rect)
{
    TGridCanvas& canvas = *Canvas();
    const int dataCol = ACol - indicatorOffset();
    if (dataCol >= 0 && dataCol < m_columns.Count()) {
        const TColumnTitle& title = m_columns.Items(dataCol).Title();
        canvas.Font = title.Font();
        canvas.FontColor = title.FontColor();
        canvas.BrushColor = title.Color();
        writeText(rect, title.Caption(), title.Alignment());
    } else {
        canvas.BrushColor = FixedColor();
        canvas.FillRect(rect);
    }
    if ((m_dbOptions & dgRowLines) && (m_dbOptions & dgColLines) && BorderStyle() != bsNone)
        DrawRaisedEdge(canvas.Painter(), rect.adjusted(-1, -1, 1, 1), true, true);
}

void TTCustomDBGrid::drawIndicator(int ARow, const QRect& rect)
{
    TGridCanvas& canvas = *Canvas();
    canvas.BrushColor = FixedColor();
    canvas.FillRect(rect);
    if ((m_dbOptions & dgRowLines) && (m_dbOptions & dgColLines) && BorderStyle() != bsNone)
        DrawRaisedEdge(canvas.Painter(), rect.adjusted(-1, -1, 1, 1), true, true);
    const int recNo = RowRecord(ARow);
    if (!linkActive() || recNo > recordCount())
        return;
    QPainter& p = canvas.Painter();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = QRectF(rect).center();
    m_drawRecNo = recNo;
    const bool selected = (m_dbOptions & dgMultiSelect) && m_bookmarks.IndexOf(drawnBookmark()) >= 0;
    m_drawRecNo = 0;
    if (selected) {
        p.setBrush(Qt::black);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(c.x() - (ARow == Row() ? 2 : 0), c.y()), 2, 2);
    }
    if (ARow != Row())
        return;
    p.setPen(Qt::black);
    const TVirtualTable::TState state = m_dataSet->State();
    if (state == TVirtualTable::TState::Edit) {
        p.drawLine(QPointF(c.x(), c.y() - 4), QPointF(c.x(), c.y() + 4));
    } else if (state == TVirtualTable::TState::Insert) {
        p.drawText(rect, Qt::AlignCenter, QStringLiteral("*"));
    } else {
        QPainterPath arrow;
        arrow.moveTo(c.x() - 1, c.y() - 4);
        arrow.lineTo(c.x() + 3, c.y());
        arrow.lineTo(c.x() - 1, c.y() + 4);
        arrow.closeSubpath();
        p.fillPath(arrow, Qt::black);
    }
}

// ---- Moving the cursor

bool TTCustomDBGrid::SelectCell(int ACol, int ARow)
{
    if (!commitEditText())
        return false;
    if (ARow != Row() && !moveToRecord(RowRecord(ARow)))
        return false;
    const bool colChanged = ACol != Col();
    if (colChanged && OnColExit)
        RunHandler(this, "OnColExit", [&] { OnColExit(this); });
    const int row = linkActive() && m_dataSet->RecNo() > 0 ? RecordRow(m_dataSet->RecNo()) : Row();
    MoveColRow(ACol, row, true, true);
    if (colChanged && OnColEnter)
        RunHandler(this, "OnColEnter", [&] { OnColEnter(this); });
    return false; // moved here, where the table went
}

void TTCustomDBGrid::clickRow(int row, Qt::KeyboardModifiers modifiers)
{
    if (!moveToRecord(RowRecord(row)))
        return;
    if (!(m_dbOptions & dgMultiSelect))
        return;
    if (modifiers & Qt::ControlModifier) {
        m_bookmarks.SetCurrentRowSelected(!m_bookmarks.CurrentRowSelected());
    } else {
        m_bookmarks.Clear();
        m_bookmarks.SetCurrentRowSelected(true);
    }
}

// ---- Editing in the cells

bool TTCustomDBGrid::CanEditShow() const
{
    if (!TTCustomGrid::CanEditShow() || m_readOnly || !linkActive())
        return false;
    const int dataCol = Col() - indicatorOffset();
    if (dataCol < 0 || dataCol >= m_columns.Count() || m_columns.Items(dataCol).ReadOnly())
        return false;
    const std::optional<TField> field = m_columns.Items(dataCol).Field();
    return field && !field->IsCalculated() && (recordCount() > 0 || editing());
}

QString TTCustomDBGrid::GetEditText(int ACol, int)
{
    m_editModified = false;
    const std::optional<TField> field = Fields(ACol - indicatorOffset());
    m_editText = field ? FieldPresentation::EditText(*field) : QString();
    return m_editText;
}

void TTCustomDBGrid::SetEditText(int, int, const QString& value)
{
    m_editText = value;
    m_editModified = true;
}

bool TTCustomDBGrid::commitEditText()
{
    if (!m_editModified)
        return true;
    m_editModified = false;
    std::optional<TField> field = SelectedField();
    if (!field || !linkActive())
        return true;
    return RunDataOperation(this, "UpdateData", [&] {
        if (!editing())
            m_dataSet->Edit();
        FieldPresentation::SetText(*field, m_editText);
    });
}

void TTCustomDBGrid::EditorAccepted()
{
    if (commitEditText())
        TTCustomGrid::EditorAccepted();
}

void TTCustomDBGrid::EditorCancelled()
{
    TTCustomGrid::EditorCancelled();
    if (editing())
        RunDataOperation(this, "Cancel", [&] { m_dataSet->Cancel(); });
    InvalidateGrid();
}

// ---- Input

void TTCustomDBGrid::raiseMouse(const TGridMouseEvent& event, const char* name, QMouseEvent* mouse)
{
    if (!event)
        return;
    const QPoint pos = mouse->position().toPoint();
    RunHandler(this, name, [&] { event(this, mouse->button(), mouse->modifiers(), pos.x(), pos.y()); });
}

void TTCustomDBGrid::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const TGridCoord cell = MouseCoord(pos.x(), pos.y());
    m_pressedCell = {};
    const bool left = event->button() == Qt::LeftButton;
    const bool dataCell = cell.X >= 0 && cell.Y >= titleOffset() && RowRecord(cell.Y) <= recordCount();
    if (left && dataCell && linkActive() && !Sizing()) {
        if (focusPolicy() & Qt::ClickFocus)
            setFocus(Qt::MouseFocusReason);
        m_pressedCell = cell;
        const bool onCurrent = cell.Y == Row() && cell.X == Col();
        clickRow(cell.Y, event->modifiers());
        if (cell.X >= indicatorOffset() && cell.X != Col())
            FocusCell(cell.X, Row(), true);
        else if (onCurrent && (m_dbOptions & dgEditing))
            ShowEditor();
    } else {
        TTCustomGrid::mousePressEvent(event);
        if (left && !Sizing() && cell.Y >= 0 && cell.Y < titleOffset())
            m_pressedCell = cell;
    }
    raiseMouse(OnMouseDown, "OnMouseDown", event);
}

void TTCustomDBGrid::mouseReleaseEvent(QMouseEvent* event)
{
    TTCustomGrid::mouseReleaseEvent(event);
    const QPoint pos = event->position().toPoint();
    const TGridCoord cell = MouseCoord(pos.x(), pos.y());
    const TGridCoord pressed = m_pressedCell;
    m_pressedCell = {};
    if (event->button() == Qt::LeftButton && pressed.Y >= 0 && cell.X >= indicatorOffset() && cell.Y >= 0) {
        if (cell.Y < titleOffset()) {
            const int dataCol = cell.X - indicatorOffset();
            if (pressed.Y < titleOffset() && pressed.X == cell.X && dataCol < m_columns.Count() && OnTitleClick)
                RunHandler(this, "OnTitleClick", [&] { OnTitleClick(m_columns.Items(dataCol)); });
        } else if (pressed.Y >= titleOffset() && SelectedIndex() >= 0 && OnCellClick) {
            RunHandler(this, "OnCellClick", [&] { OnCellClick(m_columns.Items(SelectedIndex())); });
        }
    }
    raiseMouse(OnMouseUp, "OnMouseUp", event);
}

void TTCustomDBGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && OnDblClick)
        RunHandler(this, "OnDblClick", [&] { OnDblClick(this); });
    mousePressEvent(event);
}

void TTCustomDBGrid::keyPressEvent(QKeyEvent* event)
{
    int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (OnKeyDown) {
        RunHandler(this, "OnKeyDown", [&] { OnKeyDown(this, key, mods); });
        if (key == 0)
            return;
    }
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    // Moves the cursor; in multi-select mode Shift extends the selection and
    // a plain move empties it.
    const auto navigate = [&](const std::function<void()>& move) {
        if (m_dbOptions & dgMultiSelect) {
            if (shift)
                m_bookmarks.SetCurrentRowSelected(true);
            else
                m_bookmarks.Clear();
        }
        move();
        if ((m_dbOptions & dgMultiSelect) && shift)
            m_bookmarks.SetCurrentRowSelected(true);
    };
    const int page = std::max(1, VisibleRowCount());
    switch (key) {
    case Qt::Key_Up:
        navigate([&] { moveRecords(-1); });
        return;
    case Qt::Key_Down:
        navigate([&] { moveRecords(1); });
        return;
    case Qt::Key_PageUp:
        navigate([&] { moveRecords(-page); });
        return;
    case Qt::Key_PageDown:
        navigate([&] { moveRecords(page); });
        return;
    case Qt::Key_Home:
    case Qt::Key_End:
        if (ctrl) {
            navigate([&] { moveToRecord(key == Qt::Key_Home ? 1 : recordCount()); });
            return;
        }
        break;
    case Qt::Key_Escape:
        if ((m_dbOptions & dgEditing) && editing()) {
            RunDataOperation(this, "Cancel", [&] { m_dataSet->Cancel(); });
            InvalidateGrid();
            return;
        }
        break;
    default:
        break;
    }
    TTCustomGrid::keyPressEvent(event);
}

void TTCustomDBGrid::focusInEvent(QFocusEvent* event)
{
    TTCustomGrid::focusInEvent(event);
    if (OnEnter)
        RunHandler(this, "OnEnter", [&] { OnEnter(this); });
}

void TTCustomDBGrid::focusOutEvent(QFocusEvent* event)
{
    TTCustomGrid::focusOutEvent(event);
    if (OnExit)
        RunHandler(this, "OnExit", [&] { OnExit(this); });
}

void TTCustomDBGrid::changeEvent(QEvent* event)
{
    TTCustomGrid::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        LayoutChanged();
    else if (event->type() == QEvent::EnabledChange)
        InvalidateGrid();
}
