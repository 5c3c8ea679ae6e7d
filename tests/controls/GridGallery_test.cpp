// Pictures of the data grid and the data edit in their states, written as PNG
// files into the folder named by KV_GALLERY_DIR so that the looks can be
// checked by eye; skipped when it is not set.
#include "GridTestUtil.h"

#include "controls/TavroDBEdit.h"

#include <QDir>
#include <QPainter>

#include <gtest/gtest.h>

using namespace gridtest;

namespace {

// The tests open a table, attach grids or edits to it, set their looks and hand each state to
// save(), which grabs the widget and writes one PNG. The fixture skips a test when this folder
// name is empty, so save() can count on having one. Nothing compares the pictures; a test fails
// only if a file cannot be written. Tables are declared ahead of the widgets that show them, so
// the widgets are destroyed first.
QString galleryDir()
{
    return qEnvironmentVariable("KV_GALLERY_DIR");
}

// The name becomes the file name, so a repeated one would overwrite the earlier picture. A failed
// ASSERT leaves only this function: the failure is recorded, and the test goes on to its next
// picture.
void save(QWidget* w, const QString& name)
{
    // Lets pending events, such as delayed layout and focus changes, take effect before the grab.
    QCoreApplication::processEvents();
    const QString dir = galleryDir();
    // Saving a picture does not create folders, so the folder must exist by then.
    QDir().mkpath(dir);
    ASSERT_TRUE(w->grab().save(dir + "/" + name + ".png")) << name.toStdString();
}

QFont pixelFont(int pixels, bool bold)
{
    QFont f = TouchFont(10, bold);
    // Replaces the 10 points given above, so the text has the same height in pixels at any screen
    // resolution.
    f.setPixelSize(pixels);
    return f;
}

// A bill like the sale screen's: lines with the fields that steer drawing.
void openBill(TVirtualTable& t)
{
    t.AddField("ITEM_SEQ", TFieldType::Integer);
    t.AddField("RES_KC_Chk", TFieldType::String, 2);
    t.AddField("ITEM_NAME", TFieldType::String, 40);
    t.AddField("ITEM_QTY", TFieldType::Integer);
    t.AddField("CMT1", TFieldType::String, 10);
    t.AddField("TTAMT", TFieldType::Currency);
    t.AddField("INCVAT_ON", TFieldType::Boolean);
    t.AddField("RES_LINE_CHK", TFieldType::Boolean);
    t.Open();
    // The three flags steer the drawing: marked puts a check sign in RES_KC_Chk, vat set to false
    // gives the CMT1 text and another ground, and line asks for a red rule. No line combines two
    // of the effects.
    const struct {
        const char* name;
        int qty;
        int amount;
        bool marked;
        bool vat;
        bool line;
    } lines[] = {
        {"김치찌개", 2, 16000, false, true, false}, {"된장찌개", 1, 8000, true, true, false},
        {"공기밥", 3, 3000, false, false, false},   {"제육볶음", 1, 12000, false, true, true},
        {"계란말이", 1, 7000, false, true, false},  {"콜라", 2, 4000, false, true, false},
    };
    int seq = 0;
    for (const auto& l : lines) {
        t.Append();
        // Counts up before use, so the lines are numbered 1 to 6.
        t.FieldByName("ITEM_SEQ").SetAsInteger(++seq);
        t.FieldByName("RES_KC_Chk").SetAsString(l.marked ? "√" : "");
        t.FieldByName("ITEM_NAME").SetAsString(QString::fromUtf8(l.name));
        t.FieldByName("ITEM_QTY").SetAsInteger(l.qty);
        t.FieldByName("CMT1").SetAsString(l.vat ? "" : "면세");
        t.FieldByName("TTAMT").SetAsCurrency(Currency(l.amount));
        t.FieldByName("INCVAT_ON").SetAsBoolean(l.vat);
        t.FieldByName("RES_LINE_CHK").SetAsBoolean(l.line);
        t.Post();
    }
    // Makes the third line current. It is one without VAT, so the picture also shows the selected
    // variant of its special ground.
    t.SetRecNo(3);
}

class GridGallery : public testing::Test {
protected:
    void SetUp() override
    {
        // Skipping in SetUp keeps the test body from running at all.
        if (galleryDir().isEmpty())
            GTEST_SKIP() << "KV_GALLERY_DIR is not set";
    }
};

} // namespace

