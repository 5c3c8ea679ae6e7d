/*
 * Builds parameters from a name, a type tag and a QVariant, with the tag chosen by the C++ type of
 * the value, and finds their text again by name. Names are stored as given and normalised only for
 * comparison.
 */
#include "platform/ProcParams.h"

TProcParam Param(const QString& name, const QString& value)
{
    return {name, TParamType::String, value};
}

// Without this overload a string literal would pick the bool one, since C++ prefers that built-in
// conversion to constructing a QString.
TProcParam Param(const QString& name, const char* value)
{
    return {name, TParamType::String, QString::fromUtf8(value)};
}

TProcParam Param(const QString& name, int value)
{
    return {name, TParamType::Integer, value};
}

TProcParam Param(const QString& name, qint64 value)
{
    return {name, TParamType::Integer, qlonglong(value)};
}

TProcParam Param(const QString& name, Currency value)
{
    return {name, TParamType::Currency, QVariant::fromValue(value)};
}

TProcParam Param(const QString& name, double value)
{
    return {name, TParamType::Float, value};
}

TProcParam Param(const QString& name, bool value)
{
    return {name, TParamType::Boolean, value};
}

TProcParam Param(const QString& name, const QDateTime& value)
{
    return {name, TParamType::DateTime, value.isValid() ? QVariant(value) : QVariant()};
}

TProcParam NullParam(const QString& name, TParamType type)
{
    return {name, type, QVariant()};
}

// Drops one leading mark at most: " @id" gives "ID", "@@id" gives "@ID".
QString ParamKey(const QString& name)
{
    QString n = name.trimmed();
    if (n.startsWith(u'@') || n.startsWith(u':'))
        n.remove(0, 1);
    return n.toUpper();
}

QString ParamText(const TProcParams& params, const char* name)
{
    const QString key = ParamKey(QLatin1String(name));
    // The first match wins when names repeat.
    for (const TProcParam& p : params)
        if (ParamKey(p.name) == key)
            return p.value.toString();
    return {};
}
