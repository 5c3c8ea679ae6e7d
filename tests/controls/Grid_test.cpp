// The data grid over an in-memory table: the current row and the table's
// cursor, repainting on changes, columns, the drawing hook, colours,
// multi-select, scroll bars, editing in the cells and failures.
#include "GridTestUtil.h"

#include "../platform/TestLogFile.h"
#include "platform/ModalAnswers.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace gridtest;

namespace {

// Colours are packed as red + green * 256 + blue * 65536, so 182 + 213 * 256 + 243 * 65536 gives
// 15979958.
constexpr TColor SelectedFill = 15979958; // red 182, green 213, blue 243
// With the same packing, 57 is red 57 with no green or blue. It is nearly black, so tests that
// tell it from black need a tolerance below 57.
constexpr TColor SelectedText = 57;
// A grey of 193 in all three channels, since 193 * (1 + 256 + 65536) is 12698049. It differs from
// clGray, the grid's starting line colour, so a test can tell a colour that was set from the
// default.
constexpr TColor Lines = 12698049;

// Sends one wheel event straight to the widget. One notch is 120 units of angle, and a negative
// count turns the wheel down. sendEvent delivers before it returns, so a caller can check the
// cursor at once.
void wheel(QWidget* w, int notches)
{
    const QPoint pos(10, 40);
    QWheelEvent e(pos, w->mapToGlobal(pos), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &e);
}

// The colour of a pixel near the right end of a cell, where no text is.
QRgb cellFill(const ShownGrid& g, int col, int row)
{
    // QRect::right() is the last pixel inside the cell, so the sample lies one pixel in from the
    // right edge and one below the top. The cell must be in view. A new image is taken per call,
    // so the result reflects the colours and cursor of that moment.
    const QRect r = g.grid.CellRect(col, row);
    return g.shot().pixel(r.right() - 1, r.top() + 1);
}

} // namespace

// ---- The current row and the table's cursor

TEST(DataGrid, CurrentRowFollowsTheTablesMoves)
{
    TVirtualTable t;
    openItems(t, 30);
    ShownGrid g(&t);
    EXPECT_EQ(g.grid.RowCount(), 31); // the title row and one row per record
    EXPECT_EQ(g.grid.Row(), 1);

    t.Next();
    t.Next();
    EXPECT_EQ(g.grid.Row(), 3);

    // The title is grid row 0, so without a filter record n sits in grid row n: C25 is record 25
    // and row 25.
    ASSERT_TRUE(t.Locate("CODE", "C25"));
    EXPECT_EQ(g.grid.Row(), 25);
    EXPECT_TRUE(g.rowInView(25)) << "the view scrolls to the current row";
    EXPECT_GT(g.grid.TopRow(), 1);

    t.First();
    EXPECT_EQ(g.grid.Row(), 1);
    EXPECT_EQ(g.grid.TopRow(), 1);

    t.Last();
    EXPECT_EQ(g.grid.Row(), 30);
    EXPECT_TRUE(g.rowInView(30));
    // The last page is full when the top row is the row count less the visible rows. If 7 rows
    // fit, for example, the top row is 31 - 7 = 24 and rows 24 to 30 are shown.
    EXPECT_EQ(g.grid.TopRow(), g.grid.RowCount() - g.grid.VisibleRowCount()) << "no empty space below the last row";
}

TEST(DataGrid, FollowsAFilterSwitch)
{
    TVirtualTable t;
    openItems(t, 20);
    ShownGrid g(&t);
    // Starting from row 20 makes the switch matter: the filter keeps C05, C10, C15 and C20, so row
    // 20 no longer exists and the grid has to come back to row 1.
    t.Last();
    t.SetFilter([](const TRecordView& r) { return r.AsInteger("QTY") % 5 == 0; });
    t.SetFiltered(true);
    EXPECT_EQ(g.grid.RowCount(), 1 + 4);
    EXPECT_EQ(g.grid.Row(), 1);
    EXPECT_EQ(g.grid.TopRow(), 1);

    t.Next(); // C10
    // Dropping the filter keeps the record, not the row number: C10 was row 2 of the filtered rows
    // and is row 10 of the full table.
    t.SetFiltered(false);
    EXPECT_EQ(code(t), "C10");
    EXPECT_EQ(g.grid.RowCount(), 21);
    EXPECT_EQ(g.grid.Row(), 10);
    EXPECT_TRUE(g.rowInView(10));
}

TEST(DataGrid, ClickAndTouchMoveTheCursor)
{
    TVirtualTable t;
    openItems(t, 10);
    ShownGrid g(&t);
    g.click(2, 4);
    EXPECT_EQ(t.RecNo(), 4);
    EXPECT_EQ(g.grid.Row(), 4);

    ctl::touchTap(g.grid.viewport(), g.centre(1, 2));
    g.settle();
    EXPECT_EQ(t.RecNo(), 2) << "a touch moves the cursor as a click does";

    g.click(0, 0); // the title row: no move
    EXPECT_EQ(t.RecNo(), 2);
    // CellRect gives viewport pixels, so adding to the last row's bottom yields a point that
    // belongs to no row. A click there must leave the cursor on record 2.
    const int below = g.grid.CellRect(0, 10).bottom() + 5; // under the last row
    QTest::mouseClick(g.grid.viewport(), Qt::LeftButton, {}, QPoint(20, below));
    EXPECT_EQ(t.RecNo(), 2);
}

