#pragma once
// The till itself (build/KV_ROVPos) started offscreen with a home folder of
// its own and driven through its drive channel as staff drive it: press a
// button, type on a pad, answer a question, read a field. Every step waits
// (up to a deadline) for what it needs to appear, so a journey reads as the
// staff's steps without sleeps.
#include "StoredRows.h"

#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

class TillProcess {
public:
    TillProcess();
    ~TillProcess();
    TillProcess(const TillProcess&) = delete;
    TillProcess& operator=(const TillProcess&) = delete;

    // The installation file a new ini file starts with: where the head office
    // is, the terminal's key and number (written once, before the first start).
    void Install(int headOfficePort, const QString& terminalKey, const QString& updatePublicKey,
                 const QString& terminalNumber = QStringLiteral("99"));
    // One more line of the installation file (after Install, before Start).
    void InstallSetting(const QString& key, const QString& value);
    // Points a port name of the settings ("COM1") at a device for the program.
    void AssignPort(const QString& portName, const QString& device);
    // The program's temporary folder (local socket names live there).
    void UseTemporaryFolder(const QString& folder);
    // The system printer at position prints its pages as PDF files into folder.
    void AssignPagePrinter(int position, const QString& folder);

    // Starts the program and connects to its drive channel.
    bool Start();
    // Waits for the program to end by itself; its exit code, or -1.
    int WaitForExit(int timeoutMs = 20000);
    void Kill();
    bool Running() const { return process_.state() == QProcess::Running; }
    qint64 Pid() const { return process_.processId(); }

    // Steps. A path names a widget as DriveChannel.h says. Each step fails
    // the running test when its widget does not appear in time.
    // A tap in the widget's middle, or at `at` (e.g. on one row of a grid).
    void Press(const QString& path, std::optional<QPoint> at = std::nullopt, bool twice = false);
    // A double tap (e.g. marking a bill line).
    void DoublePress(const QString& path, QPoint at) { Press(path, at, true); }
    void Type(const QString& text, const QString& path = {});
    void Key(const QString& key, const QString& path = {});
    void Close(const QString& window);
    // The widget's text (caption, label, edit), once it is there.
    QString Text(const QString& path);
    // True when the widget shows this text within the time.
    bool ShowsText(const QString& path, const QString& text, int timeoutMs = 10000);
    // Where the widget lies on the screen, once it is there (empty when not).
    QRect OnScreen(const QString& path);
    // True when the widget is visible within the time.
    bool Shows(const QString& path, int timeoutMs = 10000);
    // True when the widget is gone (or hidden) within the time.
    bool Gone(const QString& path, int timeoutMs = 10000);
    // The visible windows' object names, the modal one first.
    QStringList Windows();
    void Grab(const QString& path, const QString& pngFile);
    // Runs a request of the drive channel as it stands.
    QJsonObject Request(const QJsonObject& request);

    QString Home() const { return home_.path(); }
    QString LocalDatabase() const { return home_.filePath(QStringLiteral("KVLB.db")); }
    TRows Rows(const QString& sql, const QVariantList& values = {}) const;
    int Count(const QString& table, const QString& where = QStringLiteral("1 = 1")) const;
    // Today's daily log, and what the program wrote to its output.
    QString Log() const;
    QString Output();

private:
    QJsonObject Find(const QString& path, int timeoutMs);
    bool Connect();

    QTemporaryDir home_;
    QString socketPath_;
    QProcess process_;
    QProcessEnvironment environment_;
    std::unique_ptr<QLocalSocket> socket_;
    QByteArray output_;
};
