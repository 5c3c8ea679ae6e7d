// The terminal link on loopback: the main terminal's server answers a raw
// TCP client byte for byte; the sub terminal's client talks to a server of
// the test's own.
#include "link/TerminalLink.h"

#include "config/MyConfig.h"
#include "config/InstallSettings.h"
#include "platform/ModalAnswers.h"
#include "platform/TestLogFile.h"
#include "platform/uKV_Common.h"

#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// Builds a message by hand, independently of LinkLineBytes, so the tests do not check the link
// against itself. The marks contain zero bytes, hence the explicit lengths of 2. Line("SETCN",
// "37") is 2 + 5 + 2 + 2 + 2 + 2 = 15 bytes; without a detail, 00 02 and 00 03 stand side by side.
QByteArray Line(const char* command, const QByteArray& detail = QByteArray())
{
    return QByteArray("\x00\x01", 2) + command + QByteArray("\x00\x02", 2) + detail + QByteArray("\x00\x03", 2)
         + "\r\n";
}

// Port 0 lets the system pick a free port. The probe stops listening when it goes out of scope,
// which leaves the number for the test to use.
quint16 FreePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Reads from socket until it holds at least size bytes (or the deadline).
QByteArray ReadAtLeast(QTcpSocket& socket, QByteArray& buffer, qsizetype size)
{
    (void)QTest::qWaitFor(
        [&] {
            // qWaitFor keeps the event loop running between tries, which sockets and calls queued
            // to this thread need. Bytes gather in the caller's buffer, so anything beyond size
            // stays there for the next read unless the caller clears it.
            buffer += socket.readAll();
            return buffer.size() >= size;
        },
        10000);
    // After a timeout this is whatever came, so the caller's comparison shows the partial answer.
    return buffer;
}

TEST(LinkLine, BytesOfAMessage)
{
    EXPECT_EQ(LinkLineBytes("SETCN", "37"),
              QByteArray::fromHex("0001" "534554434E" "0002" "3337" "0003" "0D0A"));
    EXPECT_EQ(LinkLineBytes("CHKST"), QByteArray::fromHex("0001" "43484B5354" "0002" "0003" "0D0A"));
    // An empty command still yields the whole frame of 8 bytes, the form in which a CNTST is
    // answered.
    EXPECT_EQ(LinkLineBytes(QString()), QByteArray::fromHex("0001" "0002" "0003" "0D0A"));
}

TEST(LinkLine, ParsingTakesCommandAndDetailByPosition)
{
    // The parser takes the line without its CR LF, so the two last bytes are cut off first.
    const auto parsed = ParseLinkLine(Line("CKPRC", "2|15").chopped(2));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->command, "CKPRC");
    EXPECT_EQ(parsed->detail, "2|15");

    // The detail is as long as the line less 11: what stands before the first
    // 00 01 lengthens it by as much.
    const auto shifted = ParseLinkLine("xy" + Line("SETRN", "4").chopped(2));
    ASSERT_TRUE(shifted);
    EXPECT_EQ(shifted->command, "SETRN");
    // The line is 2 + 2 + 5 + 2 + 1 + 2 = 14 bytes long, so the detail gets 14 - 11 = 3
    // characters: the 4 and the closing mark.
    EXPECT_EQ(shifted->detail, QString::fromLatin1("4\x00\x03", 3));

    EXPECT_FALSE(ParseLinkLine(Line("CHKST").chopped(4)));   // no 00 03
    EXPECT_FALSE(ParseLinkLine(Line("CHKST").mid(2)));       // no 00 01
    EXPECT_FALSE(ParseLinkLine("hello"));
    EXPECT_FALSE(ParseLinkLine(QByteArray()));
}

// Common ground for both roles. The link works on global settings, so they are copied before a
// test changes them and put back afterwards; a derived SetUp must call this one before it sets its
// own values.
class LinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedConfig_ = gConfig;
        savedInstall_ = gInstall;
        savedPrinting_ = gLinkPrinting;
        gInstall.LinkPeers.clear();
        // A sub terminal leaves incoming lines unread while this is false, so most tests need it
        // on.
        gTableMapShowing = true;
    }
    void TearDown() override
    {
        // The link is destroyed first, while the settings and print functions it works with are
        // still those of the test.
        cm_.reset();
        gConfig = savedConfig_;
        gInstall = savedInstall_;
        gLinkPrinting = savedPrinting_;
        gTableMapShowing = false;
    }

    TTestLogFile log_;
    TMyConfig savedConfig_;
    TInstallSettings savedInstall_;
    TLinkPrinting savedPrinting_;
    std::unique_ptr<TCM> cm_ = std::make_unique<TCM>();
    quint16 port_ = FreePort();
};

