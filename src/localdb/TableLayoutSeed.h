#pragma once
// The table layout the store's terminals share. TBLCNF is the shop's own
// table, written by the layout editor; the head office keeps the store's
// plan (GP_SELECT_TBLCNF_POS) with a serial that every save of a floor
// raises. A terminal copies the plan in while it has no layout, and takes it
// again whenever the head office's serial is above the one its own layout
// was taken or saved at (TBLCNT row "TCF"); a layout of the same or a higher
// serial is never replaced.
class TDM;

// True when TBLCNF holds rows afterwards. Copies in one transaction; a failed
// read or write leaves TBLCNF as it was and is logged ("TableLayoutSeed
// Error:"). Offline, or when the head office keeps no layout, nothing is
// copied.
bool SeedTableLayout(TDM& dm);

// The serial of the store's plan the local layout matches; 0 when none.
// Throws std::exception when it cannot be read.
int LocalPlanSerial(TDM& dm);
// The head office took a floor of this layout as the plan of `serial`: the
// local layout is that plan when it matched the one just before. False,
// logged, when the serial could not be stored.
bool FollowPlanSerial(TDM& dm, int serial);
