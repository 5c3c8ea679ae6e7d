/*
 * Reads the manifest text into a path-to-hash table, writes such a table back as text, and
 * compares listed hashes with local files. Parse and Text share one line form. Both hash functions
 * give the lower-case hex that Parse accepts, so Holds can compare the bytes directly.
 */
#include "updates/SiteManifest.h"

#include <QCryptographicHash>
#include <QFile>
#include <QList>
#include <QRegularExpression>

#include <algorithm>

std::optional<TSiteManifest> TSiteManifest::Parse(const QByteArray& text)
{
    // The path ends at the first white space, so a path with a blank or a line ending in CR makes
    // Parse refuse the whole manifest.
    static const QRegularExpression line(QStringLiteral("^([0-9a-f]{64}) (\\S+)$"));
    TSiteManifest manifest;
    for (const QByteArray& raw : text.split('\n')) {
        if (raw.trimmed().isEmpty())
            continue;
        const auto m = line.match(QString::fromUtf8(raw));
        if (!m.hasMatch() || manifest.hashes_.contains(m.captured(2)))
            return std::nullopt;
        manifest.hashes_.insert(m.captured(2), m.captured(1).toLatin1());
    }
    return manifest;
}

QByteArray TSiteManifest::Text(const QHash<QString, QByteArray>& hashes)
{
    QStringList paths = hashes.keys();
    std::sort(paths.begin(), paths.end());
    QByteArray text;
    for (const QString& path : paths)
        text += hashes.value(path) + ' ' + path.toUtf8() + '\n';
    return text;
}

QByteArray TSiteManifest::HashOf(const QByteArray& data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

QByteArray TSiteManifest::HashOfFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return hash.result().toHex();
}

QByteArray TSiteManifest::Hash(const QString& path) const
{
    return hashes_.value(path);
}

bool TSiteManifest::Holds(const QString& path, const QString& localFile) const
{
    const QByteArray listed = Hash(path);
    // An unlisted path and an unreadable file both give an empty hash; without the first test they
    // would count as equal.
    return !listed.isEmpty() && HashOfFile(localFile) == listed;
}
