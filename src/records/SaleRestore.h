#pragma once
// A stored sale back in the bill in memory: the past-sale sets in use
// (TDM::PastSaleSet, loaded by the screen for the chosen sale) become the
// header, lines, discount patterns, payment rows, memos and order of the
// bill, which is marked with the stored sale's key (vtb_MST.OG_*). The bill
// is expected to be cleared; the caller returns the sale, converts it into an
// open order or charges it again.
//
// Each step catches its own failure, logs "TDM.<step> Error:" and answers
// false. RestoreSales runs them in order while they succeed, refreshes the
// bill in every case and answers false when any step failed (a partly
// restored bill is no restored sale).
#include "platform/Currency.h"

#include <QString>

class TDM;

// The amounts of a restored line under the VAT rate (percent): price
// includes VAT, price excludes VAT (VAT added), or tax-free.
struct TRestoredAmounts {
    Currency ttamt, slamt, vtamt;
};
enum class TVatKind { Included, Excluded, Free };
TRestoredAmounts RestoredLineAmounts(Currency price, double qty, double vatRatio, TVatKind kind);

// asSaleDate and aiNumb name the chosen sale; the rows are those of the sets.
bool RestoreSales(TDM& dm, const QString& asSaleDate, int aiNumb);
bool RestoreSaleMst(TDM& dm);
bool RestoreSaleDtl(TDM& dm);
bool RestoreSaleDcM(TDM& dm);
bool RestoreSaleSst(TDM& dm);
bool RestoreSaleMmo(TDM& dm);
bool RestoreSaleOrd(TDM& dm);
