#pragma once
// Sale batch texts for the receiver's tests: one record of each kind with
// plain values, any value replaceable, joined into the text a terminal sends.
#include <QString>
#include <QStringList>

namespace batchtext {

// A text value as a literal: quoted, a quote inside doubled.
inline QString Q(const QString& text)
{
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

struct Record {
    QString tag;
    QStringList values;

    Record& Set(int position, const QString& literal)   // position counts from 1
    {
        values[position - 1] = literal;
        return *this;
    }
    QString Text() const { return tag + QStringLiteral("|$") + values.join(u','); }
};

inline Record Header()
{
    return {QStringLiteral("MS"),
            {Q("S01"), Q("1"), Q("EMP1"), "9091", "909", "10000", "10000", "0", "0", "0", "0", "0", "0",
             "10000", "0", "0", Q(""), Q("2"), Q(""), Q(""), "0", "0", "0", "0", "1", "3", "0", "0", "1",
             Q("20261216"), Q("101500"), Q("20261216"), Q("102000"), Q(""), Q(""), Q(""), "0", Q("U01"),
             Q("F601_Sale"), "0"}};
}

inline Record Payment(const QString& kind = QStringLiteral("001"), const QString& amount = QStringLiteral("10000"))
{
    return {QStringLiteral("SS"),
            {"1", Q("1"), Q(kind), Q("1"), Q(""), Q(""), amount, "0", Q(""), Q(""), "0", Q(""), Q(""), Q(""),
             Q(""), Q(""), Q(""), Q(""), "0", Q(""), "0", "0", "0", "0", Q("U01"), Q("F601_Sale")}};
}

inline Record Line(const QString& item = QStringLiteral("A00001"), const QString& qty = QStringLiteral("2"))
{
    return {QStringLiteral("DT"),
            {Q(item), Q(""), qty, "0", "5000", "5000", "0", "0", "9091", "909", "10000", "0", "0", "0", "0",
             Q("001"), Q("0"), Q(""), "0", "0", Q(""), Q(""), Q("U01"), Q("F601_Sale")}};
}

inline Record Share(const QString& pattern = QStringLiteral("7"), const QString& amount = QStringLiteral("500"))
{
    return {QStringLiteral("DC"), {pattern, "1", amount, Q("U01"), Q("F601_Sale")}};
}

inline Record Memo(const QString& text, const QString& code = QStringLiteral("001"))
{
    return {QStringLiteral("CM"), {Q(code), Q(text), Q("U01"), Q("F601_Sale")}};
}

inline Record Order()
{
    return {QStringLiteral("OD"),
            {Q("EMP1"), Q("Kim"), Q("0212345678"), Q("01012345678"), Q("Lee"), Q("02"), Q("010"), Q("12345"),
             Q("Seoul"), "1", Q("1"), Q("9999"), Q("20261216"), Q("110000"), Q("20261216"), Q("120000"), "2",
             Q("table 3"), "0", "5", Q("ring twice"), Q("U01"), Q("F601_Sale")}};
}

// A plain pattern (no issued coupon: TIHATY empty, TISEQ 0).
inline Record Pattern()
{
    return {QStringLiteral("TN"),
            {Q("9999"), Q("20261216"), Q(""), "0", Q(""), Q(""), "0", Q("1900-01-01"), Q("1900-01-01"), Q(""),
             "1000", "0", "1", Q(""), Q(""), Q(""), Q(""), Q("Pattern A"), "1", Q(":aiYBar"), "7", Q("9999"),
             Q("99"), Q("20261216"), ":aiNumb", Q("U01"), "0", Q("U01"), Q("F601_Sale"), "0"}};
}

// The records joined: "MS|$...|:SS|$...".
inline QString Text(const QList<Record>& records)
{
    QStringList parts;
    for (const Record& r : records)
        parts << r.Text();
    return parts.join(QStringLiteral("|:"));
}

// The text of a sale whose header carries its lines' supply value, VAT and
// amount (lines paid with points left out), as a till's header does: the head
// office refuses a header that is not its lines' sum.
inline QString SaleOf(Record header, const QList<Record>& rest)
{
    qint64 supply = 0, vat = 0;
    for (const Record& r : rest) {
        if (r.tag == QLatin1String("DT") && r.values[16] != Q("2")) {
            supply += r.values[8].toLongLong();
            vat += r.values[9].toLongLong();
        }
    }
    header.Set(4, QString::number(supply)).Set(5, QString::number(vat)).Set(6, QString::number(supply + vat));
    return Text(QList<Record>{header} + rest);
}

}  // namespace batchtext
