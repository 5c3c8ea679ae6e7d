#pragma once
// GP_SAVE_TBLCNF_POS: one floor of the calling terminal's store as its
// layout editor saved it. The floor's rows of HO_TBLCNF are replaced by the
// tiles sent, in one transaction, so that the store's other terminals start
// from the same floor plan (GP_SELECT_TBLCNF_POS). Parameters: A_FLNO (the
// floor, from 0) and A_TILES, one line per tile,
// "tile<TAB>x<TAB>y<TAB>width<TAB>height<TAB>type<TAB>name" (tile from 0,
// name up to 50 characters); no line empties the floor. With A_LAYERS (the
// number of floors, 0 to 20), A_TABLECOUNT and A_PACKCOUNT (up to 20 counts
// of 0 to 64 joined by "|") and A_LAYERTITLE (up to 20 titles joined by "|")
// every terminal of the store takes the floors' counts and titles into its
// settings (F0000), so that they all lay out the same tiles. Each save
// raises the store's plan serial (HO_TBLCNF_STAMP). Answers one row: tiles,
// the number stored, and serial, the plan's serial now. A call from no terminal, a bad floor, count
// or title, or a malformed line stores nothing.
inline constexpr char TableLayoutProcedure[] = "GP_SAVE_TBLCNF_POS";

void RegisterTableLayoutUpload();

// Floor titles that an earlier terminal stored with characters of code 0
// (SQLite kept them) are stored without them; throws std::runtime_error.
class QSqlDatabase;
void RepairFloorTitles(QSqlDatabase& db);
