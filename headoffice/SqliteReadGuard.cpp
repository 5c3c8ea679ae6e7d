/*
 * Confines one SQLite connection to reading through temporary views whose rows depend on the
 * current company and store. The constructor sets limits, callbacks and views, then switches the
 * authorizer from permissive to strict. Before each query Begin stores the identity and deadline
 * in the shared State; SQLite calls back into that State while it compiles and runs the statement,
 * and Refusal then tells the reason if one of the callbacks stopped it.
 */
#include "SqliteReadGuard.h"

#include "FreeQueryTables.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSet>
#include <QSqlQuery>

#include <sqlite3.h>

#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMaxValueBytes = 4 * 1024 * 1024;
constexpr int kMaxStatementBytes = 64 * 1024;

// The variant holds a sqlite3* by value, so constData points to that pointer. The type name must
// be tested before the cast, because another driver's handle has another type.
sqlite3* Handle(const QSqlDatabase& db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw std::runtime_error("the free-query connection is no SQLite connection");
    sqlite3* h = *static_cast<sqlite3* const*>(handle.constData());
    if (!h)
        throw std::runtime_error("the free-query connection is not open");
    return h;
}

// SQLite function names ignore case, hence sqlite3_stricmp: "LOAD_EXTENSION" matches too.
bool IsDeniedFunction(const char* name)
{
    static const char* const denied[] = {"load_extension", "fts3_tokenizer", "readfile", "writefile", "edit"};
    for (const char* d : denied)
        if (sqlite3_stricmp(name, d) == 0)
            return true;
    return false;
}

}  // namespace

// SQLite keeps the raw address of this object for its callbacks, so it lives on the heap and must
// outlast their registration.
struct SqliteReadGuard::State {
    sqlite3* db = nullptr;
    // While true, the authorizer and the progress handler let everything pass, which creating the
    // views needs.
    bool setup = true;   // the guard's own statements
    QByteArray company;
    QByteArray store;
    Clock::time_point deadline;
    QString refusal;
    QSet<QString> views;   // upper case
};

namespace {

using State = SqliteReadGuard::State;

// Keeps the first reason only, so a later refusal in the same query does not hide it. SQLITE_DENY
// makes the statement fail to compile.
int Deny(State* s, const QString& what)
{
    if (s->refusal.isEmpty())
        s->refusal = what;
    return SQLITE_DENY;
}

// SQLite calls this while compiling a statement. For a read, a is the table or view and b the
// column; for a function, b is its name. inner names the view or trigger that causes the access
// and is null for the query's own text, so naming main.F0050 directly is refused while a view over
// it may read it.
int Authorize(void* data, int action, const char* a, const char* b, const char* database, const char* inner)
{
    auto* s = static_cast<State*>(data);
    if (s->setup)
        return SQLITE_OK;
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_READ:
        // A query reads the guard's views, and they read the tables; nothing
        // else can make a view.
        if (inner || (database && sqlite3_stricmp(database, "temp") == 0 && s->views.contains(QString::fromUtf8(a).toUpper())))
            return SQLITE_OK;
        return Deny(s, QStringLiteral("reading %1 is not allowed").arg(QString::fromUtf8(a)));
    case SQLITE_FUNCTION:
        if (IsDeniedFunction(b))
            return Deny(s, QStringLiteral("the function %1 is not allowed").arg(QString::fromUtf8(b)));
        return SQLITE_OK;
    case SQLITE_PRAGMA:
        return Deny(s, QStringLiteral("PRAGMA is not allowed"));
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
        return Deny(s, QStringLiteral("ATTACH is not allowed"));
    // Inserts, updates, CREATE, DROP and transaction statements end here, as does any action code
    // without a case above.
    default:
        return Deny(s, QStringLiteral("only reading is allowed"));
    }
}

// A nonzero return interrupts the running statement; 0 lets it go on.
int Progress(void* data)
{
    auto* s = static_cast<State*>(data);
    if (s->setup || Clock::now() < s->deadline)
        return 0;
    if (s->refusal.isEmpty())
        s->refusal = QStringLiteral("the query ran out of time");
    return 1;
}

