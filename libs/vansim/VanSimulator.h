#pragma once
// Small pieces the card-network simulators share: code page 949 text,
// fixed-width fields of an answer and a deterministic approval number.
// Header only: each simulator library is one shared object of its own.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>
#include <string>

#include <iconv.h>

#define KV_SIM_ENTRY extern "C" __attribute__((visibility("default")))

namespace vansim {

inline std::string Cp949(const std::string& utf8)
{
    iconv_t cd = iconv_open("CP949", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return utf8;
    std::string in = utf8;
    std::string out(in.size() * 2 + 4, '\0');
    char* src = in.data();
    char* dst = out.data();
    std::size_t left = in.size();
    std::size_t room = out.size();
    iconv(cd, &src, &left, &dst, &room);
    iconv_close(cd);
    out.resize(out.size() - room);
    return out;
}

inline bool Digits(const std::string& s, std::size_t at, std::size_t width)
{
    if (s.size() < at + width)
        return false;
    return std::all_of(s.begin() + long(at), s.begin() + long(at + width),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

inline std::string Trimmed(const std::string& s)
{
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// Writes text into the answer at position (from 1), cut or padded to width.
inline void Put(std::string& answer, std::size_t position, std::size_t width, const std::string& text)
{
    std::string field = text.substr(0, width);
    field.resize(width, ' ');
    if (answer.size() < position - 1 + width)
        answer.resize(position - 1 + width, ' ');
    answer.replace(position - 1, width, field);
}

inline std::string Number(long value, std::size_t width)
{
    std::string s = std::to_string(value);
    return std::string(width > s.size() ? width - s.size() : 0, '0') + s;
}

// digits digits made from the bytes, so that the same request gets the same number.
inline std::string ApprovalNumber(const std::string& bytes, std::size_t digits)
{
    unsigned long h = 5381;
    for (unsigned char c : bytes)
        h = h * 33 + c;
    unsigned long modulo = 1;
    for (std::size_t i = 0; i < digits && i < 9; ++i)
        modulo *= 10;
    return Number(long(h % modulo), digits);
}

// The local date and time in the strftime form, as a network answers it.
inline std::string Now(const char* format)
{
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32] = {};
    std::strftime(text, sizeof text, format, &local);
    return text;
}

// The answer into the caller's buffer, zero-terminated, cut to fit.
inline void CopyOut(const std::string& answer, char* buffer, std::size_t size)
{
    const std::size_t n = std::min(answer.size(), size - 1);
    std::memcpy(buffer, answer.data(), n);
    buffer[n] = '\0';
}

} // namespace vansim
