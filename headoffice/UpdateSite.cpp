#include "UpdateSite.h"

#include "FileStamp.h"
#include "SiteFiles.h"
#include "updates/SiteSignature.h"
#include "updates/SiteManifest.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QDateTime>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>

namespace {

QStringList scriptNames(const QString& siteFolder)
{
    QStringList names;
    const QDir folder(siteFolder + QStringLiteral("/query"));
    for (const QFileInfo& info : folder.entryInfoList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        names << info.completeBaseName();
    return names;
}

// The site's scripts by the lower-case names a terminal asks for them by. A
// terminal's update run asks for every script and its signature one by one,
// so the folder is read again only when its stamp changed: a script added,
// taken away or renamed changes it.
std::optional<QString> scriptNamed(const QString& siteFolder, const QString& lowerName)
{
    struct Index {
        FileStamp stamp;
        QHash<QString, QString> names;
    };
    static QMutex mutex;
    static QHash<QString, Index> indexes;
    const QString folder = siteFolder + QStringLiteral("/query");
    const auto stamp = StampOf(folder);
    if (!stamp)
        return std::nullopt;
    QMutexLocker lock(&mutex);
    QHash<QString, QString> names;
    if (const auto at = indexes.constFind(folder); at != indexes.constEnd() && at->stamp == *stamp) {
        names = at->names;
    } else {
        for (const QString& name : scriptNames(siteFolder))
            names.insert(name.toLower(), name);
        if (Settled(*stamp))
            indexes.insert(folder, {*stamp, names});
        else
            indexes.remove(folder);
    }
    const QString name = names.value(lowerName);
    return name.isEmpty() ? std::nullopt : std::optional(name);
}

// Signatures by the signed file's path, kept while the file's stamp, the
// site's version and the key stay: every file of a run is signed at request.
std::optional<QByteArray> cachedSignature(const QString& file, const QString& asked, qint64 version,
                                          const QString& signingSeed)
{
    struct Entry {
        FileStamp stamp;
        QString asked;
        qint64 version;
        QString seed;
        QByteArray signature;
    };
    static QMutex mutex;
    static QHash<QString, Entry> signatures;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    struct stat st;
    if (::fstat(f.handle(), &st) != 0)
        return std::nullopt;
    const FileStamp stamp = StampOf(st);
    {
        QMutexLocker lock(&mutex);
        const auto at = signatures.constFind(file);
        if (at != signatures.constEnd() && at->stamp == stamp && at->asked == asked && at->version == version
            && at->seed == signingSeed)
            return at->signature;
    }
    const QByteArray signature = SignSiteFile(asked, version, f.readAll(), signingSeed);
    QMutexLocker lock(&mutex);
    if (Settled(stamp))
        signatures.insert(file, {stamp, asked, version, signingSeed, signature});
    else
        signatures.remove(file);
    return signature;
}

void exec(QSqlQuery& q, const QString& sql, const QVariantList& values = {})
{
    q.prepare(sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw std::runtime_error(("procedure_local: " + q.lastError().text()).toStdString());
}

// File hashes by path, kept while the file's size and time stay: the site's
// media are large and the manifest is asked for at every terminal's start.
// A hash taken within a second of the file's last change is not kept: a
// second write in the same clock tick leaves size and time as they were.
QByteArray cachedHash(const QFileInfo& info)
{
    struct Entry {
        qint64 size;
        QDateTime modified;
        QByteArray hash;
    };
    static QMutex mutex;
    static QHash<QString, Entry> hashes;
    const QString path = info.absoluteFilePath();
    const QDateTime modified = info.lastModified();
    {
        QMutexLocker lock(&mutex);
        const auto at = hashes.constFind(path);
        if (at != hashes.constEnd() && at->size == info.size() && at->modified == modified)
            return at->hash;
    }
    const QByteArray hash = TSiteManifest::HashOfFile(path);
    QMutexLocker lock(&mutex);
    if (modified.isValid() && modified.addSecs(1) < QDateTime::currentDateTimeUtc())
        hashes.insert(path, {info.size(), modified, hash});
    else
        hashes.remove(path);
    return hash;
}

const QString kManifest = QString::fromLatin1(TSiteManifest::FileName);

// A site file's path as a terminal asks for it: a script as "query/NAME.txt"
// in lower case.
QString sitePath(const QDir& root, const QFileInfo& info)
{
    const QString path = root.relativeFilePath(info.absoluteFilePath());
    if (path.startsWith(QLatin1String("query/")) && path.endsWith(QLatin1String(".sql")))
        return QStringLiteral("query/") + info.completeBaseName().toLower() + QStringLiteral(".txt");
    return path;
}

bool signedByTheSite(const QString& path)
{
    return path.endsWith(QLatin1String(".sig")) || path == kManifest;
}

// The newest modification second below folder (relative: its path in the
// site, with a closing "/" unless it is the site), read with plain directory
// reads as the version is taken at every signature request. The entries a
// folder listing shows count: hidden ones and neither file nor folder left
// out, links followed for their time but never walked into.
void newestBelow(const QByteArray& folder, const std::string& relative, qint64& newest)
{
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    const int fd = ::dirfd(dir);
    const std::string_view sig = ".sig";
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.empty() || name.front() == '.')
            continue;
        struct stat st;
        if (::fstatat(fd, entry->d_name, &st, 0) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)))
            continue;
        const bool signature = name.size() > sig.size() && name.substr(name.size() - sig.size()) == sig;
        if (!signature && !(relative.empty() && name == TSiteManifest::FileName))
            newest = std::max<qint64>(newest, st.st_mtim.tv_sec);
        if (!S_ISDIR(st.st_mode))
            continue;
        struct stat own;
        const bool link = entry->d_type == DT_LNK
                          || (entry->d_type == DT_UNKNOWN
                              && (::fstatat(fd, entry->d_name, &own, AT_SYMLINK_NOFOLLOW) != 0 || S_ISLNK(own.st_mode)));
        if (!link)
            newestBelow(folder + '/' + entry->d_name, relative + std::string(name) + '/', newest);
    }
    ::closedir(dir);
}

} // namespace

