#include "UpdateSite.h"

#include "SiteFiles.h"
#include "platform/Signature.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>

#include <stdexcept>

namespace {

QStringList scriptNames(const QString& siteFolder)
{
    QStringList names;
    const QDir folder(siteFolder + QStringLiteral("/query"));
    for (const QFileInfo& info : folder.entryInfoList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        names << info.completeBaseName();
    return names;
}

void exec(QSqlQuery& q, const QString& sql, const QVariantList& values = {})
{
    q.prepare(sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw std::runtime_error(("procedure_local: " + q.lastError().text()).toStdString());
}

} // namespace

std::optional<QString> UpdateSiteFile(const QString& siteFolder, const std::string& requestPath)
{
    if (auto file = SiteFile(siteFolder, requestPath))
        return file;
    static const QRegularExpression scriptRequest(QStringLiteral("^/query/([a-z0-9_]+)\\.txt(\\.sig)?$"));
    const auto match = scriptRequest.match(QString::fromStdString(requestPath));
    if (!match.hasMatch())
        return std::nullopt;
    for (const QString& name : scriptNames(siteFolder))
        if (name.toLower() == match.captured(1))
            return SiteFile(siteFolder, ("/query/" + name + ".sql" + match.captured(2)).toStdString());
    return std::nullopt;
}

std::optional<QByteArray> UpdateSiteSignature(const QString& siteFolder, const std::string& requestPath,
                                              const QString& signingSeed)
{
    const std::string suffix = ".sig";
    if (signingSeed.isEmpty() || requestPath.size() <= suffix.size()
        || requestPath.compare(requestPath.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::nullopt;
    const auto signedFile = UpdateSiteFile(siteFolder, requestPath.substr(0, requestPath.size() - suffix.size()));
    if (!signedFile)
        return std::nullopt;
    QFile file(*signedFile);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return SignData(file.readAll(), signingSeed);
}

int SignSiteFolder(const QString& siteFolder, const QString& signingSeed)
{
    int signedFiles = 0;
    QDirIterator it(siteFolder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String(".sig")))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(("cannot read " + path).toStdString());
        QSaveFile signature(path + QStringLiteral(".sig"));
        if (!signature.open(QIODevice::WriteOnly) || signature.write(SignData(file.readAll(), signingSeed) + '\n') < 0
            || !signature.commit())
            throw std::runtime_error(("cannot write " + path + ".sig").toStdString());
        ++signedFiles;
    }
    return signedFiles;
}

void SyncProcedureList(QSqlDatabase& db, const QString& siteFolder)
{
    if (!db.transaction())
        throw std::runtime_error(("procedure_local: " + db.lastError().text()).toStdString());
    try {
        QSqlQuery q(db);
        exec(q, QStringLiteral("DELETE FROM procedure_local"));
        for (const QString& name : scriptNames(siteFolder))
            exec(q, QStringLiteral("INSERT INTO procedure_local (prc_name, prc_gbn, prc_date) VALUES (?, '1', ?)"),
                 {name, QDateTime::currentDateTime()});
        if (!db.commit())
            throw std::runtime_error(("procedure_local: " + db.lastError().text()).toStdString());
    } catch (...) {
        db.rollback();
        throw;
    }
}
