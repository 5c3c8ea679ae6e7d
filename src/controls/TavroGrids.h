#pragma once
// TTCustomGrid: the owner-drawn grid base of the data grid. Cells in columns
// and rows, fixed (title) rows and columns, grid lines, the current cell and
// its selection, keyboard, mouse and wheel, scroll bars, column sizing with
// the mouse, and an in-place editor. It keeps the classic grid's model:
//
// Geometry. A cell is ColWidths(c) x RowHeights(r) pixels; a grid line of
// GridLineWidth follows it on the right (when a vertical line option is set)
// and below (when a horizontal one is). A column or row of size -1 is hidden
// (no cell, no line). Fixed columns and rows stay; the others scroll from
// LeftCol and TopRow, which never go so far that space is left empty.
//
// Painting, in four areas (fixed by fixed, scrolling columns by fixed rows,
// fixed columns by scrolling rows, the data area): each is first filled with
// its background (FixedColor, or Color for the data area); a line whose
// option is set is drawn in the area's line colour (black for the fixed
// columns and the corner, ColorLines over the scrolling columns); a line
// whose option is not set shows the background. Then, for every visible cell
// (the current one skipped while the editor shows on it), with DefaultDrawing
// the canvas takes Font and FontColor and the cell is filled: selected cells
// (not the focused one unless goDrawFocusSelected or goRowSelect) with
// ColorSelectedCell and ColorSelectedFont, the others with their area's
// background; then DrawCell runs. With DefaultDrawing fixed cells get raised
// edges (both fixed line options set) and the focused cell a focus rectangle
// (the whole row with goRowSelect).
//
// Colours are TColor numbers (red in the low byte). Setting one of the three
// selection and line colours to a new value repaints the grid at once; the
// same value changes nothing.
//
// Touch: a press is a left click (Qt turns a touch into mouse events).
#include "controls/TouchPainting.h"

#include <QAbstractScrollArea>
#include <QFlags>
#include <QLineEdit>

#include <vector>

class QPainter;
class TTCustomGrid;

// The drawing surface handed to DrawCell and to the screens' drawing events:
// brush and font as the classic canvas has them, over a QPainter.
class TGridCanvas {
public:
    explicit TGridCanvas(QPainter& painter) : m_painter(painter) {}

    TColor BrushColor = 0xFFFFFF;
    TColor FontColor = 0;
    QFont Font;

    // Fills the rectangle with BrushColor.
    void FillRect(const QRect& rect);
    // Fills rect with BrushColor and writes text in Font and FontColor with
    // its top-left at (x, y), clipped to rect.
    void TextRect(const QRect& rect, int x, int y, const QString& text);
    int TextWidth(const QString& text) const;
    // For lines and marks of the screen's own (the pen is the painter's).
    QPainter& Painter() { return m_painter; }

private:
    QPainter& m_painter;
};

// The editor shown over the current cell; Enter keeps its text, Escape
// brings the cell's text back, Up and Down go to the grid, and losing the
// focus to another control keeps the text as Enter does.
class TInplaceEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TInplaceEdit(TTCustomGrid* grid);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    TTCustomGrid* m_grid;
};

class TTCustomGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum TGridOption {
        goFixedVertLine = 0x1,
        goFixedHorzLine = 0x2,
        goVertLine = 0x4,
        goHorzLine = 0x8,
        goRangeSelect = 0x10,
        goDrawFocusSelected = 0x20,
        goRowSizing = 0x40,
        goColSizing = 0x80,
        goRowMoving = 0x100,
        goColMoving = 0x200,
        goEditing = 0x400,
        goTabs = 0x800,
        goRowSelect = 0x1000,
        goAlwaysShowEditor = 0x2000,
        goThumbTracking = 0x4000,
    };
    Q_DECLARE_FLAGS(TGridOptions, TGridOption)
    enum TGridDrawStateFlag { gdSelected = 0x1, gdFocused = 0x2, gdFixed = 0x4 };
    Q_DECLARE_FLAGS(TGridDrawState, TGridDrawStateFlag)
    enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
    enum TBorderStyle { bsNone, bsSingle };

    struct TGridCoord {
        int X = -1;
        int Y = -1;
    };
    // Inclusive: Left..Right, Top..Bottom.
    struct TGridRect {
        int Left = 0;
        int Top = 0;
        int Right = 0;
        int Bottom = 0;
        bool Contains(int col, int row) const { return col >= Left && col <= Right && row >= Top && row <= Bottom; }
    };

    explicit TTCustomGrid(QWidget* parent = nullptr);
    ~TTCustomGrid() override;

    // Colours
    TColor Color() const { return m_color; }
    void SetColor(TColor c);
    TColor FixedColor() const { return m_fixedColor; }
    void SetFixedColor(TColor c);
    TColor FontColor() const { return m_fontColor; }
    void SetFontColor(TColor c);
    TColor ColorSelectedCell() const { return m_colorSelectedCell; }
    void SetColorSelectedCell(TColor c);
    TColor ColorSelectedFont() const { return m_colorSelectedFont; }
    void SetColorSelectedFont(TColor c);
    TColor ColorLines() const { return m_colorLines; }
    void SetColorLines(TColor c);

    // Layout
    int ColCount() const { return int(m_colWidths.size()); }
    void SetColCount(int count);
    int RowCount() const { return int(m_rowHeights.size()); }
    void SetRowCount(int count);
    int FixedCols() const { return m_fixedCols; }
    void SetFixedCols(int count);
    int FixedRows() const { return m_fixedRows; }
    void SetFixedRows(int count);
    int DefaultColWidth() const { return m_defaultColWidth; }
    void SetDefaultColWidth(int width); // every column takes it
    int DefaultRowHeight() const { return m_defaultRowHeight; }
    void SetDefaultRowHeight(int height); // every row takes it
    int ColWidths(int col) const;
    void SetColWidths(int col, int width);
    int RowHeights(int row) const;
    void SetRowHeights(int row, int height);
    int GridLineWidth() const { return m_gridLineWidth; }
    void SetGridLineWidth(int width);
    TGridOptions Options() const { return m_options; }
    void SetOptions(TGridOptions options);
    TScrollStyle ScrollBars() const { return m_scrollBars; }
    void SetScrollBars(TScrollStyle style);
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TBorderStyle style);
    bool DefaultDrawing() const { return m_defaultDrawing; }
    void SetDefaultDrawing(bool on);

    // Current cell and view
    int Col() const { return m_col; }
    void SetCol(int col); // through SelectCell, as a click would
    int Row() const { return m_row; }
    void SetRow(int row);
    int TopRow() const { return m_topRow; }
    void SetTopRow(int row);
    int LeftCol() const { return m_leftCol; }
    void SetLeftCol(int col);
    TGridRect Selection() const;
    int VisibleColCount() const; // scrolling columns wholly in view
    int VisibleRowCount() const; // scrolling rows wholly in view
    // Viewport coordinates of a cell in view; empty when it is not in view.
    QRect CellRect(int col, int row) const;
    // The cell under a viewport point; (-1, -1) outside every cell.
    TGridCoord MouseCoord(int x, int y) const;

    // In-place editor
    bool EditorMode() const;
    void SetEditorMode(bool on);
    TInplaceEdit* InplaceEditor() const { return m_editor; }

    // The canvas while the grid paints; null otherwise.
    TGridCanvas* Canvas() const { return m_canvas; }

    void InvalidateCell(int col, int row);
    void InvalidateGrid();

