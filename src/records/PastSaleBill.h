#pragma once
// A past sale's payments prepared in the bill for a later cash receipt.
#include <QtGlobal>

class TDM;

// The net and VAT parts of an amount that includes 10 % VAT, in whole won:
// net = the whole part of amount / 1.1 (11,000 gives 10,000 and 1,000;
// 10,999 gives 9,999 and 1,000).
struct TNetVat {
    qint64 net = 0, vat = 0;
};
TNetVat NetVatOf(qint64 amount);
// The part `amount` of a stored sale split as the sale was stored: the whole
// sale keeps its own net and VAT, a part takes the sale's VAT share. A sale
// stored without its split (net + VAT not its amount) falls back to NetVatOf.
TNetVat StoredSaleSplit(qint64 amount, qint64 saleAmount, qint64 saleNet, qint64 saleVat);

// Copies the selected past sale's cash rows ("001") and its bank-transfer
// rows ("004") without an approval into the payment rows of the bill, each
// keeping its stored sequence in OG_SEQ for the cash receipt that follows.
// Throws on a failure.
void CashBillSst(TDM& dm);
