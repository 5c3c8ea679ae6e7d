/*
 * Answers terminals over HTTP: procedure calls and free queries at /BIN, a notice page, weather
 * and the update site's files. Start prepares the database, creates the worker pool and, on
 * SQLite, one group writer, then listens on a thread of its own. A /BIN request is checked by its
 * headers, then read and parsed on the HTTP thread; its database work goes to a worker or the
 * writer, which keeps its connections in thread-local state. Failures travel as exception types,
 * and AnswerBin turns each into a status.
 */
#include "HeadOfficeServer.h"

#include "Attendance.h"
#include "BinProtocol.h"
#include "CallingTerminal.h"
#include "DemoData.h"
#include "ExpenseStatistics.h"
#include "GroupCommit.h"
#include "HeadOfficeSchema.h"
#include "HttpConnections.h"
#include "NoticeBoard.h"
#include "NoticePage.h"
#include "PasswordAttempts.h"
#include "PostgresFreeViews.h"
#include "RequestLimits.h"
#include "RequestLog.h"
#include "SaleDataUpload.h"
#include "SalesReports.h"
#include "ServerSecret.h"
#include "ServerTime.h"
#include "SettleDays.h"
#include "SiteFiles.h"
#include "StaffPasswords.h"
#include "StockCount.h"
#include "TableLayoutUpload.h"
#include "TerminalScope.h"
#include "UpdateSite.h"
#include "WeatherService.h"
#include "WorkerPool.h"
#include "platform/ProcedureRunner.h"
#include "platform/Signature.h"
#include "records/SaleBatchReceiver.h"
#include "records/ManualPoints.h"

#include <httplib.h>

#include <QFile>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace {

// What a worker thread owns: its connections, opened at its first request
// and opened again when found lost.
struct Worker {
    // The Qt connection name, numbered per worker. The reader's name adds "-reader" to it, so
    // procedures and free queries use separate connections.
    QString connection;
    std::optional<ProcedureRunner> runner;
    std::optional<TerminalKeyLookup> keyLookup; // on the runner's connection
    std::unique_ptr<FreeQueryReader> reader;
    bool groupWriter = false;                   // calls run inside the group's transaction
};

// Set by StartWorker on the pool's threads and the writer's, and null on other threads:
// LiveRunner, LiveReader and OnLiveConnection may only be called from inside workers_->Run or
// writer_->Run.
thread_local Worker* tWorker = nullptr;
// What the request being answered asked for, for its log line.
thread_local QString tWhat;

// Thrown when a connection cannot be opened or the key lookup fails. AnswerBin answers it with 503
// and a general text, and writes the detail to stderr.
class ServiceUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An answer that leaves the request's body unread ends the connection.
class Refusal : public std::runtime_error {
public:
    Refusal(int status, const QString& message) : std::runtime_error(message.toStdString()), status(status) {}
    int status;
};

void Answer(httplib::Response& response, int status, const QByteArray& json)
{
    response.status = status;
    response.set_content(json.constData(), size_t(json.size()), "application/json");
}

// A large answer is handed over, not copied.
void Answer(httplib::Response& response, int status, std::string&& json)
{
    response.status = status;
    // This sets the content type with an empty body. The text must be moved in afterwards, as
    // set_content replaces the body.
    response.set_content("", 0, "application/json");
    response.body = std::move(json);
}

bool Answers(QSqlDatabase& db)
{
    // Sends a real statement, because QSqlDatabase::isOpen() does not notice that the server has
    // ended the session.
    return QSqlQuery(db).exec(QStringLiteral("SELECT 1"));
}

std::optional<size_t> ContentLength(const httplib::Request& request)
{
    // A missing length and one that is no number, or is too big for 64 bits, both give nullopt,
    // which AnswerBin answers with 411.
    if (!request.has_header("Content-Length"))
        return std::nullopt;
    bool ok = false;
    const qulonglong n = QString::fromStdString(request.get_header_value("Content-Length")).toULongLong(&ok);
    return ok ? std::optional<size_t>(size_t(n)) : std::nullopt;
}

}  // namespace

// The object's address, in hexadecimal, keeps the connection names of two servers in one process
// apart.
HeadOfficeServer::HeadOfficeServer(HeadOfficeOptions options)
    : options_(std::move(options)),
      connectionPrefix_(QStringLiteral("headoffice-%1-").arg(quintptr(this), 0, 16))
{
}

HeadOfficeServer::~HeadOfficeServer()
{
    Stop();
}

