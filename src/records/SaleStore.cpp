// Storing a finished sale: the end stamp, the choice between the batch text
// and the row-by-row store, sending the text, reading the sale number back
// and recording the gift certificates sold with the sale.
#include "records/SaleStore.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/RowSet.h"
#include "platform/SystemClock.h"
#include "records/GiftCertificateReceiver.h"
#include "records/SaleBatchReceiver.h"
#include "records/SaleBatchText.h"
#include "records/SaleGuard.h"
#include "platform/Log.h"
#include "platform/PosDialog.h"
#include "platform/Progress.h"

#include <stdexcept>

namespace {

std::function<void()>& SaleScreenEnabler()
{
    static std::function<void()> enable;
    return enable;
}

// The procedures' text parameter is declared this wide; a return of a
// restored sale beyond it goes row by row.
constexpr qsizetype kBatchWidth = 8000;

const QString kStoreFailed = QStringLiteral("네트워크가 불안정하여 데이터를 기록하지 못했습니다. 다시 작업이 진행됩니다.");

QString ErrorText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

// A sale stored while its gift certificates could be recorded nowhere. The
// staff's retry of that bill (its SALE_NO is this barcode) records only the
// certificates: the sale itself must not be stored twice.
struct TPendingGifts {
    QString barcode;
    qint64 saleNumber = 0;
    QString saleDate;
};

TPendingGifts& PendingGifts()
{
    static TPendingGifts pending;
    return pending;
}

TProcParams Identity()
{
    return {Param(QStringLiteral("@CMCD"), gConfig.CompanyCode), Param(QStringLiteral("@BUUT"), gConfig.StoreCode),
            Param(QStringLiteral("@POID"), gConfig.PosID)};
}

// The gift certificates of VTB_F4400, numbered from 1 in table order.
QStringList GiftRows(TDM& dm, const QString& barcode, qint64 saleNumber, const QString& saleDate)
{
    QStringList rows;
    TVirtualTable& gifts = dm.VTB_F4400;
    gifts.SetFiltered(false);
    for (gifts.First(); !gifts.Eof(); gifts.Next()) {
        TGiftCertificateRow r;
        r.companyCode = gConfig.CompanyCode;
        r.storeCode = gConfig.StoreCode;
        r.rowNo = int(rows.size()) + 1;
        r.certificate = gifts.FieldByName("TIBAR").AsString();
        r.memberKey = dm.vtb_MST.FieldByName("MBR_PK").AsString();
        r.amount = gifts.FieldByName("TIAMT").AsInteger();
        r.saleBarcode = barcode;
        r.posId = gConfig.PosID;
        r.saleDate = saleDate;
        r.saleNumber = saleNumber;
        r.uid = gConfig.CnUserID;
        rows << GiftCertificateRowText(r);
    }
    return rows;
}

// One row a call to the local twin, which keeps it for the upload.
void RecordLocally(TDM& dm, const QStringList& rows)
{
    for (const QString& row : rows) {
        UpdateLog(QStringLiteral("중복확인12"));
        dm.LocalProc(QString::fromLatin1(GiftCertificateLocalProcedure),
                     {Param(QStringLiteral("@A_para"), row), Param(QStringLiteral("@A_UPLOAD"), QStringLiteral("1"))});
    }
    UpdateLog(QStringLiteral("중복확인11"));
}

// The head office takes all rows in one call. Certificates the head office
// could not take, and those of a terminal working offline, are recorded
// locally: a sold certificate is never left unrecorded without a trace.
// False (logged) when they could be recorded nowhere.
bool RecordGiftCertificates(TDM& dm, const QString& barcode, qint64 saleNumber, const QString& saleDate)
{
    try {
        const QStringList rows = GiftRows(dm, barcode, saleNumber, saleDate);
        UpdateLog(QStringLiteral("중복확인10True"));
        if (dm.UseHeadOffice()) {
            try {
                UpdateLog(QStringLiteral("중복확인11"));
                UpdateLog(QStringLiteral("중복확인12"));
                dm.ServerProc(QString::fromLatin1(GiftCertificateProcedure),
                              {Param(QStringLiteral("a_para"), rows.join(QString()))});
                UpdateLog(QStringLiteral("중복확인13"));
                return true;
            } catch (const std::exception& e) {
                UpdateLog(QStringLiteral("TDM.StoreSaleMstA Error:") + ErrorText(e));
            }
        }
        RecordLocally(dm, rows);
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.StoreSaleMstA Error:") + ErrorText(e));
        return false;
    }
}

// The receipt barcode a bill is stored under, reserved before its first send
// and kept with the bill (SaleGuard) until it is stored: every later send of
// the same bill (the staff's retry after a lost answer, also after another
// bill or a restart) carries it again, and the receiving side stores the sale
// once.
QString SaleIdentity(TDM& dm, bool headOffice, const QString& saleDate)
{
    const QString reserved = SaleGuard::Reserved(dm);
    if (!reserved.isEmpty())
        return reserved;
    const TProcParams params = Identity() << Param(QStringLiteral("@DATE"), saleDate);
    const TRowSet next = headOffice ? dm.ServerProc(QString::fromLatin1(SaleNumberProcedure), params)
                                    : dm.LocalProc(QString::fromLatin1(SaleNumberLocalProcedure), params);
    const QString barcode = next.IsEmpty() ? QString() : next.FieldByName(QStringLiteral("barcode")).AsString();
    if (barcode.isEmpty())
        throw std::runtime_error("no receipt barcode was made for the sale");
    SaleGuard::Reserve(dm, barcode);
    return barcode;
}

// The receiving side holds another sale under the reserved barcode (a number
// handed out twice before numbers were kept taken): this bill is not stored
// under it, so it gives the number up and is sent once more under a new one.
bool BarcodeTaken(const std::exception& e)
{
    return ErrorText(e).contains(QLatin1String(kBarcodeTakenText));
}

} // namespace

