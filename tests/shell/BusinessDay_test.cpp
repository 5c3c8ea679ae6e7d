// The business day and the cash session: the day-state table over the kinds
// of F4600 rows, the opening float, the store close and the emptying of the
// open-order tables, at the head office and locally, on both engines.
#include "shell/BusinessDayTest.h"

#include "platform/RowSet.h"

namespace {

// Checks DM's answers about the business day against session and sale rows written straight into
// the databases, and checks the rows that DM writes itself. UsePath picks the head office or the
// local database before each call, and PathDb gives the tests the same database to fill and
// inspect. Since a failed call also answers false, many tests read the log too, which makes
// ClearLog before the calls part of the check. The later suites cover cash sessions, the emptying
// of the open-order tables, which is local whatever the path, and the list of unsettled past days.
const QDateTime kClosing(QDate(2013, 5, 2), QTime(18, 0, 0));

// A row of F4600 to be written before a case. The terminal defaults to 99, the one the tests run
// as, so a case names a terminal only when the row belongs to another.
struct TSession {
    const char* date;
    int seq;
    const char* kind;
    const char* terminal = "99";
};

// The sale is placed relative to kClosing: -60 is a minute before the closing and 0 the very same
// second.
struct TSale {
    int secondsAfterClosing;
    const char* terminal = "99";
};

// The last three fields are the expected answers of lf_isopenstore, lf_ismagamstore and
// CheckClose, in that order.
struct TDayCase {
    const char* name;
    std::vector<TSession> sessions;
    std::vector<TSale> sales;
    bool open;
    bool magam;
    bool checkClose;
};

// The answers are independent of each other: after a closing (4) the store still counts as open
// until a store close (2) follows. CheckClose is true while there is no closing to rely on, and
// also when this terminal sold something later than the closing. A sale in the closing second is
// not later, one a second after it is. An opening on the day before still makes the store open if
// nothing closed it.
const TDayCase kDayCases[] = {
    {"no session row", {}, {}, false, false, true},
    {"1 opening float", {{"20130502", 1, "1"}}, {}, true, false, true},
    {"4 closing, no sale after it", {{"20130502", 1, "1"}, {"20130502", 2, "4"}}, {{-60}, {0}}, true, true, false},
    {"4 closing, a sale one second after it", {{"20130502", 1, "1"}, {"20130502", 2, "4"}}, {{1}}, true, true, true},
    {"4 closing, a later sale of another terminal", {{"20130502", 1, "1"}, {"20130502", 2, "4"}}, {{30, "98"}}, true,
     true, false},
    {"3 closing cancelled", {{"20130502", 1, "1"}, {"20130502", 2, "4"}, {"20130502", 3, "3"}}, {}, true, false, false},
    {"3 over the opening alone", {{"20130502", 1, "1"}, {"20130502", 2, "3"}}, {}, true, false, true},
    {"5 middle settlement of an open day", {{"20130502", 1, "1"}, {"20130502", 2, "5"}}, {}, true, false, true},
    {"5 alone", {{"20130502", 1, "5"}}, {}, false, false, true},
    {"2 store closed", {{"20130502", 1, "1"}, {"20130502", 2, "4"}, {"20130502", 3, "2"}}, {}, false, false, true},
    {"day left open on the day before", {{"20130501", 1, "1"}}, {}, true, false, true},
    {"day before closed", {{"20130501", 1, "1"}, {"20130501", 2, "4"}, {"20130501", 3, "2"}}, {}, false, false, true},
    {"closing of another terminal", {{"20130502", 1, "1", "98"}, {"20130502", 2, "4", "98"}}, {}, false, false, true},
};

class BusinessDayState : public BusinessDayTest {
protected:
    // Replaces all sessions and sales of one database with those of the case. Sessions are stamped
    // kClosing plus seq - 2 seconds, so a closing with seq 2 falls exactly on 18:00:00, the
    // opening before it on 17:59:59 and a row with seq 3 on 18:00:01. The sale offsets of the
    // cases count from that same moment.
    void Fill(TPath path, const TDayCase& c)
    {
        QSqlDatabase db = PathDb(path);
        Exec(db, QStringLiteral("DELETE FROM F4600"));
        Exec(db, QStringLiteral("DELETE FROM F4100"));
        for (const TSession& s : c.sessions)
            AddSession(db, QString::fromLatin1(s.date), s.seq, QString::fromLatin1(s.kind),
                       kClosing.addSecs(s.seq - 2), QString::fromLatin1(s.terminal));
        // Sales are numbered from 1 within the case, which keeps the bill numbers of one day
        // apart.
        int number = 0;
        for (const TSale& s : c.sales)
            AddSale(db, ++number, kClosing.addSecs(s.secondsAfterClosing), QString::fromLatin1(s.terminal));
    }
};

TEST_P(BusinessDayState, TheKindOfTheSessionRowDecidesTheDay)
{
    for (TPath path : {TPath::HeadOffice, TPath::Local}) {
        for (const TDayCase& c : kDayCases) {
            SCOPED_TRACE(std::string(PathName(path)) + ": " + c.name);
            UsePath(path);
            Fill(path, c);
            // The other database is emptied, so an answer from the wrong one shows.
            Exec(PathDb(path == TPath::HeadOffice ? TPath::Local : TPath::HeadOffice), QStringLiteral("DELETE FROM F4600"));
            EXPECT_EQ(DM->lf_isopenstore(), c.open);
            EXPECT_EQ(DM->lf_ismagamstore(), c.magam);
            EXPECT_EQ(DM->CheckClose(QChar()), c.checkClose);
        }
    }
    // A failed call answers false just like a closed day, so an empty error list is what proves
    // that the false answers were really read from the rows.
    for (const QString& line : LogLines())
        EXPECT_FALSE(line.contains(QStringLiteral("Error:"))) << line.toStdString();
}

TEST_P(BusinessDayState, WorkingLocallyAsksTheLocalDatabaseAlthoughTheHeadOfficeAnswers)
{
    // The head office holds an opening and a closing, the local database nothing. Each answer
    // below therefore differs from the one the head office would give, except where both agree
    // that no sale followed.
    AddSession(HeadDb(), DayText(), 1, QStringLiteral("1"), kClosing);
    AddSession(HeadDb(), DayText(), 2, QStringLiteral("4"), kClosing);
    UsePath(TPath::Local);
    EXPECT_FALSE(DM->lf_isopenstore());
    EXPECT_FALSE(DM->lf_ismagamstore());
    EXPECT_TRUE(DM->CheckClose(QChar()));
    ASSERT_TRUE(DM->StartCash(Currency(30000), QChar(1)));
    ASSERT_TRUE(DM->CloseCash());
    // The local opening and the local store close make two rows; the two at the head office are
    // the ones written above and must not grow.
    EXPECT_EQ(Scalar(LocalDb(), QStringLiteral("SELECT COUNT(*) FROM F4600")).toInt(), 2);
    EXPECT_EQ(Scalar(HeadDb(), QStringLiteral("SELECT COUNT(*) FROM F4600")).toInt(), 2);

    // Online again: the head office's rows count.
    UsePath(TPath::HeadOffice);
    EXPECT_TRUE(DM->lf_isopenstore());
    EXPECT_TRUE(DM->lf_ismagamstore());
}

TEST_P(BusinessDayState, LocalCallsLeaveTheirTraceInTheLog)
{
    UsePath(TPath::Local);
    DM->lf_isopenstore();
    DM->lf_ismagamstore();
    DM->CheckClose(QChar());
    // The exact texts in the order of the calls, including the leading space of the first.
    // LogLines cuts off only the time stamp.
    EXPECT_EQ(LogLines(), (QStringList{QStringLiteral(" asp_SettleCloseCHK  :9999,9999,99,20130502"),
                                       QStringLiteral("asp_F4600_magam  :9999,9999,99,20130502"),
                                       QStringLiteral("폐점  :9999,9999,99,20130502")}));
}

TEST_P(BusinessDayState, AnUnreachableHeadOfficeMakesEveryAnswerFalseAndLogsIt)
{
    // The local opening alone would answer that the store is open. The false below shows that
    // lf_isopenstore and CheckClose do not turn to the local database when the head office fails.
    AddSession(LocalDb(), DayText(), 1, QStringLiteral("1"), kClosing);
    StopHeadOffice();
    UsePath(TPath::HeadOffice);
    EXPECT_FALSE(DM->lf_isopenstore());
    EXPECT_FALSE(DM->CheckClose(QChar()));
    EXPECT_FALSE(DM->StartCash(Currency(1000), QChar(1)));
    EXPECT_FALSE(DM->CloseCash());
    const QStringList lines = LogLines();
    // Four failures, one for each call, and then the trace of CloseCash, which is written after
    // its error and although nothing was closed.
    ASSERT_EQ(lines.size(), 5) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("TDM.lf_isopenstore Error:")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("TDM.CheckClose Error:")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("TDM.StartCash Error:")));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("TDM.CloseCash Error:")));
    EXPECT_EQ(lines[4], QStringLiteral(" asp_SettleCloseCHK  :9999,9999,99,20130502,KIM01,F201_Main"));
    // Nothing was written anywhere.
    EXPECT_EQ(Scalar(LocalDb(), QStringLiteral("SELECT COUNT(*) FROM F4600")).toInt(), 1);
}

