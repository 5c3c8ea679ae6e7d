/*
 * Carries out manual point changes as native procedures registered with ProcedureRunner. A call's
 * parameters are parsed into a TChange; Record then reads the member's balance, runs the checks,
 * marks the receipt, sets the new balance and inserts a point line. CopyLocal bypasses Record and
 * stores a balance handed to it, while BarcodeReissue fills its TChange itself and joins at
 * Record. Checks fail through Refuse, whose text PointRefusal later cuts back to the staff's
 * message.
 */
#include "records/ManualPoints.h"

#include "platform/ProcedureRunner.h"
#include "platform/SystemClock.h"

#include <QRegularExpression>

#include <cmath>

namespace {

// Trimming makes a field of blanks count as empty in the tests further on.
QString Text(const TProcParams& params, const char* name)
{
    return ParamText(params, name).trimmed();
}

// Puts the mark between the procedure name and the message. PointRefusal searches for the same
// mark, so an error raised without it is not shown as a refusal.
[[noreturn]] void Refuse(const QString& what, const QString& message)
{
    throw ProcedureError((what + QStringLiteral(": ") + QString::fromUtf8(PointRefusalMark) + message).toStdString());
}

QString Today()
{
    return Clock().now().toString(QStringLiteral("yyyyMMdd"));
}

// One point change, whichever procedure asked for it. The option is 0 for a credit on a receipt, 2
// for a taking on a receipt and 1 for a change without a receipt.
struct TChange {
    QString cmcd, buut, pos, member, barcode, date, kind, bar, reason, staff, work, pgid;
    int option = 1;
    qint64 points = 0;   // signed: a taking is negative
    qint64 amount = 0;
    bool fofl = false;
};

TChange Read(const TProcParams& params, const QString& what)
{
    TChange c;
    c.cmcd = Text(params, "COMPCODE");
    c.buut = Text(params, "STORECODE");
    c.pos = Text(params, "PosID");
    c.member = Text(params, "Edit4");
    c.barcode = Text(params, "edt_Barcode");
    c.option = Text(params, "OPTION").toInt();
    c.reason = Text(params, "TIBIGO");
    c.staff = Text(params, "edt_Customerpoint");
    c.work = Text(params, "WORK");
    c.pgid = Text(params, "PGID");
    c.kind = Text(params, "TIHATY");
    c.bar = Text(params, "TIBAR");
    c.fofl = Text(params, "TIFOFL") == u"1" || Text(params, "TIFOFL").compare(u"true", Qt::CaseInsensitive) == 0;
    c.amount = Text(params, "edt_Wone").toLongLong();
    bool ok = false;
    // Parsing as a double accepts 100.0 as a whole number and still refuses 10.5; the limit keeps
    // the cast to qint64 exact.
    const double points = Text(params, "edt_Jem").toDouble(&ok);
    if (!ok || points != std::trunc(points) || std::fabs(points) > 99999999)
        Refuse(what, QStringLiteral("포인트는 정수로 입력해주세요."));
    c.points = qint64(points);
    // The option decides the sign, not the typed one: -500 becomes 500 under option 0, and 500
    // becomes -500 under option 2. Option 1 keeps the sign as entered.
    if (c.option == 0)
        c.points = std::llabs(c.points);
    else if (c.option == 2)
        c.points = -std::llabs(c.points);
    if (c.points == 0)
        Refuse(what, QStringLiteral("변경할 포인트를 넣어주세요."));
    if (c.option != 1 && c.barcode.isEmpty())
        Refuse(what, QStringLiteral("영수증바코드를 반드시 입력바랍니다."));
    const QString date = Text(params, "TIDATE");
    // Only eight plain digits are taken as a date; an empty text or one with dashes falls back to
    // today.
    c.date = QRegularExpression(QStringLiteral("^[0-9]{8}$")).match(date).hasMatch() ? date : Today();
    if (c.kind.isEmpty())
        c.kind = QStringLiteral("002");
    return c;
}

TRowSet Sql(QSqlDatabase& db, const char* sql, const TProcParams& params, const QString& what)
{
    return RunStatements(db, QString::fromLatin1(sql), params, what);
}

// A member number may occur under several stores; the row with the lowest store code supplies the
// home store, name and balance.
const char* const kMember =
    "SELECT ABBUUT, COALESCE(ABNAME, ''), COALESCE(ABPJAN, 0) FROM F0100 "
    "WHERE ABCMCD = :CMCD AND ABADNB = :ADNB AND COALESCE(ABUSFL, 0) <> 1 ORDER BY ABBUUT LIMIT 1";
// The aggregate yields a row even when the terminal has none, so a terminal that is not set up
// reads as 0, not sharing.
const char* const kShares =
    "SELECT COALESCE(MAX(SharePoint), 0) FROM F0000 WHERE SCCMCD = :CMCD AND SCBUUT = :BUUT AND SCPOID = :POS";
// The fixed order makes repeated calls settle on the same sale, the earliest, if a barcode occurs
// more than once.
const char* const kReceipt =
    "SELECT SHBUUT, SHPOID, SHDATE, SHNUMB, COALESCE(SHADNB, ''), COALESCE(SHJPOI, 0) FROM F4100 "
    "WHERE SHCMCD = :CMCD AND SHYBAR = :BAR ORDER BY SHDATE, SHBUUT, SHPOID, SHNUMB LIMIT 1";
// Point lines carry the receipt's barcode; an earlier credit of it is found there too.
const char* const kCredited =
    "SELECT COUNT(*) FROM F4400 WHERE TICMCD = :CMCD AND TIYBAR = :BAR AND TIPGID = 'F629_ProcessPoint' "
    "AND COALESCE(TINPOI, 0) > 0";
const char* const kMarkReceipt =
    "UPDATE F4100 SET SHADNB = :ADNB, SHJPOI = CAST(:POINTS AS INTEGER) "
    "WHERE SHCMCD = :CMCD AND SHBUUT = :RBUUT AND SHPOID = :RPOS AND SHDATE = :RDATE AND SHNUMB = :RNUMB";
// There is no store in the condition, so every row of this member number in the company gets the
// same balance.
const char* const kBalance =
    "UPDATE F0100 SET ABPJAN = CAST(:BALANCE AS INTEGER), ABLADT = CURRENT_TIMESTAMP "
    "WHERE ABCMCD = :CMCD AND ABADNB = :ADNB";
// The next TISEQ is counted per company, store, date and kind. MAX without GROUP BY returns one
// row even when nothing matches, so the first line gets 1, and a line after 7 gets 8.
const char* const kLine =
    "INSERT INTO F4400 (TICMCD, TIBUUT, TIDATE, TIHATY, TISEQ, TIBAR, TIFOFL, TIADNB, TIAMT, TINPOI, TIYBAR, "
    "                   TIBIGO, TISUNG, TIMEBUUT, TIPOID, TIEDFL, TIWORK, TIPGID, TILADT) "
    "SELECT :CMCD, :BUUT, :DATE, :KIND, COALESCE(MAX(s.TISEQ), 0) + 1, :BAR, :FOFL, :ADNB, CAST(:AMOUNT AS INTEGER), "
    "       CAST(:POINTS AS INTEGER), :YBAR, :BIGO, :STAFF, :BUUT, :POS, 0, :WORK, :PGID, CURRENT_TIMESTAMP "
    "FROM F4400 s WHERE s.TICMCD = :CMCD AND s.TIBUUT = :BUUT AND s.TIDATE = :DATE AND s.TIHATY = :KIND";

struct TReceipt {
    QString buut, pos, date, member;
    int number = 0;
    qint64 points = 0;
};

TReceipt FindReceipt(QSqlDatabase& db, const TChange& c, const QString& what)
{
    TRowSet rows = Sql(db, kReceipt, {Param(QStringLiteral("CMCD"), c.cmcd), Param(QStringLiteral("BAR"), c.barcode)}, what);
    if (rows.IsEmpty())
        Refuse(what, QStringLiteral("존재하지 않는 영수증바코드입니다."));
    const QVariantList& r = rows.Rows().first();
    // The values follow the order of TReceipt's fields, not of the SELECT, which is why column 4
    // comes before column 3.
    return {r[0].toString(), r[1].toString(), r[2].toString(), r[4].toString().trimmed(), r[3].toInt(),
            r[5].toLongLong()};
}

void MarkReceipt(QSqlDatabase& db, const TChange& c, const TReceipt& r, qint64 points, const QString& what)
{
    // The sale is addressed by its full key from FindReceipt, not by barcode, so just the sale
    // that was checked is changed.
    Sql(db, kMarkReceipt,
        {Param(QStringLiteral("ADNB"), c.member), Param(QStringLiteral("POINTS"), points),
         Param(QStringLiteral("CMCD"), c.cmcd), Param(QStringLiteral("RBUUT"), r.buut),
         Param(QStringLiteral("RPOS"), r.pos), Param(QStringLiteral("RDATE"), r.date),
         Param(QStringLiteral("RNUMB"), r.number)},
        what);
}

// The receipt's checks and mark: a credit only of a receipt not credited
// before (nor of another member's), a taking only of one of this member.
void ApplyReceipt(QSqlDatabase& db, const TChange& c, const QString& what, bool refuse)
{
    if (c.option == 1)
        return;
    const TReceipt r = FindReceipt(db, c, what);
    if (c.option == 0) {
        const qint64 credited =
            Sql(db, kCredited, {Param(QStringLiteral("CMCD"), c.cmcd), Param(QStringLiteral("BAR"), c.barcode)}, what)
                .Rows().first().first().toLongLong();
        // Two traces are consulted, the mark on the sale and earlier credit lines with its
        // barcode, and either one is enough to refuse. A sale that has a member but 0 points
        // passes here and is left to the member comparison below.
        if (refuse && ((!r.member.isEmpty() && r.points != 0) || credited > 0))
            Refuse(what, QStringLiteral("이미 포인트 적립된 영수증입니다."));
        if (refuse && !r.member.isEmpty() && r.member != c.member)
            Refuse(what, QStringLiteral("다른 고객의 영수증입니다."));
        // A credit replaces the points on the sale; it does not add to them.
        MarkReceipt(db, c, r, c.points, what);
        return;
    }
    if (refuse && r.member.isEmpty())
        Refuse(what, QStringLiteral("고객번호가 없는 영수증입니다."));
    if (refuse && r.member != c.member)
        Refuse(what, QStringLiteral("다른 고객의 영수증입니다."));
    // A taking lowers the sale's points but not below zero: 300 with -100 leaves 200, and 300 with
    // -500 leaves 0.
    MarkReceipt(db, c, r, std::max<qint64>(0, r.points + c.points), what);
}

// The order matters: the member, store and balance checks come before the first write, and
// ApplyReceipt does its own checks before it marks the sale. A refusal thus happens before
// anything has been written by this call.
TRowSet Record(QSqlDatabase& db, const TChange& c, const QString& what, bool storeRule)
{
    TRowSet member = Sql(db, kMember, {Param(QStringLiteral("CMCD"), c.cmcd), Param(QStringLiteral("ADNB"), c.member)}, what);
    if (c.member.isEmpty() || member.IsEmpty())
        Refuse(what, QStringLiteral("고객을 먼저 선택해주세요."));
    const QVariantList& m = member.Rows().first();
    const QString home = m[0].toString(), name = m[1].toString();
    const qint64 before = m[2].toLongLong();
    // The terminal's sharing flag is looked up only when the member's home store differs from the
    // store making the change.
    if (storeRule && home != c.buut) {
        const TRowSet shares = Sql(db, kShares, {Param(QStringLiteral("CMCD"), c.cmcd), Param(QStringLiteral("BUUT"), c.buut),
                                                Param(QStringLiteral("POS"), c.pos)}, what);
        if (shares.IsEmpty() || shares.Rows().first().first().toInt() == 0)
            Refuse(what, (c.points > 0 ? QStringLiteral("증가 실패! ") : QStringLiteral("감소 실패! ")) + name
                             + QStringLiteral("님은 지점이 다릅니다."));
    }
    // A balance of 300 with a change of -500 gives -200 and is refused, while -300 gives 0 and
    // passes.
    const qint64 after = before + c.points;
    if (after < 0)
        Refuse(what, QStringLiteral("잔여포인트가 0 이하는 될 수 없습니다!"));
    ApplyReceipt(db, c, what, true);
    Sql(db, kBalance, {Param(QStringLiteral("BALANCE"), after), Param(QStringLiteral("CMCD"), c.cmcd),
                       Param(QStringLiteral("ADNB"), c.member)}, what);
    Sql(db, kLine,
        {Param(QStringLiteral("CMCD"), c.cmcd), Param(QStringLiteral("BUUT"), c.buut), Param(QStringLiteral("DATE"), c.date),
         Param(QStringLiteral("KIND"), c.kind), Param(QStringLiteral("BAR"), c.bar), Param(QStringLiteral("FOFL"), c.fofl ? 1 : 0),
         Param(QStringLiteral("ADNB"), c.member), Param(QStringLiteral("AMOUNT"), c.amount),
         Param(QStringLiteral("POINTS"), c.points), Param(QStringLiteral("YBAR"), c.barcode),
         Param(QStringLiteral("BIGO"), c.reason), Param(QStringLiteral("STAFF"), c.staff), Param(QStringLiteral("POS"), c.pos),
         Param(QStringLiteral("WORK"), c.work), Param(QStringLiteral("PGID"), c.pgid)},
        what);
    return TRowSet({QStringLiteral("ABPJAN_BEFORE"), QStringLiteral("ABPJAN")}, {{before, after}});
}

// Both insert procedures run this same code; the name serves only as the prefix of error texts.
TRowSet Insert(QSqlDatabase& db, const TProcParams& params, const char* name)
{
    const QString what = QString::fromLatin1(name);
    return Record(db, Read(params, what), what, true);
}

// The head office's balance taken over; the receipt marked as there.
TRowSet CopyLocal(QSqlDatabase& db, const TProcParams& params)
{
    const QString what = QString::fromLatin1(PointCopyLocalProcedure);
    const TChange c = Read(params, what);
    bool ok = false;
    const qint64 after = Text(params, "Edit2").toLongLong(&ok);
    // This error carries no refusal mark, so PointRefusal answers an empty text for it.
    if (!ok)
        throw ProcedureError((what + QStringLiteral(": no balance")).toStdString());
    Sql(db, kBalance, {Param(QStringLiteral("BALANCE"), after), Param(QStringLiteral("CMCD"), c.cmcd),
                       Param(QStringLiteral("ADNB"), c.member)}, what);
    if (c.option == 0) {
        // FindReceipt refuses an unknown barcode, so the sale is looked up here first. When this
        // database does not hold it, marking is skipped and the new balance still stands.
        TRowSet rows = Sql(db, kReceipt, {Param(QStringLiteral("CMCD"), c.cmcd), Param(QStringLiteral("BAR"), c.barcode)}, what);
        if (!rows.IsEmpty())
            ApplyReceipt(db, c, what, false);
    }
    return TRowSet({QStringLiteral("ABPJAN")}, {{after}});
}

// A re-send charges 100 points of the balance the head office keeps; a
// balance below 100 is refused.
TRowSet BarcodeReissue(QSqlDatabase& db, const TProcParams& params)
{
    const QString what = QString::fromLatin1(BarcodeReissueProcedure);
    // The option keeps its default of 1, so ApplyReceipt returns at once and the empty barcode is
    // never looked up.
    TChange c;
    c.cmcd = Text(params, "A_CMCD");
    c.buut = Text(params, "A_BUUT");
    c.member = Text(params, "A_TIADNB");
    c.date = Today();
    c.kind = QStringLiteral("002");
    c.bar = QStringLiteral("01");
    c.fofl = true;
    c.points = -100;
    c.reason = QStringLiteral("고객바코드 재전송");
    c.pgid = QStringLiteral("F626_Member");
    TRowSet member = Sql(db, kMember, {Param(QStringLiteral("CMCD"), c.cmcd), Param(QStringLiteral("ADNB"), c.member)}, what);
    // A balance of 99 is refused here with its own message, and 100 goes on and ends at 0. An
    // unknown member passes this test and is refused by Record instead.
    if (!member.IsEmpty() && member.Rows().first()[2].toLongLong() < 100)
        Refuse(what, QStringLiteral("포인트가 100점 이상일 때만 재전송할 수 있습니다."));
    // The store rule is off, so a member of any store can be charged.
    return Record(db, c, what, false);
}

} // namespace

