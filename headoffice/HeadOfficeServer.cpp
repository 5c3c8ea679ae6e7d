#include "HeadOfficeServer.h"

#include "BinProtocol.h"
#include "DemoData.h"
#include "HeadOfficeSchema.h"
#include "RequestLog.h"
#include "ServerSecret.h"
#include "ServerTime.h"
#include "SiteFiles.h"
#include "StaffPasswords.h"
#include "UpdateSite.h"
#include "WorkerPool.h"
#include "platform/ProcedureRunner.h"
#include "platform/Signature.h"
#include "records/SaleBatchReceiver.h"

#include <httplib.h>

#include <QFile>
#include <QSaveFile>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace {

// What a worker thread owns: its connection, opened at its first request.
struct Worker {
    QString connection;
    std::optional<ProcedureRunner> runner;
};

thread_local Worker* tWorker = nullptr;
// What the request being answered asked for, for its log line.
thread_local QString tWhat;

constexpr size_t kMaxBody = 64 * 1024 * 1024;

class ServiceUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void Answer(httplib::Response& response, int status, const QByteArray& json)
{
    response.status = status;
    response.set_content(json.constData(), size_t(json.size()), "application/json");
}

// Removes a connection of this thread however the scope is left.
struct ConnectionScope {
    QString name;
    ~ConnectionScope() { CloseDatabase(name); }
};

}  // namespace

HeadOfficeServer::HeadOfficeServer(HeadOfficeOptions options)
    : options_(std::move(options)),
      connectionPrefix_(QStringLiteral("headoffice-%1-").arg(quintptr(this), 0, 16))
{
}

HeadOfficeServer::~HeadOfficeServer()
{
    Stop();
}

