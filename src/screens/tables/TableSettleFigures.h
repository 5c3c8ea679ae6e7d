#pragma once
// The figures of the table map's two business dialogs: the settled bills'
// key figures ("2건 <42,000원>", per bill, guests, per guest) and the sales
// state's columns (settled, still open at the tables, total). Plain data,
// computed without a screen.
#include "platform/Currency.h"

#include <QString>

class TDM;
class TRowSet;

// The amount without its VAT (÷ 1.1, nearest won, a half to even) and the VAT.
Currency NetOfVat(Currency amount);
Currency VatOf(Currency amount);

// The settled bills' key figures. A bill of 0 or less (a return) is not
// counted; the guest count is at least 1 once a bill is counted.
class TSettledBillFigures {
public:
    // False when the bill is not counted.
    bool Add(Currency amount, int guests);
    int Bills() const { return bills_; }
    int Guests() const { return guests_; }
    Currency Total() const { return total_; }
    QString OrderText() const;      // "2건 <42,000원>"
    QString PerBillText() const;    // "21,000원"
    QString GuestText() const;      // "2명"
    QString PerGuestText() const;   // "21,000원"

private:
    int bills_ = 0, guests_ = 0;
    Currency total_;
};

// One settled-sales row of the summary procedure (all 0 without a row).
struct TSettledSales {
    int cnt = 0;
    Currency cash, card, tongjang, point, okuse, coupon, jeheui, damt, samt, cuat, cancel, sangpum, sunib, misu,
        kamt, bamt, opensije, posopensije;

    static TSettledSales FromFirstRow(const TRowSet& rows);
    Currency Paid() const { return cash + card + tongjang; }
    Currency Other() const { return point + coupon + jeheui + okuse; }
    Currency Gross() const { return Paid() + Other() + damt + samt + cuat; }
};

// One column of the sales state's main grid.
struct TSalesColumn {
    int count = 0;
    Currency taxable, vat, gross, itemDiscount, service, couponDiscount, net, cancelled;
};

TSalesColumn SettledColumn(const TSettledSales& s);
// The orders still open at the tables (floors below 100): the total sales
// are the bills with their discounts, the VAT is taken off once. Throws on
// a database failure.
TSalesColumn OpenColumn(TDM& dm);
TSalesColumn TotalColumn(const TSalesColumn& settled, const TSalesColumn& open);
// Whole percent of part in total; 0 when there is no order at all.
int RatioPercent(int part, int total);
