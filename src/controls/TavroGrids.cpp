#include "controls/TavroGrids.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr TColor clBtnHighlight = clWhite;
constexpr TColor clBtnShadow = clGray;
constexpr int WheelNotch = 120;
constexpr int SizingZone = 3; // pixels either side of a column's right edge

} // namespace

// ---- TGridCanvas

void TGridCanvas::FillRect(const QRect& rect)
{
    m_painter.fillRect(rect, ToQColor(BrushColor));
}

void TGridCanvas::TextRect(const QRect& rect, int x, int y, const QString& text)
{
    FillRect(rect);
    if (text.isEmpty())
        return;
    m_painter.save();
    m_painter.setClipRect(rect, Qt::IntersectClip);
    m_painter.setFont(Font);
    m_painter.setPen(ToQColor(FontColor));
    m_painter.drawText(x, y + QFontMetrics(Font).ascent(), text);
    m_painter.restore();
}

int TGridCanvas::TextWidth(const QString& text) const
{
    return QFontMetrics(Font).horizontalAdvance(text);
}

// ---- TInplaceEdit

TInplaceEdit::TInplaceEdit(TTCustomGrid* grid) : QLineEdit(grid->viewport()), m_grid(grid)
{
    setFrame(false);
    hide();
    connect(this, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_grid->SetEditText(m_grid->Col(), m_grid->Row(), text); });
}

void TInplaceEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_grid->EditorAccepted();
        return;
    case Qt::Key_Escape:
        m_grid->EditorCancelled();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        m_grid->keyPressEvent(event);
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void TInplaceEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    const bool windowChange = event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
    if (!windowChange && m_grid->EditorMode())
        m_grid->EditorAccepted();
}

// ---- TTCustomGrid: construction and properties

TTCustomGrid::TTCustomGrid(QWidget* parent)
    : QAbstractScrollArea(parent),
      m_options(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect)
{
    m_colWidths.assign(5, m_defaultColWidth);
    m_rowHeights.assign(5, m_defaultRowHeight);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    SetBorderStyle(bsSingle);
    connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int) { SetLeftCol(m_fixedCols + horizontalScrollBar()->sliderPosition()); });
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int action) { VerticalScrollAction(action); });
    UpdateScrollRange();
}

TTCustomGrid::~TTCustomGrid() = default;

void TTCustomGrid::SetColor(TColor c)
{
    m_color = c;
    InvalidateGrid();
}

void TTCustomGrid::SetFixedColor(TColor c)
{
    m_fixedColor = c;
    InvalidateGrid();
}

void TTCustomGrid::SetFontColor(TColor c)
{
    m_fontColor = c;
    InvalidateGrid();
}

void TTCustomGrid::SetColorSelectedCell(TColor c)
{
    if (c == m_colorSelectedCell)
        return;
    m_colorSelectedCell = c;
    repaintNow();
}

void TTCustomGrid::SetColorSelectedFont(TColor c)
{
    if (c == m_colorSelectedFont)
        return;
    m_colorSelectedFont = c;
    repaintNow();
}

void TTCustomGrid::SetColorLines(TColor c)
{
    if (c == m_colorLines)
        return;
    m_colorLines = c;
    repaintNow();
}

void TTCustomGrid::repaintNow()
{
    viewport()->repaint();
}

void TTCustomGrid::SetColCount(int count)
{
    count = std::max(count, 1);
    m_colWidths.resize(std::size_t(count), m_defaultColWidth);
    m_fixedCols = std::min(m_fixedCols, count - 1);
    clampCurrent();
}

void TTCustomGrid::SetRowCount(int count)
{
    count = std::max(count, 1);
    m_rowHeights.resize(std::size_t(count), m_defaultRowHeight);
    m_fixedRows = std::min(m_fixedRows, count - 1);
    clampCurrent();
}

void TTCustomGrid::SetFixedCols(int count)
{
    m_fixedCols = std::clamp(count, 0, ColCount() - 1);
    clampCurrent();
}

void TTCustomGrid::SetFixedRows(int count)
{
    m_fixedRows = std::clamp(count, 0, RowCount() - 1);
    clampCurrent();
}

