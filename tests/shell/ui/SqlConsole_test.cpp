// The SQL console: who opens it, what it runs (one select on a read-only
// connection), statement files and the export.
#include "shell/ui/uQS10.h"

#include "config/MaintenanceSettings.h"
#include "platform/ModalAnswers.h"
#include "shell/ui/InputBoxWindow.h"
#include "staff/StaffTerminal.h"
#include "staff/ui/u501_Login.h"
#include "support/LocalTerminalTest.h"
#include "support/QStringPrinter.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <memory>

namespace {

// Drives the real console window with scripted answers to its modal windows. Open passes the login
// and the code prompt and keeps the window in console_; Run puts a statement into the editor,
// presses F5 and hands back the messages shown. The tests compare those messages with the grids,
// the local table and the log. Run uses console_ unchecked, so an Open that succeeded has to come
// first. asked_ and windows_ hold what the latest Open met, not what a later Run showed.
class SqlConsole : public LocalTerminalTest {
protected:
    void SetUp() override
    {
        LocalTerminalTest::SetUp();
        // A return or skip inside the base SetUp leaves only that function, so without this check
        // the INSERT below would run on a terminal that was never set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        login_ = std::make_unique<TF501_Login>();   // the manager's login window
        saved_ = gMaintenance;
        // The setting holds a verifier, not the code itself; "c0nsole" is the text a test must
        // have Open type to get in.
        gMaintenance.ConsoleCodeHash = CheapVerifier(QStringLiteral("c0nsole"));
        // Later tests count on exactly these two rows, and the first name carries <, > and & so
        // that the export has something to escape.
        Local(QStringLiteral("INSERT INTO F0100_NAME (ABCMCD, ABBUUT, ABADNB, ABNAME) VALUES "
                             "('9999', '9999', 'C1', '<김>&고객'), ('9999', '9999', 'C2', '이고객')"));
    }
    void TearDown() override
    {
        console_.reset();
        login_.reset();
        gMaintenance = saved_;
        LocalTerminalTest::TearDown();
    }

    // Opens the console with the login answered and `code` typed; the window or null.
    TfrmQS10* Open(int login, const QString& code, bool managerRight = true)
    {
        ModalAnswers::Script script;
        // The callback stands in for what a login leaves in gConfig: the staff number and, by
        // managerRight, the right that the console asks for.
        ModalAnswers::Push("TF501_Login", login, [managerRight](QObject*) {
            gConfig.CnTempID = QStringLiteral("100");
            gConfig.PmtMAUG = managerRight;
        });
        // A null code, as from QString(), cancels the prompt; any other text, even an empty one,
        // confirms it.
        ModalAnswers::Push("TfrmMyInputBox", code.isNull() ? mrCancel : mrOk, [code](QObject* o) {
            qobject_cast<TfrmMyInputBox*>(o)->edPassword->setText(code);
        });
        ModalAnswers::Push("PosDialog", mrOk);
        TfrmQS10* console = OpenSqlConsole(nullptr);
        // Copied out here because the tests read them after Open has returned and script has gone
        // out of scope.
        asked_ = ModalAnswers::AskedMessages();
        windows_ = ModalAnswers::AskedWindows();
        if (console) {
            // console_ owns the window from here on. If closing also deleted it, the later reset
            // would delete it a second time. The pointer returned is only borrowed and ends with
            // the next successful Open or TearDown.
            console->setAttribute(Qt::WA_DeleteOnClose, false);
            console_.reset(console);
        }
        return console;
    }

    // Runs `sql`; the messages shown.
    QStringList Run(const QString& sql)
    {
        ModalAnswers::Script script;
        ModalAnswers::Push("PosDialog", mrOk);
        console_->mm_sql->setPlainText(sql);
        // The key goes to the editor, so this covers the shortcut as well as the run. An empty
        // list afterwards means that the statement ran without a message.
        QTest::keyClick(console_->mm_sql, Qt::Key_F5);
        return ModalAnswers::AskedMessages();
    }

    bool Logged(const QString& text) { return Home().Log().contains(text); }

