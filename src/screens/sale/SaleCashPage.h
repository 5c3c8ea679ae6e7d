#pragma once
// Steps shared by the payment commands of the sale screen's pages: reading
// the typed amounts, the payment rows they book, and ending the sale once
// the bill is covered.
#include "platform/Currency.h"

#include <QString>

class QLineEdit;
class TF601_Sale;

namespace SaleCash {

Currency Typed(const QLineEdit* edit);   // the edit's amount (StrCmInt; 0 for no number)
Currency Header(const char* field);      // a money field of the bill header
// The cash to pay: the amount typed in `toPay`, or the rest of the bill when
// it is empty or 0 (the change is only ever the excess over that).
Currency CashDue(const QLineEdit* toPay);

// Payment rows, booked for gConfig.CnUserID: a cash row "001" (an amount of
// 0 books nothing), the change row "016" when received is above to pay (not
// counted in the totals; it adds to the change already handed back), or a
// row of any kind.
void BookCash(const QString& label, Currency amount);
void BookChange(Currency received, Currency toPay);
void BookRow(const QString& type, const QString& ssType, const QString& label, Currency amount);

// A change above 1,000,000 won is no note payment but, most likely, digits
// keyed onto the amount due: the staff are asked before it is accepted.
// True when the change may be paid out.
bool ChangeAccepted(Currency change);

QString SaleDate();   // business date with NextDayFlag "1", else today: "yyyyMMdd"
QString Cashier();    // the temporary login when there is one, else the staff logged in
QString SaleType();   // the header's SALETYPE, "001" when empty

// When covered (BillCovered: the money kept, less the change handed back,
// reaches the bill), the sale is ended (DoSale); after an ended sale without a
// part payment the pushed buttons go up. True when the sale was ended.
bool EndWhenCovered(TF601_Sale& sale);

// The cash page served the rest of a card payment: back to the card page's
// state, the cash page's own controls restored.
void LeaveCardRest(TF601_Sale& sale);

} // namespace SaleCash