void TTCustomGrid::SetDefaultColWidth(int width)
{
    m_defaultColWidth = width;
    std::fill(m_colWidths.begin(), m_colWidths.end(), width);
    clampCurrent();
}

void TTCustomGrid::SetDefaultRowHeight(int height)
{
    m_defaultRowHeight = height;
    std::fill(m_rowHeights.begin(), m_rowHeights.end(), height);
    clampCurrent();
}

int TTCustomGrid::ColWidths(int col) const
{
    return col >= 0 && col < ColCount() ? m_colWidths[std::size_t(col)] : m_defaultColWidth;
}

void TTCustomGrid::SetColWidths(int col, int width)
{
    if (col < 0 || col >= ColCount() || m_colWidths[std::size_t(col)] == width)
        return;
    m_colWidths[std::size_t(col)] = width;
    clampCurrent();
}

int TTCustomGrid::RowHeights(int row) const
{
    return row >= 0 && row < RowCount() ? m_rowHeights[std::size_t(row)] : m_defaultRowHeight;
}

void TTCustomGrid::SetRowHeights(int row, int height)
{
    if (row < 0 || row >= RowCount() || m_rowHeights[std::size_t(row)] == height)
        return;
    m_rowHeights[std::size_t(row)] = height;
    clampCurrent();
}

void TTCustomGrid::SetGridLineWidth(int width)
{
    m_gridLineWidth = std::max(width, 0);
    clampCurrent();
}

void TTCustomGrid::SetOptions(TGridOptions options)
{
    if (options == m_options)
        return;
    m_options = options;
    if (!CanEditShow())
        HideEditor();
    clampCurrent();
}

void TTCustomGrid::SetScrollBars(TScrollStyle style)
{
    m_scrollBars = style;
    UpdateScrollRange();
}

void TTCustomGrid::SetBorderStyle(TBorderStyle style)
{
    m_borderStyle = style;
    if (style == bsSingle) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(2);
    } else {
        setFrameStyle(QFrame::NoFrame);
    }
    InvalidateGrid();
}

void TTCustomGrid::SetDefaultDrawing(bool on)
{
    m_defaultDrawing = on;
    InvalidateGrid();
}

// ---- Geometry

int TTCustomGrid::vertLineWidth() const
{
    return m_options & (goFixedVertLine | goVertLine) ? m_gridLineWidth : 0;
}

int TTCustomGrid::horzLineWidth() const
{
    return m_options & (goFixedHorzLine | goHorzLine) ? m_gridLineWidth : 0;
}

std::vector<TTCustomGrid::Span> TTCustomGrid::spans(const std::vector<int>& sizes, int fixed, int first, int line,
                                                    int limit)
{
    std::vector<Span> out;
    int pos = 0;
    const int count = int(sizes.size());
    for (int i = 0; i < fixed && i < count; ++i) {
        if (sizes[std::size_t(i)] < 0)
            continue;
        out.push_back({i, pos, sizes[std::size_t(i)]});
        pos += sizes[std::size_t(i)] + line;
    }
    for (int i = std::max(first, fixed); i < count && pos < limit; ++i) {
        if (sizes[std::size_t(i)] < 0)
            continue;
        out.push_back({i, pos, sizes[std::size_t(i)]});
        pos += sizes[std::size_t(i)] + line;
    }
    return out;
}

std::vector<TTCustomGrid::Span> TTCustomGrid::colSpans() const
{
    return spans(m_colWidths, m_fixedCols, m_leftCol, vertLineWidth(), viewport()->width());
}

std::vector<TTCustomGrid::Span> TTCustomGrid::rowSpans() const
{
    return spans(m_rowHeights, m_fixedRows, m_topRow, horzLineWidth(), viewport()->height());
}

int TTCustomGrid::fixedWidth() const
{
    int w = 0;
    for (int i = 0; i < m_fixedCols; ++i)
        if (m_colWidths[std::size_t(i)] >= 0)
            w += m_colWidths[std::size_t(i)] + vertLineWidth();
    return w;
}