// When the day-state procedure fails, the local copy answers for this
// terminal and business date only, from its latest session row.
TEST_P(BusinessDayState, ClosingCheckFallsBackToTheTerminalsOwnLocalRows)
{
    // The expected value is the answer of lf_ismagamstore taken from the local rows alone.
    struct Case {
        const char* name;
        std::vector<TSession> sessions;
        bool magam;
    };
    // Each case tempts a read that filters too little. The closing of terminal 01 is inserted
    // first, so it would win if the terminal were ignored; the closing of the day before has seq 2
    // against today's 1, so it would win if the date were ignored. A store close after the closing
    // turns the answer to false, a middle settlement after it does not.
    const Case cases[] = {
        {"closing of this day", {{"20130502", 1, "1"}, {"20130502", 2, "4"}}, true},
        {"no rows", {}, false},
        {"closing of another terminal first in the table", {{"20130502", 1, "4", "01"}, {"20130502", 1, "1"}}, false},
        {"closing of another day", {{"20130501", 2, "4"}, {"20130502", 1, "1"}}, false},
        {"store closed after the closing", {{"20130502", 1, "1"}, {"20130502", 2, "4"}, {"20130502", 3, "2"}}, false},
        {"middle settlement after the closing", {{"20130502", 1, "4"}, {"20130502", 2, "5"}}, true},
    };
    // Stopped once for all cases; the path stays at the head office, so every call fails there
    // first and then falls back.
    StopHeadOffice();
    UsePath(TPath::HeadOffice);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(LocalDb(), QStringLiteral("DELETE FROM F4600"));
        for (const TSession& s : c.sessions)
            AddSession(LocalDb(), QString::fromLatin1(s.date), s.seq, QString::fromLatin1(s.kind), kClosing,
                       QString::fromLatin1(s.terminal));
        ClearLog();
        EXPECT_EQ(DM->lf_ismagamstore(), c.magam);
        const QStringList lines = LogLines();
        // One line only: the failed call is logged, the fallback that succeeds adds nothing.
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("TDM.lf_ismagamstore Error:")));
    }

    // Both reads failing: false, and both failures are logged.
    Exec(LocalDb(), QStringLiteral("DROP TABLE F4600"));
    ClearLog();
    EXPECT_FALSE(DM->lf_ismagamstore());
    EXPECT_EQ(LogLines().filter(QStringLiteral("TDM.lf_ismagamstore Error:")).size(), 2);
}

