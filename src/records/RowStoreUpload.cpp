#include "records/RowStoreUpload.h"

#include "records/SaleBatchFigures.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString kReplaceTag = QStringLiteral("RS|$");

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

[[noreturn]] void refuse(const QString& what)
{
    throw SaleBatchError(QStringLiteral("%1: %2").arg(QLatin1String(RowStoreUploadLocalProcedure), what).toStdString());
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

QString quoted(QString text)
{
    text.replace(u'\'', QStringLiteral("''"));
    return u'\'' + text + u'\'';
}

} // namespace

QString ReplaceUploadText(const TSaleKey& sale, int number, const QString& barcode, const QString& batchText)
{
    return kReplaceTag
           + QStringList{quoted(sale.buut), quoted(sale.poid), quoted(sale.date), QString::number(number), quoted(barcode)}
                 .join(u',')
           + QStringLiteral("|:") + batchText;
}

bool IsReplaceUploadText(const QString& text)
{
    return text.startsWith(kReplaceTag);
}

void ReceiveReplaceUpload(QSqlDatabase& db, const TSaleKey& key, const QString& text)
{
    // The leading values hold no "|:" (codes, a date, a number, a barcode).
    const qsizetype split = text.indexOf(QStringLiteral("|:"));
    const QVector<TBatchValue> v = ParseTaggedValues(split < 0 ? text : text.left(split), kReplaceTag);
    using K = TBatchValue::Kind;
    if (split < 0 || v.size() != 5 || v[0].kind != K::Text || v[1].kind != K::Text || v[2].kind != K::Text
        || v[3].kind != K::Number || v[4].kind != K::Text)
        throw SaleBatchError("sale upload: the text is not a stored sale written again");
    if (v[0].text != key.buut)
        throw SaleBatchError("sale upload: a sale of another store is not written again");
    const QString batch = text.mid(split + 2);
    const TSaleKey sale{key.cmcd, v[0].text, v[1].text, v[2].text};
    CheckSaleBatchFigures(sale.date, batch);
    if (ReplaceStoredSale(db, sale, batch, v[4].text).number != v[3].text.toInt())
        throw SaleBatchError("sale upload: the barcode is not the sale's");
}

TRowSet RowStoreUploadLocalProcedureCall(QSqlDatabase& db, const TProcParams& params)
{
    const TSaleKey key{parameter(params, "CMCD"), parameter(params, "BUUT"), parameter(params, "POID"),
                       parameter(params, "DATE")};
    const int storedNumber = parameter(params, "OG_NUMB").toInt();
    const TSaleKey sale = storedNumber > 0 ? TSaleKey{key.cmcd, parameter(params, "OG_BUUT"),
                                                      parameter(params, "OG_POID"), parameter(params, "OG_DATE")}
                                           : key;
    const QString barcode = parameter(params, "YBAR");
    const QString text = parameter(params, "SQL");
    ParseSaleBatch(text);   // refuses what the head office would refuse to read
    const QVariantList saleValues{sale.cmcd, sale.buut, sale.poid, sale.date};
    const QString numberTest = storedNumber > 0 ? QStringLiteral(" AND SHNUMB = ?") : QString();
    const QVariantList numberValue = storedNumber > 0 ? QVariantList{storedNumber} : QVariantList{};
    if (barcode.isEmpty()
        || Count(db,
                 QStringLiteral("SELECT COUNT(*) FROM F4100 WHERE SHCMCD = ? AND SHBUUT = ? AND SHPOID = ? "
                                "AND SHDATE = ? AND SHYBAR = ?")
                     + numberTest,
                 saleValues + QVariantList{barcode} + numberValue, "F4100")
               == 0)
        refuse(QStringLiteral("no stored sale carries the barcode \"%1\"").arg(barcode));
    // A return's text starts with its barcode: one queued text per return.
    // A sale written again is queued each time it is, but a text only once.
    const QString upload = storedNumber > 0 ? ReplaceUploadText(sale, storedNumber, barcode, text)
                                            : SaleUploadText(barcode, text);
    const QString head = storedNumber > 0 ? upload : SaleUploadText(barcode, QString());
    const QVariantList keyValues{key.cmcd, key.buut, key.poid, key.date};
    if (Count(db,
              QStringLiteral("SELECT COUNT(*) FROM TBLSALELOG WHERE TLCMCD = ? AND TLBUUT = ? AND TLPOID = ? "
                             "AND TLDATE = ? AND SUBSTR(TLDATA, 1, ?) = ?"),
              keyValues + QVariantList{int(head.size()), head}, "TBLSALELOG")
        == 0)
        RecordForUpload(db, key, upload);
    return {};
}
