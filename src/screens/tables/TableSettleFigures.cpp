#include "screens/tables/TableSettleFigures.h"

#include "engine/uKV_DataModule.h"
#include "platform/RowSet.h"
#include "platform/TextHelpers.h"

#include <cmath>

Currency NetOfVat(Currency amount)
{
    return (amount * 10 / 11).roundWon();
}

Currency VatOf(Currency amount)
{
    return amount - NetOfVat(amount);
}

bool TSettledBillFigures::Add(Currency amount, int guests)
{
    if (amount <= Currency())
        return false;
    total_ += amount;
    ++bills_;
    guests_ += guests;
    if (guests_ == 0)
        guests_ = 1;
    return true;
}

QString TSettledBillFigures::OrderText() const
{
    return QString::number(bills_) + QStringLiteral("건 <") + IntCmStr(total_) + QStringLiteral("원>");
}

QString TSettledBillFigures::PerBillText() const
{
    return IntCmStr(bills_ == 0 ? Currency() : total_ / bills_) + QStringLiteral("원");
}

QString TSettledBillFigures::GuestText() const
{
    return QString::number(guests_) + QStringLiteral("명");
}

QString TSettledBillFigures::PerGuestText() const
{
    return IntCmStr(guests_ == 0 ? Currency() : total_ / guests_) + QStringLiteral("원");
}

TSettledSales TSettledSales::FromFirstRow(const TRowSet& rows)
{
    TSettledSales s;
    if (rows.IsEmpty())
        return s;
    auto money = [&rows](const char* column) { return rows.FieldByName(QLatin1String(column)).AsCurrency(); };
    s.cnt = rows.FieldByName(QStringLiteral("cnt")).AsInteger();
    s.cash = money("cash");
    s.card = money("card");
    s.tongjang = money("tongjang");
    s.point = money("point");
    s.okuse = money("okuse");
    s.coupon = money("coupon");
    s.jeheui = money("jeheui");
    s.damt = money("damt");
    s.samt = money("samt");
    s.cuat = money("cuat");
    s.cancel = money("cancel");
    s.sangpum = money("sangpum");
    s.sunib = money("sunib");
    s.misu = money("misu");
    s.kamt = money("kamt");
    s.bamt = money("bamt");
    s.opensije = money("opensije");
    s.posopensije = money("posopensije");
    return s;
}

TSalesColumn SettledColumn(const TSettledSales& s)
{
    TSalesColumn c;
    c.count = s.cnt;
    c.gross = s.Gross();
    c.taxable = NetOfVat(c.gross);
    c.vat = VatOf(c.gross);
    c.itemDiscount = s.damt;
    c.service = s.samt;
    c.couponDiscount = s.cuat;
    c.net = NetOfVat(s.Paid());
    c.cancelled = s.cancel;
    return c;
}

TSalesColumn OpenColumn(TDM& dm)
{
    TSalesColumn c;
    TRowSet open = dm.LocalQuery(QStringLiteral("SELECT BILL_AMT, DCAMT, SVAMT, PTNSUM FROM TBLMST "
                                                "WHERE FL_NO < 100 AND BILL_AMT > 0"),
                                 {});
    auto positive = [](Currency v) { return v > Currency() ? v : Currency(); };
    Currency billed;
    for (open.First(); !open.Eof(); open.Next()) {
        ++c.count;
        c.itemDiscount += positive(open.FieldByName(QStringLiteral("DCAMT")).AsCurrency());
        c.service += positive(open.FieldByName(QStringLiteral("SVAMT")).AsCurrency());
        c.couponDiscount += positive(open.FieldByName(QStringLiteral("PTNSUM")).AsCurrency());
        const Currency bill = open.FieldByName(QStringLiteral("BILL_AMT")).AsCurrency();
        billed += bill;
        c.net += NetOfVat(bill);
    }
    c.gross = billed + c.itemDiscount + c.service + c.couponDiscount;
    c.taxable = NetOfVat(c.gross);
    c.vat = VatOf(c.gross);
    TRowSet cancelled = dm.LocalQuery(QStringLiteral("SELECT ITEM_PRICE, ITEM_QTY FROM TBLDTL "
                                                     "WHERE FL_NO < 100 AND CANCEL_ON <> 0"),
                                      {});
    for (cancelled.First(); !cancelled.Eof(); cancelled.Next())
        c.cancelled += cancelled.FieldByName(QStringLiteral("ITEM_PRICE")).AsCurrency()
                       * cancelled.FieldByName(QStringLiteral("ITEM_QTY")).AsFloat();
    return c;
}

TSalesColumn TotalColumn(const TSalesColumn& a, const TSalesColumn& b)
{
    return {a.count + b.count,         a.taxable + b.taxable, a.vat + b.vat,
            a.gross + b.gross,         a.itemDiscount + b.itemDiscount,
            a.service + b.service,     a.couponDiscount + b.couponDiscount,
            a.net + b.net,             a.cancelled + b.cancelled};
}

int RatioPercent(int part, int total)
{
    return total == 0 ? 0 : int(std::lround(part * 100.0 / total));
}
