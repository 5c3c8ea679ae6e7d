/*
 * Stores one text that a terminal kept locally by handing it to the receiver its opening
 * characters call for, with a plain sale as the fallback when no other kind matches. The log row
 * is written last, so a text whose receiver throws is not logged. Parameters are found by name,
 * and registration makes the call reachable through ProcedureRunner.
 */
#include "records/SaleUploadReceiver.h"

#include "platform/ProcedureRunner.h"
#include "platform/SystemClock.h"
#include "records/GiftCertificateReceiver.h"
#include "records/RowStoreUpload.h"
#include "records/SaleBatchFigures.h"
#include "records/SaleBatchReceiver.h"
#include "records/SaleReturnReceiver.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// Drops one leading "@" and ignores case, so "@A_CMCD" and "a_cmcd" both answer to "a_cmcd". The
// first match wins; a missing one gives an invalid QVariant, which reads as empty text and binds
// as NULL.
QVariant parameter(const TProcParams& params, const char* name)
{
    for (const TProcParam& p : params) {
        QString n = p.name.trimmed();
        if (n.startsWith(u'@'))
            n.remove(0, 1);
        if (n.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return p.value;
    }
    return {};
}

void keepInLog(QSqlDatabase& db, const TProcParams& params)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO TBLSALELOG (TLCMCD, TLBUUT, TLDATE, TLPOID, TLNUMB, TLDATA, TLLADT, TLRCDT) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?) "
                             "ON CONFLICT (TLCMCD, TLBUUT, TLDATE, TLPOID, TLNUMB) DO NOTHING"));
    // The names must stay in the order of the first seven columns, since the placeholders are
    // positional; the eighth, TLRCDT, is this side's clock.
    for (const char* name : {"a_cmcd", "a_buut", "a_date", "a_poid", "a_numb", "a_data", "a_ladt"})
        q.addBindValue(parameter(params, name));
    q.addBindValue(Clock().now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    if (!q.exec())
        throw ProcedureError(
            QStringLiteral("%1: TBLSALELOG: %2").arg(QLatin1String(SaleUploadProcedure), q.lastError().text()).toStdString());
}

} // namespace

TRowSet SaleUploadProcedureCall(QSqlDatabase& db, const TProcParams& params)
{
    const QString data = parameter(params, "a_data").toString();
    const TSaleKey key{parameter(params, "a_cmcd").toString(), parameter(params, "a_buut").toString(),
                       parameter(params, "a_poid").toString(), parameter(params, "a_date").toString()};
    if (data.startsWith(u'^')) {
        ReceiveGiftCertificates(db, data, false);
    } else if (IsReturnUploadText(data)) {
        ReceiveReturnUpload(db, key, data);
    } else if (IsReplaceUploadText(data)) {
        ReceiveReplaceUpload(db, key, data);
    } else {
        const TSaleUpload upload = ParseSaleUploadText(data);
        // The barcode is what identifies a sale sent twice, so a sale without one is refused
        // before anything is stored.
        if (upload.barcode.isEmpty())
            throw SaleBatchError("sale upload: the sale has no receipt barcode");
        CheckSaleBatchFigures(key.date, upload.batchText);
        ReceiveSaleBatch(db, key, upload.batchText, kFirstOfflineSaleNumber, upload.barcode);
    }
    keepInLog(db, params);
    return {};
}

void RegisterSaleUploadReceiver()
{
    ProcedureRunner::RegisterNative(QString::fromLatin1(SaleUploadProcedure), SaleUploadProcedureCall);
}