TEST_P(BusinessDayState, CloseCheckTreatsAClosingWithoutItsTimeAsBeforeEverySale)
{
    for (TPath path : {TPath::HeadOffice, TPath::Local}) {
        SCOPED_TRACE(PathName(path));
        UsePath(path);
        // Written without a time, so PLLADT is NULL and there is nothing to compare a sale with.
        AddSession(PathDb(path), DayText(), 1, QStringLiteral("4"));
        EXPECT_FALSE(DM->CheckClose(QChar()));
        // The sale lies on the day before the closing's date, and still counts as later than a
        // closing that has no time.
        AddSale(PathDb(path), 1, QDateTime(QDate(2013, 5, 1), QTime(8, 0)));
        EXPECT_TRUE(DM->CheckClose(QChar()));
    }
    // A missing time is an ordinary case and must not be reported as an error.
    EXPECT_TRUE(LogLines().filter(QStringLiteral("Error:")).isEmpty());
}

// ---------------------------------------------------------------------------

class CashSession : public BusinessDayTest {
protected:
    // The default condition holds for every row, so a call without one counts the whole table.
    static int Rows(QSqlDatabase db, const QString& where = QStringLiteral("1 = 1"))
    {
        return Scalar(db, QStringLiteral("SELECT COUNT(*) FROM F4600 WHERE ") + where).toInt();
    }
};

