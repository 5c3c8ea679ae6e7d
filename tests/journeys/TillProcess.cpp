/*
 * Runs the till as a child process in a temporary home folder and drives it over a local socket,
 * with one line of JSON per request and one per answer. The set-up calls only write install.ini or
 * change the stored environment, so they must come before Start, which launches the program and
 * connects. Each step goes through Request, usually after Find has polled until its widget is
 * visible. Steps that miss their widget record a test failure and go on instead of throwing. Rows,
 * Count and Log read the files in the home folder, so they need no connection and still work once
 * the till has ended.
 */
#include "TillProcess.h"
#include "support/TestPaths.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Bounds the wait for the drive channel, for one answer, and for the widget a step needs.
constexpr int kStepTimeoutMs = 15000;

// Copies only the files directly in the folder. The first failed copy ends it with false and
// leaves the earlier copies in place; a folder without files counts as success.
bool CopyLibraries(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QFileInfo& f : QDir(from).entryInfoList(QDir::Files)) {
        // QFile::copy refuses to overwrite, so an existing target has to go first.
        QFile::remove(QDir(to).filePath(f.fileName()));
        if (!QFile::copy(f.filePath(), QDir(to).filePath(f.fileName())))
            return false;
    }
    return true;
}

}  // namespace

TillProcess::TillProcess()
    : socketPath_(home_.filePath(QStringLiteral("drive.sock"))),
      environment_(QProcessEnvironment::systemEnvironment())
{
    environment_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Start names the home with --home, so a value inherited from the shell running the tests is
    // not passed on.
    environment_.remove(QStringLiteral("KV_HOME"));
    // Error output joins standard output, so Output returns both in one text.
    process_.setProcessChannelMode(QProcess::MergedChannels);
    if (!CopyLibraries(BuildPath("/dll"), home_.filePath(QStringLiteral("dll"))))
        ADD_FAILURE() << "cannot copy the run-time libraries into " << Home().toStdString();
}

// The process has to end before the members are destroyed, because home_ then deletes the folder
// the till is working in.
TillProcess::~TillProcess()
{
    socket_.reset();
    Kill();
}

// Opening with WriteOnly empties the file, so a second call replaces everything, lines added by
// InstallSetting included. The port fills both places marked %1; the three texts are then filled
// in by one call, so a percent sign inside a key is not taken for a placeholder.
void TillProcess::Install(int headOfficePort, const QString& terminalKey, const QString& updatePublicKey,
                          const QString& terminalNumber)
{
    QFile file(home_.filePath(QStringLiteral("install.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("[INSTALL]\nHeadOfficeAddress=127.0.0.1\nHeadOfficePort=%1\nTerminalKey=%2\n"
                              "UpdatePublicKey=%3\nCheckHost=localhost\nTerminalNumber=%4\n"
                              "NoticeSite=http://127.0.0.1:%1\n")
                   .arg(headOfficePort)
                   .arg(terminalKey, updatePublicKey, terminalNumber)
                   .toUtf8());
    // The file holds the terminal key, so access is limited to its owner.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

// Appends at the end of the file, which puts the line in the [INSTALL] section because Install
// writes no other.
void TillProcess::InstallSetting(const QString& key, const QString& value)
{
    QFile file(home_.filePath(QStringLiteral("install.ini")));
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write((key + u'=' + value + u'\n').toUtf8());
}

void TillProcess::UseTemporaryFolder(const QString& folder)
{
    environment_.insert(QStringLiteral("TMPDIR"), folder);
}

// Takes effect at the next Start: "COM1" becomes the variable KV_PORT_COM1.
void TillProcess::AssignPort(const QString& portName, const QString& device)
{
    environment_.insert(QStringLiteral("KV_PORT_") + portName, device);
}

void TillProcess::AssignPagePrinter(int position, const QString& folder)
{
    environment_.insert(QStringLiteral("KV_PAGE_PRINTER_%1").arg(position), folder);
}

// Can be called again after the till has ended: the home folder and its database stay, while the
// collected output starts empty. A started process may not be listening yet, which is why Connect
// follows.
bool TillProcess::Start()
{
    output_.clear();
    process_.setProcessEnvironment(environment_);
    process_.setProgram(BuildPath("/KV_ROVPos"));
    process_.setArguments({QStringLiteral("--home"), Home(), QStringLiteral("--drive"), socketPath_});
    process_.start();
    if (!process_.waitForStarted()) {
        ADD_FAILURE() << "the till did not start: " << process_.errorString().toStdString();
        return false;
    }
    if (!Connect()) {
        ADD_FAILURE() << "no drive channel; the till wrote: " << Output().toStdString();
        return false;
    }
    return true;
}

// Tries a fresh socket each time, waiting up to 200 ms for it, until one connects, the deadline
// passes or the process no longer counts as running.
bool TillProcess::Connect()
{
    const QDeadlineTimer deadline(kStepTimeoutMs);
    while (!deadline.hasExpired() && process_.state() == QProcess::Running) {
        socket_ = std::make_unique<QLocalSocket>();
        socket_->connectToServer(socketPath_);
        if (socket_->waitForConnected(200))
            return true;
        QThread::msleep(20);
    }
    // With no socket left, Request answers with an error at once instead of using one that never
    // connected.
    socket_.reset();
    return false;
}

// Drops the drive channel first, so no steps are possible afterwards. A timeout and a crash both
// give -1, and a till that is still running is not killed here.
int TillProcess::WaitForExit(int timeoutMs)
{
    socket_.reset();
    if (!process_.waitForFinished(timeoutMs))
        return -1;
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

// Ends the till abruptly, giving it no chance to close down in order, then waits up to five
// seconds for it to be gone.
void TillProcess::Kill()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.kill();
    process_.waitForFinished(5000);
}

// Never fails the test itself: a missing connection or answer comes back as an object with "ok"
// false and an "error" text. Answers carry no identifier, so they are matched to requests only by
// sending one at a time.
QJsonObject TillProcess::Request(const QJsonObject& request)
{
    if (!socket_ || socket_->state() != QLocalSocket::ConnectedState)
        return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), QStringLiteral("the till is not running")}};
    // Compact JSON contains no raw line break, so the newline reliably marks the end of the
    // request.
    socket_->write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
    socket_->flush();
    const QDeadlineTimer deadline(kStepTimeoutMs);
    // An answer can arrive in pieces. Each wait gets only the time remaining, so the pieces
    // together stay within one deadline.
    while (!socket_->canReadLine()) {
        if (deadline.hasExpired() || !socket_->waitForReadyRead(int(deadline.remainingTime())))
            return {{QStringLiteral("ok"), false}, {QStringLiteral("error"), QStringLiteral("no answer from the till")}};
    }
    // A line that is not valid JSON gives an empty object, whose "ok" reads as false.
    return QJsonDocument::fromJson(socket_->readLine()).object();
}

