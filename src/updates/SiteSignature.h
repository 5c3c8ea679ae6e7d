#pragma once
// A signature of the update site binds a file's bytes to its path (as a
// terminal asks for it: "TUpdater.bz2", "query/name.txt", "update.manifest")
// and to the site's version (a number that grows whenever the site changes),
// so that no signed file passes under another file's name, nor an earlier
// state of the site for the present one. The signature file ("FILE.sig")
// holds "VERSION BASE64" (platform/Signature.h's Ed25519 signature, in
// base64, of the bound message).
#include <QByteArray>
#include <QString>

#include <optional>

// The signature file's text for data under path at the site's version; throws
// std::invalid_argument for a bad seed.
QByteArray SignSiteFile(const QString& path, qint64 version, const QByteArray& data, const QString& secretSeed);

// The site version signatureText vouches for when it signs data under path
// with publicKey; nothing when it does not hold. Never throws.
std::optional<qint64> VerifySiteFile(const QString& path, const QByteArray& data, const QByteArray& signatureText,
                                     const QString& publicKey);
