#include "SalesReports.h"

#include "platform/ProcedureRunner.h"

#include <QDate>
#include <QHash>
#include <QMap>

#include <array>

namespace {

// Sums arrive as integers, doubles or decimal text depending on the engine.
qint64 Whole(const QVariant& v)
{
    return qRound64(v.toString().toDouble());
}

QDate DateOf(const QString& key)
{
    return QDate::fromString(key, QStringLiteral("yyyyMMdd"));
}

// 1 Sunday .. 7 Saturday.
int Weekday(const QDate& d)
{
    return d.dayOfWeek() % 7 + 1;
}

// Weeks of the month start on Sunday; the week holding the 1st is week 1.
int WeekOfMonth(const QDate& d)
{
    const int firstWeekday = Weekday(QDate(d.year(), d.month(), 1)) - 1;
    return (d.day() + firstWeekday - 1) / 7 + 1;
}

const std::array<QString, 8> kWeekNames = {QStringLiteral("전체"), QStringLiteral("일"), QStringLiteral("월"),
                                           QStringLiteral("화"),   QStringLiteral("수"), QStringLiteral("목"),
                                           QStringLiteral("금"),   QStringLiteral("토")};

// ---- sales overview ---------------------------------------------------------

const char* const kDayFigures =
    "SELECT v.sdate, SUM(v.cash) AS CASH, SUM(v.cays) AS CAYS, SUM(v.card) AS CARD, SUM(v.damm) AS DAMM, "
    "       SUM(v.toib) AS TOIB, "
    "       SUM(v.sume) AS SUME, SUM(v.posa) AS POSA, SUM(v.hjep + v.kser + v.hgin) AS DAMT, 0 AS KCOU, SUM(v.jskm) AS jskm, "
    "       0 AS namt, SUM(v.sume + v.hjep + v.kser + v.hgin) AS CHME, "
    "       COALESCE((SELECT SUM(e.DEAMT) FROM F6200 e WHERE e.DECMCD = :A_CMCD AND e.DEBUUT = :A_BUUT "
    "                   AND e.DEDATE = v.sdate AND e.DEGUBN = '3' "
    "                   AND (COALESCE(:A_POID, '') = '' OR e.DEPOID = :A_POID)), 0) AS POCH, "
    "       COALESCE((SELECT SUM(e.DEAMT) FROM F6200 e WHERE e.DECMCD = :A_CMCD AND e.DEBUUT = :A_BUUT "
    "                   AND e.DEDATE = v.sdate AND e.DEGUBN = '4' "
    "                   AND (COALESCE(:A_POID, '') = '' OR e.DEPOID = :A_POID)), 0) AS POIB, "
    "       SUM(v.sangcash) AS SAGU, SUM(v.misucash) AS SUKU, SUM(v.preibcash) AS KYOI, "
    "       SUM(v.bcah) AS BCAH, 0 AS BTAH, SUM(v.bcad) AS BCAD, 0 AS BDAM, SUM(v.bsan) AS BSAN, 0 AS BJEH, "
    "       SUM(v.bton) AS BTON, 0 AS BYOI, SUM(v.bsun) AS BSUN, SUM(v.bpoi) AS BPOI, SUM(v.bhal) AS BHAL, "
    "       SUM(v.hcou) AS HCOU, SUM(v.hgin) AS HGIN, SUM(v.hjep) AS HJEP, 0 AS KPOI, 0 AS KOKJ, "
    "       SUM(v.ksun) AS KSUN, SUM(v.ksan) AS KSAN, SUM(v.whme) AS KWHA, SUM(v.kjum) AS KJUM, "
    "       SUM(v.kser) AS KSER, SUM(v.ksis) AS KSIS, SUM(v.kjun) AS KJUN, SUM(v.kpeg) AS KPEG, "
    "       SUM(v.kjub) AS kjub, SUM(v.ccus) AS CCUS, SUM(v.josu) AS jcnt, SUM(v.ccas) AS CCAS, "
    "       SUM(v.ccba) AS CCBA, 0 AS CTAJ, SUM(v.ccad) AS CCAD, SUM(v.ccdb) AS CCDB, SUM(v.chyy) AS CHYY, "
    "       SUM(v.cton) AS CTON, SUM(v.ctnb) AS Ctnb, SUM(v.csan) AS CSAN, 0 AS CSAB, SUM(v.cjum) AS CJUM, "
    "       SUM(v.cjub) AS CJUB, SUM(v.whme) AS WHME, SUM(v.oksa) AS OKSA "
    "FROM V_SETTLE_DAY v "
    "WHERE v.cmcd = :A_CMCD AND v.buut = :A_BUUT AND v.sdate BETWEEN :A_STDT AND :A_EDDT "
    "  AND (COALESCE(:A_POID, '') = '' OR v.poid = :A_POID) "
    "GROUP BY v.sdate";

// Per date: net sales and VAT, cash-receipt returns, floats, closings,
// expenses and drawer openings.
const char* const kDayExtras =
    "SELECT h.SHDATE AS sdate, SUM(COALESCE(h.SHGAMT, 0)) AS gamt, SUM(COALESCE(h.SHTAX, 0)) AS tax, "
    "       SUM(CASE WHEN h.SHPNTY IN ('010', '011') AND EXISTS (SELECT 1 FROM F4102 p "
    "                 WHERE p.SSCMCD = h.SHCMCD AND p.SSBUUT = h.SHBUUT AND p.SSPOID = h.SHPOID "
    "                   AND p.SSDATE = h.SHDATE AND p.SSNUMB = h.SHNUMB AND p.SSKYTY = '002') THEN 1 ELSE 0 END) AS CHYB, "
    "       0 AS yamt, 0 AS kumg, 0 AS kabu, 0 AS kyji, 0 AS kyib, 0 AS cdon "
    "FROM F4100 h "
    "WHERE h.SHCMCD = :A_CMCD AND h.SHBUUT = :A_BUUT AND h.SHDATE BETWEEN :A_STDT AND :A_EDDT "
    "  AND (COALESCE(:A_POID, '') = '' OR h.SHPOID = :A_POID) "
    "  AND h.SHPNTY NOT IN ('002', '016', '017', '023') "
    "GROUP BY h.SHDATE "
    "UNION ALL "
    "SELECT s.PLDATE, 0, 0, 0, SUM(CASE WHEN s.PLMAGU = '1' THEN COALESCE(s.PLYAMT, 0) ELSE 0 END), "
    "       SUM(CASE WHEN s.PLMAGU = '4' THEN COALESCE(s.PLKUMG, 0) ELSE 0 END), "
    "       SUM(CASE WHEN s.PLMAGU = '4' THEN COALESCE(s.PLKABU, 0) ELSE 0 END), 0, 0, 0 "
    "FROM F4600 s "
    "WHERE s.PLCMCD = :A_CMCD AND s.PLBUUT = :A_BUUT AND s.PLDATE BETWEEN :A_STDT AND :A_EDDT "
    "  AND (COALESCE(:A_POID, '') = '' OR s.PLPOID = :A_POID) "
    "GROUP BY s.PLDATE "
    "UNION ALL "
    "SELECT e.DEDATE, 0, 0, 0, 0, 0, 0, SUM(CASE WHEN e.DEGUBN = '2' THEN e.DEAMT ELSE 0 END), "
    "       SUM(CASE WHEN e.DEGUBN = '1' THEN e.DEAMT ELSE 0 END), 0 "
    "FROM F6200 e "
    "WHERE e.DECMCD = :A_CMCD AND e.DEBUUT = :A_BUUT AND e.DEDATE BETWEEN :A_STDT AND :A_EDDT "
    "  AND (COALESCE(:A_POID, '') = '' OR e.DEPOID = :A_POID) "
    "GROUP BY e.DEDATE "
    "UNION ALL "
    "SELECT b.CBDATE, 0, 0, 0, 0, 0, 0, 0, 0, SUM(COALESCE(b.CBCNT, 0)) "
    "FROM F4700 b "
    "WHERE b.CBCMCD = :A_CMCD AND b.CBBUUT = :A_BUUT AND b.CBDATE BETWEEN :A_STDT AND :A_EDDT "
    "  AND (COALESCE(:A_POID, '') = '' OR b.CBPOID = :A_POID) "
    "GROUP BY b.CBDATE";

TRowSet SalesList(QSqlDatabase& db, const TProcParams& params)
{
    const QString what = QString::fromLatin1(SalesListProcedure);
    const TRowSet days = RunStatements(db, QString::fromLatin1(kDayFigures), params, what);
    const TRowSet extras = RunStatements(db, QString::fromLatin1(kDayExtras), params, what);
    const QStringList extraNames = {QStringLiteral("gamt"), QStringLiteral("tax"), QStringLiteral("CHYB"),
                                    QStringLiteral("yamt"), QStringLiteral("kumg"), QStringLiteral("kabu"),
                                    QStringLiteral("kyji"), QStringLiteral("kyib"), QStringLiteral("cdon")};
    QHash<QString, QVector<qint64>> extra;
    for (int r = 0; r < extras.RowCount(); ++r) {
        QVector<qint64>& sums = extra[extras.Value(r, QStringLiteral("sdate")).toString()];
        sums.resize(extraNames.size());
        for (int i = 0; i < extraNames.size(); ++i)
            sums[i] += Whole(extras.Value(r, extraNames[i]));
    }

    QStringList columns = {QStringLiteral("nalja"), QStringLiteral("week"), QStringLiteral("buut"),
                           QStringLiteral("buut_name"), QStringLiteral("prky"), QStringLiteral("paky")};
    const int firstFigure = columns.size();
    for (const QString& c : days.Columns())
        if (c.compare(QStringLiteral("sdate"), Qt::CaseInsensitive) != 0)
            columns << c;
    columns << QStringLiteral("gamt") << QStringLiteral("tax") << QStringLiteral("CHYB") << QStringLiteral("yamt1")
            << QStringLiteral("YAMT") << QStringLiteral("KUMG") << QStringLiteral("KABU") << QStringLiteral("KYJI")
            << QStringLiteral("KYIB") << QStringLiteral("CDON") << QStringLiteral("CCDA") << QStringLiteral("jprc");

    QMap<QString, QVariantList> out;
    for (int r = 0; r < days.RowCount(); ++r) {
        const QString key = days.Value(r, QStringLiteral("sdate")).toString();
        const QDate date = DateOf(key);
        QVariantList row = {date.toString(QStringLiteral("yyyy-MM-dd")), kWeekNames[size_t(Weekday(date))],
                            ParamText(params, "A_BUUT"), QString(), QString(), QString()};
        for (int c = firstFigure; c < columns.size() - 12; ++c)
            row << Whole(days.Value(r, columns[c]));
        const QVector<qint64> e = extra.value(key, QVector<qint64>(extraNames.size()));
        const qint64 sume = Whole(days.Value(r, QStringLiteral("SUME")));
        const qint64 customers = Whole(days.Value(r, QStringLiteral("CCUS")));
        const qint64 groups = Whole(days.Value(r, QStringLiteral("jcnt")));
        row << e[0] << e[1] << e[2] << e[3] << e[3] << e[4] << e[5] << e[6] << e[7] << e[8]
            << (customers ? sume / customers : 0) << (groups ? sume / groups : 0);
        out.insert(key, row);
    }
    return TRowSet(columns, QVector<QVariantList>(out.begin(), out.end()));
}

// ---- weekday and hour sales -----------------------------------------------

// The weekday table needs only each date's sales: the kept item days.
const char* const kDateSales =
    "SELECT k.sdate AS sdate, SUM(k.chme) AS chme "
    "FROM V_ITEM_DAY k "
    "LEFT JOIN F0200 i ON i.IMCMCD = k.cmcd AND i.IMBUUT = k.buut AND i.IMITNB = k.itnb "
    "WHERE k.cmcd = :A_CMCD AND k.buut = :A_BUUT AND k.sdate BETWEEN :A_STDT AND :A_EDDT "
    "  AND (COALESCE(:A_POID, '') = '' OR k.poid = :A_POID) "
    "  AND (COALESCE(:A_GKID, '') = '' OR i.IMPGKI = :A_GKID) "
    "  AND (COALESCE(:A_MKID, '') = '' OR i.IMPMKI = :A_MKID) "
    "GROUP BY k.sdate";

// The hours come from the sale headers, so the hour table sums the lines.
const char* const kDateHourSales =
    "SELECT d.SDDATE AS sdate, SUBSTR(h.SHTIME, 1, 2) AS hh, "
    "       SUM(COALESCE(d.SDAMT, 0) + COALESCE(d.SDDAMT, 0) + COALESCE(d.SDSAMT, 0) + COALESCE(d.SDCUAT, 0)) AS chme, "
    "       SUM(COALESCE(d.SDAMT, 0)) AS sime, SUM(COALESCE(d.SDAMT, 0) - COALESCE(d.SDTAX, 0)) AS sume "
    "FROM F4101 d "
    "JOIN F4100 h ON h.SHCMCD = d.SDCMCD AND h.SHBUUT = d.SDBUUT AND h.SHPOID = d.SDPOID "
    "            AND h.SHDATE = d.SDDATE AND h.SHNUMB = d.SDNUMB "
    "LEFT JOIN F0200 i ON i.IMCMCD = d.SDCMCD AND i.IMBUUT = d.SDBUUT AND i.IMITNB = d.SDITNB "
    "WHERE d.SDCMCD = :A_CMCD AND d.SDBUUT = :A_BUUT AND d.SDDATE BETWEEN :A_STDT AND :A_EDDT "
    "  AND (COALESCE(:A_POID, '') = '' OR d.SDPOID = :A_POID) "
    "  AND h.SHPNTY NOT IN ('002', '003', '004', '005', '016', '017', '018', '023') "
    "  AND (COALESCE(:A_GKID, '') = '' OR i.IMPGKI = :A_GKID) "
    "  AND (COALESCE(:A_MKID, '') = '' OR i.IMPMKI = :A_MKID) "
    "GROUP BY d.SDDATE, SUBSTR(h.SHTIME, 1, 2)";

struct DateHour {
    QDate date;
    int hour = 0;
    qint64 chme = 0, sime = 0, sume = 0;
};

QVector<DateHour> DateHourSales(QSqlDatabase& db, const TProcParams& params)
{
    const TRowSet rows = RunStatements(db, QString::fromLatin1(kDateHourSales), params,
                                       QString::fromLatin1(HourSalesProcedure));
    QVector<DateHour> out;
    for (int r = 0; r < rows.RowCount(); ++r)
        out.append({DateOf(rows.Value(r, QStringLiteral("sdate")).toString()),
                    rows.Value(r, QStringLiteral("hh")).toString().toInt(), Whole(rows.Value(r, QStringLiteral("chme"))),
                    Whole(rows.Value(r, QStringLiteral("sime"))), Whole(rows.Value(r, QStringLiteral("sume")))});
    return out;
}

TRowSet WeekTimeSales(QSqlDatabase& db, const TProcParams& params)
{
    // [weekday 0 all, 1..7][0 all weeks, 1..6]
    qint64 sums[8][7] = {};
    const TRowSet dates = RunStatements(db, QString::fromLatin1(kDateSales), params,
                                        QString::fromLatin1(WeekTimeSalesProcedure));
    for (int r = 0; r < dates.RowCount(); ++r) {
        const QDate date = DateOf(dates.Value(r, QStringLiteral("sdate")).toString());
        const qint64 chme = Whole(dates.Value(r, QStringLiteral("chme")));
        for (int day : {0, Weekday(date)})
            for (int week : {0, WeekOfMonth(date)})
                sums[day][week] += chme;
    }
    QVector<QVariantList> rows;
    for (int day : {1, 2, 3, 4, 5, 6, 7, 0}) {
        QVariantList row = {QString::number(day), kWeekNames[size_t(day)]};
        for (int week = 0; week <= 6; ++week)
            row << sums[day][week];
        rows.append(row);
    }
    return TRowSet({QStringLiteral("week"), QStringLiteral("week_name"), QStringLiteral("CHME"),
                    QStringLiteral("juch1"), QStringLiteral("juch2"), QStringLiteral("juch3"), QStringLiteral("juch4"),
                    QStringLiteral("juch5"), QStringLiteral("juch6")},
                   rows);
}

TRowSet HourSales(QSqlDatabase& db, const TProcParams& params)
{
    const QString week = ParamText(params, "A_JUCH");
    const QString weekday = ParamText(params, "A_WEEK");
    bool okFirst = false, okLast = false;
    const int first = ParamText(params, "a_sttm").toInt(&okFirst);
    const int last = ParamText(params, "a_edtm").toInt(&okLast);
    QVector<int> hours;
    for (int h = okFirst ? qBound(0, first, 23) : 0;; h = (h + 1) % 24) {
        hours << h;
        if (h == (okLast ? qBound(0, last, 23) : 23) || hours.size() == 24)
            break;
    }
    qint64 sums[24][3] = {};
    for (const DateHour& s : DateHourSales(db, params)) {
        if (!week.isEmpty() && week != QString::number(WeekOfMonth(s.date)))
            continue;
        if (!weekday.isEmpty() && weekday != QString::number(Weekday(s.date)))
            continue;
        if (s.hour < 0 || s.hour > 23)
            continue;
        sums[s.hour][0] += s.chme;
        sums[s.hour][1] += s.sime;
        sums[s.hour][2] += s.sume;
    }
    QVector<QVariantList> rows;
    for (int h : hours)
        rows.append({QStringLiteral("%1~%2").arg(h, 2, 10, QLatin1Char('0')).arg((h + 1) % 24, 2, 10, QLatin1Char('0')),
                     sums[h][0], sums[h][1], sums[h][2]});
    return TRowSet({QStringLiteral("TGRD"), QStringLiteral("CHME"), QStringLiteral("SIME"), QStringLiteral("SUME")},
                   rows);
}

// ---- item sales per weekday -------------------------------------------------

const char* const kItemDates =
    "SELECT i.IMPGKI AS gkid, i.IMPMKI AS mkid, k.itnb AS itnb, MAX(i.IMNAME) AS itnb_name, k.sdate AS sdate, "
    "       SUM(k.qty) AS qty, "
    "       MAX((SELECT MAX(g.GKNAME) FROM F0060 g WHERE g.GKCMCD = i.IMCMCD AND g.GKBUUT = i.IMBUUT "
    "                AND g.GKGKID = i.IMPGKI AND g.GKDJGU = '0')) AS gkid_name, "
    "       MAX((SELECT MAX(m.MKNAME) FROM F0061 m WHERE m.MKCMCD = i.IMCMCD AND m.MKBUUT = i.IMBUUT "
    "                AND m.MKGKID = i.IMPGKI AND m.MKMKID = i.IMPMKI AND m.MKDJGU = '0')) AS mkid_name "
    "FROM V_ITEM_DAY k "
    "JOIN F0200 i ON i.IMCMCD = k.cmcd AND i.IMBUUT = k.buut AND i.IMITNB = k.itnb "
    "WHERE k.cmcd = :a_cmcd AND k.buut = :a_buut AND k.sdate BETWEEN :a_stdt AND :a_eddt "
    "  AND (COALESCE(:a_poid, '') = '' OR k.poid = :a_poid) "
    "  AND k.qlines > 0 "
    "  AND (COALESCE(:a_gkid, '') = '' OR i.IMPGKI = :a_gkid) "
    "  AND (COALESCE(:a_mkid, '') = '' OR i.IMPMKI = :a_mkid) "
    "  AND (COALESCE(:a_itnb, '') = '' OR k.itnb = :a_itnb) "
    "GROUP BY i.IMPGKI, i.IMPMKI, k.itnb, k.sdate "
    "ORDER BY i.IMPGKI, i.IMPMKI, k.itnb";

TRowSet ItemWeekdays(QSqlDatabase& db, const TProcParams& params)
{
    const TRowSet rows = RunStatements(db, QString::fromLatin1(kItemDates), params,
                                       QString::fromLatin1(ItemWeekdayProcedure));
    QVector<QVariantList> out;
    QString current;
    QVector<double> sums;
    for (int r = 0; r < rows.RowCount(); ++r) {
        const QString item = rows.Value(r, QStringLiteral("itnb")).toString();
        if (out.isEmpty() || item != current) {
            current = item;
            out.append({QString(), ParamText(params, "a_buut"), QString(), QString(), QString(),
                        rows.Value(r, QStringLiteral("gkid")), rows.Value(r, QStringLiteral("mkid")), item,
                        rows.Value(r, QStringLiteral("itnb_name")), rows.Value(r, QStringLiteral("gkid_name")),
                        rows.Value(r, QStringLiteral("mkid_name")), 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
        }
        const double qty = rows.Value(r, QStringLiteral("qty")).toString().toDouble();
        QVariantList& row = out.last();
        row[11] = row[11].toDouble() + qty;
        const int day = Weekday(DateOf(rows.Value(r, QStringLiteral("sdate")).toString()));
        row[11 + day] = row[11 + day].toDouble() + qty;
    }
    return TRowSet({QStringLiteral("cmcd"), QStringLiteral("buut"), QStringLiteral("buut_name"), QStringLiteral("prky"),
                    QStringLiteral("paky"), QStringLiteral("gkid"), QStringLiteral("mkid"), QStringLiteral("itnb"),
                    QStringLiteral("itnb_name"), QStringLiteral("gkid_name"), QStringLiteral("mkid_name"),
                    QStringLiteral("tot"), QStringLiteral("day1"), QStringLiteral("day2"), QStringLiteral("day3"),
                    QStringLiteral("day4"), QStringLiteral("day5"), QStringLiteral("day6"), QStringLiteral("day7")},
                   out);
}

} // namespace

void RegisterSalesReports()
{
    ProcedureRunner::RegisterNative(QString::fromLatin1(SalesListProcedure), SalesList);
    ProcedureRunner::RegisterNative(QString::fromLatin1(WeekTimeSalesProcedure), WeekTimeSales);
    ProcedureRunner::RegisterNative(QString::fromLatin1(HourSalesProcedure), HourSales);
    ProcedureRunner::RegisterNative(QString::fromLatin1(ItemWeekdayProcedure), ItemWeekdays);
}