TEST_P(CashSession, TheOpeningFloatIsRecordedReadBackAndCorrected)
{
    for (TPath path : {TPath::HeadOffice, TPath::Local}) {
        SCOPED_TRACE(PathName(path));
        UsePath(path);
        QSqlDatabase db = PathDb(path);

        TRowSet row;
        // The second argument chooses the action by character code, not by digit: QChar(0) only
        // reads, QChar(1) records. With nothing recorded, reading answers false, leaves the row
        // set empty and inserts nothing.
        EXPECT_FALSE(DM->StartCash(Currency(0), QChar(0), &row)) << "nothing recorded yet";
        EXPECT_TRUE(row.IsEmpty());
        EXPECT_EQ(Rows(db), 0);
        EXPECT_FALSE(DM->lf_isopenstore());

        // The row that comes back is the recorded one, so amount and kind can be checked without a
        // second call.
        ASSERT_TRUE(DM->StartCash(Currency(50000), QChar(1), &row));
        EXPECT_EQ(row.FieldByName(QStringLiteral("PLYAMT")).AsCurrency(), Currency(50000));
        EXPECT_EQ(row.FieldByName(QStringLiteral("PLMAGU")).AsString(), QStringLiteral("1"));
        EXPECT_TRUE(DM->lf_isopenstore());
        EXPECT_FALSE(DM->lf_ismagamstore());

        // The time of the fixture's fake clock. The milliseconds are part of the comparison, so
        // they have to survive the way through the database and back.
        const QDateTime now(Day(), QTime(10, 20, 30, 456));
        EXPECT_EQ(row.FieldByName(QStringLiteral("PLCLST")).AsDateTime(), now);
        EXPECT_EQ(row.FieldByName(QStringLiteral("PLLADT")).AsDateTime(), now);
        // The closing time stays NULL as long as the session is open; the later tests use it to
        // tell ended sessions from running ones.
        EXPECT_TRUE(row.FieldByName(QStringLiteral("PLCLED")).IsNull());
        EXPECT_EQ(row.FieldByName(QStringLiteral("PLWORK")).AsString(), QStringLiteral("KIM01"));
        // These columns are read from the table itself, on the test's own connection, to see the
        // key and the date parts as stored.
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT PLCMCD, PLBUUT, PLPOID, PLDATE, PLSEQ, PLYEAR, PLMONTH, PLSTTM, "
                                          "PLPGID FROM F4600")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("9999"));
        EXPECT_EQ(q.value(1).toString(), QStringLiteral("9999"));
        EXPECT_EQ(q.value(2).toString(), QStringLiteral("99"));
        EXPECT_EQ(q.value(3).toString(), DayText());
        EXPECT_EQ(q.value(4).toInt(), 1);
        EXPECT_EQ(q.value(5).toString(), QStringLiteral("2013"));
        EXPECT_EQ(q.value(6).toString(), QStringLiteral("201305"));
        // The clock's 10:20:30 as hhmmss, without the milliseconds.
        EXPECT_EQ(q.value(7).toString(), QStringLiteral("102030"));
        EXPECT_EQ(q.value(8).toString(), QStringLiteral("F609_StartCash"));
        // Ends the open SELECT before the next calls work on the same table; an unfinished read
        // can hold a lock in SQLite.
        q.finish();

        // Reading back writes nothing.
        ASSERT_TRUE(DM->StartCash(Currency(0), QChar(0), &row));
        EXPECT_EQ(row.FieldByName(QStringLiteral("PLYAMT")).AsCurrency(), Currency(50000));
        EXPECT_EQ(Rows(db), 1);

        // Recording again corrects the open day's float.
        ASSERT_TRUE(DM->StartCash(Currency::fromRaw(700005000), QChar(1), &row));
        EXPECT_EQ(row.FieldByName(QStringLiteral("PLYAMT")).AsCurrency(), Currency::fromRaw(700005000));
        EXPECT_EQ(Rows(db), 1);
        EXPECT_EQ(Scalar(db, QStringLiteral("SELECT PLSTTM FROM F4600")).toString(), QStringLiteral("102030"));
    }
    for (const QString& line : LogLines())
        EXPECT_FALSE(line.contains(QStringLiteral("Error:"))) << line.toStdString();
}

