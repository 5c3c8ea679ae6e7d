#include "HeadOfficeProcess.h"
#include "support/TestDatabase.h"
#include "support/TestPaths.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

QByteArray RandomBytes(int size)
{
    QByteArray bytes(size, '\0');
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return bytes;
}

bool WriteSecretFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return false;
    return file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

}  // namespace

HeadOfficeProcess::HeadOfficeProcess()
{
    terminalKey_ = QString::fromLatin1(RandomBytes(32).toHex());
    if (!WriteSecretFile(FilePath(QStringLiteral("terminal.key")), terminalKey_.toLatin1())
        || !WriteSecretFile(FilePath(QStringLiteral("signing.key")), RandomBytes(32).toBase64()))
        ADD_FAILURE() << "cannot write the stand-in's key files in " << dir_.path().toStdString();
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.setStandardOutputFile(FilePath(QStringLiteral("headoffice.log")), QIODevice::Append);
}

HeadOfficeProcess::~HeadOfficeProcess()
{
    Stop();
}

bool HeadOfficeProcess::UsePostgres()
{
    postgres_ = std::make_unique<TestDatabase>("postgres");
    if (!postgres_->Available())
        postgres_.reset();
    return postgres_ != nullptr;
}

TRows HeadOfficeProcess::RunOnPostgres(const QString& sql, const QVariantList& values) const
{
    const ConnectionScope scope{QStringLiteral("journey-") + QUuid::createUuid().toString(QUuid::WithoutBraces)};
    return RunRows(OpenDatabase(postgres_->Settings(), scope.name, QString()), sql, values);
}

bool HeadOfficeProcess::Start()
{
    const QString portFile = FilePath(QStringLiteral("port"));
    QFile::remove(portFile);
    process_.setProgram(BuildPath("/kv_headoffice"));
    const TDbSettings* pg = postgres_ ? &postgres_->Settings() : nullptr;
    const QStringList database =
        pg ? QStringList{QStringLiteral("--pg"),
                         QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
                             .arg(pg->host).arg(pg->port).arg(pg->databaseName, pg->user),
                         QStringLiteral("--secret-file"), FilePath(QStringLiteral("server.secret"))}
           : QStringList{QStringLiteral("--db"), FilePath(QStringLiteral("headoffice.db"))};
    process_.setArguments(QStringList{
        QStringLiteral("--port"), QString::number(port_),
        QStringLiteral("--procedures"), SourcePath("/headoffice/procedures"),
        QStringLiteral("--schema"), SourcePath("/headoffice/schema"),
        QStringLiteral("--site"), SourcePath("/headoffice/site"),
        QStringLiteral("--demo-terminal-key-file"), FilePath(QStringLiteral("terminal.key")),
        QStringLiteral("--signing-key-file"), FilePath(QStringLiteral("signing.key")),
        QStringLiteral("--port-file"), portFile,
        QStringLiteral("--threads"), QStringLiteral("4"),
    } + database);
    if (demoSalesDays_ > 0)
        process_.setArguments(process_.arguments() << QStringLiteral("--demo-sales-days") << QString::number(demoSalesDays_));
    process_.start();
    if (!process_.waitForStarted()) {
        error_ = process_.errorString();
        return false;
    }
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired() && process_.state() == QProcess::Running) {
        if (const int port = ReadText(portFile).toInt(); port > 0) {
            port_ = port;
            return true;
        }
        QThread::msleep(20);
    }
    error_ = QStringLiteral("the stand-in did not listen; its log: ") + ReadText(FilePath(QStringLiteral("headoffice.log")));
    Stop();
    return false;
}

void HeadOfficeProcess::Stop()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(10000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

QString HeadOfficeProcess::UpdatePublicKey() const
{
    return ReadText(FilePath(QStringLiteral("signing.key.pub")));
}

TRows HeadOfficeProcess::Rows(const QString& sql, const QVariantList& values) const
{
    return postgres_ ? RunOnPostgres(sql, values) : ReadRows(FilePath(QStringLiteral("headoffice.db")), sql, values);
}

void HeadOfficeProcess::Write(const QString& sql, const QVariantList& values)
{
    if (postgres_)
        RunOnPostgres(sql, values);
    else
        WriteRows(FilePath(QStringLiteral("headoffice.db")), sql, values);
}

int HeadOfficeProcess::Count(const QString& table, const QString& where) const
{
    const TRows rows = Rows(QStringLiteral("SELECT COUNT(*) AS N FROM %1 WHERE %2").arg(table, where));
    return rows.isEmpty() ? -1 : rows.first().value(QStringLiteral("N")).toInt();
}