// Cuts the staff's message out of a longer error text: a procedure name, the mark, the message and
// "(HTTP 400)" come back as the message alone. The search takes the first mark, wherever it
// stands, since other text may precede it.
QString PointRefusal(const QString& errorText)
{
    const QString mark = QString::fromUtf8(PointRefusalMark);
    const int at = errorText.indexOf(mark);
    if (at < 0)
        return {};
    // the head office's answer carries its status after the text
    static const QRegularExpression status(QStringLiteral("\\s*\\(HTTP [0-9]+\\)\\s*$"));
    return errorText.mid(at + mark.size()).remove(status).trimmed();
}

void RegisterManualPoints()
{
    // The insert procedures need lambdas to pass on their own name; the other two already have the
    // signature that is registered.
    ProcedureRunner::RegisterNative(QString::fromLatin1(PointInsertProcedure), [](QSqlDatabase& db, const TProcParams& p) {
        return Insert(db, p, PointInsertProcedure);
    });
    ProcedureRunner::RegisterNative(QString::fromLatin1(PointInsertLocalProcedure),
                                    [](QSqlDatabase& db, const TProcParams& p) { return Insert(db, p, PointInsertLocalProcedure); });
    ProcedureRunner::RegisterNative(QString::fromLatin1(PointCopyLocalProcedure), CopyLocal);
    ProcedureRunner::RegisterNative(QString::fromLatin1(BarcodeReissueProcedure), BarcodeReissue);
}
