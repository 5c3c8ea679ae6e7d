/*
 * Signs and verifies the files of the update site; both directions build their message with
 * BoundMessage, so a changed path, version or data byte makes the check fail.
 */
#include "updates/SiteSignature.h"

#include "platform/Signature.h"

namespace {

QByteArray BoundMessage(const QString& path, qint64 version, const QByteArray& data)
{
    return "KV update site\n" + path.toUtf8() + '\n' + QByteArray::number(version) + '\n' + data;
}

}  // namespace

QByteArray SignSiteFile(const QString& path, qint64 version, const QByteArray& data, const QString& secretSeed)
{
    return QByteArray::number(version) + ' ' + SignData(BoundMessage(path, version, data), secretSeed);
}

std::optional<qint64> VerifySiteFile(const QString& path, const QByteArray& data, const QByteArray& signatureText,
                                     const QString& publicKey)
{
    const QByteArray text = signatureText.trimmed();
    const qsizetype space = text.indexOf(' ');
    // -1 means no space and 0 an empty version; "7 AbC=" splits into version 7 and the signature
    // "AbC=".
    if (space <= 0)
        return std::nullopt;
    bool ok = false;
    const qint64 version = text.left(space).toLongLong(&ok);
    if (!ok || version < 0 || !VerifySignature(BoundMessage(path, version, data), text.mid(space + 1), publicKey))
        return std::nullopt;
    return version;
}
