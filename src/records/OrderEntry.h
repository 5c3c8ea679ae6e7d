#pragma once
// A pickup or delivery order taken on the bill: the checks of the order
// window's inputs and the booking into the bill (order header vtb_ORD, sale
// type "006", the unpaid rest as a "999" row "남은금액"). The sale screen then
// takes the deposit and finishes the sale as an order.
#include "platform/Currency.h"

#include <QDateTime>
#include <QString>

class TDM;

struct TOrderEntry {
    QString orderer, ordererPhone;     // ONAME, OPHONE
    QString receiver, receiverPhone;   // DNAME, DPHONE
    QString address, memo;             // DADDR, MMO
    QString kind;                      // TYPE: "1" delivery, "2" store visit
    QString store;                     // TG_BUUT, the receiving store's code
    QDateTime taken, due;              // RCDT, DDATE
    Currency deposit;
};

// The deposit as the window shows it: read as money ("0" for a text that is
// no number), written with thousands separators.
QString DepositText(const QString& typed);

// The refusal the staff see for the inputs, empty when the order may be
// booked: a name longer than 30 bytes in code page 949 (a Hangul syllable
// counts two), no choice between delivery and store visit, or a deposit
// below 0 or above the bill.
QString OrderEntryRefusal(const TOrderEntry& entry, Currency bill);

// Writes the order header (POS_NO, ODATE now, MODE "2", CASHER the logged-in
// user), marks the bill "006" and books bill - deposit as the "999" row (no
// row for 0). False after a failure (logged "TF631_RegOrder.BookOrder
// Error:"); the checks above are the caller's.
bool BookOrder(TDM& dm, const TOrderEntry& entry, Currency bill);
