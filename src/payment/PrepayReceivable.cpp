/*
 * Keeps the window's amounts in step while staff type and touch its fields. Open sets the starting
 * values; after that a touch runs the On... step of its field, and several of these finish with
 * Change, which works out the change money anew. OnReceived can run OnStock in turn, so a typed
 * amount may also move the receivable paid in.
 */
#include "payment/PrepayReceivable.h"

#include <algorithm>

void TPrepayReceivable::Open()
{
    received = recvAmt;
    u = k = n = x = misuinAmt = misuRemain = pryRemain = chargeAtTouch = 0;
    c = received > bill ? received - bill : 0;
}

void TPrepayReceivable::Change()
{
    c = received <= 0 ? 0 : (pryRemain + received) - (k + bill);
}

void TPrepayReceivable::OnReceived(qint64 value)
{
    received = value;
    if (stock > 0 && received > bill) {
        if (received > bill + stock)
            OnStock(AbsStock());
        // k may come from earlier or from the call just above. With bill 10000 and stock 5000,
        // receiving 16000 pays in 5000; lowering it to 13000 then cuts k to 3000.
        if (k != 0) {
            if (AbsStock() > received - bill)
                OnStock(received - bill);
            else if (received > bill + stock)
                OnStock(AbsStock());
        }
    }
    misuinAmt = k;
    misuRemain = stock - k + n;
    Change();
}

QString TPrepayReceivable::TouchPrepay()
{
    if (prepay == 0)
        return QStringLiteral("선입금이 잔액이 없습니다.");
    if (received > bill)
        return QStringLiteral("선입금을 사용할수 없습니다.");
    OnPrepay(bill + k);
    return {};
}

void TPrepayReceivable::OnPrepay(qint64 value)
{
    if (!showing || bill == 0 || !member) {
        u = 0;
        return;
    }
    // Limited by recvAmt, not by the typed amount: bill 10000, recvAmt 4000 and prepay 9000 give
    // 6000 and leave 3000.
    qint64 t = std::min(value, bill - recvAmt);
    t = std::min(t, prepay);
    u = received > bill ? 0 : t;
    pryRemain = prepay - t;
    if (received > bill)
        Change();
    else
        c = 0;
}

void TPrepayReceivable::TouchStock()
{
    // Clears n first, so that misuRemain reflects the pay-in alone and OnStock sets statue last.
    OnStockIn(0);
    OnStock(AbsStock());
}

void TPrepayReceivable::OnStock(qint64 value)
{
    if (!showing || !member) {
        k = 0;
        return;
    }
    statue.clear();
    k = value;
    // A non-zero value just asks for a pay-in; the amount is worked out here. With bill 10000 and
    // stock 5000, receiving 12000 gives 2000 and receiving 0 gives the full 5000.
    if (k != 0)
        k = AbsStock() > received - bill && received != 0 ? received - bill : AbsStock();
    // Money short of the bill pays in nothing.
    k = std::clamp<qint64>(k, 0, AbsStock());
    // Only a real pay-in marks the sale as one.
    if (k != 0)
        statue = QStringLiteral("미수입금");
    misuinAmt = k;
    misuRemain = (stock - k) + n;
    Change();
}

QString TPrepayReceivable::TouchStockIn()
{
    if (prepay > 0)
        return QStringLiteral("선입금 잔액이 있습니다.\r선입금잔액을 사용 하세요..");
    OnStock(0);
    OnStockIn(bill < 0 ? -bill : bill);
    return {};
}

void TPrepayReceivable::OnStockIn(qint64 value)
{
    if (!showing || rcvAmt2 == 0 || !member) {
        n = 0;
        return;
    }
    statue.clear();
    n = value;
    if (n != 0) {
        if (u > 0 && u == cardAmount)
            n = 0;
        else if (u > 0)
            n = cardAmount - u;
        // Overrides the card-based amounts above unless more than the bill was received: 4000
        // received on 10000 books 6000.
        if (received <= bill)
            n = bill - received;
        statue = QStringLiteral("미수처리");
    }
    misuinAmt = k;
    misuRemain = stock - k + n;
    Change();
}

void TPrepayReceivable::TouchPrepayEx()
{
    chargeAtTouch = c;
    x = c;
    Change();
}

void TPrepayReceivable::OnPrepayEx(qint64 value)
{
    // chargeAtTouch stays as TouchPrepayEx left it, so repeated edits start from the same change:
    // of 3000, keeping 2000 pays out 1000.
    const qint64 limit = chargeAtTouch < 0 ? -chargeAtTouch : chargeAtTouch;
    x = std::min(value, limit);
    // What is not kept as prepayment is paid out as change.
    c = chargeAtTouch - x;
}
