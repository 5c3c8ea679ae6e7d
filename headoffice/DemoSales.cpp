#include "DemoSales.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QDateTime>
#include <QTime>
#include <QVector>

#include <stdexcept>

namespace {

struct Item {
    QString code;
    qint64 price = 0;
};

void Check(bool ok, const QSqlQuery& q)
{
    if (!ok)
        throw std::runtime_error(("demo sales: " + q.lastError().text()).toStdString());
}

QSqlQuery Prepared(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    Check(q.prepare(sql), q);
    return q;
}

void Run(QSqlQuery& q, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    Check(q.exec(), q);
}

// A small fixed generator: the same rows on every machine.
class Dice {
public:
    explicit Dice(quint32 seed) : state_(seed * 2654435761u + 1) {}
    int Next(int below)
    {
        state_ = state_ * 1664525u + 1013904223u;
        return int((state_ >> 8) % quint32(below));
    }

private:
    quint32 state_;
};

} // namespace

int AddDemoSales(QSqlDatabase& db, const QDateTime& until, int days, int salesPerDay)
{
    const QDate lastDay = until.date();
    QSqlQuery q(db);
    Check(q.exec(QStringLiteral("SELECT COUNT(*) FROM F4100 WHERE SHCMCD = '9999' AND SHBUUT = '9999' AND SHPOID = '99'")),
          q);
    if (q.next() && q.value(0).toInt() > 0)
        return 0;
    QVector<Item> items;
    Check(q.exec(QStringLiteral("SELECT IMITNB, IMPRC1 FROM F0200 WHERE IMCMCD = '9999' AND IMBUUT = '9999' "
                                "AND COALESCE(IMUSFL, 0) = 0 AND COALESCE(IMPRC1, 0) > 0 ORDER BY IMITNB")),
          q);
    while (q.next())
        items.append({q.value(0).toString(), qRound64(q.value(1).toDouble())});
    if (items.isEmpty())
        return 0;

    if (!db.transaction())
        throw std::runtime_error("demo sales: no transaction");
    try {
        QSqlQuery head = Prepared(db, QStringLiteral(
            "INSERT INTO F4100 (SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB, SHYEAR, SHMONTH, SHTIME, SHPNTY, SHGAMT, SHTAX, "
            "SHAMT, SHDAMT, SHSAMT, SHCUAT, SHCCNT, SHWORK, SHPGID, SHLADT) "
            "VALUES ('9999', '9999', '99', ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 1, '00000100', 'DEMO', ?)"));
        QSqlQuery line = Prepared(db, QStringLiteral(
            "INSERT INTO F4101 (SDCMCD, SDBUUT, SDPOID, SDDATE, SDNUMB, SDSEQ, SDITNB, SDQTY, SDPRC1, SDGAMT, SDTAX, "
            "SDAMT, SDDAMT, SDSAMT, SDCUQY, SDCUAT) "
            "VALUES ('9999', '9999', '99', ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0)"));
        QSqlQuery pay = Prepared(db, QStringLiteral(
            "INSERT INTO F4102 (SSCMCD, SSBUUT, SSPOID, SSDATE, SSNUMB, SSSEQ, SSKYTY, SSAMT) "
            "VALUES ('9999', '9999', '99', ?, ?, 1, ?, ?)"));
        // A line taken back after its kitchen ticket went out stays on the sale.
        QSqlQuery cancel = Prepared(db, QStringLiteral(
            "INSERT INTO F4101 (SDCMCD, SDBUUT, SDPOID, SDDATE, SDNUMB, SDSEQ, SDITNB, SDQTY, SDPRC1, SDGAMT, SDTAX, "
            "SDAMT, SDDAMT, SDSAMT, SDCUQY, SDCUAT, SDOCFL, SDLADT) "
            "VALUES ('9999', '9999', '99', ?, 1, 9, ?, -1, ?, 0, 0, 0, 0, 0, 0, 0, 1, ?)"));
        QSqlQuery coupon = Prepared(db, QStringLiteral(
            "INSERT INTO F4400 (TICMCD, TIBUUT, TIDATE, TIHATY, TISEQ, TIBASA, TIAMT, TIDCRT, TIEDFL, TIMESU) "
            "VALUES ('9999', '9999', ?, '001', ?, ?, 1000, 0, ?, 1) ON CONFLICT DO NOTHING"));
        int added = 0;
        for (int d = days - 1; d >= 0; --d) {
            const QDate day = lastDay.addDays(-d);
            const QString date = day.toString(QStringLiteral("yyyyMMdd"));
            Dice dice(quint32(day.toJulianDay()));
            struct Line {
                Item item;
                int qty;
            };
            QVector<QVector<Line>> sold;
            for (int n = 1; n <= salesPerDay + 1; ++n) {
                const QTime time(8 + (n - 1) * 14 / (salesPerDay + 1), dice.Next(60), dice.Next(60));
                if (QDateTime(day, time) > until)
                    break;   // nothing is sold later than now
                QString kind = QStringLiteral("001");
                QVector<Line> lines;
                if (n == salesPerDay + 1) {   // the day's waste
                    kind = QStringLiteral("004");
                    lines = {{items[dice.Next(items.size())], 1 + dice.Next(3)}};
                } else if (n % 7 == 0 && !sold.isEmpty()) {   // a return of an earlier sale
                    kind = QStringLiteral("010");
                    lines = sold[dice.Next(sold.size())];
                    for (Line& l : lines)
                        l.qty = -l.qty;
                } else {
                    const int count = 1 + dice.Next(3);
                    for (int i = 0; i < count; ++i)
                        lines.append({items[dice.Next(items.size())], 1 + dice.Next(2)});
                    sold.append(lines);
                }
                qint64 total = 0;
                for (const Line& l : lines)
                    total += kind == u"004" ? 0 : l.item.price * l.qty;
                const qint64 tax = total / 11;
                Run(head, {date, n, date.left(4), date.left(6), time.toString(QStringLiteral("hhmmss")), kind,
                           total - tax, tax, total,
                           QDateTime(day, time).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))});
                int seq = 0;
                for (const Line& l : lines) {
                    const qint64 amount = kind == u"004" ? 0 : l.item.price * l.qty;
                    Run(line, {date, n, ++seq, l.item.code, double(l.qty), l.item.price, amount - amount / 11,
                               amount / 11, double(amount)});
                }
                if (kind != u"004") {
                    const int how = dice.Next(10);
                    Run(pay, {date, n, how < 4 ? QStringLiteral("001") : how < 5 ? QStringLiteral("002") : QStringLiteral("003"),
                              total});
                }
                ++added;
            }
            // The cancellation belongs to the day's first sale: none before
            // that sale is made (the till's own first sale would take it).
            const Item& taken = items[dice.Next(items.size())];
            const QDateTime cancelled(day, QTime(8, dice.Next(60)));
            if (!sold.isEmpty() && cancelled <= until)
                Run(cancel, {date, taken.code, taken.price, cancelled.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))});
            if (d % 3 == 0)
                Run(coupon, {date, 1, QStringLiteral("00%1").arg(1 + dice.Next(3)), dice.Next(2)});
        }
        if (!db.commit())
            throw std::runtime_error("demo sales: commit failed");
        return added;
    } catch (...) {
        db.rollback();
        throw;
    }
}
