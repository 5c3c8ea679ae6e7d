#include "records/PastSaleBill.h"

#include "engine/uKV_DataModule.h"

TNetVat NetVatOf(qint64 amount)
{
    TNetVat s;
    s.net = amount * 10 / 11;   // exact: 1.1 in floating point cuts 11,000 to 9,999
    s.vat = amount - s.net;
    return s;
}

TNetVat StoredSaleSplit(qint64 amount, qint64 saleAmount, qint64 saleNet, qint64 saleVat)
{
    if (saleAmount == 0 || saleNet + saleVat != saleAmount)
        return NetVatOf(amount);
    if (amount == saleAmount)
        return {saleNet, saleVat};
    TNetVat s;
    s.vat = (Currency(saleVat) * amount / saleAmount).wholeWon();
    s.net = amount - s.vat;
    return s;
}

void CashBillSst(TDM& dm)
{
    TVirtualTable& src = dm.PastSaleSet(TDM::TPastSaleRole::Sst);
    TVirtualTable& sst = dm.vtb_SST;
    if (!src.Active())
        return;
    sst.SetFiltered(false);
    for (int n = 1; n <= src.RecordCount(); ++n) {
        const TRecordView row = src.RecordView(n);
        const QString type = row.AsString(QStringLiteral("SSKYTY"));
        if (type != u"001" && !(type == u"004" && row.AsString(QStringLiteral("SSYINB")).trimmed().isEmpty()))
            continue;
        const int seq = sst.RecordCount() + 1;
        sst.Append();
        sst.FieldByName("SEQ").SetAsInteger(seq);
        sst.FieldByName("TYPE").SetAsString(type);
        sst.FieldByName("COMPUT_ON").SetAsBoolean(true);
        sst.FieldByName("SSTYPE").SetAsString(row.AsString(QStringLiteral("SSSYTY")));
        sst.FieldByName("AMOUNT").SetAsCurrency(Currency(row.AsInteger(QStringLiteral("SSAMT"))));
        sst.FieldByName("ADNB").SetAsString(row.AsString(QStringLiteral("SSADNB")));
        sst.FieldByName("OG_SEQ").SetAsInteger(row.AsInteger(QStringLiteral("SSSEQ")));
        sst.Post();
    }
}
