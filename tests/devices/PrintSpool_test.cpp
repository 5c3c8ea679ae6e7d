// The print threads and the drawer: the bytes a printer gets, captured on a
// pseudo-terminal (serial) or a file standing in for the parallel device.
#include "devices/PrintSpool.h"

#include "config/MyConfig.h"
#include "platform/CodePage.h"
#include "devices/SerialTestDevices.h"
#include "platform/TestLogFile.h"
#include "platform/uKV_Common.h"

#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The two elements every serial job ends with, each followed by CR LF.
const QByteArray kFeedAndCut = QByteArray(" \r\n \r\n \r\n \r\n\r\n") + "\x1bi\r\n\r\n";
// The length is given because the third byte is zero and would otherwise end the text there.
const QByteArray kSerialPulse("\x1b\x70\x00\x0a\x0a\x1b\x70\x01\x0a\x0a", 10);

class PrintSpoolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = gConfig;
        ASSERT_TRUE(pty_.valid());
    }
    void TearDown() override { gConfig = saved_; }

    // A thread printing on the pseudo-terminal under the port name "COM7".
    std::unique_ptr<TMyPrintThread> SerialThread(bool alwaysOn)
    {
        // With alwaysOn the thread keeps its port open between jobs, as the receipt printer does;
        // without it the port is opened for each job.
        return std::make_unique<TMyPrintThread>("COM7", 9600, alwaysOn);
    }

    // Hands a job over in the producers' order.
    static bool Print(TMyPrintThread& thread, const QStringList& lines, qint8 copies = 1)
    {
        // The count goes in first, because StoreCaches takes it over into the job. Start then
        // releases what has been stored.
        thread.Count = copies;
        const bool stored = thread.StoreCaches(lines);
        thread.Start();
        return stored;
    }

    static bool Idle(TMyPrintThread& thread)
    {
        // A job counts as pending until it is printed or dropped, so zero means that the thread
        // has dealt with everything handed to it.
        return QTest::qWaitFor([&] { return thread.PendingJobs() == 0; }, 10000);
    }

    TTestLogFile log_;
    TMyConfig saved_;
    Pty pty_;
    // Declared after the pseudo-terminal because it needs the path of the terminal's slave side,
    // and members are built in the order of declaration.
    PortAssignment com7_{"COM7", pty_.slave()};
};

TEST_F(PrintSpoolTest, OneLineJobGetsFeedAndCutEachElementEndedByCrLf)
{
    auto thread = SerialThread(true);
    ASSERT_TRUE(Print(*thread, {"ABC"}));
    const QByteArray expected = "ABC\r\n" + kFeedAndCut;
    EXPECT_EQ(pty_.readAtLeast(expected.size()), expected);
    ASSERT_TRUE(Idle(*thread));
    // Once the thread is idle nothing more may come, which catches a second cut or a stray line
    // end.
    EXPECT_EQ(pty_.readAvailable(), QByteArray());
    EXPECT_TRUE(log_.text().isEmpty()) << log_.text().toStdString();
}

TEST_F(PrintSpoolTest, TwoCopiesPrintTheWholeJobTwice)
{
    auto thread = SerialThread(true);
    ASSERT_TRUE(Print(*thread, {"1st", "2nd"}, 2));
    // The feed and the cut belong to each copy, not to the job as a whole.
    const QByteArray once = "1st\r\n2nd\r\n" + kFeedAndCut;
    EXPECT_EQ(pty_.readAtLeast(2 * once.size()), once + once);
}

TEST_F(PrintSpoolTest, DrawerPulseOnASerialPrinterIsItsBytesAlone)
{
    auto thread = SerialThread(true);
    thread->Count = 1;
    // The pulse is queued like any other job and needs Count and Start too, but it gets no line
    // end, feed or cut.
    ASSERT_TRUE(thread->OpenCashBox());
    thread->Start();
    EXPECT_EQ(pty_.readAtLeast(kSerialPulse.size()), kSerialPulse);
    ASSERT_TRUE(Idle(*thread));
    EXPECT_EQ(pty_.readAvailable(), QByteArray());
}

TEST_F(PrintSpoolTest, LinesAreCodePage949CutAt255BytesWithoutSplittingACharacter)
{
    auto thread = SerialThread(true);
    const QString hangul = QStringLiteral("영수증");
    const QString longLine = QString(254, 'x') + QStringLiteral("가나");   // 258 bytes; "가" would end at 256
    ASSERT_TRUE(Print(*thread, {hangul, longLine}));
    // The long line comes out with 254 bytes, since a 255th would be the first half of "가". What
    // doesn't fit is dropped and not moved to a new line.
    const QByteArray expected =
        CodePage::toCp949(hangul) + "\r\n" + QByteArray(254, 'x') + "\r\n" + kFeedAndCut;
    EXPECT_EQ(pty_.readAtLeast(expected.size()), expected);
}