QString GiftCertificateRowText(const TGiftCertificateRow& r)
{
    using namespace SaleBatch;
    const QStringList values{Text(r.companyCode), Text(r.storeCode),   Whole(qint64(r.rowNo)),
                             Text(r.certificate), Text(r.memberKey),   Whole(r.amount),
                             Text(r.saleBarcode), Text(r.posId),       Text(r.saleDate),
                             Whole(r.saleNumber), Text(r.uid),         Text(QStringLiteral("F601_Sale")),
                             Text(QStringLiteral("004"))};
    return u'^' + values.join(u',');
}

void InstallSaleScreenEnabler(std::function<void()> enable)
{
    SaleScreenEnabler() = std::move(enable);
}

void EnableSaleScreen()
{
    if (SaleScreenEnabler())
        SaleScreenEnabler()();
}

bool TDM::EndSale()
{
    try {
        const QDateTime now = Clock().now();
        vtb_MST.Edit();
        const QDateTime started = vtb_MST.FieldByName("SALE_SDT").AsDateTime();
        if (!started.isValid() || started < QDateTime(QDate(1990, 1, 1), QTime(0, 0)))
            vtb_MST.FieldByName("SALE_SDT").SetAsDateTime(now);
        vtb_MST.FieldByName("SALE_EDT").SetAsDateTime(now);
        vtb_MST.Post();
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.EndSale Error:") + ErrorText(e));
        return false;
    }
}

bool TDM::StoreSaleMst(const QString& asSaleType, const QString& asUid, bool abReturn)
{
    try {
        TPendingGifts& pending = PendingGifts();
        if (!pending.barcode.isEmpty() && pending.barcode == vtb_MST.FieldByName("SALE_NO").AsString()) {
            if (RecordGiftCertificates(*this, pending.barcode, pending.saleNumber, pending.saleDate)) {
                pending = {};
                return true;
            }
            PosDialog(kStoreFailed, dtok1);
            return false;
        }
        pending = {};
        // A bill stored already (the program stopped before the bill was
        // closed, or the end of the sale failed after the store) is never
        // sent again.
        const QString stored = SaleGuard::Stored(*this);
        if (!stored.isEmpty()) {
            UpdateLog(QStringLiteral("TDM.StoreSaleMst: stored already as ") + stored);
            vtb_MST.Edit();
            vtb_MST.FieldByName("SALE_NO").SetAsString(stored);
            vtb_MST.Post();
            return true;
        }

        const QString saleDate = gConfig.StartDate.toString(QStringLiteral("yyyyMMdd"));
        psSQL.clear();
        const bool built = StoreSaleMstND(asSaleType, asUid, saleDate, abReturn);
        UpdateLog(QStringLiteral("길이") + QString::number(psSQL.size()));

        if (!vtb_MST.FieldByName("OG_CMCD").AsString().isEmpty() && (psSQL.size() > kBatchWidth || !abReturn)) {
            // An unfinished text never goes up in place of the stored rows:
            // the row store makes it again or stores nothing.
            if (!built)
                psSQL.clear();
            const bool rowsStored = StoreSaleMstn(asSaleType, asUid, abReturn);
            if (rowsStored)
                SaleGuard::MarkStored(*this, vtb_MST.FieldByName("SALE_NO").AsString());
            return rowsStored;
        }

        // A text the builder could not finish would store the sale without
        // some of its records: it is not sent, and the bill is kept.
        if (!built)
            EnableSaleScreen();
        else if (StoreSaleMstA(saleDate))
            return true;
        PosDialog(kStoreFailed, dtok1);
        return false;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.StoreSaleMst Error:") + ErrorText(e));
        Progress().Hide();
        EnableSaleScreen();
        return false;
    }
}

