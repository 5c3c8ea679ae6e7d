// The KIS card-network simulator: see KisSimulator.h for what it answers.
#include "KisSimulator.h"

#include "../vansim/VanSimulator.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include <iconv.h>

// Checks a fixed-length request record and builds a fixed-length answer, with no network.
// Nacf_Sign_Approval runs Fault first; a record that passes is matched against the test cards, and
// the rest go to Answer, which hashes the request into an approval number. Approved D10 and D20
// requests also change the ledger in vansim, which outlives the call, so the answer to a D20 can
// depend on an earlier D10. Offsets into the request count from zero, while the positions given to
// Put count from one.
#define KV_ENTRY extern "C" __attribute__((visibility("default")))

namespace {

constexpr std::size_t kRecordBytes = 181;
constexpr std::size_t kAnswerBytes = 300;
constexpr int kSignMaximum = 2048;

// The output starts at twice the input plus four bytes and is cut by the room iconv leaves. 비씨카드
// is 12 bytes in UTF-8, so 28 are reserved, 8 are written, 20 stay free and the result is 8 bytes
// long. Without a converter the text goes back unconverted.
std::string Cp949(const std::string& utf8)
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

// Tests the length before the iterators are formed, so a short record gives false and is not read
// past its end.
bool Digits(const std::string& s, std::size_t at, std::size_t width)
{
    if (s.size() < at + width)
        return false;
    return std::all_of(s.begin() + long(at), s.begin() + long(at + width),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

std::string Trimmed(const std::string& s)
{
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The fault of a record, or empty when it is well formed.
std::string Fault(const std::string& r)
{
    // Comes first because the fixed offsets below, up to 92, rely on the full 181 bytes.
    if (r.size() != kRecordBytes)
        return "전문 길이 오류";
    if (r.compare(r.size() - 2, 2, "\r\x03") != 0)
        return "전문 끝 오류";
    static const char* const codes[] = {"D10", "D20", "H10", "H20", "MQ0", "MS0", "MR0", "M30", "M40", "C10"};
    const std::string code = r.substr(0, 3);
    if (std::none_of(std::begin(codes), std::end(codes), [&](const char* c) { return code == c; }))
        return "전문 구분 오류";
    if (!Digits(r, 11, 8) || !Digits(r, 19, 6))
        return "일시 오류";
    if (!Digits(r, 67, 8))
        return "금액 오류";
    if (Trimmed(r.substr(75, 10)).empty())
        return "단말기번호 오류";
    const char mode = r[25];
    if (code[0] == 'D') {
        if (mode != 'S' || !Digits(r, 65, 2))
            return "카드 전문 오류";
    } else if (code[0] == 'H') {
        if ((mode != 'S' && mode != 'K') || (r.substr(65, 2) != "00" && r.substr(65, 2) != "01") || !Digits(r, 85, 8))
            return "현금영수증 전문 오류";
    } else if (code[0] == 'C') {
        if (mode != 'K')
            return "수표 전문 오류";
    } else if (mode != 'S' && mode != 'K') {
        // What is left here starts with M, since the code list above lets through D, H, C and M.
        return "포인트 전문 오류";
    }
    if (code[0] != 'C' && Trimmed(r.substr(26, 39)).empty())
        return "카드번호 없음";
    return {};
}

// Overwrites width bytes in place, so the answer keeps its length: short text is padded with
// blanks, long text is cut by bytes. Position 27 is offset 26, and position 0 must not be passed.
void Put(std::string& answer, std::size_t position, std::size_t width, const std::string& text)
{
    std::string field = text.substr(0, width);
    field.resize(width, ' ');
    answer.replace(position - 1, width, field);
}

std::string Number(long value, std::size_t width)
{
    std::string s = std::to_string(value);
    return std::string(width > s.size() ? width - s.size() : 0, '0') + s;
}

// The approval number: eight digits made from the request's time, message
// index and amount, so that the same request gets the same number.
std::string ApprovalNumber(const std::string& r)
{
    // Bytes 5 to 74 leave out the code and terminal id in front and the terminal number behind, so
    // a D10 and a D20 alike in those bytes share a number. The remainder is below 100,000,000 and
    // fits eight digits; Number adds the leading zeros.
    unsigned long h = 5381;
    for (std::size_t i = 5; i < 75; ++i)
        h = h * 33 + static_cast<unsigned char>(r[i]);
    return Number(long(h % 100000000UL), 8);
}

std::string CardNumber(const std::string& r)
{
    const std::string card = Trimmed(r.substr(26, 39));
    return card.substr(0, card.find('='));
}

std::string Answer(const std::string& r, const std::string& code, const std::string& message)
{
    std::string a(kAnswerBytes, ' ');
    Put(a, 1, 3, r.substr(0, 3));
    Put(a, 4, 2, r.substr(3, 2));
    Put(a, 27, 4, code);
    Put(a, 119, 40, Cp949(message));
    // A refusal ends here with the rest blank. This also lets the caller pass a five-blank record
    // with 9001, as the longer reads below are not reached.
    if (code != "0000")
        return a;
    Put(a, 37, 2, "02");
    Put(a, 39, 2, "01");
    Put(a, 71, 8, ApprovalNumber(r));
    Put(a, 79, 20, Cp949("비씨카드"));
    Put(a, 99, 20, Cp949("비씨 카드사"));
    Put(a, 164, 8, r.substr(11, 8));
    if (r[0] == 'M') {
        Put(a, 224, 9, r.substr(0, 3) == "MQ0" ? std::string() : Number(100, 9));
        const bool rich = CardNumber(r) == kKisRichPointsCard;
        Put(a, 233, 8, Number(rich ? 30000 : 1000, 8));
        Put(a, 241, 8, Number(rich ? 50000 : 5000, 8));
    }
    return a;
}

} // namespace

// Returns 0 when an answer was written, refusals included; any other result leaves the answer
// buffer untouched.
KV_ENTRY int Nacf_Sign_Approval(char* request, int requestSize, const char16_t* signMark,
                                const unsigned char* signData, int signLength, char* answer, int answerSize)
{
    if (!request || !answer || answerSize <= 0 || requestSize <= 0)
        return -1;
    const std::string r(request, strnlen(request, std::size_t(requestSize)));
    std::string a;
    if (const std::string fault = Fault(r); !fault.empty()) {
        a = Answer(r.size() >= 5 ? r : std::string(5, ' '), "9001", "전문 오류: " + fault);
    } else if (signMark && signMark[0] == u'K' && (!signData || signLength <= 0 || signLength > kSignMaximum)) {
        a = Answer(r, "9002", "서명 데이터 오류");
    } else {
        const std::string card = CardNumber(r);
        const long amount = vansim::ToLong(r.substr(67, 8));
        const std::string original = Trimmed(r.substr(85, 8));
        if (card == kKisTimeOutCard)
            return -21;
        // The charge is booked although the till gets -21, so a later D20 without an approval
        // number can find it through HasOpenCharge. Other request codes with this card go on to
        // the normal answer.
        if (card == vansim::kLostAnswerCard && r.compare(0, 3, "D10") == 0) {
            vansim::Charge(card, amount, ApprovalNumber(r));
            return -21;
        }
        if (card == kKisAutoCancelCard)
            return 99;
        if (card == kKisSignAgainCard)
            return 2;
        if (card == kKisFailureCard)
            return 5;
        const bool cancel = r.compare(0, 3, "D20") == 0 || r.compare(0, 3, "H20") == 0;
        if (card == kKisRefusedCard)
            a = Answer(r, "8001", "거래거절 한도초과");
        else if (r.compare(0, 3, "D20") == 0 && original.empty() && !vansim::HasOpenCharge(card, amount))
            a = Answer(r, "7001", "원거래 없음");
        else
            a = Answer(r, "0000", cancel ? "정상취소" : "정상승인");
        // Reads back the code that Answer put at position 27. The number booked equals the one in
        // the answer, as both hash the same record.
        if (a.compare(26, 4, "0000") == 0 && r.compare(0, 3, "D10") == 0)
            vansim::Charge(card, amount, ApprovalNumber(r));
        else if (a.compare(26, 4, "0000") == 0 && r.compare(0, 3, "D20") == 0)
            vansim::Refund(card, amount, original);
        // Cut after the ledger step, so a charge stands even though its answer arrives incomplete.
        if (card == kKisShortAnswerCard)
            a.resize(252);
    }
    // One byte is kept for the terminator: the whole 300-byte answer needs an answerSize of 301,
    // and a smaller buffer gets a cut answer, still with result 0.
    const std::size_t n = std::min(a.size(), std::size_t(answerSize - 1));
    std::memcpy(answer, a.data(), n);
    answer[n] = '\0';
    return 0;
}

// Entries the till takes from the library but never calls.
KV_ENTRY int BillApproval() { return -1; }
KV_ENTRY int CashApproval() { return -1; }
KV_ENTRY int Nacf_Approval() { return -1; }
