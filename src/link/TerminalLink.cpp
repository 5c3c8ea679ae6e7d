// TCM: the terminal link between the main terminal and its sub terminals.
#include "link/TerminalLink.h"

#include "config/MyConfig.h"
#include "config/InstallSettings.h"
#include "platform/Log.h"
#include "platform/PosDialog.h"
#include "platform/uKV_Common.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHostAddress>
#include <QMetaObject>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

// Sends and receives framed one-line messages over TCP and turns each into a gConfig value, a
// print call or a dialog. On the listening side a server thread reads a line, blocks while the
// handler runs on the interface thread, then writes the answers. On the connecting side a thread
// reads lines into Buffer and has the interface thread apply them, while requests are written
// directly from there. Because both threads block on the interface thread, whoever stops them must
// keep delivering their queued calls until they finish. A client must be connected before its
// reading thread can do anything, and that thread must have ended before the client connects
// again.
TLinkPrinting gLinkPrinting;
std::atomic<bool> gTableMapShowing{false};
TMyTCPThread* gTcpThread = nullptr;

namespace {

// The length 2 is given explicitly because each marker starts with a zero byte, at which a plain C
// string would already end.
const QByteArray kSoh = QByteArray::fromRawData("\x00\x01", 2);
const QByteArray kStx = QByteArray::fromRawData("\x00\x02", 2);
const QByteArray kEtx = QByteArray::fromRawData("\x00\x03", 2);

// Received bytes as a log can show them: control and non-ASCII bytes as <XX>.
QString Printable(const QByteArray& bytes)
{
    // The cast to quint8 matters because char may be signed. Byte 0x1B becomes <1B>, while "A"
    // stays as it is.
    QString text;
    for (const char b : bytes) {
        const auto c = quint8(b);
        text += c >= 0x20 && c < 0x7F ? QString(QLatin1Char(char(c)))
                                      : QStringLiteral("<%1>").arg(c, 2, 16, QLatin1Char('0')).toUpper();
    }
    return text;
}

// The peer as an IPv4 address where it is one (a dual-stack server sees
// IPv4 peers as ::ffff:a.b.c.d).
QHostAddress Plain(const QHostAddress& address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4) : address;
}

bool PeerAllowed(const QHostAddress& peer, const QStringList& peers)
{
    const QHostAddress address = Plain(peer);
    if (peers.isEmpty())
        return address.isLoopback();
    // An entry with a slash is matched as a subnet, any other as a single numeric address; host
    // names are not looked up. The first match decides.
    for (const QString& entry : peers) {
        if (entry.contains(QLatin1Char('/'))) {
            if (address.isInSubnet(QHostAddress::parseSubnet(entry)))
                return true;
        } else if (address.isEqual(QHostAddress(entry), QHostAddress::TolerantConversion)) {
            return true;
        }
    }
    return false;
}

QString SystemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

QByteArray LinkLineBytes(const QString& command, const QString& detail)
{
    // "SETCN" with detail "42" makes 15 bytes: 2 + 5 + 2 + 2 + 2, then CR LF.
    return kSoh + command.toLatin1() + kStx + detail.toLatin1() + kEtx + QByteArrayLiteral("\r\n");
}

std::optional<TLinkLine> ParseLinkLine(const QByteArray& line)
{
    const qsizetype soh = line.indexOf(kSoh);
    if (soh < 0 || line.indexOf(kEtx) < 0)
        return std::nullopt;
    TLinkLine parsed;
    parsed.command = QString::fromLatin1(line.mid(soh + 2, 5));
    const qsizetype stx = line.indexOf(kStx);
    // The 11 bytes subtracted are the three two-byte markers and the five-letter command. "SETCN"
    // with "42" arrives as 13 bytes without its line end, so 2 characters are taken. The lower
    // bound of 0 matters because mid() reads a length of -1 as everything to the end.
    if (stx >= 0)
        parsed.detail = QString::fromLatin1(line.mid(stx + 2, std::max<qsizetype>(0, line.size() - 11)));
    return parsed;
}

// --- main terminal ----------------------------------------------------------

class TLinkServer::TServerThread : public QThread {
public:
    TServerThread(quint16 port, QStringList peers, Handler handler, QObject* interface)
        : port_(port), peers_(std::move(peers)), handler_(std::move(handler)), interface_(interface)
    {
    }

