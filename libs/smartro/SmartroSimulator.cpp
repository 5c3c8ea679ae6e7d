// The SMARTRO card-network simulator: see SmartroSimulator.h.
#include "SmartroSimulator.h"

#include "../vansim/VanSimulator.h"

#include <map>
#include <vector>

using namespace vansim;

namespace {

constexpr char kFs = '\x1c';

// Cuts at each separator and keeps empty parts, so "a" FS "b" gives two parts and a text without a
// separator gives one. The result thus has at least one element, which the caller's front() relies
// on.
std::vector<std::string> Split(const std::string& s)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at = s.find(kFs); at != std::string::npos; at = s.find(kFs, from)) {
        parts.push_back(s.substr(from, at - from));
        from = at + 1;
    }
    parts.push_back(s.substr(from));
    return parts;
}

} // namespace

KV_SIM_ENTRY int SMT_OnTransaction(const char* serverType, const char* packet, int length, char* answer,
                                   int answerSize)
{
    // answerSize must leave room for at least one character and the closing zero, as CopyOut
    // subtracts 1 from it.
    if (!serverType || !packet || !answer || length <= 0 || answerSize <= 1 || std::string(serverType) != "REAL")
        return -2;
    const std::vector<std::string> parts = Split(std::string(packet, std::size_t(length)));
    const std::string structure = parts.front();
    std::map<std::string, std::string> fields;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::size_t eq = parts[i].find('=');
        if (eq == std::string::npos)
            return -2;
        // The cut is at the first '=', so track data keeps its own: "TRACK
        // DATA=4000000000000002=2512" gives the value "4000000000000002=2512". A field sent twice
        // keeps its last value.
        fields[parts[i].substr(0, eq)] = parts[i].substr(eq + 1);
    }
    const std::string cheque = Cp949("수표조회");
    const bool isCheque = structure == cheque;
    const std::string track = fields["TRACK DATA"];
    // A structure whose name contains "조회" may leave out the amount, which then counts as 0 below.
    // The amount is looked up with find because operator[] would add the missing field.
    if (!isCheque && (track.empty() || (structure.find(Cp949("조회")) == std::string::npos
                                        && fields.find(Cp949("승인금액")) == fields.end())))
        return -2;
    // Track data without '=' is taken whole, since find then gives npos.
    const std::string id = isCheque ? fields[Cp949("수표정보")].substr(0, 8) : Trimmed(track.substr(0, track.find('=')));
    if (id == kSmartroTimeOutCard)
        return -1;
    const bool refused = id == kSmartroRefusedCard || (isCheque && id == kSmartroRefusedCheque);
    const bool cancel = structure.find(Cp949("취소")) != std::string::npos;
    const bool card = structure.rfind(Cp949("신용승인"), 0) == 0;
    const long amount = ToLong(fields[Cp949("승인금액")]);
    const std::string number = ApprovalNumber(std::string(packet, std::size_t(length)), 8);
    if (card && !refused && cancel)
        Refund(id, amount, Trimmed(fields[Cp949("원거래승인번호")]));
    else if (card && !refused)
        Charge(id, amount, number);
    // This return has to stay after Charge: the ledger then holds a charge the till never heard
    // of, which a later cancel of this card can take back.
    if (id == kLostAnswerCard && card && !cancel)
        return -1;
    std::vector<std::pair<std::string, std::string>> out{
        {"응답코드", refused ? "05" : "00"},
        {"응답메시지1", refused ? (isCheque ? "사고수표" : "거래거절") : (cancel ? "정상취소" : "정상승인")},
        {"응답메시지2", refused ? "한도초과" : "OK"},
        {"단말기번호", ""},
    };
    if (!refused) {
        out.insert(out.end(), {{"승인번호", number}, {"승인번호_현금", "9" + number},
                               {"매출일자", Now("%Y%m%d")}, {"발급사코드", "0170"}, {"발급사명", "KB 국민카드"},
                               {"매입사코드", "0170"}, {"보너스점수", "000012345000001000000000100"}});
    }
    std::string a = structure;
    for (const auto& [name, value] : out) {
        // The terminal number came in the packet's own code page, so it is echoed as it is; Cp949
        // would convert it a second time.
        const std::string v = name == "단말기번호" ? fields[Cp949("단말기번호")] : Cp949(value);
        a += kFs + Cp949(name) + "=" + v;
    }
    CopyOut(a, answer, std::size_t(answerSize));
    // The same cut as in CopyOut: with answerSize 100, an answer of 250 bytes gives 99.
    return int(std::min<std::size_t>(a.size(), std::size_t(answerSize - 1)));
}

// The pad keys of a terminal: master key index "01" and a working key of 32
// hexadecimal digits made from the terminal number. 0, or -2 without one.
KV_SIM_ENTRY int SMT_WorkingKeyDownload(const char* serverType, const char* terminal, int /*reload*/,
                                        char* masterIndex, int indexSize, char* workingKey, int keySize)
{
    // 3 and 33 are the two index characters and the 32 key digits, each with the closing zero.
    if (!serverType || std::string(serverType) != "REAL" || !terminal || !*terminal || !masterIndex || !workingKey
        || indexSize < 3 || keySize < 33)
        return -2;
    CopyOut("01", masterIndex, std::size_t(indexSize));
    // Eight digits, repeated four times below, make the 32 of the key.
    const std::string digits = ApprovalNumber(terminal, 8);
    std::string key;
    for (int i = 0; i < 4; ++i)
        key += digits;
    CopyOut(key, workingKey, std::size_t(keySize));
    return 0;
}
