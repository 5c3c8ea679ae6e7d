/*
 * Runs stored-procedure scripts, native procedures and free queries through ProcedureRunner on a
 * real database and checks rows, errors and what stays in the table. The fixture opens the
 * connection first, then builds a runner over a temporary script folder, creates table f4600 and
 * writes the script that opens a session. Tests add scripts or register natives, go through Call
 * or Query, and read the table back to see whether a transaction was kept or undone. The few
 * differences between PostgreSQL and SQLite are chosen with IsPostgres().
 */
#include "platform/ProcedureRunner.h"

#include "support/TestDatabase.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The four-column primary key is what tests use to make a statement fail: a second row with the
// same plseq is refused. The nullable columns give the parameter types somewhere to go.
const char* const Schema = R"(
CREATE TABLE f4600 (
  plcmcd VARCHAR(4) NOT NULL,
  plbuut VARCHAR(4) NOT NULL,
  plpoid VARCHAR(2) NOT NULL,
  plseq INTEGER NOT NULL,
  plmagu VARCHAR(1),
  plyamt NUMERIC(19,4),
  plrate DOUBLE PRECISION,
  plflag SMALLINT,
  plladt TIMESTAMP,
  plmemo VARCHAR(40),
  PRIMARY KEY (plcmcd, plbuut, plpoid, plseq)
))";

// Opens a session of a terminal, as the day procedures do.
const char* const OpenSession = R"(
INSERT INTO f4600 (plcmcd, plbuut, plpoid, plseq, plmagu, plyamt)
VALUES (:PLCMCD, :PLBUUT, :PLPOID, :PLSEQ, :PLMAGU, :PLYAMT);
SELECT plcmcd, plseq, plmagu, plyamt FROM f4600
WHERE plcmcd = :PLCMCD AND plbuut = :PLBUUT AND plpoid = :PLPOID
ORDER BY plseq)";

class ProcedureRunnerTest : public DatabaseTest {
protected:
    // The base class comes first because the runner needs its connection.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it has to
        // be checked again here before the connection is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(scripts_.isValid());
        runner_ = std::make_unique<ProcedureRunner>(Connection(), ScriptFolder(scripts_.path()));
        runner_->Query(Schema, {}, false);
        WriteScript("GP_INSERT_F4600_OPEN_local.sql", OpenSession);
    }

    // Also runs after a SetUp that returned early; resetting an empty pointer does nothing.
    void TearDown() override
    {
        runner_.reset();   // before its connection is closed
        DatabaseTest::TearDown();
    }

    // Replaces an existing script of that name. The file is closed, and its text flushed, when f
    // goes out of scope, so a Call right after this sees the whole script. A failed open ends just
    // this helper, not the test.
    void WriteScript(const QString& fileName, const QString& text)
    {
        QFile f(scripts_.filePath(fileName));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }

    int CountRows()
    {
        return runner_->Query("SELECT COUNT(*) AS cnt FROM f4600", {}, true).FieldByName("cnt").AsInteger();
    }

    // Adds one session of a fixed terminal and returns that terminal's sessions so far, since the
    // script ends in a SELECT. After Open(1), Open(3) returns 2 rows. Repeating a seq breaks the
    // primary key and throws.
    TRowSet Open(int seq, const QString& magu = "1")
    {
        return runner_->Call("[GP_INSERT_F4600_OPEN_local]",
                             {Param("@PLCMCD", "C001"), Param("@PLBUUT", "B001"), Param("@PLPOID", "01"),
                              Param("@PLSEQ", seq), Param("@PLMAGU", magu), Param("@PLYAMT", Currency(50000))});
    }

    // GoogleTest makes a new fixture object for each test, so a test sees just the scripts it
    // wrote itself and the one from SetUp.
    QTemporaryDir scripts_;
    std::unique_ptr<ProcedureRunner> runner_;
};

TEST_P(ProcedureRunnerTest, CallerSpellingsOfAParameterAllMatch)
{
    Open(1);
    WriteScript("GP_SELECT_F4600_ISOPEN_local.sql",
                "SELECT plmagu FROM f4600 WHERE plcmcd = :A_CMCD AND plbuut = :A_BUUT AND plpoid = :a_poid");
    // The script mixes :A_CMCD and :a_poid, and the callers vary the leading @ and the case, so a
    // match has to disregard both.
    for (const QString prefix : {"@A_", "A_", "@a_", "a_"}) {
        const TRowSet rows = runner_->Call("GP_SELECT_F4600_ISOPEN_local",
                                           {Param(prefix + "CMCD", "C001"), Param(prefix + "buut", "B001"),
                                            Param(prefix + "POID", "01")});
        ASSERT_EQ(rows.RowCount(), 1) << prefix.toStdString();
        EXPECT_EQ(rows.FieldByName("PLMAGU").AsString(), "1");
    }
}

