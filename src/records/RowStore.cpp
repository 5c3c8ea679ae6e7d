#include "records/RowStore.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/SystemClock.h"
#include "platform/Log.h"
#include "records/RowStoreUpload.h"
#include "records/SaleGuests.h"
#include "platform/PosDialog.h"
#include "platform/Progress.h"
#include "platform/PaymentNumbers.h"
#include "platform/uKV_Common.h"

#include <QThread>

#include <cstdlib>
#include <exception>
#include <stdexcept>

namespace {

QString errorText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

QString dateText(const QDateTime& dt)
{
    return dt.toString(QStringLiteral("yyyyMMdd"));
}

QString timeText(const QDateTime& dt)
{
    return dt.toString(QStringLiteral("hhmmss"));
}

// The receipt barcode the header procedure answered in this operation.
QString HeaderBarcode(const QStringList& marks)
{
    for (const QString& m : marks)
        if (m.startsWith(RowMark("SN")))
            return m.mid(2);
    return {};
}

// The 45 parameters of the header procedure.
TProcParams HeaderParams(TDM& dm, const QString& asSaleType, const QString& asUid, const QString& asSaleDate,
                         bool abReturn)
{
    TVirtualTable& m = dm.vtb_MST;
    const auto cur = [&m](const char* f) { return m.FieldByName(QLatin1String(f)).AsCurrency(); };
    const auto txt = [&m](const char* f) { return m.FieldByName(QLatin1String(f)).AsString(); };
    const auto num = [&m](const char* f) { return qint64(m.FieldByName(QLatin1String(f)).AsInteger()); };
    const auto sign = [abReturn](qint64 v) { return abReturn ? -v : v; };

    const TRowStoreKey key = RowStoreKey(dm, asSaleDate, 0, abReturn);
    const bool member = !txt("MBR_PK").isEmpty();
    const TSaleGuests guests = SaleGuests(m, RestStaysOpen());
    const Currency received = cur("RECVAMT") + (num("OG_NUMB") > 0 ? cur("ORAMT") : Currency());
    const QDateTime start = m.FieldByName(QStringLiteral("SALE_SDT")).AsDateTime();
    const QDateTime end = m.FieldByName(QStringLiteral("SALE_EDT")).AsDateTime();

    return {
        TextParam("@SHCMCD", key.cmcd),
        TextParam("@SHBUUT", key.buut),
        TextParam("@SHPOID", key.poid),
        TextParam("@SHDATE", key.date),
        Param("@SEQ", key.stored ? key.numb : 0),
        TextParam("@SHPNTY", key.stored ? QStringLiteral("006") : asSaleType),
        TextParam("@SHWEAT", gConfig.Weather.isNull() ? QString() : QString(gConfig.Weather)),
        TextParam("@SHJUMU", QString()),
        Param("@SHGAMT", Won(cur("TTAMT"), abReturn)),
        Param("@SHTAX", Won(cur("VTAMT"), abReturn)),
        Param("@SHAMT", Won(cur("TTAMT") + cur("VTAMT"), abReturn)),
        Param("@SHKAMT", Won(cur("BILL_AMT") - cur("NVAMT"), abReturn)),
        Param("@SHBAMT", Won(cur("NVAMT"), abReturn)),
        Param("@SHDAMT", Won(cur("DCAMT"), abReturn)),
        Param("@SHSAMT", Won(cur("SVAMT"), abReturn)),
        Param("@SHCUAT", Won(cur("PTNSUM"), abReturn)),
        Param("@SHPERC", 0.0),
        Param("@SHBONG", 0),
        Param("@SHBMNY", Won(received, abReturn)),
        Param("@SHKSRM", Won(cur("CHAMT"), abReturn)),
        Param("@SHNAMT", Won(cur("RTAMT"), abReturn)),
        TextParam("@SHADNB", txt("MBR_PK")),
        TextParam("@SHTXGU", gConfig.IncludeVat ? QStringLiteral("2") : QStringLiteral("1")),
        TextParam("@SHGOTY", txt("CUST_TYPE")),
        TextParam("@SHGOAG", txt("CUST_YEARS")),
        Param("@SHJPOI", sign(num("PTSUM"))),
        Param("@SHPJAN", member ? Won(cur("PTEXT"), false) : qint64(0)),
        Param("@SHSJAN", Won(cur("PPEXT"), false)),
        Param("@SHMJAN", Won(cur("STEXT"), false)),
        Param("@SHFLR", num("FL_NO")),
        Param("@SHTANB", num("TBL_NO")),
        Param("@SHFCNT", sign(guests.women)),
        Param("@SHMCNT", sign(guests.men)),
        Param("@SHCCNT", sign(guests.all)),
        TextParam("@SHENDT", dateText(start)),
        TextParam("@SHENTM", timeText(start)),
        TextParam("@SHTODT", dateText(end)),
        TextParam("@SHTOTM", timeText(end)),
        TextParam("@SHMEBUUT", abReturn ? txt("OG_BUUT") : QString()),
        TextParam("@SHMEPOID", abReturn ? txt("OG_POID") : QString()),
        TextParam("@SHMEDATE", abReturn ? txt("OG_DATE") : QString()),
        Param("@SHMENUMB", abReturn ? num("OG_NUMB") : qint64(0)),
        TextParam("@SHWORK", asUid),
        TextParam("@SHPGID", QStringLiteral("F601_Salex")),
        Param("@OPTION", member && (txt("OG_CMCD").isEmpty() || abReturn) ? 1 : 0),
    };
}

// A sale whose header went to the local database is queued for the head
// office once its last row is written, once per operation (the local
// procedure also queues a text only once): a return under its barcode, a
// restored sale under its stored key, to be written again there.
bool QueueUpload(TDM& dm, const QString& asSaleDate, const QString& barcode, bool abReturn)
{
    const QString mark = RowMark("UP");
    if (!dm.pslDtl.contains(RowMark("LH")) || dm.pslDtl.contains(mark))
        return true;
    try {
        const TRowStoreKey key = RowStoreKey(dm, asSaleDate, dm.piSaleNo, abReturn);
        TProcParams params{TextParam("@CMCD", gConfig.CompanyCode), TextParam("@BUUT", gConfig.StoreCode),
                           TextParam("@POID", gConfig.PosID),      TextParam("@DATE", asSaleDate),
                           TextParam("@YBAR", barcode),            TextParam("@SQL", dm.psSQL)};
        if (key.stored)
            params << TextParam("@OG_BUUT", key.buut) << TextParam("@OG_POID", key.poid)
                   << TextParam("@OG_DATE", key.date) << Param("@OG_NUMB", key.numb);
        dm.LocalProc(QString::fromLatin1(RowStoreUploadLocalProcedure), params);
        dm.pslDtl << mark;
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.StoreSaleMstf Error:") + errorText(e));
        return false;
    }
}

}  // namespace