// --- main terminal ------------------------------------------------------------

class MainTerminalTest : public LinkTest {
protected:
    // The base class comes first because it saves the global settings that are overwritten here.
    void SetUp() override
    {
        LinkTest::SetUp();
        gConfig.CnTcpTp = 2;
        gConfig.CnTcpPt = port_;
        // Floors of 10 + 3, 14 + 1 and 20 + 0 tables.
        gConfig.LayerCount = 3;
        // The arrays count floors from 0, the messages from 1. The highest table is the sum of
        // both counts: 13 on floor 1, 15 on floor 2 and 20 on floor 3.
        gConfig.TableCount[0] = 10;
        gConfig.TableCount[1] = 14;
        gConfig.TableCount[2] = 20;
        gConfig.PackCount[0] = 3;
        gConfig.PackCount[1] = 1;
        gConfig.PackCount[2] = 0;
        gConfig.PrCookeryMode = QLatin1Char('0');
    }

    // The server has to listen before the client connects, and a test must set the role, port and
    // allowed peers before calling this.
    bool Open()
    {
        if (!cm_->OpenTcpCS())
            return false;
        client_.connectToHost(QHostAddress("127.0.0.1"), port_);
        return client_.waitForConnected(10000);
    }

    // Sends raw bytes and returns the answer bytes once size of them came.
    QByteArray Ask(const QByteArray& bytes, qsizetype size)
    {
        // received_ is not cleared here. A test that asks twice clears it in between, or the old
        // answer would count towards the new size.
        client_.write(bytes);
        client_.flush();
        return ReadAtLeast(client_, received_, size);
    }

    QTcpSocket client_;
    QByteArray received_;
};

// The answer to CHKST for DispCountStock on, DispCountAmt off, PriceMode 1, 37 sales and 4
// refills, in the order the server sends it. Tests that compare with it must set these five values
// first.
const QByteArray kStatus = Line("CNTST") + Line("STCED") + Line("PRC2T") + Line("SETCN", "37") + Line("SETRN", "4");

TEST_F(MainTerminalTest, StatusRequestIsAnsweredWithTheFiveSharedValues)
{
    gConfig.DispCountStock = true;
    gConfig.DispCountAmt = false;
    gConfig.PriceMode = 1;
    gConfig.SaleToday = 37;
    gConfig.RefillToday = 4;
    ASSERT_TRUE(Open()) << log_.text().toStdString();
    EXPECT_EQ(gConfig.CnTcpTp, 2);
    EXPECT_EQ(Ask(Line("CHKST"), kStatus.size()), kStatus);

    // All five values change, so an answer kept from the first request would fail. CNTST and CNTED
    // follow DispCountStock, STCST and STCED follow DispCountAmt; a negative number goes out with
    // its sign.
    gConfig.DispCountStock = false;
    gConfig.DispCountAmt = true;
    gConfig.PriceMode = 0;
    gConfig.SaleToday = 0;
    gConfig.RefillToday = -2;
    received_.clear();
    const QByteArray other = Line("CNTED") + Line("STCST") + Line("PRC1T") + Line("SETCN", "0") + Line("SETRN", "-2");
    EXPECT_EQ(Ask(Line("CHKST"), other.size()), other);
    EXPECT_TRUE(log_.text().isEmpty()) << log_.text().toStdString();
}

TEST_F(MainTerminalTest, LinesThatAreNoCommandOrAreIgnoredGetNoAnswer)
{
    gConfig.DispCountStock = true;
    gConfig.PriceMode = 1;
    gConfig.SaleToday = 37;
    gConfig.RefillToday = 4;
    ASSERT_TRUE(Open());
    // Each of these alone, then a status request: only its answer comes.
    QByteArray ignored = Line("CHKST").chopped(4) + "\r\n";   // no 00 03
    // Among these are SETCN and RSTRT, which a sub terminal acts on but the main terminal ignores
    // when they are sent to it.
    for (const char* command : {"RUNFN", "CNTQT", "STCQT", "RNDLT", "XXXXX", "SETCN", "RSTRT"})
        ignored += Line(command, "1");
    ignored += "\r\n";
    // The status request at the end serves as a marker: lines are handled in order, so an answer
    // to an ignored one would stand before kStatus.
    EXPECT_EQ(Ask(ignored + Line("CHKST"), kStatus.size()), kStatus);
    // Gives a surplus answer time to arrive, since Ask stops waiting as soon as enough bytes are
    // there.
    QTest::qWait(100);
    EXPECT_EQ(received_ + client_.readAll(), kStatus);
}

TEST_F(MainTerminalTest, ACntstIsAnsweredByAnEmptyMessage)
{
    ASSERT_TRUE(Open());
    const QByteArray empty = QByteArray::fromHex("0001" "0002" "0003" "0D0A");
    EXPECT_EQ(Ask(Line("CNTST"), empty.size()), empty);
}

