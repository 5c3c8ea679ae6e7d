// The grid base: geometry, the cell pass and its colours, the four line
// areas, repaint on colour changes, keys, SelectCell and column sizing.
#include "GridTestUtil.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

using namespace gridtest;

namespace {

// A grid that records DrawCell and draws nothing itself.
class RecordingGrid : public TTCustomGrid {
public:
    using TTCustomGrid::TTCustomGrid;
    // One DrawCell call. The rectangle is not kept, because the tests ask CellRect() for it.
    struct Call {
        int col, row;
        TGridDrawState state;
    };
    std::vector<Call> calls;
    // Row that SelectCell refuses. Rows count from 0, so -1 refuses none.
    int vetoRow = -1;
    int widthChanges = 0;

    // Finds the state passed for a cell in the recorded calls. A cell that was not drawn gives an
    // empty state, the same as one drawn without flags, so a check for a missing flag is
    // meaningful only for a visible cell.
    TGridDrawState stateOf(int col, int row) const
    {
        for (const Call& c : calls)
            if (c.col == col && c.row == row)
                return c.state;
        return {};
    }

protected:
    // Paints nothing, so the pixels the tests read come from the base class alone.
    void DrawCell(int ACol, int ARow, const QRect&, TGridDrawState AState) override
    {
        calls.push_back({ACol, ARow, AState});
    }
    bool SelectCell(int, int ARow) override { return ARow != vetoRow; }
    void ColWidthsChanged() override { ++widthChanges; }
};

// A shown, focused grid of known size. The host is declared before the grid that has it as parent:
// members are destroyed in reverse order, so the grid leaves its parent before the host goes and
// is not deleted twice.
struct ShownBase {
    ctl::Host host{QSize(420, 300)};
    RecordingGrid grid{host.get()};
    ShownBase()
    {
        grid.SetBorderStyle(TTCustomGrid::bsNone);
        grid.SetScrollBars(TTCustomGrid::ssNone);
        grid.SetColCount(5);
        grid.SetRowCount(20);
        // Five columns of 64 plus a line take 325 of the 330 pixels, which leaves a strip at the
        // right outside every cell. Five rows of 24 plus a line take exactly 125.
        grid.resize(330, 125); // 5 rows of 24 + lines
        grid.show();
        // Keyboard focus needs an active window, and the colour of the current cell depends on
        // focus.
        host.window->activateWindow();
        [[maybe_unused]] bool active = QTest::qWaitForWindowActive(host.get());
        grid.setFocus();
        ShownGrid::settle();
    }
    // Forgets earlier calls first, so that stateOf() describes this picture only.
    QImage shot()
    {
        grid.calls.clear();
        return ctl::shot(grid.viewport());
    }
    // Takes a new picture on each call and reads the cell's centre, away from the lines. Tests
    // call it before stateOf(), which then reads the calls of that last picture.
    QRgb fill(int col, int row)
    {
        const QRect r = grid.CellRect(col, row);
        return shot().pixel(r.center());
    }
};

} // namespace

TEST(GridBase, StartsWithTheClassicDefaults)
{
    RecordingGrid g;
    EXPECT_EQ(g.ColCount(), 5);
    EXPECT_EQ(g.RowCount(), 5);
    EXPECT_EQ(g.FixedCols(), 1);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.DefaultColWidth(), 64);
    EXPECT_EQ(g.DefaultRowHeight(), 24);
    EXPECT_EQ(g.GridLineWidth(), 1);
    EXPECT_EQ(g.ScrollBars(), TTCustomGrid::ssBoth);
    EXPECT_EQ(g.BorderStyle(), TTCustomGrid::bsSingle);
    EXPECT_TRUE(g.DefaultDrawing());
    EXPECT_EQ(g.Color(), clWhite);
    // In hex 0x800000, the same colour as the clNavy that the selection tests compare with.
    EXPECT_EQ(g.ColorSelectedCell(), 8388608);
    EXPECT_EQ(g.ColorSelectedFont(), clWhite);
    EXPECT_EQ(g.ColorLines(), 8421504);
    EXPECT_EQ(g.Options(), TTCustomGrid::goFixedVertLine | TTCustomGrid::goFixedHorzLine | TTCustomGrid::goVertLine
                               | TTCustomGrid::goHorzLine | TTCustomGrid::goRangeSelect);
}

