#pragma once
// What a terminal may name in a call: its own shop, that is its own company
// and store. A parameter is an identity parameter by its name, whatever
// prefix the procedure gives it ("@A_CMCD", "SHCMCD", "@CBCMCD", "COMPCODE"):
//   company: ...CMCD, ...COMPANYCODE, ...COMPCODE
//   store:   ...BUUT, ...STCD, ...STORECODE
// Its value must be the authenticated terminal's, or empty (no row named, as
// the original-sale fields of a sale that is no return). Terminal ids are
// not held to the caller's: the terminals of one store store each other's
// rows (a main terminal sends up the sales its sub terminals kept in the
// shared local database; a restored sale keeps its terminal's id). What a
// terminal sees of other stores of its company is only what the procedures
// themselves answer for its own company (a member's points, visits and
// coupons).
#include "TerminalAuth.h"
#include "platform/ProcParams.h"

#include <optional>

// The name of the first parameter that names another company or store than
// who's; nullopt when there is none.
std::optional<QString> ForeignIdentity(const TerminalId& who, const TProcParams& params);
