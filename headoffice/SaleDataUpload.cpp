#include "SaleDataUpload.h"

#include "CallingTerminal.h"
#include "localdb/UploadBatch.h"
#include "localdb/schema/SchemaCatalogue.h"
#include "platform/ProcedureRunner.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace {

[[noreturn]] void Refuse(const QString& what)
{
    throw UploadBatchError(QStringLiteral("upload batch: %1").arg(what).toStdString());
}

QString DataParam(const TProcParams& params)
{
    for (const TProcParam& p : params) {
        QString n = p.name;
        if (n.startsWith(u'@') || n.startsWith(u':'))
            n.remove(0, 1);
        if (n.compare(QLatin1String("A_data"), Qt::CaseInsensitive) == 0)
            return p.value.toString();
    }
    Refuse(QStringLiteral("no @A_data"));
}

// The value as the head-office column of that type takes it.
QVariant ColumnValue(const QString& column, const QString& type, const QString& value)
{
    const QString t = type.toUpper();
    if (t.startsWith(u"VARCHAR") || t == u"TEXT") {
        static const QRegularExpression width(QStringLiteral("\\((\\d+)\\)"));
        const QRegularExpressionMatch m = width.match(t);
        if (m.hasMatch() && value.size() > m.captured(1).toInt())
            Refuse(QStringLiteral("%1 is longer than %2 characters").arg(column, m.captured(1)));
        return value;
    }
    if (value.isEmpty())
        return {};
    bool ok = false;
    if (t == u"INTEGER" || t == u"SMALLINT") {
        const qlonglong n = value.toLongLong(&ok);
        if (!ok)
            Refuse(QStringLiteral("%1 is no whole number").arg(column));
        return n;
    }
    if (t == u"DOUBLE PRECISION" || t.startsWith(u"NUMERIC")) {
        static const QRegularExpression number(QStringLiteral("^-?\\d+(\\.\\d+)?([eE][-+]?\\d+)?$"));
        if (!number.match(value).hasMatch())
            Refuse(QStringLiteral("%1 is no number").arg(column));
        return t.startsWith(u"NUMERIC") ? QVariant(value) : QVariant(value.toDouble());
    }
    if (t == u"TIMESTAMP") {
        const QDateTime dt = QDateTime::fromString(value, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        if (!dt.isValid())
            Refuse(QStringLiteral("%1 is no date-time").arg(column));
        return value;
    }
    Refuse(QStringLiteral("column %1 of type %2 is not received").arg(column, type));
}

} // namespace

TRowSet SaleDataUploadCall(QSqlDatabase& db, const TProcParams& params)
{
    const TUploadBatch batch = ParseUploadBatch(DataParam(params));
    const TUploadTable& table = *batch.table;
    const TerminalId* caller = CallingTerminal();
    if (!caller)
        Refuse(QStringLiteral("no calling terminal"));
    const auto valueOf = [&](const char* suffix) {
        return batch.values[table.columns.indexOf(table.prefix + QLatin1String(suffix))];
    };
    if (valueOf("CMCD") != caller->company || valueOf("BUUT") != caller->store || valueOf("POID") != caller->terminal)
        Refuse(QStringLiteral("the row is not the calling terminal's"));

    QHash<QString, QString> types;
    for (const TColumnInfo& c : TableColumns(db, table.table))
        types.insert(c.name.toUpper(), c.type);
    QStringList marks;
    QVector<QVariant> values;
    for (int k = 0; k < table.columns.size(); ++k) {
        const auto type = types.constFind(table.columns[k].toUpper());
        if (type == types.constEnd())
            Refuse(QStringLiteral("the head office has no column %1").arg(table.columns[k]));
        values << ColumnValue(table.columns[k], *type, batch.values[k]);
        marks << QStringLiteral("?");
    }
    QSqlQuery insert(db);
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT (%4) DO NOTHING")
                            .arg(table.table, table.columns.join(QStringLiteral(", ")),
                                 marks.join(QStringLiteral(", ")),
                                 PrimaryKey(db, table.table).join(QStringLiteral(", ")));
    if (!insert.prepare(sql))
        throw ProcedureError(insert.lastError().text().toStdString());
    for (int k = 0; k < values.size(); ++k)
        insert.bindValue(k, values[k]);
    if (!insert.exec())
        throw ProcedureError(insert.lastError().text().toStdString());
    return TRowSet({QStringLiteral("STORED")}, {{insert.numRowsAffected() > 0 ? 1 : 0}});
}

void RegisterSaleDataUpload()
{
    ProcedureRunner::RegisterNative(QString::fromLatin1(SaleDataUploadProcedure), SaleDataUploadCall);
}
