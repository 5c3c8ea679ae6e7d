#include "platform/Currency.h"

#include <cmath>
#include <limits>
#include <ostream>

namespace {

using Int128 = __int128;

constexpr Int128 Int64Max = std::numeric_limits<qint64>::max();
constexpr Int128 Int64Min = std::numeric_limits<qint64>::min();

// num / den rounded to the nearest integer, an exact half to the even one.
Int128 divideHalfEven(Int128 num, Int128 den)
{
    Int128 q = num / den;
    const Int128 r = num % den;
    if (r == 0)
        return q;
    const Int128 twiceR = r < 0 ? -2 * r : 2 * r;
    const Int128 absDen = den < 0 ? -den : den;
    const bool negative = (num < 0) != (den < 0);
    if (twiceR > absDen || (twiceR == absDen && q % 2 != 0))
        q += negative ? -1 : 1;
    return q;
}

// x rounded to the nearest integer, an exact half to the even one, whatever
// the floating-point rounding mode is.
long double roundHalfEven(long double x)
{
    const long double f = std::floor(x);
    const long double d = x - f;
    if (d > 0.5L)
        return f + 1;
    if (d < 0.5L)
        return f;
    return std::fmod(f, 2.0L) == 0 ? f : f + 1;
}

qint64 toInt64(Int128 v)
{
    if (v > Int64Max || v < Int64Min)
        throw std::overflow_error("Currency overflow");
    return qint64(v);
}

qint64 toInt64(long double v)
{
    // 2^63 is exact in long double; every value below it converts exactly.
    constexpr long double Limit = 9223372036854775808.0L;
    if (std::isnan(v))
        throw std::domain_error("Currency from NaN");
    if (!(v >= -Limit && v < Limit))
        throw std::overflow_error("Currency overflow");
    return qint64(v);
}

} // namespace

void Currency::overflow()
{
    throw std::overflow_error("Currency overflow");
}

Currency Currency::fromDouble(double won)
{
    return fromRaw(toInt64(roundHalfEven(static_cast<long double>(won) * Scale)));
}

double Currency::toDouble() const
{
    return double(static_cast<long double>(m_raw) / Scale);
}

std::optional<Currency> Currency::fromText(const QString& text)
{
    // Collect the significant digits exactly and where the decimal point falls,
    // then shift by the exponent; nothing passes through floating point.
    const qsizetype n = text.size();
    qsizetype i = 0;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    QByteArray digits; // without leading zeros
    qint64 pointShift = 0; // digits after the decimal point
    bool anyDigit = false;
    bool seenPoint = false;
    for (; i < n; ++i) {
        const QChar ch = text[i];
        if (ch >= u'0' && ch <= u'9') {
            anyDigit = true;
            if (seenPoint)
                ++pointShift;
            if (!digits.isEmpty() || ch != u'0')
                digits.append(char(ch.unicode()));
        } else if (ch == u'.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    qint64 exponent = 0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        bool expNegative = false;
        if (i < n && (text[i] == u'-' || text[i] == u'+')) {
            expNegative = text[i] == u'-';
            ++i;
        }
        const qsizetype expStart = i;
        for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
            exponent = exponent * 10 + (text[i].unicode() - '0');
            if (exponent > 100000)
                exponent = 100000; // far beyond any range; stops growth
        }
        if (i == expStart)
            return std::nullopt;
        if (expNegative)
            exponent = -exponent;
    }
    if (i != n)
        return std::nullopt;

    // value = digits * 10^(exponent - pointShift); we want value * 10^4.
    const qint64 shift = exponent - pointShift + 4;
    Int128 magnitude = 0;
    const Int128 Limit = Int64Max + 1; // the magnitude of the least value
    if (shift >= 0) {
        for (const char d : digits) {
            magnitude = magnitude * 10 + (d - '0');
            if (magnitude > Limit)
                return std::nullopt;
        }
        for (qint64 k = 0; k < shift && magnitude != 0; ++k) {
            magnitude *= 10;
            if (magnitude > Limit)
                return std::nullopt;
        }
    } else {
        // Keep all but the last -shift digits; round on what is dropped.
        const qint64 keep = qint64(digits.size()) + shift;
        if (keep > 0) {
            for (qint64 k = 0; k < keep; ++k) {
                magnitude = magnitude * 10 + (digits[k] - '0');
                if (magnitude > Limit)
                    return std::nullopt;
            }
        }
        const qint64 firstDropped = keep < 0 ? -1 : keep;
        int dropped = 0; // 0 none, 1 below half, 2 exactly half, 3 above half
        if (firstDropped >= 0 && firstDropped < digits.size()) {
            const int d = digits[firstDropped] - '0';
            bool restNonZero = false;
            for (qint64 k = firstDropped + 1; k < digits.size(); ++k)
                restNonZero = restNonZero || digits[k] != '0';
            dropped = d > 5 || (d == 5 && restNonZero) ? 3 : d == 5 ? 2 : (d > 0 || restNonZero) ? 1 : 0;
        } else if (keep < 0 && !digits.isEmpty()) {
            dropped = 1; // the first dropped digit is a zero before the significant ones
        }
        if (dropped == 3 || (dropped == 2 && magnitude % 2 != 0))
            ++magnitude;
        if (magnitude > Limit)
            return std::nullopt;
    }
    const Int128 value = negative ? -magnitude : magnitude;
    if (value > Int64Max)
        return std::nullopt;
    return fromRaw(qint64(value));
}

QString Currency::toText() const
{
    // Unsigned magnitude: the least value has no positive counterpart.
    const quint64 magnitude = m_raw < 0 ? 0 - quint64(m_raw) : quint64(m_raw);
    // Written out from the right: the general formatter costs more than the
    // rest of a master row's money (every row of the item master carries some).
    char16_t text[26];
    qsizetype at = 26;
    quint64 places = magnitude % Scale;
    for (int i = 0; i < 4; ++i, places /= 10)
        text[--at] = char16_t(u'0' + places % 10);
    text[--at] = u'.';
    quint64 whole = magnitude / Scale;
    do {
        text[--at] = char16_t(u'0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    if (m_raw < 0)
        text[--at] = u'-';
    return QString(reinterpret_cast<const QChar*>(text + at), 26 - at);
}

Currency Currency::roundWon() const
{
    return fromRaw(toInt64(Int128(wholeWon()) * Scale));
}

Currency Currency::truncWon() const
{
    return fromRaw(m_raw / Scale * Scale);
}

qint64 Currency::wholeWon() const
{
    return qint64(divideHalfEven(m_raw, Scale));
}

Currency Currency::dividedBy(qint64 n) const
{
    if (n == 0)
        throw std::domain_error("Currency division by zero");
    return fromRaw(toInt64(divideHalfEven(m_raw, n)));
}

Currency operator*(Currency a, double d)
{
    if (std::isnan(d))
        throw std::domain_error("Currency times NaN");
    return Currency::fromRaw(toInt64(roundHalfEven(static_cast<long double>(a.m_raw) * d)));
}

Currency operator*(Currency a, Currency b)
{
    return Currency::fromRaw(toInt64(divideHalfEven(Int128(a.m_raw) * b.m_raw, Currency::Scale)));
}

Currency operator/(Currency a, Currency b)
{
    if (b.m_raw == 0)
        throw std::domain_error("Currency division by zero");
    return Currency::fromRaw(toInt64(divideHalfEven(Int128(a.m_raw) * Currency::Scale, b.m_raw)));
}

void PrintTo(const Currency& c, std::ostream* os)
{
    *os << c.toText().toStdString();
}
