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

// Payment rows, booked for gConfig.CnUserID: a cash row "001" (an amount of
// 0 books nothing), the change row "016" when received is above to pay (not
// counted in the totals), or a row of any kind.
void BookCash(const QString& label, Currency amount);
void BookChange(Currency received, Currency toPay);
void BookRow(const QString& type, const QString& ssType, const QString& label, Currency amount);

QString SaleDate();   // business date with NextDayFlag "1", else today: "yyyyMMdd"
QString Cashier();    // the temporary login when there is one, else the staff logged in
QString SaleType();   // the header's SALETYPE, "001" when empty

// The bill is covered when the money kept (received, less the change handed
// back) reaches it. The received total counts the change rows in, so a part
// of the bill paid in cash with change must not pass for the whole bill.
bool Covered();
// When covered, the sale is ended (DoSale); after an ended sale without a
// part payment the pushed buttons go up. True when the sale was ended.
bool EndWhenCovered(TF601_Sale& sale);

// The cash page served the rest of a card payment: back to the card page's
// state, the cash page's own controls restored.
void LeaveCardRest(TF601_Sale& sale);

} // namespace SaleCash
