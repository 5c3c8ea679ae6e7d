#pragma once
// An approval the till cancelled at the network while taking a sale back:
// the returned sale's payment row (by its stored sequence SSSEQ) and the
// cancellation's own approval number and date, which the return's row keeps
// in place of the original's.
#include <QString>

#include <vector>

struct TCancelledApproval {
    int storedSeq = 0;     // SSSEQ of the returned sale's payment row
    QString approvalNo;    // the cancellation's approval number
    QString date;          // and its approval date (SSSYDT)
    bool operator==(const TCancelledApproval&) const = default;
};
using TCancelledApprovals = std::vector<TCancelledApproval>;
