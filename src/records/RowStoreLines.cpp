// The row-by-row store's writers of lines, their discount shares and memos,
// and the applied discount patterns.
#include "records/RowStore.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/SystemClock.h"
#include "platform/Log.h"
#include "platform/Progress.h"

#include <cmath>
#include <exception>
#include <stdexcept>

namespace {

QString errorText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

// The share of the unit price paid with points; 0 where it has no value (no
// price, or no quantity to divide by).
double PointShare(TVirtualTable& d)
{
    const double price = d.FieldByName(QStringLiteral("ITEM_PRICE")).AsCurrency().toDouble();
    if (price == 0)
        return 0;
    const double ratio = d.FieldByName(QStringLiteral("PT_RATIO")).AsFloat();
    if (ratio != 0)
        return ratio;
    const double qty = d.FieldByName(QStringLiteral("ITEM_QTY")).AsFloat();
    if (qty == 0)
        return 0;
    return d.FieldByName(QStringLiteral("PT_AMT")).AsInteger() / qty / price;
}

// The 30 parameters of the line procedure for the current line.
TProcParams LineParams(TDM& dm, const TRowStoreKey& key, const QString& asUid, bool abReturn)
{
    TVirtualTable& d = dm.vtb_DTL;
    const auto txt = [&d](const char* f) { return d.FieldByName(QLatin1String(f)).AsString(); };
    const auto won = [&d](const char* f, bool negate) {
        return Won(d.FieldByName(QLatin1String(f)).AsCurrency(), negate);
    };
    const auto flag = [&d](const char* f) { return d.FieldByName(QLatin1String(f)).AsBoolean(); };
    const double qty = d.FieldByName(QStringLiteral("ITEM_QTY")).AsFloat();
    const bool discounted = d.FieldByName(QStringLiteral("DC_AMT")).AsCurrency() != Currency();

    TProcParams params = KeyParams(QStringLiteral("SD"), key);
    params << Param("@SDSEQ", key.stored ? d.FieldByName(QStringLiteral("ITEM_SEQ")).AsInteger() : 0)
           << TextParam("@SDITNB", txt("ITEM_CODE")) << TextParam("@SDUNIT", QString())
           << Param("@SDQTY", abReturn && qty != 0 ? -qty : qty)
           << Param("@SDIQTY", double(d.FieldByName(QStringLiteral("DV_QTY")).AsInteger()))
           << Param("@SDPRC", won("ITEM_PRICE", false)) << Param("@SDPRC1", won("ITEM_PRICE1", false))
           << Param("@SDPRC2", won("ITEM_PRICE2", false)) << Param("@SDPRC3", won("ITEM_PRICE3", false))
           << Param("@SDGAMT", won("SLAMT", abReturn)) << Param("@SDTAX", won("VTAMT", abReturn))
           << Param("@SDAMT", won("TTAMT", abReturn)) << Param("@SDDAMT", won("DC_AMT", abReturn))
           << Param("@SDSAMT", won("SVAMT", abReturn)) << Param("@SDCUQY", 0)
           << Param("@SDCUAT", won("PTNDC", abReturn))
           << TextParam("@SDKSGU", flag("VAT_ON") ? QStringLiteral("001") : QStringLiteral("003"))
           << TextParam("@SDGUBN", flag("USE_PT") ? QStringLiteral("2")
                                                  : (discounted ? QStringLiteral("1") : QStringLiteral("0")))
           << TextParam("@SDJORI", txt("COOKTYPE")) << Param("@SDPSRT", PointShare(d))
           << Param("@SDOCFL", flag("CANCEL_ON"))
           << Param("@SDMCDT", QDateTime(Clock().now().date().addDays(-36500), QTime(0, 0)))
           << TextParam("@SDHERS", txt("MEGU")) << TextParam("@SDWORK", asUid)
           << TextParam("@SDPGID", QStringLiteral("F601_Sale"));
    return params;
}

void ShowLinesFailed()
{
    Progress().SetSmlStat(QString(), 100);
    Progress().SetSmlPos(0);
    Progress().SetBigStat(QStringLiteral("매출 디테일 기록실패."), 100);
    Progress().SetBigPos(0, 0);
}

}  // namespace