TRowStoreKey RowStoreKey(TDM& dm, const QString& asSaleDate, int aiNumb, bool abReturn)
{
    TVirtualTable& m = dm.vtb_MST;
    const QString ogCmcd = m.FieldByName(QStringLiteral("OG_CMCD")).AsString();
    if (!abReturn && !ogCmcd.isEmpty())
        return {true, ogCmcd, m.FieldByName(QStringLiteral("OG_BUUT")).AsString(),
                m.FieldByName(QStringLiteral("OG_POID")).AsString(), m.FieldByName(QStringLiteral("OG_DATE")).AsString(),
                m.FieldByName(QStringLiteral("OG_NUMB")).AsInteger()};
    return {false, gConfig.CompanyCode, gConfig.StoreCode, gConfig.PosID, asSaleDate, aiNumb};
}

TProcParams KeyParams(const QString& prefix, const TRowStoreKey& key)
{
    const QString at = u'@' + prefix;
    return {TextParam(at + QStringLiteral("CMCD"), key.cmcd), TextParam(at + QStringLiteral("BUUT"), key.buut),
            TextParam(at + QStringLiteral("POID"), key.poid), TextParam(at + QStringLiteral("DATE"), key.date),
            Param(at + QStringLiteral("NUMB"), key.numb)};
}

TProcParam TextParam(const QString& name, const QString& value)
{
    return Param(name, value.isEmpty() ? QStringLiteral("") : value);
}