TEST(DataGrid, KeysAndWheelMoveOneRecord)
{
    TVirtualTable t;
    openItems(t, 10);
    ShownGrid g(&t);
    g.grid.setFocus();
    QTest::keyClick(&g.grid, Qt::Key_Down);
    QTest::keyClick(&g.grid, Qt::Key_Down);
    EXPECT_EQ(t.RecNo(), 3);
    QTest::keyClick(&g.grid, Qt::Key_Up);
    EXPECT_EQ(t.RecNo(), 2);
    QTest::keyClick(&g.grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(t.RecNo(), 10);
    QTest::keyClick(&g.grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(t.RecNo(), 1);

    // The moves add up from record 1: two notches down reach 3, one up reaches 2, and five up
    // would pass the start, so the cursor is held at 1.
    wheel(g.grid.viewport(), -2);
    EXPECT_EQ(t.RecNo(), 3) << "two notches down, two records";
    wheel(g.grid.viewport(), 1);
    EXPECT_EQ(t.RecNo(), 2);
    wheel(g.grid.viewport(), 5);
    EXPECT_EQ(t.RecNo(), 1) << "stops at the first record";
}

TEST(DataGrid, DoubleClickRaisesTheEventOnTheClickedRow)
{
    TVirtualTable t;
    openItems(t, 6);
    ShownGrid g(&t);
    QStringList trail;
    // The handler reads the code while the event runs. "dbl C05" therefore shows that the click
    // had already moved the table's cursor when the event was raised, which a check after the
    // clicks could not show.
    g.grid.OnDblClick = [&](TTCustomDBGrid*) { trail << "dbl " + code(t); };
    g.grid.OnCellClick = [&](TColumn& c) { trail << "cell " + c.FieldName(); };
    const QPoint at = g.centre(1, 5);
    // A real double click arrives as a press and release followed by the double-click event, so
    // both are sent at the same point. The single click comes first, which is why the trail must
    // start with the cell click.
    QTest::mouseClick(g.grid.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(g.grid.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(t.RecNo(), 5);
    EXPECT_TRUE(trail.contains("dbl C05")) << trail.join(", ").toStdString();
    EXPECT_EQ(trail.first(), "cell NAME") << "the cell click names the current column";
}

TEST(DataGrid, DoubleTapIsADoubleClick)
{
    TVirtualTable t;
    openItems(t, 6);
    ShownGrid g(&t);
    int doubles = 0;
    g.grid.OnDblClick = [&](TTCustomDBGrid*) { ++doubles; };
    // Both taps go to the same cell with no settle() between them, because they have to be taken
    // as one double tap. Exactly one event is expected, not one per tap.
    ctl::touchTap(g.grid.viewport(), g.centre(1, 3));
    ctl::touchTap(g.grid.viewport(), g.centre(1, 3));
    g.settle();
    EXPECT_EQ(t.RecNo(), 3);
    EXPECT_EQ(doubles, 1);
}

TEST(DataGrid, TitleClickNamesTheColumn)
{
    TVirtualTable t;
    openItems(t, 3);
    ShownGrid g(&t);
    QString clicked;
    g.grid.OnTitleClick = [&](TColumn& c) { clicked = c.FieldName(); };
    g.click(1, 0);
    EXPECT_EQ(clicked, "NAME");
    EXPECT_EQ(t.RecNo(), 1);
}

// ---- Changes of the rows

TEST(DataGrid, DeletingAndAppendingRepaintAndKeepAValidRow)
{
    TVirtualTable t;
    openItems(t, 12);
    ShownGrid g(&t);
    ctl::PaintCounter paints(g.grid.viewport());

    t.Last();
    // The counter is cleared after the move to the last row, so that paints already counted for
    // that move cannot pass for the repaint the delete must cause.
    paints.reset();
    t.Delete();
    // Eleven records and the title make 12 rows. The cursor stood on the deleted row 12 and has to
    // fall back to row 11.
    EXPECT_EQ(g.grid.RowCount(), 12);
    EXPECT_EQ(g.grid.Row(), 11) << "the new last row";
    EXPECT_EQ(code(t), "C11");
    EXPECT_GT(paints.settled(), 0);

    // Deleting the first record keeps the row number and changes what is under it: C02 moves up
    // into row 1. Ten records are left, so the append below makes eleven and lands in row 11.
    t.First();
    t.Delete();
    EXPECT_EQ(g.grid.Row(), 1);
    EXPECT_EQ(code(t), "C02");

    paints.reset();
    t.Append();
    t.FieldByName("CODE").SetAsString("N1");
    t.Post();
    EXPECT_EQ(g.grid.RowCount(), 12);
    EXPECT_EQ(g.grid.Row(), 11);
    EXPECT_TRUE(g.rowInView(11)) << "the appended row is scrolled into view";
    EXPECT_GT(paints.settled(), 0);

    t.EmptyTable();
    EXPECT_EQ(g.grid.RowCount(), 2) << "an empty table shows one blank row";
    EXPECT_EQ(g.grid.Row(), 1);
    g.shot(); // paints without rows
    // The row count is 2 both for an empty table and for one record, because the new record takes
    // the place of the blank row. Code that reads RowCount() cannot tell the two cases apart.
    t.Append();
    t.FieldByName("CODE").SetAsString("N2");
    t.Post();
    EXPECT_EQ(g.grid.Row(), 1);
    EXPECT_EQ(g.grid.RowCount(), 2);
}

TEST(DataGrid, WaitsWhileControlsAreDisabled)
{
    TVirtualTable t;
    openItems(t, 5);
    ShownGrid g(&t);
    ctl::PaintCounter paints(g.grid.viewport());
    paints.reset();

    // Until EnableControls the grid keeps its old count of 5 records and a title. The batch adds
    // four records and deletes C01, so 8 records and the title give 9 rows afterwards.
    t.DisableControls();
    for (int i = 0; i < 4; ++i) {
        t.Append();
        t.FieldByName("CODE").SetAsString(QStringLiteral("X%1").arg(i));
        t.Post();
    }
    t.First();
    t.Delete();
    EXPECT_EQ(g.grid.RowCount(), 6) << "nothing moves while disabled";
    EXPECT_EQ(paints.settled(), 0);

    t.EnableControls();
    EXPECT_EQ(g.grid.RowCount(), 9);
    EXPECT_EQ(g.grid.Row(), 1);
    EXPECT_EQ(paints.settled(), 1) << "one repaint for the whole batch";
}

TEST(DataGrid, ClosedTableAndTableGone)
{
    // The table is on the heap so that it can be destroyed while the grid lives. In the other
    // tests with a table it is declared before the grid and so outlives it.
    auto t = std::make_unique<TVirtualTable>();
    openItems(*t, 4);
    ShownGrid g(t.get());
    EXPECT_EQ(g.grid.Columns().Count(), 4);
    t->Close();
    EXPECT_EQ(g.grid.Columns().Count(), 0) << "default columns need an open table";
    t->Open();
    EXPECT_EQ(g.grid.Columns().Count(), 4);
    EXPECT_EQ(g.grid.RowCount(), 5);
    // The grid must let go of the table when the table is destroyed. The repaint and the click
    // that follow have no result to check; they have to run through without a data source.
    t.reset();
    EXPECT_EQ(g.grid.DataSource(), nullptr);
    g.grid.repaint();
    g.click(1, 1);
}

// ---- Columns

TEST(DataGrid, DefaultColumnsFollowTheFields)
{
    TVirtualTable t;
    openItems(t, 2);
    ShownGrid g(&t);
    const TDBGridColumns& cols = g.grid.Columns();
    ASSERT_EQ(cols.Count(), 4);
    EXPECT_EQ(cols.State(), TDBGridColumns::csDefault);
    EXPECT_EQ(cols[0].FieldName(), "CODE");
    EXPECT_EQ(cols[0].Title().Caption(), "CODE");
    EXPECT_EQ(cols[1].Alignment(), taLeftJustify);
    EXPECT_EQ(cols[2].Alignment(), taRightJustify);
    EXPECT_EQ(cols[3].Alignment(), taRightJustify);
    EXPECT_GT(cols[1].Width(), cols[0].Width()) << "a longer text field asks for a wider column";
    EXPECT_EQ(g.grid.ColWidths(1), cols[1].Width());
    // Fields() returns an optional: index 3 is the last of the four columns, and index 4 gives an
    // empty result rather than an exception.
    ASSERT_TRUE(g.grid.Fields(3).has_value());
    EXPECT_EQ(g.grid.Fields(3)->FieldName(), "PRICE");
    EXPECT_FALSE(g.grid.Fields(4).has_value());
}

TEST(DataGrid, PersistentColumns)
{
    TVirtualTable t;
    openItems(t, 3);
    ShownGrid g(&t);
    TDBGridColumns& cols = g.grid.Columns();
    // The first Add switches from default to persistent columns and drops the four made from the
    // fields. That is why four Adds leave a count of 4 and not 8.
    cols.Add("NAME", "품    명", 150);
    // The references returned by Add are used after further Adds, so the list must not move its
    // columns in memory when it grows.
    TColumn& qty = cols.Add("QTY", "수량", 60);
    // No caption is given, so the title falls back to the field name CODE.
    TColumn& hidden = cols.Add("CODE", QString(), 0);
    TColumn& price = cols.Add("PRICE", "합 계");
    EXPECT_EQ(cols.State(), TDBGridColumns::csCustomized);
    ASSERT_EQ(cols.Count(), 4);
    EXPECT_EQ(g.grid.ColCount(), 4);
    EXPECT_EQ(g.grid.ColWidths(0), 150);
    EXPECT_EQ(g.grid.ColWidths(1), 60);
    EXPECT_EQ(g.grid.ColWidths(2), 0) << "width 0 keeps a line";
    EXPECT_EQ(price.Title().Caption(), "합 계");
    EXPECT_EQ(hidden.Title().Caption(), "CODE");

    hidden.SetVisible(false);
    // An invisible column reports -1, which sets it apart from a visible column of width 0 that
    // still takes up its line.
    EXPECT_EQ(g.grid.ColWidths(2), -1);
    qty.SetAlignment(taCenter);
    EXPECT_EQ(qty.Alignment(), taCenter);
    qty.Title().SetCaption("개수"); // titles may be set at run time
    EXPECT_EQ(cols[1].Title().Caption(), "개수");
    price.SetWidth(90);
    EXPECT_EQ(g.grid.ColWidths(3), 90);

    g.click(1, 2);
    EXPECT_EQ(g.grid.SelectedIndex(), 1);
    EXPECT_EQ(g.grid.SelectedField()->FieldName(), "QTY");

    cols.Clear();
    EXPECT_EQ(cols.State(), TDBGridColumns::csDefault);
    EXPECT_EQ(cols.Count(), 4);
    EXPECT_EQ(cols[0].FieldName(), "CODE");
}

TEST(DataGrid, RebuildAndStateOfTheColumns)
{
    TVirtualTable t;
    openItems(t, 2);
    ShownGrid g(&t);
    TDBGridColumns& cols = g.grid.Columns();
    // This caption is set on a default column. RebuildColumns makes the columns anew from the
    // fields as persistent ones, so the caption is lost and NAME returns.
    cols[1].Title().SetCaption("품명");
    cols.RebuildColumns();
    EXPECT_EQ(cols.State(), TDBGridColumns::csCustomized);
    ASSERT_EQ(cols.Count(), 4);
    EXPECT_EQ(cols[1].Title().Caption(), "NAME") << "rebuilt from the fields";
    cols[3].SetVisible(false);
    EXPECT_EQ(g.grid.ColWidths(3), -1);
    // Going back to the default state also makes new columns, so the visibility set just above
    // does not survive.
    cols.SetState(TDBGridColumns::csDefault);
    ASSERT_EQ(cols.Count(), 4);
    EXPECT_TRUE(cols[3].Visible());
    EXPECT_THROW(cols.Items(4), std::out_of_range);
}

TEST(DataGrid, ColumnWithoutFieldDrawsEmpty)
{
    TVirtualTable t;
    openItems(t, 2);
    ShownGrid g(&t);
    // The column names a field the table does not have. It stays in the list without a field, and
    // the drawing hook is still called for it once per record, hence two entries.
    g.grid.Columns().Add("NOPE", "없음", 50);
    EXPECT_FALSE(g.grid.Fields(0).has_value());
    QStringList seen;
    g.grid.OnDrawColumnCell = [&](TTCustomDBGrid* grid, const QRect& r, int col, TColumn& c,
                                  TTCustomGrid::TGridDrawState s) {
        grid->DefaultDrawColumnCell(r, col, c, s);
        seen << c.FieldName();
    };
    g.shot();
    EXPECT_EQ(seen, QStringList({"NOPE", "NOPE"}));
}

// ---- The drawing hook

TEST(DataGrid, DrawingHookSeesTheDrawnRow)
{
    TVirtualTable t;
    openItems(t, 4);
    ShownGrid g(&t);
    g.grid.Columns().Add("NAME", "품명", 120);
    g.grid.Columns().Add("PRICE", "금액", 100);
    t.Locate("CODE", "C03");
    QStringList calls;
    bool dataCellRaised = false;
    // The flag is set by the field event, which is expected to stay silent here because the two
    // Adds made the columns persistent.
    g.grid.OnDrawDataCell = [&](TTCustomDBGrid*, const QRect&, const TField&, TTCustomGrid::TGridDrawState) {
        dataCellRaised = true;
    };
    g.grid.OnDrawColumnCell = [&](TTCustomDBGrid* grid, const QRect& rect, int dataCol, TColumn& column,
                                  TTCustomGrid::TGridDrawState state) {
        // In a lambda ASSERT_NE leaves the handler and not the test, and it compiles only because
        // the lambda returns void.
        ASSERT_NE(grid->Canvas(), nullptr);
        ASSERT_NE(grid->DrawingRecord(), nullptr);
        // The row's values come from DrawingRecord() because the table's cursor stays on C03 for
        // the whole paint. Reading the table's own fields here would give C03 for all four rows.
        // Outside drawing the pointer is null.
        const QString row = grid->DrawingRecord()->AsString("CODE");
        calls << QStringLiteral("%1/%2/%3").arg(row).arg(dataCol).arg(state & TTCustomGrid::gdSelected ? "sel" : "-");
        if (row == "C02") { // the bill grid's mark: underlined and struck through
            // The canvas font is changed before the default drawing is asked for, so that the text
            // is written with the new style.
            grid->Canvas()->Font.setStrikeOut(true);
            grid->Canvas()->Font.setUnderline(true);
            grid->DefaultDrawColumnCell(rect, dataCol, column, state);
        }
    };
    g.shot();
    EXPECT_FALSE(dataCellRaised) << "persistent columns raise only OnDrawColumnCell";
    // Cells are drawn row by row and from left to right: four records in two columns give eight
    // calls, with the selected state on both cells of C03.
    EXPECT_EQ(calls, QStringList({"C01/0/-", "C01/1/-", "C02/0/-", "C02/1/-", "C03/0/sel", "C03/1/sel", "C04/0/-",
                                  "C04/1/-"}));
    EXPECT_EQ(code(t), "C03") << "drawing does not move the cursor";
    EXPECT_EQ(g.grid.DrawingRecord(), nullptr);
}

TEST(DataGrid, DefaultColumnsAlsoRaiseTheDataCellEvent)
{
    TVirtualTable t;
    openItems(t, 1);
    ShownGrid g(&t);
    QStringList fields;
    g.grid.OnDrawDataCell = [&](TTCustomDBGrid*, const QRect&, const TField& f, TTCustomGrid::TGridDrawState) {
        fields << f.FieldName();
    };
    int columnCells = 0;
    g.grid.OnDrawColumnCell = [&](TTCustomDBGrid*, const QRect&, int, TColumn&, TTCustomGrid::TGridDrawState) {
        ++columnCells;
    };
    // The grid is widened from 400 to 600 pixels before the shot, as the test expects all four
    // default columns to be drawn. One record then gives four calls of each event.
    g.grid.resize(600, 200);
    g.shot();
    EXPECT_EQ(fields, QStringList({"CODE", "NAME", "QTY", "PRICE"}));
    EXPECT_EQ(columnCells, 4);
}

TEST(DataGrid, HandlerExceptionIsLoggedAndStopped)
{
    TTestLogFile log;
    TVirtualTable t;
    openItems(t, 3);
    ShownGrid g(&t);
    // Qt does not support exceptions that pass through its event handling, so the grid has to
    // catch them itself. The cursor move stands although the handler threw: the record is 2
    // afterwards.
    g.grid.OnCellClick = [](TColumn&) { throw std::runtime_error("boom"); };
    g.grid.OnDrawColumnCell = [](TTCustomDBGrid*, const QRect&, int, TColumn&, TTCustomGrid::TGridDrawState) {
        throw std::runtime_error("paint");
    };
    g.click(1, 2);
    g.shot();
    EXPECT_EQ(t.RecNo(), 2);
    EXPECT_TRUE(log.text().contains("TTavroGrid.OnCellClick Error:boom"));
    EXPECT_TRUE(log.text().contains("TTavroGrid.OnDrawColumnCell Error:paint"));
}

TEST(DataGrid, FailedMoveIsShownAndTheCursorStays)
{
    TTestLogFile log;
    ModalAnswers::Script script;
    // The answer is queued before the click, because the message is modal and nobody is there to
    // close it.
    ModalAnswers::Push("PosDialog", mrOk);
    TVirtualTable t;
    openItems(t, 5);
    // Set after openItems, which posts five records itself and would fail on the first one.
    t.BeforePost = [](TVirtualTable&) { throw std::runtime_error("수량을 확인하세요"); };
    ShownGrid g(&t);
    // The edit leaves an unposted change on record 1. Clicking row 4 has to post it before moving;
    // the post throws, so the cursor stays, the table remains in Edit and the message is shown and
    // logged.
    t.Edit();
    t.FieldByName("QTY").SetAsInteger(99);
    g.click(1, 4);
    EXPECT_EQ(t.RecNo(), 1);
    EXPECT_EQ(g.grid.Row(), 1);
    EXPECT_EQ(t.State(), TVirtualTable::TState::Edit);
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{"수량을 확인하세요"});
    EXPECT_TRUE(log.text().contains("TTavroGrid.MoveBy Error:수량을 확인하세요"));
}

// ---- Colours

TEST(DataGrid, SelectedRowColoursAndLines)
{
    TVirtualTable t;
    openItems(t, 4);
    ShownGrid g(&t);
    g.grid.SetColorSelectedCell(SelectedFill);
    g.grid.SetColorSelectedFont(SelectedText);
    g.grid.SetColorLines(Lines);
    t.Next();
    EXPECT_EQ(cellFill(g, 1, 2), rgb(SelectedFill)) << "the whole current row, every column";
    EXPECT_EQ(cellFill(g, 3, 2), rgb(SelectedFill));
    EXPECT_EQ(cellFill(g, 1, 3), rgb(clWhite));
    // A cell's rectangle leaves out its lines: the vertical line is the pixel column at right() +
    // 1 and the next cell starts at right() + 2.
    const QRect cell = g.grid.CellRect(1, 3);
    const QImage img = g.shot();
    EXPECT_EQ(img.pixel(cell.right() + 1, cell.center().y()), rgb(Lines)) << "vertical data line";
    EXPECT_EQ(img.pixel(cell.center().x(), cell.bottom() + 1), rgb(Lines)) << "horizontal data line";
    const QRect title = g.grid.CellRect(1, 0);
    EXPECT_EQ(img.pixel(title.center().x(), title.bottom() + 1), rgb(Lines)) << "title line over data columns";
    // A tolerance of 12 keeps the two text colours apart, since SelectedText has red 57 and black
    // has 0.
    EXPECT_TRUE(near(darkest(img, g.grid.CellRect(0, 2)), SelectedText, 12)) << "the selected row's text";
    EXPECT_TRUE(near(darkest(img, g.grid.CellRect(0, 3)), clBlack, 12)) << "the others in the column's font colour";

    g.grid.SetColor(clSilver);
    EXPECT_EQ(g.shot().pixel(cell.right() + 1, cell.center().y()), rgb(Lines)) << "a silver grid keeps ColorLines";
    g.grid.SetColorLines(clSilver);
    EXPECT_EQ(g.shot().pixel(cell.right() + 1, cell.center().y()), rgb(clSilver))
        << "lines in the grid's colour vanish";
    EXPECT_EQ(g.grid.CellRect(2, 3).left(), cell.right() + 2) << "and keep their place";
}

TEST(DataGrid, SelectionShowsOnlyWithFocusUnlessAlwaysShown)
{
    TVirtualTable t;
    openItems(t, 3);
    ShownGrid g(&t);
    g.grid.SetColorSelectedCell(SelectedFill);
    g.grid.SetOptions(g.grid.Options() & ~TTavroGrid::dgAlwaysShowSelection);
    g.grid.clearFocus();
    g.settle();
    // Row 1 is still the current row here; what has gone is its highlight, not the selection
    // itself.
    EXPECT_EQ(cellFill(g, 1, 1), rgb(clWhite)) << "the column's own colour without the focus";
    g.grid.SetOptions(g.grid.Options() | TTavroGrid::dgAlwaysShowSelection);
    EXPECT_EQ(cellFill(g, 1, 1), rgb(SelectedFill));
}

TEST(DataGrid, DisabledGridWritesInGrey)
{
    TVirtualTable t;
    openItems(t, 3);
    ShownGrid g(&t);
    g.grid.SetColorSelectedCell(SelectedFill);
    // Red is set so that the grey found below cannot come from the selected font colour. The fill
    // keeps its selected colour; the disabled state changes the text.
    g.grid.SetColorSelectedFont(clRed);
    g.grid.setEnabled(false);
    const QImage img = g.shot();
    EXPECT_EQ(img.pixel(g.grid.CellRect(1, 1).right() - 1, g.grid.CellRect(1, 1).top() + 1), rgb(SelectedFill));
    EXPECT_TRUE(near(darkest(img, g.grid.CellRect(0, 1)), clGray, 12)) << "grey also over the highlight";
}

TEST(DataGrid, TitleEdgesOnlyWithABorder)
{
    TVirtualTable t;
    openItems(t, 2);
    ShownGrid g(&t);
    // This is red 237, green 237 and blue 238, close to white but not equal to it, so the exact
    // comparison with clWhite below can tell the raised edge from the title's fill.
    g.grid.SetFixedColor(15658477);
    const QRect title = g.grid.CellRect(1, 0);
    const QPoint bottom(title.center().x(), title.bottom() + 1);
    EXPECT_EQ(g.shot().pixel(bottom), rgb(clGray)) << "flat: the title line only (ColorLines)";
    g.grid.SetColorLines(Lines);
    EXPECT_EQ(g.shot().pixel(bottom), rgb(Lines));
    // ColorLines is 193 grey by now, so the clGray found under the title must come from the raised
    // edge and not from a line. The rectangle is read again because a border can shift the cells.
    g.grid.SetBorderStyle(TTavroGrid::bsSingle);
    g.settle();
    const QRect raised = g.grid.CellRect(1, 0);
    EXPECT_EQ(g.shot().pixel(raised.center().x(), raised.bottom() + 1), rgb(clGray)) << "the raised edge's shadow";
    EXPECT_EQ(g.shot().pixel(raised.left() - 1, raised.center().y()), rgb(clWhite)) << "its light side";
    g.grid.SetBorderStyle(TTavroGrid::bsNone);
    g.settle();
    EXPECT_EQ(g.shot().pixel(g.grid.CellRect(1, 0).left() - 1, raised.center().y()), rgb(Lines));
}

// ---- Multi-select

TEST(DataGrid, MultiSelectByClicks)
{
    TVirtualTable t;
    openItems(t, 6);
    ShownGrid g(&t);
    g.grid.SetColorSelectedCell(SelectedFill);
    g.grid.SetOptions(g.grid.Options() | TTavroGrid::dgMultiSelect);
    TBookmarkList& sel = g.grid.SelectedRows();

    // A plain click starts a new selection with its row, and Ctrl adds or removes one. The list
    // goes 2, then 2 4, then 2 4 5, and then 2 5 when row 4 is clicked again. The cursor stays on
    // C04 although that row is no longer selected.
    g.click(1, 2);
    g.click(1, 4, Qt::ControlModifier);
    g.click(1, 5, Qt::ControlModifier);
    ASSERT_EQ(sel.Count(), 3);
    g.click(1, 4, Qt::ControlModifier); // toggles off
    EXPECT_EQ(sel.Count(), 2);
    EXPECT_FALSE(sel.CurrentRowSelected());
    EXPECT_EQ(code(t), "C04");

    // A move made through the table leaves the list alone, unlike a plain click or an arrow key.
    t.Locate("CODE", "C02");
    EXPECT_TRUE(sel.CurrentRowSelected());
    EXPECT_GE(sel.IndexOf(t.GetBookmark()), 0);
    EXPECT_EQ(cellFill(g, 1, 2), rgb(SelectedFill));
    EXPECT_EQ(cellFill(g, 1, 5), rgb(SelectedFill)) << "every selected row, wherever the cursor is";
    EXPECT_EQ(cellFill(g, 1, 4), rgb(clWhite));

    g.click(1, 3);
    ASSERT_EQ(sel.Count(), 1);
    EXPECT_EQ(sel.Items(0), t.GetBookmark());

    sel.SetCurrentRowSelected(false);
    EXPECT_EQ(sel.Count(), 0);
    g.click(1, 6);
    g.grid.SetOptions(g.grid.Options() & ~TTavroGrid::dgMultiSelect);
    EXPECT_EQ(sel.Count(), 0) << "leaving multi-select empties the list";
}

TEST(DataGrid, MultiSelectByKeys)
{
    TVirtualTable t;
    openItems(t, 6);
    ShownGrid g(&t);
    g.grid.SetOptions(g.grid.Options() | TTavroGrid::dgMultiSelect);
    g.grid.setFocus();
    g.click(1, 2);
    QTest::keyClick(&g.grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&g.grid, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(g.grid.SelectedRows().Count(), 3) << "rows 2 to 4";
    // Down without Shift empties the list and moves from record 4 to 5 without selecting it. A
    // plain click, in contrast, leaves the clicked row selected.
    QTest::keyClick(&g.grid, Qt::Key_Down);
    EXPECT_EQ(g.grid.SelectedRows().Count(), 0);
    EXPECT_EQ(t.RecNo(), 5);
}

TEST(DataGrid, BookmarkListRefreshDropsDeletedRows)
{
    TVirtualTable t;
    openItems(t, 4);
    ShownGrid g(&t);
    g.grid.SetOptions(g.grid.Options() | TTavroGrid::dgMultiSelect);
    g.click(1, 1);
    g.click(1, 3, Qt::ControlModifier);
    // The Ctrl click has put the cursor on C03, so this deletes a selected row. Its bookmark stays
    // in the list and is still counted until Refresh() drops it.
    t.Delete(); // C03
    EXPECT_EQ(g.grid.SelectedRows().Count(), 2);
    g.grid.SelectedRows().Refresh();
    EXPECT_EQ(g.grid.SelectedRows().Count(), 1);
    EXPECT_THROW(g.grid.SelectedRows().Items(1), std::out_of_range);
}

// ---- Scroll bars

TEST(DataGrid, VerticalBarOnlyWithVerticalScrollBars)
{
    TVirtualTable t;
    openItems(t, 40);
    ShownGrid g(&t);
    EXPECT_FALSE(g.grid.verticalScrollBar()->isVisible()) << "ssNone";
    g.grid.SetScrollBars(TTavroGrid::ssHorizontal);
    g.settle();
    EXPECT_FALSE(g.grid.verticalScrollBar()->isVisible());

    g.grid.SetScrollBars(TTavroGrid::ssVertical);
    g.settle();
    QScrollBar* bar = g.grid.verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    // The bar counts records, not the top row or pixels: its range is 1 to 40 and its value is the
    // record number.
    EXPECT_EQ(bar->minimum(), 1);
    EXPECT_EQ(bar->maximum(), 40);
    EXPECT_EQ(bar->value(), 1);
    t.Locate("CODE", "C17");
    EXPECT_EQ(bar->value(), 17) << "the thumb is the current record";

    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(t.RecNo(), 40);
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(t.RecNo(), 40 - g.grid.VisibleRowCount());
    bar->setSliderPosition(5);
    EXPECT_EQ(t.RecNo(), 5);
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(t.RecNo(), 1);
    // A single step does not go to the next record. From record 1 with 7 visible rows, for
    // example, it goes to record 8.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(t.RecNo(), 1 + g.grid.VisibleRowCount()) << "the record below the last one in view";
}

// ---- Editing in the cells

TEST(DataGrid, CellEditorWritesTheFieldAndEscapeCancels)
{
    TVirtualTable t;
    openItems(t, 3);
    ShownGrid g(&t);
    // The options are replaced as a whole because the helper's set has dgRowSelect, which takes
    // dgEditing away.
    g.grid.SetOptions(TTavroGrid::dgTitles | TTavroGrid::dgColLines | TTavroGrid::dgRowLines | TTavroGrid::dgEditing);
    g.grid.SetSelectedIndex(3); // PRICE
    g.grid.setFocus();
    QTest::keyClick(&g.grid, Qt::Key_F2);
    ASSERT_TRUE(g.grid.EditorMode());
    EXPECT_EQ(g.grid.InplaceEditor()->text(), "1,000");
    g.grid.InplaceEditor()->selectAll();
    QTest::keyClicks(g.grid.InplaceEditor(), "2,500");
    // Return writes the text into the field and closes the editor but does not post; the record
    // stays in Edit until the cursor moves.
    QTest::keyClick(g.grid.InplaceEditor(), Qt::Key_Return);
    EXPECT_FALSE(g.grid.EditorMode());
    EXPECT_EQ(t.State(), TVirtualTable::TState::Edit);
    EXPECT_EQ(t.FieldByName("PRICE").AsCurrency(), Currency(2500));
    QTest::keyClick(&g.grid, Qt::Key_Down); // moving on posts
    EXPECT_EQ(t.State(), TVirtualTable::TState::Browse);
    // RecordView counts from 1, so this is the first record, read while the cursor is already on
    // the second.
    EXPECT_EQ(t.RecordView(1).AsCurrency("PRICE"), Currency(2500));

    g.grid.setFocus();
    QTest::keyClick(&g.grid, Qt::Key_F2);
    QTest::keyClicks(g.grid.InplaceEditor(), "9");
    QTest::keyClick(g.grid.InplaceEditor(), Qt::Key_Return);
    EXPECT_EQ(t.State(), TVirtualTable::TState::Edit);
    // The editor is closed at this point, so Escape goes to the grid and cancels the record's
    // edit. PRICE returns to the 2000 of record 2.
    QTest::keyClick(&g.grid, Qt::Key_Escape);
    EXPECT_EQ(t.State(), TVirtualTable::TState::Browse);
    EXPECT_EQ(t.FieldByName("PRICE").AsCurrency(), Currency(2000));

    g.grid.SetReadOnly(true);
    QTest::keyClick(&g.grid, Qt::Key_F2);
    EXPECT_FALSE(g.grid.EditorMode());
}

TEST(DataGrid, MovingOrLeavingKeepsTheEditorsText)
{
    TVirtualTable t;
    openItems(t, 3);
    ShownGrid g(&t);
    // A second widget to take the focus. It is declared after g and so destroyed before its parent
    // window; in the other order the parent would delete an object that lives on the stack.
    QLineEdit other(g.host.get());
    other.show();
    g.grid.SetOptions(TTavroGrid::dgTitles | TTavroGrid::dgColLines | TTavroGrid::dgRowLines | TTavroGrid::dgEditing);
    g.grid.SetSelectedIndex(2); // QTY
    g.grid.setFocus();
    QTest::keyClick(&g.grid, Qt::Key_F2);
    g.grid.InplaceEditor()->selectAll();
    QTest::keyClicks(g.grid.InplaceEditor(), "7");
    // The key goes to the editor, not to the grid, and still moves the record: the text is
    // written, the record posted and the cursor goes to 2.
    QTest::keyClick(g.grid.InplaceEditor(), Qt::Key_Down);
    EXPECT_FALSE(g.grid.EditorMode());
    EXPECT_EQ(t.RecNo(), 2);
    EXPECT_EQ(t.RecordView(1).AsInteger("QTY"), 7) << "written and posted on the move";

    QTest::keyClick(&g.grid, Qt::Key_F2);
    g.grid.InplaceEditor()->selectAll();
    QTest::keyClicks(g.grid.InplaceEditor(), "8");
    // Losing the focus writes the text but does not post, so the table is still in Edit, unlike
    // after the move above.
    other.setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    EXPECT_FALSE(g.grid.EditorMode());
    EXPECT_EQ(t.State(), TVirtualTable::TState::Edit);
    EXPECT_EQ(t.FieldByName("QTY").AsInteger(), 8) << "written when the focus left";
}

TEST(DataGrid, StartsInTheFirstColumnAndKeepsItWithTheIndicator)
{
    TVirtualTable t;
    openItems(t, 2);
    ShownGrid g(&t);
    EXPECT_EQ(g.grid.SelectedIndex(), 0);
    g.grid.SetSelectedIndex(2);
    // The indicator takes grid column 0, so Col() goes from 2 to 3 while SelectedIndex(), which
    // counts data columns, stays 2.
    g.grid.SetOptions(g.grid.Options() | TTavroGrid::dgIndicator);
    EXPECT_EQ(g.grid.Col(), 3);
    EXPECT_EQ(g.grid.SelectedIndex(), 2);
    g.grid.SetOptions(g.grid.Options() & ~TTavroGrid::dgIndicator);
    EXPECT_EQ(g.grid.SelectedIndex(), 2);
    // The first persistent column replaces the four default ones, so index 2 no longer exists and
    // the selection goes back to 0.
    g.grid.Columns().Add("NAME", "품명");
    EXPECT_EQ(g.grid.SelectedIndex(), 0) << "within the columns there are";
}

TEST(DataGrid, RowSelectLeavesNoEditing)
{
    TTavroGrid grid;
    grid.SetOptions(TTavroGrid::dgEditing | TTavroGrid::dgRowSelect | TTavroGrid::dgTitles);
    EXPECT_FALSE(grid.Options() & TTavroGrid::dgEditing);
    EXPECT_TRUE(grid.Options() & TTavroGrid::dgRowSelect);
}

TEST(DataGrid, StartsWithTheClassicDefaults)
{
    TTavroGrid grid;
    EXPECT_EQ(grid.ColorSelectedCell(), clNavy);
    EXPECT_EQ(grid.ColorSelectedFont(), clWhite);
    EXPECT_EQ(grid.ColorLines(), clGray);
    EXPECT_EQ(grid.ScrollBars(), TTavroGrid::ssBoth);
    EXPECT_TRUE(grid.DefaultDrawing());
    // The qualified call asks the base class's method on the same object. The two settings are
    // separate: the grid reports default drawing as on while the base's is off.
    EXPECT_FALSE(grid.TTCustomGrid::DefaultDrawing()) << "the base's fill is off";
    const auto expected = TTavroGrid::dgEditing | TTavroGrid::dgTitles | TTavroGrid::dgIndicator
        | TTavroGrid::dgColumnResize | TTavroGrid::dgColLines | TTavroGrid::dgRowLines | TTavroGrid::dgTabs
        | TTavroGrid::dgConfirmDelete | TTavroGrid::dgCancelOnExit;
    EXPECT_EQ(grid.Options(), expected);
    EXPECT_EQ(grid.ColWidths(0), TTavroGrid::IndicatorWidth);
}

TEST(DataGrid, RowsSizedFromTheFonts)
{
    TVirtualTable t;
    openItems(t, 2);
    ShownGrid g(&t);
    QFont big = TouchFont(14, true);
    g.grid.setFont(big);
    QFont title = TouchFont(11, true);
    g.grid.SetTitleFont(title);
    // Title and data rows are sized each by its own font. If the big font is 20 pixels high, a
    // data row is 24; a title font 16 high gives a title row of 21.
    EXPECT_EQ(g.grid.RowHeights(1), QFontMetrics(big).height() + 3 + 1);
    EXPECT_EQ(g.grid.RowHeights(0), QFontMetrics(title).height() + 4 + 1);
}
