// kv_headoffice: the head-office stand-in (see HeadOfficeServer.h). Runs until
// SIGINT or SIGTERM, then finishes the requests being served and ends.
#include "CommandLine.h"
#include "DemoHistory.h"
#include "platform/LocalDatabase.h"

#include <QCoreApplication>
#include <QSaveFile>

#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <sys/stat.h>

namespace {

void WritePortFile(const QString& path, int port)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray::number(port) + '\n') < 0 || !file.commit())
        throw std::runtime_error(("cannot write the port file " + path).toStdString());
}

// Before the port file tells anyone the stand-in is ready.
void AddDemoSalesHistory(const HeadOfficeCommandLine& line)
{
    const QString name = QStringLiteral("demo-sales");
    QSqlDatabase db = OpenDatabase(line.options.database, name, line.options.sqliteFolder);
    const int added = AddDemoHistory(db, line.options.proceduresFolder, QDateTime::currentDateTime(), line.demoSalesDays);
    db = QSqlDatabase();
    CloseDatabase(name);
    if (added > 0)
        std::fprintf(stderr, "kv_headoffice: added %d demo sales\n", added);
}

}  // namespace

int main(int argc, char** argv)
{
    // Whatever the stand-in writes (database, WAL, port file) is its owner's alone.
    umask(0077);
    QCoreApplication app(argc, argv);
    HeadOfficeCommandLine line;
    try {
        line = ParseHeadOfficeCommandLine(app.arguments().mid(1));
    } catch (const UsageError& e) {
        std::fprintf(stderr, "kv_headoffice: %s\n%s", e.what(), HeadOfficeUsage);
        return 2;
    }

    // Every thread started from here on leaves these signals to sigwait below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    HeadOfficeServer server(line.options);
    try {
        server.Start();
        if (line.demoSalesDays > 0)
            AddDemoSalesHistory(line);
        if (!line.portFile.isEmpty())
            WritePortFile(line.portFile, server.Port());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kv_headoffice: %s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "kv_headoffice: listening on %s port %d\n", qPrintable(line.options.bindAddress),
                 server.Port());

    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.Stop();
    std::fprintf(stderr, "kv_headoffice: stopped\n");
    return 0;
}
