// A stored sale back in the bill in memory (see SaleRestore.h).
#include "records/SaleRestore.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/RowSet.h"
#include "platform/uKV_Common.h"

#include <cmath>
#include <exception>

namespace {

using R = TDM::TPastSaleRole;

// what() is read as UTF-8, so a message built from a QString with toStdString reaches the log with
// its non-Latin letters intact.
QString ErrorText(const std::exception& e) { return QString::fromUtf8(e.what()); }

// A column the set may not carry (an older procedure): null then.
QVariant Column(TVirtualTable& set, const char* name)
{
    // HasField is asked first so that a missing column gives an invalid variant instead of
    // reaching FieldByName. The typed readers below turn that into empty text, 0 or false.
    const QString n = QLatin1String(name);
    return set.HasField(n) ? set.FieldByName(n).Value() : QVariant();
}
QString Text(TVirtualTable& set, const char* name) { return Column(set, name).toString(); }
int Whole(TVirtualTable& set, const char* name) { return Column(set, name).toInt(); }
double Real(TVirtualTable& set, const char* name) { return Column(set, name).toDouble(); }
// A null or missing column is false. Other values count by their number: text "1" and the integer
// 2 are true, while text "Y" converts to 0 and is false.
bool Flag(TVirtualTable& set, const char* name)
{
    const QVariant v = Column(set, name);
    return v.typeId() == QMetaType::Bool ? v.toBool() : v.toInt() != 0;
}
Currency Money(TVirtualTable& set, const char* name)
{
    const QVariant v = Column(set, name);
    if (v.canConvert<Currency>() && v.typeId() == qMetaTypeId<Currency>())
        return v.value<Currency>();
    return Currency::fromText(v.toString()).value_or(Currency());
}

// Runs one step: its failure is logged under its name and answers false.
template <class Body>
bool Step(const char* name, Body body)
{
    // A false answered by the body passes through unlogged; only an exception is written to the
    // log. Neither undoes anything, so rows posted before the failure stay in the bill.
    try {
        return body();
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.%1 Error:").arg(QLatin1String(name)) + ErrorText(e));
        return false;
    }
}

void SetText(TVirtualTable& t, const char* field, const QString& value)
{
    t.FieldByName(QLatin1String(field)).SetAsString(value);
}

} // namespace

// ttamt is what the customer pays, slamt the net part and vtamt the VAT. At 10 percent, price
// 11000 and quantity 1 with VAT included give 11000, 10000 and 1000; price 10000 and quantity 2
// with VAT excluded give 22000, 20000 and 2000.
TRestoredAmounts RestoredLineAmounts(Currency price, double qty, double vatRatio, TVatKind kind)
{
    TRestoredAmounts a;
    // A tax-free line ignores vatRatio: the net equals the total and vtamt keeps its default
    // value.
    if (kind == TVatKind::Free) {
        a.ttamt = price * qty;
        a.slamt = a.ttamt;
        return a;
    }
    a.ttamt = kind == TVatKind::Included ? price * qty : price * qty * (1.0 + vatRatio / 100.0);
    a.slamt = (a.ttamt / Currency::fromDouble(1.0 + vatRatio / 100.0)).roundWon();
    // VAT is the remainder, not a product of its own, so net and VAT add up to the total whatever
    // the rounding did: 5000 with 10 percent included gives a net of 4545 and VAT of 455.
    a.vtamt = a.ttamt - a.slamt;
    return a;
}

