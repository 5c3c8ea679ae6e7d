/*
 * Sends one coupon request to the agent over a local socket and waits for the matching reply,
 * launching the agent when no connection can be made. Send() frames the text with
 * FrameGifticonMessage(), gathers reply bytes until TakeGifticonFrame() yields a whole frame, and
 * converts its text from code page 949. Socket name, program folder and process id are static, so
 * every TGifticonAgent shares them.
 */
#include "payment/GifticonAgent.h"

#include "platform/CodePage.h"
#include "platform/Log.h"
#include "platform/TextHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>

#include <memory>

namespace {

// Gives nullptr when no connection stands within one second. The caller owns the socket, and
// dropping it closes the connection.
std::unique_ptr<QLocalSocket> Connect()
{
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(TGifticonAgent::SocketName());
    if (!socket->waitForConnected(1000))
        return nullptr;
    return socket;
}

} // namespace

QString& TGifticonAgent::SocketName()
{
    static QString name = QString::fromLatin1(kGifticonProgram);
    return name;
}

qint64& TGifticonAgent::StartedPid()
{
    static qint64 pid = 0;
    return pid;
}

QString& TGifticonAgent::ProgramDir()
{
    static QString dir;
    return dir;
}

TGifticonAgent::TResult TGifticonAgent::Send(TGifticonCode code, const QByteArray& text)
{
    // Cleared first, so the early returns below leave Enabled() false; it turns true once a
    // connection stands, even if no answer follows.
    enabled_ = false;
    TResult result;
    std::unique_ptr<QLocalSocket> socket = Connect();
    if (!socket) {
        const QString dir = ProgramDir().isEmpty() ? gsHomeDir : ProgramDir();
        const QString program = QDir(dir).filePath(QString::fromLatin1(kGifticonProgram));
        if (!QFileInfo(program).isExecutable()) {
            result.status = TStatus::NotInstalled;
            return result;
        }
        // Left running once started, as the agent serves every later request.
        if (!QProcess::startDetached(program, {QStringLiteral("--socket"), SocketName()}, dir, &StartedPid())) {
            result.status = TStatus::NotStarted;
            result.error = QStringLiteral("%1 을(를) 시작할 수 없습니다.").arg(program);
            return result;
        }
        // The fixed waits add up to 1 second plus 40 times 100 ms, 5 seconds at most, besides the
        // time each connection attempt takes.
        Delay(1000);
        socket = Connect();
        // A busy machine may need longer to bring the agent up.
        for (int i = 0; !socket && i < 40; ++i) {
            Delay(100);
            socket = Connect();
        }
        if (!socket) {
            result.status = TStatus::NotStarted;
            result.error = QStringLiteral("에이전트에 연결할 수 없습니다.");
            return result;
        }
    }
    enabled_ = true;
    socket->write(FrameGifticonMessage({quint32(code), text}));
    if (!socket->waitForBytesWritten(3000)) {
        result.error = socket->errorString();
        return result;
    }
    // Bytes collect here across reads, as a frame may arrive in pieces. The time allowed starts
    // afresh with each arrival, and status keeps its initial NoAnswer unless a matching frame
    // comes.
    QByteArray buffer;
    while (socket->waitForReadyRead(answerTimeoutMs)) {
        buffer += socket->readAll();
        bool refused = false;
        const std::optional<TGifticonMessage> answer = TakeGifticonFrame(buffer, &refused);
        if (refused)
            break;
        if (!answer)
            continue;
        if (answer->code != quint32(code)) {
            UpdateLog(QStringLiteral("TGifticonAgent: answer %1 to request %2 ignored").arg(answer->code).arg(quint32(code)));
            continue;
        }
        result.status = TStatus::Answered;
        result.answer = CodePage::fromCp949(answer->text);
        return result;
    }
    result.error = QStringLiteral("기프티콘 에이전트의 응답이 없습니다.");
    return result;
}