QString RowMark(const char* tag, int row)
{
    const QString t = QLatin1String(tag);
    return row < 0 ? t : t + QString::number(row);
}

qint64 Won(Currency value, bool negate)
{
    const qint64 won = value.wholeWon();
    return negate ? -won : won;
}

TRowSet RowStoreCall(TDM& dm, const QString& name, const TProcParams& params)
{
    if (dm.UseHeadOffice())
        return dm.ServerProc(name, params);
    return dm.LocalProc(name + QStringLiteral("_local"), params);
}

bool TDM::StoreSaleMstn(const QString& asSaleType, const QString& asUid, bool abReturn)
{
    const auto endOperation = [this] {
        piSaleNo = 0;
        piSeq = piPoi = piLast = 0;
        pslSst.clear();
        pslDtl.clear();
    };
    try {
        if (!CM)
            throw std::logic_error("the common module is not created");
        // Only the head office needs the connection: the local path never waits on it.
        if (UseHeadOffice() && !CM->CheckPingWhile()) {
            PosDialog(QStringLiteral("현재 인터넷 연결이 되지 않아 데이터를 기록할 수 없습니다(카드 승인이나 현금영수증 "
                                     "승인을 받은 경우 승인처리됩니다)\r\n\"완료\" 버튼을 눌러주세요."),
                      dtOK);
            Progress().Hide();
            return false;
        }
        endOperation();
        const QDateTime day = gConfig.NextDayFlag == u'1' ? gConfig.StartDate : Clock().now();
        const QString saleDate = dateText(day);
        // A sale stored in the local database goes up to the head office as
        // one batch text: it is made before any row is written.
        if (!UseHeadOffice() && psSQL.isEmpty()
            && !StoreSaleMstND(asSaleType, asUid, saleDate, abReturn))
            throw std::runtime_error("the sale's text for the head office could not be made");
        bool stored = false;
        // The staff end the repeats with OK; a message only queued (another
        // one showing) repeats at once, up to the limit.
        for (int attempt = 1; !stored; ++attempt) {
            stored = StoreSaleMstf(asSaleType, asUid, saleDate, abReturn);
            if (!stored
                && (PosDialog(QStringLiteral("네트워크가 불안정하여 데이터를 기록하지 못했습니다. 영수증 확인바랍니다(2)"), dtOK)
                        == mrOk
                    || attempt >= kRowStoreAttempts))
                break;
        }
        endOperation();
        return stored;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.StoreSaleMstn Error:") + errorText(e));
        endOperation();
        return false;
    }
}