TEST_P(CashSession, ClosingTheStoreEndsTheDayAndAnOpeningStartsANewSession)
{
    for (TPath path : {TPath::HeadOffice, TPath::Local}) {
        SCOPED_TRACE(PathName(path));
        UsePath(path);
        QSqlDatabase db = PathDb(path);
        ASSERT_TRUE(DM->StartCash(Currency(50000), QChar(1)));
        // The closing is written by hand as seq 2, after the opening with seq 1. No sale follows
        // it, so CheckClose is false.
        AddSession(db, DayText(), 2, QStringLiteral("4"), Home().clock.time);
        EXPECT_TRUE(DM->lf_ismagamstore());
        EXPECT_FALSE(DM->CheckClose(QChar()));
        // Has to be checked here, because ClearLog below drops these lines.
        EXPECT_TRUE(LogLines().filter(QStringLiteral("Error:")).isEmpty());

        // Ten minutes later by the fake clock, 10:30:30, so the end time 103030 can be told from
        // the start time 102030.
        Home().clock.time = Home().clock.time.addSecs(600);
        ClearLog();
        ASSERT_TRUE(DM->CloseCash());
        EXPECT_EQ(LogLines(), QStringList{QStringLiteral(" asp_SettleCloseCHK  :9999,9999,99,20130502,KIM01,F201_Main")});
        EXPECT_FALSE(DM->lf_isopenstore());
        EXPECT_FALSE(DM->lf_ismagamstore());
        // The store close adds its own row of kind 2 with the next number, 3, and with the user
        // and the program that closed.
        EXPECT_EQ(Rows(db, QStringLiteral("PLMAGU = '2' AND PLSEQ = 3 AND PLWORK = 'KIM01' AND PLPGID = 'F201_Main' "
                                          "AND PLEDTM = '103030' AND PLCLED IS NOT NULL")),
                  1);
        // The opening row is ended too and gets the same end time; its kind stays 1.
        EXPECT_EQ(Rows(db, QStringLiteral("PLMAGU = '1' AND PLEDTM = '103030' AND PLCLED IS NOT NULL")), 1);

        // A second close records nothing new.
        ASSERT_TRUE(DM->CloseCash());
        EXPECT_EQ(Rows(db), 3);

        // The closed day's float reads back; opening again makes a new session.
        TRowSet row;
        ASSERT_TRUE(DM->StartCash(Currency(0), QChar(0), &row));
        EXPECT_EQ(row.FieldByName(QStringLiteral("PLYAMT")).AsCurrency(), Currency(50000));
        EXPECT_EQ(Rows(db), 3);
        // Unlike the correction of an open day, recording after the store close inserts a row,
        // with seq 4 and no closing time. The old closing no longer counts for this session, so
        // CheckClose is true again.
        ASSERT_TRUE(DM->StartCash(Currency(20000), QChar(1), &row));
        EXPECT_EQ(row.FieldByName(QStringLiteral("PLSEQ")).AsInteger(), 4);
        EXPECT_EQ(row.FieldByName(QStringLiteral("PLYAMT")).AsCurrency(), Currency(20000));
        EXPECT_TRUE(row.FieldByName(QStringLiteral("PLCLED")).IsNull());
        EXPECT_TRUE(DM->lf_isopenstore());
        EXPECT_TRUE(DM->CheckClose(QChar()));
        // Puts the clock back, so that the second path starts at 10:20:30 again and meets the same
        // expected times.
        Home().clock.time = Home().clock.time.addSecs(-600);
    }
}

TEST_P(CashSession, EachTerminalAndDateKeepsItsOwnSession)
{
    for (TPath path : {TPath::HeadOffice, TPath::Local}) {
        SCOPED_TRACE(PathName(path));
        UsePath(path);
        QSqlDatabase db = PathDb(path);
        AddSession(db, DayText(), 1, QStringLiteral("1"), {}, QStringLiteral("98"));
        // The high seq of the day before shows that numbering starts afresh for each date: the new
        // session must get 1, not 8.
        AddSession(db, QStringLiteral("20130501"), 7, QStringLiteral("1"));
        ASSERT_TRUE(DM->StartCash(Currency(10000), QChar(1)));
        EXPECT_EQ(Rows(db, QStringLiteral("PLPOID = '99' AND PLDATE = '20130502' AND PLSEQ = 1 AND PLYAMT = 10000")), 1);
        ASSERT_TRUE(DM->CloseCash());
        // Two ended rows, the opening and the store close of terminal 99 on this date. The rows of
        // the other terminal and the other day must keep their NULL, as the next two checks show.
        EXPECT_EQ(Rows(db, QStringLiteral("PLCLED IS NOT NULL")), 2);
        EXPECT_EQ(Rows(db, QStringLiteral("PLPOID = '98' AND PLCLED IS NULL")), 1);
        EXPECT_EQ(Rows(db, QStringLiteral("PLDATE = '20130501' AND PLCLED IS NULL")), 1);
    }
}