protected:
    virtual void DrawCell(int ACol, int ARow, const QRect& ARect, TGridDrawState AState) = 0;
    // Whether the cell may become current; true by default.
    virtual bool SelectCell(int ACol, int ARow);
    virtual void ColWidthsChanged() {}
    virtual bool CanEditShow() const;
    virtual TInplaceEdit* CreateEditor();
    virtual QString GetEditText(int ACol, int ARow);
    virtual void SetEditText(int ACol, int ARow, const QString& value);
    // The editor's Enter; the base keeps the text and hides the editor.
    virtual void EditorAccepted();
    // The editor's Escape; the base shows the cell's text again and hides it.
    virtual void EditorCancelled();
    // Sets the vertical scroll bar; the base counts rows.
    virtual void UpdateScrollBar();
    // A user action on the vertical scroll bar (QAbstractSlider::SliderAction).
    virtual void VerticalScrollAction(int action);
    // One notch of the wheel: the current row moves by one.
    virtual void DoMouseWheelDown();
    virtual void DoMouseWheelUp();

    // Makes (col, row) the current cell without asking SelectCell; with
    // moveAnchor the selection shrinks to it, with show it is scrolled into view.
    void MoveColRow(int col, int row, bool moveAnchor, bool show);
    // Asks SelectCell, then moves there.
    void FocusCell(int col, int row, bool moveAnchor);
    void ShowEditor();
    void HideEditor();
    // The scroll bars follow the layout; also the hook's vertical bar.
    void UpdateScrollRange();
    // Top row and left column so that the last row and column end in view.
    int MaxTopRow() const;
    int MaxLeftCol() const;
    // A column is being sized with the mouse.
    bool Sizing() const { return m_sizingCol >= 0; }
    // Draws a raised inner edge (light top-left, shadow bottom-right).
    static void DrawRaisedEdge(QPainter& p, const QRect& rect, bool topLeft, bool bottomRight);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    friend class TInplaceEdit;
    struct Span {
        int index;
        int pos;
        int size;
    };

    int vertLineWidth() const;
    int horzLineWidth() const;
    std::vector<Span> colSpans() const;
    std::vector<Span> rowSpans() const;
    // Spans of fixed and scrolling items: sizes, first scrolling item, extent.
    static std::vector<Span> spans(const std::vector<int>& sizes, int fixed, int first, int line, int limit);
    int fixedWidth() const;
    int fixedHeight() const;
    int fullyVisible(const std::vector<int>& sizes, int first, int line, int room) const;
    int maxFirst(const std::vector<int>& sizes, int fixed, int line, int room) const;
    void paintGrid(QPainter& p);
    void paintArea(QPainter& p, const std::vector<Span>& cols, const std::vector<Span>& rows, TColor background,
                   TColor lineColor, bool vert, bool horz);
    void paintCells(QPainter& p, const std::vector<Span>& cols, const std::vector<Span>& rows);
    void repaintNow();
    void clampCurrent();
    void scrollIntoView(int col, int row);
    void placeEditor();
    void moveBy(int dCol, int dRow);
    int sizingColumnAt(QPoint pos) const;

    TColor m_color = 0xFFFFFF;       // the window colour
    TColor m_fixedColor = 0xF0F0F0;  // the button face
    TColor m_fontColor = 0x000000;
    TColor m_colorSelectedCell = clNavy;
    TColor m_colorSelectedFont = clWhite;
    TColor m_colorLines = clGray;

    std::vector<int> m_colWidths;
    std::vector<int> m_rowHeights;
    int m_fixedCols = 1;
    int m_fixedRows = 1;
    int m_defaultColWidth = 64;
    int m_defaultRowHeight = 24;
    int m_gridLineWidth = 1;
    TGridOptions m_options;
    TScrollStyle m_scrollBars = ssBoth;
    TBorderStyle m_borderStyle = bsSingle;
    bool m_defaultDrawing = true;

    int m_col = 1;
    int m_row = 1;
    int m_anchorCol = 1;
    int m_anchorRow = 1;
    int m_topRow = 1;
    int m_leftCol = 1;

    TInplaceEdit* m_editor = nullptr;
    bool m_editorShowing = false;
    TGridCanvas* m_canvas = nullptr;
    int m_wheelRest = 0;
    int m_sizingCol = -1;   // the column being sized with the mouse
    int m_sizingOrigin = 0; // its left edge in viewport coordinates
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TTCustomGrid::TGridOptions)
Q_DECLARE_OPERATORS_FOR_FLAGS(TTCustomGrid::TGridDrawState)