int TTCustomGrid::fixedHeight() const
{
    int h = 0;
    for (int i = 0; i < m_fixedRows; ++i)
        if (m_rowHeights[std::size_t(i)] >= 0)
            h += m_rowHeights[std::size_t(i)] + horzLineWidth();
    return h;
}

int TTCustomGrid::fullyVisible(const std::vector<int>& sizes, int first, int line, int room) const
{
    int n = 0;
    int pos = 0;
    for (int i = first; i < int(sizes.size()); ++i) {
        const int size = sizes[std::size_t(i)];
        if (size < 0)
            continue;
        if (pos + size > room)
            break;
        pos += size + line;
        ++n;
    }
    return n;
}

int TTCustomGrid::maxFirst(const std::vector<int>& sizes, int fixed, int line, int room) const
{
    int first = int(sizes.size()) - 1;
    if (first < fixed)
        return fixed;
    int used = 0;
    for (int i = first; i >= fixed; --i) {
        const int size = sizes[std::size_t(i)];
        if (size < 0) {
            first = i;
            continue;
        }
        if (used + size > room && used > 0)
            break;
        used += size + line;
        first = i;
    }
    return first;
}

int TTCustomGrid::MaxTopRow() const
{
    return maxFirst(m_rowHeights, m_fixedRows, horzLineWidth(), viewport()->height() - fixedHeight());
}

int TTCustomGrid::MaxLeftCol() const
{
    return maxFirst(m_colWidths, m_fixedCols, vertLineWidth(), viewport()->width() - fixedWidth());
}

int TTCustomGrid::VisibleColCount() const
{
    return fullyVisible(m_colWidths, m_leftCol, vertLineWidth(), viewport()->width() - fixedWidth());
}

int TTCustomGrid::VisibleRowCount() const
{
    return fullyVisible(m_rowHeights, m_topRow, horzLineWidth(), viewport()->height() - fixedHeight());
}

QRect TTCustomGrid::CellRect(int col, int row) const
{
    QRect x;
    QRect y;
    for (const Span& c : colSpans())
        if (c.index == col)
            x = QRect(c.pos, 0, c.size, 1);
    for (const Span& r : rowSpans())
        if (r.index == row)
            y = QRect(0, r.pos, 1, r.size);
    if (x.isNull() || y.isNull())
        return {};
    return QRect(x.left(), y.top(), x.width(), y.height());
}

TTCustomGrid::TGridCoord TTCustomGrid::MouseCoord(int x, int y) const
{
    TGridCoord cell;
    for (const Span& c : colSpans())
        if (x >= c.pos && x < c.pos + c.size + vertLineWidth())
            cell.X = c.index;
    for (const Span& r : rowSpans())
        if (y >= r.pos && y < r.pos + r.size + horzLineWidth())
            cell.Y = r.index;
    if (cell.X < 0 || cell.Y < 0)
        return {};
    return cell;
}

// ---- Current cell and view

TTCustomGrid::TGridRect TTCustomGrid::Selection() const
{
    TGridRect sel{std::min(m_anchorCol, m_col), std::min(m_anchorRow, m_row), std::max(m_anchorCol, m_col),
                  std::max(m_anchorRow, m_row)};
    if (m_options & goRowSelect) {
        sel.Left = m_fixedCols;
        sel.Right = ColCount() - 1;
    }
    return sel;
}

void TTCustomGrid::SetCol(int col)
{
    if (col != m_col)
        FocusCell(col, m_row, true);
}

void TTCustomGrid::SetRow(int row)
{
    if (row != m_row)
        FocusCell(m_col, row, true);
}

void TTCustomGrid::SetTopRow(int row)
{
    row = std::clamp(row, m_fixedRows, std::max(m_fixedRows, MaxTopRow()));
    if (row == m_topRow)
        return;
    m_topRow = row;
    placeEditor();
    UpdateScrollRange();
    InvalidateGrid();
}

void TTCustomGrid::SetLeftCol(int col)
{
    col = std::clamp(col, m_fixedCols, std::max(m_fixedCols, MaxLeftCol()));
    if (col == m_leftCol)
        return;
    m_leftCol = col;
    placeEditor();
    UpdateScrollRange();
    InvalidateGrid();
}