    // Waits until the server listens or has failed to.
    bool Listening(QString* error)
    {
        // Waiting on started_ rather than on the bare notification means a thread that finished
        // listening before this call is not missed.
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return started_; });
        if (error)
            *error = error_;
        return listening_;
    }

    // stopping_ is set before anything else, so a queued handler call returns without working and
    // Read leaves its loop; quit() then ends the event loop. Only meta calls for interface_ are
    // delivered while waiting, so no other interface events run in between. Must be called on the
    // interface thread.
    void Stop()
    {
        stopping_ = true;
        quit();
        // The thread may be waiting for the interface thread to handle a line:
        // hand that over here; it sees the stop and returns at once.
        while (!wait(10))
            QCoreApplication::sendPostedEvents(interface_, QEvent::MetaCall);
    }

protected:
    void run() override
    {
        // The server is created inside run() so that it and its sockets belong to this thread. The
        // sockets are its children and go with it when run() returns.
        QTcpServer server;
        const bool listening = server.listen(QHostAddress::Any, port_);
        {
            std::lock_guard lock(mutex_);
            started_ = true;
            listening_ = listening;
            error_ = server.errorString();
        }
        ready_.notify_all();
        if (!listening)
            return;
        // One signal can stand for several waiting connections, so the queue is emptied each time.
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this, &server] {
            while (QTcpSocket* socket = server.nextPendingConnection())
                Accept(socket);
        });
        exec();
    }

private:
    void Accept(QTcpSocket* socket)
    {
        if (!PeerAllowed(socket->peerAddress(), peers_)) {
            UpdateLog(QStringLiteral("TCM.idTCPSv: connection from %1 refused").arg(Plain(socket->peerAddress()).toString()));
            // The disconnected handler is connected only for admitted peers, so a refused socket
            // has to be scheduled for deletion here.
            socket->abort();
            socket->deleteLater();
            return;
        }
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Read(socket); });
        // Deletion is deferred because Drop aborts the socket from within Read, which is still
        // running on it at that moment.
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    void Read(QTcpSocket* socket)
    {
        // One readyRead may bring several lines, and no further signal is promised for those
        // already buffered, so all complete lines are handled now. An incomplete one stays in the
        // socket until more bytes arrive.
        while (socket->state() == QAbstractSocket::ConnectedState && !stopping_) {
            if (!socket->canReadLine()) {
                // Limits what a peer can make the socket buffer without ever sending a line feed.
                if (socket->bytesAvailable() > kMaxLinkLineBytes)
                    Drop(socket, QStringLiteral("a line longer than %1 bytes").arg(kMaxLinkLineBytes));
                return;
            }
            QByteArray line = socket->readLine();
            // The 2 extra bytes are CR LF: 1024 bytes of message plus its line end, 1026 in all,
            // pass this check.
            if (line.size() > kMaxLinkLineBytes + 2) {
                Drop(socket, QStringLiteral("a line longer than %1 bytes").arg(kMaxLinkLineBytes));
                return;
            }
            line.chop(1);
            if (line.endsWith('\r'))
                line.chop(1);
            for (const QByteArray& answer : Execute(line))
                socket->write(answer);
            // Pushes the answers out before the next line blocks this thread again.
            socket->flush();
        }
    }

    void Drop(QTcpSocket* socket, const QString& why)
    {
        UpdateLog(QStringLiteral("TCM.idTCPSv: connection from %1 closed: %2")
                      .arg(Plain(socket->peerAddress()).toString(), why));
        socket->abort();
    }

    // One line of one connection: the answer lines.
    QList<QByteArray> Execute(const QByteArray& line)
    {
        const std::optional<TLinkLine> parsed = ParseLinkLine(line);
        if (!parsed)
            return {};
        QList<QByteArray> answers;
        QString failure;
        // The lambda may capture locals by reference because this call returns only after it has
        // run. It must be made from the server thread: a blocking call from the interface thread
        // to itself would deadlock.
        QMetaObject::invokeMethod(
            interface_,
            [&] {
                if (stopping_)
                    return;
                // The exception is caught on the interface thread, as it must not escape into the
                // event loop; its text travels back in failure and is logged by the server thread.
                try {
                    answers = handler_(*parsed);
                } catch (const std::exception& e) {
                    failure = QString::fromStdString(e.what());
                }
            },
            Qt::BlockingQueuedConnection);
        if (!failure.isNull()) {
            UpdateLog(QStringLiteral("TCP_EXEC Error : ") + failure);
            UpdateLog(Printable(line));
        }
        return answers;
    }

    // The four const members are set before the thread starts and do not change, so both threads
    // read them without a lock.
    const quint16 port_;
    const QStringList peers_;
    const Handler handler_;
    QObject* const interface_;
    std::atomic<bool> stopping_{false};

    // Guards started_, listening_ and error_, which run() writes once and Listening() reads.
    std::mutex mutex_;
    std::condition_variable ready_;
    bool started_ = false;
    bool listening_ = false;
    QString error_;
};