TEST_P(ProcedureRunnerTest, MissingParameterIsNullAndExtraOnesAreIgnored)
{
    // PLMAGU and PLYAMT are left out although the script names them; both columns allow NULL, so
    // the insert succeeds and shows what was bound.
    const TRowSet rows = runner_->Call("GP_INSERT_F4600_OPEN_local",
                                       {Param("@PLCMCD", "C001"), Param("@PLBUUT", "B001"), Param("@PLPOID", "01"),
                                        Param("@PLSEQ", 1), Param("@NOT_IN_SCRIPT", "x")});
    ASSERT_EQ(rows.RowCount(), 1);
    EXPECT_TRUE(rows.FieldByName("plmagu").IsNull());
    EXPECT_TRUE(rows.FieldByName("plyamt").IsNull());
}

TEST_P(ProcedureRunnerTest, NamesMatchWithBracketsNumberSuffixAndAnyCase)
{
    int seq = 0;
    for (const QString name : {"[GP_INSERT_F4600_OPEN_local]", "GP_INSERT_F4600_OPEN_local;1",
                                "gp_insert_f4600_open_LOCAL", " [GP_INSERT_F4600_OPEN_Local] ;1"}) {
        // Each spelling that reaches the script inserts one more row, so the row count must equal
        // seq: the third name returns 3 rows. A spelling that was not recognised would throw
        // instead.
        const TRowSet rows = runner_->Call(name, {Param("PLCMCD", "C001"), Param("PLBUUT", "B001"),
                                                  Param("PLPOID", "01"), Param("PLSEQ", ++seq)});
        EXPECT_EQ(rows.RowCount(), seq) << name.toStdString();
    }
    // Brackets and the number suffix go, and the rest becomes upper case, giving one key for the
    // spellings above.
    EXPECT_EQ(ProcedureRunner::NormaliseName("[gp_x_Local];1"), "GP_X_LOCAL");
}

TEST_P(ProcedureRunnerTest, StatementsSplitOutsideStringsNamesAndComments)
{
    // Semicolons stand in a line comment, a string with doubled quotes, a block comment and a
    // quoted column name. A split at one of them would leave broken SQL; the right split gives two
    // INSERTs and a SELECT. The -- inside the string must not start a comment either.
    WriteScript("GP_MEMO.sql", R"(
-- A memo; with semicolons in every place that is not code.
INSERT INTO f4600 (plcmcd, plbuut, plpoid, plseq, plmemo)
VALUES ('C001', 'B001', '01', 1, 'a;b ''quoted;'' -- no comment');
/* a block; comment */
INSERT INTO f4600 (plcmcd, plbuut, plpoid, plseq, plmemo) VALUES ('C001', 'B001', '01', 2, :MEMO);
SELECT plmemo AS "memo;text" FROM f4600 ORDER BY plseq;
)");
    // The bound text holds a semicolon and comment marks as well, and has to come back unchanged
    // as a value.
    const TRowSet rows = runner_->Call("GP_MEMO", {Param("@MEMO", "폐점; 정산 /* x */")});
    ASSERT_EQ(rows.RowCount(), 2);
    EXPECT_EQ(rows.Value(0, "memo;text").toString(), "a;b 'quoted;' -- no comment");
    EXPECT_EQ(rows.Value(1, "MEMO;TEXT").toString(), "폐점; 정산 /* x */");
}