struct KitchenCall {
    QChar layout;
    int floor;
    int table;
    int option;
};

TEST_F(MainTerminalTest, KitchenTicketsPrintOnTheInterfaceThreadAndAnswerTheirResult)
{
    QList<KitchenCall> calls;
    bool succeeds = true;
    gLinkPrinting.PrintKitchenRcpt = [&](QChar layout, qint8 floor, qint8 table, qint8 option) {
        // Printing must happen on the interface thread, wherever the line was read. Ask keeps that
        // thread's event loop running while it waits, so the call can get through.
        EXPECT_EQ(QThread::currentThread(), qApp->thread());
        calls.append({layout, floor, table, option});
        return succeeds;
    };
    gConfig.PrCookeryMode = QLatin1Char('1');
    ASSERT_TRUE(Open());
    EXPECT_EQ(Ask(Line("CKPRC", "2|15"), Line("RSTRT", "OK").size()), Line("RSTRT", "OK"));
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].layout, QLatin1Char('1'));
    // Floor 2 has 14 + 1 tables, so 15 is its last one.
    EXPECT_EQ(calls[0].floor, 2);
    EXPECT_EQ(calls[0].table, 15);
    EXPECT_EQ(calls[0].option, 5) << "a request without its kind is a resend";

    // A sub terminal's new round prints as a new order; only its resend as one.
    received_.clear();
    EXPECT_EQ(Ask(Line("CKPRC", "2|15|0"), Line("RSTRT", "OK").size()), Line("RSTRT", "OK"));
    received_.clear();
    EXPECT_EQ(Ask(Line("CKPRC", "2|15|1"), Line("RSTRT", "OK").size()), Line("RSTRT", "OK"));
    ASSERT_EQ(calls.size(), 3);
    // The third field chooses the option: 0 prints with 4, a new order, and 1 with 5, a resend.
    EXPECT_EQ(calls[1].option, 4);
    EXPECT_EQ(calls[2].option, 5);
    calls.clear();

    succeeds = false;
    received_.clear();
    EXPECT_EQ(Ask(Line("CKPRC", "1|13"), Line("RSTRT", "ERROR").size()), Line("RSTRT", "ERROR"));
    EXPECT_EQ(calls.size(), 1);
}

// The drawn layouts (3 and 4) print for a sub terminal too: the printing runs
// on the interface thread, where the system printers are drawn on.
TEST_F(MainTerminalTest, EveryLayoutIsPrintedForTheSubTerminalsAndAMissingPrinterAnswersError)
{
    QString modes;
    gLinkPrinting.PrintKitchenRcpt = [&](QChar mode, qint8, qint8, qint8 option) {
        modes += mode;
        // These requests name no kind and so come with option 5. Any other option would answer
        // ERROR and fail the comparison.
        return option == 5;
    };
    ASSERT_TRUE(Open());
    const QByteArray ok = Line("RSTRT", "OK");
    for (const char mode : {'3', '4', '7'}) {
        // Changed while the link is open: the layout is read for each request, not once at the
        // start.
        gConfig.PrCookeryMode = QLatin1Char(mode);
        received_.clear();
        EXPECT_EQ(Ask(Line("CKPRC", "1|1"), ok.size()), ok) << mode;
    }
    EXPECT_EQ(modes, QStringLiteral("347"));
    gLinkPrinting.PrintKitchenRcpt = nullptr;   // the table map has installed none
    received_.clear();
    const QByteArray error = Line("RSTRT", "ERROR");
    EXPECT_EQ(Ask(Line("CKPRC", "1|1"), error.size()), error);
}

