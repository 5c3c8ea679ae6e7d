#include "platform/CodePage.h"

#include <iconv.h>

#include <algorithm>

namespace CodePage {
namespace {

// One converter per thread and direction: an iconv_t is not safe to share, and
// opening one costs far more than a receipt line's conversion.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (valid())
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return m_cd != iconv_t(-1); }

    // Converts what it can of in into out; returns false at a sequence that
    // cannot be converted (or is cut off), leaving in at its start.
    bool convert(const char*& in, size_t& inLeft, char*& out, size_t& outLeft)
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in);
        const size_t r = iconv(m_cd, &src, &inLeft, &out, &outLeft);
        in = src;
        return r != size_t(-1);
    }

private:
    iconv_t m_cd;
};

Converter& encoder()
{
    thread_local Converter c("CP949", "UTF-8");
    return c;
}

Converter& decoder()
{
    thread_local Converter c("UTF-8", "CP949");
    return c;
}

bool isAscii(const QString& text)
{
    for (const QChar ch : text)
        if (ch.unicode() >= 0x80)
            return false;
    return true;
}

bool isAscii(const QByteArray& bytes)
{
    for (const char b : bytes)
        if (static_cast<unsigned char>(b) >= 0x80)
            return false;
    return true;
}

int utf8SequenceLength(unsigned char lead)
{
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

} // namespace

QByteArray toCp949(const QString& text)
{
    if (isAscii(text))
        return text.toLatin1();
    // toUtf8 turns a lone surrogate into U+FFFD, which code page 949 lacks.
    const QByteArray utf8 = text.toUtf8();
    // A character never takes more bytes in code page 949 than in UTF-8.
    QByteArray result(utf8.size(), Qt::Uninitialized);
    const char* in = utf8.constData();
    size_t inLeft = size_t(utf8.size());
    char* out = result.data();
    size_t outLeft = size_t(result.size());
    Converter& c = encoder();
    while (inLeft > 0) {
        if (c.valid() && c.convert(in, inLeft, out, outLeft))
            break;
        const size_t skip = std::min(size_t(utf8SequenceLength(static_cast<unsigned char>(*in))), inLeft);
        *out++ = '?';
        --outLeft;
        in += skip;
        inLeft -= skip;
    }
    result.truncate(out - result.constData());
    return result;
}

QString fromCp949(const QByteArray& cp949)
{
    if (isAscii(cp949))
        return QString::fromLatin1(cp949);
    // Two bytes become at most three bytes of UTF-8, one byte at most one.
    QByteArray utf8(cp949.size() * 2, Qt::Uninitialized);
    const char* in = cp949.constData();
    size_t inLeft = size_t(cp949.size());
    char* out = utf8.data();
    size_t outLeft = size_t(utf8.size());
    Converter& c = decoder();
    while (inLeft > 0) {
        if (c.valid() && c.convert(in, inLeft, out, outLeft))
            break;
        const size_t skip = isLeadByte(static_cast<unsigned char>(*in)) && inLeft >= 2 ? 2 : 1;
        for (size_t k = 0; k < skip; ++k) {
            *out++ = '?';
            --outLeft;
        }
        in += skip;
        inLeft -= skip;
    }
    utf8.truncate(out - utf8.constData());
    return QString::fromUtf8(utf8);
}

int byteLength(const QString& text)
{
    // Plain text and the Hangul syllables item names are made of (code page
    // 949 holds all 11,172 in two bytes each) are counted without converting.
    if (encoder().valid()) {
        int bytes = 0;
        bool counted = true;
        for (const QChar ch : text) {
            const char16_t u = ch.unicode();
            if (u < 0x80) {
                ++bytes;
            } else if (u >= 0xAC00 && u <= 0xD7A3) {
                bytes += 2;
            } else {
                counted = false;
                break;
            }
        }
        if (counted)
            return bytes;
    }
    return int(toCp949(text).size());
}

QByteArray cutBytes(const QByteArray& cp949, int maxBytes)
{
    if (maxBytes <= 0)
        return {};
    if (cp949.size() <= maxBytes)
        return cp949;
    qsizetype end = 0;
    while (end < cp949.size()) {
        const qsizetype width = isLeadByte(static_cast<unsigned char>(cp949[end])) ? 2 : 1;
        if (end + width > maxBytes)
            break;
        end += width;
    }
    return cp949.left(end);
}

} // namespace CodePage
