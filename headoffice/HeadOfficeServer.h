#pragma once
// The head-office stand-in: an HTTP server that runs the head office's
// procedures and read-only free queries for terminals that prove who they
// are (POST /BIN, see BinProtocol.h and TerminalAuth.h), and serves the
// update site's files (GET of any other path).
//
// A request reaches only the calling terminal's shop: the key is checked from
// the headers before the body is read (401), a parameter naming another
// company, store or terminal is refused before anything runs (403, see
// TerminalScope.h), and free SQL sees only the terminal's own rows (see
// FreeQuery.h; refused: 403). Bodies are bounded (413, see RequestLimits.h).
//
// Every HTTP connection has a thread of its own (see HttpConnections.h); the
// database work runs on a fixed number of workers, each with its own
// connection for procedures and, apart, its own read-only connection for free
// queries. A worker whose PostgreSQL connection was lost opens it again at its
// next request. On SQLite the procedures that write run on one writer
// instead, which commits the calls that arrive together as one group (see
// GroupCommit.h); those that only read (ProcedureRunner::ReadsOnly) stay on
// the workers, beside it. On start the schema files not yet applied are applied (demo
// data among them), the demo terminal's key is set from its file (see
// DemoData.h) and the list of local procedures is made from the site's
// scripts (see UpdateSite.h). Errors of a request are answered with their
// status ({"error": text}); nothing is thrown out of a request.
//
// On PostgreSQL the owner's login may not be a superuser, and free queries
// log in as a role of their own (see PostgresFreeViews.h).
#include "FreeQuery.h"
#include "FreeQuerySlots.h"
#include "ConnectionLimits.h"
#include "KnownTerminals.h"
#include "PasswordAttempts.h"
#include "TerminalAuth.h"
#include "TerminalKeyCache.h"
#include "platform/LocalDatabase.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

class GroupCommit;
class GuardedHttpServer;
class ProcedureRunner;
class WorkerPool;
// The HTTP library stays out of this header: it is included wherever a test
// starts a stand-in, and it is the heaviest header those files would read.
namespace httplib {
struct Request;
struct Response;
class ContentReader;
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
    // PostgreSQL: the free-query role's login; an empty user is the owner's
    // role name followed by "_reader". An empty password is left to libpq
    // (PGPASSWORD, ~/.pgpass).
    QString readerUser;
    QString readerPassword;
    FreeQueryLimits freeQueries;
    ConnectionLimits connections;
};

class HeadOfficeServer {
public:
    explicit HeadOfficeServer(HeadOfficeOptions options);
    ~HeadOfficeServer();   // stops
    HeadOfficeServer(const HeadOfficeServer&) = delete;
    HeadOfficeServer& operator=(const HeadOfficeServer&) = delete;

    // Prepares the database, then listens; requests are served once it
    // returns. Throws std::runtime_error (the database cannot be opened or
    // prepared, a PostgreSQL login is a superuser or the free-query role can
    // do more than read, the secret file is unusable, the port cannot be
    // bound).
    void Start();
    // The port listened on (the chosen one when the options said 0).
    int Port() const { return port_; }
    // Waits for the requests being served, then closes every connection.
    void Stop();

private:
    void LoadSigningKey();
    void PrepareDatabase();
    void PrepareFreeQueries(QSqlDatabase& owner);
    TDbSettings ReaderSettings() const;
    void Route();
    void AnswerBin(const httplib::Request& request, httplib::Response& response,
                   const httplib::ContentReader& content);
    void AnswerSite(const httplib::Request& request, httplib::Response& response);
    void AnswerNotice(const httplib::Request& request, httplib::Response& response);
    // Whether the user agent names a terminal whose key this is.
    bool Known(const std::optional<TerminalId>& terminal, const QByteArray& key);
    void StartWorker();
    void StartWriter();
    void EndWorker();
    ProcedureRunner& LiveRunner();
    // Runs job on this worker's connection; on PostgreSQL once more on a new
    // one when the old was found lost, unless a COMMIT of the job went out.
    void OnLiveConnection(const std::function<void()>& job);
    TerminalKeyLookup& LiveKeyLookup();
    // The terminal's stored key hash (empty: not known), kept or looked up.
    QByteArray StoredKeyHash(const TerminalId& id);
    FreeQueryReader& LiveReader();

    HeadOfficeOptions options_;
    std::optional<TerminalKeys> keys_;
    QString signingSeed_;
    QString readerUser_;
    std::unique_ptr<TerminalKeyCache> keyCache_;   // PostgreSQL only
    std::unique_ptr<WorkerPool> workers_;
    std::unique_ptr<GroupCommit> writer_;   // SQLite only
    std::unique_ptr<FreeQuerySlots> freeQuerySlots_;
    KnownTerminals knownTerminals_;
    PasswordAttempts passwordAttempts_;
    std::unique_ptr<GuardedHttpServer> server_;
    std::thread listener_;
    int port_ = 0;
    QString connectionPrefix_;
    std::atomic<int> workerCount_ = 0;   // names the workers' connections
};
