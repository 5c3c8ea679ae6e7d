#pragma once
// The Korean ANSI code page 949 (glibc iconv "CP949"), for printers, the
// card-network records and every width the till measures in bytes. ASCII maps
// to itself; a Hangul syllable takes two bytes and two printer columns.
// The conversions never fail and never throw for any input.
#include <QByteArray>
#include <QString>

namespace CodePage {

// Characters that code page 949 lacks become '?' (one byte).
QByteArray toCp949(const QString& text);

// A byte that cannot be read becomes '?', one for each byte, so the printed
// width stays what the bytes measured: a byte 81h-FEh and the byte after it
// are taken together (two '?' when the pair means nothing), any other
// unreadable byte (80h, FFh, a lead byte at the very end) alone.
QString fromCp949(const QByteArray& cp949);

// Length of toCp949(text) in bytes.
int byteLength(const QString& text);

// The longest start of cp949 of at most maxBytes bytes that does not split a
// two-byte character: scanning from the start, a byte 81h-FEh begins a
// two-byte character whatever the next byte is. A negative maxBytes gives
// the empty array.
QByteArray cutBytes(const QByteArray& cp949, int maxBytes);

// True when b begins a two-byte character.
constexpr bool isLeadByte(unsigned char b)
{
    return b >= 0x81 && b <= 0xFE;
}

} // namespace CodePage