TEST_F(MainTerminalTest, FloorsAndTablesOutsideTheLayoutAreRefusedAndLogged)
{
    int calls = 0;
    // Counts the call and returns true, so a request that got past the check would show twice: in
    // the count and as an OK.
    gLinkPrinting.PrintKitchenRcpt = [&](QChar, qint8, qint8, qint8) { return ++calls > 0; };
    gLinkPrinting.PrtChngTbl = [&](qint16, qint16, qint16, qint16) { return ++calls > 0; };
    ASSERT_TRUE(Open());
    const QByteArray error = Line("RSTRT", "ERROR");
    // Floors below 1 or above 3, tables past the floor's last (2|16, 3|21), text in place of a
    // number, too few or too many fields, and a number too large for the print function's qint8.
    // For a table move, both places have to exist.
    const struct {
        const char* command;
        const char* detail;
    } refused[] = {
        {"CKPRC", "0|1"},       {"CKPRC", "4|1"},     {"CKPRC", "2|16"},    {"CKPRC", "3|21"},
        {"CKPRC", "1|0"},       {"CKPRC", "-1|5"},    {"CKPRC", "2|x"},     {"CKPRC", "2"},
        {"CKPRC", "2|15|1|0"},  {"CKPRC", "99999999|1"}, {"CKPRC", ""},
        {"CKTCG", "1|3|4|1"},   {"CKTCG", "0|3|1|1"}, {"CKTCG", "1|3|2"},
    };
    for (const auto& r : refused) {
        received_.clear();
        EXPECT_EQ(Ask(Line(r.command, r.detail), error.size()), error) << r.command << " " << r.detail;
    }
    EXPECT_EQ(calls, 0);
    // One log entry for each refused request, no more.
    EXPECT_EQ(log_.text().count("refused, no such floor and table"), int(std::size(refused)))
        << log_.text().toStdString();
    // The edges of the layout are tables.
    received_.clear();
    EXPECT_EQ(Ask(Line("CKPRC", "1|13"), Line("RSTRT", "OK").size()), Line("RSTRT", "OK"));
    received_.clear();
    EXPECT_EQ(Ask(Line("CKPRC", "3|20"), Line("RSTRT", "OK").size()), Line("RSTRT", "OK"));
    EXPECT_EQ(calls, 2);
}

TEST_F(MainTerminalTest, ATableMovePrintsItsSlip)
{
    QList<QList<int>> moves;
    bool succeeds = true;
    gLinkPrinting.PrtChngTbl = [&](qint16 a, qint16 b, qint16 c, qint16 d) {
        moves.append({a, b, c, d});
        return succeeds;
    };
    ASSERT_TRUE(Open());
    EXPECT_EQ(Ask(Line("CKTCG", "1|3|2|15"), Line("RSTRT", "OK").size()), Line("RSTRT", "OK"));
    ASSERT_EQ(moves.size(), 1);
    // The four fields arrive in the order of the message: floor 1 table 3, then floor 2 table 15.
    EXPECT_EQ(moves[0], (QList<int>{1, 3, 2, 15}));
    // A slip that did not print is not reported as printed.
    succeeds = false;
    received_.clear();
    EXPECT_EQ(Ask(Line("CKTCG", "2|15|1|3"), Line("RSTRT", "ERROR").size()), Line("RSTRT", "ERROR"));
}

TEST_F(MainTerminalTest, AFailingHandlerIsLoggedWithTheLineAndTheConnectionGoesOn)
{
    gLinkPrinting.PrintKitchenRcpt = [](QChar, qint8, qint8, qint8) -> bool { throw std::runtime_error("no paper"); };
    gConfig.DispCountStock = true;
    gConfig.PriceMode = 1;
    gConfig.SaleToday = 37;
    gConfig.RefillToday = 4;
    ASSERT_TRUE(Open());
    // Both lines go out in one write. The failed one gets no answer at all, not even ERROR, and
    // the status answer behind it proves that the connection still works.
    EXPECT_EQ(Ask(Line("CKPRC", "2|15") + Line("CHKST"), kStatus.size()), kStatus);
    const QString log = log_.text();
    EXPECT_TRUE(log.contains("]  TCP_EXEC Error : no paper\n")) << log.toStdString();
    // The log shows the marks as readable <00><01>, so the failed line can be made out in full.
    EXPECT_TRUE(log.contains("]  <00><01>CKPRC<00><02>2|15<00><03>\n")) << log.toStdString();
}

TEST_F(MainTerminalTest, APeerOutsideTheAllowedAddressesIsClosedWithoutAnAnswer)
{
    gInstall.LinkPeers = QStringList{"127.0.0.2"};
    ASSERT_TRUE(cm_->OpenTcpCS());
    client_.connectToHost(QHostAddress("127.0.0.1"), port_);
    // Connecting succeeds even for a refused peer: the system completes the connection before the
    // server can look at the address and close it.
    ASSERT_TRUE(client_.waitForConnected(10000));
    client_.write(Line("CHKST"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return client_.state() == QAbstractSocket::UnconnectedState; }, 10000));
    EXPECT_EQ(client_.readAll(), QByteArray());
    EXPECT_TRUE(log_.text().contains("TCM.idTCPSv: connection from 127.0.0.1 refused")) << log_.text().toStdString();
}