bool TDM::StoreSaleDtl(const QString& asSaleDate, const QString& asUid, int aiNumb, bool abReturn)
{
    try {
        const TRowStoreKey key = RowStoreKey(*this, asSaleDate, aiNumb, abReturn);
        TVirtualTable& d = vtb_DTL;
        Progress().SetBigStat(QStringLiteral("매출 디테일 기록중..."), 100);
        Progress().SetBigPos(30, 40);
        d.SetFiltered(false);
        Progress().SetSmlStat(QStringLiteral("데이터를 기록하는중..."), d.RecordCount());
        Progress().SetSmlPos(0);
        int count = 0;
        for (d.First(); !d.Eof(); d.Next(), ++count) {
            if (gConfig.SectionOn && d.FieldByName(QStringLiteral("SECTION")).AsInteger() != gConfig.CurrSection)
                continue;
            // A line left pending by a failed attempt is finished first, in
            // place of this row (the pending line itself or one written before it).
            if (piPoi == 0) {
                const int idx = d.FieldByName(QStringLiteral("ITEM_IDX")).AsInteger();
                if (pslDtl.contains(QString::number(idx)))
                    continue;
                const TRowSet row = RowStoreCall(*this, QStringLiteral("GP_INSERT_F4101_POS_SALEDTL"),
                                                 LineParams(*this, key, asUid, abReturn));
                if (row.IsEmpty())
                    throw std::runtime_error("the line procedure answered no row");
                piSeq = row.FieldByName(QStringLiteral("SEQ")).AsInteger();
                piPoi = 1;
                piLast = idx;
                pslDtl << QString::number(idx);
            }
            bool ok = true;
            if (piPoi == 1 && (ok = StoreSaleDcd(asSaleDate, asUid, aiNumb, piSeq, piLast, abReturn)))
                piPoi = 2;
            if (ok && piPoi == 2 && (ok = StoreSaleMmo(asSaleDate, asUid, aiNumb, piSeq, piLast, abReturn)))
                piPoi = 3;
            // The bill's memos follow the first line written, once: a memo row
            // already written is passed over. The line stays pending until they are.
            if (ok && piPoi == 3 && (ok = StoreSaleMmo(asSaleDate, asUid, aiNumb, piSeq, 0, abReturn)))
                piSeq = piPoi = piLast = 0;
            if (!ok) {
                ShowLinesFailed();
                return false;
            }
            Progress().SetSmlPos(count);
        }
        Progress().SetSmlStat(QString(), 100);
        Progress().SetSmlPos(0);
        Progress().SetBigStat(QStringLiteral("매출 디테일 기록완료."), 100);
        Progress().SetBigPos(70, 5);
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.StoreSaleDtl Error:") + errorText(e));
        return false;
    }
}

bool TDM::StoreSaleDcd(const QString& asSaleDate, const QString& asUid, int aiNumb, int aiSeq, int aiIdx,
                       bool abReturn)
{
    try {
        TVirtualTable& c = vtb_DCD;
        if (!c.Active())
            return true;
        const TRowStoreKey key = RowStoreKey(*this, asSaleDate, aiNumb, abReturn);
        c.SetFiltered(false);
        int row = 0;
        for (c.First(); !c.Eof(); c.Next(), ++row) {
            const QString mark = RowMark("DC", row);
            if (c.FieldByName(QStringLiteral("DIIDX")).AsInteger() != aiIdx || pslDtl.contains(mark))
                continue;
            const qint64 pattern = c.FieldByName(QStringLiteral("DISEQ")).AsInteger();
            TProcParams params = KeyParams(QStringLiteral("CM"), key);
            params << Param("@CMSEQ", aiSeq) << Param("@CMHPSQ", abReturn ? -pattern : pattern)
                   << Param("@CMCUQY", 1.0)
                   << Param("@CMCUAT", Won(c.FieldByName(QStringLiteral("DI_TTL")).AsCurrency(), abReturn))
                   << TextParam("@CMWORK", asUid) << TextParam("@CMPGID", QStringLiteral("F601_Sale"));
            RowStoreCall(*this, QStringLiteral("GP_INSERT_F4105_POS_SALE_CPNDTL"), params);
            pslDtl << mark;
        }
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.StoreSaleDcd Error:") + errorText(e));
        return false;
    }
}