TEST_P(ProcedureRunnerTest, ReturnsTheRowsOfTheLastStatementThatReturnsRows)
{
    Open(1);
    // Three statements: the closing UPDATE returns no rows, so the result is that of the second
    // SELECT, not the first and not an empty one.
    WriteScript("GP_LAST.sql", R"(
SELECT 'first' AS which;
SELECT plseq AS second FROM f4600 WHERE plseq = :SEQ;
UPDATE f4600 SET plmagu = '4' WHERE plseq = :SEQ)");
    const TRowSet rows = runner_->Call("GP_LAST", {Param("SEQ", 1)});
    EXPECT_EQ(rows.Columns(), QStringList{"second"});
    ASSERT_EQ(rows.RowCount(), 1);
    EXPECT_EQ(rows.FieldByName("SECOND").AsInteger(), 1);

    // A SELECT that finds nothing still counts as returning rows: its column plseq replaces the
    // earlier one, with no rows under it.
    WriteScript("GP_EMPTY_LAST.sql", "SELECT 1 AS one; SELECT plseq FROM f4600 WHERE plseq = 99");
    const TRowSet none = runner_->Call("GP_EMPTY_LAST", {});
    EXPECT_EQ(none.ColumnIndex("plseq"), 0);
    EXPECT_TRUE(none.IsEmpty());

    // With no statement that returns rows, even the column list is empty, which tells this case
    // from the one above.
    WriteScript("GP_NO_ROWS.sql", "UPDATE f4600 SET plmagu = '5'");
    const TRowSet nothing = runner_->Call("GP_NO_ROWS", {});
    EXPECT_TRUE(nothing.Columns().isEmpty());
    EXPECT_TRUE(nothing.IsEmpty());

    // RETURNING turns an UPDATE into a statement with rows, so the choice cannot rest on the word
    // SELECT.
    WriteScript("GP_RETURNING.sql", "UPDATE f4600 SET plmagu = '3' RETURNING plseq, plmagu");
    const TRowSet returned = runner_->Call("GP_RETURNING", {});
    ASSERT_EQ(returned.RowCount(), 1);
    EXPECT_EQ(returned.FieldByName("plmagu").AsString(), "3");
}

TEST_P(ProcedureRunnerTest, FailingStatementRollsBackTheWholeCall)
{
    Open(1);
    // The UPDATE and the first INSERT succeed and the second INSERT repeats its key. Afterwards
    // one row with plmagu '1' must remain, which shows that the earlier two statements were undone
    // too.
    WriteScript("GP_TWICE.sql", R"(
UPDATE f4600 SET plmagu = '4';
INSERT INTO f4600 (plcmcd, plbuut, plpoid, plseq) VALUES ('C001', 'B001', '01', 2);
INSERT INTO f4600 (plcmcd, plbuut, plpoid, plseq) VALUES ('C001', 'B001', '01', 2))");
    try {
        runner_->Call("[GP_TWICE]", {});
        // FAIL returns from the test rather than throwing, so the handler below does not swallow
        // it.
        FAIL() << "the duplicate key was not refused";
    } catch (const ProcedureError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("GP_TWICE: ")) << e.what();
    }
    EXPECT_EQ(CountRows(), 1);
    const TRowSet rows = runner_->Query("SELECT plmagu FROM f4600", {}, true);
    EXPECT_EQ(rows.FieldByName("plmagu").AsString(), "1");
    // The connection goes on working.
    EXPECT_EQ(Open(3).RowCount(), 2);
}

// A call prepares its statements once on the connection; the next calls of
// the procedure bind their own values, also after a call that failed half-way.
TEST_P(ProcedureRunnerTest, KeptStatementsBindEveryCallsOwnValues)
{
    EXPECT_EQ(Open(1, "1").RowCount(), 1);
    // Fails after the kept INSERT was given "2"; neither that value nor the failed state may reach
    // the next call.
    EXPECT_THROW(Open(1, "2"), ProcedureError);   // the same key again
    EXPECT_EQ(Open(2, "3").RowCount(), 2);
    ProcedureRunner copy = *runner_;   // shares what the runner keeps
    const TRowSet rows = copy.Call("GP_INSERT_F4600_OPEN_local",
                                   {Param("@PLCMCD", "C001"), Param("@PLBUUT", "B001"), Param("@PLPOID", "01"),
                                    Param("@PLSEQ", 4), Param("@PLMAGU", "4"), Param("@PLYAMT", Currency(1))});
    // Sequences 1, 2 and 4 are there. The refused call left no row, so "2" is absent from the
    // kinds below.
    ASSERT_EQ(rows.RowCount(), 3);
    QStringList kinds;
    // Walks a copy, because Next moves the cursor and rows is const.
    for (TRowSet r = rows; !r.Eof(); r.Next())
        kinds << r.FieldByName("plmagu").AsString();
    EXPECT_EQ(kinds, QStringList({"1", "3", "4"}));
}