// The order matters: keys_ must be loaded before PrepareDatabase, which sets the demo terminal's
// key with them, and the pool, the writer and the slots must exist before the listener runs, since
// the first request may need them at once.
void HeadOfficeServer::Start()
{
    if (server_)
        throw std::logic_error("the head-office server is already started");
    keys_.emplace(LoadOrCreateSecret(options_.secretFile));
    LoadSigningKey();
    PrepareDatabase();
    // On SQLite keyCache_ stays null, and StoredKeyHash then reads the database at each check.
    if (!IsSqlite(options_.database))
        keyCache_ = std::make_unique<TerminalKeyCache>(options_.database, connectionPrefix_ + QStringLiteral("key-notices"));
    RegisterServerTime();
    RegisterStaffPasswords();
    RegisterSaleBatchReceiver();
    RegisterManualPoints();
    RegisterAttendance();
    RegisterExpenseStatistics();
    RegisterNoticeBoard();
    RegisterSaleDataUpload();
    RegisterSalesReports();
    RegisterStockCount();
    RegisterTableLayoutUpload();

    // With 8 threads, free queries get 7 slots and one terminal 7 / 3 = 2 of them. With 1 or 2
    // threads there is 1 slot, and the share of 1 / 3 = 0 is raised to 1 by FreeQuerySlots.
    const int workers = std::max(1, options_.workerThreads);
    workers_ = std::make_unique<WorkerPool>(size_t(workers), [this] { StartWorker(); }, [this] { EndWorker(); });
    // The writer has a Worker and a connection of its own, apart from the pool's. The last
    // function runs on the writer's thread, where LiveRunner opens that connection for the first
    // group and returns the same one later.
    if (IsSqlite(options_.database))
        writer_ = std::make_unique<GroupCommit>([this] { StartWriter(); }, [this] { EndWorker(); },
                                                [this]() -> QSqlDatabase& { return LiveRunner().Database(); });
    // All workers but one; a terminal a third of them.
    freeQuerySlots_ = std::make_unique<FreeQuerySlots>(std::max(1, workers - 1), std::max(1, workers - 1) / 3);
    server_ = std::make_unique<GuardedHttpServer>(
        options_.connections, [this](const std::string& head) { return knownTerminals_.Known(head); });
    Route();
    // Not the library's SO_REUSEPORT: a second server must not share the port.
    auto listening = std::make_shared<socket_t>(INVALID_SOCKET);
    // Also copies the socket out, for the second listen() below. The copy is shared because the
    // server keeps this callback after Start has returned.
    server_->set_socket_options([listening](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        *listening = sock;
    });
    const std::string host = options_.bindAddress.toStdString();
    // Port 0 lets the system choose, and port_ then holds the chosen one. A failed bind gives -1
    // on either path.
    port_ = options_.port == 0 ? server_->bind_to_any_port(host)
                               : (server_->bind_to_port(host, options_.port) ? options_.port : -1);
    // The library listens with a backlog of 5: a shop's terminals connecting
    // at once would overflow it and wait for the kernel's retry.
    if (port_ > 0 && *listening != INVALID_SOCKET)
        ::listen(*listening, SOMAXCONN);
    if (port_ <= 0) {
        // Takes down what was built, in the order Stop uses, and leaves server_ empty so that
        // Start may be called again.
        server_.reset();
        writer_.reset();
        workers_.reset();
        keyCache_.reset();
        throw std::runtime_error(QStringLiteral("cannot listen on %1 port %2")
                                     .arg(options_.bindAddress)
                                     .arg(options_.port)
                                     .toStdString());
    }
    // Turns false when listening ends, so the wait below also finishes if the server fails before
    // it ever runs. Shared, because the listener thread still writes it after Start has returned.
    auto running = std::make_shared<std::atomic<bool>>(true);
    listener_ = std::thread([this, running] {
        server_->listen_after_bind();
        *running = false;
    });
    // Stop() only reaches a server that runs.
    while (!server_->is_running() && *running)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The server goes first, so that no new request reaches the rest. The writer then finishes its
// queue, the workers end, and the key cache, which the workers' jobs use, goes last. A second
// call, or one without a start, does nothing.
void HeadOfficeServer::Stop()
{
    if (!server_)
        return;
    server_->stop();
    if (listener_.joinable())
        listener_.join();
    server_.reset();
    writer_.reset();
    workers_.reset();
    keyCache_.reset();
}

void HeadOfficeServer::PrepareDatabase()
{
    ConnectionScope scope{connectionPrefix_ + QStringLiteral("setup")};
    QSqlDatabase db = OpenDatabase(options_.database, scope.name, options_.sqliteFolder);
    if (!IsSqlite(options_.database))
        RefuseSuperuser(db, QStringLiteral("the head-office database connection"));
    for (const QString& name : ApplySchema(db, options_.schemaFolder))
        std::fprintf(stderr, "kv_headoffice: applied %s\n", qPrintable(name));
    FoldSettleDays(db);
    RepairFloorTitles(db);
    SyncProcedureList(db, options_.siteFolder);
    if (!SetDemoTerminalKey(db, *keys_, options_.demoTerminalKeyFile))
        std::fprintf(stderr, "kv_headoffice: no demo terminal key (--demo-terminal-key-file): the demo terminal is "
                             "refused\n");
    if (!IsSqlite(options_.database)) {
        PrepareFreeQueries(db);
        TerminalKeyCache::Prepare(db);
    }
    db = QSqlDatabase();
}

void HeadOfficeServer::PrepareFreeQueries(QSqlDatabase& owner)
{
    readerUser_ = options_.readerUser;
    // Without a configured name the reader's role is named after the owner's: an owner "shop"
    // gives "shop_reader".
    if (readerUser_.isEmpty()) {
        QSqlQuery q(owner);
        if (!q.exec(QStringLiteral("SELECT current_user")) || !q.next())
            throw std::runtime_error(q.lastError().text().toStdString());
        readerUser_ = q.value(0).toString() + QStringLiteral("_reader");
    }
    {
        // The role is checked over a connection of its own while starting, so a failure stops the
        // server before it listens. The block ends that connection before the views are installed.
        FreeQueryReader reader(ReaderSettings(), connectionPrefix_ + QStringLiteral("setup-reader"), QString());
        CheckReaderRole(owner, reader.Database());
    }
    InstallFreeQueryViews(owner, readerUser_);
}

// On SQLite the reader gets the same settings as the procedures: readerUser_ is only filled in for
// PostgreSQL.
TDbSettings HeadOfficeServer::ReaderSettings() const
{
    TDbSettings settings = options_.database;
    if (!IsSqlite(settings)) {
        settings.user = readerUser_;
        settings.password = options_.readerPassword;
    }
    return settings;
}

void HeadOfficeServer::Route()
{
    // One thread answers many requests, so what the last one left in tWhat is cleared first;
    // otherwise a request that sets nothing would be logged under the earlier name. Unhandled lets
    // the routing go on.
    server_->set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        tWhat.clear();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server_->Post("/BIN", [this](const httplib::Request& q, httplib::Response& r, const httplib::ContentReader& c) {
        AnswerBin(q, r, c);
    });
    server_->Get("/ig/api", AnswerWeather);
    server_->Get(NoticePagePath, [this](const httplib::Request& q, httplib::Response& r) { AnswerNotice(q, r); });
    // Matches every GET path, so it has to be registered after the two above: the library takes
    // the first pattern that fits.
    server_->Get("/.*", [this](const httplib::Request& q, httplib::Response& r) { AnswerSite(q, r); });
    server_->set_logger([](const httplib::Request& q, const httplib::Response& r) {
        LogRequest(QString::fromStdString(q.get_header_value("User-Agent")),
                   tWhat.isEmpty() ? QString::fromStdString(q.path) : tWhat, r.status);
    });
}

void HeadOfficeServer::StartWorker()
{
    auto* worker = new Worker;
    // Only the name is made here. The connections are opened on first use, so a database that is
    // down does not keep the thread from starting.
    worker->connection = connectionPrefix_ + QString::number(++workerCount_);
    tWorker = worker;
}

void HeadOfficeServer::StartWriter()
{
    StartWorker();
    tWorker->groupWriter = true;
}

void HeadOfficeServer::EndWorker()
{
    if (!tWorker)
        return;
    // The key lookup works on the runner's connection and goes before it; the connection is closed
    // by name only when neither is left.
    tWorker->reader.reset();
    tWorker->keyLookup.reset();
    tWorker->runner.reset();
    CloseDatabase(tWorker->connection);
    delete tWorker;
    tWorker = nullptr;
}

ProcedureRunner& HeadOfficeServer::LiveRunner()
{
    if (!tWorker->runner) {
        try {
            tWorker->runner.emplace(OpenDatabase(options_.database, tWorker->connection, options_.sqliteFolder),
                                    ScriptFolder(options_.proceduresFolder));
            // True for the writer alone, whose group has already begun the transaction its calls
            // run in.
            tWorker->runner->SetCallsInsideTransaction(tWorker->groupWriter);
            // A group's calls each keep what their savepoint would undo: in
            // memory, not written to a temporary file.
            if (tWorker->groupWriter && !QSqlQuery(tWorker->runner->Database()).exec(QStringLiteral("PRAGMA temp_store = MEMORY")))
                throw std::runtime_error("the writer's connection refuses PRAGMA temp_store");
        } catch (const std::exception& e) {
            throw ServiceUnavailable(e.what());
        }
    }
    return *tWorker->runner;
}

// Runs job and, on PostgreSQL, runs it once more if a connection was lost and no COMMIT was sent
// meanwhile. The second run opens new connections through LiveRunner and LiveReader, and its
// failure goes to the caller. A job must therefore stand being run again from its beginning,
// setting its results anew instead of adding to them.
void HeadOfficeServer::OnLiveConnection(const std::function<void()>& job)
{
    const std::uint64_t commits = tWorker->runner ? tWorker->runner->CommitsSent() : 0;
    try {
        job();
        return;
    } catch (...) {
        // A PostgreSQL connection the server has ended (a restart, a
        // terminated session) shows only when a statement fails on it.
        if (IsSqlite(options_.database))
            throw;
        // Compared before the runner is reset, as the count goes with it. If it was 5 before the
        // job and is 6 now, a COMMIT was sent, and the job is not repeated even though the
        // connection is lost.
        const bool mayBeKept = tWorker->runner && tWorker->runner->CommitsSent() != commits;
        bool lost = false;
        // A connection that still answers means the error was the job's own, and it is passed on
        // without a second run.
        if (tWorker->runner && !Answers(tWorker->runner->Database())) {
            tWorker->keyLookup.reset();
            tWorker->runner.reset();
            CloseDatabase(tWorker->connection);
            lost = true;
        }
        if (tWorker->reader && !tWorker->reader->Alive()) {
            tWorker->reader.reset();
            lost = true;
        }
        // Its COMMIT went out unanswered: what it stored may be kept, and
        // running it again could store a sale twice.
        if (!lost || mayBeKept)
            throw;
    }
    job();
}

// A hash found in the cache needs no worker; otherwise a worker reads the database while this
// thread waits. Call it from a request's thread, not from a worker: a job that waits for another
// worker could block a full pool.
QByteArray HeadOfficeServer::StoredKeyHash(const TerminalId& id)
{
    if (keyCache_)
        if (std::optional<QByteArray> kept = keyCache_->Find(id))
            return *kept;
    QByteArray stored;
    workers_->Run([&] {
        try {
            OnLiveConnection([&] {
                // The ticket is taken before the hash is read; taken afterwards, it would not
                // cover a key changed in between.
                const std::optional<std::uint64_t> ticket = keyCache_ ? keyCache_->Ticket() : std::nullopt;
                stored = LiveKeyLookup().StoredHash(id);
                if (keyCache_)
                    keyCache_->Keep(id, stored, ticket);
            });
        } catch (const std::exception& e) {
            // Becomes a 503 in AnswerBin, so that a lookup that failed is not mistaken for a wrong
            // key.
            throw ServiceUnavailable(e.what());
        }
    });
    return stored;
}

TerminalKeyLookup& HeadOfficeServer::LiveKeyLookup()
{
    ProcedureRunner& runner = LiveRunner();
    // Made after the runner, whose connection it uses, and dropped with it when that connection is
    // lost.
    if (!tWorker->keyLookup)
        tWorker->keyLookup.emplace(runner.Database());
    return *tWorker->keyLookup;
}

FreeQueryReader& HeadOfficeServer::LiveReader()
{
    // The reader is tested before each use, while a lost runner is only noticed by
    // OnLiveConnection after a statement has failed.
    if (tWorker->reader && !tWorker->reader->Alive())
        tWorker->reader.reset();
    if (!tWorker->reader) {
        try {
            tWorker->reader = std::make_unique<FreeQueryReader>(
                ReaderSettings(), tWorker->connection + QStringLiteral("-reader"), options_.sqliteFolder,
                options_.freeQueries);
        } catch (const std::exception& e) {
            throw ServiceUnavailable(e.what());
        }
    }
    return *tWorker->reader;
}

void HeadOfficeServer::AnswerBin(const httplib::Request& request, httplib::Response& response,
                                 const httplib::ContentReader& content)
{
    try {
        // Who asks, from the headers alone: a body is read only for a known terminal.
        const auto terminal = TerminalFromUserAgent(QString::fromStdString(request.get_header_value("User-Agent")));
        const QByteArray key = BearerKey(request.get_header_value("Authorization"));
        // The length must be known before the body is read: it bounds both the memory reserved and
        // the bytes accepted below.
        const std::optional<size_t> length = ContentLength(request);
        if (!length)
            throw Refusal(411, QStringLiteral("the request needs a Content-Length"));
        if (*length > kMaxBinBody)
            throw Refusal(413, QStringLiteral("the request is larger than %1 bytes").arg(kMaxBinBody));
        if (!Known(terminal, key))
            throw Refusal(401, QStringLiteral("the terminal is not known or its key is wrong"));
        // Reached only when the key was right. The server asks knownTerminals_ about the request
        // heads it receives, so nothing unproven may be entered here.
        knownTerminals_.Verified(request.get_header_value("User-Agent"), request.get_header_value("Authorization"));

        std::string body;
        body.reserve(*length);
        content([&](const char* data, size_t n) {
            body.append(data, n);
            // Returning false stops the reading once more bytes come than announced. The sizes
            // then differ, and the request is refused just like one cut short.
            return body.size() <= *length;
        });
        if (body.size() != *length)
            throw BadRequest("the body is not complete");

        const BinRequest bin = ParseBinRequest(QByteArray::fromStdString(body));
        tWhat = bin.IsQuery() ? QStringLiteral("sql") : bin.procedure;
        // The body has been read by now, so these refusals answer directly and need not close the
        // connection.
        if (const auto why = OversizedRequest(bin, body.size()))
            return Answer(response, 413, ErrorJson(*why));
        if (const auto name = ForeignIdentity(*terminal, bin.params))
            return Answer(response, 403, ErrorJson(QStringLiteral("%1 names another shop than the terminal's").arg(*name)));

        if (bin.IsQuery()) {
            // Taken before a worker is asked for, so that a query waiting for its slot occupies
            // none. The name joins company, store and terminal, so terminals with the same number
            // in two stores do not share one allowance.
            const FreeQuerySlots::Held slot(*freeQuerySlots_,
                                            terminal->company + u'/' + terminal->store + u'/' + terminal->terminal);
            std::string answer;
            workers_->Run([&] {
                OnLiveConnection([&] {
                    ProcedureRunner& runner = LiveRunner();
                    answer = LiveReader().Run(runner.Database(), *terminal, bin.sql, bin.params);
                });
            });
            return Answer(response, 200, std::move(answer));
        }

        TRowSet rows;
        // Run on a worker or on the writer. The scopes are made inside it so that they exist on
        // the thread that runs the procedure; the references stay good because this function waits
        // for the result.
        const std::function<void()> call = [&] {
            const CallingTerminalScope caller(*terminal);
            const PasswordAttemptsScope attempts(passwordAttempts_);
            rows = LiveRunner().Call(bin.procedure, bin.params);
        };
        // Beside the writer, a procedure that only reads runs on a worker:
        // it sees every sale answered before it began, all being committed.
        bool answered = !writer_;
        // Without a writer, answered starts true and the procedure runs here whatever it does.
        // With one, it starts false: the worker runs the procedure only if ReadsOnly holds, and
        // otherwise leaves it to the writer below.
        workers_->Run([&] {
            OnLiveConnection([&] {
                if (answered || LiveRunner().ReadsOnly(bin.procedure)) {
                    call();
                    answered = true;
                }
            });
        });
        if (!answered)
            writer_->Run(call);
        Answer(response, 200, RowSetJson(rows));
    } catch (const Refusal& e) {
        // On a connection kept open, the unread rest of the body would be taken for the start of
        // the next request.
        response.set_header("Connection", "close");
        CloseAfterAnswer();
        Answer(response, e.status, ErrorJson(QString::fromUtf8(e.what())));
    } catch (const BadRequest& e) {
        Answer(response, 400, ErrorJson(QString::fromUtf8(e.what())));
    } catch (const FreeQueryRefused& e) {
        Answer(response, 403, ErrorJson(QStringLiteral("the query is refused: ") + QString::fromUtf8(e.what())));
    } catch (const SaleBatchError& e) {
        // A sale or return the head office will never take as sent: the
        // terminal's upload tells it from a failure that a retry may mend.
        Answer(response, 422, ErrorJson(QString::fromUtf8(e.what())));
    } catch (const ServiceUnavailable& e) {
        std::fprintf(stderr, "kv_headoffice: database: %s\n", e.what());
        Answer(response, 503, ErrorJson(QStringLiteral("the head-office database is not available")));
    } catch (const std::exception& e) {
        // This handler has to stay last: Refusal and ServiceUnavailable also derive from
        // std::exception and would end here with a 500.
        Answer(response, 500, ErrorJson(QString::fromUtf8(e.what())));
    }
}

void HeadOfficeServer::LoadSigningKey()
{
    if (options_.signingKeyFile.isEmpty())
        return;
    QFile file(options_.signingKeyFile);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(("the signing key cannot be read: " + options_.signingKeyFile).toStdString());
    // Trimmed, since a text file usually ends in a line break that is no part of the seed. With no
    // key file configured, signingSeed_ stays empty.
    signingSeed_ = QString::fromLatin1(file.readAll()).trimmed();
    // QSaveFile puts the new file in place only at commit, so a failed write leaves the earlier
    // .pub as it was.
    QSaveFile pub(options_.signingKeyFile + QStringLiteral(".pub"));
    if (!pub.open(QIODevice::WriteOnly) || pub.write(PublicKeyOf(signingSeed_).toLatin1() + '\n') < 0 || !pub.commit())
        throw std::runtime_error(("the public key cannot be written beside " + options_.signingKeyFile).toStdString());
}

bool HeadOfficeServer::Known(const std::optional<TerminalId>& terminal, const QByteArray& key)
{
    // The order counts: a missing terminal or an empty key gives false before any lookup, and
    // terminal is only dereferenced when it holds a value.
    return terminal && !key.isEmpty() && keys_->Verify(StoredKeyHash(*terminal), key);
}

// Asks for the same proof as /BIN but answers in plain text. What goes wrong in the database is
// written to stderr, and the terminal gets a general 503.
void HeadOfficeServer::AnswerNotice(const httplib::Request& request, httplib::Response& response)
{
    const auto terminal = TerminalFromUserAgent(QString::fromStdString(request.get_header_value("User-Agent")));
    if (!Known(terminal, BearerKey(request.get_header_value("Authorization")))) {
        response.status = 401;
        response.set_content("the terminal is not known or its key is wrong", "text/plain");
        return;
    }
    try {
        workers_->Run([&] {
            OnLiveConnection([&] { AnswerNoticePage(LiveRunner().Database(), *terminal, request, response); });
        });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kv_headoffice: notice page: %s\n", e.what());
        response.status = 503;
        response.set_content("the notice cannot be read", "text/plain");
    }
}

void HeadOfficeServer::AnswerSite(const httplib::Request& request, httplib::Response& response)
{
    // Signature and manifest requests are tried first, and only what is neither is looked up as a
    // file.
    if (const auto signature = UpdateSiteSignature(options_.siteFolder, request.path, signingSeed_)) {
        response.status = 200;
        response.set_content(signature->toStdString(), "text/plain");
        return;
    }
    if (IsManifestRequest(request.path)) {
        response.status = 200;
        response.set_content(UpdateSiteManifest(options_.siteFolder).toStdString(), "text/plain");
        return;
    }
    const auto path = UpdateSiteFile(options_.siteFolder, request.path);
    auto file = path ? std::make_shared<std::ifstream>(QFile::encodeName(*path).toStdString(), std::ios::binary)
                     : nullptr;
    // A path UpdateSiteFile does not accept and a file that cannot be opened give the same 404.
    if (!file || !*file) {
        response.status = 404;
        response.set_content("not found", "text/plain");
        return;
    }
    file->seekg(0, std::ios::end);
    const auto size = size_t(file->tellg());
    file->seekg(0);
    response.status = 200;
    // The library calls this again with the next offset until size bytes are sent: a file of 150
    // KiB goes out as 64, 64 and 22. The captured pointer keeps the stream open until the response
    // is done with it.
    response.set_content_provider(size, SiteContentType(*path),
                                  [file](size_t offset, size_t length, httplib::DataSink& sink) {
                                      char buffer[64 * 1024];
                                      file->seekg(std::streamoff(offset));
                                      const auto n = file->read(buffer, std::streamsize(std::min(length, sizeof buffer)))
                                                         .gcount();
                                      // Reading nothing, as when the file has become shorter since
                                      // its size was taken, returns false and ends the transfer.
                                      return n > 0 && sink.write(buffer, size_t(n));
                                  });
}