void TTCustomGrid::clampCurrent()
{
    const int lastCol = ColCount() - 1;
    const int lastRow = RowCount() - 1;
    m_col = std::clamp(m_col, std::min(m_fixedCols, lastCol), lastCol);
    m_row = std::clamp(m_row, std::min(m_fixedRows, lastRow), lastRow);
    m_anchorCol = std::clamp(m_anchorCol, std::min(m_fixedCols, lastCol), lastCol);
    m_anchorRow = std::clamp(m_anchorRow, std::min(m_fixedRows, lastRow), lastRow);
    m_topRow = std::clamp(m_topRow, m_fixedRows, std::max(m_fixedRows, MaxTopRow()));
    m_leftCol = std::clamp(m_leftCol, m_fixedCols, std::max(m_fixedCols, MaxLeftCol()));
    placeEditor();
    UpdateScrollRange();
    InvalidateGrid();
}

void TTCustomGrid::scrollIntoView(int col, int row)
{
    if (!isVisible())
        return; // the viewport has no size yet; showing scrolls
    int top = m_topRow;
    if (row >= m_fixedRows) {
        if (row < top)
            top = row;
        else
            while (top < row && fullyVisible(m_rowHeights, top, horzLineWidth(), viewport()->height() - fixedHeight())
                                    < row - top + 1)
                ++top;
    }
    int left = m_leftCol;
    if (col >= m_fixedCols && !(m_options & goRowSelect)) {
        if (col < left)
            left = col;
        else
            while (left < col && fullyVisible(m_colWidths, left, vertLineWidth(), viewport()->width() - fixedWidth())
                                     < col - left + 1)
                ++left;
    }
    SetTopRow(top);
    SetLeftCol(left);
}

void TTCustomGrid::MoveColRow(int col, int row, bool moveAnchor, bool show)
{
    const int lastCol = ColCount() - 1;
    const int lastRow = RowCount() - 1;
    col = std::clamp(col, std::min(m_fixedCols, lastCol), lastCol);
    row = std::clamp(row, std::min(m_fixedRows, lastRow), lastRow);
    const bool moved = col != m_col || row != m_row;
    if (moved && m_editorShowing)
        HideEditor();
    m_col = col;
    m_row = row;
    if (moveAnchor) {
        m_anchorCol = col;
        m_anchorRow = row;
    }
    if (show)
        scrollIntoView(col, row);
    InvalidateGrid();
}

void TTCustomGrid::FocusCell(int col, int row, bool moveAnchor)
{
    if (SelectCell(col, row))
        MoveColRow(col, row, moveAnchor, true);
}

bool TTCustomGrid::SelectCell(int, int)
{
    return true;
}

void TTCustomGrid::moveBy(int dCol, int dRow)
{
    FocusCell(m_col + dCol, m_row + dRow, true);
}

void TTCustomGrid::InvalidateCell(int col, int row)
{
    const QRect r = CellRect(col, row);
    if (!r.isEmpty())
        viewport()->update(r);
}

void TTCustomGrid::InvalidateGrid()
{
    viewport()->update();
}

// ---- Scroll bars

