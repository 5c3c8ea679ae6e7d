#include "receipts/ScreenText.h"

namespace {

constexpr char16_t kEsc = 0x1b, kFs = 0x1c, kGs = 0x1d;

// How many characters the command starting at `at` takes, its introducer
// included (the receipts use these; an unknown one takes its letter).
qsizetype CommandLength(const QString& s, qsizetype at)
{
    const qsizetype rest = s.size() - at;
    if (rest < 2)
        return rest;
    const char16_t intro = s[at].unicode();
    const char16_t code = s[at + 1].unicode();
    qsizetype length = 2;
    if (intro == kEsc) {
        switch (code) {
        case u'p': length = 5; break;                       // drawer pulse: pin, on time, off time
        case u'!': case u'a': case u'E': case u'-': case u'd': case u'G': case u'M': length = 3; break;
        default: length = 2; break;                         // ESC i, ESC @, ...
        }
    } else if (intro == kFs) {
        length = code == u'p' ? 4 : 2;                      // stored logo: number, size
    } else if (intro == kGs) {
        if (code == u'k') {                                 // barcode: system, length, data
            if (rest < 4)
                return rest;
            const char16_t system = s[at + 2].unicode();
            length = system >= 65 ? 4 + s[at + 3].unicode() : 3;
            if (system < 65) {                              // data up to NUL
                while (at + length < s.size() && s[at + length] != QChar(0))
                    ++length;
                ++length;
            }
        } else if (code == u'V') {
            length = rest >= 3 && s[at + 2].unicode() >= 65 ? 4 : 3;
        } else {
            length = 3;                                     // GS H n, GS h n, GS w n, GS ! n
        }
    }
    return qMin(length, rest);
}

} // namespace

QString ScreenText(const QString& line)
{
    QString shown;
    shown.reserve(line.size());
    for (qsizetype i = 0; i < line.size();) {
        const char16_t c = line[i].unicode();
        if (c == kEsc || c == kFs || c == kGs) {
            i += CommandLength(line, i);
            continue;
        }
        if (c >= 0x20)
            shown += line[i];
        ++i;
    }
    return shown;
}

QStringList ScreenLines(const QStringList& lines)
{
    QStringList shown;
    for (const QString& line : lines)
        if (const QString text = ScreenText(line); !text.isEmpty() || line.isEmpty())
            shown << text;
    return shown;
}
