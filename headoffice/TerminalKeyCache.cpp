#include "TerminalKeyCache.h"

#include "PostgresHandle.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <libpq-fe.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

constexpr char kChannel[] = "kv_terminal_keys";
// After a lost connection: how long to wait before listening again.
constexpr int kRetryMs = 1000;

QString KeyOf(const TerminalId& id)
{
    return id.company + QChar(0x1f) + id.store + QChar(0x1f) + id.terminal;
}

void Exec(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw std::runtime_error(("terminal key notices: " + q.lastError().text()).toStdString());
}

PGconn* ConnectionOf(const QSqlDatabase& db)
{
    PGconn* conn = PostgresHandle(db);
    if (!conn)
        throw std::runtime_error("terminal key notices: not a PostgreSQL connection");
    return conn;
}

}  // namespace

void TerminalKeyCache::Prepare(QSqlDatabase& owner)
{
    Exec(owner, QStringLiteral("CREATE OR REPLACE FUNCTION ho_terminal_key_notice() RETURNS trigger "
                               "LANGUAGE plpgsql AS $$\nBEGIN\n  PERFORM pg_notify('%1', '');\n  RETURN NULL;\nEND $$")
                    .arg(QLatin1String(kChannel)));
    Exec(owner, QStringLiteral("CREATE OR REPLACE TRIGGER ho_terminal_key_notice "
                               "AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON HO_TERMINAL_KEY "
                               "FOR EACH STATEMENT EXECUTE FUNCTION ho_terminal_key_notice()"));
}

TerminalKeyCache::TerminalKeyCache(TDbSettings settings, QString connectionName)
    : settings_(std::move(settings)), connectionName_(std::move(connectionName))
{
    stopEvent_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (stopEvent_ < 0)
        throw std::runtime_error("terminal key notices: no event to stop on");
    thread_ = std::thread([this] { Listen(); });
}

TerminalKeyCache::~TerminalKeyCache()
{
    const std::uint64_t one = 1;
    if (write(stopEvent_, &one, sizeof one) != sizeof one)
        std::fprintf(stderr, "kv_headoffice: terminal key notices: cannot signal the stop\n");
    thread_.join();
    close(stopEvent_);
}

std::optional<QByteArray> TerminalKeyCache::Find(const TerminalId& id) const
{
    const std::lock_guard guard(lock_);
    const auto it = kept_.find(KeyOf(id));
    return it == kept_.end() ? std::nullopt : std::optional<QByteArray>(it->second);
}

std::optional<std::uint64_t> TerminalKeyCache::Ticket() const
{
    const std::lock_guard guard(lock_);
    return listening_ ? std::optional<std::uint64_t>(generation_) : std::nullopt;
}

void TerminalKeyCache::Keep(const TerminalId& id, const QByteArray& storedHash, std::optional<std::uint64_t> ticket)
{
    const std::lock_guard guard(lock_);
    if (listening_ && ticket == generation_ && !storedHash.isEmpty())
        kept_[KeyOf(id)] = storedHash;
}

bool TerminalKeyCache::Listening() const
{
    const std::lock_guard guard(lock_);
    return listening_;
}

void TerminalKeyCache::Forget(bool listening)
{
    const std::lock_guard guard(lock_);
    kept_.clear();
    ++generation_;
    listening_ = listening;
}

bool TerminalKeyCache::WaitForStop(int timeoutMs) const
{
    pollfd stop{stopEvent_, POLLIN, 0};
    return poll(&stop, 1, timeoutMs) > 0;
}

void TerminalKeyCache::Listen()
{
    std::string lastError;   // told once, not at every retry
    do {
        try {
            ListenOn(connectionName_);
        } catch (const std::exception& e) {
            if (e.what() != lastError)
                std::fprintf(stderr, "kv_headoffice: %s\n", e.what());
            lastError = e.what();
        }
        Forget(false);
    } while (!WaitForStop(kRetryMs));
}

// Returns when asked to stop; throws when the connection is lost or refused.
void TerminalKeyCache::ListenOn(const QString& connection)
{
    const ConnectionScope scope{connection};
    QSqlDatabase db = OpenDatabase(settings_, connection, QString());
    Exec(db, QStringLiteral("LISTEN %1").arg(QLatin1String(kChannel)));
    PGconn* conn = ConnectionOf(db);
    // Listening from here: what was kept before may predate a change.
    Forget(true);
    for (;;) {
        pollfd waits[2] = {{stopEvent_, POLLIN, 0}, {PQsocket(conn), POLLIN, 0}};
        if (poll(waits, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            throw std::runtime_error("terminal key notices: cannot wait for the connection");
        }
        if (waits[0].revents)
            return;
        if (!PQconsumeInput(conn) || PQstatus(conn) != CONNECTION_OK)
            throw std::runtime_error(std::string("terminal key notices: connection lost: ") + PQerrorMessage(conn));
        bool changed = false;
        while (PGnotify* notice = PQnotifies(conn)) {
            changed = true;
            PQfreemem(notice);
        }
        if (changed)
            Forget(true);
    }
}