TEST_F(PrintSpoolTest, JobsKeepTheirOwnLinesAndCopiesInTheOrderHandedOver)
{
    // A kitchen printer: each job opens and closes the port, so it is busy a while.
    auto thread = SerialThread(false);
    ASSERT_TRUE(Print(*thread, {"first"}, 1));
    // Waits until the first job is being printed, so that the second really is handed over to a
    // busy thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return thread->Busy(); }, 10000));
    // Handed over while the first prints: waits for it, never dropped.
    ASSERT_TRUE(Print(*thread, {"second"}, 2));
    // Two hand-overs before one Start stay two jobs.
    thread->Count = 1;
    ASSERT_TRUE(thread->StoreCaches({"third"}));
    // Changing the count after the third job is stored must not touch that job: each keeps the
    // value it was stored with.
    thread->Count = 3;
    ASSERT_TRUE(thread->StoreCaches({"fourth"}));
    thread->Start();
    ASSERT_TRUE(Idle(*thread));
    const QByteArray first = "first\r\n" + kFeedAndCut, second = "second\r\n" + kFeedAndCut,
                     third = "third\r\n" + kFeedAndCut, fourth = "fourth\r\n" + kFeedAndCut;
    // One, two, one and three copies make seven printouts, in the order in which the jobs were
    // stored.
    const QByteArray expected = first + second + second + third + fourth + fourth + fourth;
    EXPECT_EQ(pty_.readAtLeast(expected.size()), expected);
    EXPECT_TRUE(log_.text().isEmpty()) << log_.text().toStdString();
}

TEST_F(PrintSpoolTest, AJobWaitsForStart)
{
    auto thread = SerialThread(true);
    thread->Count = 1;
    ASSERT_TRUE(thread->StoreCaches({"later"}));
    // Gives the thread time to print, so that an empty terminal means it is waiting for Start.
    QTest::qWait(200);
    EXPECT_EQ(pty_.readAvailable(), QByteArray());
    EXPECT_EQ(thread->PendingJobs(), 1);
    thread->Start();
    const QByteArray expected = "later\r\n" + kFeedAndCut;
    EXPECT_EQ(pty_.readAtLeast(expected.size()), expected);
}

TEST_F(PrintSpoolTest, ACountOfZeroPrintsNothing)
{
    auto thread = SerialThread(true);
    // The job is accepted all the same. The one after it must be the first thing on the terminal,
    // so nothing of this one came out.
    ASSERT_TRUE(Print(*thread, {"none"}, 0));
    ASSERT_TRUE(Print(*thread, {"one"}, 1));
    const QByteArray expected = "one\r\n" + kFeedAndCut;
    EXPECT_EQ(pty_.readAtLeast(expected.size()), expected);
}

TEST_F(PrintSpoolTest, AKitchenPortThatCannotOpenIsLoggedAndTheThreadGoesOn)
{
    QTemporaryDir dir;
    // The name leads to a path that doesn't exist, so every opening of the port fails.
    PortAssignment com8("COM8", dir.filePath("missing"));
    TMyPrintThread thread("COM8", 9600, false);
    ASSERT_TRUE(Print(thread, {"lost"}));
    ASSERT_TRUE(Idle(thread));
    ASSERT_TRUE(Print(thread, {"lost too"}));
    ASSERT_TRUE(Idle(thread));
    // Each job tries the port anew and logs its own failure. The job is lost, but the thread takes
    // the next one.
    EXPECT_EQ(log_.text().count("ComPort Open Error(COM8):"), 2) << log_.text().toStdString();
}

TEST_F(PrintSpoolTest, APortThatIsNoPrinterTakesJobsAndDropsThem)
{
    // A missing or unknown port name is no error here: text jobs and drawer pulses are accepted
    // and used up without a log entry.
    for (const char* name : {"", "USB1"}) {
        TMyPrintThread thread(QString::fromLatin1(name), 9600, true);
        ASSERT_TRUE(Print(thread, {"nowhere"}));
        thread.Count = 1;
        ASSERT_TRUE(thread.OpenCashBox());
        thread.Start();
        EXPECT_TRUE(Idle(thread)) << name;
    }
    EXPECT_TRUE(log_.text().isEmpty()) << log_.text().toStdString();
}

