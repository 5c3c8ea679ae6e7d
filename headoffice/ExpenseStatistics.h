#pragma once
// GP_SELECT_F6200_EailyExpenseCategory_WEB (COMPCODE, STORECODE,
// date_Search1, date_Search2): the store's expense book between the two days
// ("yyyymmdd") totalled per kind and account, one row each (CDNAME, DEGUBN
// "입금"/"출금", DEAMTCOMMA the total with thousands separators), income
// first. A native procedure: the amount's text form differs between engines.
inline constexpr char ExpenseStatisticsProcedure[] = "GP_SELECT_F6200_EailyExpenseCategory_WEB";

void RegisterExpenseStatistics();
