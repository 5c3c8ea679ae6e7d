#pragma once
// Bringing a table's order back from the backup copy that the open-order
// writers keep of each table's last save (the store close empties the open
// orders and leaves the copies).
#include <QtGlobal>

class TDM;

struct TTableRestore {
    enum class TOutcome { Restored, NothingToRestore, Failed };
    TOutcome outcome = TOutcome::Failed;
    int lines = 0;   // lines put back
};

// Puts back the table's backed-up lines that its open order does not hold
// (by their line number), and its header when it has none; then the order
// is read and saved again, so that the header's totals are those of its
// lines. All or nothing; a failure is logged under logPrefix.
TTableRestore RestoreTableOrder(TDM& dm, qint8 aFlNo, qint8 aTbNo, qint8 aTbType, const QString& logPrefix);

// The table has a backed-up order that is not open: a close of the store
// took it.
bool HasBackedUpOrderOnly(TDM& dm, int floor, int table);
