#include "NoticeBoard.h"

#include "PasswordAttempts.h"

#include "platform/ProcedureRunner.h"
#include "staff/StaffUsersPassword.h"

#include <QDate>
#include <QRegularExpression>

namespace {

constexpr int kReplySeq = 99999;

[[noreturn]] void Refuse(const char* reason)
{
    throw ProcedureError(std::string("notice board: ") + reason);
}

TRowSet Run(QSqlDatabase& db, const QString& sql, const TProcParams& params, const char* what)
{
    return RunStatements(db, sql, params, QString::fromLatin1(what));
}

void RequireRight(QSqlDatabase& db, const QString& company, const QString& staff, const char* column, const char* what)
{
    const TRowSet rights = Run(db,
                               QStringLiteral("SELECT COALESCE(%1, 0) AS R FROM F0030 WHERE PACMCD = :A_CMCD "
                                              "AND PAADNB = :A_ADNB AND PAPGID = 'F00_COMMUNITYBOARD'")
                                   .arg(QLatin1String(column)),
                               {Param(QStringLiteral("A_CMCD"), company), Param(QStringLiteral("A_ADNB"), staff)}, what);
    if (rights.IsEmpty() || rights.FieldByName(QStringLiteral("R")).AsInteger() == 0)
        Refuse("no right");
}

// The post's author and verifier; refused unless the staff member wrote it
// and the password holds.
void RequireAuthor(QSqlDatabase& db, const QString& company, int number, int seq, const QString& staff,
                   const QString& password, const char* what)
{
    const TRowSet post = Run(db,
                             QStringLiteral("SELECT CBADNB, CBPSWD FROM F4503 WHERE CBCMCD = :A_CMCD "
                                            "AND CBNUMB = :A_NUMB AND CBSEQ = :A_SEQ"),
                             {Param(QStringLiteral("A_CMCD"), company), Param(QStringLiteral("A_NUMB"), number),
                              Param(QStringLiteral("A_SEQ"), seq)},
                             what);
    if (post.IsEmpty())
        Refuse("no such post");
    if (post.FieldByName(QStringLiteral("CBADNB")).AsString() != staff)
        Refuse("not the author");
    PasswordAttempt attempt(what, company, QString(), QStringLiteral("board:") + staff, staff);
    const bool held = VerifyPassword(password, post.FieldByName(QStringLiteral("CBPSWD")).AsString());
    attempt.Result(held);
    if (!held)
        Refuse("wrong password");
}

// "0001,0002" as store codes of the company; refused when one is malformed or unknown.
QStringList Targets(QSqlDatabase& db, const QString& company, const QString& list)
{
    static const QRegularExpression code(QStringLiteral("^[A-Za-z0-9]{1,4}$"));
    QStringList stores;
    for (const QString& part : list.split(u',')) {
        const QString store = part.trimmed();
        if (!code.match(store).hasMatch())
            Refuse("bad target store");
        const TRowSet known = Run(db, QStringLiteral("SELECT 1 AS K FROM HO_STORE WHERE STCMCD = :A_CMCD AND STBUUT = :A_BUUT"),
                                  {Param(QStringLiteral("A_CMCD"), company), Param(QStringLiteral("A_BUUT"), store)},
                                  BoardWriteProcedure);
        if (known.IsEmpty())
            Refuse("unknown target store");
        if (!stores.contains(store))
            stores << store;
    }
    return stores;
}

TRowSet Write(QSqlDatabase& db, const TProcParams& params)
{
    const QString company = ParamText(params, "A_CMCD");
    const QString staff = ParamText(params, "A_ADNB");
    const QString password = ParamText(params, "A_PASSWORD");
    RequireRight(db, company, staff, "PAWRAU", BoardWriteProcedure);
    if (ParamText(params, "A_WRITER").isEmpty() || ParamText(params, "A_TITL").isEmpty()
        || ParamText(params, "A_CONT").isEmpty())
        Refuse("writer, title and content are needed");
    if (password.isEmpty() || password.size() > 8)
        Refuse("a password of 1 to 8 characters is needed");
    const QStringList stores = Targets(db, company, ParamText(params, "A_TARGET"));
    int number = ParamText(params, "A_NUMB").toInt();
    int seq = ParamText(params, "A_SEQ").toInt();
    const TProcParams post{Param(QStringLiteral("A_CMCD"), company),
                           Param(QStringLiteral("A_TITL"), ParamText(params, "A_TITL")),
                           Param(QStringLiteral("A_CONT"), ParamText(params, "A_CONT")),
                           Param(QStringLiteral("A_WRITER"), ParamText(params, "A_WRITER")),
                           Param(QStringLiteral("A_GUBUN"), ParamText(params, "A_GUBUN") == u"2" ? QStringLiteral("2")
                                                                                                 : QStringLiteral("1")),
                           Param(QStringLiteral("A_WORK"), ParamText(params, "A_WORK")),
                           Param(QStringLiteral("A_PGID"), ParamText(params, "A_PGID"))};
    const auto withKey = [&post](int n, int s) {
        TProcParams p = post;
        p << Param(QStringLiteral("A_NUMB"), n) << Param(QStringLiteral("A_SEQ"), s);
        return p;
    };
    const bool isNew = number == 0 && seq == 0;
    const bool isReply = seq == kReplySeq;
    if (isNew) {
        number = Run(db, QStringLiteral("SELECT COALESCE(MAX(CBNUMB), 0) + 1 AS N FROM F4503 WHERE CBCMCD = :A_CMCD"),
                     {Param(QStringLiteral("A_CMCD"), company)}, BoardWriteProcedure)
                     .FieldByName(QStringLiteral("N"))
                     .AsInteger();
    } else if (isReply) {
        const TRowSet next = Run(db,
                                 QStringLiteral("SELECT SUM(CASE WHEN CBSEQ = 0 THEN 1 ELSE 0 END) AS FIRSTS, "
                                                "COALESCE(MAX(CBSEQ), 0) + 1 AS S FROM F4503 "
                                                "WHERE CBCMCD = :A_CMCD AND CBNUMB = :A_NUMB"),
                                 {Param(QStringLiteral("A_CMCD"), company), Param(QStringLiteral("A_NUMB"), number)},
                                 BoardWriteProcedure);
        if (next.FieldByName(QStringLiteral("FIRSTS")).AsInteger() == 0)
            Refuse("replies go to first posts only");
        seq = next.FieldByName(QStringLiteral("S")).AsInteger();
    } else {
        RequireAuthor(db, company, number, seq, staff, password, BoardWriteProcedure);
        Run(db,
            QStringLiteral("UPDATE F4503 SET CBTITL = :A_TITL, CBCONT = :A_CONT, CBWRER = :A_WRITER, CBGUBN = :A_GUBUN, "
                           "CBWORK = :A_WORK, CBPGID = :A_PGID, CBLADT = CURRENT_TIMESTAMP "
                           "WHERE CBCMCD = :A_CMCD AND CBNUMB = :A_NUMB AND CBSEQ = :A_SEQ"),
            withKey(number, seq), BoardWriteProcedure);
    }
    if (isNew || isReply) {
        TProcParams p = withKey(number, seq);
        p << Param(QStringLiteral("A_BUUT"), stores.first()) << Param(QStringLiteral("A_ADNB"), staff)
          << Param(QStringLiteral("A_PSWD"), HashPassword(password))
          << Param(QStringLiteral("A_DATE"), QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
        Run(db,
            QStringLiteral("INSERT INTO F4503 (CBCMCD, CBNUMB, CBSEQ, CBBUUT, CBADNB, CBTITL, CBCONT, CBWRER, CBPSWD, "
                           "CBGUBN, CBROUTE, CBDATE, CBWORK, CBPGID, CBLADT) VALUES (:A_CMCD, :A_NUMB, :A_SEQ, "
                           ":A_BUUT, :A_ADNB, :A_TITL, :A_CONT, :A_WRITER, :A_PSWD, :A_GUBUN, '', :A_DATE, :A_WORK, "
                           ":A_PGID, CURRENT_TIMESTAMP)"),
            p, BoardWriteProcedure);
    }
    // A change keeps the branches that stay with their read confirmations:
    // only the branches dropped go, and only the new ones are added.
    QStringList addressed;
    TRowSet rows = Run(db,
                       QStringLiteral("SELECT BCBUUT FROM F4504 WHERE BCCMCD = :A_CMCD AND BCNUMB = :A_NUMB "
                                      "AND BCSEQ = :A_SEQ"),
                       withKey(number, seq), BoardWriteProcedure);
    for (rows.First(); !rows.Eof(); rows.Next())
        addressed << rows.FieldByName(QStringLiteral("BCBUUT")).AsString();
    for (const QString& store : addressed) {
        if (stores.contains(store))
            continue;
        TProcParams p = withKey(number, seq);
        p << Param(QStringLiteral("A_BUUT"), store);
        Run(db,
            QStringLiteral("DELETE FROM F4504 WHERE BCCMCD = :A_CMCD AND BCNUMB = :A_NUMB AND BCSEQ = :A_SEQ "
                           "AND BCBUUT = :A_BUUT"),
            p, BoardWriteProcedure);
    }
    for (const QString& store : stores) {
        if (addressed.contains(store))
            continue;
        TProcParams p = withKey(number, seq);
        p << Param(QStringLiteral("A_BUUT"), store);
        Run(db, QStringLiteral("INSERT INTO F4504 (BCCMCD, BCNUMB, BCSEQ, BCBUUT, BCCHK) VALUES (:A_CMCD, :A_NUMB, :A_SEQ, :A_BUUT, '')"),
            p, BoardWriteProcedure);
    }
    return TRowSet({QStringLiteral("CBNUMB"), QStringLiteral("CBSEQ")}, {{number, seq}});
}

TRowSet Delete(QSqlDatabase& db, const TProcParams& params)
{
    const QString company = ParamText(params, "A_CMCD");
    const QString staff = ParamText(params, "A_ADNB");
    const int number = ParamText(params, "A_NUMB").toInt();
    const int seq = ParamText(params, "A_SEQ").toInt();
    RequireRight(db, company, staff, "PADEAU", BoardDeleteProcedure);
    RequireAuthor(db, company, number, seq, staff, ParamText(params, "A_PASSWORD"), BoardDeleteProcedure);
    // Only the author's own writing goes: a first post takes the author's
    // replies to it along, the replies of other staff stay theirs.
    const TProcParams key{Param(QStringLiteral("A_CMCD"), company), Param(QStringLiteral("A_NUMB"), number),
                          Param(QStringLiteral("A_SEQ"), seq), Param(QStringLiteral("A_ADNB"), staff)};
    const QString mine = seq == 0 ? QStringLiteral("(CBSEQ = :A_SEQ OR CBADNB = :A_ADNB)") : QStringLiteral("CBSEQ = :A_SEQ");
    Run(db,
        QStringLiteral("DELETE FROM F4504 WHERE BCCMCD = :A_CMCD AND BCNUMB = :A_NUMB AND BCSEQ IN "
                       "(SELECT CBSEQ FROM F4503 WHERE CBCMCD = :A_CMCD AND CBNUMB = :A_NUMB AND %1)")
            .arg(mine),
        key, BoardDeleteProcedure);
    Run(db, QStringLiteral("DELETE FROM F4503 WHERE CBCMCD = :A_CMCD AND CBNUMB = :A_NUMB AND %1").arg(mine), key,
        BoardDeleteProcedure);
    return TRowSet({QStringLiteral("RESULT")}, {{0}});
}

} // namespace

void RegisterNoticeBoard()
{
    ProcedureRunner::RegisterNative(QString::fromLatin1(BoardWriteProcedure), Write);
    ProcedureRunner::RegisterNative(QString::fromLatin1(BoardDeleteProcedure), Delete);
}