// The only step that answers false when its source set is closed or empty: without a header there
// is no sale to restore, and RestoreSales then skips the steps after it.
bool RestoreSaleMst(TDM& dm)
{
    return Step("RestoreSaleMst", [&] {
        TVirtualTable& src = dm.PastSaleSet(R::Mst);
        if (!src.Active() || src.IsEmpty())
            return false;
        TVirtualTable& mst = dm.vtb_MST;
        mst.SetFiltered(false);
        // The bill keeps a single header row: an existing one is overwritten, and one is appended
        // only when the table is empty.
        if (mst.IsEmpty())
            mst.Append();
        else
            mst.Edit();
        const QVariant edt = Column(src, "SHEDTT");
        const QVariant sdt = Column(src, "SHENTT");
        // A null date leaves the header's field as it was instead of writing an invalid date. The
        // same holds for the start time below; ReturnSale later replaces both with the time of the
        // return.
        if (edt.isValid() && !edt.isNull())
            mst.FieldByName("SALE_EDT").SetAsDateTime(edt.toDateTime());
        if (sdt.isValid() && !sdt.isNull())
            mst.FieldByName("SALE_SDT").SetAsDateTime(sdt.toDateTime());
        SetText(mst, "MBR_PK", Text(src, "SHADNB"));
        SetText(mst, "CUST_TYPE", Text(src, "SHGOTY"));
        SetText(mst, "CUST_YEARS", Text(src, "SHGOAG"));
        mst.FieldByName("FL_NO").SetAsInteger(Whole(src, "SHFLR"));
        mst.FieldByName("TBL_NO").SetAsInteger(Whole(src, "SHTANB"));
        mst.FieldByName("CUST_CNT3").SetAsInteger(Whole(src, "SHFCNT"));
        mst.FieldByName("CUST_CNT2").SetAsInteger(Whole(src, "SHMCNT"));
        mst.FieldByName("CUST_CNT").SetAsInteger(Whole(src, "SHCCNT"));
        SetText(mst, "OG_CMCD", Text(src, "SHCMCD"));
        // A sale taken back is a new bill: no barcode is reserved or stored for it yet.
        SetText(mst, "RESV_NO", QString());
        SetText(mst, "STORED_NO", QString());
        SetText(mst, "OG_BUUT", Text(src, "SHBUUT"));
        SetText(mst, "OG_POID", Text(src, "SHPOID"));
        SetText(mst, "OG_DATE", Text(src, "SHDATE"));
        mst.FieldByName("OG_NUMB").SetAsInteger(Whole(src, "SHNUMB"));
        // ReturnSale reads this field again to choose the type the return is stored under, so it
        // must hold the stored type unmapped.
        SetText(mst, "SALETYPE", Text(src, "SHPNTY"));
        mst.Post();
        // The customer is looked up only after Post, when the header row is complete, and not at
        // all for a sale without a member.
        const QString member = mst.FieldByName("MBR_PK").AsString();
        if (!member.isEmpty()) {
            dm.FindCustomer(member, 3);
            dm.SelectCustomer(member);
        }
        return true;
    });
}

