#pragma once
// The string cipher: the wrappers Encrypt and Decrypt around the entries of the
// run-time library dll/EnTavro.Dll, which TCM::LoadDlls loads.
//
// Both wrappers convert key and text to CP949 and cut each to 255 bytes, call the
// entry and convert its output back. They throw std::runtime_error when the
// library is not loaded or the entry refuses the text.
//
// Limit: the enciphered form must fit the entries' 255-byte strings, so
// Encrypt takes texts of at most kCipherMaxPlainBytes CP949 bytes and throws for
// a longer one. Its output for a text of n bytes is (4 * (40 + n) + 2) / 3
// characters (URL-safe base64: letters, digits, '-' and '_'; 54 for the empty
// text, 255 at the limit) and differs on every call.
// Decrypt gives the empty text for anything that is not an output of Encrypt
// under the same key (a wrong key included).
#include <QString>

// Entry form of EncryptString and DecryptString. Every argument points to a
// length-prefixed byte string (one length byte, then the bytes); `out` has room
// for 256 bytes. Returns 1 when `out` holds the answer, 0 when refused.
using TCipherEntry = int (*)(unsigned char* out, const unsigned char* key, const unsigned char* text);

inline constexpr int kCipherMaxPlainBytes = 151;

extern void* gHandleEn;            // the loaded library; null when not loaded
extern TCipherEntry EncryptStr;    // its EncryptString; null until loaded
extern TCipherEntry DecryptStr;    // its DecryptString; null until loaded

QString Encrypt(const QString& AsKey, const QString& AsStr);
QString Decrypt(const QString& AsKey, const QString& AsStr);