    QStringList asked_;
    QStringList windows_;
    std::unique_ptr<TfrmQS10> console_;
    std::unique_ptr<TF501_Login> login_;
    TMaintenanceSettings saved_;
};

TEST_P(SqlConsole, OpensOnlyForAManagerWhoKnowsTheAccessCode)
{
    EXPECT_FALSE(Open(mrCancel, QStringLiteral("c0nsole")));
    EXPECT_EQ(asked_, QStringList{QStringLiteral("로그인 해주세요.")});
    EXPECT_FALSE(windows_.contains(QStringLiteral("TfrmMyInputBox")));

    EXPECT_FALSE(Open(mrOk, QStringLiteral("c0nsole"), false));
    EXPECT_FALSE(windows_.contains(QStringLiteral("TfrmMyInputBox"))) << "no right, no code asked";

    EXPECT_FALSE(Open(mrOk, QStringLiteral("wrong")));
    EXPECT_EQ(asked_, QStringList{QStringLiteral("암호를 확인하세요!")});
    EXPECT_FALSE(Open(mrOk, QString()));
    EXPECT_EQ(asked_, QStringList{QStringLiteral("암호를 확인하세요!")}) << "a cancelled prompt";
    // The scripted login had set this to "100", so an empty value shows that it was cleared even
    // though the console was refused.
    EXPECT_TRUE(gConfig.CnTempID.isEmpty()) << "the manager's login ends at once";

    TfrmQS10* console = Open(mrOk, QStringLiteral("c0nsole"));
    ASSERT_TRUE(console);
    EXPECT_EQ(console->windowTitle(), QStringLiteral("SQL작업"));
    EXPECT_TRUE(console->isVisible());
    EXPECT_FALSE(console->GroupBox2->isEnabled());
    EXPECT_FALSE(console->findChild<QCheckBox*>(QStringLiteral("chkSql_All"))) << "no statement but select is offered";
    EXPECT_FALSE(Logged(QStringLiteral("c0nsole")));

    gMaintenance.ConsoleCodeHash.clear();
    EXPECT_FALSE(Open(mrOk, QStringLiteral("c0nsole")));
    EXPECT_FALSE(windows_.contains(QStringLiteral("TF501_Login"))) << "without a code set nobody is even asked";
    EXPECT_EQ(asked_, QStringList{QStringLiteral("SQL작업 접근암호가 설정되지 않았습니다.")});
}

TEST_P(SqlConsole, RunsOneSelectAndShowsItsRows)
{
    ASSERT_TRUE(Open(mrOk, QStringLiteral("c0nsole")));
    EXPECT_TRUE(Run(QStringLiteral("SELECT ABADNB, ABNAME FROM F0100_NAME ORDER BY ABADNB")).isEmpty());
    EXPECT_TRUE(console_->GroupBox2->isEnabled());
    EXPECT_EQ(console_->lb_Count->text(), QStringLiteral("총 2 건"));
    QAbstractItemModel* model = console_->DBGrid1->model();
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString().toUpper(), QStringLiteral("ABNAME"));
    EXPECT_EQ(model->index(0, 1).data().toString(), QStringLiteral("<김>&고객"));
    // Both grids show one model, so a new result reaches them together.
    EXPECT_EQ(console_->DBGrid2->model(), model);

    console_->chk_Splitter->setChecked(true);
    EXPECT_EQ(console_->DBGrid2->width(), 150);
    console_->chk_RowSelect->setChecked(true);
    EXPECT_EQ(console_->DBGrid1->selectionBehavior(), QAbstractItemView::SelectRows);
    // Lower case passes here and upper case above: the check for select ignores case.
    EXPECT_TRUE(Run(QStringLiteral("select 1 AS ONE")).isEmpty());
    EXPECT_EQ(console_->DBGrid2->width(), 0) << "a new result clears both boxes";
    EXPECT_FALSE(console_->chk_RowSelect->isChecked());
}

TEST_P(SqlConsole, RefusesWhatIsNoSingleSelectAndCatchesErrors)
{
    ASSERT_TRUE(Open(mrOk, QStringLiteral("c0nsole")));
    const QString mustSelect = QStringLiteral("'select'로 시작해야합니다.!!!");
    // The leading blank alone causes the refusal, as the text is not trimmed before its start is
    // checked.
    EXPECT_EQ(Run(QStringLiteral(" select 1")), QStringList{mustSelect});
    EXPECT_EQ(Run(QStringLiteral("DELETE FROM F0100_NAME")), QStringList{mustSelect});
    // This text does start with select, so only the check for a second statement can stop it.
    EXPECT_EQ(Run(QStringLiteral("select 1; DELETE FROM F0100_NAME")),
              QStringList{QStringLiteral("SQL문은 한 번에 하나만 실행할 수 있습니다.")});
    // Still both rows from SetUp, so neither DELETE reached the table.
    EXPECT_EQ(LocalCount(QStringLiteral("F0100_NAME")), 2);

    const QStringList error = Run(QStringLiteral("select * from NO_SUCH_TABLE"));
    ASSERT_EQ(error.size(), 1);
    EXPECT_TRUE(error[0].startsWith(QStringLiteral("SQL문을 실행하지 못했습니다.\r"))) << error[0].toStdString();
    EXPECT_TRUE(Logged(QStringLiteral("TfrmQS10.btn_RunClick Error:")));
}