TEST_F(MainTerminalTest, AllowedAddressesAndSubnetsAreServed)
{
    gConfig.DispCountStock = true;
    gConfig.PriceMode = 1;
    gConfig.SaleToday = 37;
    gConfig.RefillToday = 4;
    for (const QStringList& peers : {QStringList{"10.1.1.1", "127.0.0.1"}, QStringList{"127.0.0.0/8"}}) {
        gInstall.LinkPeers = peers;
        QTcpSocket client;
        QByteArray received;
        ASSERT_TRUE(cm_->OpenTcpCS());
        client.connectToHost(QHostAddress("127.0.0.1"), port_);
        ASSERT_TRUE(client.waitForConnected(10000));
        client.write(Line("CHKST"));
        EXPECT_EQ(ReadAtLeast(client, received, kStatus.size()), kStatus) << peers.join(',').toStdString();
        cm_->CloseTcpCS();
    }
}

TEST_F(MainTerminalTest, AnEndlessLineEndsItsConnection)
{
    ASSERT_TRUE(Open());
    // No line end ever comes, so without a limit the server would go on collecting bytes.
    client_.write(QByteArray(kMaxLinkLineBytes + 100, 'A'));
    EXPECT_TRUE(QTest::qWaitFor([&] { return client_.state() == QAbstractSocket::UnconnectedState; }, 10000));
    EXPECT_TRUE(log_.text().contains("closed: a line longer than 1024 bytes")) << log_.text().toStdString();
}

TEST_F(MainTerminalTest, APortInUseLeavesTheTerminalWithoutALink)
{
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::Any, port_));
    EXPECT_FALSE(cm_->OpenTcpCS());
    // The role is set to 0, so the rest of the program treats this terminal as one without a link
    // rather than as a main terminal nobody can reach.
    EXPECT_EQ(gConfig.CnTcpTp, 0);
    EXPECT_FALSE(cm_->idTCPSv.Active());
    EXPECT_TRUE(log_.text().contains("TCM.OpenTcpCS Error:")) << log_.text().toStdString();
}

TEST_F(MainTerminalTest, ClosingTheLinkEndsItsConnectionsAndStopsListening)
{
    ASSERT_TRUE(Open());
    // The answer shows that the server has taken the connection; closing earlier might meet it
    // while still pending.
    EXPECT_EQ(Ask(Line("CNTST"), 8), QByteArray::fromHex("0001" "0002" "0003" "0D0A"));
    cm_->CloseTcpCS();
    EXPECT_FALSE(cm_->idTCPSv.Active());
    EXPECT_TRUE(QTest::qWaitFor([&] { return client_.state() == QAbstractSocket::UnconnectedState; }, 10000));
    QTcpSocket late;
    late.connectToHost(QHostAddress("127.0.0.1"), port_);
    EXPECT_FALSE(late.waitForConnected(2000));
}

TEST_F(MainTerminalTest, NoRoleMeansNoLink)
{
    for (qint8 role : {qint8(0), qint8(3), qint8(-1)}) {
        gConfig.CnTcpTp = role;
        // True here means that nothing went wrong, not that a link exists: neither a server nor a
        // client thread is started.
        EXPECT_TRUE(cm_->OpenTcpCS());
        EXPECT_FALSE(cm_->idTCPSv.Active());
        EXPECT_EQ(gTcpThread, nullptr);
    }
}

// --- sub terminal ---------------------------------------------------------------

class SubTerminalTest : public LinkTest {
protected:
    // The test plays the main terminal, so its server has to listen before the link under test
    // tries to connect.
    void SetUp() override
    {
        LinkTest::SetUp();
        ASSERT_TRUE(main_.listen(QHostAddress("127.0.0.1"), port_));
        gConfig.CnTcpTp = 1;
        gConfig.CnTcpIp = "127.0.0.1";
        gConfig.CnTcpPt = port_;
    }

    // The link up: the client thread made, connected by the clock's call,
    // and the main terminal's end of the connection taken.
    bool Connect()
    {
        // Opening makes the client thread but does not connect yet. A link that is already
        // connected at this point counts as a failure.
        if (!cm_->OpenTcpCS() || !gTcpThread || cm_->idTCPCl.Connected())
            return false;
        // This is the call the clock makes; it returns true when it has made the connection.
        if (!cm_->ReconnectTcpCS())
            return false;
        if (!QTest::qWaitFor([&] { return main_.hasPendingConnections(); }, 10000))
            return false;
        peer_.reset(main_.nextPendingConnection());
        return peer_ != nullptr;
    }

    // flush hands the bytes to the system at once instead of leaving them for the event loop.
    void Send(const QByteArray& bytes)
    {
        peer_->write(bytes);
        peer_->flush();
    }

    // What the sub terminal sent, once size bytes of it came.
    QByteArray Sent(qsizetype size) { return ReadAtLeast(*peer_, sent_, size); }

    QTcpServer main_;
    // The socket is a child of main_. Standing after it, peer_ is destroyed first, which takes the
    // socket out of the server's children; the other order would delete it twice.
    std::unique_ptr<QTcpSocket> peer_;
    QByteArray sent_;
};