// Constructor and destructor are defined here because unique_ptr needs the complete TServerThread,
// which the header only declares.
TLinkServer::TLinkServer() = default;

// The explicit stop is needed because members are destroyed in reverse order: interface_ would go
// first while the server thread could still be posting calls to it.
TLinkServer::~TLinkServer()
{
    Deactivate();
}

bool TLinkServer::Activate(quint16 port, const QStringList& peers, Handler handler, QString* error)
{
    Deactivate();
    auto thread = std::make_unique<TServerThread>(port, peers, std::move(handler), &interface_);
    thread->start();
    // On failure run() returns by itself, so waiting is enough; a QThread must not be destroyed
    // while running. thread_ is set only after success, which is why Active() can simply test it.
    if (!thread->Listening(error)) {
        thread->wait();
        return false;
    }
    thread_ = std::move(thread);
    return true;
}

void TLinkServer::Deactivate()
{
    if (!thread_)
        return;
    thread_->Stop();
    thread_.reset();
}

bool TLinkServer::Active() const
{
    return thread_ != nullptr;
}

// --- sub terminal: the client -----------------------------------------------

TLinkClient::~TLinkClient()
{
    // The thread goes first, since ReadLine uses the descriptor and received_ that Close()
    // releases. A thread reading some other client is left alone.
    if (gTcpThread && &gTcpThread->Client() == this) {
        delete gTcpThread;
        gTcpThread = nullptr;
    }
    Close();
}

// Exchanging the descriptor for -1 ensures it is closed once. received_ has no lock, so no reader
// may be active; it is cleared so that half a line from the old connection cannot be joined to the
// first line of the next.
void TLinkClient::Close()
{
    connected_ = false;
    const int fd = fd_.exchange(-1);
    if (fd >= 0)
        ::close(fd);
    received_.clear();
}

bool TLinkClient::Connect(QString* error)
{
    Close();
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const QByteArray host = Host.toUtf8();
    const QByteArray port = QByteArray::number(Port);
    if (const int rc = getaddrinfo(host.constData(), port.constData(), &hints, &found); rc != 0)
        return fail(QStringLiteral("%1: %2").arg(Host, QString::fromLocal8Bit(gai_strerror(rc))));
    QString why;
    // Tries the addresses of the host in turn until one connects. If none does, the reason
    // reported is that of the last attempt.
    for (addrinfo* a = found; a; a = a->ai_next) {
        // Non-blocking, so that connect() returns at once and poll() can limit the wait.
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0) {
            why = SystemError(errno);
            continue;
        }
        int rc = ::connect(fd, a->ai_addr, a->ai_addrlen);
        if (rc != 0 && errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            rc = ::poll(&p, 1, kConnectTimeoutMs);
            // Preset so that a poll() that runs out of time is reported as a time-out.
            int soError = ETIMEDOUT;
            socklen_t len = sizeof soError;
            // Writability only says that the attempt has ended; SO_ERROR tells whether it
            // succeeded, with 0 for success.
            if (rc == 1)
                ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len);
            // Puts the outcome where a directly failing connect() leaves it, so both paths share
            // the error handling below.
            errno = soError;
            rc = soError == 0 ? 0 : -1;
        }
        // Blocking mode is restored because ReadLine and WriteLine rely on recv() and send()
        // waiting.
        if (rc == 0) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            freeaddrinfo(found);
            fd_ = fd;
            connected_ = true;
            return true;
        }
        // Read before close(), which may change errno.
        why = SystemError(errno);
        ::close(fd);
    }
    freeaddrinfo(found);
    return fail(QStringLiteral("%1:%2: %3").arg(Host).arg(Port).arg(why));
}

// Shuts the socket down instead of closing it: a blocked recv() wakes up, and the descriptor
// number cannot be reused while another thread still holds it. Close() releases it later.
void TLinkClient::Disconnect()
{
    connected_ = false;
    const int fd = fd_;
    if (fd >= 0)
        ::shutdown(fd, SHUT_RDWR);
}

