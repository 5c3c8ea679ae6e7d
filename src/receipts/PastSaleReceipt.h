#pragma once
// The receipt of a stored sale read back (the past receipts screen's sets):
// the customer receipt's layout filled from the stored rows, and the simple
// receipt, one short receipt per payment. Nothing is written: the sets are
// only read, their filters and current rows are as they were afterwards.
// Reads the receipt settings of gConfig; CM masks the card numbers. Throws on
// rows that cannot be read (std::exception).
#include "receipts/ReceiptLayout.h"

#include <QStringList>

class TVirtualTable;

// The sale is the current row of mst; the other sets hold its rows.
struct TPastSaleSource {
    TVirtualTable& mst;
    TVirtualTable& dtl;
    TVirtualTable& sst;
    TVirtualTable& dcm;
    TVirtualTable& ord;
};

// forView: the lines go to the screen's view, not the printer (the barcode
// as readable text; an order's remaining amount only when above 0).
TReceiptData PastReceiptData(const TPastSaleSource& sale, bool forView);

// The lines of the reprint (simple: the simple receipt). A simple receipt
// for the printer leaves out the blank lines and the cut that end its last
// short receipt: the print thread adds its own.
QStringList PastReceiptLines(const TPastSaleSource& sale, bool forView, bool simple);
