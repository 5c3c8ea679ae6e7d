#pragma once
// Small builders for the in-memory table tests.
#include "platform/VirtualTable.h"

#include <QStringList>

namespace vttest {

// CODE String(6), NAME String(10), QTY Integer, PRICE Currency.
inline void defineItems(TVirtualTable& t)
{
    t.AddField("CODE", TFieldType::String, 6);
    t.AddField("NAME", TFieldType::String, 10);
    t.AddField("QTY", TFieldType::Integer);
    t.AddField("PRICE", TFieldType::Currency);
}

inline void addItem(TVirtualTable& t, const QString& code, int qty = 0, int price = 0, const QString& name = {})
{
    t.Append();
    t.FieldByName("CODE").SetAsString(code);
    t.FieldByName("NAME").SetAsString(name.isEmpty() ? code : name);
    t.FieldByName("QTY").SetAsInteger(qty);
    t.FieldByName("PRICE").SetAsCurrency(Currency(price));
    t.Post();
}

// An open item table holding the given codes in this order.
inline void openItems(TVirtualTable& t, const QStringList& codes)
{
    defineItems(t);
    t.Open();
    for (const QString& c : codes)
        addItem(t, c);
}

// One field of every visible row, read without moving the cursor.
inline QStringList column(TVirtualTable& t, const QString& field = "CODE")
{
    QStringList values;
    for (int i = 1; i <= t.RecordCount(); ++i)
        values << t.RecordView(i).AsString(field);
    return values;
}

inline QString current(TVirtualTable& t, const QString& field = "CODE")
{
    return t.FieldByName(field).AsString();
}

} // namespace vttest
