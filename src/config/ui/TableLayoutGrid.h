#pragma once
// The arithmetic of the table layout editor, apart from its tiles: the
// default grid of a floor, aligning columns and rows, and the limits on the
// counts a manager types.
#include <QRect>
#include <QString>
#include <QVector>

namespace TableLayoutGrid {

inline constexpr int kMaxTiles = 63;    // tables and take-out places of one floor
inline constexpr int kMaxFloors = 20;

// The default places of n tiles, in tile order (none for n <= 0).
QVector<QRect> DefaultGrid(int n);
// The default tile size for n tiles (the first tile's size); an empty size
// for n <= 0.
QSize DefaultSize(int n);

// A place of `size` on the floor's panel (790 x 600) that overlaps none of
// `taken`, the topmost first, then the leftmost; an empty rectangle when
// the panel has none.
QRect FreePlace(const QSize& size, const QVector<QRect>& taken);

// Tiles sharing a column band get the left edge of the band's topmost tile.
void AlignColumns(QVector<QRect>& tiles);
// Tiles sharing a row band get the top edge of the band's leftmost tile.
void AlignRows(QVector<QRect>& tiles);

// A changed count of one kind on a floor, with the count of the other kind:
// cut so that both together stay below 64; `cut` tells whether it was.
int FitCount(int changed, int other, bool& cut);

// A floor name as it is kept: a name longer than 15 characters is cut to
// 15 bytes of code page 949.
QString FloorName(const QString& typed);

// The floors a floor count may name: 0 to 20.
bool FloorCountAllowed(int count);

} // namespace TableLayoutGrid
