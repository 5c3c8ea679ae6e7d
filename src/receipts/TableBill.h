#pragma once
// The table bill (계산서): one table's saved open order for the guests to
// check before they pay, 42 columns on the receipt printer, without printer
// commands. Lines are grouped by VAT kind (tax-free, VAT included, VAT
// separate), then the taxable amount and VAT, the discounts and the amount
// to pay.
#include "platform/Currency.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TDM;

struct TTableBillLine {
    QString name;
    Currency price;
    double qty = 0;
    bool cancelled = false;
    Currency service;     // SVAMT
    Currency discount;    // DC_AMT
    Currency patternShare;   // PTNDC
    double dividedQty = 0;   // DV_QTY
    bool points = false;     // USE_PT
    bool vat = true;         // VAT_ON
    bool vatIncluded = true; // INCVAT_ON
};

struct TTableBillDiscount {
    QString text;     // dpbigo
    double rate = 0;  // dpdcrt; 0 for a discount by count
    int count = 0;    // dpcnt
    Currency total;   // dc_total
};

struct TTableBill {
    QString tableName;
    QString listNo;          // SALELISTSEQ
    QDateTime time;
    QString orderer;         // the staff member of the last line; empty when unknown
    bool serviceAtZero = false;   // gConfig.serviceitemprint: service lines print at price 0
    std::vector<TTableBillLine> lines;   // in line order
    std::vector<TTableBillDiscount> discounts;
};

// The saved order of a table. The orderer is the staff list's name of the
// last line's staff number; a number the list does not hold (staff added
// since start-up) gives an empty name. Throws std::exception on a database
// failure.
TTableBill TableBillFromSaved(TDM& dm, int floor, int table, const QString& tableName, const QDateTime& now);

// The bill's lines. Nothing here throws or reads a setting.
QStringList TableBillLines(const TTableBill& bill);

// Prints the bill of the table on the receipt printer, gConfig.countbill
// copies. False after a failure, logged "f604_table.lf_Print_bill Error:" +
// the message; nothing is printed then.
bool PrintTableBill(TDM& dm, int floor, int table, const QString& tableName);
