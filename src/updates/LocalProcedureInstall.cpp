#include "localdb/uKV_DataModuleU.h"

#include "localdb/schema/SchemaSql.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/RowSet.h"
#include "updates/SiteSignature.h"
#include "config/InstallSettings.h"
#include "platform/Log.h"
#include "localdb/ProcedureCalls.h"
#include "updates/Updater.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <exception>
#include <optional>
#include <stdexcept>

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(("the script cannot be read: " + path).toStdString());
    return file.readAll();
}

void exec(QSqlQuery& q, const QString& sql, const QVariantList& values)
{
    q.prepare(sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw std::runtime_error(q.lastError().text().toStdString());
}

bool installedAlready(QSqlDatabase db, const QString& key, const QString& text)
{
    QSqlQuery q(db);
    exec(q, QStringLiteral("SELECT PROC_TEXT FROM KV_PROCEDURE WHERE UPPER(PROC_NAME) = ?"), {key});
    return q.next() && q.value(0).toString() == text;
}

// Puts the script into the procedure table in one transaction (a savepoint
// inside the installation's one): an installed procedure of that name is
// replaced, or stays when the write fails. False when the same text is
// installed already.
bool install(QSqlDatabase& db, const QString& name, const QString& text)
{
    TSchemaTransaction transaction(db);
    CreateProcedureTable(db);
    const QString key = ProcedureRunner::NormaliseName(name);
    if (installedAlready(db, key, text))
        return false;
    QSqlQuery q(db);
    exec(q, QStringLiteral("DELETE FROM KV_PROCEDURE WHERE UPPER(PROC_NAME) = ?"), {key});
    exec(q, QStringLiteral("INSERT INTO KV_PROCEDURE (PROC_NAME, PROC_TEXT) VALUES (?, ?)"), {key, text});
    q.finish();
    transaction.Commit();
    return true;
}

} // namespace

bool TDMU::UpdateLT86()
{
    HomeDir = gsHomeDir;
    TRowSet list;
    try {
        list = LocalProcedureList();
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("서버 접속 안되서 에러") + QString::fromUtf8(e.what()));
        return false;
    }

    QSqlDatabase db;
    try {
        db = connection_();
    } catch (const std::exception&) {
        return true;
    }
    if (!db.isOpen())
        return true;
    // Every procedure in one transaction, each in a savepoint of its own: the
    // installation waits for the disk once, and a procedure whose write
    // fails is undone alone and named in the log.
    std::optional<TSchemaTransaction> installation;
    try {
        installation.emplace(db);
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("Local PROCEDURE  ") + QString::fromUtf8(e.what()));
        return true;
    }
    QStringList installed;
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_]+$"));
    const int v = gConfig.CnLocalVer;
    for (int row = 0; row < list.RowCount(); ++row) {
        const QString name = list.Value(row, QStringLiteral("prc_name")).toString();
        try {
            const QString plain = name.trimmed();
            if (!plainName.match(plain).hasMatch())
                throw std::runtime_error("the name is no plain procedure name");
            // The updater keeps each script under its lower-case name with its signature.
            const QString path = HomeDir + QStringLiteral("sql/") + plain.toLower() + QStringLiteral(".sql");
            const QByteArray script = readFile(path);
            if (!VerifySiteFile(QStringLiteral("query/") + plain.toLower() + QStringLiteral(".txt"), script,
                                readFile(path + QStringLiteral(".sig")), gConfig.CnUpdatePublicKey))
                throw std::runtime_error("the script's signature does not hold");
            if (install(db, plain, QString::fromUtf8(script)))
                installed << name;
        } catch (const std::exception& e) {
            UpdateLog(QStringLiteral("Local PROCEDURE") + name + QStringLiteral("  ") + QString::fromUtf8(e.what()));
        }
    }
    try {
        installation->Commit();
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("Local PROCEDURE  ") + QString::fromUtf8(e.what()));
        return true;
    }
    // Told once they last.
    for (const QString& name : installed)
        UpdateLog(QStringLiteral("Local PROCEDURE Ver : ") + name + ' ' + QString::number(v) + QStringLiteral("->")
                  + QString::number(v + 1));
    return true;
}
