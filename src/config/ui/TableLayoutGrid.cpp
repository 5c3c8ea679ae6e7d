/*
 * Calculates tile positions and limits for a floor's table layout. DefaultGrid() lays out a whole
 * floor, while DefaultSize() and FreePlace() give the size and position for a single tile. The
 * align functions pull nearly matching edges together, changing the caller's tiles in place.
 */
#include "config/ui/TableLayoutGrid.h"

#include <algorithm>

#include "platform/TextHelpers.h"

#include <cmath>

namespace TableLayoutGrid {

namespace {

struct TGrid {
    int w, h;
};

// Takes the whole root as columns and rounds the rows up: 10 tiles give 3 columns, 4 rows and
// cells of 258 by 148. n must be above 0, since 0 would give 0 rows and a division by zero.
TGrid Cells(int n)
{
    const int c = std::max(1, int(std::sqrt(double(n))));
    const int r = (n + c - 1) / c;
    return {775 / c, 595 / r};
}

// One band pass: `along` is the edge that decides the band, `leader` the
// edge whose smallest value picks the tile that gives its `along` edge.
template <class Along, class SetAlong, class Leader>
void Align(QVector<QRect>& tiles, int bands, Along along, SetAlong setAlong, Leader leader)
{
    // Bands are 16 apart but reach 16 to both sides, so neighbours overlap. With lefts 20 (top 5)
    // and 28 (top 3), band 1 covers 1 to 31 and moves both to 28, the left of the upper tile. On a
    // tie the earlier tile leads.
    for (int j = 0; j < bands; ++j) {
        const int lo = (j - 1) * 16, hi = (j + 1) * 16;
        int best = -1;
        for (int i = 0; i < tiles.size(); ++i) {
            const int a = along(tiles[i]);
            if (a > lo && a < hi && (best < 0 || leader(tiles[i]) < leader(tiles[best])))
                best = i;
        }
        if (best < 0)
            continue;
        const int to = along(tiles[best]);
        for (QRect& t : tiles) {
            const int a = along(t);
            if (a > lo && a < hi)
                setAlong(t, to);
        }
    }
}

} // namespace

QVector<QRect> DefaultGrid(int n)
{
    QVector<QRect> tiles;
    if (n <= 0)
        return tiles;
    const TGrid g = Cells(n);
    int x = 0, y = 0;
    for (int i = 0; i < n; ++i) {
        // Wraps when the next tile's right side would pass 790, whatever the column count.
        if ((x + 1) * g.w + 3 > 790) {
            ++y;
            x = 0;
        }
        tiles << QRect(x * g.w + 3, y * g.h + 3, g.w - 2, g.h - 2);
        ++x;
    }
    return tiles;
}

// Scans from the top left, row by row in steps of 5, and returns the first spot that overlaps no
// tile; a null rectangle means there is none.
QRect FreePlace(const QSize& size, const QVector<QRect>& taken)
{
    constexpr int kStep = 5;
    for (int y = 3; y + size.height() <= 600; y += kStep)
        for (int x = 3; x + size.width() <= 790; x += kStep) {
            const QRect place(QPoint(x, y), size);
            if (std::none_of(taken.begin(), taken.end(), [&](const QRect& t) { return t.intersects(place); }))
                return place;
        }
    return {};
}

QSize DefaultSize(int n)
{
    if (n <= 0)
        return {};
    const int c = std::max(1, int(std::sqrt(double(n))));
    const int r = (n + c - 1) / c;
    return {790 / c - 2, 600 / r - 2};
}

void AlignColumns(QVector<QRect>& tiles)
{
    Align(
        tiles, 47, [](const QRect& t) { return t.left(); }, [](QRect& t, int v) { t.moveLeft(v); },
        [](const QRect& t) { return t.top(); });
}

void AlignRows(QVector<QRect>& tiles)
{
    Align(
        tiles, 38, [](const QRect& t) { return t.top(); }, [](QRect& t, int v) { t.moveTop(v); },
        [](const QRect& t) { return t.left(); });
}

int FitCount(int changed, int other, bool& cut)
{
    cut = false;
    if (changed + other > kMaxTiles) {
        cut = true;
        // If other alone exceeds kMaxTiles, this goes negative and the final max makes it 0.
        changed = kMaxTiles - other;
    }
    if (changed > kMaxTiles) {
        cut = true;
        changed = kMaxTiles;
    }
    return std::max(0, changed);
}

QString FloorName(const QString& typed)
{
    return typed.size() > 15 ? TrimStr(typed, 15) : typed;
}

bool FloorCountAllowed(int count)
{
    return count >= 0 && count <= kMaxFloors;
}

} // namespace TableLayoutGrid
