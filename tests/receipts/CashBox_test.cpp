// TDM::OpenCashBox: the pulse reaches the printer's port, every queued pulse
// is recorded in F4700 under the window that asked, and no printer means a
// message and nothing else.
#include "support/LocalTerminalTest.h"

#include "platform/ModalAnswers.h"
#include "devices/PrintSpool.h"
#include "devices/SerialTestDevices.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Drives DM->OpenCashBox against a pseudo terminal or a plain file standing in for the printer
// port, then compares the bytes that arrived with the rows left in F4700. The fixture points
// gConfig and the global gReceiptThread at a print thread it owns, so UsePrinter has to run before
// the drawer is opened. From there a pulse goes through the thread's queue to the port, while the
// opening is recorded in the local or the head office database, depending on gConfig.localyn.
const QByteArray kSerialPulse("\x1b\x70\x00\x0a\x0a\x1b\x70\x01\x0a\x0a", 10);
const QString kNoPrinter = QStringLiteral("프린터가 연결되어 있지 않아서 돈통열림 기능을 사용할 수 없습니다.");

class CashBoxTest : public LocalTerminalTest {
protected:
    void SetUp() override
    {
        LocalTerminalTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before the configuration is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(pty_.valid());
        gConfig.localyn = QStringLiteral("1");
        gConfig.CnUserID = QStringLiteral("0001");
        ModalAnswers::Begin();
    }
    void TearDown() override
    {
        ModalAnswers::Clear();
        // The global is a raw pointer into thread_, so it is cleared before the thread is
        // destroyed. TearDown also runs after a skipped SetUp, when both are still null.
        gReceiptThread = nullptr;
        thread_.reset();
        LocalTerminalTest::TearDown();
    }

    void UsePrinter(const QString& port)
    {
        gConfig.PeReceiptPort = port;
        thread_ = std::make_unique<TMyPrintThread>(port, 9600, true);
        gReceiptThread = thread_.get();
    }

    // Counts rows, not openings: two openings kept in one row with CBCNT 2 still give 1. The user
    // 0001 in the condition is the CnUserID that SetUp assigns.
    int Openings(const QString& source)
    {
        return LocalCount(QStringLiteral("F4700"),
                          QStringLiteral("CBCMCD = '9999' AND CBBUUT = '9999' AND CBPOID = '99' AND CBKUSR = '0001'"
                                         " AND CBPGID = '%1'").arg(source));
    }

    Pty pty_;
    // Members are built in declaration order, and this one needs the slave name of pty_, so it has
    // to stay below it.
    PortAssignment com7_{"COM7", pty_.slave()};
    std::unique_ptr<TMyPrintThread> thread_;
};

TEST_P(CashBoxTest, PulseReachesTheSerialPrinterAndEachOpeningIsCounted)
{
    UsePrinter(QStringLiteral("COM7"));
    ASSERT_TRUE(DM->OpenCashBox());
    // The expected pulse is built with an explicit length because its third byte is zero; without
    // the 10 it would end there and size() would be 2.
    EXPECT_EQ(pty_.readAtLeast(kSerialPulse.size()), kSerialPulse);
    EXPECT_EQ(Openings(QStringLiteral("F601_Sale")), 1);
    EXPECT_EQ(LocalScalar(QStringLiteral("SELECT CBCNT FROM F4700")).toInt(), 1);

    ASSERT_TRUE(DM->OpenCashBox(QStringLiteral("F610_CountCash")));
    // The terminal hands back what it has received so far, so the second read must show both
    // pulses, 20 bytes.
    EXPECT_EQ(pty_.readAtLeast(2 * kSerialPulse.size()), kSerialPulse + kSerialPulse);
    EXPECT_EQ(LocalCount(QStringLiteral("F4700")), 1);
    // The second opening raises the counter of the existing row instead of adding one, and that
    // row then carries the window that asked last.
    EXPECT_EQ(LocalScalar(QStringLiteral("SELECT CBCNT FROM F4700")).toInt(), 2);
    EXPECT_EQ(Openings(QStringLiteral("F610_CountCash")), 1);
    EXPECT_EQ(LocalScalar(QStringLiteral("SELECT CBDATE FROM F4700")).toString().size(), 8);
    EXPECT_TRUE(ModalAnswers::AskedMessages().isEmpty());
}

