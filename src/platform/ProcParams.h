#pragma once
// Parameters of a procedure call or a free query, passed by name. A name may
// be written "@A_CMCD", "A_CMCD" or "@a_cmcd": all match the parameter :A_CMCD
// of a procedure script (letter case and a leading '@' do not count).
#include "platform/Currency.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>

enum class TParamType { String, Integer, SmallInt, Currency, Float, Boolean, DateTime };

struct TProcParam {
    QString name;
    TParamType type = TParamType::String;
    QVariant value;   // null: SQL NULL
};

using TProcParams = QVector<TProcParam>;

// Builders that take the type from the value.
TProcParam Param(const QString& name, const QString& value);
TProcParam Param(const QString& name, const char* value);
TProcParam Param(const QString& name, int value);
TProcParam Param(const QString& name, qint64 value);
TProcParam Param(const QString& name, Currency value);
TProcParam Param(const QString& name, double value);
TProcParam Param(const QString& name, bool value);
TProcParam Param(const QString& name, const QDateTime& value);
TProcParam NullParam(const QString& name, TParamType type);

// "@a_cmcd", "A_CMCD" and ":A_CMCD" name one parameter; its key is "A_CMCD".
QString ParamKey(const QString& name);
// The value of the parameter of that name as text; empty when none is given.
QString ParamText(const TProcParams& params, const char* name);
