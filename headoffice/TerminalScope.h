#pragma once
// What a terminal may name in a call: its own company, store and terminal
// only. A parameter is an identity parameter by its name, whatever prefix
// the procedure gives it ("@A_CMCD", "SHCMCD", "@CBCMCD", "COMPCODE"):
//   company:  ...CMCD, ...COMPANYCODE, ...COMPCODE
//   store:    ...BUUT, ...STCD, ...STORECODE
//   terminal: ...POID, ...POSNO
// Its value must be the authenticated terminal's, or empty (no row named,
// as the original-sale fields of a sale that is no return). What a terminal
// sees of other stores of its company is only what the procedures themselves
// answer for its own company (a member's points, visits and coupons).
#include "TerminalAuth.h"
#include "platform/ProcParams.h"

#include <optional>

// The name of the first parameter that names another company, store or
// terminal than who; nullopt when there is none.
std::optional<QString> ForeignIdentity(const TerminalId& who, const TProcParams& params);