void TTCustomGrid::UpdateScrollRange()
{
    QScrollBar* bar = horizontalScrollBar();
    if (m_scrollBars == ssHorizontal || m_scrollBars == ssBoth) {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        bar->setRange(0, std::max(0, MaxLeftCol() - m_fixedCols));
        bar->setPageStep(std::max(1, VisibleColCount()));
        bar->setValue(m_leftCol - m_fixedCols);
    } else {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    UpdateScrollBar();
}

void TTCustomGrid::UpdateScrollBar()
{
    QScrollBar* bar = verticalScrollBar();
    if (m_scrollBars == ssVertical || m_scrollBars == ssBoth) {
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        bar->setRange(0, std::max(0, MaxTopRow() - m_fixedRows));
        bar->setPageStep(std::max(1, VisibleRowCount()));
        bar->setValue(m_topRow - m_fixedRows);
    } else {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
}

void TTCustomGrid::VerticalScrollAction(int)
{
    SetTopRow(m_fixedRows + verticalScrollBar()->sliderPosition());
}

void TTCustomGrid::scrollContentsBy(int, int)
{
    // The view follows TopRow and LeftCol, which the bars' actions set.
}

// ---- Editor

bool TTCustomGrid::CanEditShow() const
{
    return (m_options & goEditing) && !(m_options & goRowSelect) && m_col >= m_fixedCols && m_row >= m_fixedRows;
}

TInplaceEdit* TTCustomGrid::CreateEditor()
{
    return new TInplaceEdit(this);
}

QString TTCustomGrid::GetEditText(int, int)
{
    return {};
}

void TTCustomGrid::SetEditText(int, int, const QString&) {}

bool TTCustomGrid::EditorMode() const
{
    return m_editorShowing;
}

void TTCustomGrid::SetEditorMode(bool on)
{
    if (on)
        ShowEditor();
    else
        HideEditor();
}

void TTCustomGrid::ShowEditor()
{
    if (!CanEditShow())
        return;
    if (!m_editor) {
        m_editor = CreateEditor();
        m_editor->setFont(font());
    }
    m_editorShowing = true;
    m_editor->setText(GetEditText(m_col, m_row));
    placeEditor();
    m_editor->setFocus(Qt::OtherFocusReason);
    m_editor->selectAll();
    InvalidateCell(m_col, m_row);
}

void TTCustomGrid::HideEditor()
{
    if (!m_editorShowing)
        return;
    m_editorShowing = false;
    const bool hadFocus = m_editor->hasFocus();
    m_editor->hide();
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
    InvalidateGrid();
}

void TTCustomGrid::EditorAccepted()
{
    HideEditor();
}

void TTCustomGrid::EditorCancelled()
{
    m_editor->setText(GetEditText(m_col, m_row));
    HideEditor();
}

void TTCustomGrid::placeEditor()
{
    if (!m_editor || !m_editorShowing)
        return;
    const QRect r = CellRect(m_col, m_row);
    if (r.isEmpty()) {
        m_editor->hide();
        return;
    }
    m_editor->setGeometry(r);
    m_editor->show();
}

// ---- Painting

void TTCustomGrid::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    TGridCanvas canvas(p);
    canvas.Font = font();
    m_canvas = &canvas;
    paintGrid(p);
    m_canvas = nullptr;
}

void TTCustomGrid::paintGrid(QPainter& p)
{
    p.fillRect(viewport()->rect(), ToQColor(m_color));
    const std::vector<Span> cols = colSpans();
    const std::vector<Span> rows = rowSpans();
    const auto fixedEnd = [](const std::vector<Span>& s, int fixed) {
        return std::find_if(s.begin(), s.end(), [fixed](const Span& x) { return x.index >= fixed; });
    };
    const auto colSplit = fixedEnd(cols, m_fixedCols);
    const auto rowSplit = fixedEnd(rows, m_fixedRows);
    const std::vector<Span> fixedCols(cols.begin(), colSplit), scrollCols(colSplit, cols.end());
    const std::vector<Span> fixedRows(rows.begin(), rowSplit), scrollRows(rowSplit, rows.end());

    const bool fixedVert = m_options & goFixedVertLine;
    const bool fixedHorz = m_options & goFixedHorzLine;
    paintArea(p, fixedCols, fixedRows, m_fixedColor, clBlack, fixedVert, fixedHorz);
    paintArea(p, scrollCols, fixedRows, m_fixedColor, m_colorLines, fixedVert, fixedHorz);
    paintArea(p, fixedCols, scrollRows, m_fixedColor, clBlack, fixedVert, fixedHorz);
    paintArea(p, scrollCols, scrollRows, m_color, m_colorLines, m_options & goVertLine, m_options & goHorzLine);
    paintCells(p, cols, rows);

    if (m_defaultDrawing && (m_options & goRowSelect) && hasFocus() && !scrollCols.empty()) {
        const QRect row = CellRect(scrollCols.front().index, m_row);
        if (!row.isEmpty()) {
            const Span& last = scrollCols.back();
            QStyleOptionFocusRect option;
            option.initFrom(this);
            option.rect = QRect(row.left(), row.top(), last.pos + last.size - row.left(), row.height());
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
        }
    }
}

void TTCustomGrid::paintArea(QPainter& p, const std::vector<Span>& cols, const std::vector<Span>& rows,
                             TColor background, TColor lineColor, bool vert, bool horz)
{
    if (cols.empty() || rows.empty())
        return;
    const int vw = vertLineWidth();
    const int hw = horzLineWidth();
    const int x0 = cols.front().pos;
    const int x1 = cols.back().pos + cols.back().size + vw;
    const int y0 = rows.front().pos;
    const int y1 = rows.back().pos + rows.back().size + hw;
    p.fillRect(QRect(x0, y0, x1 - x0, y1 - y0), ToQColor(background));
    const QColor line = ToQColor(lineColor);
    if (vert && vw > 0)
        for (const Span& c : cols)
            p.fillRect(QRect(c.pos + c.size, y0, vw, y1 - y0), line);
    if (horz && hw > 0)
        for (const Span& r : rows)
            p.fillRect(QRect(x0, r.pos + r.size, x1 - x0, hw), line);
}

void TTCustomGrid::paintCells(QPainter& p, const std::vector<Span>& cols, const std::vector<Span>& rows)
{
    const TGridRect sel = Selection();
    const bool active = hasFocus() || (m_editor && m_editor->hasFocus());
    const bool bothFixedLines = (m_options & goFixedVertLine) && (m_options & goFixedHorzLine);
    for (const Span& r : rows) {
        for (const Span& c : cols) {
            if (m_editorShowing && c.index == m_col && r.index == m_row)
                continue;
            const QRect rect(c.pos, r.pos, c.size, r.size);
            if (rect.isEmpty())
                continue;
            TGridDrawState state;
            const bool fixed = c.index < m_fixedCols || r.index < m_fixedRows;
            if (fixed) {
                state |= gdFixed;
            } else {
                if (sel.Contains(c.index, r.index))
                    state |= gdSelected;
                if (c.index == m_col && r.index == m_row && active)
                    state |= gdFocused;
            }
            if (m_defaultDrawing) {
                m_canvas->Font = font();
                m_canvas->FontColor = m_fontColor;
                const bool highlight = (state & gdSelected)
                    && (!(state & gdFocused) || (m_options & (goDrawFocusSelected | goRowSelect)));
                if (highlight) {
                    m_canvas->BrushColor = m_colorSelectedCell;
                    m_canvas->FontColor = m_colorSelectedFont;
                } else {
                    m_canvas->BrushColor = fixed ? m_fixedColor : m_color;
                }
                m_canvas->FillRect(rect);
            }
            p.save();
            DrawCell(c.index, r.index, rect, state);
            p.restore();
            if (!m_defaultDrawing)
                continue;
            if (fixed && bothFixedLines)
                DrawRaisedEdge(p, rect, true, true);
            const bool editorAlways = (m_options & goEditing) && (m_options & goAlwaysShowEditor);
            if ((state & gdFocused) && !editorAlways && !(m_options & goRowSelect)) {
                QStyleOptionFocusRect option;
                option.initFrom(this);
                option.rect = rect;
                style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
            }
        }
    }
}

void TTCustomGrid::DrawRaisedEdge(QPainter& p, const QRect& rect, bool topLeft, bool bottomRight)
{
    if (bottomRight) {
        p.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), ToQColor(clBtnShadow));
        p.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), ToQColor(clBtnShadow));
    }
    if (topLeft) {
        p.fillRect(QRect(rect.left(), rect.top(), 1, rect.height() - 1), ToQColor(clBtnHighlight));
        p.fillRect(QRect(rect.left(), rect.top(), rect.width() - 1, 1), ToQColor(clBtnHighlight));
    }
}