bool TLinkClient::WriteLine(const QByteArray& message, QString* error)
{
    // Keeps messages from different threads from mixing, since one message may need several send()
    // calls.
    std::lock_guard lock(writeMutex_);
    const int fd = fd_;
    if (!connected_ || fd < 0) {
        if (error)
            *error = QStringLiteral("not connected");
        return false;
    }
    qsizetype sent = 0;
    while (sent < message.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a
        // SIGPIPE that would end the program.
        const ssize_t n = ::send(fd, message.constData() + sent, size_t(message.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (error)
                *error = SystemError(errno);
            // Marking the connection as lost is what lets ReconnectTcpCS try again; it does
            // nothing while Connected() is true.
            connected_ = false;
            return false;
        }
        sent += n;
    }
    return true;
}

QByteArray TLinkClient::ReadLine()
{
    for (;;) {
        // Lines already buffered are returned before the socket is read again. With "A\r\nB" in
        // received_, "A" is returned and "B" waits for the rest of its line.
        const qsizetype end = received_.indexOf('\n');
        if (end >= 0) {
            QByteArray line = received_.left(end);
            received_.remove(0, end + 1);
            if (line.endsWith('\r'))
                line.chop(1);
            return line;
        }
        if (received_.size() > kMaxLinkLineBytes) {
            connected_ = false;
            throw std::runtime_error("a line longer than " + std::to_string(kMaxLinkLineBytes) + " bytes");
        }
        char chunk[4096];
        const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Saved first, because later calls may overwrite errno.
            const int error = errno;
            connected_ = false;
            throw std::runtime_error(n == 0 ? std::string("the connection was closed")
                                            : SystemError(error).toStdString());
        }
        received_.append(chunk, n);
    }
}

// --- sub terminal: the reading thread ---------------------------------------

TMyTCPThread::TMyTCPThread(TLinkClient& client) : client_(client) {}

// The thread has to end before its mutex, Buffer and interface_ are destroyed.
TMyTCPThread::~TMyTCPThread()
{
    Stop();
}

// Takes mutex_, so it must not be called with that mutex already held.
bool TMyTCPThread::Stopping()
{
    std::lock_guard lock(mutex_);
    return stop_;
}

// Waits on the condition rather than sleeping, so Stop() ends the pause early. The predicate's
// result is negated: a full pause without a stop gives true.
bool TMyTCPThread::Sleep(int ms)
{
    std::unique_lock lock(mutex_);
    return !wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stop_; });
}

void TMyTCPThread::OnInterface(const std::function<void()>& work)
{
    // The stop is checked again on the interface thread because Stop() may have been called while
    // this work was queued.
    QMetaObject::invokeMethod(
        &interface_,
        [this, &work] {
            if (!Stopping())
                work();
        },
        Qt::BlockingQueuedConnection);
}

void TMyTCPThread::run()
{
    try {
        for (;;) {
            // While the table map is hidden, lines stay unread in the socket and the flag is
            // looked at every 100 ms.
            while (!gTableMapShowing)
                if (!Sleep(100))
                    return;
            // A thread started without a connection ends here; ReconnectTcpCS later connects and
            // starts a new one.
            if (Stopping() || !client_.Connected())
                return;
            const QByteArray line = client_.ReadLine();
            if (Stopping())
                return;
            if (!line.isEmpty()) {
                {
                    // The lock covers only the append. RecvRun takes the same mutex on the
                    // interface thread while this thread waits for it, so holding it longer would
                    // deadlock.
                    std::lock_guard lock(mutex_);
                    Buffer.append(line);
                }
                OnInterface([this] { RecvRun(); });
            }
            // The shared values are asked for after every 50 lines read.
            if (++iCount >= 50) {
                OnInterface([this] { RunMain(); });
                iCount = 0;
            }
        }
    } catch (const std::exception& e) {
        // After Stop() the shutdown makes ReadLine throw as if the connection had closed; that is
        // expected and not logged.
        if (!Stopping())
            UpdateLog(QStringLiteral("TCPThread Execute : ") + QString::fromStdString(e.what()));
    }
}