TEST(GridBase, GeometryOfCellsAndLines)
{
    ShownBase b;
    EXPECT_EQ(b.grid.CellRect(0, 0), QRect(0, 0, 64, 24));
    // Column 2 starts after two columns of 64 + 1, at 130, and row 1 after one row of 24 + 1, at
    // 25.
    EXPECT_EQ(b.grid.CellRect(2, 1), QRect(130, 25, 64, 24)) << "each cell is followed by a line";
    // Counts scrolling rows only: five fit, and one of them is fixed.
    EXPECT_EQ(b.grid.VisibleRowCount(), 4);
    EXPECT_EQ(b.grid.VisibleColCount(), 4);
    const TTCustomGrid::TGridCoord c = b.grid.MouseCoord(140, 30);
    EXPECT_EQ(c.X, 2);
    EXPECT_EQ(c.Y, 1);
    EXPECT_EQ(b.grid.MouseCoord(329, 124).X, -1) << "outside every cell";

    // A width of -1 removes the line along with the cell, so column 2 moves up to 65, directly
    // behind column 0. A width of 0 still costs the line, hence 66 below.
    b.grid.SetColWidths(1, -1);
    EXPECT_TRUE(b.grid.CellRect(1, 1).isEmpty()) << "a hidden column has no cell";
    EXPECT_EQ(b.grid.CellRect(2, 1).left(), 65);
    b.grid.SetColWidths(1, 0);
    EXPECT_EQ(b.grid.CellRect(2, 1).left(), 66) << "a column of width 0 keeps its line";

    b.grid.SetTopRow(100);
    // With 20 rows and 4 visible the limit is 16.
    EXPECT_EQ(b.grid.TopRow(), b.grid.RowCount() - b.grid.VisibleRowCount()) << "never past the last row";
    b.grid.SetTopRow(0);
    EXPECT_EQ(b.grid.TopRow(), 1) << "never into the fixed rows";
}

TEST(GridBase, RowSelectFillsTheWholeRowFocusedCellToo)
{
    ShownBase b;
    ASSERT_TRUE(b.grid.hasFocus());
    b.grid.SetOptions(b.grid.Options() | TTCustomGrid::goRowSelect);
    b.grid.SetRow(2);
    EXPECT_EQ(b.fill(1, 2), rgb(clNavy));
    EXPECT_EQ(b.fill(3, 2), rgb(clNavy));
    EXPECT_EQ(b.fill(1, 3), rgb(clWhite));
    // The recorded states come from the picture taken for the last fill() above.
    EXPECT_TRUE(b.grid.stateOf(1, 2) & TTCustomGrid::gdFocused);
    EXPECT_TRUE(b.grid.stateOf(4, 2) & TTCustomGrid::gdSelected);
    EXPECT_TRUE(b.grid.stateOf(0, 2) & TTCustomGrid::gdFixed);
    EXPECT_FALSE(b.grid.stateOf(0, 2) & TTCustomGrid::gdSelected) << "fixed cells are never selected";
}

TEST(GridBase, FocusedCellKeepsItsAreaColourWithoutRowSelect)
{
    ShownBase b;
    b.grid.SetRow(2);
    b.grid.SetCol(2);
    EXPECT_EQ(b.fill(2, 2), rgb(clWhite)) << "the focused current cell";
    EXPECT_TRUE(b.grid.stateOf(2, 2) & TTCustomGrid::gdFocused);
    b.grid.SetOptions(b.grid.Options() | TTCustomGrid::goDrawFocusSelected);
    EXPECT_EQ(b.fill(2, 2), rgb(clNavy));

    b.grid.SetOptions(b.grid.Options() & ~TTCustomGrid::goDrawFocusSelected);
    // Shift extends the selection from cell (2, 2) to (3, 3) and moves the focus there. The old
    // cell stays selected without focus, which is why it is now filled.
    QTest::mouseClick(b.grid.viewport(), Qt::LeftButton, Qt::ShiftModifier, b.grid.CellRect(3, 3).center());
    EXPECT_EQ(b.grid.Selection().Right, 3);
    EXPECT_EQ(b.fill(2, 2), rgb(clNavy)) << "another selected cell of a range";
    EXPECT_EQ(b.fill(3, 3), rgb(clWhite)) << "the focused one";
}

TEST(GridBase, WithoutDefaultDrawingNothingIsFilled)
{
    ShownBase b;
    b.grid.SetOptions(b.grid.Options() | TTCustomGrid::goRowSelect);
    // With default drawing on, this selected cell would be navy. Turned off, the fill is left to
    // DrawCell, which still needs the state to choose its colours.
    b.grid.SetDefaultDrawing(false);
    EXPECT_EQ(b.fill(1, 1), rgb(clWhite));
    EXPECT_TRUE(b.grid.stateOf(1, 1) & TTCustomGrid::gdSelected) << "the state still says selected";
}