// ---------------------------------------------------------------------------

class OpenOrderTables : public BusinessDayTest {
protected:
    // The tables that the store close empties. The ones it must keep are named in the test itself.
    static constexpr const char* kTables[] = {"TBLMST", "TBLDTL", "TBLSST", "TBLMMO", "TBLORD", "TBLDCM", "TBLSTC"};

    void SetUp() override
    {
        // The base opens the local database and creates its tables, so it has to run first. If it
        // was skipped or failed, only its own SetUp has returned, and the check below keeps the
        // inserts from running without a database.
        BusinessDayTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QSqlDatabase db = LocalDb();
        // Two rows in every table, for tables 1 and 2, so that a delete which catches only one of
        // them shows in the counts.
        for (int table = 1; table <= 2; ++table) {
            Exec(db, QStringLiteral("INSERT INTO TBLMST (FL_NO, TBL_NO, POS_NO) VALUES (1, ?, '99')"), {table});
            Exec(db, QStringLiteral("INSERT INTO TBLDTL (FL_NO, TBL_NO, POS_NO, ITEM_IDX) VALUES (1, ?, '99', 1)"), {table});
            Exec(db, QStringLiteral("INSERT INTO TBLSST (FL_NO, TBL_NO, POS_NO, SEQ) VALUES (1, ?, '99', 1)"), {table});
            Exec(db, QStringLiteral("INSERT INTO TBLMMO (FL_NO, TBL_NO, POS_NO, SEQ) VALUES (1, ?, '99', 1)"), {table});
            Exec(db, QStringLiteral("INSERT INTO TBLORD (FL_NO, TBL_NO, POS_NO) VALUES (1, ?, '99')"), {table});
            Exec(db, QStringLiteral("INSERT INTO TBLDCM (FL_NO, TBL_NO, POS_NO, SEQ) VALUES (1, ?, '99', 1)"), {table});
            // This table is keyed by item and not by table, so the loop number becomes an item
            // code: 000001 and 000002.
            Exec(db, QStringLiteral("INSERT INTO TBLSTC (ITMCD, ATYPE, ACOUNT) VALUES (?, 1, 3)"),
                 {QStringLiteral("00000%1").arg(table)});
            Exec(db, QStringLiteral("INSERT INTO TBLSALELIST (SALE_DATE, FL_NO, TBL_NO, BILL_SEQ, POS_NO) "
                                    "VALUES ('20130502', 1, ?, 1, '99')"),
                 {table});
            Exec(db, QStringLiteral("INSERT INTO TBLMST_BACKUP (FL_NO, TBL_NO, POS_NO) VALUES (1, ?, '99')"), {table});
            Exec(db, QStringLiteral("INSERT INTO TBLCNF (FL_NO, TBL_NO) VALUES (1, ?)"), {table});
        }
        // Counter 001 exists already and only gets a value other than 0, so that its reset can be
        // seen. Counter 002 is added as one that must keep its value.
        Exec(db, QStringLiteral("UPDATE TBLCNT SET TCNUMB = 57 WHERE TCCODE = '001'"));
        Exec(db, QStringLiteral("INSERT INTO TBLCNT (TCCODE, TCNUMB) VALUES ('002', 9)"));
        ClearLog();
    }

