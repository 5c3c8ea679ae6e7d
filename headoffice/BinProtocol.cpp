#include "BinProtocol.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {

const QString kDateTimeFormat = QStringLiteral("yyyy-MM-ddThh:mm:ss.zzz");

[[noreturn]] void Refuse(const QString& what)
{
    throw BadRequest(what.toStdString());
}

// The command text may come in square brackets ("[GP_X]"); the name itself
// becomes part of a script's file name, so it is held to [A-Za-z0-9_]+.
QString ProcedureName(const QJsonValue& v)
{
    if (!v.isString())
        Refuse(QStringLiteral("\"proc\" must be text"));
    QString name = v.toString().trimmed();
    if (name.startsWith(u'[') && name.endsWith(u']'))
        name = name.mid(1, name.size() - 2);
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!valid.match(name).hasMatch())
        Refuse(QStringLiteral("invalid procedure name"));
    return name;
}

qint64 WholeNumber(const QJsonValue& v, qint64 lowest, qint64 highest, const QString& name)
{
    const double d = v.toDouble();
    if (!v.isDouble() || std::trunc(d) != d || d < double(lowest) || d > double(highest))
        Refuse(QStringLiteral("parameter %1: whole number in range expected").arg(name));
    return qint64(d);
}

QString Text(const QJsonValue& v, const QString& name)
{
    if (!v.isString())
        Refuse(QStringLiteral("parameter %1: text expected").arg(name));
    return v.toString();
}

TProcParam ParseParam(const QJsonValue& entry)
{
    if (!entry.isObject())
        Refuse(QStringLiteral("a parameter must be an object"));
    const QJsonObject o = entry.toObject();
    const QString name = o.value(QStringLiteral("name")).toString();
    if (name.isEmpty())
        Refuse(QStringLiteral("a parameter has no name"));
    const QString type = o.value(QStringLiteral("type")).toString();
    const QJsonValue v = o.value(QStringLiteral("value"));

    static const QHash<QString, TParamType> types = {
        {QStringLiteral("string"), TParamType::String},     {QStringLiteral("integer"), TParamType::Integer},
        {QStringLiteral("smallint"), TParamType::SmallInt}, {QStringLiteral("currency"), TParamType::Currency},
        {QStringLiteral("float"), TParamType::Float},       {QStringLiteral("boolean"), TParamType::Boolean},
        {QStringLiteral("datetime"), TParamType::DateTime},
    };
    const auto found = types.constFind(type);
    if (found == types.constEnd())
        Refuse(QStringLiteral("parameter %1: unknown type").arg(name));
    if (v.isNull() || v.isUndefined())
        return NullParam(name, *found);

    switch (*found) {
    case TParamType::String:
        return Param(name, Text(v, name));
    case TParamType::Integer:
        return Param(name, int(WholeNumber(v, std::numeric_limits<qint32>::min(),
                                           std::numeric_limits<qint32>::max(), name)));
    case TParamType::SmallInt: {
        TProcParam p = Param(name, int(WholeNumber(v, std::numeric_limits<qint16>::min(),
                                                   std::numeric_limits<qint16>::max(), name)));
        p.type = TParamType::SmallInt;
        return p;
    }
    case TParamType::Currency: {
        const auto money = Currency::fromText(Text(v, name));
        if (!money)
            Refuse(QStringLiteral("parameter %1: decimal text expected").arg(name));
        return Param(name, *money);
    }
    case TParamType::Float:
        if (!v.isDouble())
            Refuse(QStringLiteral("parameter %1: number expected").arg(name));
        return Param(name, v.toDouble());
    case TParamType::Boolean:
        if (!v.isBool())
            Refuse(QStringLiteral("parameter %1: true or false expected").arg(name));
        return Param(name, v.toBool());
    case TParamType::DateTime: {
        const QDateTime t = QDateTime::fromString(Text(v, name), Qt::ISODateWithMs);
        if (!t.isValid())
            Refuse(QStringLiteral("parameter %1: date and time expected").arg(name));
        return Param(name, t);
    }
    }
    Refuse(QStringLiteral("parameter %1: unknown type").arg(name));
}

}  // namespace

BinRequest ParseBinRequest(const QByteArray& body)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        Refuse(QStringLiteral("the body is not a JSON object"));
    const QJsonObject o = doc.object();

    BinRequest request;
    const bool hasProc = o.contains(QStringLiteral("proc"));
    const bool hasSql = o.contains(QStringLiteral("sql"));
    if (hasProc == hasSql)
        Refuse(QStringLiteral("give either \"proc\" or \"sql\""));
    if (hasProc) {
        request.procedure = ProcedureName(o.value(QStringLiteral("proc")));
    } else {
        request.sql = o.value(QStringLiteral("sql")).toString();
        if (request.sql.trimmed().isEmpty())
            Refuse(QStringLiteral("\"sql\" must be a statement"));
    }

    const QJsonValue params = o.value(QStringLiteral("params"));
    if (!params.isUndefined() && !params.isNull() && !params.isArray())
        Refuse(QStringLiteral("\"params\" must be a list"));
    for (const QJsonValue& entry : params.toArray())
        request.params.append(ParseParam(entry));
    return request;
}

QJsonValue AnswerValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QJsonValue::Null;
    if (value.metaType() == QMetaType::fromType<Currency>())
        return value.value<Currency>().toText();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toInt();
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        // Beyond 2^53 a JSON number loses digits: such a value goes as text.
        const qint64 n = value.toLongLong();
        constexpr qint64 exact = qint64(1) << 53;
        return (n > -exact && n < exact) ? QJsonValue(double(n)) : QJsonValue(value.toString());
    }
    case QMetaType::Float:
    case QMetaType::Double:
        return value.toDouble();
    case QMetaType::QDateTime:
        return value.toDateTime().toString(kDateTimeFormat);
    case QMetaType::QDate:
        return value.toDate().startOfDay().toString(kDateTimeFormat);
    default:
        return value.toString();
    }
}

// Written row by row, as the whole document would be written: one document
// of all rows costs a copy of every row into it.
QByteArray RowSetJson(const TRowSet& rows)
{
    QJsonArray columns;
    for (const QString& c : rows.Columns())
        columns.append(c);
    QByteArray json = "{\"columns\":" + QJsonDocument(columns).toJson(QJsonDocument::Compact) + ",\"rows\":[";
    QJsonArray values;
    for (int r = 0; r < rows.RowCount(); ++r) {
        values = QJsonArray();
        for (const QVariant& v : rows.Rows()[r])
            values.append(AnswerValue(v));
        if (r > 0)
            json += ',';
        json += QJsonDocument(values).toJson(QJsonDocument::Compact);
    }
    json += "]}";
    return json;
}

QByteArray ErrorJson(const QString& message)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("error"), message}}).toJson(QJsonDocument::Compact);
}