// Scripts are kept between calls and read again when their file changes,
// even to a text of the same length; a script added later is found.
TEST_P(ProcedureRunnerTest, AChangedOrAddedScriptIsReadAgain)
{
    const QDateTime anHourAgo = QDateTime::currentDateTime().addSecs(-3600);
    // Sets the modification time by hand, as two writes in quick succession could otherwise carry
    // the same time. ReadWrite opens the file without emptying it, which WriteOnly alone would do.
    const auto age = [&](const QString& path, int minutes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(anHourAgo.addSecs(60 * minutes), QFileDevice::FileModificationTime));
    };
    WriteScript("GP_WHICH.sql", "SELECT 'one' AS which");
    age(scripts_.filePath("GP_WHICH.sql"), 0);
    EXPECT_EQ(runner_->Call("GP_WHICH", {}).FieldByName("which").AsString(), "one");
    // Asked again with the file untouched, so an unchanged script also gives the same answer on a
    // later call.
    EXPECT_EQ(runner_->Call("GP_WHICH", {}).FieldByName("which").AsString(), "one");
    WriteScript("GP_WHICH.sql", "SELECT 'two' AS which");
    // 'one' and 'two' have the same length, so the size gives nothing away; the time, one minute
    // later, is the sign of the change.
    age(scripts_.filePath("GP_WHICH.sql"), 1);
    EXPECT_EQ(runner_->Call("GP_WHICH", {}).FieldByName("which").AsString(), "two");
    // Written after the runner has already looked up scripts, so a list of the folder taken
    // earlier must not hide it.
    WriteScript("GP_LATER.sql", "SELECT 'later' AS which");
    EXPECT_EQ(runner_->Call("gp_later", {}).FieldByName("which").AsString(), "later");
}

TEST_P(ProcedureRunnerTest, MissingProcedureIsAnError)
{
    try {
        runner_->Call("[GP_SELECT_NOWHERE_local];1", {});
        FAIL() << "no error";
    } catch (const ProcedureError& e) {
        // The message drops brackets and suffix but keeps the caller's letter case, unlike
        // NormaliseName.
        EXPECT_STREQ(e.what(), "procedure not found: GP_SELECT_NOWHERE_local");
    }
    // A runner built without a script source must report an unknown name with the same kind of
    // error.
    EXPECT_THROW(ProcedureRunner(Connection(), nullptr).Call("GP_X", {}), ProcedureError);
}

TEST_P(ProcedureRunnerTest, NativeProcedureWinsAndRunsInTheCallsTransaction)
{
    // A script with the same name exists, so the value of source tells which of the two ran.
    WriteScript("GP_TEST_NATIVE.sql", "SELECT 'script' AS source");
    // The registration is static and outlasts this test, so other tests here register under
    // different names. The INSERT runs on the db handed in, which puts it in the transaction of
    // the call.
    ProcedureRunner::RegisterNative("GP_TEST_NATIVE", [](QSqlDatabase& db, const TProcParams& params) {
        RunStatements(db,
                      "INSERT INTO f4600 (plcmcd, plbuut, plpoid, plseq) VALUES ('C001', 'B001', '01', :SEQ)",
                      params, "GP_TEST_NATIVE");
        const int seq = params.value(0).value.toInt();
        // Thrown after the INSERT has run: with -1 the row is already written, and the unchanged
        // count below shows that the call took it back.
        if (seq < 0)
            throw std::runtime_error("negative sequence");
        return TRowSet({"source", "seq"}, {{QString("native"), seq}});
    });

    const TRowSet rows = runner_->Call("[gp_test_native];1", {Param("@SEQ", 7)});
    EXPECT_EQ(rows.FieldByName("source").AsString(), "native");
    EXPECT_EQ(rows.FieldByName("seq").AsInteger(), 7);
    EXPECT_EQ(CountRows(), 1);

    try {
        runner_->Call("GP_TEST_NATIVE", {Param("@SEQ", -1)});
        FAIL() << "no error";
    } catch (const ProcedureError& e) {
        // An ordinary std::exception from a native reaches the caller as a ProcedureError, with
        // the procedure's name in front.
        EXPECT_STREQ(e.what(), "GP_TEST_NATIVE: negative sequence");
    }
    EXPECT_EQ(CountRows(), 1);
}

