#pragma once
// GP_SAVE_TBLCNF_POS: one floor of the calling terminal's store as its
// layout editor saved it. The floor's rows of HO_TBLCNF are replaced by the
// tiles sent, in one transaction, so that the store's other terminals start
// from the same floor plan (GP_SELECT_TBLCNF_POS). Parameters: A_FLNO (the
// floor, from 0) and A_TILES, one line per tile,
// "tile<TAB>x<TAB>y<TAB>width<TAB>height<TAB>type<TAB>name" (tile from 0,
// name up to 50 characters); no line empties the floor. Answers one row:
// tiles, the number stored. A call from no terminal, a bad floor or a
// malformed line stores nothing.
inline constexpr char TableLayoutProcedure[] = "GP_SAVE_TBLCNF_POS";

void RegisterTableLayoutUpload();
