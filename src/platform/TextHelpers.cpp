/*
 * Turns money, phone numbers, dates and setting lists into text and back, and fits text to columns
 * measured in code page 949 bytes. Width work converts to bytes, cuts or pads there and decodes
 * once the pieces hold whole characters; the public padding functions share one routine, and the
 * list functions share one splitter, so their edge cases agree. Input that cannot be read mostly
 * yields a fixed fallback value instead of an error. The functions keep no state between calls;
 * PrintDate reads the installed clock, and Delay runs the event loop of its thread.
 */
#include "platform/TextHelpers.h"

#include "platform/CodePage.h"
#include "platform/SystemClock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {

enum class PadSide { Left, Right, Centre };

// Works in bytes because a Hangul syllable takes two columns. Centring alternates right, left,
// right: "ab" with '*' to 5 counts after=1, before=1, after=2 and gives "*ab**".
QString pad(const QString& s, QChar c, int len, PadSide side)
{
    QByteArray bytes = CodePage::toCp949(s);
    if (bytes.size() > len)
        bytes = CodePage::cutBytes(bytes, len);
    const QByteArray padding = CodePage::toCp949(QString(c));
    const int width = int(padding.size());
    // Count the pads the way they are added, one at a time, so that a
    // two-byte pad character ends where adding them one by one would.
    int length = int(bytes.size());
    int before = 0;
    int after = 0;
    // Ends because each pad adds at least one byte. With a two-byte pad, one byte of text and len
    // 4, length goes 1, 3, 5 and so finishes one past the width.
    while (length < len) {
        if (side == PadSide::Left) {
            ++before;
            length += width;
        } else {
            ++after;
            length += width;
            if (side == PadSide::Centre && length < len) {
                ++before;
                length += width;
            }
        }
    }
    return CodePage::fromCp949(padding.repeated(before) + bytes + padding.repeated(after));
}

// The parts of text between separators, for at most count elements: the
// part after the last separator counts only when it is not empty, and parts
// beyond count are ignored.
QStringList splitParts(const QString& text, QChar separator, std::size_t count)
{
    // "a||b" gives "a", "", "b", since an empty part in the middle counts; "a|" gives only "a",
    // and the empty text gives no part at all.
    QStringList parts;
    qsizetype start = 0;
    while (std::size_t(parts.size()) < count) {
        const qsizetype at = text.indexOf(separator, start);
        if (at < 0) {
            if (start < text.size())
                parts.append(text.mid(start));
            break;
        }
        parts.append(text.mid(start, at - start));
        start = at + 1;
    }
    return parts;
}

// Shared by both element widths. The result is true even when parts were unreadable; callers see
// those only as zeros.
template <class Int>
bool splitToInts(std::span<Int> array, const QString& text, QChar separator)
{
    const QStringList parts = splitParts(text, separator, array.size());
    for (qsizetype k = 0; k < parts.size(); ++k) {
        bool ok = false;
        // Parsing is 32-bit for either element type, so a number beyond that range counts as
        // unreadable and becomes 0, while 300 fits and is stored in a qint8 as 300 - 256 = 44.
        const int value = parts[k].toInt(&ok, 10);
        // The 8-bit form keeps the low byte of the 32-bit value.
        array[std::size_t(k)] = ok ? Int(value) : Int(0);
    }
    return true;
}

template <class Int>
QString joinInts(std::span<const Int> array, QChar separator)
{
    QString text;
    for (std::size_t k = 0; k < array.size(); ++k) {
        if (k > 0)
            text += separator;
        text += QString::number(int(array[k]));
    }
    return text;
}

// A decimal integer; false when the text is none.
bool toNumber(const QString& text, int& value)
{
    bool ok = false;
    value = text.toInt(&ok, 10);
    return ok;
}

} // namespace

QString IntCmStr(Currency AValue)
{
    const qint64 won = AValue.wholeWon();
    // Negating in unsigned arithmetic also works for the smallest qint64, whose positive value
    // does not fit the signed type.
    const QString digits = QString::number(won < 0 ? 0 - quint64(won) : quint64(won));
    QString text;
    text.reserve(digits.size() + digits.size() / 3 + 1);
    if (won < 0)
        text += u'-';
    for (qsizetype k = 0; k < digits.size(); ++k) {
        // A comma goes in where the digits still to come are a multiple of three: for 1234567 at
        // k=1 (six left) and k=4 (three left). The k > 0 test keeps 123456 from starting with one.
        if (k > 0 && (digits.size() - k) % 3 == 0)
            text += u',';
        text += digits[k];
    }
    return text;
}

