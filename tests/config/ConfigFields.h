#pragma once
// Tables of settings fields for the tests: each row names a field, reads it
// from a record as text, and holds the text of the value it should have and of
// its type's zero value. The FIELD macro also checks at compile time that the
// field has exactly the type of the expected value, so a row catches a wrong
// type as well as a wrong value.
#include "config/MyConfig.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <type_traits>
#include <vector>

namespace configtest {

inline QString Show(const QString& s)
{
    QString shown = s;
    shown.replace(QChar(0), QStringLiteral("\\0"));
    return QLatin1Char('"') + shown + QLatin1Char('"');
}
inline QString Show(QChar ch)
{
    return QLatin1Char('\'') + (ch.unicode() == 0 ? QStringLiteral("\\0") : QString(ch)) + QLatin1Char('\'');
}
inline QString Show(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }
inline QString Show(qint8 v) { return QString::number(v); }
inline QString Show(qint16 v) { return QString::number(v); }
inline QString Show(qint32 v) { return QString::number(v); }
inline QString Show(float v) { return QString::number(v); }
inline QString Show(double v) { return QString::number(v); }
inline QString Show(const QDateTime& t)
{
    return t.isValid() ? t.toString(Qt::ISODateWithMs) : QStringLiteral("invalid");
}
template <class T, int Lo, int Hi>
QString Show(const TBoundedArray<T, Lo, Hi>& a)
{
    QStringList items;
    for (const T& item : a)
        items << Show(item);
    return QStringLiteral("[%1..%2] ").arg(Lo).arg(Hi) + items.join(QLatin1Char(' '));
}

// An array whose first elements are `head` and whose others are `rest`.
template <class T, int Lo, int Hi>
TBoundedArray<T, Lo, Hi> Filled(std::initializer_list<T> head, T rest = T())
{
    TBoundedArray<T, Lo, Hi> a;
    for (T& item : a)
        item = rest;
    int i = Lo;
    for (const T& item : head)
        a[i++] = item;
    return a;
}

// The element the defaults step puts into a text array before it names any.
inline const QString Nul = QString(QChar(0));

struct FieldRow {
    const char* name;
    std::function<QString(const TMyConfig&)> actual;
    QString expected;
    QString zero;
};

#define FIELD(name, ...)                                                                          \
    configtest::FieldRow                                                                          \
    {                                                                                             \
        #name,                                                                                    \
            [](const TMyConfig& c) {                                                              \
                static_assert(std::is_same_v<decltype(c.name), std::remove_cvref_t<decltype(__VA_ARGS__)>>, \
                              "type of " #name);                                                  \
                return configtest::Show(c.name);                                                  \
            },                                                                                    \
            configtest::Show(__VA_ARGS__),                                                        \
            configtest::Show(std::remove_cvref_t<decltype(__VA_ARGS__)>{})                        \
    }

// Checks one row against a record; `want` is the row's expected or zero text.
inline void ExpectField(const FieldRow& row, const TMyConfig& c, QString FieldRow::*want = &FieldRow::expected)
{
    EXPECT_EQ(row.actual(c).toStdString(), (row.*want).toStdString()) << row.name;
}

// The time of the start the tables assume.
extern const QDateTime kStart;

// What a new ini file is written with, in the tests' own values.
TIniInstallation TestInstallation();

// Every field, in declaration order, as it stands after a first start: a new
// ini file written with TestInstallation(), then the defaults step at kStart.
std::vector<FieldRow> FirstStartRows();

}  // namespace configtest
