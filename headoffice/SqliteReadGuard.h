#pragma once
// What makes an SQLite connection (opened read-only) fit for terminals' free
// queries:
// - the views of FreeQueryTables.h as temporary views that shadow the tables,
//   holding the rows of the company and store set with Begin;
// - an authorizer that lets a statement do nothing but read through those
//   views and call functions (no PRAGMA, ATTACH, VACUUM, writes, temporary
//   objects, extension loading or tokenizer functions);
// - a progress handler that ends a statement once its time is up;
// - limits on the size of a value and of a statement's text.
#include "TerminalAuth.h"

#include <QSqlDatabase>

#include <chrono>
#include <memory>

class SqliteReadGuard {
public:
    // Throws std::runtime_error when db is no SQLite connection or the views
    // cannot be made.
    explicit SqliteReadGuard(QSqlDatabase db);
    ~SqliteReadGuard();   // takes its handlers off the connection
    SqliteReadGuard(const SqliteReadGuard&) = delete;
    SqliteReadGuard& operator=(const SqliteReadGuard&) = delete;

    // Before each query: whose rows it sees and how long it may run.
    void Begin(const TerminalId& who, std::chrono::milliseconds timeLimit);
    // Why the last statement was stopped ("..." refused, time up); empty when
    // the guard did not stop it.
    QString Refusal() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};
