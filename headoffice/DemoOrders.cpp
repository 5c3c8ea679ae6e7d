#include "DemoOrders.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>

#include <iterator>
#include <stdexcept>
#include <utility>

namespace {

void Exec(QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        throw std::runtime_error(("demo orders: " + q.lastError().text()).toStdString());
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec())
        throw std::runtime_error(("demo orders: " + q.lastError().text()).toStdString());
}

struct TDemoOrder {
    int number;
    int quantity;   // of the 4,500 won americano
    int paid;
    const char* orderer;
    const char* phone;
    const char* address;
    const char* kind;   // "1" delivery, "2" store visit
    const char* memo;
    const char* time;
};

} // namespace

bool AddDemoOrders(QSqlDatabase& db, const QDate& lastDay)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM F4104 WHERE OBCMCD = '9999' AND OBPOID = '98'")) || !q.next())
        throw std::runtime_error(("demo orders: " + q.lastError().text()).toStdString());
    if (q.value(0).toInt() > 0)
        return false;
    const QString day = lastDay.toString(QStringLiteral("yyyyMMdd"));
    const QString due = lastDay.addDays(1).toString(QStringLiteral("yyyyMMdd"));
    const TDemoOrder orders[] = {
        {1, 4, 18000, "이서준", "010-2222-3333", "서울시 데모구 데모로 12", "1", "문 앞에 두세요", "101500"},
        {2, 3, 5000, "최유나", "010-4444-5555", "", "2", "매장에서 찾아감", "113000"}};
    if (!db.transaction())
        throw std::runtime_error("demo orders: no transaction");
    try {
        for (const auto& [code, name] : {std::pair{"001", "오토바이"}, std::pair{"002", "도보"}})
            Exec(db, QStringLiteral("INSERT INTO F0011 (CDCMCD, CDGUCD, CDSSCD, CDNAME, CDSNAM, CDUSFL) "
                                    "VALUES ('9999', '31', ?, ?, ?, 0) ON CONFLICT (CDCMCD, CDGUCD, CDSSCD) DO NOTHING"),
                 {QLatin1String(code), QString::fromUtf8(name), QString::fromUtf8(name)});
        const char* const staff[] = {"박배달", "최신속", "정빠름", "강라이더", "조도보", "윤민첩", "장성실",
                                     "임친절", "한정확", "오안전", "서든든", "신재빠", "권바람", "황질주"};
        for (int i = 0; i < int(std::size(staff)); ++i)
            Exec(db, QStringLiteral("INSERT INTO F0100 (ABCMCD, ABBUUT, ABADNB, ABADTY, ABSNAM, ABJIKJ, ABUSFL) "
                                    "VALUES ('9999', '9999', ?, '3', ?, ?, 0) "
                                    "ON CONFLICT (ABCMCD, ABBUUT, ABADNB) DO NOTHING"),
                 {QString::number(30000001 + i), QString::fromUtf8(staff[i]),
                  i % 2 == 0 ? QStringLiteral("001") : QStringLiteral("002")});
        for (const TDemoOrder& o : orders) {
            const int amount = o.quantity * 4500;
            const int net = (amount * 10 + 5) / 11;
            const QString barcode = QStringLiteral("999998") + day.mid(2) + QStringLiteral("%1").arg(o.number, 4, 10, QChar(u'0'));
            Exec(db, QStringLiteral("INSERT INTO F4100 (SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB, SHYEAR, SHMONTH, SHTIME, "
                                    "SHYBAR, SHPNTY, SHGAMT, SHTAX, SHAMT, SHDAMT, SHSAMT, SHCUAT, SHBMNY, SHKSRM, SHNAMT, "
                                    "SHJPOI, SHADNB, SHFLR, SHTANB, SHCCNT, SHENDT, SHENTM, SHTODT, SHTOTM, SHMENUMB, "
                                    "SHWORK, SHPGID) "
                                    "VALUES ('9999', '9999', '98', ?, ?, ?, ?, ?, ?, '006', ?, ?, ?, 0, 0, 0, ?, 0, 0, 0, "
                                    "'', 0, 98, 1, ?, ?, ?, ?, 0, '00000100', 'F601_Sale')"),
                 {day, o.number, day.left(4), day.left(6), QLatin1String(o.time), barcode, net, amount - net, amount,
                  o.paid, day, QLatin1String(o.time), day, QLatin1String(o.time)});
            Exec(db, QStringLiteral("INSERT INTO F4101 (SDCMCD, SDBUUT, SDPOID, SDDATE, SDNUMB, SDSEQ, SDITNB, SDQTY, "
                                    "SDPRC, SDPRC1, SDPRC2, SDPRC3, SDGAMT, SDTAX, SDAMT, SDDAMT, SDSAMT, SDCUQY, SDCUAT, "
                                    "SDKSGU, SDGUBN) VALUES ('9999', '9999', '98', ?, ?, 1, '1001', ?, 4500, 4500, 4500, "
                                    "4500, ?, ?, ?, 0, 0, 0, 0, '001', '0')"),
                 {day, o.number, o.quantity, net, amount - net, amount});
            Exec(db, QStringLiteral("INSERT INTO F4102 (SSCMCD, SSBUUT, SSPOID, SSDATE, SSNUMB, SSSEQ, SSSIFL, SSKYTY, "
                                    "SSSYTY, SSAMT, SSADNB) VALUES ('9999', '9999', '98', ?, ?, 1, 1, '001', '1', ?, "
                                    "'00000100')"),
                 {day, o.number, o.paid});
            Exec(db, QStringLiteral("INSERT INTO F4104 (OBCMCD, OBBUUT, OBPOID, OBDATE, OBNUMB, OBJUMU, OBJUPE, OBJUMB, "
                                    "OBRPER, OBMOBI, OBADDR, OBEDFL, OBJUGU, OBSUJI, OBJBDT, OBJBTM, OBYEDT, OBYETM, "
                                    "OBBIGO, OBWORK, OBPGID) VALUES ('9999', '9999', '98', ?, ?, '00000100', ?, ?, ?, ?, "
                                    "?, 0, ?, '9999', ?, ?, ?, '120000', ?, '00000100', 'F601_Sale')"),
                 {day, o.number, QString::fromUtf8(o.orderer), QLatin1String(o.phone), QString::fromUtf8(o.orderer),
                  QLatin1String(o.phone), QString::fromUtf8(o.address), QLatin1String(o.kind), day,
                  QLatin1String(o.time), due, QString::fromUtf8(o.memo)});
        }
        if (!db.commit())
            throw std::runtime_error("demo orders: commit failed");
        return true;
    } catch (...) {
        db.rollback();
        throw;
    }
}