TEST_F(GridGallery, DataGrids)
{
    // The blocks below share this table. Each grid lives only inside its own braces, so it is gone
    // before the next one is attached.
    TVirtualTable items;
    openItems(items, 14);
    items.SetRecNo(3);

    { // the classic defaults: indicator, raised titles, border, both bars
        ctl::Host host(QSize(420, 240));
        TTavroGrid grid(host.get());
        grid.setFont(TouchFont(10));
        grid.setGeometry(0, 0, 400, 220);
        grid.SetDataSource(&items);
        grid.show();
        grid.setFocus();
        save(&grid, "grid_default");
    }
    { // the till's list look, with money and a column title aligned right
        ShownGrid g(&items);
        g.grid.SetColorSelectedCell(5561343);
        g.grid.SetColorSelectedFont(clBlue);
        g.grid.SetColorLines(2066166);
        g.grid.SetFixedColor(3256062);
        g.grid.setFont(pixelFont(19, true));
        g.grid.SetFontColor(6215);
        g.grid.SetTitleFont(pixelFont(15, true));
        g.grid.Columns().Add("CODE", "코드", 60);
        g.grid.Columns().Add("NAME", "품    명", 150);
        // Add() returns the new column, so its title can be aligned in the same statement. This
        // aligns the title, not the cells.
        g.grid.Columns().Add("QTY", "수량", 60).Title().SetAlignment(taCenter);
        g.grid.Columns().Add("PRICE", "금  액", 110).Title().SetAlignment(taRightJustify);
        save(&g.grid, "grid_list_orange");
        // Same grid and settings as the picture before, so the two differ only in the enabled
        // state.
        g.grid.setEnabled(false);
        save(&g.grid, "grid_list_disabled");
    }
    { // multi-select and the indicator
        ShownGrid g(&items);
        g.grid.SetOptions(g.grid.Options() | TTavroGrid::dgMultiSelect | TTavroGrid::dgIndicator);
        g.grid.SetColorSelectedCell(15979958);
        g.grid.SetColorSelectedFont(57);
        // A plain click starts the selection at row 2, and the clicks with Ctrl add rows 4 and 5,
        // leaving a gap at row 3.
        g.click(2, 2);
        g.click(2, 4, Qt::ControlModifier);
        g.click(2, 5, Qt::ControlModifier);
        save(&g.grid, "grid_multiselect");
    }
    { // a vertical bar that counts records, and editing in a cell
        // Too low for the 14 records, so the vertical bar has something to scroll.
        ShownGrid g(&items, QSize(400, 160));
        g.grid.SetScrollBars(TTavroGrid::ssBoth);
        g.grid.SetBorderStyle(TTavroGrid::bsSingle);
        // Sets the options as a whole instead of adding to the present ones, so nothing set
        // earlier, such as row selection, stays on.
        g.grid.SetOptions(TTavroGrid::dgTitles | TTavroGrid::dgColLines | TTavroGrid::dgRowLines
                          | TTavroGrid::dgEditing | TTavroGrid::dgIndicator);
        g.grid.setFocus();
        // Chooses the cell first, so the editor opens in the second column.
        g.grid.SetSelectedIndex(1);
        g.grid.SetEditorMode(true);
        save(&g.grid, "grid_editing_bars");
    }
}