TEST_F(PrintSpoolTest, JobsNotPrintedAtStopAreDroppedAndLoggedAndLaterHandOversFail)
{
    auto thread = SerialThread(true);
    thread->Count = 1;
    ASSERT_TRUE(thread->StoreCaches({"never started"}));
    // Stopping doesn't print what was never started; it drops the job and logs how many were lost.
    thread->Stop();
    EXPECT_TRUE(log_.text().contains("TMyPrintThread.Stop: 1 print job(s) of \"COM7\" dropped"))
        << log_.text().toStdString();
    // After the stop both kinds of hand-over return false, so a caller can tell that nothing will
    // be printed.
    EXPECT_FALSE(thread->StoreCaches({"too late"}));
    EXPECT_FALSE(thread->OpenCashBox());
    EXPECT_TRUE(log_.text().contains("TMyPrintThread.StoreCaches Error:")) << log_.text().toStdString();
    EXPECT_EQ(pty_.readAvailable(), QByteArray());
}

TEST_F(PrintSpoolTest, AReleasedPortKeepsItsJobsUntilItIsTakenBack)
{
    auto thread = SerialThread(true);
    thread->ReleasePort();
    ASSERT_TRUE(Print(*thread, {"held"}));
    QTest::qWait(200);
    EXPECT_EQ(thread->PendingJobs(), 1);
    EXPECT_EQ(pty_.readAvailable(), QByteArray());
    // Taking the port back is enough to print the held job; no second Start is needed.
    ASSERT_TRUE(thread->TakePort());
    const QByteArray expected = "held\r\n" + kFeedAndCut;
    EXPECT_EQ(pty_.readAtLeast(expected.size()), expected);
}

TEST_F(PrintSpoolTest, WhatTheReceiptPortSendsIsTyped)
{
    auto thread = SerialThread(true);
    QLineEdit edit;
    edit.show();
    edit.activateWindow();
    edit.setFocus();
    // The bytes arrive as key presses in the window that has the focus, so the edit has to be
    // active before anything is sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&edit));
    // The thread opens its port once it runs: until then the device may drop
    // what it is sent, so the first key is sent until it arrives.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        pty_.write("4");
        return !edit.text().isEmpty();
    }, 10000));
    ASSERT_TRUE(pty_.write("5A=6\r"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return edit.text().endsWith("45A=6"); }, 10000)) << edit.text().toStdString();
    // The first key may have been sent several times, so one or more 4s may stand at the front.
    // The closing carriage return adds no text.
    EXPECT_TRUE(QRegularExpression("^4+5A=6$").match(edit.text()).hasMatch()) << edit.text().toStdString();
}

// --- the parallel printer -----------------------------------------------------

class ParallelPrintTest : public PrintSpoolTest {
protected:
    // Reads the file afresh until it has the wanted size. After ten seconds it returns what is
    // there, so the comparison in the test shows what is missing.
    QByteArray Written(qsizetype size)
    {
        QByteArray bytes;
        QTest::qWaitFor(
            [&] {
                QFile f(device_);
                bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
                return bytes.size() >= size;
            },
            10000);
        return bytes;
    }

    // The path and the port assignment are built from this folder, so the three members have to
    // stay in this order.
    QTemporaryDir dir_;
    QString device_ = dir_.filePath("lp0");
    PortAssignment lpt1_{"LPT1", device_};
};

TEST_F(ParallelPrintTest, AJobIsFramedByFsC1AndFourEmptyLinesAndTheCut)
{
    TMyPrintThread thread("LPT1", 9600, true);
    ASSERT_TRUE(Print(thread, {"ABC", QStringLiteral("합계")}, 2));
    // Of the five line ends after the last text, the first closes that line and the other four are
    // empty lines. The opening bytes and the cut come once for each copy.
    const QByteArray once = QByteArray("\x1c\x43\x01\r\n") + "ABC\r\n" + CodePage::toCp949(QStringLiteral("합계"))
                          + "\r\n\r\n\r\n\r\n\r\n\x1b\x69\r\n";
    EXPECT_EQ(Written(2 * once.size()), once + once);
}

TEST_F(ParallelPrintTest, TheDrawerWritesItsPulseAloneAndLeavesOtherJobsWhole)
{
    TMyPrintThread thread("LPT1", 9600, true);
    thread.Count = 1;
    ASSERT_TRUE(thread.StoreCaches({"receipt"}));
    // Stored behind the receipt and released by the same Start, so the pulse must follow the
    // complete receipt with neither the opening bytes nor a cut of its own.
    ASSERT_TRUE(thread.OpenCashBox());
    thread.Start();
    const QByteArray receipt = QByteArray("\x1c\x43\x01\r\n") + "receipt\r\n\r\n\r\n\r\n\r\n\x1b\x69\r\n";
    const QByteArray pulse("\x1b\x70\x30\x40\x50\r\n");
    EXPECT_EQ(Written(receipt.size() + pulse.size()), receipt + pulse);
}

