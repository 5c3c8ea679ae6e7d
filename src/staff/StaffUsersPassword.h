#pragma once
// Staff passwords are kept only as libsodium crypto_pwhash_str verifiers
// (Argon2id, salted, the cost inside the text): the terminal's local copy of
// the staff, the head office's staff table and the administrator password
// setting all hold such verifiers, never a password.
#include <QString>

// A new verifier of password (UTF-8), at most 127 characters. Throws
// std::runtime_error when libsodium cannot make one (out of memory).
QString HashPassword(const QString& password);

// True when password matches verifier. An empty or malformed verifier matches
// nothing; never throws.
bool VerifyPassword(const QString& password, const QString& verifier) noexcept;
