#include "records/RowStoreUpload.h"

#include "records/SaleBatchReceiver.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

QString parameter(const TProcParams& params, const char* name)
{
    for (const TProcParam& p : params) {
        QString n = p.name.trimmed();
        if (n.startsWith(u'@'))
            n.remove(0, 1);
        if (n.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return p.value.toString();
    }
    return {};
}

// How many rows the query counts; throws ProcedureError naming the table.
int Count(QSqlDatabase& db, const QString& sql, const QVariantList& values, const char* table)
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec() || !q.next())
        throw ProcedureError(QStringLiteral("%1: %2: %3")
                                 .arg(QLatin1String(RowStoreUploadLocalProcedure), QLatin1String(table),
                                      q.lastError().text())
                                 .toStdString());
    return q.value(0).toInt();
}

} // namespace

TRowSet RowStoreUploadLocalProcedureCall(QSqlDatabase& db, const TProcParams& params)
{
    const TSaleKey key{parameter(params, "CMCD"), parameter(params, "BUUT"), parameter(params, "POID"),
                       parameter(params, "DATE")};
    const QString barcode = parameter(params, "YBAR");
    const QString text = parameter(params, "SQL");
    ParseSaleBatch(text);   // refuses what the head office would refuse to read
    const QVariantList keyValues{key.cmcd, key.buut, key.poid, key.date};
    if (barcode.isEmpty()
        || Count(db,
                 QStringLiteral("SELECT COUNT(*) FROM F4100 WHERE SHCMCD = ? AND SHBUUT = ? AND SHPOID = ? "
                                "AND SHDATE = ? AND SHYBAR = ?"),
                 keyValues + QVariantList{barcode}, "F4100")
               == 0)
        throw SaleBatchError(QStringLiteral("%1: no stored sale carries the barcode \"%2\"")
                                 .arg(QLatin1String(RowStoreUploadLocalProcedure), barcode)
                                 .toStdString());
    // The upload text starts with its barcode: one queued text per stored sale.
    const QString upload = SaleUploadText(barcode, text);
    const QString head = SaleUploadText(barcode, QString());
    if (Count(db,
              QStringLiteral("SELECT COUNT(*) FROM TBLSALELOG WHERE TLCMCD = ? AND TLBUUT = ? AND TLPOID = ? "
                             "AND TLDATE = ? AND SUBSTR(TLDATA, 1, ?) = ?"),
              keyValues + QVariantList{int(head.size()), head}, "TBLSALELOG")
        == 0)
        RecordForUpload(db, key, upload);
    return {};
}