TEST_P(CashBoxTest, AClosedSerialPortShowsTheMessageAndRecordsNothing)
{
    PortAssignment com3("COM3", QStringLiteral("/nonexistent/receipt-printer"));
    UsePrinter(QStringLiteral("COM3"));
    ModalAnswers::Push(QStringLiteral("PosDialog"), 1);
    EXPECT_FALSE(DM->OpenCashBox());
    const auto asked = ModalAnswers::AskedDialogs();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].message, kNoPrinter);
    EXPECT_EQ(asked[0].kind, dtOK);
    EXPECT_EQ(asked[0].delay, 3000);
    // Nothing may be left in the queue, or the drawer would be pulsed later although the call had
    // already failed.
    EXPECT_EQ(thread_->PendingJobs(), 0);
    EXPECT_EQ(LocalCount(QStringLiteral("F4700")), 0);
}

// A pulse the printer thread no longer takes fails, and the drawer log keeps
// the opening asked for all the same.
TEST_P(CashBoxTest, APulseThatIsNotQueuedFailsAndIsLoggedAllTheSame)
{
    UsePrinter(QStringLiteral("COM7"));
    thread_->Stop();
    EXPECT_FALSE(DM->OpenCashBox(QStringLiteral("F604_Table")));
    // A false result therefore does not tell whether a row was written: a closed port leaves none,
    // a stopped thread leaves one.
    EXPECT_EQ(Openings(QStringLiteral("F604_Table")), 1);
    EXPECT_TRUE(Home().Log().contains(QStringLiteral("TDM.OpenCashBox Error:"))) << Home().Log().toStdString();
}

TEST_P(CashBoxTest, AParallelPrinterIsTakenAsPresent)
{
    QTemporaryDir dir;
    const QString device = dir.filePath(QStringLiteral("lp0"));
    PortAssignment lpt1("LPT1", device);
    UsePrinter(QStringLiteral("LPT1"));
    ASSERT_TRUE(DM->OpenCashBox(QStringLiteral("F604_Table")));
    // The thread writes on its own, so the file is read only once the queue is empty, with ten
    // seconds as the limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return thread_->PendingJobs() == 0; }, 10000));
    QFile written(device);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("\x1bp0@P\r\n"));
    EXPECT_EQ(Openings(QStringLiteral("F604_Table")), 1);
    EXPECT_TRUE(ModalAnswers::AskedMessages().isEmpty());
}

TEST_P(CashBoxTest, OnlineTheOpeningIsRecordedAtTheHeadOffice)
{
    StartOnline();
    gConfig.localyn = QStringLiteral("0");
    UsePrinter(QStringLiteral("COM7"));
    ASSERT_TRUE(DM->OpenCashBox(QStringLiteral("F608_Receipt")));
    const TRowSet rows = DM->ServerQuery(
        QStringLiteral("SELECT CBPGID, CBCNT, CBWORK FROM F4700 WHERE CBCMCD = :A_CMCD AND CBBUUT = :A_BUUT AND CBPOID = :A_POID"),
        {Param(QStringLiteral("A_CMCD"), QStringLiteral("9999")), Param(QStringLiteral("A_BUUT"), QStringLiteral("9999")),
         Param(QStringLiteral("A_POID"), QStringLiteral("99"))});
    ASSERT_EQ(rows.RowCount(), 1);
    EXPECT_EQ(rows.FieldByName(QStringLiteral("CBPGID")).AsString(), QStringLiteral("F608_Receipt"));
    EXPECT_EQ(rows.FieldByName(QStringLiteral("CBCNT")).AsInteger(), 1);
    EXPECT_EQ(rows.FieldByName(QStringLiteral("CBWORK")).AsString(), QStringLiteral("0001"));
    // The opening is kept in one database, not both: with localyn 0 the local table stays empty.
    EXPECT_EQ(LocalCount(QStringLiteral("F4700")), 0);
}

KV_DATABASE_TEST_SUITE(CashBoxTest);

} // namespace