// Appends one bill line for each stored line. Lines already in the bill would stay beside them,
// and a closed source set counts as success with nothing to copy.
bool RestoreSaleDtl(TDM& dm)
{
    return Step("RestoreSaleDtl", [&] {
        TVirtualTable& src = dm.PastSaleSet(R::Dtl);
        TVirtualTable& dtl = dm.vtb_DTL;
        // A filter left on the source would hide stored lines from the loop, and the restored bill
        // would lack them without any error.
        src.SetFiltered(false);
        dtl.SetFiltered(false);
        if (!src.Active())
            return true;
        for (src.First(); !src.Eof(); src.Next()) {
            const int seq = Whole(src, "SDSEQ");
            const double qty = Real(src, "SDQTY");
            const Currency price = Money(src, "SDPRC").roundWon();
            const bool free = Text(src, "SDKSGU") == u"003";
            // Whether the price included VAT is worked out from the amounts. With price 11000 and
            // quantity 2, a stored sum of 22000 means included and 24200 means excluded. The
            // unrounded SDPRC is compared, because rounding the price first could upset the
            // equality.
            const bool included = !free && Money(src, "SDAMT") + Money(src, "DAMT") == Money(src, "SDPRC") * qty;
            const TRestoredAmounts a = RestoredLineAmounts(
                price, qty, gConfig.VatRatio, free ? TVatKind::Free : included ? TVatKind::Included : TVatKind::Excluded);
            dtl.Append();
            SetText(dtl, "ITEM_CODE", Text(src, "SDITNB"));
            dtl.FieldByName("ITEM_SEQ").SetAsInteger(seq);
            // Sequence 3 becomes index 3000. RestoreSaleMmo multiplies by the same 1000 to attach
            // a memo to its line, so the two factors must stay equal.
            dtl.FieldByName("ITEM_IDX").SetAsInteger(seq * 1000);
            dtl.FieldByName("ITEM_QTY").SetAsFloat(qty);
            SetText(dtl, "ITEM_NAME", Text(src, "itnb_name"));
            dtl.FieldByName("DV_QTY").SetAsFloat(Real(src, "SDIQTY"));
            dtl.FieldByName("VAT_ON").SetAsBoolean(!free);
            dtl.FieldByName("INCVAT_ON").SetAsBoolean(included);
            dtl.FieldByName("ITEM_PRICE").SetAsCurrency(price);
            dtl.FieldByName("ITEM_PRICE1").SetAsCurrency(Money(src, "SDPRC1").roundWon());
            dtl.FieldByName("ITEM_PRICE2").SetAsCurrency(Money(src, "SDPRC2").roundWon());
            dtl.FieldByName("ITEM_PRICE3").SetAsCurrency(Money(src, "SDPRC3").roundWon());
            // Discount and service amounts are not copied from the stored line; they start at
            // zero, and the switches below start off. RestoreSaleDcM calls ApplyPtnDC once the
            // lines are in place.
            for (const char* zero : {"DC_AMT", "SVAMT", "PTNDC", "DCAMT"})
                dtl.FieldByName(QLatin1String(zero)).SetAsCurrency(Currency());
            dtl.FieldByName("SECTION").SetAsInteger(0);
            for (const char* off : {"SV_ON", "DC_ON", "USE_PT"})
                dtl.FieldByName(QLatin1String(off)).SetAsBoolean(false);
            dtl.FieldByName("TTAMT").SetAsCurrency(a.ttamt);
            dtl.FieldByName("SLAMT").SetAsCurrency(a.slamt);
            dtl.FieldByName("VTAMT").SetAsCurrency(a.vtamt);
            SetText(dtl, "COOKTYPE", Text(src, "SDJORI"));
            dtl.FieldByName("CANCEL_ON").SetAsBoolean(Flag(src, "SDOCFL"));
            dtl.FieldByName("DCP_ON").SetAsBoolean(Flag(src, "IMHIFL"));
            dtl.FieldByName("PT_ON").SetAsBoolean(Flag(src, "IMPOFL"));
            dtl.FieldByName("PT_RATIO").SetAsFloat(Real(src, "SDPSRT"));
            // The ratio multiplies directly, without a division by 100: price 5000, quantity 2 and
            // ratio 0.01 give 100. Only the product is rounded to whole won.
            dtl.FieldByName("PT_AMT").SetAsCurrency((price * (qty * Real(src, "SDPSRT"))).roundWon());
            dtl.Post();
        }
        return true;
    });
}