void TMyTCPThread::RecvRun()
{
    QList<QByteArray> lines;
    {
        // Swapping the list out keeps the lock short, so it is not held while lines are applied or
        // a dialog is shown.
        std::lock_guard lock(mutex_);
        lines.swap(Buffer);
    }
    for (const QByteArray& line : lines)
        ApplyLinkLine(line);
}

void TMyTCPThread::RunMain()
{
    QString error;
    // The main terminal answers with five lines, which come back through the reading thread and
    // count towards the next 50.
    if (!client_.WriteLine(LinkLineBytes(QStringLiteral("CHKST")), &error))
        UpdateLog(QStringLiteral("TMyTCPThread.RunMain Error:") + error);
}

// The flag is set first, then a pausing thread is woken and a reading one cut off. The connection
// is ended only if the thread is still running: ReconnectTcpCS deletes an already stopped thread
// after connecting, and that second Stop() must leave the new connection alone.
void TMyTCPThread::Stop()
{
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (isRunning())
        client_.Disconnect();
    while (!wait(10))
        QCoreApplication::sendPostedEvents(&interface_, QEvent::MetaCall);
}

void ApplyLinkLine(const QByteArray& line)
{
    const std::optional<TLinkLine> parsed = ParseLinkLine(line);
    if (!parsed)
        return;
    const QString& c = parsed->command;
    TMyConfig& config = gConfig;
    // Paired commands set one value either way: CNTST turns DispCountStock on and CNTED off, PRC1T
    // sets PriceMode to 0 and PRC2T to 1.
    if (c == QLatin1String("CNTST") || c == QLatin1String("CNTED"))
        config.DispCountStock = c == QLatin1String("CNTST");
    else if (c == QLatin1String("STCST") || c == QLatin1String("STCED"))
        config.DispCountAmt = c == QLatin1String("STCST");
    else if (c == QLatin1String("PRC1T") || c == QLatin1String("PRC2T"))
        config.PriceMode = c == QLatin1String("PRC1T") ? 0 : 1;
    else if (c == QLatin1String("SETCN"))
        config.SaleToday = parsed->detail.toInt();   // no number: 0
    else if (c == QLatin1String("SETRN"))
        config.RefillToday = parsed->detail.toInt();
    else if (c == QLatin1String("RSTRT") && parsed->detail == QLatin1String("OK"))
        PosDialog(QStringLiteral("정상적으로 처리되었습니다."), dtInfo, 2000);
    else if (c == QLatin1String("RSTRT") && parsed->detail == QLatin1String("ERROR"))
        PosDialog(QStringLiteral("주방 영수증 출력 중 에러가 발생했습니다. 메인포스를 확인해주세요."), dtInfo, 2000);
}

// --- TCM ----------------------------------------------------------------------

namespace {

QByteArray Answer(const char* command, const QString& detail = QString())
{
    return LinkLineBytes(QString::fromLatin1(command), detail);
}

QByteArray Result(bool ok)
{
    return Answer("RSTRT", ok ? QStringLiteral("OK") : QStringLiteral("ERROR"));
}

// count decimal numbers separated by "|"; nothing when the detail is not that.
std::optional<QList<int>> Numbers(const QString& detail, int count)
{
    // At most five digits, so a number is 99999 at the highest and toInt() cannot overflow. Empty
    // parts and signs are refused, as in "3||1" or "-1|2".
    static const QRegularExpression kNumber(QStringLiteral("^[0-9]{1,5}$"));
    const QStringList parts = detail.split(QLatin1Char('|'));
    if (parts.size() != count)
        return std::nullopt;
    QList<int> numbers;
    for (const QString& part : parts) {
        if (!kNumber.match(part).hasMatch())
            return std::nullopt;
        numbers << part.toInt();
    }
    return numbers;
}

// A table as the table map numbers its tiles: floors from 1 to LayerCount,
// tables from 1 to the floor's dining tables and take-out places.
bool TableExists(int floor, int table)
{
    // The smaller of both counts is used so that floor - 1 stays within TableCount even when
    // LayerCount is larger.
    const int floors = std::min<int>(gConfig.LayerCount, gConfig.TableCount.Count());
    if (floor < 1 || floor > floors)
        return false;
    // With 10 dining tables and 2 take-out places on a floor, tables 1 to 12 exist.
    return table >= 1 && table <= gConfig.TableCount[floor - 1] + gConfig.PackCount[floor - 1];
}

// The tables of a detail, checked; nothing (logged) when the detail names no
// table of this shop.
std::optional<QList<int>> Tables(const QString& command, const QString& detail, int count)
{
    std::optional<QList<int>> numbers = Numbers(detail, count);
    bool valid = numbers.has_value();
    // Checks floor and table in pairs. With count 4 both pairs are checked; with count 3 only the
    // first, leaving the third number to the caller.
    for (int i = 0; valid && i + 1 < count; i += 2)
        valid = TableExists((*numbers)[i], (*numbers)[i + 1]);
    if (valid)
        return numbers;
    UpdateLog(QStringLiteral("TCM.idTCPSvExecute: %1 refused, no such floor and table: %2")
                  .arg(command, Printable(detail.toLatin1())));
    return std::nullopt;
}

} // namespace

