#pragma once
// Taking back a finished sale that stands restored in the bill
// (records/SaleRestore.h) after its approvals were cancelled
// (TDM::ReturnRequest): stored again as a return by the bill (ReturnSale,
// the order book's way) or by the stored sale's key (StorePastSaleReturn,
// the past receipts screen's way), and the prepayment-deposit checks.
#include "records/ReturnCancels.h"

#include <QDateTime>
#include <QString>

class TDM;

// The sale type a return of a sale of saleType is stored under: gift "003",
// waste "004", tasting "005", hospitality "018" and voucher "023" sales, a
// prepayment deposit "002" and a receivable pay-in "016" keep theirs, an
// order "006" becomes "011", every other sale "010".
QString ReturnSaleType(const QString& saleType);

// The date a return is stored under: the business date when the day was
// carried over (NextDayFlag "1"), else today; yyyyMMdd.
QString ReturnDate();

// A prepayment deposit made at `made` may be returned through the same day
// and time of the next month: false once today (at midnight) is later.
bool PrepayWithinMonth(const QDateTime& made, const QDateTime& now);

// Asks the head office whether the deposit is untouched (flag_prepay "1").
// False when it is not, and after a failure (logged
// "TDM.lf_check_FlagOfPrepayReturn Error:"): offline no deposit is returned.
bool lf_check_FlagOfPrepayReturn(TDM& dm, const QString& acmcd, const QString& aadnb, const QString& aybar,
                                 int aamt);

// Stores the restored bill as the return of its sale (RT_ON, totals, stock
// and sold counters given back as the settings say, the mapped sale type)
// and, only once it is stored, prints the return receipt. False when it was
// not stored (the bill is kept, the staff were told by the store) or after
// a failure (logged "TDM.ReturnSale Error:").
bool ReturnSale(TDM& dm, int aiNumb);

// The stored sale a past receipts return names, and who returns it.
struct TPastSaleReturn {
    QString company, store, pos, date;   // the returned sale's key
    int number = 0;
    QString user;                        // gConfig.CnUserID
    QString returnDate;                  // yyyyMMdd
    TCancelledApprovals cancels;         // what TDM::ReturnRequest cancelled
};
// Writes the return through GP_INSERT_F4100_Return (head office) or its
// local twin; answers the return's sale number. Throws when nothing was
// written (the procedure failed, or answered no number).
int StorePastSaleReturn(TDM& dm, const TPastSaleReturn& aReturn);
