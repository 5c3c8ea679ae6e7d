#pragma once
// GP_INSERT_F3200_FixDailyStock: stores a stock count as one stock-issue
// document in one transaction: the header (F3200) under the store's next
// number of the month, then its lines (F3201). Parameters: A_CMCD, A_BUUT,
// A_DATE ("yyyymmdd", the document's day), A_WORK (the staff member), A_PGID
// (the calling screen) and A_LINES, one line per adjusted item,
// "item code<TAB>unit<TAB>adjustment" with the adjustment as a decimal
// number; lines are numbered in the order sent. Answers one row: numb, the
// document number, and month. A malformed line, an empty list or a failed
// write stores nothing. Two terminals counting at once get two numbers.
inline constexpr char StockCountProcedure[] = "GP_INSERT_F3200_FixDailyStock";

void RegisterStockCount();