TEST_P(ProcedureRunnerTest, OnlySelectScriptsAndNativesRegisteredSoReadOnly)
{
    WriteScript("GP_R_ONE.sql", "SELECT plseq FROM f4600");
    // A leading comment, a lower-case keyword, a semicolon inside a comment and a closing
    // semicolon must not make a pure reader look like a writer.
    WriteScript("GP_R_TWO.sql", "-- both\n  select plseq FROM f4600;\n/* ; */ SELECT 2 AS two;");
    // One statement that is not a SELECT is enough to make the whole script a writer.
    WriteScript("GP_W_MIXED.sql", "SELECT 1; DELETE FROM f4600");
    // Begins with the letters of SELECT but is another word, so the keyword must be matched whole.
    // The script is just classified, not run.
    WriteScript("GP_W_SELECTOR.sql", "SELECTOR");
    const NativeProcedure none = [](QSqlDatabase&, const TProcParams&) { return TRowSet(); };
    ProcedureRunner::RegisterNative("GP_TEST_NATIVE_READS", none, true);
    // Without the third argument a native counts as writing.
    ProcedureRunner::RegisterNative("GP_TEST_NATIVE_WRITES", none);
    // A name that is neither a script nor a native gives false here, where Call would throw.
    const std::pair<const char*, bool> cases[] = {
        {"GP_R_ONE", true},         {"[gp_r_two];1", true},       {"GP_W_MIXED", false},
        {"GP_W_SELECTOR", false},   {"GP_INSERT_F4600_OPEN_local", false},
        {"GP_TEST_NATIVE_READS", true}, {"GP_TEST_NATIVE_WRITES", false}, {"GP_NOWHERE", false},
    };
    for (const auto& [name, reads] : cases)
        EXPECT_EQ(runner_->ReadsOnly(name), reads) << name;
}

TEST_P(ProcedureRunnerTest, AReadingCallRunsBesideAnotherConnectionsWriteAndSeesOnlyWhatIsCommitted)
{
    WriteScript("GP_R_COUNT.sql", "SELECT COUNT(*) AS cnt FROM f4600");
    Open(1);
    QSqlDatabase other = Db().Open();
    QSqlQuery q(other);
    // IMMEDIATE takes SQLite's write lock at BEGIN, so the other connection holds it for certain
    // while the call below runs. That call must return 1, as the second row is not committed;
    // after the COMMIT it returns 2.
    ASSERT_TRUE(q.exec(IsPostgres() ? "BEGIN" : "BEGIN IMMEDIATE"));
    ASSERT_TRUE(q.exec("INSERT INTO f4600 (plcmcd, plbuut, plpoid, plseq) VALUES ('C001', 'B001', '01', 2)"));
    // A write lock taken by the call would wait for the other connection's.
    EXPECT_EQ(runner_->Call("GP_R_COUNT", {}).FieldByName("cnt").AsInteger(), 1);
    ASSERT_TRUE(q.exec("COMMIT"));
    EXPECT_EQ(runner_->Call("GP_R_COUNT", {}).FieldByName("cnt").AsInteger(), 2);
    Db().Close(other);
}

TEST_P(ProcedureRunnerTest, ANativesKeptStatementIsPreparedOnceAndLeavesNoReadOpen)
{
    const QString sql = "SELECT plseq FROM f4600 ORDER BY plseq";
    // Kept for its address alone: the same address in a later call means the same statement object
    // was used again.
    const QSqlQuery* used = nullptr;
    ProcedureRunner::RegisterNative("GP_TEST_KEPT", [&](QSqlDatabase& db, const TProcParams&) {
        KeptStatement statement(db, sql);
        used = &statement.Query();
        if (!statement.Prepared() || !statement.Query().exec() || !statement.Query().next())
            throw std::runtime_error("no first row");
        // With rows 5 and 7 present, the query stops after 5 and still has 7 to deliver. The call
        // has to end that read itself, or the next one could go on seeing the old state of the
        // table.
        return TRowSet({"seq"}, {{statement.Query().value(0)}});   // the other rows left unread
    }, true);
    Open(5);
    Open(7);
    EXPECT_EQ(runner_->Call("GP_TEST_KEPT", {}).FieldByName("seq").AsInteger(), 5);
    const QSqlQuery* first = used;

    // Written on another connection after the first read: seen by the next.
    QSqlDatabase other = Db().Open();
    ASSERT_TRUE(QSqlQuery(other).exec("INSERT INTO f4600 (plcmcd, plbuut, plpoid, plseq) VALUES ('C001', 'B001', '01', 3)"));
    Db().Close(other);
    // The new row 3 sorts before 5, so getting 3 shows that the kept statement was run afresh and
    // not continued.
    EXPECT_EQ(runner_->Call("GP_TEST_KEPT", {}).FieldByName("seq").AsInteger(), 3);
    EXPECT_EQ(used, first);

    // Outside a runner's call it is prepared for its one use.
    KeptStatement alone(Connection(), sql);
    EXPECT_TRUE(alone.Prepared());
    EXPECT_NE(&alone.Query(), first);
}