// Unlike the other steps, this one loads its own source rows, using the key in the stored header,
// so the header set must still be open when it runs.
bool RestoreSaleDcM(TDM& dm)
{
    return Step("RestoreSaleDcm", [&] {
        TVirtualTable& head = dm.PastSaleSet(R::Mst);
        if (head.Active() && !head.IsEmpty())
            dm.OpenPastSaleRows(R::Dcm, {Text(head, "SHBUUT"), Text(head, "SHPOID"), Text(head, "SHDATE"),
                                         Whole(head, "SHNUMB")});
        TVirtualTable& src = dm.PastSaleSet(R::Dcm);
        TVirtualTable& dcm = dm.vtb_DCM;
        dcm.SetFiltered(false);
        // The header is tested again because without its key nothing was loaded above, and an open
        // pattern set could then still hold the rows of another sale.
        if (head.Active() && !head.IsEmpty() && src.Active()) {
            for (src.First(); !src.Eof(); src.Next()) {
                dcm.Append();
                for (const char* same : {"TIBUUT", "TIDATE", "TIHATY"})
                    SetText(dcm, same, Text(src, same));
                dcm.FieldByName("TISEQ").SetAsInteger(Whole(src, "TISEQ"));
                dcm.FieldByName("DPDAMT").SetAsCurrency(Money(src, "TIAMT"));
                dcm.FieldByName("DPDCRT").SetAsFloat(Real(src, "TIDCRT"));
                dcm.FieldByName("DPCNT").SetAsInteger(Whole(src, "TIMESU"));
                dcm.FieldByName("DPMESU").SetAsInteger(Whole(src, "DPMESU"));
                SetText(dcm, "DPBIGO", Text(src, "DPBIGO"));
                dcm.FieldByName("DPSEQ").SetAsInteger(Whole(src, "TIHPSQ"));
                // These four are copied as raw variants, so a null stays null and the stored type
                // is kept.
                for (const char* same : {"DPGUBN", "DPDOFL", "DPDCFL", "DPSDFL"})
                    dcm.FieldByName(QLatin1String(same)).SetValue(Column(src, same));
                dcm.Post();
            }
        }
        // Runs even when no pattern row was copied. It needs both the lines and the patterns in
        // the bill, which is why RestoreSales calls this step after RestoreSaleDtl.
        dm.ApplyPtnDC();
        return true;
    });
}

bool RestoreSaleSst(TDM& dm)
{
    return Step("RestoreSaleSst", [&] {
        TVirtualTable& src = dm.PastSaleSet(R::Sst);
        TVirtualTable& sst = dm.vtb_SST;
        src.SetFiltered(false);
        sst.SetFiltered(false);
        if (!src.Active())
            return true;
        for (src.First(); !src.Eof(); src.Next()) {
            const QString type = Text(src, "SSKYTY");
            const Currency amount = Money(src, "SSAMT").roundWon();
            // Rows are renumbered from the count before Append, so the first payment in an empty
            // table gets 1. The stored sequence is kept apart in OG_SEQ, where the row can still
            // be matched to its original.
            const int seq = sst.RecordCount() + 1;
            sst.Append();
            sst.FieldByName("COMPUT_ON").SetAsBoolean(Flag(src, "SSSIFL"));
            SetText(sst, "CASHTYPE", Text(src, "SSGUBN"));
            sst.FieldByName("SEQ").SetAsInteger(seq);
            SetText(sst, "TYPE", type);
            SetText(sst, "SSTYPE", Text(src, "SSSYTY"));
            SetText(sst, "CARD_NO", CM->JoinCardNo(Text(src, "SSCARD1"), Text(src, "SSCARD2")));
            // Type "014" changes sign on its way into the bill: a stored 5000 becomes -5000. Other
            // types keep the stored sign.
            sst.FieldByName("AMOUNT").SetAsCurrency(type == u"014" ? -amount : amount);
            sst.FieldByName("DCRATIO").SetAsFloat(Real(src, "SSDCRT"));
            SetText(sst, "SSTDATE", Text(src, "SSSYDT"));
            SetText(sst, "CARDAVIL", Text(src, "SSYUKI"));
            sst.FieldByName("DVDT").SetAsInteger(Whole(src, "SSHAKI"));
            SetText(sst, "APPROVAL_NO", Text(src, "SSYINB"));
            SetText(sst, "MDC_CODE", Text(src, "SSBACD"));
            SetText(sst, "RTC_CODE", Text(src, "SSMECD"));
            SetText(sst, "MDC_NAME", Text(src, "SSMENM"));
            SetText(sst, "RTC_NAME", Text(src, "SSBANM"));
            SetText(sst, "VANNM", Text(src, "SSDANB"));
            SetText(sst, "ADNB", Text(src, "SSADNB"));
            sst.FieldByName("QTY").SetAsInteger(Whole(src, "SSMESU"));
            SetText(sst, "BARCODE", Text(src, "SSBAR"));
            sst.FieldByName("OK_SAVED").SetAsInteger(Whole(src, "SSOKJU"));
            sst.FieldByName("OK_USED").SetAsInteger(Whole(src, "SSOKSA"));
            sst.FieldByName("OK_CURR").SetAsInteger(Whole(src, "SSOKJA"));
            sst.FieldByName("PTNSEQ").SetAsInteger(Whole(src, "SSSEQ1"));
            sst.FieldByName("OG_SEQ").SetAsInteger(Whole(src, "SSSEQ"));
            sst.Post();
        }
        return true;
    });
}