// ---- Input

void TTCustomGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    clampCurrent();
    scrollIntoView(m_col, m_row);
}

void TTCustomGrid::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    clampCurrent();
    scrollIntoView(m_col, m_row);
}

int TTCustomGrid::sizingColumnAt(QPoint pos) const
{
    if (!(m_options & goColSizing) || pos.y() >= fixedHeight())
        return -1;
    for (const Span& c : colSpans()) {
        if (c.index < m_fixedCols)
            continue;
        const int edge = c.pos + c.size;
        if (std::abs(pos.x() - edge) <= SizingZone)
            return c.index;
    }
    return -1;
}

void TTCustomGrid::mousePressEvent(QMouseEvent* event)
{
    if (focusPolicy() & Qt::ClickFocus)
        setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    m_sizingCol = sizingColumnAt(pos);
    if (m_sizingCol >= 0) {
        m_sizingOrigin = CellRect(m_sizingCol, 0).left();
        return;
    }
    const TGridCoord cell = MouseCoord(pos.x(), pos.y());
    if (cell.X < m_fixedCols || cell.Y < m_fixedRows)
        return;
    if (cell.X == m_col && cell.Y == m_row && (m_options & goEditing)) {
        ShowEditor();
        return;
    }
    const bool extend = (event->modifiers() & Qt::ShiftModifier) && (m_options & goRangeSelect);
    FocusCell(cell.X, cell.Y, !extend);
}