TEST_F(SubTerminalTest, SharedValuesFromTheMainTerminalAreApplied)
{
    gConfig.DispCountStock = false;
    gConfig.DispCountAmt = true;
    gConfig.PriceMode = 0;
    ASSERT_TRUE(Connect()) << log_.text().toStdString();
    Send(kStatus);
    // The refill count comes last in kStatus, so once it is in, the four values before it have
    // been applied.
    EXPECT_TRUE(QTest::qWaitFor([] { return gConfig.RefillToday == 4; }, 10000));
    EXPECT_TRUE(gConfig.DispCountStock);
    EXPECT_FALSE(gConfig.DispCountAmt);
    EXPECT_EQ(gConfig.PriceMode, 1);
    EXPECT_EQ(gConfig.SaleToday, 37);

    Send(Line("CNTED") + Line("STCST") + Line("PRC1T") + Line("SETCN", "abc") + Line("SETRN", "9"));
    EXPECT_TRUE(QTest::qWaitFor([] { return gConfig.RefillToday == 9; }, 10000));
    EXPECT_FALSE(gConfig.DispCountStock);
    EXPECT_TRUE(gConfig.DispCountAmt);
    EXPECT_EQ(gConfig.PriceMode, 0);
    // A count that is no number is taken as 0, and the line after it is still handled.
    EXPECT_EQ(gConfig.SaleToday, 0);   // no number
    // Nothing was asked on connecting.
    EXPECT_EQ(peer_->readAll(), QByteArray());
}

TEST_F(SubTerminalTest, TheStatusIsAskedAfterEveryFiftyLinesAndNoLineIsLost)
{
    ASSERT_TRUE(Connect());
    for (int i = 1; i <= 51; ++i)
        Send(Line("SETCN", QByteArray::number(i)));
    EXPECT_TRUE(QTest::qWaitFor([] { return gConfig.SaleToday == 51; }, 10000));
    // 51 lines bring one CHKST, sent after the 50th; the 51st already counts towards the next one.
    EXPECT_EQ(Sent(Line("CHKST").size()), Line("CHKST"));
    for (int i = 52; i <= 100; ++i)
        Send(Line("SETCN", QByteArray::number(i)));
    EXPECT_TRUE(QTest::qWaitFor([] { return gConfig.SaleToday == 100; }, 10000));
    EXPECT_EQ(Sent(2 * Line("CHKST").size()), Line("CHKST") + Line("CHKST"));
    // Waited for, because the client thread may reset its counter a moment after the value was
    // seen.
    EXPECT_TRUE(QTest::qWaitFor([] { return gTcpThread->LinesSinceStatus() == 0; }, 10000));
}

TEST_F(SubTerminalTest, NothingIsReadWhileTheTableMapIsClosed)
{
    gTableMapShowing = false;
    gConfig.SaleToday = 1;
    ASSERT_TRUE(Connect());
    Send(Line("SETCN", "7"));
    // Long enough for the line to arrive and be applied if the closed map did not hold it back.
    QTest::qWait(300);
    EXPECT_EQ(gConfig.SaleToday, 1);
    gTableMapShowing = true;
    // The line was kept, not dropped: it takes effect once the map is open, without being sent
    // again.
    EXPECT_TRUE(QTest::qWaitFor([] { return gConfig.SaleToday == 7; }, 10000));
}

TEST_F(SubTerminalTest, ResultsOfThePrintingAreShownForTwoSeconds)
{
    ModalAnswers::Script script;
    ASSERT_TRUE(Connect());
    // The unknown result MAYBE must bring no dialog. SETRN marks the end: when it has been
    // applied, the three results before it have been dealt with.
    Send(Line("RSTRT", "OK") + Line("RSTRT", "ERROR") + Line("RSTRT", "MAYBE") + Line("SETRN", "5"));
    EXPECT_TRUE(QTest::qWaitFor([] { return gConfig.RefillToday == 5; }, 10000));
    const QList<ModalAnswers::Asked> asked = ModalAnswers::AskedDialogs();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].message, QStringLiteral("정상적으로 처리되었습니다."));
    EXPECT_EQ(asked[1].message, QStringLiteral("주방 영수증 출력 중 에러가 발생했습니다. 메인포스를 확인해주세요."));
    for (const auto& a : asked) {
        EXPECT_EQ(a.kind, dtInfo);
        EXPECT_EQ(a.delay, 2000);
    }
}

