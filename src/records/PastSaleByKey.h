#pragma once
// One stored sale read back by its own key (store, terminal, date, number)
// and its receipt barcode into the past-sale sets in use, whatever the
// terminal's business date: the header, lines, payments, order, memos and
// coupon rows, so that the past receipts can print it again. Throws on a
// failure; false when the sale is not found.
#include "engine/uKV_DataModule.h"

bool OpenPastSaleByKey(TDM& dm, const TDM::TPastSaleKey& key, const QString& receiptBarcode);
