// The NICE card-network simulator: see NiceSimulator.h for what it answers.
#include "NiceSimulator.h"

#include "../vansim/VanSimulator.h"

using namespace vansim;

namespace {

// The fault of a request, or empty when it is well formed.
std::string Fault(const std::string& r, const char* sign)
{
    // The 55 bytes cover the header fields read below and echoed by Answer, and the four digits
    // keep stoul from throwing further down.
    if (r.size() < 55 || !Digits(r, 0, 4))
        return "길이부 오류";
    const std::string head = r.substr(4, 3);
    const std::string type = r.substr(27, 4);
    const std::string transaction = r.substr(31, 2);
    if (head != "SIG" && head != "TAX")
        return "헤더 오류";
    if (r.substr(7, 10) != r.substr(45, 10) || Trimmed(r.substr(7, 10)).empty())
        return "단말기번호 오류";
    if ((type != "0200" && type != "0420") || r.substr(33, 2) != "H1")
        return "전문구분 오류";
    const std::size_t expected = transaction == "10" || transaction == "30" ? 279 : 240;
    if (r.size() != expected)
        return "전문 길이 오류";
    if (head == "SIG") {
        // The length at the front counts the signature too: 0379 means 100 signature bytes. A
        // value below 279 wraps to a huge number that strnlen, capped at 2097, cannot equal. In a
        // 240-byte record offset 240 reads as NUL, so SIG passes with transactions 10 and 30 only.
        const std::size_t signLength = std::stoul(r.substr(0, 4)) - 279;
        if (r[240] != 'Y' || !sign || strnlen(sign, 2097) != signLength)
            return "서명길이 불일치";
    }
    if ((transaction == "10" || transaction == "30" || transaction == "21" || transaction == "25")
        && !Digits(r, 115, 9))
        return "금액 오류";
    return {};
}

std::string Identity(const std::string& r)
{
    const std::string transaction = r.substr(31, 2);
    if (transaction == "20")
        return Trimmed(r.substr(60, 8));
    // Sixteen bytes from 76 end at 91, so a "=" at 92 marks the long number; otherwise ten bytes
    // are taken.
    if (transaction == "A1")
        return Trimmed(r.substr(76, r[92] == '=' ? 16 : 10));
    const std::string text = Trimmed(r.substr(58, transaction == "21" || transaction == "25" ? 32 : 37));
    return text.substr(0, text.find('='));
}

std::string Answer(const std::string& r, const std::string& code, const std::string& message)
{
    std::string a(300, ' ');
    Put(a, 1, 55, r.substr(0, 55));
    Put(a, 56, 4, code);
    const std::string transaction = r.substr(31, 2);
    const std::size_t messageAt = transaction == "20" ? 65 : transaction == "A1" ? 223 : 264;
    Put(a, messageAt, 40, Cp949(message));
    if (code != "0000")
        return a;
    if (transaction == "A1") {
        Put(a, 37, 2, "11");
        Put(a, 64, 8, Now("%Y%m%d"));
        Put(a, 99, 20, Cp949("SKT멤버십"));
        // The hash skips the four length digits and the SIG or TAX head, so these do not affect
        // the number.
        Put(a, 147, 12, ApprovalNumber(r.substr(7), 12));
        Put(a, 159, 2, "11");
        Put(a, 161, 20, Cp949("SKT멤버십"));
        const long amount = std::stol(r.substr(114, 9));
        // A tenth, rounded down: 4,509 gives 450.
        Put(a, 196, 9, Number(amount / 10, 9));
        Put(a, 214, 9, Number(7000, 9));
        // The inquiry asks for the amount 1.
        if (amount == 1 && r.substr(27, 4) == "0200" && r.substr(157, 4) != "0001") {
            // Overwrites the last eight digits of the nine put at 214, so 000007000 becomes
            // 000012000.
            Put(a, 215, 8, Number(12000, 8));
            Put(a, 241, 8, Number(30000, 8));
        }
        return a;
    }
    if (transaction == "20")
        return a;
    const bool cash = transaction == "21" || transaction == "25";
    Put(a, 168, 2, cash ? "00" : "01");
    Put(a, 170, 20, Cp949(cash ? "국세청" : "비씨카드"));
    Put(a, 190, 2, cash ? "00" : "02");
    Put(a, 192, 20, Cp949(cash ? "국세청" : "비씨카드사"));
    Put(a, 227, 8, Now("%y%m%d"));
    Put(a, 239, 12, ApprovalNumber(r.substr(7), 12));
    return a;
}

} // namespace

// Returns 1 when an answer was written, refusals included, 0 for an empty request and a negative
// value when there is no answer. A malformed request gives -2, and the text of its fault is not
// passed on.
KV_SIM_ENTRY int Pos_Send(char* request, char* sign, char* answer)
{
    if (!request || !answer)
        return -2;
    const std::string r(request, strnlen(request, 1025));
    if (r.empty())
        return 0;
    if (!Fault(r, sign).empty())
        return -2;
    std::string a;
    const std::string id = Identity(r);
    const std::string type = r.substr(27, 4);
    const std::string transaction = r.substr(31, 2);
    const bool reversal = type == "0420" && (transaction == "10" || transaction == "25");
    const bool card = transaction == "10" || transaction == "30";
    const long amount = card ? ToLong(r.substr(115, 9)) : 0;
    // Reversals are handled before the other test cards, so a charge whose answer was lost can be
    // taken back with the same card. This card fails at the reversal as well.
    if (reversal && id == kNiceLostTwiceCard)
        return -1;
    if (reversal) {
        // The reversal is booked with a blank original number. The cash one, 25, leaves the ledger
        // alone.
        if (card)
            Refund(id, amount, {});
        CopyOut(Answer(r, "0000", "망취소 완료"), answer, 1025);
        return 1;
    }
    if (id == kNiceNoConnectionCard)
        return -1;
    const bool lost = id == kNiceLostAnswerCard || id == kLostAnswerCard || id == kNiceLostTwiceCard;
    // Booked before the lost result is returned, with the first eight of twelve digits, the same
    // eight an answered approval books below.
    if (lost && type == "0200" && card)
        Charge(id, amount, ApprovalNumber(r.substr(7), 12).substr(0, 8));
    if (id == kNiceLostAnswerCard || id == kLostAnswerCard)
        return -7;
    if (id == kNiceLostTwiceCard)
        return -8;
    if (id == kNiceRefusedCard)
        a = Answer(r, "8001", "거래거절 한도초과");
    else if (transaction == "20" && id == kNiceRefusedCheque)
        a = Answer(r, "8002", "사고수표");
    else
        a = Answer(r, "0000", type == "0420" ? "정상취소" : "정상승인");
    if (card && a.compare(55, 4, "0000") == 0 && type == "0200")
        Charge(id, amount, a.substr(238, 8));   // a cancel carries eight of its twelve digits
    else if (card && a.compare(55, 4, "0000") == 0)
        Refund(id, amount, Trimmed(r.substr(124, 8)));
    // For a card, 252 bytes still hold the approval number at offsets 238 to 249 but not the
    // message, which is put at position 264. The ledger has already changed by now.
    if (id == kNiceShortAnswerCard)
        a.resize(252);
    CopyOut(a, answer, 1025);
    return 1;
}