bool TDM::StoreSaleMstA(const QString& asStartDate)
{
    bool handedOver = false;
    QString barcode;
    QString sentAs;   // the reserved barcode the text was handed over under
    try {
        IProgress& progress = Progress();
        progress.Show();
        progress.SetTitle(QStringLiteral("매출 데이터 기록중"));
        progress.SetBigStat(QStringLiteral("인터넷 상태 확인중..."), 100);
        progress.SetBigPos(1, 5);
        progress.SetBigStat(QStringLiteral("매출 내역 기록중..."), 100);
        progress.SetBigPos(25, 75);
        UpdateLog(QStringLiteral("중복확인5"));
        UpdateLog(QStringLiteral("중복확인True"));

        const bool headOffice = UseHeadOffice();
        const auto send = [&] {
            const QString identity = SaleIdentity(*this, headOffice, asStartDate);
            const TProcParams params = Identity()
                                       << Param(QStringLiteral("@DATE"), asStartDate)
                                       << Param(QStringLiteral("@SQL"), psSQL)
                                       << Param(QStringLiteral("@YBAR"), identity);
            if (headOffice) {
                UpdateLog(QStringLiteral("중복확인6"));
                UpdateLog(QStringLiteral("중복확인6-1"));
                ServerProc(QStringLiteral("GP_INSERT_SALES_DATA_new1"), params);
                handedOver = true;
                UpdateLog(QStringLiteral("중복확인6-2"));
            } else {
                LocalProc(QStringLiteral("GP_INSERT_SALES_DATA_new1_local"), params);
                handedOver = true;
            }
            sentAs = identity;
        };
        try {
            send();
        } catch (const std::exception& e) {
            if (!BarcodeTaken(e))
                throw;
            UpdateLog(QStringLiteral("TDM.StoreSaleMstA Error:") + ErrorText(e));
            SaleGuard::Release(*this);
            send();
        }
        progress.SetBigStat(QStringLiteral("매출 내역 기록 완료..."), 100);
        progress.SetBigPos(25, 75);
        UpdateLog(QStringLiteral("중복확인7-1"));
        if (headOffice)
            UpdateLog(QStringLiteral("중복확인8True"));

        const TRowSet number = headOffice ? ServerProc(QStringLiteral("GP_SELECT_SALES_DATA_new1"), Identity())
                                          : LocalProc(QStringLiteral("GP_SELECT_SALES_DATA_new1_local"), Identity());
        qint64 saleNumber = 0;
        if (!number.IsEmpty()) {
            barcode = number.FieldByName(QStringLiteral("barcode")).AsString();
            saleNumber = number.FieldByName(QStringLiteral("sqno")).AsLargeInt();
        }
        UpdateLog(barcode);
        vtb_MST.Edit();
        vtb_MST.FieldByName("SALE_NO").SetAsString(barcode);
        vtb_MST.Post();
        UpdateLog(QStringLiteral("중복확인9"));
        // Stored: the bill's open order says so at once, before the receipt
        // and the slips.
        if (!barcode.isEmpty())
            SaleGuard::MarkStored(*this, barcode);

        // Certificates that were sold but recorded nowhere fail the store; the
        // staff's retry then records only them.
        const bool recorded = VTB_F4400.IsEmpty() || RecordGiftCertificates(*this, barcode, saleNumber, asStartDate);
        if (!recorded && !barcode.isEmpty())
            PendingGifts() = {barcode, saleNumber, asStartDate};
        EnableSaleScreen();
        progress.Hide();
        return !barcode.isEmpty() && recorded;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.StoreSaleMstA Error:") + ErrorText(e));
        Progress().Hide();
        EnableSaleScreen();
        if (barcode.isEmpty() && handedOver)
            SaleGuard::MarkStored(*this, sentAs);
        return !barcode.isEmpty() || handedOver;
    }
}