Currency StrCmInt(const QString& AValue)
{
    QString text = AValue;
    text.remove(u' ');
    text.remove(u',');
    return Currency::fromText(text).value_or(Currency());
}

int FloatRnInt(Currency acCurr)
{
    const qint64 won = acCurr.wholeWon();
    // The range is checked on the 64-bit value, because converting to int first would lose the
    // high bits and hide the overflow.
    if (won < std::numeric_limits<int>::min() || won > std::numeric_limits<int>::max())
        throw std::overflow_error("FloatRnInt: beyond 32 bits");
    return int(won);
}

QString RemoveSpace(const QString& asStr)
{
    qsizetype first = 0;
    qsizetype last = asStr.size();
    // The ends lose everything up to U+0020, tabs and line ends included, but the later remove
    // takes only blanks, so a tab between two words stays. Text of blanks alone lets first reach
    // last and gives the empty text.
    while (first < last && asStr[first].unicode() <= u' ')
        ++first;
    while (last > first && asStr[last - 1].unicode() <= u' ')
        --last;
    QString text = asStr.mid(first, last - first);
    text.remove(u' ');
    return text;
}

QString TrimString(const QByteArray& ASource, quint16 ALen)
{
    // The cut comes before decoding, so the decoder is never handed half of a two-byte character.
    return CodePage::fromCp949(CodePage::cutBytes(ASource, ALen));
}

QString TrimStr(const QString& aSource, quint16 aLen)
{
    return TrimString(CodePage::toCp949(aSource), aLen);
}

QString SplitString(const QByteArray& ASource, quint16 ALen)
{
    // Without this return a zero width would make each cut empty, and the fallback below would
    // split the text into two-byte pieces.
    if (ALen == 0)
        return {};
    QString text;
    qsizetype start = 0;
    while (start < ASource.size()) {
        const QByteArray rest = ASource.mid(start);
        // With ALen 3, "ab", one Hangul syllable and "c" wrap as "ab" and then the syllable with
        // "c": the third byte would be only half the syllable, so the first piece stops at two.
        QByteArray piece = CodePage::cutBytes(rest, ALen);
        // The fallback also keeps the loop moving, since an empty piece would never advance start.
        if (piece.isEmpty()) // a two-byte character wider than the width
            piece = rest.left(2);
        if (start > 0)
            text += QStringLiteral("\r\n");
        text += CodePage::fromCp949(piece);
        start += piece.size();
    }
    return text;
}

QString strPadChL(const QString& S, QChar C, int Len)
{
    return pad(S, C, Len, PadSide::Left);
}

QString strPadChR(const QString& S, QChar C, int Len)
{
    return pad(S, C, Len, PadSide::Right);
}

QString strPadChC(const QString& S, QChar C, int Len)
{
    return pad(S, C, Len, PadSide::Centre);
}

QString strPadL(const QString& S, int Len)
{
    return pad(S, u' ', Len, PadSide::Left);
}

QString strPadR(const QString& S, int Len)
{
    return pad(S, u' ', Len, PadSide::Right);
}

QString strPadC(const QString& S, int Len)
{
    return pad(S, u' ', Len, PadSide::Centre);
}

bool StrToIntArray(std::span<int> AaiArray, const QString& AsStr, QChar AcChr)
{
    return splitToInts(AaiArray, AsStr, AcChr);
}

bool StrToIntArray(std::span<qint8> AaiArray, const QString& AsStr, QChar AcChr)
{
    return splitToInts(AaiArray, AsStr, AcChr);
}

QString IntArrayToStr(std::span<const int> AaiArray, QChar AcChr)
{
    return joinInts(AaiArray, AcChr);
}

QString IntArrayToStr(std::span<const qint8> AaiArray, QChar AcChr)
{
    return joinInts(AaiArray, AcChr);
}

bool StrToStrArray(std::span<QString> AasArray, const QString& AsStr, QChar AcChr)
{
    const QStringList parts = splitParts(AsStr, AcChr, AasArray.size());
    // splitParts returned at most as many parts as the array has elements, so the copy cannot run
    // past its end.
    std::copy(parts.begin(), parts.end(), AasArray.begin());
    return true;
}