TEST_P(SqlConsole, ALockingSelectFailsOnTheReadOnlyConnection)
{
    if (!IsPostgres())
        GTEST_SKIP() << "SQLite has no select that locks or writes";
    ASSERT_TRUE(Open(mrOk, QStringLiteral("c0nsole")));
    // The text passes the console's own checks; it is PostgreSQL that refuses row locks in a
    // read-only transaction.
    const QStringList error =
        Run(QStringLiteral("select * from F0100_NAME for update"));
    EXPECT_EQ(error.size(), 1);
    EXPECT_EQ(LocalCount(QStringLiteral("F0100_NAME")), 2);
}

// A select may change the session's read-only default (set_config); each
// statement runs in a read-only transaction of its own, so the next one
// still cannot lock or write.
TEST_P(SqlConsole, NoStatementLiftsTheReadOnlyConnection)
{
    if (!IsPostgres())
        GTEST_SKIP() << "SQLite opens the file read-only; no statement changes that";
    ASSERT_TRUE(Open(mrOk, QStringLiteral("c0nsole")));
    // The last argument, false, makes the setting last for the session instead of one transaction,
    // so it could affect the statements that follow.
    EXPECT_TRUE(Run(QStringLiteral("SELECT set_config('default_transaction_read_only', 'off', false)")).isEmpty());
    EXPECT_EQ(Run(QStringLiteral("select * from F0100_NAME for update")).size(), 1);
    // PostgreSQL does not let a transaction turn read-write once a query has begun in it, and the
    // SELECT making this call is such a query.
    EXPECT_EQ(Run(QStringLiteral("SELECT set_config('transaction_read_only', 'off', false)")).size(), 1);
    EXPECT_EQ(Run(QStringLiteral("select * from F0100_NAME for update")).size(), 1);
    EXPECT_TRUE(Run(QStringLiteral("select current_setting('default_transaction_read_only') AS RO")).isEmpty());
    // The "off" from the first statement has not lasted: a later statement reads "on" again.
    EXPECT_EQ(console_->DBGrid1->model()->index(0, 0).data().toString(), QStringLiteral("on"));
}

// A superuser could call the server's administration functions, which no
// read-only transaction holds back: the console refuses such a login.
TEST_P(SqlConsole, RefusesASuperuserLoginAndSaysSo)
{
    if (!IsPostgres())
        GTEST_SKIP() << "SQLite has no logins";
    gConfig.CnLocalID = QStringLiteral("postgres");   // the test server's superuser
    // The window still opens for this login; the refusal comes when a statement is run.
    ASSERT_TRUE(Open(mrOk, QStringLiteral("c0nsole")));
    const QStringList asked = Run(QStringLiteral("SELECT pg_reload_conf()"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains(QStringLiteral("superuser"))) << asked[0].toStdString();
    EXPECT_EQ(console_->DBGrid1->model()->rowCount(), 0);
    EXPECT_TRUE(Logged(QStringLiteral("TfrmQS10.btn_RunClick Error:the local database login is a superuser")));
}

TEST_P(SqlConsole, StatementsGoToFilesAndResultsToASpreadsheet)
{
    ASSERT_TRUE(Open(mrOk, QStringLiteral("c0nsole")));
    QTemporaryDir dir;
    console_->mm_sql->setPlainText(QStringLiteral("SELECT ABADNB, ABNAME\nFROM F0100_NAME ORDER BY ABADNB"));
    ASSERT_TRUE(console_->SaveStatement(dir.filePath(QStringLiteral("고객.sql"))));
    EXPECT_EQ(console_->gb_sql->title(), QStringLiteral("SQL문(고객.sql)"));
    // Emptied so that the text compared below can only have come from the file, with its line
    // break intact.
    console_->mm_sql->clear();
    ASSERT_TRUE(console_->OpenStatement(dir.filePath(QStringLiteral("고객.sql"))));
    EXPECT_EQ(console_->mm_sql->toPlainText(), QStringLiteral("SELECT ABADNB, ABNAME\nFROM F0100_NAME ORDER BY ABADNB"));

    EXPECT_FALSE(console_->ExportResult(dir.filePath(QStringLiteral("none.xls")))) << "no result yet";
    ASSERT_TRUE(Run(console_->mm_sql->toPlainText()).isEmpty());
    // Only the last suffix is replaced: v1.2.result.txt becomes v1.2.result.xls, and the earlier
    // dots stay.
    ASSERT_TRUE(console_->ExportResult(dir.filePath(QStringLiteral("v1.2.result.txt"))));
    QFile file(dir.filePath(QStringLiteral("v1.2.result.xls")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    // The .xls file holds an HTML table, so <김>&고객 has to arrive escaped or it would be read as
    // markup.
    EXPECT_TRUE(html.contains(QStringLiteral("<td align=\"Left\">&lt;김&gt;&amp;고객</td>"))) << html.toStdString();
    EXPECT_EQ(console_->ProgressBar1->value(), 100);
}

KV_DATABASE_TEST_SUITE(SqlConsole);

}  // namespace
