#pragma once
// The head-office stand-in as its own process (build/kv_headoffice) on a free
// loopback port, with its SQLite database (or a fresh PostgreSQL database on
// the test server, see UsePostgres), the repository's procedures,
// schema and update site, the demo terminal's key and a signing key, all in a
// temporary folder. It can be stopped and started again on the same port, as
// a head office that goes away and comes back.
#include "StoredRows.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class TestDatabase;

class HeadOfficeProcess {
public:
    HeadOfficeProcess();
    ~HeadOfficeProcess();
    HeadOfficeProcess(const HeadOfficeProcess&) = delete;
    HeadOfficeProcess& operator=(const HeadOfficeProcess&) = delete;

    // Keeps the shop's data on a fresh database of the PostgreSQL test server
    // (KV_TEST_PG) instead of an SQLite file; called before the first Start.
    // False when no server is named.
    bool UsePostgres();

    // Starts with the demo sales history of `days` days up to now (as
    // scripts/run does); called before the first Start.
    void UseDemoSalesDays(int days) { demoSalesDays_ = days; }

    // Starts and waits until it listens (on its earlier port after a Stop);
    // false with the reason in Error() otherwise.
    bool Start();
    void Stop();
    bool Running() const { return process_.state() == QProcess::Running; }

    int Port() const { return port_; }
    QString TerminalKey() const { return terminalKey_; }
    // The update site's public key, which the till checks update files with.
    QString UpdatePublicKey() const;
    QString Error() const { return error_; }
    // The stand-in's folder: its database files and its log.
    QString Folder() const { return dir_.path(); }

    // The rows of a query on the stand-in's database, read beside it.
    TRows Rows(const QString& sql, const QVariantList& values = {}) const;
    int Count(const QString& table, const QString& where = QStringLiteral("1 = 1")) const;
    // A journey's own data for the shop, written beside the running stand-in.
    void Write(const QString& sql, const QVariantList& values = {});

private:
    QString FilePath(const QString& name) const { return dir_.filePath(name); }
    TRows RunOnPostgres(const QString& sql, const QVariantList& values) const;

    QTemporaryDir dir_;
    std::unique_ptr<TestDatabase> postgres_;
    QProcess process_;
    QString terminalKey_;
    QString error_;
    int port_ = 0;
    int demoSalesDays_ = 0;
};