QString StrArrayToStr(std::span<const QString> AasArray, QChar AcChr)
{
    QString text;
    for (std::size_t k = 0; k < AasArray.size(); ++k) {
        if (k > 0)
            text += AcChr;
        // Elements go in unescaped, so one that contains the separator comes back from
        // StrToStrArray as several parts.
        text += AasArray[k];
    }
    return text;
}

bool InitArray(std::span<int> AaiArray)
{
    std::fill(AaiArray.begin(), AaiArray.end(), 0);
    return true;
}

bool InitArray(std::span<qint8> AaiArray)
{
    std::fill(AaiArray.begin(), AaiArray.end(), qint8(0));
    return true;
}

bool InitArray(std::span<QString> AasArray)
{
    // isEmpty() is false for such an element, so code looking for unset texts has to compare with
    // this one-character value.
    std::fill(AasArray.begin(), AasArray.end(), QString(QChar(0)));
    return true;
}

QDateTime StToDt(const QString& asSource)
{
    const QDateTime none(QDate(1900, 1, 1), QTime(0, 0));
    if (asSource.size() != 8)
        return none;
    // Checked by hand because toInt also accepts signs and surrounding blanks, which would let
    // text such as "2024+1+2" through.
    for (const QChar ch : asSource)
        if (ch < u'0' || ch > u'9')
            return none;
    const QDate date(asSource.left(4).toInt(), asSource.mid(4, 2).toInt(), asSource.mid(6, 2).toInt());
    // The calendar check catches dates such as "20230229", which has eight digits but names no
    // day.
    return date.isValid() ? QDateTime(date, QTime(0, 0)) : none;
}

QString PrintPhone(const QString& asSource)
{
    QString s = asSource;
    // Dashes go first so that the lengths below count digits only and a number already formatted
    // comes out the same.
    s.remove(u'-');
    const qsizetype len = s.size();
    if (len >= 1 && len <= 4)
        return s;
    if (len >= 5 && len <= 8)
        return s.left(len - 4) + u'-' + s.right(4);
    // Tested before the general case, which would take three digits as the prefix: "0212345678"
    // gives "02-1234-5678" here and would give "021-234-5678" there.
    if ((len == 9 || len == 10) && s.startsWith(QStringLiteral("02")))
        return QStringLiteral("02-") + s.mid(2, len - 6) + u'-' + s.right(4);
    if (len == 9 || len == 10)
        return s.left(len - 7) + u'-' + s.mid(len - 7, 3) + u'-' + s.right(4);
    // The last eight digits form two groups of four and the rest is the prefix: "01012345678"
    // gives "010-1234-5678".
    if (len >= 11 && len <= 20)
        return s.left(len - 8) + u'-' + s.mid(len - 8, 4) + u'-' + s.right(4);
    return s;
}

QString PrintDate(const QString& date1, const QString& date2, const QString& date3)
{
    QString year = date1;
    QString month = date2;
    QString day = date3;
    int value = 0;
    if (year.isEmpty()) {
        year = QStringLiteral("1900");
    } else {
        if (!toNumber(year, value))
            return {};
        // A year outside 1899 to the current one is replaced, not refused; only text that is no
        // number ends the call with "".
        if (value < 1899 || value > Clock().now().date().year())
            year = QStringLiteral("1900");
    }
    if (!toNumber(month, value))
        return {};
    if (month.size() == 1 && value >= 1)
        month.prepend(u'0');
    else if (value > 12)
        month = QStringLiteral("12");
    if (!toNumber(day, value))
        return {};
    // Out-of-range values are capped, so year "2024", month "7" and day "45" give "20240731".
    if (day.size() == 1 && value >= 1)
        day.prepend(u'0');
    else if (value > 31)
        day = QStringLiteral("31");
    return year + month + day;
}

void Delay(unsigned AMSecs)
{
    // QElapsedTimer uses a monotonic clock where the system has one, so setting the time of day
    // during the wait does not change its length.
    QElapsedTimer timer;
    timer.start();
    do {
        // Handlers run inside this call and can re-enter the caller, whose state may differ when
        // the wait returns. A slow handler lengthens the wait, as the time is tested only between
        // rounds.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // The short sleep keeps the loop from using a whole processor while no events arrive.
        QThread::msleep(1);
    } while (timer.elapsed() < qint64(AMSecs));
}