bool TDM::StoreSaleMstf(const QString& asSaleType, const QString& asUid, const QString& asSaleDate, bool abReturn)
{
    IProgress& progress = Progress();
    try {
        progress.SetTitle(QStringLiteral("매출 데이터 기록중"));
        progress.Show();
        progress.SetBigStat(QStringLiteral("인터넷 상태 확인중..."), 100);
        progress.SetBigPos(1, 5);
        progress.SetBigStat(QStringLiteral("매출 헤더 기록중..."), 100);
        progress.SetBigPos(5, 5);
        if (piSaleNo == 0) {
            const bool headOffice = UseHeadOffice();
            const Currency net = vtb_MST.FieldByName(QStringLiteral("TTAMT")).AsCurrency()
                                 + vtb_MST.FieldByName(QStringLiteral("VTAMT")).AsCurrency();
            if (net == Currency() && vtb_MST.FieldByName(QStringLiteral("RTAMT")).AsCurrency() > Currency())
                PosDialog(QStringLiteral("매출금액과 내역이 맞지않아 판매창에서 다시 진행하여 주시기 바랍니다."), dtInfo, 3000);
            TRowSet row = RowStoreCall(*this, QStringLiteral("GP_INSERT_F4100_POS_SALEMST"),
                                       HeaderParams(*this, asSaleType, asUid, asSaleDate, abReturn));
            if (row.IsEmpty())
                throw std::runtime_error("the header procedure answered no row");
            const int number = row.FieldByName(QStringLiteral("SQNO")).AsInteger();
            const QString barcode = row.FieldByName(QStringLiteral("BARCODE")).AsString();
            if (number <= 0)
                throw std::runtime_error("the header procedure answered no sale number");
            piSaleNo = number;
            pslDtl << RowMark("SN") + barcode;
            if (!headOffice)
                pslDtl << RowMark("LH");
        }
        // Also after an attempt that stored the header but could not post its barcode.
        const QString barcode = HeaderBarcode(pslDtl);
        if (vtb_MST.FieldByName(QStringLiteral("SALE_NO")).AsString() != barcode) {
            if (vtb_MST.State() != TVirtualTable::TState::Browse)
                vtb_MST.Cancel();
            vtb_MST.Edit();
            vtb_MST.FieldByName(QStringLiteral("SALE_NO")).SetAsString(barcode);
            vtb_MST.Post();
        }
        progress.SetBigStat(QStringLiteral("매출 헤더 기록완료"), 100);
        progress.SetBigPos(25, 5);
        const bool stored = StoreSaleSst(asSaleDate, asUid, piSaleNo, abReturn)
                            && StoreSaleDtl(asSaleDate, asUid, piSaleNo, abReturn)
                            && StoreSaleOrd(asSaleDate, asUid, piSaleNo, abReturn)
                            && StoreSaleDCM(asSaleDate, asUid, piSaleNo, abReturn)
                            && QueueUpload(*this, asSaleDate, barcode, abReturn);
        if (stored) {
            progress.SetBigStat(QStringLiteral("매출 내역 기록완료"), 100);
        } else {
            progress.SetBigStat(QStringLiteral("매출 내역 기록실패!"), 100);
            QThread::msleep(500);   // long enough for the staff to see it
        }
        progress.SetBigPos(99, 1);
        progress.Hide();
        return stored;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.StoreSaleMstf Error:") + errorText(e));
        progress.Hide();
        // Not stored until every row is written; a repeated attempt resumes.
        return false;
    }
}

bool TDM::StoreSaleSst(const QString& asSaleDate, const QString& asUid, int aiNumb, bool abReturn)
{
    try {
        Progress().SetBigStat(QStringLiteral("매출 결제내역 기록중..."), 100);
        Progress().SetBigPos(75, 5);
        const TRowStoreKey key = RowStoreKey(*this, asSaleDate, aiNumb, abReturn);
        TVirtualTable& s = vtb_SST;
        const auto txt = [&s](const char* f) { return s.FieldByName(QLatin1String(f)).AsString(); };
        const auto num = [&s](const char* f) { return qint64(s.FieldByName(QLatin1String(f)).AsInteger()); };
        const auto minusAbs = [abReturn](qint64 v) { return abReturn ? -std::llabs(v) : v; };
        s.SetFiltered(false);
        for (s.First(); !s.Eof(); s.Next()) {
            const QString seq = QString::number(num("SEQ"));
            if (txt("TYPE") > QLatin1String("900") || pslSst.contains(seq))
                continue;
            const double ratio = std::abs(s.FieldByName(QStringLiteral("DCRATIO")).AsFloat());
            // The head office gets the masked number and the enciphered rest, never the clear number.
            const QString card = txt("CARD_NO");
            const QString shownCard = MarkPaymentNo(txt("TYPE"), card);
            // A restored sale's row names the stored row it came from, so that
            // storing the sale again finds it there and adds no second row
            // (a row new to the bill has 0 and is added).
            TProcParams params = KeyParams(QStringLiteral("SS"), key);
            params << Param("@SSSEQ", key.stored ? num("OG_SEQ") : 0) << Param("@SSSIFL", s.FieldByName(QStringLiteral("COMPUT_ON")).AsBoolean())
                   << TextParam("@SSGUBN", txt("CASHTYPE")) << TextParam("@SSKYTY", txt("TYPE"))
                   << TextParam("@SSSYTY", txt("SSTYPE")) << TextParam("@SSCARD1", shownCard)
                   << TextParam("@SSCARD2", CM->DivideCardNo(card, 2)) << Param("@SSAMT", minusAbs(num("AMOUNT")))
                   << Param("@SSDCRT", abReturn && ratio != 0 ? -ratio : ratio) << TextParam("@SSSYDT", txt("SSTDATE"))
                   << TextParam("@SSYUKI", txt("CARDAVIL")) << Param("@SSHAKI", num("DVDT"))
                   << TextParam("@SSYINB", txt("APPROVAL_NO")) << TextParam("@SSBACD", txt("MDC_CODE"))
                   << TextParam("@SSMECD", txt("RTC_CODE")) << TextParam("@SSMENM", txt("MDC_NAME"))
                   << TextParam("@SSBANM", txt("RTC_NAME")) << TextParam("@SSDANB", txt("VANNM"))
                   << TextParam("@SSADNB", txt("ADNB")) << Param("@SSMESU", minusAbs(num("QTY")))
                   << TextParam("@SSBAR", txt("BARCODE")) << Param("@SSOKJU", minusAbs(num("OK_SAVED")))
                   << Param("@SSOKSA", num("OK_USED")) << Param("@SSOKJA", num("OK_CURR"))
                   << Param("@SSSEQ1", num("PTNSEQ")) << TextParam("@SSWORK", asUid)
                   << TextParam("@SSPGID", QStringLiteral("F601_Sale"));
            RowStoreCall(*this, QStringLiteral("GP_INSERT_F4102_POS_SALESST"), params);
            pslSst << seq;
        }
        Progress().SetBigStat(QStringLiteral("매출 결제내역 기록완료."), 100);
        Progress().SetBigPos(90, 5);
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.StoreSaleSst Error:") + errorText(e));
        return false;
    }
}

