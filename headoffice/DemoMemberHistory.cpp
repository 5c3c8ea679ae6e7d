#include "DemoMemberHistory.h"

#include <QSqlError>
#include <QSqlQuery>

#include <stdexcept>

namespace {

void Run(QSqlDatabase& db, const QString& sql, const QVariantList& values = {})
{
    QSqlQuery q(db);
    bool ok = q.prepare(sql);
    for (int i = 0; ok && i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!ok || !q.exec())
        throw std::runtime_error(("demo member history: " + q.lastError().text()).toStdString());
}

struct Sale {
    int daysBack, number;
    const char* time;
    const char* kind;   // the sale type
    int amount, points, prepayLeft, owed;
};

struct Payment {
    int number, seq;
    const char* kind;
    int amount;
};

} // namespace

bool AddDemoMemberHistory(QSqlDatabase& db, const QDate& lastDay)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM F4100 WHERE SHCMCD = '9999' AND SHBUUT = '9999' AND SHPOID = '90'")))
        throw std::runtime_error(("demo member history: " + q.lastError().text()).toStdString());
    if (q.next() && q.value(0).toInt() > 0)
        return false;

    const Sale sales[] = {{6, 9001, "100000", "001", 9000, 90, 0, 0},    {5, 9002, "101000", "002", 50000, 0, 50000, 0},
                          {3, 9003, "110000", "001", 4000, 0, 46000, 0}, {2, 9004, "120000", "001", 4500, 0, 46000, 4500},
                          {0, 9005, "130000", "001", 3000, 0, 46000, 1500}};
    const Payment payments[] = {{9001, 1, "001", 9000}, {9002, 1, "001", 50000}, {9003, 1, "008", 4000},
                                {9004, 1, "009", 4500}, {9005, 1, "001", 3000},  {9005, 2, "014", 3000}};
    const auto dayOf = [&](int number) {
        for (const Sale& s : sales)
            if (s.number == number)
                return lastDay.addDays(-s.daysBack).toString(QStringLiteral("yyyyMMdd"));
        return QString();
    };

    if (!db.transaction())
        throw std::runtime_error("demo member history: no transaction");
    try {
        Run(db, QStringLiteral("UPDATE F0100 SET ABZIP = '123456', ABADDR = '서울특별시 가람구 하늘동 1', ABSEX = 'F', "
                               "ABBIDT = '19900315', ABYMGU1 = 'S', ABGADT = '20240102', ABPJAN = 1200, ABSJAN = 46000, "
                               "ABMJAN = 1500 WHERE ABCMCD = '9999' AND ABADNB = '00000001'"));
        Run(db, QStringLiteral("INSERT INTO F0110 (AFCMCD, AFBUUT, AFADNB, AFSEQ, AFSEX, AFRELA, AFSUNG, AFBIDT, AFYMGU1, "
                               "AFMOBI, AFWORK, AFPGID) VALUES ('9999', '9999', '00000001', 1, 'F', '자녀', '김나래', "
                               "'20150301', 'S', '010-0000-0002', '00000100', 'DEMO') ON CONFLICT DO NOTHING"));
        for (const Sale& s : sales) {
            const QString day = dayOf(s.number);
            Run(db,
                QStringLiteral("INSERT INTO F4100 (SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB, SHYEAR, SHMONTH, SHTIME, SHYBAR, "
                               "SHPNTY, SHGAMT, SHTAX, SHAMT, SHDAMT, SHSAMT, SHCUAT, SHADNB, SHJPOI, SHPJAN, SHSJAN, "
                               "SHMJAN, SHENDT, SHENTM, SHWORK, SHPGID) VALUES ('9999', '9999', '90', ?, ?, ?, ?, ?, ?, "
                               "?, ?, 0, ?, 0, 0, 0, '00000001', ?, 1200, ?, ?, ?, ?, '00000100', 'DEMO')"),
                {day, s.number, day.left(4), day.left(6), QLatin1String(s.time),
                 day + QStringLiteral("90") + QString::number(s.number), QLatin1String(s.kind), s.amount, s.amount,
                 s.points, s.prepayLeft, s.owed, day, QLatin1String(s.time)});
        }
        for (const auto& [number, item, qty, price] :
             {std::tuple{9001, "1001", 2, 4500}, std::tuple{9003, "1002", 1, 4000}, std::tuple{9004, "1001", 1, 4500}})
            Run(db,
                QStringLiteral("INSERT INTO F4101 (SDCMCD, SDBUUT, SDPOID, SDDATE, SDNUMB, SDSEQ, SDITNB, SDQTY, SDPRC1, "
                               "SDGAMT, SDTAX, SDAMT, SDDAMT, SDSAMT, SDCUQY, SDCUAT) "
                               "VALUES ('9999', '9999', '90', ?, ?, 1, ?, ?, ?, ?, 0, ?, 0, ?, 0, 0)"),
                {dayOf(number), number, QLatin1String(item), qty, price, qty * price, qty * price, qty * price});
        for (const Payment& p : payments)
            Run(db,
                QStringLiteral("INSERT INTO F4102 (SSCMCD, SSBUUT, SSPOID, SSDATE, SSNUMB, SSSEQ, SSKYTY, SSAMT, SSADNB) "
                               "VALUES ('9999', '9999', '90', ?, ?, ?, ?, ?, '00000001')"),
                {dayOf(p.number), p.number, p.seq, QLatin1String(p.kind), p.amount});
        const QString issued = lastDay.addDays(-6).toString(QStringLiteral("yyyyMMdd"));
        Run(db,
            QStringLiteral("INSERT INTO F4400 (TICMCD, TIBUUT, TIDATE, TIHATY, TISEQ, TIHPSQ, TIADNB, TIAMT, TIDCRT, TIMESU, "
                           "TIBIGO, TIEDFL, TISTDT, TIEDDT, TIWORK, TIPGID) VALUES ('9999', '9999', ?, '003', 9001, 2, "
                           "'00000001', 0, 10, 1, '회원 할인 쿠폰 10%', 0, ?, '20301231', '00000100', 'DEMO') "
                           "ON CONFLICT DO NOTHING"),
            {issued, issued});
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit())
        throw std::runtime_error("demo member history: cannot commit");
    return true;
}
