#pragma once
// The amounts of the prepayment and receivables window for one member's
// bill: prepayment used (u), receivable paid in (k), amount put on account
// (n), change (c) and change turned into prepayment (x). Each On... runs
// what a touch or a change of its field does, including the recomputes that
// writing the other fields sets off. Whole won throughout.
#include "platform/Currency.h"

#include <QString>

struct TPrepayReceivable {
    // The bill and the member, as the window finds them.
    qint64 bill = 0;        // BILL_AMT (b)
    qint64 recvAmt = 0;     // RECVAMT of the bill
    qint64 prepay = 0;      // PREPAY: the member's prepayment balance
    qint64 stock = 0;       // STOCK: the member's receivable balance
    qint64 rcvAmt2 = 0;     // RCVAMT2: a booking on account needs it non-zero
    bool member = false;    // MBR_PK not empty
    bool showing = true;    // the window shows
    qint64 cardAmount = 0;  // the sale screen's card amount

    // The window's fields.
    qint64 received = 0;    // r, typed
    qint64 u = 0, k = 0, n = 0, c = 0, x = 0;
    qint64 misuinAmt = 0;   // copy of k
    qint64 misuRemain = 0;  // receivable after this bill
    qint64 pryRemain = 0;   // prepayment after this bill
    qint64 chargeAtTouch = 0;   // v_charamt
    // "미수입금", "미수처리" or empty.
    QString statue;

    // Fills the fields as the opener does (r = RECVAMT, c = r - b when above).
    void Open();

    void OnReceived(qint64 value);
    // A refusal to show the staff, or empty when the field took u.
    QString TouchPrepay();
    void OnPrepay(qint64 value);
    void TouchStock();
    void OnStock(qint64 value);
    QString TouchStockIn();
    void OnStockIn(qint64 value);
    void TouchPrepayEx();
    void OnPrepayEx(qint64 value);

private:
    qint64 AbsStock() const { return stock < 0 ? -stock : stock; }
    void Change();
};
