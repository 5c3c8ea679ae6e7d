// The bill header's before-post: from the totals that the line and payment
// sums wrote, the amount to pay, the change, the points the bill earns and the
// balances the member will have after the sale.
#include "config/MyConfig.h"
#include "engine/BillTotals.h"
#include "engine/uKV_DataModule.h"

#include <algorithm>

namespace {

class THeader {
public:
    explicit THeader(TVirtualTable& table) : m_table(table) {}
    TField operator()(const char* name) const { return m_table.FieldByName(QLatin1String(name)); }
    Currency Money(const char* name) const { return (*this)(name).AsCurrency(); }
    qint64 Whole(const char* name) const { return (*this)(name).AsInteger(); }
    void Set(const char* name, Currency value) const { (*this)(name).SetAsCurrency(value); }

private:
    TVirtualTable& m_table;
};

// The points the bill earns. With points per line they are scaled down by
// the part of the bill paid with points.
qint64 BillPoints(const THeader& h, TVirtualTable& patterns)
{
    const Currency bill = h.Money("BILL_AMT");
    if ((bill == Currency() && h.Whole("PTAMT") == 0) || h.Whole("ITMCNT") == 0)
        return 0;
    qint64 points = h.Whole("PTTMP");
    if (gConfig.PtMode == u'0') {
        const Currency divisor = bill + h.Money("CUTAMT");
        points = divisor == Currency()
            ? 0
            : (Currency(points) * (bill - Currency(h.Whole("PTUSE"))) / divisor).truncWon().raw() / Currency::Scale;
    }
    if (gConfig.PtLeastSett > 0 && bill < Currency(gConfig.PtLeastSett))
        points = 0;
    if (gConfig.PtMaxStore > 0 && points > gConfig.PtMaxStore)
        points = gConfig.PtMaxStore;
    if (gConfig.PtSaveOnStock && (h.Money("PTNSUM") > Currency() || patterns.RecordCount() > 0))
        points = 0;
    // A rate pattern on the bill earns no points.
    if (patterns.FieldByName(QStringLiteral("DPDCRT")).AsInteger() > 0)
        points = 0;
    return points;
}

// The "011" rows (rounding cut) and whether a "013" row (points earned on a
// point card) is among the payment rows.
struct TCutRows {
    Currency cut;
    bool pointCard = false;
};

TCutRows ReadCutRows(TVirtualTable& payments)
{
    TCutRows r;
    const int count = payments.RecordCount();
    for (int recNo = 1; recNo <= count; ++recNo) {
        const TRecordView row = payments.RecordView(recNo);
        const QString type = row.AsString(QStringLiteral("TYPE"));
        if (type == QLatin1String("011"))
            r.cut += row.AsInteger(QStringLiteral("AMOUNT"));
        else if (type == QLatin1String("013"))
            r.pointCard = true;
    }
    return r;
}

} // namespace

void TDM::vtb_MSTBeforePost()
{
    const THeader h(vtb_MST);
    h.Set("PTAMT", Currency(h.Whole("PTUSE") + h.Whole("PTITM")));
    const Currency bill = h.Money("RCVAMT2") - h.Money("ORAMT") - h.Money("CUTAMT");
    h.Set("BILL_AMT", bill);

    const Currency received = h.Money("RECVAMT");
    const Currency changeRows = h.Money("CHAMT");
    Currency handBack;
    if (gi_change != 0) {
        handBack = changeRows != Currency() ? Currency() : h.Money("CHANGE");
    } else if (received > bill + changeRows
               && vtb_SST.FieldByName(QStringLiteral("TYPE")).AsString() != QLatin1String("010")) {
        handBack = received - h.Money("STAMT") - bill - changeRows;
    }
    h.Set("RTAMT", handBack);

    // The bill here is still uncut: the cut of the previous post is given back.
    const Currency change = received != Currency() ? received - bill + h.Money("autocutamt") : Currency();
    h.Set("CHANGE", std::max(change, Currency()));

    if (h("PSRT").AsFloat() == 0)
        h.Set("PTSUM", Currency(BillPoints(h, vtb_DCM)));

    const bool returnBill = h("RT_ON").AsBoolean();
    const qint64 point = h.Whole("POINT");
    const qint64 spent = h.Whole("PTAMT");
    const qint64 earned = h.Whole("PTSUM");
    h.Set("PTEXT", Currency(returnBill ? point + spent - earned : point - spent + earned));
    h.Set("STEXT", returnBill ? h.Money("STOCK") + h.Money("STAMT") : h.Money("STOCK") - h.Money("STAMT"));
    const Currency prepay = h.Money("PREPAY");
    if (ScreenAmounts.PreOption == 1)
        h.Set("PPEXT", prepay);
    else if (returnBill)
        h.Set("PPEXT", prepay + h.Money("PPAMT") + ScreenAmounts.Pryamt);
    else
        h.Set("PPEXT", prepay - h.Money("PPAMT") + ScreenAmounts.Pryamt);

    if (gConfig.AutoCutPoint > 0) {
        const qint64 unit = qint64(gConfig.AutoCutPoint) * 10 * Currency::Scale;
        const Currency cutBill = Currency::fromRaw(bill.raw() - bill.raw() % unit);
        h.Set("BILL_AMT", cutBill);
        h.Set("autocutamt", bill - cutBill);
    }

    if (gi_change != 0 && received - h.Money("SLAMT") > Currency(gi_change))
        h.Set("CHANGE", Currency(gi_change));

    const TCutRows rows = ReadCutRows(vtb_SST);
    if (rows.pointCard) {
        h.Set("PTEXT", Currency(point));
        h.Set("PTSUM", Currency());
    }
    if (rows.cut > Currency())
        h.Set("RTAMT", Currency());
}
