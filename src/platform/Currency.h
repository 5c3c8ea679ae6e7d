#pragma once
// Money: won as a 64-bit integer scaled by 10,000 (four decimal places).
//
// Sums, differences and products with whole numbers are exact. Products with a
// double or another Currency, and every division, are rounded to four places,
// an exact half going to the even neighbour. Errors are exceptions:
//   std::overflow_error  a result outside the range (about +-922 trillion won)
//   std::domain_error    division by zero, a NaN given to fromDouble
// A double never converts to Currency by itself (Currency c = 2.5 does not
// compile): say fromDouble where a step really is floating point.
#include <QString>
#include <QtGlobal>

#include <compare>
#include <concepts>
#include <iosfwd>
#include <optional>
#include <stdexcept>

class Currency {
public:
    static constexpr qint64 Scale = 10000;

    constexpr Currency() = default;
    constexpr Currency(int won) : m_raw(scaled(won)) {}
    constexpr Currency(qint64 won) : m_raw(scaled(won)) {}
    // Any other integer type (long, unsigned ...), so that no width is ambiguous.
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, int> && !std::same_as<T, qint64>)
    constexpr Currency(T won) : m_raw(scaled(checkedInt64(won)))
    {
    }
    Currency(bool) = delete;

    static constexpr Currency fromRaw(qint64 scaledValue)
    {
        Currency c;
        c.m_raw = scaledValue;
        return c;
    }
    constexpr qint64 raw() const { return m_raw; }

    static Currency fromDouble(double won);
    double toDouble() const;

    // Decimal text with '.' as the decimal point: "1234", "-12.5", "+0.25",
    // ".5", "1234.5000", "1.5e3". Places beyond the fourth are rounded half to
    // even. No blanks, no thousands separators. nullopt when the text is not a
    // number or the value is out of range.
    static std::optional<Currency> fromText(const QString& text);
    // Always four places: "1234.5000", "-0.5000"; fromText reads it back exactly.
    QString toText() const;

    Currency roundWon() const; // nearest whole won, an exact half to even
    Currency truncWon() const; // whole won toward zero
    qint64 wholeWon() const;   // roundWon() as a number of won; never throws

    constexpr Currency operator-() const { return fromRaw(checkedNeg(m_raw)); }
    constexpr Currency operator+() const { return *this; }
    friend constexpr Currency operator+(Currency a, Currency b) { return fromRaw(checkedAdd(a.m_raw, b.m_raw)); }
    friend constexpr Currency operator-(Currency a, Currency b) { return fromRaw(checkedSub(a.m_raw, b.m_raw)); }
    constexpr Currency& operator+=(Currency b) { return *this = *this + b; }
    constexpr Currency& operator-=(Currency b) { return *this = *this - b; }

    template <std::integral T>
        requires(!std::same_as<T, bool>)
    friend constexpr Currency operator*(Currency a, T n)
    {
        return fromRaw(checkedMul(a.m_raw, checkedInt64(n)));
    }
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    friend constexpr Currency operator*(T n, Currency a)
    {
        return a * n;
    }
    friend Currency operator*(Currency a, double d);
    friend Currency operator*(double d, Currency a) { return a * d; }
    friend Currency operator*(Currency a, Currency b);

    template <std::integral T>
        requires(!std::same_as<T, bool>)
    friend Currency operator/(Currency a, T n)
    {
        return a.dividedBy(checkedInt64(n));
    }
    friend Currency operator/(Currency a, Currency b);

    template <class T>
    Currency& operator*=(const T& b) { return *this = *this * b; }
    template <class T>
    Currency& operator/=(const T& b) { return *this = *this / b; }

    friend constexpr bool operator==(Currency, Currency) = default;
    friend constexpr std::strong_ordering operator<=>(Currency, Currency) = default;

private:
    Currency dividedBy(qint64 n) const;

    [[noreturn]] static void overflow();

    template <std::integral T>
    static constexpr qint64 checkedInt64(T v)
    {
        if (!std::in_range<qint64>(v))
            overflow();
        return qint64(v);
    }
    static constexpr qint64 scaled(qint64 won) { return checkedMul(won, Scale); }
    static constexpr qint64 checkedMul(qint64 a, qint64 b)
    {
        qint64 r = 0;
        if (__builtin_mul_overflow(a, b, &r))
            overflow();
        return r;
    }
    static constexpr qint64 checkedAdd(qint64 a, qint64 b)
    {
        qint64 r = 0;
        if (__builtin_add_overflow(a, b, &r))
            overflow();
        return r;
    }
    static constexpr qint64 checkedSub(qint64 a, qint64 b)
    {
        qint64 r = 0;
        if (__builtin_sub_overflow(a, b, &r))
            overflow();
        return r;
    }
    static constexpr qint64 checkedNeg(qint64 a) { return checkedSub(0, a); }

    qint64 m_raw = 0;
};

// Readable values in test failures ("1234.5000").
void PrintTo(const Currency& c, std::ostream* os);