bool RestoreSaleMmo(TDM& dm)
{
    return Step("RestoreSaleMmo", [&] {
        TVirtualTable& src = dm.PastSaleSet(R::Mmo);
        TVirtualTable& mmo = dm.vtb_MMO;
        mmo.SetFiltered(false);
        if (!src.Active())
            return true;
        // The stored memo names its line by the line's sequence.
        for (src.First(); !src.Eof(); src.Next()) {
            mmo.Append();
            mmo.FieldByName("SEQ").SetAsInteger(Whole(src, "KMSEQ1"));
            SetText(mmo, "CODE", Text(src, "KMJUME"));
            mmo.FieldByName("ITEM_IDX").SetAsInteger(Whole(src, "KMSEQ") * 1000);
            SetText(mmo, "MMO", Text(src, "KMBIGO"));
            mmo.Post();
        }
        return true;
    });
}

// A sale without an order is a success and leaves the order table without a new row. Only the
// first stored order row is used.
bool RestoreSaleOrd(TDM& dm)
{
    return Step("RestoreSaleOrd", [&] {
        TVirtualTable& src = dm.PastSaleSet(R::Ord);
        TVirtualTable& ord = dm.vtb_ORD;
        ord.SetFiltered(false);
        if (!src.Active() || src.IsEmpty())
            return true;
        src.First();
        ord.Append();
        const struct {
            const char* to;
            const char* from;
        } texts[] = {{"CASHER", "OBJUMU"}, {"ONAME", "OBJUPE"}, {"OTEL", "OBJUTL"},  {"OPHONE", "OBJUMB"},
                     {"DNAME", "OBRPER"},  {"DTEL", "OBTEL"},    {"DPHONE", "OBMOBI"}, {"DZIP", "OBZIP"},
                     {"DADDR", "OBADDR"},  {"SETT_CP", "OBEDFL"}, {"TYPE", "OBJUGU"}, {"TG_BUUT", "OBSUJI"},
                     {"RCTARGET", "OBYTNB"}, {"RCCHILD", "OBFLAG"}, {"RCALARM", "OBYMSG"}, {"MMO", "OBBIGO"}};
        for (const auto& t : texts)
            ord.FieldByName(QLatin1String(t.to)).SetValue(Column(src, t.from));
        for (const auto& [to, from] : {std::pair{"RCDT", "OBJTM"}, std::pair{"DDATE", "OBYTM"}}) {
            const QVariant v = Column(src, from);
            // A null time leaves the field of the new row unset, where converting it would write
            // an invalid date.
            if (v.isValid() && !v.isNull())
                ord.FieldByName(QLatin1String(to)).SetAsDateTime(v.toDateTime());
        }
        ord.FieldByName("RCCNT").SetValue(Column(src, "OBCNT"));
        ord.Post();
        return true;
    });
}

bool RestoreSales(TDM& dm, const QString& /*asSaleDate*/, int /*aiNumb*/)
{
    try {
        // The && chain stops at the first step that answers false, so later tables are then left
        // as they were. The header goes first because it decides whether there is a sale at all.
        const bool restored = RestoreSaleMst(dm) && RestoreSaleDtl(dm) && RestoreSaleDcM(dm) && RestoreSaleSst(dm)
                           && RestoreSaleMmo(dm) && RestoreSaleOrd(dm);
        // Stands outside the chain so that the totals also follow a partly restored bill. If it
        // throws, the answer is false even though every step succeeded.
        dm.RefreshVTBS();
        return restored;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.RestoreSales Error:") + ErrorText(e));
        return false;
    }
}