// Returns the widget's description, or an empty object when it is missing or hidden. The time is
// checked after the request, so a timeout of 0 still looks exactly once.
QJsonObject TillProcess::Find(const QString& path, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const QJsonObject answer = Request({{QStringLiteral("cmd"), QStringLiteral("find")}, {QStringLiteral("path"), path}});
        if (answer.value(QStringLiteral("ok")).toBool()) {
            const QJsonObject widget = answer.value(QStringLiteral("widget")).toObject();
            if (widget.value(QStringLiteral("visible")).toBool())
                return widget;
        }
        if (deadline.hasExpired() || !Running())
            return {};
        QThread::msleep(20);
    }
}

// Waits for the widget to be visible and also enabled, both within one deadline. It returns when
// the click is answered, but what the click causes may come later, so callers poll for the effect.
void TillProcess::Press(const QString& path, std::optional<QPoint> at, bool twice)
{
    const QDeadlineTimer deadline(kStepTimeoutMs);
    for (;;) {
        const QJsonObject widget = Find(path, int(deadline.remainingTime()));
        if (widget.isEmpty()) {
            ADD_FAILURE() << "nothing to press at " << path.toStdString() << "; open: "
                          << Windows().join(u", ").toStdString();
            return;
        }
        if (widget.value(QStringLiteral("enabled")).toBool()) {
            QJsonObject click{{QStringLiteral("cmd"), QStringLiteral("click")}, {QStringLiteral("path"), path}};
            if (at) {
                click.insert(QStringLiteral("x"), at->x());
                click.insert(QStringLiteral("y"), at->y());
            }
            if (twice)
                click.insert(QStringLiteral("double"), true);
            const QJsonObject answer = Request(click);
            EXPECT_TRUE(answer.value(QStringLiteral("ok")).toBool())
                << path.toStdString() << ": " << answer.value(QStringLiteral("error")).toString().toStdString();
            return;
        }
        if (deadline.hasExpired()) {
            ADD_FAILURE() << path.toStdString() << " stays disabled";
            return;
        }
        QThread::msleep(20);
    }
}

// Without a path the request names no widget and there is no wait. With one, the widget must be
// visible, but unlike in Press it need not be enabled.
void TillProcess::Type(const QString& text, const QString& path)
{
    if (!path.isEmpty() && Find(path, kStepTimeoutMs).isEmpty()) {
        ADD_FAILURE() << "nothing to type into at " << path.toStdString();
        return;
    }
    QJsonObject request{{QStringLiteral("cmd"), QStringLiteral("type")}, {QStringLiteral("text"), text}};
    if (!path.isEmpty())
        request.insert(QStringLiteral("path"), path);
    const QJsonObject answer = Request(request);
    EXPECT_TRUE(answer.value(QStringLiteral("ok")).toBool()) << answer.value(QStringLiteral("error")).toString().toStdString();
}

