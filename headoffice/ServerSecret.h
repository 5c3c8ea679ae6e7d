#pragma once
// The server's secret for hashing terminal keys: 32 random bytes kept as hex
// text in a file only the owner may read, made (with its folder) on first use.
#include <QByteArray>
#include <QString>

// Reads the secret from path, or makes the file with a new secret when there
// is none. Throws std::runtime_error when the file cannot be read or written
// or does not hold a secret.
QByteArray LoadOrCreateSecret(const QString& path);