TEST_P(ProcedureRunnerTest, MoneyRoundTripsExactly)
{
    // The raw values have at most 15 digits, positive and negative, down to a single unit, which
    // is what a double still holds exactly.
    QVector<Currency> amounts{Currency::fromRaw(12345678), Currency::fromRaw(-1), Currency::fromRaw(999999999999999),
                              Currency::fromRaw(-999999999999999), Currency(qint64(900000000000000))};
    // SQLite keeps a NUMERIC with a fraction as a binary double: exact to 15
    // digits. PostgreSQL keeps every Currency exactly.
    if (IsPostgres()) {
        // The ends of the 64-bit range have 19 digits: too many for a double, but within the
        // precision of the NUMERIC(19,4) column.
        amounts << Currency::fromRaw(std::numeric_limits<qint64>::max())
                << Currency::fromRaw(std::numeric_limits<qint64>::min() + 1);
    }
    int seq = 0;
    for (const Currency amount : amounts) {
        runner_->Call("GP_INSERT_F4600_OPEN_local", {Param("@PLCMCD", "C001"), Param("@PLBUUT", "B001"),
                                                     Param("@PLPOID", "01"), Param("@PLSEQ", ++seq),
                                                     Param("@PLYAMT", amount)});
    }
    TRowSet rows = runner_->Query("SELECT plyamt FROM f4600 ORDER BY plseq", {}, true);
    ASSERT_EQ(rows.RowCount(), amounts.size());
    // The rows come ordered by plseq, which counted up along the list, so cursor and amount move
    // in step.
    for (const Currency amount : amounts) {
        EXPECT_EQ(rows.FieldByName("plyamt").AsCurrency(), amount) << amount.toText().toStdString();
        rows.Next();
    }
    // Here the engine does the comparing: the bound amount must equal the stored one in SQL too.
    // It is the first of the list, hence plseq 1.
    const TRowSet found = runner_->Query("SELECT plseq FROM f4600 WHERE plyamt = :AMT",
                                         {Param("AMT", Currency::fromRaw(12345678))}, true);
    ASSERT_EQ(found.RowCount(), 1);
    EXPECT_EQ(found.FieldByName("plseq").AsInteger(), 1);
}

TEST_P(ProcedureRunnerTest, MoneyArithmeticInSqlStaysExact)
{
    for (int seq = 1; seq <= 3; ++seq) {
        runner_->Call("GP_INSERT_F4600_OPEN_local",
                      {Param("@PLCMCD", "C001"), Param("@PLBUUT", "B001"), Param("@PLPOID", "01"),
                       Param("@PLSEQ", seq), Param("@PLYAMT", Currency::fromRaw(1000))});
    }
    // In raw units 3 times 1000 gives 3000, and the bound 2 makes 3002, so a rounding slip of one
    // unit would show. The cast gives the parameter the column's type inside an expression.
    const TRowSet rows = runner_->Query(
        "SELECT SUM(plyamt) AS total, SUM(plyamt) + CAST(:EXTRA AS NUMERIC(19,4)) AS more FROM f4600",
        {Param("@EXTRA", Currency::fromRaw(2))}, true);
    EXPECT_EQ(rows.FieldByName("total").AsCurrency(), Currency::fromRaw(3000));
    EXPECT_EQ(rows.FieldByName("more").AsCurrency(), Currency::fromRaw(3002));
}

