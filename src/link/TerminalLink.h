#pragma once
// The link between a shop's main terminal and its sub terminals (order
// takers), over TCP. gConfig.CnTcpTp decides the role: 2 main terminal (the
// server TCM::idTCPSv), 1 sub terminal (the client TCM::idTCPCl and its
// reading thread gTcpThread), anything else no link. The TCM operations
// (OpenTcpCS, CloseTcpCS, ReconnectTcpCS, SendTcpPrintOrd, SendTcpPrintChng,
// idTCPSvExecute) are declared in uKV_Common.h and defined in TerminalLink.cpp.
//
// Every message, both ways, is one line of ASCII:
//   00 01, a command of five capital letters, 00 02, the detail, 00 03, CR LF.
// Numbers in details are decimal, several separated by "|".
//
// Main terminal: listens on gConfig.CnTcpPt at every address and accepts a
// connection only from the addresses of gInstall.LinkPeers (loopback alone
// when it is empty); any other is logged and closed without an answer. All
// connections are served by one server thread; what a line asks for
// (TCM::idTCPSvExecute: the shared values, the kitchen tickets, the seat-move
// slip) runs on the interface thread, and the answer is written when it has
// returned. A line longer than kMaxLinkLineBytes ends its connection (logged).
//
// Sub terminal: the client connects by TCM::ReconnectTcpCS (the main menu's
// clock) with a time-out of kConnectTimeoutMs; gTcpThread reads the lines
// only while gTableMapShowing is set, applies them on the interface thread
// (TMyTCPThread::RecvRun) and asks for the shared values ("CHKST") after every
// 50 lines it has applied. Writes (SendTcpPrintOrd, SendTcpPrintChng, the
// status request) go out from the interface thread while the thread reads:
// the client is a plain socket whose two directions are independent.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

inline constexpr int kMaxLinkLineBytes = 1024;
inline constexpr int kConnectTimeoutMs = 2000;

// One message of the link.
struct TLinkLine {
    QString command;
    QString detail;
};

// The bytes of one message: 00 01 command 00 02 detail 00 03 CR LF.
QByteArray LinkLineBytes(const QString& command, const QString& detail = QString());
// A received line (its CR LF already taken off; a CR before the LF is
// dropped by the readers). The command is the five characters behind the
// first 00 01, the detail the characters behind the first 00 02, as many as
// the line's length minus 11. Nothing when 00 01 or 00 03 is missing.
std::optional<TLinkLine> ParseLinkLine(const QByteArray& line);

// What the main terminal prints for its sub terminals; the table map installs
// these. Called on the interface thread; true when the printing succeeded.
// Unset, nothing prints and the sub terminal is answered "ERROR".
struct TLinkPrinting {
    // The kitchen tickets of the open order of a table for kitchen-ticket
    // mode `mode` (the main terminal's gConfig.PrCookeryMode), with the
    // printing option aOption (5: resend without a store copy).
    std::function<bool(QChar mode, qint8 aFl_No, qint8 aTbl_No, qint8 aOption)> PrintKitchenRcpt;
    // The seat-move slip of a table move.
    std::function<bool(qint16 aFromFn, qint16 aFromTn, qint16 aToFn, qint16 aToTn)> PrtChngTbl;
};
extern TLinkPrinting gLinkPrinting;

// Set by the table map while it is on screen (interface thread); the sub
// terminal's thread reads only then. False until the table map exists.
extern std::atomic<bool> gTableMapShowing;

// --- main terminal --------------------------------------------------------

class TLinkServer {
public:
    // What a connection's line makes: the answer lines (whole messages), none
    // for a line that is ignored. Runs on the interface thread; may throw.
    using Handler = std::function<QList<QByteArray>(const TLinkLine& line)>;

    TLinkServer();
    ~TLinkServer();   // Deactivate()
    TLinkServer(const TLinkServer&) = delete;
    TLinkServer& operator=(const TLinkServer&) = delete;

    // Listens on port at every address; peers: addresses ("192.168.0.21") and
    // subnets ("192.168.0.0/24") allowed to connect, loopback alone when
    // empty. False, with the reason in *error, when it cannot listen.
    // Call on the interface thread, which then runs the handler.
    bool Activate(quint16 port, const QStringList& peers, Handler handler, QString* error);
    // Closes every connection and stops listening; a line waiting for the
    // interface thread gets no answer. Call on the interface thread, never
    // from within the handler.
    void Deactivate();
    bool Active() const;

private:
    class TServerThread;
    std::unique_ptr<TServerThread> thread_;
    QObject interface_;   // lives on the interface thread: the handler runs there
};

// --- sub terminal ---------------------------------------------------------

class TLinkClient {
public:
    TLinkClient() = default;
    // Stops gTcpThread when it reads this client, then closes.
    ~TLinkClient();
    TLinkClient(const TLinkClient&) = delete;
    TLinkClient& operator=(const TLinkClient&) = delete;

    // The main terminal's address (a host name or address) and port.
    QString Host;
    quint16 Port = 0;

    // Connects to Host:Port (closing an earlier connection first), waiting at
    // most kConnectTimeoutMs; false with the reason in *error. Call only while
    // no thread reads this client.
    bool Connect(QString* error = nullptr);
    bool Connected() const { return connected_; }
    // Ends the connection; a thread waiting in ReadLine returns at once.
    void Disconnect();

    // Writes one message; false with the reason when not connected or the
    // write fails (the connection then counts as lost). Any thread.
    bool WriteLine(const QByteArray& message, QString* error = nullptr);
    // Waits, without a time-out, for the next line and returns it without its
    // line end (a CR before the LF dropped). Throws std::runtime_error when
    // the connection ends or fails (it then counts as lost). One reader only.
    QByteArray ReadLine();

private:
    void Close();

    std::atomic<int> fd_{-1};
    std::atomic<bool> connected_{false};
    std::mutex writeMutex_;
    QByteArray received_;   // bytes read past the last line returned
};

// The sub terminal's reading thread.
class TMyTCPThread : public QThread {
public:
    // Made on the interface thread, which then applies the lines.
    explicit TMyTCPThread(TLinkClient& client);
    // Stop(), then frees the thread.
    ~TMyTCPThread() override;

    // Applies every line of Buffer in order and empties it (interface thread).
    void RecvRun();
    // Sends the status request "CHKST" (interface thread).
    void RunMain();

    // Ends the thread at once, also while it waits for a line: the client's
    // connection is ended for that. Call on the interface thread.
    void Stop();

    const TLinkClient& Client() const { return client_; }
    // Lines applied since the last status request.
    int LinesSinceStatus() const { return iCount; }

protected:
    void run() override;

private:
    bool Sleep(int ms);   // false when told to stop
    bool Stopping();
    void OnInterface(const std::function<void()>& work);

    TLinkClient& client_;
    std::atomic<int> iCount{0};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    QList<QByteArray> Buffer;   // guarded by mutex_
    QObject interface_;         // lives on the interface thread
};

// The running client thread of a sub terminal; null when none was made.
extern TMyTCPThread* gTcpThread;

// TCM::SendTcpPrintOrd asks the main terminal to print a table's new round;
// this asks it to print the table's last round again, as a resend. The same
// answers as SendTcpPrintOrd.
class TCM;
bool SendTcpResendOrd(TCM& cm, qint16 aFn, qint16 aTn);

// Applies one line received by a sub terminal (interface thread): the shared
// values go into gConfig, "RSTRT" shows its message; anything else is ignored.
void ApplyLinkLine(const QByteArray& line);
