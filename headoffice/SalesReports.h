#pragma once
// The sales reports that need the calendar (weekday, week of the month),
// which the two engines' SQL does not share: SQL sums the stored sales per
// business date (and hour), C++ names the weekdays and pivots.
//
// GP_SELECT_F8900_SalesList (A_CMCD, A_BUUT, A_POID, A_STDT, A_EDDT): one row
//   per business date with the settlement figures of the store (one terminal
//   or all), `nalja` "yyyy-mm-dd" and `week` the weekday's name.
// GP_SELECT_F8500_WeekTimeSales_pos (A_CMCD, A_BUUT, A_STDT, A_EDDT, A_GKID,
//   A_MKID, A_POID): total sales per weekday ("1" Sunday .. "7" Saturday, and
//   "0" all weekdays last) in CHME and per week of the month in juch1..juch6.
// GP_SELECT_F8500_WeekTimeSales1_POS (the same, A_JUCH week of the month or
//   empty, A_WEEK weekday or empty, a_sttm and a_edtm hours "00".."23"; a
//   first hour after the last wraps past midnight): one row per hour of the
//   range with TGRD "hh~hh", CHME total, SIME real and SUME net sales.
// GP_SELECT_F8510_ItemOfDayOfWeekSummary (as GP_SELECT_F8510_ItemOfSummary):
//   quantities per item and weekday, day1 Sunday .. day7 Saturday.
inline constexpr char SalesListProcedure[] = "GP_SELECT_F8900_SalesList";
inline constexpr char WeekTimeSalesProcedure[] = "GP_SELECT_F8500_WeekTimeSales_pos";
inline constexpr char HourSalesProcedure[] = "GP_SELECT_F8500_WeekTimeSales1_POS";
inline constexpr char ItemWeekdayProcedure[] = "GP_SELECT_F8510_ItemOfDayOfWeekSummary";

void RegisterSalesReports();
