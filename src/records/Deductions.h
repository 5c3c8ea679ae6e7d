#pragma once
// What a member's bill settles besides money: prepayment used ("008"
// 선입금), the receivable paid in with the bill ("014" 미수입금) and the
// bill put on account ("009" 미수처리). The prepayment-and-receivables window
// and the deductions page beside the card page book them through here, so a
// deduction is one row whichever way it was entered.
#include "platform/Currency.h"

class TDM;

enum class TDeduction { Prepay, PaidIn, OnAccount };

// Books the deduction's one row with `amount` (0 removes it; the cashier
// gConfig.CnUserID as staff) and the bill's receivable mark
// gConfig.ptStatue_stock that the receipt prints ("미수입금", "미수처리";
// cleared with its row). False when the row could not be written (logged by
// TDM::UpsertSST).
bool BookDeduction(TDM& dm, TDeduction kind, Currency amount);
