#pragma once
// Helpers of the end of a sale (TF601_Sale::DoSale): the prepayment deposit
// stored as a sale of its own, its whole-won VAT split, and the payment row
// that opens the drawer.
#include <QString>

class TVirtualTable;

namespace SaleEnd {

// A VAT-inclusive amount split into net and VAT in whole won, the net rounded
// half up: 11,000 gives 10,000 + 1,000, 10,000 gives 9,091 + 909, 33,000
// gives 30,000 + 3,000. Net plus VAT is always the amount.
struct TVatSplit {
    qint64 net = 0;
    qint64 vat = 0;
};
TVatSplit SplitVat(qint64 amount);

// What the deposit batch takes from outside the bill's tables.
struct TDepositArgs {
    qint64 amount = 0;        // the deposit in whole won
    QString weather;          // gConfig.Weather, one character or empty
    bool includeVat = false;  // gConfig.IncludeVat
    QString uid;              // gConfig.CnUserID
};

// The deposit as a finished-sale batch: the header record ("MS") from
// vtb_MST and one payment record ("SS") from the current row of vtb_SST, no
// lines. Throws (std::exception) on a value it cannot read.
QString DepositBatchText(TVirtualTable& mst, TVirtualTable& sst, const TDepositArgs& args);

// Moves payments to the first row of the first of the drawer's kinds ("001",
// "002", "017", "016" in this order); false, the cursor unmoved, when none is
// there.
bool FindDrawerRow(TVirtualTable& payments);

} // namespace SaleEnd
