/*
 * Answers three attendance procedures from the entries in F0150: a ten-day board of a unit's
 * staff, the recording of a new entry, and a list that joins starts with their ends.
 * RegisterAttendance hands the handlers to ProcedureRunner, which calls them with a database and
 * named parameters. Each handler reads its rows through Entries, adding its own filter and sort to
 * the shared column list. The results depend on that sort, because the day cell, the refusal check
 * and the pairing all walk the entries in time order.
 */
#include "Attendance.h"

#include "platform/ProcedureRunner.h"

#include <QDate>
#include <QHash>

#include <algorithm>

namespace {

// These codes have to stay in step with the keys of AttendanceKindName, which supplies the text
// shown for them and decides which kinds can be recorded.
const QString kArrival = QStringLiteral("001");
const QString kLeave = QStringLiteral("002");
const QString kAbsence = QStringLiteral("003");
const QString kEarlyLeave = QStringLiteral("005");
const QString kReturn = QStringLiteral("011");

// Kinds that a return ends.
bool IsAway(const QString& kind)
{
    return kind == u"006" || kind == u"010" || kind == u"012" || kind == u"013";
}

// Entries fills this by position, so the order of the members must match the order of the values
// listed there.
struct Entry {
    QString date, kind, buut, cmcd;
    int seq = 0;
    QDateTime time;
};

// Keeps the order the SQL gives. The statement must select each of the six columns read below,
// which is why callers start from kEntryColumns.
QVector<Entry> Entries(QSqlDatabase& db, const QString& sql, const TProcParams& params, const char* what)
{
    TRowSet rows = RunStatements(db, sql, params, QString::fromLatin1(what));
    QVector<Entry> entries;
    for (rows.First(); !rows.Eof(); rows.Next())
        entries.append({rows.FieldByName(QStringLiteral("EIDATE")).AsString(),
                        rows.FieldByName(QStringLiteral("EIKUNT")).AsString(),
                        rows.FieldByName(QStringLiteral("EIBUUT")).AsString(),
                        rows.FieldByName(QStringLiteral("EICMCD")).AsString(),
                        rows.FieldByName(QStringLiteral("EISEQ")).AsInteger(),
                        rows.FieldByName(QStringLiteral("EITIME")).AsDateTime()});
    return entries;
}

const QString kEntryColumns = QStringLiteral("SELECT EICMCD, EIADNB, EIDATE, EISEQ, EIBUUT, EIKUNT, EITIME FROM F0150 ");

// Expects one day's entries in time order: the first arrival and the last leave or early leave
// count. Arrival at 09:00 and leave at 18:00 give "09:00~18:00", an arrival alone gives "09:00~".
// Without an arrival the cell names the last entry's kind, and a day without entries stays empty.
QString DayCell(const QVector<Entry>& day)
{
    QString arrived, left;
    for (const Entry& e : day) {
        if (e.kind == kArrival && arrived.isEmpty())
            arrived = e.time.toString(QStringLiteral("hh:mm"));
        if (e.kind == kLeave || e.kind == kEarlyLeave)
            left = e.time.toString(QStringLiteral("hh:mm"));
    }
    if (!arrived.isEmpty())
        return arrived + u'~' + left;
    return day.isEmpty() ? QString() : AttendanceKindName(day.last().kind);
}

TRowSet Board(QSqlDatabase& db, const TProcParams& params)
{
    const QString company = ParamText(params, "a_cmcd");
    const QDate first = QDate::fromString(ParamText(params, "a_stdt"), QStringLiteral("yyyyMMdd"));
    // Rows are filled by position: number, the name twice because it goes out under both
    // spellings, CDNAME, then ten day cells m1 to m10.
    QStringList columns{QStringLiteral("abadnb"), QStringLiteral("ABNAME"), QStringLiteral("abname"),
                        QStringLiteral("abjikj_name")};
    for (int day = 1; day <= 10; ++day)
        columns << QStringLiteral("m%1").arg(day);
    // A start date that does not parse gives an empty board with its columns intact, not an error.
    if (!first.isValid())
        return TRowSet(columns, {});
    const QString from = first.toString(QStringLiteral("yyyyMMdd"));
    // BETWEEN includes both ends, so nine days on makes ten: 20240101 runs to 20240110. Dates are
    // compared as text, which works because yyyyMMdd sorts by date.
    const QString to = first.addDays(9).toString(QStringLiteral("yyyyMMdd"));

    TRowSet staff = RunStatements(db,
                                  QStringLiteral("SELECT UIADNB, ABNAME, CDNAME FROM F0050 "
                                                 "WHERE UICMCD = :A_CMCD AND UIBUUT = :A_BUUT ORDER BY UIADNB"),
                                  {Param(QStringLiteral("A_CMCD"), company),
                                   Param(QStringLiteral("A_BUUT"), ParamText(params, "a_buut"))},
                                  QString::fromLatin1(AttendanceBoardProcedure));
    QVector<QVariantList> rows;
    for (staff.First(); !staff.Eof(); staff.Next()) {
        const QString number = staff.FieldByName(QStringLiteral("UIADNB")).AsString();
        const QString name = staff.FieldByName(QStringLiteral("ABNAME")).AsString();
        // One query per staff member. It filters by company but not by unit, so entries made at
        // another unit show on this board too.
        const QVector<Entry> entries = Entries(
            db, kEntryColumns + QStringLiteral("WHERE EICMCD = :A_CMCD AND EIADNB = :A_ADNB AND EIDATE BETWEEN :A_FROM AND :A_TO "
                                               "ORDER BY EIDATE, EITIME, EISEQ"),
            {Param(QStringLiteral("A_CMCD"), company), Param(QStringLiteral("A_ADNB"), number),
             Param(QStringLiteral("A_FROM"), from), Param(QStringLiteral("A_TO"), to)},
            AttendanceBoardProcedure);
        QVariantList row{number, name, name, staff.FieldByName(QStringLiteral("CDNAME")).AsString()};
        for (int day = 0; day < 10; ++day) {
            const QString key = first.addDays(day).toString(QStringLiteral("yyyyMMdd"));
            QVector<Entry> ofDay;
            for (const Entry& e : entries)
                if (e.date == key)
                    ofDay.append(e);
            row << DayCell(ofDay);
        }
        rows.append(row);
    }
    return TRowSet(columns, rows);
}

// The refusal code for recording `kind` after the day's `entries` (time
// order); 0 when it may be recorded.
int Refusal(const QString& kind, const QVector<Entry>& entries)
{
    const auto has = [&entries](const QString& k) {
        return std::any_of(entries.begin(), entries.end(), [&k](const Entry& e) { return e.kind == k; });
    };
    // Follows the day to its end. After 006 then 011, away is empty and returned is true; a
    // further 006 sets away again and clears returned.
    QString away;   // the kind of an absence from the post not ended by a return
    bool returned = false;
    for (const Entry& e : entries) {
        if (IsAway(e.kind)) {
            away = e.kind;
            returned = false;
        } else if (e.kind == kReturn) {
            // Only a return that ended something counts, and a repeated return does not undo that.
            returned = !away.isEmpty() || returned;
            away.clear();
        }
    }
    // A return needs an open absence. Otherwise 3 means the last one was already ended, and 5 that
    // there was none to end.
    if (kind == kReturn)
        return !away.isEmpty() ? 0 : (returned ? 3 : 5);
    // Only the same kind still open is refused. 010 during an open 006 is accepted and replaces
    // it, so a single return ends both; after the return 006 may be recorded again.
    if (IsAway(kind))
        return away == kind ? 3 : 0;
    if (kind == kLeave)
        return has(kLeave) ? 3 : (has(kEarlyLeave) ? 333 : 0);
    if (kind == kAbsence)
        return has(kAbsence) ? 3 : (has(kLeave) || has(kEarlyLeave) ? 9 : 0);   // an early leave is a leave too
    // The remaining kinds, such as arrival, are accepted once a day.
    return has(kind) ? 3 : 0;
}

TRowSet Attention(QSqlDatabase& db, const TProcParams& params)
{
    const QString company = ParamText(params, "CMCD");
    const QString number = ParamText(params, "ADNB");
    const QString date = ParamText(params, "DATE");
    const QString kind = ParamText(params, "KUNT");
    // A kind unknown to AttendanceKindName or an impossible date such as 20240230 raises an error
    // here; the numeric codes are kept for valid requests that the day's entries rule out.
    if (number.isEmpty() || AttendanceKindName(kind).isEmpty()
        || !QDate::fromString(date, QStringLiteral("yyyyMMdd")).isValid())
        throw ProcedureError("GP_INSERT_F0150_USER_ATTENTION: staff number, date or kind missing");
    // Read across all units of the company, so an arrival recorded at one unit also blocks a
    // second one elsewhere that day.
    const QVector<Entry> day = Entries(
        db, kEntryColumns + QStringLiteral("WHERE EICMCD = :A_CMCD AND EIADNB = :A_ADNB AND EIDATE = :A_DATE "
                                           "ORDER BY EITIME, EISEQ"),
        {Param(QStringLiteral("A_CMCD"), company), Param(QStringLiteral("A_ADNB"), number),
         Param(QStringLiteral("A_DATE"), date)},
        AttentionProcedure);
    const int result = Refusal(kind, day);
    if (result == 0) {
        const QDateTime now = QDateTime::currentDateTime();
        // EISEQ counts per company and date, over all staff: after 7 comes 8. MAX without GROUP BY
        // yields a row even when nothing matches, so the day's first entry is still inserted, with
        // number 1.
        RunStatements(db,
                      QStringLiteral(
                          "INSERT INTO F0150 (EICMCD, EIADNB, EIDATE, EISEQ, EIBUUT, EIKUNT, EITIME, EIWORK, EIPGID, EILADT) "
                          "SELECT :A_CMCD, :A_ADNB, :A_DATE, COALESCE(MAX(EISEQ), 0) + 1, :A_BUUT, :A_KUNT, :A_TIME, "
                          ":A_WORK, :A_PGID, :A_TIME FROM F0150 WHERE EICMCD = :A_CMCD AND EIDATE = :A_DATE"),
                      {Param(QStringLiteral("A_CMCD"), company), Param(QStringLiteral("A_ADNB"), number),
                       Param(QStringLiteral("A_DATE"), date), Param(QStringLiteral("A_BUUT"), ParamText(params, "BUUT")),
                       Param(QStringLiteral("A_KUNT"), kind), Param(QStringLiteral("A_TIME"), now),
                       Param(QStringLiteral("A_WORK"), ParamText(params, "WORK")),
                       Param(QStringLiteral("A_PGID"), ParamText(params, "PGID"))},
                      QString::fromLatin1(AttentionProcedure));
    }
    // A refusal is an ordinary result row; 0 means the entry was written.
    return TRowSet({QStringLiteral("RESULT")}, {{result}});
}

// Sorting by time before date lets a pair cross midnight: arrival at 22:00 on 20240101 joins a
// leave at 06:00 on 20240102. If the leave's date lies after a_date2 it is not read, and the
// arrival stays open.
TRowSet Pairs(QSqlDatabase& db, const TProcParams& params)
{
    const QVector<Entry> entries = Entries(
        db, kEntryColumns + QStringLiteral("WHERE EICMCD = :A_CMCD AND EIADNB = :A_ADNB AND EIDATE BETWEEN :A_FROM AND :A_TO "
                                           "ORDER BY EITIME, EIDATE, EISEQ"),
        {Param(QStringLiteral("A_CMCD"), ParamText(params, "a_cmcd")),
         Param(QStringLiteral("A_ADNB"), ParamText(params, "a_adnb")),
         Param(QStringLiteral("A_FROM"), ParamText(params, "a_date1")),
         Param(QStringLiteral("A_TO"), ParamText(params, "a_date2"))},
        AttendancePairsProcedure);
    QHash<QString, QString> units;
    TRowSet names = RunStatements(db, QStringLiteral("SELECT STBUUT, StoreName FROM HO_STORE WHERE STCMCD = :A_CMCD"),
                                  {Param(QStringLiteral("A_CMCD"), ParamText(params, "a_cmcd"))},
                                  QString::fromLatin1(AttendancePairsProcedure));
    for (names.First(); !names.Eof(); names.Next())
        units.insert(names.FieldByName(QStringLiteral("STBUUT")).AsString(),
                     names.FieldByName(QStringLiteral("StoreName")).AsString());

    // startRow fills the first ten of these columns and withEnd the other nine, both by position.
    // A change here needs the same change there, in both branches of withEnd.
    const QStringList columns{QStringLiteral("cmcd"), QStringLiteral("stdate"), QStringLiteral("sdate"),
                              QStringLiteral("stseq"), QStringLiteral("sttime"), QStringLiteral("stime"),
                              QStringLiteral("stkunt"), QStringLiteral("stkunt_name"), QStringLiteral("stbuut"),
                              QStringLiteral("stbuut_name"), QStringLiteral("edseq"), QStringLiteral("edtime"),
                              QStringLiteral("etime"), QStringLiteral("edkunt"), QStringLiteral("edkunt_name"),
                              QStringLiteral("edbuut"), QStringLiteral("edbuut_name"), QStringLiteral("eddate"),
                              QStringLiteral("edate")};
    const auto startRow = [&units](const Entry& s) {
        return QVariantList{s.cmcd, s.date, s.time.toString(QStringLiteral("yyyy-MM-dd")), s.seq, s.time,
                            s.time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), s.kind, AttendanceKindName(s.kind),
                            s.buut, units.value(s.buut)};
    };
    const auto withEnd = [&units](QVariantList row, const Entry* e) {
        // A start without an end still fills its nine columns, with a null edseq and empty texts,
        // so the row keeps its full width.
        if (!e)
            return row << QVariant() << QString() << QString() << QString() << QString() << QString() << QString()
                       << QString() << QString();
        return row << e->seq << e->time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                   << e->time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) << e->kind << AttendanceKindName(e->kind)
                   << e->buut << units.value(e->buut) << e->date << e->time.toString(QStringLiteral("yyyy-MM-dd"));
    };
    QVector<QVariantList> rows;
    // Marks entries already taken as an end, so they neither close a second start nor get a row of
    // their own.
    QVector<bool> used(entries.size(), false);
    for (int i = 0; i < entries.size(); ++i) {
        if (used[i])
            continue;
        const Entry& s = entries[i];
        // Any other kind, including a leave or return that no start claimed, gets a row with the
        // end left empty.
        const bool opensPair = s.kind == kArrival || IsAway(s.kind);
        const Entry* end = nullptr;
        // Takes the first free matching end, passing over other kinds. 001, 006, 011, 002 give two
        // rows, 001 with 002 and 006 with 011. For 006, 010, 011 the earlier 006 takes the return
        // and 010 stays open.
        for (int j = i + 1; opensPair && j < entries.size(); ++j) {
            if (used[j])
                continue;
            const QString& k = entries[j].kind;
            if ((s.kind == kArrival && (k == kLeave || k == kEarlyLeave)) || (IsAway(s.kind) && k == kReturn)) {
                end = &entries[j];
                used[j] = true;
                break;
            }
            // With arrivals at 09:00 and 10:00 and a leave at 18:00, the first arrival stays open
            // and the second gets the leave.
            if (k == s.kind)
                break;   // started again before it ended
        }
        used[i] = true;
        rows.append(withEnd(startRow(s), end));
    }
    return TRowSet(columns, rows);
}

}  // namespace

// Gives an empty text for an unknown code. Attention relies on that to reject kinds, so adding a
// name here also makes the kind recordable.
QString AttendanceKindName(const QString& kind)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("001"), QStringLiteral("출근")}, {QStringLiteral("002"), QStringLiteral("퇴근")},
        {QStringLiteral("003"), QStringLiteral("결근")}, {QStringLiteral("005"), QStringLiteral("조퇴")},
        {QStringLiteral("006"), QStringLiteral("외출")}, {QStringLiteral("009"), QStringLiteral("휴무")},
        {QStringLiteral("010"), QStringLiteral("휴게")}, {QStringLiteral("011"), QStringLiteral("복귀")},
        {QStringLiteral("012"), QStringLiteral("파견")}, {QStringLiteral("013"), QStringLiteral("출장")}};
    return names.value(kind);
}

// The handlers are local to this source, so callers reach them only by the names registered here.
void RegisterAttendance()
{
    ProcedureRunner::RegisterNative(QString::fromLatin1(AttendanceBoardProcedure), Board);
    ProcedureRunner::RegisterNative(QString::fromLatin1(AttentionProcedure), Attention);
    ProcedureRunner::RegisterNative(QString::fromLatin1(AttendancePairsProcedure), Pairs);
}