// SQLITE_TRANSIENT makes SQLite copy the text, so the result does not depend on the array that a
// later Begin replaces.
void Identity(sqlite3_context* context, const QByteArray& value)
{
    sqlite3_result_text(context, value.constData(), int(value.size()), SQLITE_TRANSIENT);
}

// The views call this function by name, so their rows follow the latest Begin without the views
// being made again.
void Company(sqlite3_context* context, int, sqlite3_value**)
{
    Identity(context, static_cast<State*>(sqlite3_user_data(context))->company);
}

void Store(sqlite3_context* context, int, sqlite3_value**)
{
    Identity(context, static_cast<State*>(sqlite3_user_data(context))->store);
}

void Exec(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw std::runtime_error((sql + QStringLiteral(": ") + q.lastError().text()).toStdString());
}

// Gives an empty list when the table does not exist. Naming 'main' keeps a temporary view of the
// same name out of the answer.
QStringList Columns(QSqlDatabase& db, const char* table)
{
    QSqlQuery q(db);
    QStringList columns;
    if (!q.exec(QStringLiteral("SELECT name FROM pragma_table_info('%1', 'main')").arg(QLatin1String(table))))
        throw std::runtime_error(q.lastError().text().toStdString());
    while (q.next())
        columns << q.value(0).toString();
    return columns;
}

// A table absent from this database gets no view and stays out of the set, so queries naming it
// fail. The names are stored in upper case because Authorize looks them up that way.
void CreateViews(QSqlDatabase& db, QSet<QString>& views)
{
    for (const FreeQueryTable& table : FreeQueryTables()) {
        const QStringList columns = Columns(db, table.name);
        if (columns.isEmpty())
            continue;
        Exec(db, QStringLiteral("CREATE TEMP VIEW %1 AS %2")
                     .arg(QLatin1String(table.name),
                          FreeQueryViewSelect(table, columns, QStringLiteral("main.") + QLatin1String(table.name),
                                              QStringLiteral("kv_company()"), QStringLiteral("kv_store()"))));
        views.insert(QString::fromLatin1(table.name).toUpper());
    }
}

}  // namespace

SqliteReadGuard::SqliteReadGuard(QSqlDatabase db) : state_(std::make_unique<State>())
{
    State* s = state_.get();
    s->db = Handle(db);
    sqlite3_limit(s->db, SQLITE_LIMIT_LENGTH, kMaxValueBytes);
    sqlite3_limit(s->db, SQLITE_LIMIT_SQL_LENGTH, kMaxStatementBytes);
    sqlite3_limit(s->db, SQLITE_LIMIT_ATTACHED, 0);
    for (auto [name, fn] : {std::pair{"kv_company", &Company}, std::pair{"kv_store", &Store}})
        if (sqlite3_create_function_v2(s->db, name, 0, SQLITE_UTF8, s, fn, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(s->db));
    sqlite3_set_authorizer(s->db, Authorize, s);
    // The handler runs about once per 1000 virtual machine instructions, so a statement can
    // overrun its deadline slightly.
    sqlite3_progress_handler(s->db, 1000, Progress, s);
    CreateViews(db, s->views);
    // This must come last: from here on even the guard's own CREATE VIEW would be refused.
    s->setup = false;
}

// Null callbacks remove the registrations, and this must happen before State is freed because they
// point to it. The connection must still be open here.
SqliteReadGuard::~SqliteReadGuard()
{
    sqlite3* h = state_->db;
    sqlite3_set_authorizer(h, nullptr, nullptr);
    sqlite3_progress_handler(h, 0, nullptr, nullptr);
    for (const char* name : {"kv_company", "kv_store"})
        sqlite3_create_function_v2(h, name, 0, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// Needed before the first query, since the deadline has no useful value until then. The time runs
// from this call, so compiling the statement counts towards the limit.
void SqliteReadGuard::Begin(const TerminalId& who, std::chrono::milliseconds timeLimit)
{
    state_->company = who.company.toUtf8();
    state_->store = who.store.toUtf8();
    state_->deadline = Clock::now() + timeLimit;
    state_->refusal.clear();
}

QString SqliteReadGuard::Refusal() const
{
    return state_->refusal;
}
