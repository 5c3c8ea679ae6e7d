#pragma once
// Small pieces the card-network simulators share: code page 949 text,
// fixed-width fields of an answer, a deterministic approval number, and the
// ledger of what the network charged.
// Header only: each simulator library is one shared object of its own, and
// each includes this header from one source file (the ledger's entries).
#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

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

// The ledger: every card approval the network gave and whether it was
// cancelled again, so that a test can see what the customer was charged.
struct TCharge {
    std::string card;
    long amount = 0;
    std::string approvalNo;
    bool open = true;
};

inline std::vector<TCharge>& Ledger()
{
    static std::vector<TCharge> ledger;
    return ledger;
}

inline void Charge(const std::string& card, long amount, const std::string& approvalNo)
{
    Ledger().push_back({card, amount, approvalNo, true});
}

// A cancel takes back the open charge of its approval number; a cancel
// without one (the reversal of a request whose answer was lost) takes back
// the last open charge of the card and amount. False when there is none.
inline bool Refund(const std::string& card, long amount, const std::string& approvalNo)
{
    auto& ledger = Ledger();
    for (auto it = ledger.rbegin(); it != ledger.rend(); ++it) {
        const bool same = approvalNo.empty() ? it->card == card && it->amount == amount : it->approvalNo == approvalNo;
        if (it->open && same) {
            it->open = false;
            return true;
        }
    }
    return false;
}

// Whether an approval-number-less cancel of the card and amount finds a charge.
inline bool HasOpenCharge(const std::string& card, long amount)
{
    for (const TCharge& c : Ledger())
        if (c.open && c.card == card && c.amount == amount)
            return true;
    return false;
}

// The card number a test card's requests answer as "approved, then the
// answer was lost": the network charges, the till hears nothing.
inline constexpr const char* kLostAnswerCard = "4000000000000085";

inline long ToLong(const std::string& digits)
{
    long n = 0;
    for (const char c : digits)
        if (c >= '0' && c <= '9')
            n = n * 10 + (c - '0');
    return n;
}

} // namespace vansim

// What the customer is charged on the card (every card when null): the open
// charges summed. Tests read it; the till never calls it.
KV_SIM_ENTRY long KvSimCharged(const char* card)
{
    long sum = 0;
    for (const vansim::TCharge& c : vansim::Ledger())
        if (c.open && (!card || c.card == card))
            sum += c.amount;
    return sum;
}

// The number of charges given (open or cancelled) on the card.
KV_SIM_ENTRY int KvSimApprovals(const char* card)
{
    int n = 0;
    for (const vansim::TCharge& c : vansim::Ledger())
        n += !card || c.card == card;
    return n;
}

KV_SIM_ENTRY void KvSimReset()
{
    vansim::Ledger().clear();
}
