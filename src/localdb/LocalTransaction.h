#pragma once
// Steps of a local-database write that succeeds or fails as a whole: every
// failure throws std::runtime_error with the driver's message, and
// InTransaction rolls back before passing it on.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <stdexcept>

namespace LocalTransaction {

[[noreturn]] inline void Fail(const QString& message) { throw std::runtime_error(message.toStdString()); }

// Prepares `sql`, binds `values` in order and runs it.
inline void Exec(QSqlQuery& q, const QString& sql, const QVariantList& values)
{
    if (!q.prepare(sql))
        Fail(q.lastError().text());
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        Fail(q.lastError().text());
}

// Runs `work(query)` in one transaction of `db`.
template <class Work>
void InTransaction(QSqlDatabase db, Work work)
{
    if (!db.transaction())
        Fail(db.lastError().text());
    try {
        QSqlQuery q(db);
        work(q);
        q.finish();
        if (!db.commit())
            Fail(db.lastError().text());
    } catch (...) {
        db.rollback();
        throw;
    }
}

}  // namespace LocalTransaction
