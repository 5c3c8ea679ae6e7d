#include "BinProtocol.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>

#include <charconv>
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

namespace {

constexpr qint64 kExactWhole = qint64(1) << 53;

// One character below U+0800 as QJsonDocument writes it inside a string.
inline void AppendJsonUnit(std::string& json, char16_t u)
{
    static constexpr char kHex[] = "0123456789abcdef";
    if (u >= 0x80) {
        json += char(0xC0 | (u >> 6));
        json += char(0x80 | (u & 0x3F));
        return;
    }
    if (u >= 0x20 && u != u'"' && u != u'\\') {
        json += char(u);
        return;
    }
    switch (u) {
    case u'"': json += "\\\""; break;
    case u'\\': json += "\\\\"; break;
    case u'\b': json += "\\b"; break;
    case u'\f': json += "\\f"; break;
    case u'\n': json += "\\n"; break;
    case u'\r': json += "\\r"; break;
    case u'\t': json += "\\t"; break;
    default: {
        const char code[] = {'\\', 'u', '0', '0', kHex[(u >> 4) & 0xF], kHex[u & 0xF]};
        json.append(code, sizeof code);
    }
    }
}

// The text QJsonDocument writes for a string: UTF-8, with the escapes it uses
// (a surrogate without its partner as \uXXXX).
void AppendJsonText(std::string& json, QStringView text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    json += '"';
    const char16_t* p = text.utf16();
    const char16_t* const end = p + text.size();
    while (p < end) {
        const char16_t u = *p++;
        if (u < 0x800) {
            AppendJsonUnit(json, u);
        } else if (QChar::isSurrogate(u)) {
            if (QChar::isHighSurrogate(u) && p < end && QChar::isLowSurrogate(*p)) {
                const char32_t c = QChar::surrogateToUcs4(u, *p++);
                const char code[] = {char(0xF0 | (c >> 18)), char(0x80 | ((c >> 12) & 0x3F)),
                                     char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
                json.append(code, sizeof code);
            } else {
                const char code[] = {'\\', 'u', kHex[(u >> 12) & 0xF], kHex[(u >> 8) & 0xF], kHex[(u >> 4) & 0xF],
                                     kHex[u & 0xF]};
                json.append(code, sizeof code);
            }
        } else {
            const char code[] = {char(0xE0 | (u >> 12)), char(0x80 | ((u >> 6) & 0x3F)), char(0x80 | (u & 0x3F))};
            json.append(code, sizeof code);
        }
    }
    json += '"';
}

void AppendWhole(std::string& json, qint64 n)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    json.append(digits, size_t(end - digits));
}

// A double as QJsonDocument writes it: whole numbers up to 2^53 as integers.
void AppendJsonNumber(std::string& json, double d)
{
    if (!std::isfinite(d)) {
        json += "null";
    } else if (std::trunc(d) == d && std::abs(d) <= double(kExactWhole)) {
        AppendWhole(json, qint64(d));
    } else {
        const QByteArray text = QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
        json.append(text.constData(), size_t(text.size()));
    }
}

void AppendJsonValue(std::string& json, const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Bool:
        json += v.toBool() ? "true" : "false";
        break;
    case QJsonValue::Double:
        AppendJsonNumber(json, v.toDouble());
        break;
    case QJsonValue::String:
        AppendJsonText(json, v.toString());
        break;
    default:
        json += "null";
    }
}

} // namespace

RowSetJsonWriter::RowSetJsonWriter(const QStringList& columns, size_t expectedBytes)
{
    json_.reserve(64 + expectedBytes);
    json_ += "{\"columns\":[";
    for (qsizetype c = 0; c < columns.size(); ++c) {
        if (c > 0)
            json_ += ',';
        AppendJsonText(json_, columns[c]);
    }
    json_ += "],\"rows\":[";
}

void RowSetJsonWriter::BeginRow()
{
    json_ += firstRow_ ? "[" : ",[";
    firstRow_ = false;
    firstValue_ = true;
}

void RowSetJsonWriter::EndRow()
{
    json_ += ']';
}

void RowSetJsonWriter::Separate()
{
    if (!firstValue_)
        json_ += ',';
    firstValue_ = false;
}

// Text and whole numbers, most of any answer, without a QJsonValue made for them.
void RowSetJsonWriter::Value(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return Null();
    switch (v.typeId()) {
    case QMetaType::QString:
        return Text(*static_cast<const QString*>(v.constData()));
    case QMetaType::LongLong:
        return Whole(*static_cast<const qint64*>(v.constData()));
    default:
        Separate();
        AppendJsonValue(json_, AnswerValue(v));
    }
}

void RowSetJsonWriter::Text(QStringView text)
{
    Separate();
    AppendJsonText(json_, text);
}

void RowSetJsonWriter::Latin1Text(std::string_view text)
{
    Separate();
    json_ += '"';
    for (const char c : text)
        AppendJsonUnit(json_, char16_t(static_cast<unsigned char>(c)));
    json_ += '"';
}

// Beyond 2^53 a JSON number loses digits: such a value goes as text.
void RowSetJsonWriter::Whole(qint64 n)
{
    Separate();
    if (n > -kExactWhole && n < kExactWhole) {
        AppendWhole(json_, n);
    } else {
        json_ += '"';
        AppendWhole(json_, n);
        json_ += '"';
    }
}

void RowSetJsonWriter::Real(double d)
{
    Separate();
    AppendJsonNumber(json_, d);
}

void RowSetJsonWriter::Null()
{
    Separate();
    json_ += "null";
}

std::string RowSetJsonWriter::Finish()
{
    json_ += "]}";
    return std::move(json_);
}

// Written straight into the answer's bytes, which are those QJsonDocument
// would write for the whole document: building the document first costs a
// copy of every row and several times the time.
QByteArray RowSetJson(const TRowSet& rows)
{
    RowSetJsonWriter json(rows.Columns(), size_t(rows.RowCount()) * size_t(rows.Columns().size()) * 12);
    for (const QVariantList& row : rows.Rows()) {
        json.BeginRow();
        for (const QVariant& v : row)
            json.Value(v);
        json.EndRow();
    }
    return QByteArray::fromStdString(json.Finish());
}

QByteArray ErrorJson(const QString& message)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("error"), message}}).toJson(QJsonDocument::Compact);
}