bool TCM::OpenTcpCS()
{
    try {
        TMyConfig& c = gConfig;
        if (c.CnTcpTp != 1 && c.CnTcpTp != 2)
            return true;
        // Checked before the cast to quint16, which would turn 65536 into 0.
        if (c.CnTcpPt < 1 || c.CnTcpPt > 65535)
            throw std::runtime_error("invalid port " + std::to_string(c.CnTcpPt));
        if (c.CnTcpTp == 1) {
            idTCPCl.Host = c.CnTcpIp;
            idTCPCl.Port = quint16(c.CnTcpPt);
            // Only the reading thread is made here; the connection itself is left to
            // ReconnectTcpCS.
            delete gTcpThread;
            gTcpThread = new TMyTCPThread(idTCPCl);
            gTcpThread->start();
            return true;
        }
        QString error;
        const bool active = idTCPSv.Activate(
            quint16(c.CnTcpPt), gInstall.LinkPeers,
            [this](const TLinkLine& line) { return idTCPSvExecute(line.command, line.detail); }, &error);
        // A failed listen sets the role to 0, which the check at the top treats as no link.
        c.CnTcpTp = active ? 2 : 0;
        if (!active)
            throw std::runtime_error(error.toStdString());
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TCM.OpenTcpCS Error:") + QString::fromStdString(e.what()));
        return false;
    }
}

// The reading thread is ended before its client is disconnected. With gTcpThread null,
// ReconnectTcpCS does nothing until OpenTcpCS has made a new thread.
void TCM::CloseTcpCS()
{
    delete gTcpThread;
    gTcpThread = nullptr;
    idTCPCl.Disconnect();
    idTCPSv.Deactivate();
}

bool TCM::ReconnectTcpCS()
{
    // False therefore also means that nothing needed doing, for instance when the link is already
    // up.
    if (gConfig.CnTcpTp != 1 || !gTcpThread || idTCPCl.Connected())
        return false;
    // Connect() replaces the descriptor and clears the receive buffer, so the old reader must have
    // ended first.
    gTcpThread->Stop();
    QString error;
    if (!idTCPCl.Connect(&error)) {
        // Only the first of consecutive failures is logged, since this is called again and again
        // while the main terminal is away.
        if (!linkFailing_) {
            UpdateLog(QStringLiteral("쓰레드 재시작 실패!"));
            UpdateLog(QStringLiteral("TCM.ReconnectTcpCS Error:") + error);
        }
        linkFailing_ = true;
        return false;
    }
    if (linkFailing_)
        UpdateLog(QStringLiteral("TCM.ReconnectTcpCS: 주 포스와 다시 연결되었습니다."));
    linkFailing_ = false;
    // A stopped thread keeps its stop flag, so a new object is needed. After a failed attempt the
    // old one stays, which keeps the null check above passing for the next try.
    delete gTcpThread;
    gTcpThread = new TMyTCPThread(idTCPCl);
    gTcpThread->start();
    return true;
}

