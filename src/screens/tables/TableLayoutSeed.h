#pragma once
// The table layout of a new installation. TBLCNF is the shop's own table,
// written by the layout editor; until a shop has laid out any table there,
// the store's layout kept at the head office (GP_SELECT_TBLCNF_POS) is copied
// in, so that a new terminal opens on the floors the store was set up with.
// A local layout, once there, is never replaced.
class TDM;

// True when TBLCNF holds rows afterwards. Copies in one transaction; a failed
// read or write leaves TBLCNF empty and is logged ("TableLayoutSeed Error:").
// Offline, or when the head office keeps no layout, nothing is copied.
bool SeedTableLayout(TDM& dm);