bool TDM::StoreSaleOrd(const QString& asSaleDate, const QString& asUid, int aiNumb, bool abReturn)
{
    try {
        TVirtualTable& o = vtb_ORD;
        const QString mark = RowMark("OD");
        if (!o.Active() || o.IsEmpty() || pslDtl.contains(mark))
            return true;
        const auto txt = [&o](const char* f) { return o.FieldByName(QLatin1String(f)).AsString(); };
        const auto num = [&o](const char* f) { return o.FieldByName(QLatin1String(f)).AsInteger(); };
        const auto when = [&o](const char* f) { return o.FieldByName(QLatin1String(f)).AsDateTime(); };
        TProcParams params = KeyParams(QStringLiteral("OB"), RowStoreKey(*this, asSaleDate, aiNumb, abReturn));
        params << TextParam("@OBJUMU", txt("CASHER")) << TextParam("@OBJUPE", txt("ONAME"))
               << TextParam("@OBJUTL", txt("OTEL")) << TextParam("@OBJUMB", txt("OPHONE"))
               << TextParam("@OBRPER", txt("DNAME")) << TextParam("@OBTEL", txt("DTEL"))
               << TextParam("@OBMOBI", txt("DPHONE")) << TextParam("@OBZIP", txt("DZIP"))
               << TextParam("@OBADDR", txt("DADDR")) << Param("@OBEDFL", o.FieldByName(QStringLiteral("SETT_CP")).AsBoolean())
               << TextParam("@OBJUGU", txt("TYPE")) << TextParam("@OBSUJI", txt("TG_BUUT"))
               << TextParam("@OBJBDT", dateText(when("RCDT"))) << TextParam("@OBJBTM", timeText(when("RCDT")))
               << TextParam("@OBYEDT", dateText(when("DDATE"))) << TextParam("@OBYETM", timeText(when("DDATE")))
               << Param("@OBCNT", num("RCCNT")) << TextParam("@OBYTNB", txt("RCTARGET"))
               << Param("@OBFLAG", o.FieldByName(QStringLiteral("RCCHILD")).AsBoolean())
               << Param("@OBYMSG", num("RCALARM")) << TextParam("@OBBIGO", txt("MMO"))
               << TextParam("@OBWORK", asUid) << TextParam("@OBPGID", QStringLiteral("F601_Sale"));
        RowStoreCall(*this, QStringLiteral("GP_INSERT_F4104_POS_RGORD"), params);
        pslDtl << mark;
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.StoreSaleOrd Error:") + errorText(e));
        return false;
    }
}

void TDM::tray_delete()
{
}