TEST_F(SubTerminalTest, PrintRequestsGoToTheMainTerminal)
{
    ASSERT_TRUE(Connect());
    EXPECT_TRUE(cm_->SendTcpPrintOrd(2, 15));
    // A resend differs from a new order only in the last field, 1 instead of 0, which the main
    // terminal turns into option 5 instead of 4.
    EXPECT_TRUE(SendTcpResendOrd(*cm_, 2, 15));
    EXPECT_TRUE(cm_->SendTcpPrintChng(1, 3, 2, 15));
    const QByteArray expected = Line("CKPRC", "2|15|0") + Line("CKPRC", "2|15|1") + Line("CKTCG", "1|3|2|15");
    EXPECT_EQ(Sent(expected.size()), expected);
}

// The map opened a moment ago: the clock has not connected yet, the request
// connects itself.
TEST_F(SubTerminalTest, ARequestBeforeTheClocksFirstConnectConnectsAndGoesOut)
{
    ModalAnswers::Script script;
    ASSERT_TRUE(cm_->OpenTcpCS());
    // Makes sure that no connection exists yet, so the one taken below was made by the print
    // request.
    ASSERT_FALSE(cm_->idTCPCl.Connected());
    EXPECT_TRUE(cm_->SendTcpPrintOrd(2, 15));
    ASSERT_TRUE(QTest::qWaitFor([&] { return main_.hasPendingConnections(); }, 10000));
    peer_.reset(main_.nextPendingConnection());
    // Goes over the connection the first request made; both messages arrive at the same peer.
    EXPECT_TRUE(cm_->SendTcpPrintChng(1, 3, 2, 15));
    const QByteArray expected = Line("CKPRC", "2|15|0") + Line("CKTCG", "1|3|2|15");
    EXPECT_EQ(Sent(expected.size()), expected);
    EXPECT_TRUE(ModalAnswers::AskedDialogs().isEmpty()) << "nothing told: the main terminal took both";
}

TEST_F(SubTerminalTest, WithoutAConnectionTheStaffAreToldAndNothingIsSent)
{
    ModalAnswers::Script script;
    // One answer for each of the two dialogs expected below.
    ModalAnswers::Push("PosDialog", mrOk);
    ModalAnswers::Push("PosDialog", mrOk);
    main_.close();   // the main terminal is not running
    ASSERT_TRUE(cm_->OpenTcpCS());
    // The result is true although nothing was sent: the staff have been told, so it must not be
    // read as proof that the main terminal received the order.
    EXPECT_TRUE(cm_->SendTcpPrintOrd(2, 15));
    EXPECT_TRUE(cm_->SendTcpPrintChng(1, 3, 2, 15));
    const QList<ModalAnswers::Asked> asked = ModalAnswers::AskedDialogs();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].message, QStringLiteral("주 포스와 네트워크 연결이 끊어져서 주방출력을 할 수 없습니다. 주 포스 "
                                               "프로그램이 켜져 있는지 확인하시고 잠시 후 \"주방 재전송\" 버튼을 "
                                               "눌러주세요."));
    EXPECT_EQ(asked[1].message, QStringLiteral("주 포스와 네트워크 연결이 끊어져서 테이블 이동내역을 전송 할 수 "
                                               "없습니다. 주 포스 프로그램이 켜져 있는지 확인하시고 이동 내역은 "
                                               "주방에 직접 전달해주세요."));
    EXPECT_EQ(asked[0].kind, dtOK);
    EXPECT_EQ(asked[1].kind, dtOK);
    EXPECT_FALSE(main_.hasPendingConnections());
}

TEST_F(SubTerminalTest, ADroppedConnectionEndsTheThreadAndTheClockReconnects)
{
    ASSERT_TRUE(Connect());
    peer_->disconnectFromHost();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !cm_->idTCPCl.Connected(); }, 10000));
    // The client thread ends by itself when the connection is lost, and the next reconnect sets it
    // going again.
    EXPECT_TRUE(gTcpThread->wait(10000));
    EXPECT_TRUE(log_.text().contains("TCPThread Execute : the connection was closed")) << log_.text().toStdString();

    ASSERT_TRUE(cm_->ReconnectTcpCS());
    ASSERT_TRUE(QTest::qWaitFor([&] { return main_.hasPendingConnections(); }, 10000));
    peer_.reset(main_.nextPendingConnection());
    Send(Line("SETCN", "12"));
    EXPECT_TRUE(QTest::qWaitFor([] { return gConfig.SaleToday == 12; }, 10000));
    // Connected: the clock leaves it alone.
    EXPECT_FALSE(cm_->ReconnectTcpCS());
}