    static int Count(const QString& table)
    {
        return Scalar(LocalDb(), QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }
    static int Counter(const char* code)
    {
        return Scalar(LocalDb(), QStringLiteral("SELECT TCNUMB FROM TBLCNT WHERE TCCODE = ?"), {QString::fromLatin1(code)}).toInt();
    }
    // Everything is as SetUp left it.
    static void ExpectUntouched()
    {
        // Compares with the numbers from SetUp: two rows in each table that would be emptied, and
        // both counters.
        for (const char* table : kTables)
            EXPECT_EQ(Count(QString::fromLatin1(table)), 2) << table;
        EXPECT_EQ(Counter("001"), 57);
        EXPECT_EQ(Counter("002"), 9);
    }
};

TEST_P(OpenOrderTables, TheStoreCloseEmptiesTheOpenOrdersAndResetsTheOrderNumber)
{
    // Online on purpose: the open orders live in the local database, and the path must not lead
    // the call away from it.
    UsePath(TPath::HeadOffice);   // the local database whatever the online state
    ASSERT_TRUE(DM->ClearAllLcTbls());
    for (const char* table : kTables)
        EXPECT_EQ(Count(QString::fromLatin1(table)), 0) << table;
    EXPECT_EQ(Counter("001"), 0);
    EXPECT_EQ(Counter("002"), 9);
    // Two rows still in each: past sales, the backup and the table layout are not open orders and
    // outlive the store close.
    for (const char* kept : {"TBLSALELIST", "TBLMST_BACKUP", "TBLCNF"})
        EXPECT_EQ(Count(QString::fromLatin1(kept)), 2) << kept;
    // A run that succeeds writes nothing to the log.
    EXPECT_TRUE(LogLines().isEmpty());
}

TEST_P(OpenOrderTables, AFailureKeepsEveryTableAsItWasAndNamesTheTable)
{
    struct Case {
        const char* dropped;
        const char* logLine;
    };
    // One failure among the deletes and one at the reset of the counter. In both cases the work is
    // undone as a whole, so deletes that had already gone through must not remain.
    const Case cases[] = {
        {"TBLORD", "TDM.ClearAllLcTbls/local table:tblord delete Error:"},
        {"TBLCNT", "TDM.ClearAllLcTbls/local table:tblcnt 0 update Error:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dropped);
        // Renaming makes the statement fail like a missing table but keeps the rows, so they can
        // be counted once the name is back. Both places of %1 take the same table name.
        Exec(LocalDb(), QStringLiteral("ALTER TABLE %1 RENAME TO %1_AWAY").arg(QLatin1String(c.dropped)));
        ClearLog();
        EXPECT_FALSE(DM->ClearAllLcTbls());
        const QStringList lines = LogLines();
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines[0].startsWith(QLatin1String(c.logLine))) << lines[0].toStdString();
        EXPECT_GT(lines[0].size(), int(strlen(c.logLine))) << "the database's message follows";
        // The name has to be restored before ExpectUntouched, which counts the rows of this table
        // too.
        Exec(LocalDb(), QStringLiteral("ALTER TABLE %1_AWAY RENAME TO %1").arg(QLatin1String(c.dropped)));
        ExpectUntouched();
    }
    // The connection is usable again afterwards.
    EXPECT_TRUE(DM->ClearAllLcTbls());
}

TEST_P(OpenOrderTables, NoLocalDatabaseIsAFailure)
{
    // Takes the connection away by its name. The call must then report the closed database in a
    // single line instead of failing at each table.
    CloseDatabase(QLatin1String(kLocalConnectionName));
    EXPECT_FALSE(DM->ClearAllLcTbls());
    EXPECT_EQ(LogLines(), QStringList{QStringLiteral("TDM.ClearAllLcTbls Error:the local database is not open")});
}

// ---------------------------------------------------------------------------

// The main menu's list of unsettled past days comes from two local twins.
class UnsettledDays : public BusinessDayTest {
protected:
    // One payment line of a sale: sale and seq together tell the lines apart, so a sale can be
    // paid in several parts.
    static void AddPayment(const QString& date, int sale, int seq, const QString& kind, int amount,
                           const QString& terminal = QStringLiteral("99"))
    {
        Exec(LocalDb(),
             QStringLiteral("INSERT INTO F4102 (SSCMCD, SSBUUT, SSPOID, SSDATE, SSNUMB, SSSEQ, SSKYTY, SSAMT) "
                            "VALUES ('9999', '9999', ?, ?, ?, ?, ?, ?)"),
             {terminal, date, sale, seq, kind, amount});
    }
};

TEST_P(UnsettledDays, PastDaysWithoutAClosingAreListedWithTheirPayments)
{
    QSqlDatabase db = LocalDb();
    // Each character of kinds becomes one session row, numbered by its position: 142 gives an
    // opening with seq 1, a closing with seq 2 and a store close with seq 3.
    const struct {
        const char* date;
        const char* kinds;
    } days[] = {
        {"20130427", "142"},   // closed
        {"20130428", "15"},    // open, a middle settlement
        {"20130429", "143"},   // closing cancelled
        {"20130430", "14"},    // settled
        {"20130502", "1"},     // the business date itself
    };
    for (const auto& d : days)
        for (int i = 0; d.kinds[i]; ++i)
            AddSession(db, QString::fromLatin1(d.date), i + 1, QString(QLatin1Char(d.kinds[i])));
    // An open past day of terminal 98, which must not appear in the list of terminal 99.
    AddSession(db, QStringLiteral("20130426"), 1, QStringLiteral("1"), {}, QStringLiteral("98"));
    // Kinds 001, 002 and 016 add up as cash: 10000 - 2000 + 5000 + 500 = 13500. Kind 003 is card:
    // 15000 + 4500 = 19500. Sale 4 is paid with both and so appears in both sums. The 7777 of
    // terminal 98 must stay out.
    AddPayment(QStringLiteral("20130428"), 1, 1, QStringLiteral("001"), 10000);
    AddPayment(QStringLiteral("20130428"), 1, 2, QStringLiteral("016"), -2000);
    AddPayment(QStringLiteral("20130428"), 2, 1, QStringLiteral("002"), 5000);
    AddPayment(QStringLiteral("20130428"), 3, 1, QStringLiteral("003"), 15000);
    AddPayment(QStringLiteral("20130428"), 4, 1, QStringLiteral("003"), 4500);
    AddPayment(QStringLiteral("20130428"), 4, 2, QStringLiteral("001"), 500);
    AddPayment(QStringLiteral("20130428"), 5, 1, QStringLiteral("001"), 7777, QStringLiteral("98"));

    UsePath(TPath::HeadOffice);   // both are local procedures
    const TProcParams check{Param("@A_PLCMCD", "9999"), Param("@A_PLBUUT", "9999"), Param("@A_PLPOID", "99"),
                            Param("@A_PLDATE", DayText())};
    // Two days are left: the 28th, which has no closing, and the 29th, whose closing was
    // cancelled. The 27th and the 30th have one that stands, and the 2nd of May is open but is the
    // date passed in.
    const TRowSet due = DM->LocalProc(QStringLiteral("GP_Select_SettleCloseCHK_local;1"), check);
    ASSERT_EQ(due.RowCount(), 2);
    EXPECT_EQ(due.Value(0, QStringLiteral("PLDATE")).toString(), QStringLiteral("20130428"));
    EXPECT_EQ(due.Value(1, QStringLiteral("PLDATE")).toString(), QStringLiteral("20130429"));

    const TProcParams list{Param("@a_CMCD", "9999"), Param("@a_BUUT", "9999"), Param("@a_POID", "99"),
                           Param("@a_pldate", DayText())};
    // The second procedure must name the same two days in the same order, with their payments
    // added up.
    TRowSet days2 = DM->LocalProc(QStringLiteral("GP_SELECT_MiMagam_local;1"), list);
    ASSERT_EQ(days2.RowCount(), 2);
    EXPECT_EQ(days2.FieldByName(QStringLiteral("DATE")).AsString(), QStringLiteral("20130428"));
    // Four cash lines, but they belong to the three sales 1, 2 and 4.
    EXPECT_EQ(days2.FieldByName(QStringLiteral("CASH_CNT")).AsInteger(), 3);
    EXPECT_EQ(days2.FieldByName(QStringLiteral("CASH")).AsCurrency(), Currency(13500));
    EXPECT_EQ(days2.FieldByName(QStringLiteral("CARD_CNT")).AsInteger(), 2);
    EXPECT_EQ(days2.FieldByName(QStringLiteral("CARD")).AsCurrency(), Currency(19500));
    EXPECT_EQ(days2.FieldByName(QStringLiteral("SUMAMT")).AsCurrency(), Currency(33000));
    // The 29th has no payments at all; it is listed all the same, with zeros.
    days2.Next();
    EXPECT_EQ(days2.FieldByName(QStringLiteral("DATE")).AsString(), QStringLiteral("20130429"));
    EXPECT_EQ(days2.FieldByName(QStringLiteral("CASH_CNT")).AsInteger(), 0);
    EXPECT_EQ(days2.FieldByName(QStringLiteral("SUMAMT")).AsCurrency(), Currency(0));

    // Settling the days empties the list.
    AddSession(db, QStringLiteral("20130428"), 3, QStringLiteral("4"));
    AddSession(db, QStringLiteral("20130429"), 4, QStringLiteral("4"));
    EXPECT_TRUE(DM->LocalProc(QStringLiteral("GP_Select_SettleCloseCHK_local;1"), check).IsEmpty());
    EXPECT_TRUE(DM->LocalProc(QStringLiteral("GP_SELECT_MiMagam_local;1"), list).IsEmpty());
}

// Makes the TEST_P cases above run, each suite on the database engines of DatabaseTest.
KV_DATABASE_TEST_SUITE(BusinessDayState);
KV_DATABASE_TEST_SUITE(CashSession);
KV_DATABASE_TEST_SUITE(OpenOrderTables);
KV_DATABASE_TEST_SUITE(UnsettledDays);

} // namespace