void HeadOfficeServer::Start()
{
    if (server_)
        throw std::logic_error("the head-office server is already started");
    keys_.emplace(LoadOrCreateSecret(options_.secretFile));
    LoadSigningKey();
    PrepareDatabase();
    RegisterServerTime();
    RegisterStaffPasswords();
    RegisterSaleBatchReceiver();

    server_ = std::make_unique<httplib::Server>();
    Route();
    const std::string host = options_.bindAddress.toStdString();
    port_ = options_.port == 0 ? server_->bind_to_any_port(host)
                               : (server_->bind_to_port(host, options_.port) ? options_.port : -1);
    if (port_ <= 0) {
        server_.reset();
        throw std::runtime_error(QStringLiteral("cannot listen on %1 port %2")
                                     .arg(options_.bindAddress)
                                     .arg(options_.port)
                                     .toStdString());
    }
    auto listening = std::make_shared<std::atomic<bool>>(true);
    listener_ = std::thread([this, listening] {
        server_->listen_after_bind();
        *listening = false;
    });
    // Stop() only reaches a server that runs.
    while (!server_->is_running() && *listening)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void HeadOfficeServer::Stop()
{
    if (!server_)
        return;
    server_->stop();
    if (listener_.joinable())
        listener_.join();
    server_.reset();
}

void HeadOfficeServer::PrepareDatabase()
{
    ConnectionScope scope{connectionPrefix_ + QStringLiteral("setup")};
    QSqlDatabase db = OpenDatabase(options_.database, scope.name, options_.sqliteFolder);
    for (const QString& name : ApplySchema(db, options_.schemaFolder))
        std::fprintf(stderr, "kv_headoffice: applied %s\n", qPrintable(name));
    SyncProcedureList(db, options_.siteFolder);
    if (!SetDemoTerminalKey(db, *keys_, options_.demoTerminalKeyFile))
        std::fprintf(stderr, "kv_headoffice: no demo terminal key (--demo-terminal-key-file): the demo terminal is "
                             "refused\n");
    db = QSqlDatabase();
}

void HeadOfficeServer::Route()
{
    server_->new_task_queue = [this] {
        return new WorkerPool(size_t(std::max(1, options_.workerThreads)), [this] { StartWorker(); },
                              [this] { EndWorker(); });
    };
    // Not the library's SO_REUSEPORT: a second server must not share the port.
    server_->set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    server_->set_payload_max_length(kMaxBody);
    server_->set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        tWhat.clear();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server_->Post("/BIN", [this](const httplib::Request& q, httplib::Response& r) { AnswerBin(q, r); });
    server_->Get("/.*", [this](const httplib::Request& q, httplib::Response& r) { AnswerSite(q, r); });
    server_->set_logger([](const httplib::Request& q, const httplib::Response& r) {
        LogRequest(QString::fromStdString(q.get_header_value("User-Agent")),
                   tWhat.isEmpty() ? QString::fromStdString(q.path) : tWhat, r.status);
    });
}

void HeadOfficeServer::StartWorker()
{
    auto* worker = new Worker;
    worker->connection = connectionPrefix_ + QString::number(++workerCount_);
    tWorker = worker;
}

void HeadOfficeServer::EndWorker()
{
    if (!tWorker)
        return;
    tWorker->runner.reset();
    CloseDatabase(tWorker->connection);
    delete tWorker;
    tWorker = nullptr;
}

void HeadOfficeServer::AnswerBin(const httplib::Request& request, httplib::Response& response)
{
    try {
        if (!tWorker->runner) {
            try {
                tWorker->runner.emplace(
                    OpenDatabase(options_.database, tWorker->connection, options_.sqliteFolder),
                    ScriptFolder(options_.proceduresFolder));
            } catch (const std::exception& e) {
                throw ServiceUnavailable(e.what());
            }
        }
        ProcedureRunner& runner = *tWorker->runner;

        const auto terminal = TerminalFromUserAgent(QString::fromStdString(request.get_header_value("User-Agent")));
        const QByteArray key = BearerKey(request.get_header_value("Authorization"));
        bool known = false;
        try {
            known = terminal && !key.isEmpty() && keys_->Verify(runner.Database(), *terminal, key);
        } catch (const std::exception& e) {
            throw ServiceUnavailable(e.what());
        }
        if (!known)
            return Answer(response, 401, ErrorJson(QStringLiteral("the terminal is not known or its key is wrong")));

        const BinRequest bin = ParseBinRequest(QByteArray::fromStdString(request.body));
        tWhat = bin.IsQuery() ? QStringLiteral("sql") : bin.procedure;
        const TRowSet rows = bin.IsQuery() ? runner.Query(bin.sql, bin.params, true)
                                           : runner.Call(bin.procedure, bin.params);
        Answer(response, 200, RowSetJson(rows));
    } catch (const BadRequest& e) {
        Answer(response, 400, ErrorJson(QString::fromUtf8(e.what())));
    } catch (const ServiceUnavailable& e) {
        std::fprintf(stderr, "kv_headoffice: database: %s\n", e.what());
        Answer(response, 503, ErrorJson(QStringLiteral("the head-office database is not available")));
    } catch (const std::exception& e) {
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
    signingSeed_ = QString::fromLatin1(file.readAll()).trimmed();
    QSaveFile pub(options_.signingKeyFile + QStringLiteral(".pub"));
    if (!pub.open(QIODevice::WriteOnly) || pub.write(PublicKeyOf(signingSeed_).toLatin1() + '\n') < 0 || !pub.commit())
        throw std::runtime_error(("the public key cannot be written beside " + options_.signingKeyFile).toStdString());
}

void HeadOfficeServer::AnswerSite(const httplib::Request& request, httplib::Response& response)
{
    if (const auto signature = UpdateSiteSignature(options_.siteFolder, request.path, signingSeed_)) {
        response.status = 200;
        response.set_content(signature->toStdString(), "text/plain");
        return;
    }
    const auto path = UpdateSiteFile(options_.siteFolder, request.path);
    auto file = path ? std::make_shared<std::ifstream>(QFile::encodeName(*path).toStdString(), std::ios::binary)
                     : nullptr;
    if (!file || !*file) {
        response.status = 404;
        response.set_content("not found", "text/plain");
        return;
    }
    file->seekg(0, std::ios::end);
    const auto size = size_t(file->tellg());
    file->seekg(0);
    response.status = 200;
    response.set_content_provider(size, SiteContentType(*path),
                                  [file](size_t offset, size_t length, httplib::DataSink& sink) {
                                      char buffer[64 * 1024];
                                      file->seekg(std::streamoff(offset));
                                      const auto n = file->read(buffer, std::streamsize(std::min(length, sizeof buffer)))
                                                         .gcount();
                                      return n > 0 && sink.write(buffer, size_t(n));
                                  });
}
