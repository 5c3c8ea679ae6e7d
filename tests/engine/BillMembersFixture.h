/*
 * Gives the member tests a known terminal state and builds the SQL rows they search and attach.
 * SetUp() appends the single header row that attaching a member writes to, and puts a fresh TCM
 * behind the global CM until TearDown(). A test describes a member as a TTestMember, inserts it
 * with AddLocal() or AddAtHeadOffice(), searches through DM, and reads the outcome back with
 * Found() and Header(). StartOnline() has to come before AddAtHeadOffice(), and it also changes
 * which row set Found() reads.
 */
#pragma once
// A terminal with members in its local copy and, once StartOnline() ran, at
// the head-office stand-in: the member operations' tests share it. The bill
// header holds one row; CM is a TCM of the fixture's own (the log masks).
#include "support/LocalTerminalTest.h"

#include "platform/uKV_Common.h"

#include <QStringList>

#include <memory>

// The defaults make a usable member of company and store 9999, so a test sets just the fields it
// is about. Strings left unset reach the table as '' and not as NULL, because Quoted() puts quotes
// around an empty string too.
struct TTestMember {
    QString cmcd = QStringLiteral("9999");
    QString buut = QStringLiteral("9999");
    QString adnb;
    QString name;
    QString mobile;
    QString tel;
    QString card;
    QString bar;
    QString birth;
    QString wedding;
    QString grade;
    int points = 0;
    int prepay = 0;
    int receivable = 0;
    double pointRate = 0;
    int outOfUse = 0;
};

class BillMembersTest : public LocalTerminalTest {
protected:
    void SetUp() override
    {
        LocalTerminalTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Saved only after the base set-up succeeded; a skipped or failed one returns above
        // without touching CM, gConfig or the header.
        savedCM_ = CM;
        cm_ = std::make_unique<TCM>();
        CM = cm_.get();
        gConfig.SharePoint = false;
        gConfig.localyn = QStringLiteral("0");
        gConfig.CnChkSerIn = false;
        gConfig.CnUserID = QStringLiteral("1001");
        DM->vtb_MST.Append();
        DM->vtb_MST.Post();
    }

    void TearDown() override
    {
        // CM goes back before cm_ is destroyed, so the global does not point at a dead object
        // while the base class tears down.
        CM = savedCM_;
        cm_.reset();
        LocalTerminalTest::TearDown();
    }

    static QString Quoted(const QString& s) { return u'\'' + QString(s).replace(u'\'', QStringLiteral("''")) + u'\''; }

    static QString MemberSql(const TTestMember& m)
    {
        // The values are joined first and go in through a single arg() call. With chained calls, a
        // percent sign in a name such as 박%수 could be taken for a place marker by the next call.
        return QStringLiteral("INSERT INTO F0100 (ABCMCD, ABBUUT, ABADNB, ABNAME, ABMOBI, ABTEL1, ABCARD, ABBAR, ABBIDT, "
                              "ABWEDT, ABGRAD, ABPJAN, ABSJAN, ABMJAN, ABPSRT, ABUSFL, ABJUJI, ABADDR) VALUES (%1)")
            .arg(QStringList{Quoted(m.cmcd), Quoted(m.buut), Quoted(m.adnb), Quoted(m.name), Quoted(m.mobile),
                             Quoted(m.tel), Quoted(m.card), Quoted(m.bar), Quoted(m.birth), Quoted(m.wedding),
                             Quoted(m.grade), QString::number(m.points), QString::number(m.prepay),
                             QString::number(m.receivable), QString::number(m.pointRate), QString::number(m.outOfUse),
                             Quoted(m.buut), Quoted(QStringLiteral("서울 중구 1"))}
                     .join(QStringLiteral(", ")));
    }

    static QString GradeSql(const QString& code, const QString& name)
    {
        // The upsert lets a test name a grade code that the database may already hold; the row is
        // renamed instead of failing on the duplicate key.
        return QStringLiteral("INSERT INTO F0011 (CDCMCD, CDGUCD, CDSSCD, CDNAME) VALUES ('9999', '16', %1, %2) "
                              "ON CONFLICT (CDCMCD, CDGUCD, CDSSCD) DO UPDATE SET CDNAME = excluded.CDNAME")
            .arg(Quoted(code), Quoted(name));
    }

    // A stored sale of the member: amount, business date, points earned.
    static QString SaleSql(const QString& adnb, int numb, const QString& date, int amount, int earned = 0)
    {
        return QStringLiteral("INSERT INTO F4100 (SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB, SHTIME, SHADNB, SHAMT, SHJPOI, "
                              "SHPJAN) VALUES ('9999', '9999', '99', %1, %2, '120000', %3, %4, %5, 0)")
            .arg(Quoted(date)).arg(numb).arg(Quoted(adnb)).arg(amount).arg(earned);
    }

    // A coupon row of the member: kind, used or not.
    static QString CouponSql(const QString& adnb, int seq, const QString& kind, bool used)
    {
        return QStringLiteral("INSERT INTO F4400 (TICMCD, TIBUUT, TIDATE, TIHATY, TISEQ, TIADNB, TIEDFL) "
                              "VALUES ('9999', '9999', '20240301', %1, %2, %3, %4)")
            .arg(Quoted(kind)).arg(seq).arg(Quoted(adnb)).arg(used ? 1 : 0);
    }

    void AddLocal(const TTestMember& m) { Local(MemberSql(m)); }
    void AddAtHeadOffice(const TTestMember& m) { Home().OnHeadOffice(MemberSql(m)); }

    // The member numbers of the open search (of the path in use), in order.
    static QStringList Found()
    {
        // Reads the row set of the path in use now, so going online after a local search switches
        // to the head office's. A missing row set gives "closed", which keeps a search that failed
        // or never ran apart from one that found nobody, an empty list.
        const std::shared_ptr<TRowSet> rows = DM->UseHeadOffice() ? DM->cds_FindCust : DM->asp_findcust;
        QStringList out;
        if (!rows)
            return {QStringLiteral("closed")};
        for (int r = 0; r < rows->RowCount(); ++r)
            out << rows->Value(r, QStringLiteral("ABADNB")).toString();
        return out;
    }

    static TField Header(const char* field) { return DM->vtb_MST.FieldByName(QString::fromLatin1(field)); }

private:
    TCM* savedCM_ = nullptr;
    std::unique_ptr<TCM> cm_;
};
