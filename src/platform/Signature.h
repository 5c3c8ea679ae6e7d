#pragma once
// Ed25519 detached signatures of the files of the update site. A signature
// travels as base64 text of its 64 bytes in a file beside the one it signs
// ("NAME.sig"); a public key as base64 text of its 32 bytes (the setting
// UpdatePublicKey); a secret key as base64 text of its 32-byte seed.
#include <QByteArray>
#include <QString>

// True when signatureText (base64, surrounding blanks ignored) is a valid
// signature of data by publicKey. A key or signature that cannot be read
// gives false; never throws.
bool VerifySignature(const QByteArray& data, const QByteArray& signatureText, const QString& publicKey);

// The base64 signature of data by the secret key seed; throws
// std::invalid_argument when the seed is not 32 bytes of base64.
QByteArray SignData(const QByteArray& data, const QString& secretSeed);

// The public key (base64) that belongs to a secret seed; throws as SignData.
QString PublicKeyOf(const QString& secretSeed);