void TTCustomGrid::mouseMoveEvent(QMouseEvent* event)
{
    if (m_sizingCol < 0)
        return;
    SetColWidths(m_sizingCol, std::max(0, int(event->position().x()) - m_sizingOrigin));
}

void TTCustomGrid::mouseReleaseEvent(QMouseEvent*)
{
    if (m_sizingCol < 0)
        return;
    m_sizingCol = -1;
    ColWidthsChanged();
}

void TTCustomGrid::wheelEvent(QWheelEvent* event)
{
    m_wheelRest += event->angleDelta().y();
    while (m_wheelRest >= WheelNotch) {
        m_wheelRest -= WheelNotch;
        DoMouseWheelUp();
    }
    while (m_wheelRest <= -WheelNotch) {
        m_wheelRest += WheelNotch;
        DoMouseWheelDown();
    }
    event->accept();
}

void TTCustomGrid::DoMouseWheelDown()
{
    moveBy(0, 1);
}

void TTCustomGrid::DoMouseWheelUp()
{
    if (m_row > m_fixedRows)
        moveBy(0, -1);
}

void TTCustomGrid::keyPressEvent(QKeyEvent* event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const int page = std::max(1, VisibleRowCount());
    switch (event->key()) {
    case Qt::Key_Up:
        if (m_row > m_fixedRows)
            moveBy(0, -1);
        return;
    case Qt::Key_Down:
        moveBy(0, 1);
        return;
    case Qt::Key_PageUp:
        FocusCell(m_col, std::max(m_fixedRows, m_row - page), true);
        return;
    case Qt::Key_PageDown:
        moveBy(0, page);
        return;
    case Qt::Key_Left:
        if (m_options & goRowSelect)
            SetLeftCol(m_leftCol - 1);
        else if (m_col > m_fixedCols)
            moveBy(-1, 0);
        return;
    case Qt::Key_Right:
        if (m_options & goRowSelect)
            SetLeftCol(m_leftCol + 1);
        else
            moveBy(1, 0);
        return;
    case Qt::Key_Home:
        FocusCell(ctrl ? m_col : m_fixedCols, ctrl ? m_fixedRows : m_row, true);
        return;
    case Qt::Key_End:
        FocusCell(ctrl ? m_col : ColCount() - 1, ctrl ? RowCount() - 1 : m_row, true);
        return;
    case Qt::Key_Tab:
        if (m_options & goTabs) {
            moveBy(1, 0);
            return;
        }
        break;
    case Qt::Key_F2:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_options & goEditing) {
            SetEditorMode(!m_editorShowing);
            return;
        }
        break;
    default:
        if ((m_options & goEditing) && !event->text().isEmpty() && event->text().at(0).isPrint() && CanEditShow()) {
            ShowEditor();
            QApplication::sendEvent(m_editor, event);
            return;
        }
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void TTCustomGrid::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    InvalidateGrid();
}

void TTCustomGrid::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    InvalidateGrid();
}
