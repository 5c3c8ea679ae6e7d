#pragma once
// The customer receipt's data read from the bill in memory (vtb_MST, vtb_DTL,
// vtb_SST, vtb_DCM, vtb_ORD, VTB_F4400). The bill is only read: service lines
// printed at price 0 (serviceitemprint) are priced 0 in the copy, the filters
// and cursors of the tables are as they were. Throws on a bill that cannot
// be read (std::exception); CM must exist for the masked numbers.
#include "receipts/ReceiptLayout.h"

#include <functional>

class TDM;
class TVirtualTable;
class TRecordView;

// One pass of the receipt and the copies it asks for.
struct TBillReceipt {
    TReceiptData data;
    int copies = 1;
};

// directPass: 1, 2, 3 ... for the passes of the hand-signed receipt, 0 when
// not hand-signed.
TBillReceipt ReceiptFromBill(TDM& dm, const QString& aType, bool abSimple, int directPass);

// Shared with the deposit receipt.
// The title of sale type aType ("반품  영수증(매장보관용)"); zeroCopies is set
// when the type prints no copies of its own ("010" and unknown types).
QString ReceiptTitle(const QString& aType, int directPass, bool& zeroCopies);
// The store as the settings name it on every receipt.
TReceiptStore ConfiguredReceiptStore();
// The store block from the settings, and the table line of the bill's floor
// and table (counted from 1) when the bill has a table.
TReceiptHeader ReceiptHeader(const QString& title, int floor, int table);
// Every row of table in table order, its filter set aside for the walk; the
// filter and the current row are as they were afterwards.
void ForEveryRow(TVirtualTable& table, const std::function<void(const TRecordView&)>& visit);
// The member lines of the customer receipt for sale type aType.
void AddMemberRows(TDM& dm, const QString& aType, bool abSimple, TReceiptData& data);
// The cash-receipt approval block of a payment row ("002").
TReceiptApproval CashReceiptApproval(const TRecordView& row);
// CM's masking of the number of a payment row of that type (card rows in
// the card form, identities by their own form).
QString MaskedNumber(const QString& type, const QString& number);