qint64 UpdateSiteVersion(const QString& siteFolder)
{
    // Folders too: a file taken away changes its folder's time.
    qint64 newest = QFileInfo(siteFolder).lastModified().toSecsSinceEpoch();
    newestBelow(QFile::encodeName(siteFolder), std::string(), newest);
    return newest;
}

QByteArray UpdateSiteManifest(const QString& siteFolder)
{
    const QDir root(siteFolder);
    QHash<QString, QByteArray> hashes;
    QDirIterator it(siteFolder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (signedByTheSite(root.relativeFilePath(it.filePath())))
            continue;
        const QString path = sitePath(root, it.fileInfo());
        const QByteArray hash = cachedHash(it.fileInfo());
        if (!hash.isEmpty())
            hashes.insert(path, hash);
    }
    return TSiteManifest::Text(hashes);
}

bool IsManifestRequest(const std::string& requestPath)
{
    static const std::string manifest = QStringLiteral("/%1").arg(kManifest).toStdString();
    return requestPath == manifest;
}

std::optional<QString> UpdateSiteFile(const QString& siteFolder, const std::string& requestPath)
{
    if (auto file = SiteFile(siteFolder, requestPath))
        return file;
    static const QRegularExpression scriptRequest(QStringLiteral("^/query/([a-z0-9_]+)\\.txt(\\.sig)?$"));
    const auto match = scriptRequest.match(QString::fromStdString(requestPath));
    if (!match.hasMatch())
        return std::nullopt;
    const auto name = scriptNamed(siteFolder, match.captured(1));
    if (!name)
        return std::nullopt;
    return SiteFile(siteFolder, ("/query/" + *name + ".sql" + match.captured(2)).toStdString());
}

std::optional<QByteArray> UpdateSiteSignature(const QString& siteFolder, const std::string& requestPath,
                                              const QString& signingSeed)
{
    const std::string suffix = ".sig";
    if (signingSeed.isEmpty() || requestPath.size() <= suffix.size()
        || requestPath.compare(requestPath.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::nullopt;
    const std::string signedPath = requestPath.substr(0, requestPath.size() - suffix.size());
    const qint64 version = UpdateSiteVersion(siteFolder);
    if (IsManifestRequest(signedPath))
        return SignSiteFile(kManifest, version, UpdateSiteManifest(siteFolder), signingSeed);
    const auto signedFile = UpdateSiteFile(siteFolder, signedPath);
    if (!signedFile)
        return std::nullopt;
    return cachedSignature(*signedFile, sitePath(QDir(siteFolder), QFileInfo(*signedFile)), version, signingSeed);
}

int SignSiteFolder(const QString& siteFolder, const QString& signingSeed)
{
    const qint64 version = UpdateSiteVersion(siteFolder);
    const QDir root(siteFolder);
    QSaveFile manifest(QDir(siteFolder).filePath(kManifest));
    if (!manifest.open(QIODevice::WriteOnly) || manifest.write(UpdateSiteManifest(siteFolder)) < 0 || !manifest.commit())
        throw std::runtime_error(("cannot write the manifest of " + siteFolder).toStdString());
    int signedFiles = 0;
    QDirIterator it(siteFolder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String(".sig")))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(("cannot read " + path).toStdString());
        const QString asked = root.relativeFilePath(path) == kManifest ? kManifest : sitePath(root, QFileInfo(path));
        QSaveFile signature(path + QStringLiteral(".sig"));
        if (!signature.open(QIODevice::WriteOnly)
            || signature.write(SignSiteFile(asked, version, file.readAll(), signingSeed) + '\n') < 0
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
