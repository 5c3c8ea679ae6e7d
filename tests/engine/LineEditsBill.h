#pragma once
// A bill in DM's in-memory tables for the tests of the line edits, the memos
// and the item counters: lines appended through the real table events (so
// they are priced and summed), read back in display order.
#include "engine/uKV_DataModule.h"

#include <QStringList>

#include <algorithm>

#include <gtest/gtest.h>

struct TestLine {
    int idx = 0;
    double qty = 1;
    int parent = 0;
    int join = 0;          // JOINITEM_CODE
    bool set = false;      // SET_ON
    int price = 1000;      // ITEM_PRICE and ITEM_PRICE1
    int closeNo = 0;       // order round it was sent in
    bool cancelled = false;
    QString code = QStringLiteral("000001");
    int section = 0;
    bool usePoints = false;
};

// Appends a line numbered after the last one.
inline void AddLine(TDM& dm, const TestLine& l)
{
    TVirtualTable& t = dm.vtb_DTL;
    t.SetFiltered(false);
    const int seq = t.RecordCount() + 1;
    t.Append();
    t.FieldByName(QStringLiteral("ITEM_IDX")).SetAsInteger(l.idx);
    t.FieldByName(QStringLiteral("ITEM_SEQ")).SetAsInteger(seq);
    t.FieldByName(QStringLiteral("ITEM_CODE")).SetAsString(l.code);
    t.FieldByName(QStringLiteral("ITEM_NAME")).SetAsString(QStringLiteral("item ") + QString::number(l.idx));
    t.FieldByName(QStringLiteral("PARENTID")).SetAsInteger(l.parent);
    t.FieldByName(QStringLiteral("JOINITEM_CODE")).SetAsInteger(l.join);
    t.FieldByName(QStringLiteral("JOINITEM_ON")).SetAsBoolean(l.join > 0);
    t.FieldByName(QStringLiteral("SET_ON")).SetAsBoolean(l.set);
    t.FieldByName(QStringLiteral("ITEM_PRICE")).SetAsCurrency(Currency(l.price));
    t.FieldByName(QStringLiteral("ITEM_PRICE1")).SetAsCurrency(Currency(l.price));
    t.FieldByName(QStringLiteral("CLOSE_NO")).SetAsInteger(l.closeNo);
    t.FieldByName(QStringLiteral("CANCEL_ON")).SetAsBoolean(l.cancelled);
    t.FieldByName(QStringLiteral("SECTION")).SetAsInteger(l.section);
    t.FieldByName(QStringLiteral("USE_PT")).SetAsBoolean(l.usePoints);
    t.FieldByName(QStringLiteral("ITEM_QTY")).SetAsFloat(l.qty);
    t.Post();
}

// Puts the cursor on the line with this ITEM_IDX (filter off); false when none.
inline bool GoToLine(TDM& dm, int idx)
{
    dm.vtb_DTL.SetFiltered(false);
    return dm.vtb_DTL.Locate(QStringLiteral("ITEM_IDX"), idx);
}

// Every line as "ITEM_IDX:ITEM_QTY" in ITEM_SEQ order; a line whose number is
// not its place shows "!seq" behind it.
inline QStringList BillLines(TDM& dm)
{
    TVirtualTable& t = dm.vtb_DTL;
    t.SetFiltered(false);
    QList<std::pair<int, QString>> rows;
    for (int n = 1; n <= t.RecordCount(); ++n) {
        const TRecordView r = t.RecordView(n);
        rows.append({r.AsInteger(QStringLiteral("ITEM_SEQ")),
                     QString::number(r.AsInteger(QStringLiteral("ITEM_IDX"))) + ':'
                         + QString::number(r.AsFloat(QStringLiteral("ITEM_QTY")))});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList out;
    for (int i = 0; i < rows.size(); ++i)
        out << (rows[i].first == i + 1 ? rows[i].second : rows[i].second + "!" + QString::number(rows[i].first));
    return out;
}

inline TField Line(TDM& dm, const char* field)
{
    return dm.vtb_DTL.FieldByName(QString::fromLatin1(field));
}

inline TField Header(TDM& dm, const char* field)
{
    return dm.vtb_MST.FieldByName(QString::fromLatin1(field));
}
