#pragma once
// Helpers of the data grid and data edit tests: an item table, a shown grid
// over it, cell positions and pixels.
#include "ControlTestUtil.h"

#include "controls/TavroGrid.h"
#include "controls/TouchPainting.h"
#include "platform/VirtualTable.h"

#include <QImage>
#include <QTest>

#include <cstdlib>

namespace gridtest {

// CODE String(6), NAME String(20), QTY Integer, PRICE Currency, open, with
// rows "C01".."Cnn" named "품목n", QTY n and PRICE n * 1000 won.
inline void openItems(TVirtualTable& t, int rows)
{
    t.AddField("CODE", TFieldType::String, 6);
    t.AddField("NAME", TFieldType::String, 20);
    t.AddField("QTY", TFieldType::Integer);
    t.AddField("PRICE", TFieldType::Currency);
    t.Open();
    for (int i = 1; i <= rows; ++i) {
        t.Append();
        t.FieldByName("CODE").SetAsString(QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0')));
        t.FieldByName("NAME").SetAsString(QStringLiteral("품목%1").arg(i));
        t.FieldByName("QTY").SetAsInteger(i);
        t.FieldByName("PRICE").SetAsCurrency(Currency(i * 1000));
        t.Post();
    }
    t.First();
}

inline QString code(TVirtualTable& t)
{
    return t.FieldByName("CODE").AsString();
}

// A grid in a shown window over the table, with the till's usual list look:
// titles, lines, whole-row selection always shown, no border, no bars.
struct ShownGrid {
    ctl::Host host{QSize(420, 300)};
    TTavroGrid grid{host.get()};

    explicit ShownGrid(TVirtualTable* table, QSize size = {400, 200})
    {
        grid.setFont(TouchFont(10));
        grid.SetOptions(TTavroGrid::dgTitles | TTavroGrid::dgColLines | TTavroGrid::dgRowLines
                        | TTavroGrid::dgRowSelect | TTavroGrid::dgAlwaysShowSelection);
        grid.SetBorderStyle(TTavroGrid::bsNone);
        grid.SetScrollBars(TTavroGrid::ssNone);
        grid.resize(size);
        grid.SetDataSource(table);
        grid.show();
        settle();
    }
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // The centre of a cell in viewport coordinates (the cell must be in view).
    QPoint centre(int col, int row) const { return grid.CellRect(col, row).center(); }
    void click(int col, int row, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, mods, centre(col, row));
        settle();
    }
    QImage shot() const { return ctl::shot(grid.viewport()); }
    bool rowInView(int row) const { return !grid.CellRect(0, row).isEmpty(); }
};

inline QRgb rgb(TColor c)
{
    return ToQColor(c).rgb();
}

// The darkest pixel inside area: the core of dark text on a light ground.
inline QColor darkest(const QImage& img, QRect area)
{
    area &= img.rect();
    QColor best(Qt::white);
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.red() + c.green() + c.blue() < best.red() + best.green() + best.blue())
                best = c;
        }
    return best;
}

// Whether two colours differ by at most `tolerance` in each of red, green, blue.
inline bool near(const QColor& a, TColor b, int tolerance = 24)
{
    const QColor c = ToQColor(b);
    return std::abs(a.red() - c.red()) <= tolerance && std::abs(a.green() - c.green()) <= tolerance
        && std::abs(a.blue() - c.blue()) <= tolerance;
}

} // namespace gridtest