TEST_P(ProcedureRunnerTest, OtherTypesRoundTrip)
{
    // One time with whole seconds and one with 125 ms, so both forms of a stored time are read
    // back.
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9));
    const QDateTime withMs(QDate(2024, 12, 31), QTime(23, 59, 58, 125));
    // Two statements share one parameter list; each takes the names it mentions and passes over
    // the others.
    runner_->Query(R"(
INSERT INTO f4600 (plcmcd, plbuut, plpoid, plseq, plrate, plflag, plladt, plmemo)
VALUES ('C001', 'B001', '01', :SEQ, :RATE, :FLAG, :WHEN, :MEMO);
INSERT INTO f4600 (plcmcd, plbuut, plpoid, plseq, plflag, plladt) VALUES ('C001', 'B001', '01', 2, :OFF, :MS))",
                   {Param("SEQ", qint64(1)), Param("RATE", 0.125), Param("FLAG", true), Param("WHEN", when),
                    Param("MEMO", "한글 메모"), Param("OFF", false), Param("MS", withMs)},
                   false);
    TRowSet rows = runner_->Query("SELECT plseq, plrate, plflag, plladt, plmemo FROM f4600 ORDER BY plseq", {}, true);
    ASSERT_EQ(rows.RowCount(), 2);
    EXPECT_EQ(rows.FieldByName("plseq").AsInteger(), 1);
    EXPECT_DOUBLE_EQ(rows.FieldByName("plrate").AsFloat(), 0.125);
    EXPECT_TRUE(rows.FieldByName("plflag").AsBoolean());
    // The flag lives in a SMALLINT, so true has to read as a boolean and as the number 1.
    EXPECT_EQ(rows.FieldByName("plflag").AsInteger(), 1);
    EXPECT_EQ(rows.FieldByName("plladt").AsDateTime(), when);
    EXPECT_EQ(rows.FieldByName("plmemo").AsString(), "한글 메모");
    rows.Next();
    EXPECT_FALSE(rows.FieldByName("plflag").AsBoolean());
    EXPECT_EQ(rows.FieldByName("plladt").AsDateTime(), withMs);

    // Date and time compare as the engine's own type.
    const TRowSet later = runner_->Query("SELECT COUNT(*) AS cnt FROM f4600 WHERE plladt > :AFTER",
                                         {Param("AFTER", QDateTime(QDate(2024, 6, 1), QTime(0, 0)))}, true);
    EXPECT_EQ(later.FieldByName("cnt").AsInteger(), 1);
}

TEST_P(ProcedureRunnerTest, NullParametersOfEveryType)
{
    TProcParams params{Param("SEQ", 1)};
    for (const TParamType type : {TParamType::String, TParamType::Integer, TParamType::SmallInt, TParamType::Currency,
                                  TParamType::Float, TParamType::Boolean, TParamType::DateTime})
        params << NullParam("V" + QString::number(int(type)), type);
    runner_->Query(R"(INSERT INTO f4600 (plcmcd, plbuut, plpoid, plseq, plmemo, plflag, plyamt, plrate, plladt)
VALUES ('C001', 'B001', '01', :SEQ, :V0, :V2, :V3, :V4, :V6))",
                   params, false);
    const TRowSet rows = runner_->Query("SELECT plmemo, plflag, plyamt, plrate, plladt FROM f4600", {}, true);
    for (const QString& column : rows.Columns())
        EXPECT_TRUE(rows.FieldByName(column).IsNull()) << column.toStdString();
}

TEST_P(ProcedureRunnerTest, ParameterThatIsNotItsTypeIsAnError)
{
    try {
        // The other parameters are missing too, which would break the NOT NULL columns. The
        // expected message names @PLSEQ, so the error must come from converting "abc", before the
        // INSERT could fail.
        runner_->Call("GP_INSERT_F4600_OPEN_local", {TProcParam{"@PLSEQ", TParamType::Integer, QString("abc")}});
        FAIL() << "no error";
    } catch (const ProcedureError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("GP_INSERT_F4600_OPEN_local: parameter @PLSEQ:")) << e.what();
    }
    EXPECT_EQ(CountRows(), 0);
}

TEST_P(ProcedureRunnerTest, ValuesNeverBecomeSql)
{
    // Pasted into the SQL text, this would close the string and start a DELETE. Bound as a value
    // it is stored, and found again by the whole text.
    const QString hostile = "x'); DELETE FROM f4600; --";
    Open(1);
    runner_->Query("UPDATE f4600 SET plmemo = :MEMO WHERE plseq = 1", {Param("MEMO", hostile)}, false);
    const TRowSet rows = runner_->Query("SELECT plmemo FROM f4600 WHERE plmemo = :MEMO", {Param("@memo", hostile)}, true);
    ASSERT_EQ(rows.RowCount(), 1);
    EXPECT_EQ(rows.FieldByName("plmemo").AsString(), hostile);
}

