#pragma once
// The prepayment-deposit receipt's data from the bill in memory: the store
// header, the bill's amounts with the deposit, the cash total, the cash-receipt
// approvals, the deposit's sale-number barcode and the footer; no item lines.
// The bill is only read. Throws as ReceiptFromBill does.
#include "receipts/ReceiptFromBill.h"

TBillReceipt DepositReceiptFromBill(TDM& dm, const QString& aType, bool abSimple, int directPass, Currency deposit);
