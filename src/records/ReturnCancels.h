#pragma once
// The approvals a return cancelled, as the text that carries them from the
// till to the procedure storing the return (and in a return's upload text).
#include "engine/CancelledApproval.h"

// "seq:approval:date" joined by ";"; empty for none. An entry the parser
// would refuse (a number of other letters, over 20 letters) is left out.
QString CancelledApprovalsText(const TCancelledApprovals& cancels);
// The text back; throws SaleBatchError when it is not of that form (the
// approval number and date letters and digits only).
TCancelledApprovals ParseCancelledApprovals(const QString& text);
