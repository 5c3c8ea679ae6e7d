#pragma once
// A fixed array whose index runs from Lo to Hi, as the settings and sale
// records declare their arrays (T[0..19], T[1..9]). Elements start at their
// value-initialised state: 0 for numbers, the empty text for QString.
// An index outside Lo..Hi is a programming error: Q_ASSERT stops a debug build.
#include <QtGlobal>

#include <array>
#include <cstddef>
#include <span>

template <class T, int Lo, int Hi>
struct TBoundedArray {
    static_assert(Lo <= Hi, "an array needs at least one element");

    std::array<T, std::size_t(Hi - Lo + 1)> items{};

    static constexpr int Low() { return Lo; }
    static constexpr int High() { return Hi; }
    static constexpr int Count() { return Hi - Lo + 1; }

    T& operator[](int i)
    {
        Q_ASSERT(i >= Lo && i <= Hi);
        return items[std::size_t(i - Lo)];
    }
    const T& operator[](int i) const
    {
        Q_ASSERT(i >= Lo && i <= Hi);
        return items[std::size_t(i - Lo)];
    }

    auto begin() { return items.begin(); }
    auto end() { return items.end(); }
    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }

    // For the routines that take an open array (element Lo comes first).
    std::span<T> span() { return items; }
    std::span<const T> span() const { return items; }

    bool operator==(const TBoundedArray&) const = default;
};
