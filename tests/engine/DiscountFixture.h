#pragma once
// A bill in memory for the tests of the discount work copy, the patterns and
// the manual discounts: SaleTest (VAT 10 % included in prices, no database)
// with lines that take discounts, patterns put straight into the pattern
// master, and readers of the rows.
#include "SaleFixture.h"

#include "engine/BillTotals.h"
#include "platform/RowSet.h"
#include "platform/ModalAnswers.h"

#include <QStringList>

#include <algorithm>

// One line of the bill; the defaults make a plain line that takes discounts.
struct TDiscLine {
    int idx = 0;
    int price = 1000;
    double qty = 1;
    QString code = QStringLiteral("A01");
    bool incVat = true;
    bool dcp = true;
    int parent = 0;
    bool set = false;
    bool cancelled = false;
    TFieldValues more = {};   // further field values, set last
};

// One row of the pattern master; the defaults make an amount pattern of kind "1".
struct TPattern {
    int seq = 1;
    QString kind = QStringLiteral("1");
    int amount = 0;      // DPDAMT
    double rate = 0;     // DPDCRT
    int least = 0;       // DPAMT
    int most = 0;        // DPMESU
    bool besides = true; // DPDOFL
    bool withItemDc = true;   // DPDCFL
    int listed = 0;      // DPDTL
    bool larger = false; // DPSDFL
    int undiscounted = 0;   // DPNDMT
    QString event = {};  // DPADNB
};

class DiscountTest : public SaleTest {
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        gi_chai = 0;
        gConfig.CnUserID = QStringLiteral("0001");
    }

    // Appends a line numbered after the last one of the table, priced and
    // summed by the table's events.
    static void AddLine(const TDiscLine& l, TVirtualTable& table = DM->vtb_DTL)
    {
        table.SetFiltered(false);
        TFieldValues values{{"ITEM_IDX", l.idx},          {"ITEM_SEQ", table.RecordCount() + 1},
                            {"ITEM_CODE", l.code},        {"ITEM_NAME", QStringLiteral("item %1").arg(l.idx)},
                            {"ITEM_PRICE", l.price},      {"ITEM_PRICE1", l.price},
                            {"ITEM_QTY", l.qty},          {"VAT_ON", true},
                            {"INCVAT_ON", l.incVat},      {"DCP_ON", l.dcp},
                            {"PARENTID", l.parent},       {"SET_ON", l.set},
                            {"CANCEL_ON", l.cancelled},   {"DC_ON", false},
                            {"SV_ON", false}};
        values.insert(values.end(), l.more.begin(), l.more.end());
        Put(table, values);
    }

    static void AddPattern(const TPattern& p)
    {
        Put(DM->vtb_PtnM, {{"DPSEQ", p.seq},
                           {"DPBIGO", QStringLiteral("pattern %1").arg(p.seq)},
                           {"DPGUBN", p.kind},
                           {"DPDAMT", p.amount},
                           {"DPDCRT", p.rate},
                           {"DPAMT", p.least},
                           {"DPMESU", p.most},
                           {"DPDOFL", p.besides},
                           {"DPDCFL", p.withItemDc},
                           {"DPDTL", p.listed},
                           {"DPSDFL", p.larger},
                           {"DPNDMT", p.undiscounted},
                           {"DPADNB", p.event}});
    }

    // A pattern added to the bill as the coupon screen adds one.
    static qint8 Apply(int seq, int count = 1)
    {
        return DM->RegDcSales(seq, count, 0, QString(), QString(), QString());
    }

    // Rows of a table in ITEM_SEQ order where it has one, else in table order.
    static QList<TRecordView> Rows(TVirtualTable& table)
    {
        table.SetFiltered(false);
        QList<TRecordView> rows;
        for (int n = 1; n <= table.RecordCount(); ++n)
            rows << table.RecordView(n);
        if (table.HasField(QStringLiteral("ITEM_SEQ")))
            std::stable_sort(rows.begin(), rows.end(), [](const TRecordView& a, const TRecordView& b) {
                return a.AsInteger(QStringLiteral("ITEM_SEQ")) < b.AsInteger(QStringLiteral("ITEM_SEQ"));
            });
        return rows;
    }

    static QList<Currency> Amounts(TVirtualTable& table, const char* field)
    {
        QList<Currency> out;
        for (const TRecordView& r : Rows(table))
            out << r.AsCurrency(QLatin1String(field));
        return out;
    }

    static QStringList Texts(TVirtualTable& table, const char* field)
    {
        QStringList out;
        for (const TRecordView& r : Rows(table))
            out << r.AsString(QLatin1String(field));
        return out;
    }

    // Lines as "ITEM_IDX:ITEM_QTY" and a "d" for DC_ON, an "s" for SV_ON.
    static QStringList Lines(TVirtualTable& table = DM->vtb_DTL)
    {
        QStringList out;
        for (const TRecordView& r : Rows(table))
            out << QStringLiteral("%1:%2%3%4")
                       .arg(r.AsInteger(QStringLiteral("ITEM_IDX")))
                       .arg(r.AsFloat(QStringLiteral("ITEM_QTY")))
                       .arg(r.AsBoolean(QStringLiteral("DC_ON")) ? QStringLiteral("d") : QString())
                       .arg(r.AsBoolean(QStringLiteral("SV_ON")) ? QStringLiteral("s") : QString());
        return out;
    }

    // Payment rows as "TYPE:AMOUNT:QTY:PTNSEQ", in SEQ order.
    static QStringList Payments()
    {
        QStringList out;
        for (int n = 1; n <= DM->vtb_SST.RecordCount(); ++n) {
            const TRecordView r = DM->vtb_SST.RecordView(n);
            out << QStringLiteral("%1:%2:%3:%4")
                       .arg(r.AsString(QStringLiteral("TYPE")))
                       .arg(r.AsInteger(QStringLiteral("AMOUNT")))
                       .arg(r.AsInteger(QStringLiteral("QTY")))
                       .arg(r.AsInteger(QStringLiteral("PTNSEQ")));
        }
        return out;
    }

    static bool GoToLine(int idx, TVirtualTable& table = DM->vtb_DTL)
    {
        table.SetFiltered(false);
        return table.Locate(QStringLiteral("ITEM_IDX"), idx);
    }

    QStringList LogLines()
    {
        QStringList lines;
        for (const QString& line : Home().Log().split(u'\n', Qt::SkipEmptyParts))
            lines << line.section(QStringLiteral("]  "), 1);
        return lines;
    }
};