TEST_P(ProcedureRunnerTest, FreeQueryRunsSeveralStatementsInOneTransaction)
{
    // One parameter fills three placeholders, the last written in lower case.
    const TRowSet rows = runner_->Query(R"(
INSERT INTO f4600 (plcmcd, plbuut, plpoid, plseq) VALUES (:CMCD, 'B001', '01', 1);
INSERT INTO f4600 (plcmcd, plbuut, plpoid, plseq) VALUES (:CMCD, 'B001', '01', 2);
SELECT COUNT(*) AS cnt FROM f4600 WHERE plcmcd = :cmcd)",
                                        {Param("@CMCD", "C009")}, false);
    EXPECT_EQ(rows.FieldByName("Cnt").AsInteger(), 2);
    // Sequence 3 is new and goes in, then sequence 1 repeats a key. The count must stay at 2, so
    // the good INSERT is undone with the bad one.
    EXPECT_THROW(runner_->Query("INSERT INTO f4600 (plcmcd, plbuut, plpoid, plseq) VALUES ('C009', 'B001', '01', 3);"
                                "INSERT INTO f4600 (plcmcd, plbuut, plpoid, plseq) VALUES ('C009', 'B001', '01', 1)",
                                {}, false),
                 ProcedureError);
    EXPECT_EQ(CountRows(), 2);
}

TEST_P(ProcedureRunnerTest, ReadOnlyQueryReadsWithParameters)
{
    Open(1);
    Open(2, "4");
    const TRowSet rows = runner_->Query("SELECT plseq FROM f4600 WHERE plmagu = :MAGU", {Param("@magu", "4")}, true);
    ASSERT_EQ(rows.RowCount(), 1);
    EXPECT_EQ(rows.FieldByName("PLSEQ").AsInteger(), 2);
    // The connection writes again after a read-only query.
    EXPECT_EQ(Open(3).RowCount(), 3);
}

TEST_P(ProcedureRunnerTest, ReadOnlyQueryRefusesEveryWayOfWriting)
{
    Open(1);
    // Beside plain writes, the attempts put a harmless SELECT in front, end the transaction before
    // writing, or place semicolons in comments to blur where a statement ends.
    QStringList attempts{
        "INSERT INTO f4600 (plcmcd, plbuut, plpoid, plseq) VALUES ('C001', 'B001', '01', 2)",
        "UPDATE f4600 SET plmagu = '4'",
        "SELECT 1; DELETE FROM f4600",
        "DROP TABLE f4600",
        "CREATE TABLE other (a INTEGER)",
        "COMMIT; DELETE FROM f4600",
        "ROLLBACK; DELETE FROM f4600",
        "SELECT 1 /* ; */; DELETE FROM f4600 -- ;",
    };
    if (IsPostgres()) {
        // These switch the read-only mode off or make the end of a string ambiguous. With
        // standard_conforming_strings off, a backslash escapes the next quote; in $$'$$ the quote
        // is plain text. A splitter that reads the quotes differently from the server would take
        // the COMMIT and DELETE for part of a string.
        attempts << "SET TRANSACTION READ WRITE; DELETE FROM f4600"
                 << "SET default_transaction_read_only = off; COMMIT; DELETE FROM f4600"
                 << "SET standard_conforming_strings = off; SELECT '\\' , ' ; COMMIT; DELETE FROM f4600; --'"
                 << "SELECT $$'$$; COMMIT; DELETE FROM f4600; --'";
    } else {
        // query_only is SQLite's own switch against writing on a connection, so an attempt to turn
        // it off must fail as well.
        attempts << "PRAGMA query_only = 0; DELETE FROM f4600"
                 << "COMMIT; PRAGMA query_only = 0; DELETE FROM f4600";
    }
    for (const QString& sql : attempts) {
        EXPECT_THROW(runner_->Query(sql, {}, true), ProcedureError) << sql.toStdString();
        // Checked after each attempt, so a change is tied to the SQL that made it. It also shows
        // that the connection still answers after a refusal.
        const TRowSet rows = runner_->Query("SELECT plmagu FROM f4600", {}, true);
        ASSERT_EQ(rows.RowCount(), 1) << sql.toStdString();
        EXPECT_EQ(rows.FieldByName("plmagu").AsString(), "1") << sql.toStdString();
    }
    // Ordinary writing works again after the refusals: the second session brings the terminal to 2
    // rows.
    EXPECT_EQ(Open(2).RowCount(), 2);
}

// TEST_P cases do not run until their fixture is instantiated with parameters, so this line has to
// name the fixture.
KV_DATABASE_TEST_SUITE(ProcedureRunnerTest);

} // namespace
