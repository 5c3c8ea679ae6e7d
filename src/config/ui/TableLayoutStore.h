#pragma once
// The rows of the local table layout TBLCNF that the layout editor reads and
// writes: one row per tile, found by floor and tile number (both from 0).
#include <QRect>
#include <QString>
#include <QVector>

#include <optional>

class TDM;

struct TTileRow {
    int no = 0;         // tile number within the floor
    QString name;
    QRect place;
    int type = 0;       // 0 dining table, 2 take-out place (1 draws round)
};

namespace TableLayoutStore {

// False when the local database is not open (nothing can be read or stored).
bool Open(TDM& dm);
// The stored rows of floor f, by tile number; none when the read fails
// (logged "TableLayoutStore.Load Error:").
std::optional<QVector<TTileRow>> Load(TDM& dm, int floor);
// Writes every tile of floor f over its row, or adds the row, in one
// transaction: all of them or none. Rows of other tile numbers stay. False,
// logged "TableLayoutStore.Save Error:", when the store failed.
bool Save(TDM& dm, int floor, const QVector<TTileRow>& tiles);
// Sends the tiles of floor f to the head office as the store's floor plan,
// which replaces its rows of that floor there (the store's other terminals
// start from it), with the floors' counts and titles of the settings, which
// every terminal of the store takes at its next start. False, logged "TableLayoutStore.Send Error:", when the
// head office did not take them; a tab or line break in a name goes as a
// blank.
bool Send(TDM& dm, int floor, const QVector<TTileRow>& tiles);

} // namespace TableLayoutStore
