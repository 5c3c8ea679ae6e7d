#pragma once
// The head-office stand-in: an HTTP server that runs the head office's
// procedures and read-only free queries for terminals that prove who they
// are (POST /BIN, see BinProtocol.h and TerminalAuth.h), and serves the
// update site's files (GET of any other path).
//
// Every worker thread has its own database connection. On start the schema
// files not yet applied are applied (demo data among them) and the demo
// terminal's key is set from its file (see DemoData.h), and the list of local
// procedures is made from the site's scripts (see UpdateSite.h). Errors of a request
// are answered with their status ({"error": text}); nothing is thrown out of
// a request.
#include "TerminalAuth.h"
#include "platform/LocalDatabase.h"

#include <QString>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

namespace httplib {
class Server;
struct Request;
struct Response;
}

struct HeadOfficeOptions {
    QString bindAddress = QStringLiteral("127.0.0.1");
    int port = 0;                 // 0: a free port the system chooses
    TDbSettings database;
    QString sqliteFolder;         // the folder of an SQLite database file, ending in '/'
    QString proceduresFolder;     // NAME.sql per procedure
    QString schemaFolder;         // see HeadOfficeSchema.h
    QString siteFolder;           // the update site
    QString secretFile;           // see ServerSecret.h
    QString demoTerminalKeyFile;  // empty or missing: the demo terminal gets no key
    // The update site's signing key (base64 of a 32-byte seed): site files are
    // then signed on request ("FILE.sig") and the public key is written to
    // this file + ".pub" at start. Empty: no signatures are served.
    QString signingKeyFile;
    int workerThreads = 8;
};

class HeadOfficeServer {
public:
    explicit HeadOfficeServer(HeadOfficeOptions options);
    ~HeadOfficeServer();   // stops
    HeadOfficeServer(const HeadOfficeServer&) = delete;
    HeadOfficeServer& operator=(const HeadOfficeServer&) = delete;

    // Prepares the database, then listens; requests are served once it
    // returns. Throws std::runtime_error (the database cannot be opened or
    // prepared, the secret file is unusable, the port cannot be bound).
    void Start();
    // The port listened on (the chosen one when the options said 0).
    int Port() const { return port_; }
    // Waits for the requests being served, then closes every connection.
    void Stop();

private:
    void LoadSigningKey();
    void PrepareDatabase();
    void Route();
    void AnswerBin(const httplib::Request& request, httplib::Response& response);
    void AnswerSite(const httplib::Request& request, httplib::Response& response);
    void StartWorker();
    void EndWorker();

    HeadOfficeOptions options_;
    std::optional<TerminalKeys> keys_;
    QString signingSeed_;
    std::unique_ptr<httplib::Server> server_;
    std::thread listener_;
    int port_ = 0;
    QString connectionPrefix_;
    std::atomic<int> workerCount_ = 0;   // names the workers' connections
};
