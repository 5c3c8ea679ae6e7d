#pragma once
// The attendance procedures that SQL alone cannot give in a form both
// engines run (a ten-day board, the rules of the attendance kinds, pairs of
// entries); native procedures on the head office's F0150.
//
// GP_SELECT_F0150_EMPLOYEEINQUIRY_POS (a_cmcd, a_buut, a_stdt, a_eddt): one
// row per staff member of the store (abadnb, ABNAME, abname, abjikj_name,
// m1 .. m10); m1 is the day a_stdt, m10 nine days later. A cell reads
// "08:59~18:02" (arrival and leaving), "08:59~" (not left yet), or the kind
// of the day's last entry ("휴무", "결근" ...); empty without entries.
//
// GP_INSERT_F0150_USER_ATTENTION (CMCD, BUUT, ADNB, DATE, KUNT, WORK, PGID):
// records one entry of the kind KUNT for the staff member on DATE, at the
// head office's time, and answers one row with RESULT: 0 recorded; 3 the kind
// is recorded already (for going out, a break, dispatch and a trip: one not
// ended by a return yet; for a return: the last one was ended already);
// 333 leaving after an early leave; 5 a return with nothing to return from;
// 9 an absence of someone who has left. Nothing is stored unless 0.
//
// GP_SELECT_F0150_DiligenceDetails_POS (a_cmcd, a_date1, a_date2, a_adnb):
// the staff member's entries of the days as pairs in time order: an arrival
// ended by the next leaving, going out, a break, dispatch or a trip ended by
// the next return; other entries, and starts never ended, stand alone with
// empty end columns.

#include <QString>

inline constexpr char AttendanceBoardProcedure[] = "GP_SELECT_F0150_EMPLOYEEINQUIRY_POS";
inline constexpr char AttentionProcedure[] = "GP_INSERT_F0150_USER_ATTENTION";
inline constexpr char AttendancePairsProcedure[] = "GP_SELECT_F0150_DiligenceDetails_POS";

// The Korean name of an attendance kind ("001" -> "출근"); empty for others.
QString AttendanceKindName(const QString& kind);

void RegisterAttendance();