// The clock tries every 5 seconds: the log hears when the link starts
// failing and when it is back, not of every try.
TEST_F(SubTerminalTest, AFailingLinkIsLoggedWhenItStartsFailingAndWhenItRecovers)
{
    main_.close();
    ASSERT_TRUE(cm_->OpenTcpCS());
    for (int attempt = 0; attempt < 3; ++attempt)
        EXPECT_FALSE(cm_->ReconnectTcpCS());
    // Three failed tries, one entry: the state of the link is remembered between calls, and only
    // the change is logged.
    EXPECT_EQ(log_.text().count("쓰레드 재시작 실패!"), 1) << log_.text().toStdString();
    EXPECT_EQ(log_.text().count("TCM.ReconnectTcpCS Error:"), 1);
    // A failed try must leave a thread object in place, because reconnecting is refused without
    // one.
    EXPECT_NE(gTcpThread, nullptr);

    ASSERT_TRUE(main_.listen(QHostAddress("127.0.0.1"), port_));
    EXPECT_TRUE(cm_->ReconnectTcpCS());
    EXPECT_EQ(log_.text().count("주 포스와 다시 연결되었습니다."), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return main_.hasPendingConnections(); }, 10000));
    peer_.reset(main_.nextPendingConnection());

    // Failing again later is news again.
    main_.close();
    // Closing the server only stops new connections; the existing one has to be ended separately.
    peer_->disconnectFromHost();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !cm_->idTCPCl.Connected(); }, 10000));
    EXPECT_FALSE(cm_->ReconnectTcpCS());
    EXPECT_FALSE(cm_->ReconnectTcpCS());
    // The count covers the whole test: one entry for the first outage and one for the second,
    // though that one had two tries.
    EXPECT_EQ(log_.text().count("쓰레드 재시작 실패!"), 2) << log_.text().toStdString();
}

TEST_F(SubTerminalTest, ClosingTheLinkEndsAThreadThatWaitsForALine)
{
    ASSERT_TRUE(Connect());
    TMyTCPThread* thread = gTcpThread;
    // The thread has to be running, so that closing really meets it waiting for a line. The
    // pointer is not used again after the close.
    ASSERT_TRUE(QTest::qWaitFor([&] { return thread->isRunning(); }, 10000));
    cm_->CloseTcpCS();
    EXPECT_EQ(gTcpThread, nullptr);
    EXPECT_FALSE(cm_->idTCPCl.Connected());
    EXPECT_TRUE(QTest::qWaitFor([&] { return peer_->state() == QAbstractSocket::UnconnectedState; }, 10000));
    // An end asked for by CloseTcpCS is no fault, so it is not logged the way a dropped connection
    // is.
    EXPECT_FALSE(log_.text().contains("TCPThread Execute")) << log_.text().toStdString();
}

TEST_F(SubTerminalTest, OnlyASubTerminalReconnects)
{
    gConfig.CnTcpTp = 2;
    EXPECT_FALSE(cm_->ReconnectTcpCS());
    gConfig.CnTcpTp = 1;
    // The role is right now, but OpenTcpCS has not been called, so there is no thread to start.
    EXPECT_FALSE(cm_->ReconnectTcpCS()) << "no client thread was made yet";
}

// --- the setting of allowed peers ---------------------------------------------------

TEST(LinkPeers, ReadFromTheInstallationFile)
{
    TTestLogFile log;
    const TInstallSettings saved = gInstall;
    QTemporaryDir home;
    // Writes a fresh file and loads it into gInstall. A null value leaves the LinkPeers key out
    // altogether. The directory is passed with a closing slash.
    const auto load = [&](const QByteArray& value) {
        QFile ini(home.filePath("install.ini"));
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write("[INSTALL]\n" + (value.isNull() ? QByteArray() : "LinkPeers=" + value + "\n"));
        ini.close();
        return LoadInstallSettings(home.path() + '/');
    };
    ASSERT_TRUE(load(QByteArray()));
    EXPECT_TRUE(gInstall.LinkPeers.isEmpty());
    ASSERT_TRUE(load("192.168.0.21, 192.168.1.0/24,fe80::1"));
    // Blanks around the commas are dropped; single addresses, subnets and IPv6 addresses may stand
    // in one list.
    EXPECT_EQ(gInstall.LinkPeers, (QStringList{"192.168.0.21", "192.168.1.0/24", "fe80::1"}));
    // A number above 255, a semicolon as separator, a host name, and a prefix longer than the 32
    // bits of an IPv4 address.
    for (const char* bad : {"300.1.1.1", "192.168.0.21;10.0.0.1", "shop-pc", "10.0.0.0/40"}) {
        EXPECT_FALSE(load(bad)) << bad;
        // The good list loaded before must be gone too. An empty list lets other peers connect, so
        // the false result is what tells the caller that the setting was not taken.
        EXPECT_TRUE(gInstall.LinkPeers.isEmpty()) << bad;
    }
    EXPECT_TRUE(log.text().contains("LinkPeers is malformed")) << log.text().toStdString();
    // There is no fixture here to restore the global settings for the tests that follow.
    gInstall = saved;
}

} // namespace