TEST_F(GridGallery, BillGridWithMarks)
{
    TVirtualTable bill;
    openBill(bill);
    ShownGrid g(&bill, QSize(491, 261));
    g.grid.SetColor(clWhite);
    g.grid.SetColorSelectedCell(15979958);
    g.grid.SetColorSelectedFont(57);
    g.grid.SetColorLines(12698049);
    g.grid.SetFixedColor(15658477);
    g.grid.setFont(pixelFont(19, false));
    g.grid.SetFontColor(4671303);
    g.grid.SetTitleFont(pixelFont(15, true));
    TDBGridColumns& cols = g.grid.Columns();
    cols.Add("ITEM_SEQ", "No", 26);
    cols.Add("RES_KC_Chk", "√", 22);
    cols.Add("ITEM_NAME", "제   품   명", 190);
    cols.Add("ITEM_QTY", "수량", 55);
    cols.Add("CMT1", "구분", 64);
    cols.Add("TTAMT", "합 계", 106);
    // Runs for each data cell on top of what the grid has already drawn, so ordinary lines need
    // nothing here. The steps build on each other: a later redraw keeps the brush and font set by
    // an earlier one.
    g.grid.OnDrawColumnCell = [](TTCustomDBGrid* grid, const QRect& rect, int dataCol, TColumn& column,
                                 TTCustomGrid::TGridDrawState state) {
        // The record being painted, which is usually not the current one. Reading the table's
        // fields instead would give each line the values of the current record.
        const TRecordView& row = *grid->DrawingRecord();
        TGridCanvas& canvas = *grid->Canvas();
        if (!row.AsBoolean("INCVAT_ON")) {
            // The brush has to be set before the redraw, which fills the cell with it. A selected
            // line gets its own shade, so the selection stays visible.
            canvas.BrushColor = state & TTCustomGrid::gdSelected ? 15593973 : 16514022;
            grid->DefaultDrawColumnCell(rect, dataCol, column, state);
        }
        if (row.AsString("RES_KC_Chk") == "√") {
            // Changing the font has no effect on text already drawn, so the cell is drawn once
            // more afterwards.
            canvas.Font.setUnderline(true);
            canvas.Font.setStrikeOut(true);
            grid->DefaultDrawColumnCell(rect, dataCol, column, state);
        }
        // Comes last, because a redraw of the cell would paint over it. The bar covers the two
        // bottom pixel rows of the cell, bottom() - 1 and bottom().
        if (row.AsBoolean("RES_LINE_CHK"))
            canvas.Painter().fillRect(QRect(rect.left(), rect.bottom() - 1, rect.width(), 2), Qt::red);
    };
    save(&g.grid, "grid_bill");
}

TEST_F(GridGallery, DataEdits)
{
    TVirtualTable items;
    openItems(items, 3);
    items.Last();
    ctl::Host host(QSize(300, 260));
    // Binds an edit to the shared table and shows it. Fonts, colours and most states are set
    // before this call. The edits are 40 high and placed 50 apart, so they do not overlap.
    const auto place = [&](TTavroDBEdit& e, const QString& field, int y) {
        e.setGeometry(10, y, 260, 40);
        e.SetDataSource(&items);
        e.SetDataField(field);
        e.show();
    };
    TTavroDBEdit name(host.get());
    name.setFont(pixelFont(21, false));
    place(name, "NAME", 10);
    save(&name, "edit_text");

    TTavroDBEdit amount(host.get());
    amount.setFont(pixelFont(28, true));
    amount.SetBorderStyle(TTCustomGrid::bsNone);
    amount.SetFontColor(clRed);
    // Disabled together with a red font, to see which colour the text takes. The last edit does
    // the same with a text field.
    amount.setEnabled(false);
    place(amount, "PRICE", 60);
    save(&amount, "edit_amount_disabled");

    TTavroDBEdit received(host.get());
    received.setFont(pixelFont(24, true));
    received.SetFontColor(clBlue);
    place(received, "PRICE", 110);
    // Asked for after the edit is shown. It uses the same field as the disabled edit above, so the
    // two pictures show the same amount in both states.
    received.setFocus();
    save(&received, "edit_amount_focused");

    TTavroDBEdit secret(host.get());
    secret.setFont(pixelFont(21, false));
    // Set before the field is bound, so the quantity is masked from its first paint.
    secret.SetPasswordChar(u'*');
    place(secret, "QTY", 160);
    save(&secret, "edit_password");

    TTavroDBEdit disabledText(host.get());
    disabledText.setFont(pixelFont(21, false));
    disabledText.SetFontColor(clRed);
    disabledText.setEnabled(false);
    place(disabledText, "NAME", 210);
    save(&disabledText, "edit_text_disabled");
}