bool TDM::StoreSaleMmo(const QString& asSaleDate, const QString& asUid, int aiNumb, int aiSeq, int aiIdx,
                       bool abReturn)
{
    try {
        TVirtualTable& m = vtb_MMO;
        if (!m.Active())
            return true;
        const TRowStoreKey key = RowStoreKey(*this, asSaleDate, aiNumb, abReturn);
        m.SetFiltered(false);
        int row = 0;
        for (m.First(); !m.Eof(); m.Next(), ++row) {
            const QString mark = RowMark("KM", row);
            if (m.FieldByName(QStringLiteral("ITEM_IDX")).AsInteger() != aiIdx || pslDtl.contains(mark))
                continue;
            TProcParams params = KeyParams(QStringLiteral("KM"), key);
            params << Param("@KMSEQ", aiSeq) << TextParam("@KMJUME", m.FieldByName(QStringLiteral("CODE")).AsString())
                   << TextParam("@KMBIGO", m.FieldByName(QStringLiteral("MMO")).AsString())
                   << TextParam("@KMWORK", asUid) << TextParam("@KMPGID", QStringLiteral("F601_Sale"));
            RowStoreCall(*this, QStringLiteral("GP_INSERT_F4106_POS_KITCHENMSG"), params);
            pslDtl << mark;
        }
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.StoreSaleMmo Error:") + errorText(e));
        return false;
    }
}

bool TDM::StoreSaleDCM(const QString& asSaleDate, const QString& asUid, int aiNumb, bool abReturn)
{
    try {
        TVirtualTable& p = vtb_DCM;
        if (!p.Active() || p.IsEmpty())
            return true;
        const auto txt = [&p](const char* f) { return p.FieldByName(QLatin1String(f)).AsString(); };
        const auto num = [&p](const char* f) { return p.FieldByName(QLatin1String(f)).AsInteger(); };
        const QString member = vtb_MST.FieldByName(QStringLiteral("MBR_PK")).AsString();
        const QDateTime never(QDate(1900, 1, 1), QTime(0, 0));
        p.SetFiltered(false);
        int row = 0;
        for (p.First(); !p.Eof(); p.Next(), ++row) {
            const QString mark = RowMark("TN", row);
            if (pslDtl.contains(mark))
                continue;
            const double rate = p.FieldByName(QStringLiteral("DPDCRT")).AsFloat();
            // A rate pattern stores the discount it gave, an amount pattern its amount.
            const Currency amount = std::nearbyint(rate) != 0 ? p.FieldByName(QStringLiteral("DC_TOTAL")).AsCurrency()
                                                               : p.FieldByName(QStringLiteral("DPDAMT")).AsCurrency();
            const QString store = txt("TIBUUT");
            const QString date = txt("TIDATE");
            const TProcParams params{
                TextParam("@TICMCD", gConfig.CompanyCode),
                TextParam("@TIBUUT", store.isEmpty() ? gConfig.StoreCode : store),
                TextParam("@TIDATE", date.isEmpty() ? asSaleDate : date),
                TextParam("@TIHATY", txt("TIHATY")),
                Param("@TISEQ", num("TISEQ")),
                TextParam("@TIBAR", QString()),
                TextParam("@TIBASA", QString()),
                Param("@TIFOFL", false),
                Param("@TICHDATE", never),
                Param("@TIIBDATE", never),
                TextParam("@TIADNB", member),
                Param("@TIAMT", Won(amount, false)),
                Param("@TIDCRT", rate),
                Param("@TIMESU", num("DPCNT")),
                TextParam("@TIRESA", QString()),
                TextParam("@TISUNG", QString()),
                TextParam("@TISTDT", QString()),
                TextParam("@TIEDDT", QString()),
                TextParam("@TIBIGO", txt("DPBIGO")),
                Param("@TIEDFL", !abReturn),
                TextParam("@TIYBAR", QString()),
                Param("@TIHPSQ", num("DPSEQ")),
                TextParam("@TIMEBUUT", gConfig.StoreCode),
                TextParam("@TIPOID", gConfig.PosID),
                TextParam("@TIMEDATE", asSaleDate),
                Param("@TIMENUMB", aiNumb),
                TextParam("@TICHDA", asUid),
                Param("@TINPOI", 0),
                TextParam("@TIWORK", asUid),
                TextParam("@TIPGID", QStringLiteral("F601_Sale")),
                Param("@TIOPTN", abReturn),
            };
            RowStoreCall(*this, QStringLiteral("GP_UPSERT_F4400_POS_COUPON"), params);
            pslDtl << mark;
        }
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.StoreSaleDCM Error:") + errorText(e));
        return false;
    }
}