TEST(GridBase, LineColoursOfTheFourAreas)
{
    ShownBase b;
    b.grid.SetFixedColor(15658477);
    // This is 0xC1C1C1, one step from clSilver at 0xC0C0C0, so only an exact comparison tells a
    // line from the ground.
    b.grid.SetColorLines(12698049);
    b.grid.SetColor(clSilver);
    const QImage img = b.shot();
    const QRect data = b.grid.CellRect(2, 2);
    // QRect's right() is the last pixel inside the cell, so the line lies at right() + 1, and a
    // horizontal one at bottom() + 1.
    EXPECT_EQ(img.pixel(data.right() + 1, data.center().y()), rgb(12698049)) << "data lines on a silver grid";
    const QRect title = b.grid.CellRect(2, 0);
    EXPECT_EQ(img.pixel(title.right() + 1, title.center().y()), rgb(12698049)) << "title row over scrolling columns";
    const QRect fixedCol = b.grid.CellRect(0, 2);
    EXPECT_EQ(img.pixel(fixedCol.center().x(), fixedCol.bottom() + 1), rgb(clBlack)) << "fixed column";
    const QRect corner = b.grid.CellRect(0, 0);
    EXPECT_EQ(img.pixel(corner.right() + 1, corner.center().y()), rgb(clBlack)) << "corner";

    // Replaces the whole set, and goHorzLine is the one left out.
    b.grid.SetOptions(TTCustomGrid::goFixedVertLine | TTCustomGrid::goFixedHorzLine | TTCustomGrid::goVertLine);
    const QImage noHorz = b.shot();
    EXPECT_EQ(noHorz.pixel(data.center().x(), data.bottom() + 1), rgb(clSilver)) << "an unset line shows the ground";
    // The row below still starts one pixel further on, so switching lines off never shifts cells.
    EXPECT_EQ(b.grid.CellRect(2, 3).top(), data.bottom() + 2) << "and keeps its place";
}

TEST(GridBase, ColourChangeRepaintsAtOnceAndOnlyWhenNew)
{
    ShownBase b;
    // Watches the viewport, because that is the widget the cells are painted on.
    ctl::PaintCounter paints(b.grid.viewport());
    paints.reset();
    b.grid.SetColorLines(b.grid.ColorLines());
    b.grid.SetColorSelectedCell(b.grid.ColorSelectedCell());
    b.grid.SetColorSelectedFont(b.grid.ColorSelectedFont());
    EXPECT_EQ(paints.settled(), 0) << "an equal value paints nothing";

    paints.count = 0;
    b.grid.SetColorLines(clRed);
    // The counter is read without running the event loop in between, so a paint that was only
    // scheduled would still show 0.
    EXPECT_EQ(paints.count, 1) << "painted before returning";
    b.grid.SetColorSelectedCell(clGreen);
    b.grid.SetColorSelectedFont(clBlue);
    EXPECT_EQ(paints.count, 3);
    EXPECT_EQ(b.grid.ColorSelectedFont(), clBlue);
}

TEST(GridBase, KeysMoveTheCurrentCellAskingSelectCell)
{
    ShownBase b;
    // The current cell starts at (1, 1), the first one outside the fixed row and column.
    QTest::keyClick(&b.grid, Qt::Key_Down);
    QTest::keyClick(&b.grid, Qt::Key_Right);
    EXPECT_EQ(b.grid.Row(), 2);
    EXPECT_EQ(b.grid.Col(), 2);
    b.grid.vetoRow = 3;
    QTest::keyClick(&b.grid, Qt::Key_Down);
    EXPECT_EQ(b.grid.Row(), 2) << "SelectCell refused";
    b.grid.vetoRow = -1;
    // Jumps to the last row, 19, and scrolls just far enough to show it: 20 - 4 = 16.
    QTest::keyClick(&b.grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(b.grid.Row(), 19);
    EXPECT_EQ(b.grid.TopRow(), 16);
    // Moves up by the 4 visible rows, 19 - 4 = 15. That is above the top row 16, so the grid
    // scrolls to 15.
    QTest::keyClick(&b.grid, Qt::Key_PageUp);
    EXPECT_EQ(b.grid.Row(), 15);
    EXPECT_EQ(b.grid.TopRow(), 15);
    // The first row outside the fixed ones is 1, not 0.
    QTest::keyClick(&b.grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(b.grid.Row(), 1);
    EXPECT_EQ(b.grid.TopRow(), 1);
}

TEST(GridBase, ColumnSizingWithTheMouse)
{
    ShownBase b;
    b.grid.SetOptions(b.grid.Options() | TTCustomGrid::goColSizing);
    const QRect title = b.grid.CellRect(1, 0);
    // The drag has to start on the line behind column 1, not inside a cell.
    const QPoint edge(title.right() + 1, title.center().y());
    QTest::mousePress(b.grid.viewport(), Qt::LeftButton, {}, edge);
    // Built by hand so that the left button is reported as held, which makes the move a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(edge + QPoint(30, 0)), QPointF(b.grid.viewport()->mapToGlobal(edge)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(b.grid.viewport(), &move);
    QTest::mouseRelease(b.grid.viewport(), Qt::LeftButton, {}, edge + QPoint(30, 0));
    // The 30 pixels of the drag are added to the default width: 64 + 30.
    EXPECT_EQ(b.grid.ColWidths(1), 94);
    // One notification for the whole drag.
    EXPECT_EQ(b.grid.widthChanges, 1);
    EXPECT_EQ(b.grid.Col(), 1) << "sizing does not move the current cell";
}