QList<QByteArray> TCM::idTCPSvExecute(const QString& command, const QString& detail)
{
    const TMyConfig& c = gConfig;
    // Five lines in the form ApplyLinkLine reads, giving the sub terminal the current values in
    // one go.
    if (command == QLatin1String("CHKST")) {
        return {Answer(c.DispCountStock ? "CNTST" : "CNTED"), Answer(c.DispCountAmt ? "STCST" : "STCED"),
                Answer(c.PriceMode == 0 ? "PRC1T" : "PRC2T"), Answer("SETCN", QString::number(c.SaleToday)),
                Answer("SETRN", QString::number(c.RefillToday))};
    }
    if (command == QLatin1String("CKPRC")) {
        // "floor|table|1" asks for a resend, "floor|table|0" prints a new
        // round; a request without the third number is a resend.
        const bool withKind = detail.count(u'|') == 2;
        const std::optional<QList<int>> t = Tables(command, detail, withKind ? 3 : 2);
        if (!t || (withKind && (*t)[2] > 1))
            return {Result(false)};
        if (!gLinkPrinting.PrintKitchenRcpt)
            return {Result(false)};
        // "3|12|0" gives option 4, a new round; "3|12|1" and "3|12" give option 5, a resend.
        const qint8 option = withKind && (*t)[2] == 0 ? 4 : 5;
        return {Result(gLinkPrinting.PrintKitchenRcpt(c.PrCookeryMode, qint8((*t)[0]), qint8((*t)[1]), option))};
    }
    if (command == QLatin1String("CKTCG")) {
        const std::optional<QList<int>> t = Tables(command, detail, 4);
        if (!t || !gLinkPrinting.PrtChngTbl)
            return {Result(false)};
        return {Result(gLinkPrinting.PrtChngTbl(qint16((*t)[0]), qint16((*t)[1]), qint16((*t)[2]), qint16((*t)[3])))};
    }
    // Answers with a message whose command is empty; ApplyLinkLine finds no matching command in it
    // and ignores it.
    if (command == QLatin1String("CNTST"))
        return {LinkLineBytes(QString())};
    return {};
}

namespace {

// False means that the write failed. True means the bytes were handed to the socket, or that there
// was no connection and the user has been told so. Whether the printing worked arrives later as an
// RSTRT line.
bool SendToMain(TLinkClient& client, const char* routine, const QByteArray& message, const QString& notConnected)
{
    try {
        if (!client.Connected()) {
            PosDialog(notConnected, dtOK);
            return true;
        }
        QString error;
        if (!client.WriteLine(message, &error))
            throw std::runtime_error(error.toStdString());
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QString::fromLatin1(routine) + QStringLiteral(" Error:") + QString::fromStdString(e.what()));
        return false;
    }
}

} // namespace

// The clock connects a sub terminal every five seconds while selling: a
// request sent sooner after the map opened, or after the main terminal came
// back, connects now rather than being refused with the main terminal running.
namespace {

// CKPRC for a table's new round ("floor|table|0") or its resend ("|1").
bool SendPrintRequest(TCM& cm, qint16 aFn, qint16 aTn, bool aResend)
{
    // The result is not used, because false also covers a link that is already up; SendToMain
    // checks the connection itself.
    cm.ReconnectTcpCS();
    return SendToMain(cm.idTCPCl, "TCM.SendTcpPrintOrd",
                      LinkLineBytes(QStringLiteral("CKPRC"),
                                    QStringLiteral("%1|%2|%3").arg(aFn).arg(aTn).arg(aResend ? 1 : 0)),
                      QStringLiteral("주 포스와 네트워크 연결이 끊어져서 주방출력을 할 수 없습니다. 주 포스 프로그램이 "
                                     "켜져 있는지 확인하시고 잠시 후 \"주방 재전송\" 버튼을 눌러주세요."));
}

} // namespace

bool TCM::SendTcpPrintOrd(qint16 aFn, qint16 aTn)
{
    return SendPrintRequest(*this, aFn, aTn, false);
}

bool SendTcpResendOrd(TCM& cm, qint16 aFn, qint16 aTn)
{
    return SendPrintRequest(cm, aFn, aTn, true);
}

// The detail lists the table moved from, then the one moved to: "1|3|2|5" is floor 1 table 3 to
// floor 2 table 5, the order in which idTCPSvExecute hands them to PrtChngTbl.
bool TCM::SendTcpPrintChng(qint16 aFrFn, qint16 aFrTn, qint16 aToFn, qint16 aToTn)
{
    ReconnectTcpCS();
    return SendToMain(
        idTCPCl, "TCM.SendTcpPrintChng",
        LinkLineBytes(QStringLiteral("CKTCG"), QStringLiteral("%1|%2|%3|%4").arg(aFrFn).arg(aFrTn).arg(aToFn).arg(aToTn)),
        QStringLiteral("주 포스와 네트워크 연결이 끊어져서 테이블 이동내역을 전송 할 수 없습니다. 주 포스 프로그램이 "
                       "켜져 있는지 확인하시고 이동 내역은 주방에 직접 전달해주세요."));
}