TEST_F(ParallelPrintTest, AMissingDeviceIsLogged)
{
    // The folder is missing too, so the file can't be created on opening, as lp0 is in the other
    // tests.
    PortAssignment missing("LPT2", dir_.filePath("none/lp1"));
    TMyPrintThread thread("LPT2", 9600, true);
    ASSERT_TRUE(Print(thread, {"lost"}));
    ASSERT_TRUE(Idle(thread));
    EXPECT_TRUE(log_.text().contains("TMyPrintThread Error(LPT2):")) << log_.text().toStdString();
}

// --- PreparePrints, StopPrints ------------------------------------------------

TEST_F(PrintSpoolTest, PreparePrintsMakesAThreadPerConfiguredPrinter)
{
    gConfig.PeReceiptPort = "COM7";
    gConfig.PeReceiptBaudrate = "19200";
    // Ports of nothing but blanks count as not set and get no thread.
    for (QString& port : gConfig.PeCookeryPort)
        port = "  ";
    // The settings count from 0 and the threads from 1, so entry 2 belongs to thread 3 and entry
    // 19 to thread 20. The blanks around the name are cut off.
    gConfig.PeCookeryPort[2] = " COM9 ";
    // An empty rate doesn't keep the printer from getting its thread.
    gConfig.PeCookeryBaudrate[2] = "";
    gConfig.PeCookeryPort[19] = "LPT1";
    TCM cm;
    ASSERT_TRUE(cm.PreparePrints()) << log_.text().toStdString();
    ASSERT_NE(gReceiptThread, nullptr);
    EXPECT_EQ(gReceiptThread->PortName(), "COM7");
    EXPECT_TRUE(gReceiptThread->AlwaysOn());
    for (int n = 1; n <= 20; ++n) {
        SCOPED_TRACE(n);
        if (n == 3 || n == 20) {
            ASSERT_NE(gCookeryThread[n], nullptr);
            EXPECT_FALSE(gCookeryThread[n]->AlwaysOn());
        } else {
            EXPECT_EQ(gCookeryThread[n], nullptr);
        }
    }
    EXPECT_EQ(gCookeryThread[3]->PortName(), "COM9");
    EXPECT_EQ(gCookeryThread[20]->PortName(), "LPT1");

    ASSERT_TRUE(Print(*gReceiptThread, {"menu"}));
    const QByteArray expected = "menu\r\n" + kFeedAndCut;
    EXPECT_EQ(pty_.readAtLeast(expected.size()), expected);
    // Read after a job has been printed, when the port is sure to have been opened with the
    // configured rate.
    const termios line = pty_.settings();
    EXPECT_EQ(cfgetospeed(&line), speed_t(B19200));

    EXPECT_TRUE(cm.StopPrints());
    EXPECT_EQ(gReceiptThread, nullptr);
    // Goes through the whole array, including entry 0, which belongs to no printer: no pointer to
    // a stopped thread may remain.
    for (TMyPrintThread* thread : gCookeryThread)
        EXPECT_EQ(thread, nullptr);
}

TEST_F(PrintSpoolTest, WithTheDefaultsAloneEachSetPrinterGetsItsThread)
{
    SetConfigDefaults(gConfig, QDateTime(QDate(2024, 5, 2), QTime(9, 0)));
    gConfig.PeReceiptPort = "COM7";
    gConfig.PeCookeryPort[1] = "COM9";   // its rate stays unset
    TCM cm;
    ASSERT_TRUE(cm.PreparePrints()) << log_.text().toStdString();
    ASSERT_NE(gReceiptThread, nullptr);
    // Only entry 1 is set on top of the defaults, so thread 2 is the only kitchen thread.
    for (int n = 1; n <= 20; ++n)
        EXPECT_EQ(gCookeryThread[n] != nullptr, n == 2) << n;
    EXPECT_EQ(gCookeryThread[2]->PortName(), "COM9");
    EXPECT_TRUE(log_.text().isEmpty()) << log_.text().toStdString();
    EXPECT_TRUE(cm.StopPrints());
}

TEST_F(PrintSpoolTest, AMalformedRateFailsPreparePrints)
{
    gConfig.PeReceiptPort = "COM7";
    // An empty rate is accepted, but text that isn't a number fails the whole call, and the log
    // names both the port and the text.
    gConfig.PeReceiptBaudrate = "fast";
    TCM cm;
    EXPECT_FALSE(cm.PreparePrints());
    EXPECT_TRUE(log_.text().contains("TCM.PreparePrints Error:COM7: invalid baud rate \"fast\""))
        << log_.text().toStdString();
    // Stopping has to succeed after a failed preparation as well.
    EXPECT_TRUE(cm.StopPrints());
}

} // namespace
