#pragma once
// Pieces of the line pricing that the bill's line table and its two copies
// (the discount work copy vtb_DSV and the part-payment copy vtb_PRT) share.
// Every amount is Currency: a product or quotient keeps four decimal places,
// only the steps that say so go to whole won.
#include "platform/Currency.h"
#include "platform/VirtualTable.h"

#include <QString>

#include <initializer_list>

namespace LinePricing {

// The fields of the row a table is posting, by name.
class TLine {
public:
    explicit TLine(TVirtualTable& table) : m_table(table) {}
    TField operator()(const char* name) const { return m_table.FieldByName(QLatin1String(name)); }
    Currency Money(const char* name) const { return (*this)(name).AsCurrency(); }
    bool Flag(const char* name) const { return (*this)(name).AsBoolean(); }
    void SetMoney(const char* name, Currency value) const { (*this)(name).SetAsCurrency(value); }
    void SetZero(std::initializer_list<const char*> names) const
    {
        for (const char* name : names)
            (*this)(name).SetAsCurrency(Currency());
    }

private:
    TVirtualTable& m_table;
};

// r: 1 + gConfig.VatRatio / 100.
Currency VatFactor();
// f, the factor of discounts and free service: 1 for a price with VAT, else
// 1.1 whatever the VAT ratio is.
Currency ServiceFactor(bool priceIncludesVat);
// DCAMT + round(qty x (DC_PRICE + ITEM_PRICE x DC_RATIO / 100 x f)).
Currency ComputedDiscount(const TLine& line, double qty);
// The line's points: qty x PT_PRICE + round(TTAMT x PT_RATIO / 100), as a
// whole number (an exact half to the even one).
int EarnedPoints(const TLine& line, double qty);

// SLAMT, VTAMT, TTAMT (and PT_AMT for cancelled and point-paid lines) from
// the price, quantity, DC_AMT and PTNDC. The line table (lineTable) also cuts
// a weighed total to ten won, rounds a total without VAT in the price to whole
// won, zeroes the split of a total of 0 or less (except for company "0035")
// and limits a discount to the line's value.
void SetAmounts(const TLine& line, double qty, bool lineTable);

// CMT1 of a line of the line table or the part-payment copy. A free line
// reads "무상" only while megu is empty ("1+1" for "002"); weighed lines
// without another tag read "Kg".
QString FirstTag(const TLine& line, const QString& megu, bool weighed);
// CMT2. With keepTaxFree a tax-free line that is not packed keeps the tag it
// has: the result is then line("CMT2") unchanged.
QString SecondTag(const TLine& line, bool keepTaxFree);

} // namespace LinePricing
