/*
 * Turns a small hex text file into the raw secret bytes. A missing file is created with fresh
 * random bytes; an existing one is only read and checked, never replaced, so a damaged file stops
 * the caller with an exception.
 */
#include "ServerSecret.h"

#include "TerminalAuth.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>

#include <sodium.h>

#include <stdexcept>

namespace {

[[noreturn]] void Fail(const QString& what, const QString& path)
{
    throw std::runtime_error((what + QStringLiteral(": ") + path).toStdString());
}

QByteArray Create(const QString& path)
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium cannot start");
    QByteArray secret(TerminalKeys::SecretBytes, Qt::Uninitialized);
    randombytes_buf(secret.data(), size_t(secret.size()));

    // NewOnly makes the open fail when the file already exists, so of two processes starting
    // together one throws rather than overwriting the other's secret.
    QFile file(path);
    // Owner-only before the secret is written.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !file.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        Fail(QStringLiteral("cannot create the secret file"), path);
    const QByteArray text = secret.toHex() + '\n';
    if (file.write(text) != text.size() || !file.flush())
        Fail(QStringLiteral("cannot write the secret file"), path);
    return secret;
}

}  // namespace

QByteArray LoadOrCreateSecret(const QString& path)
{
    if (!QFileInfo::exists(path))
        return Create(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("cannot read the secret file"), path);
    const QByteArray text = file.readAll().trimmed();
    const QByteArray secret = QByteArray::fromHex(text);
    // fromHex skips characters that are not hex digits, so encoding the bytes again and comparing
    // exposes stray ones. Upper-case digits pass.
    if (secret.size() != TerminalKeys::SecretBytes || secret.toHex() != text.toLower())
        Fail(QStringLiteral("the secret file does not hold a secret"), path);
    return secret;
}