void TillProcess::Key(const QString& key, const QString& path)
{
    if (!path.isEmpty() && Find(path, kStepTimeoutMs).isEmpty()) {
        ADD_FAILURE() << "nothing to press " << key.toStdString() << " on at " << path.toStdString();
        return;
    }
    QJsonObject request{{QStringLiteral("cmd"), QStringLiteral("key")}, {QStringLiteral("key"), key}};
    if (!path.isEmpty())
        request.insert(QStringLiteral("path"), path);
    const QJsonObject answer = Request(request);
    EXPECT_TRUE(answer.value(QStringLiteral("ok")).toBool()) << answer.value(QStringLiteral("error")).toString().toStdString();
}

void TillProcess::Close(const QString& window)
{
    if (Find(window, kStepTimeoutMs).isEmpty()) {
        ADD_FAILURE() << "no window " << window.toStdString() << " to close";
        return;
    }
    const QJsonObject answer = Request({{QStringLiteral("cmd"), QStringLiteral("close")}, {QStringLiteral("path"), window}});
    EXPECT_TRUE(answer.value(QStringLiteral("ok")).toBool()) << answer.value(QStringLiteral("error")).toString().toStdString();
}

// Waits for the widget, not for a particular text; ShowsText is the one to use while a text is
// still changing.
QString TillProcess::Text(const QString& path)
{
    const QJsonObject widget = Find(path, kStepTimeoutMs);
    if (widget.isEmpty())
        ADD_FAILURE() << "no text to read at " << path.toStdString();
    return widget.value(QStringLiteral("text")).toString();
}

// The four numbers are left, top, width and height. A widget that is not found yields an empty
// array and so fails the size check.
QRect TillProcess::OnScreen(const QString& path)
{
    const QJsonArray g = Find(path, kStepTimeoutMs).value(QStringLiteral("screen")).toArray();
    if (g.size() != 4) {
        ADD_FAILURE() << "nothing on the screen at " << path.toStdString();
        return {};
    }
    return {g[0].toInt(), g[1].toInt(), g[2].toInt(), g[3].toInt()};
}

bool TillProcess::ShowsText(const QString& path, const QString& text, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // A zero timeout makes this a single look, leaving the waiting to the loop's own deadline.
        if (Find(path, 0).value(QStringLiteral("text")).toString() == text)
            return true;
        if (deadline.hasExpired() || !Running())
            return false;
        QThread::msleep(30);
    }
}

// Records no failure, so journeys can also use it to ask whether an optional window came up.
bool TillProcess::Shows(const QString& path, int timeoutMs)
{
    return !Find(path, timeoutMs).isEmpty();
}

// Hidden counts as gone, and so does a till that no longer answers, since Find is empty then too.
bool TillProcess::Gone(const QString& path, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (Find(path, 0).isEmpty())
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
}

QStringList TillProcess::Windows()
{
    QStringList names;
    const QJsonObject answer = Request({{QStringLiteral("cmd"), QStringLiteral("windows")}});
    for (const QJsonValue& w : answer.value(QStringLiteral("windows")).toArray()) {
        const QJsonObject o = w.toObject();
        const QString name = o.value(QStringLiteral("name")).toString();
        // A window without an object name is listed by its class, so failure messages still show
        // it.
        names << (name.isEmpty() ? o.value(QStringLiteral("class")).toString() : name);
    }
    return names;
}

// Does not wait for the widget, so it must already be showing.
void TillProcess::Grab(const QString& path, const QString& pngFile)
{
    const QJsonObject answer = Request({{QStringLiteral("cmd"), QStringLiteral("grab")},
                                        {QStringLiteral("path"), path},
                                        {QStringLiteral("file"), pngFile}});
    EXPECT_TRUE(answer.value(QStringLiteral("ok")).toBool()) << answer.value(QStringLiteral("error")).toString().toStdString();
}

// Reads once, without waiting. What a press stores may arrive later, so journeys wrap this in
// Eventually.
TRows TillProcess::Rows(const QString& sql, const QVariantList& values) const
{
    return ReadRows(LocalDatabase(), sql, values);
}

// Table and condition go into the SQL as they stand. A count always yields a row, so -1 means the
// query gave nothing, as distinct from a count of 0.
int TillProcess::Count(const QString& table, const QString& where) const
{
    const TRows rows = Rows(QStringLiteral("SELECT COUNT(*) AS N FROM %1 WHERE %2").arg(table, where));
    return rows.isEmpty() ? -1 : rows.first().value(QStringLiteral("N")).toInt();
}

// Joins every .log file of the folder in name order; without any the text is empty.
QString TillProcess::Log() const
{
    QString text;
    const QDir folder(home_.filePath(QStringLiteral("log")));
    for (const QString& name : folder.entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(file.readAll());
    }
    return text;
}

// readAll hands over only what is new, so the bytes are collected. Decoding the whole buffer keeps
// a character intact when two reads split it.
QString TillProcess::Output()
{
    output_ += process_.readAll();
    return QString::fromUtf8(output_);
}
