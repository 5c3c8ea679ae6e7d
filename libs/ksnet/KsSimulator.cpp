// The KSNET card-network simulator: see KsSimulator.h for what it answers.
#include "KsSimulator.h"

#include "../vansim/VanSimulator.h"

using namespace vansim;

namespace {

// One request kind: the two letters after STX, whether a four-digit length goes before STX, the
// kindFlag the caller must pass, and the length from STX to CR.
struct TKind {
    const char* code;
    bool prefixed;
    int flag;
    std::size_t bytes;   // the record's length; "NA" adds its signature text
};

constexpr TKind kKinds[] = {
    {"NA", true, 4, 227}, {"NC", true, 4, 173}, {"bq", true, 1, 250}, {"bs", true, 1, 273},
    {"be", false, 1, 139}, {"ba", false, 1, 139}, {"bc", false, 1, 139}, {"bi", false, 1, 139},
    {"bk", false, 1, 139}, {"DK", false, 1, 87},
};

const TKind* KindOf(const std::string& record)
{
    // Compares from offset 1, since STX is at 0. compare throws on an empty record, so the caller
    // checks the size first. An unknown code gives null.
    for (const TKind& k : kKinds)
        if (record.compare(1, 2, k.code) == 0)
            return &k;
    return nullptr;
}

// The fault of a record (without its prefix), or empty when it is well formed.
std::string Fault(const std::string& r, const TKind& kind, int flag)
{
    if (kind.flag != flag)
        return "구분값 오류";
    // NA may be longer than 227 by its signature text, while the others must match exactly: an NC
    // of 174 bytes is refused. The offsets read below lie within these lengths, so this test has
    // to come before them.
    if (std::string(kind.code) == "NA" ? r.size() < kind.bytes : r.size() != kind.bytes)
        return "전문 길이 오류";
    if (r[0] != '\x02' || r.compare(r.size() - 2, 2, "\x03\r") != 0)
        return "전문 시작/끝 오류";
    if (Trimmed(r.substr(3, 10)).empty())
        return "단말기번호 오류";
    const std::string code = kind.code;
    if (code == "NA" || code == "NC") {
        if (r[27] != 'S' || r[65] != '\x1c' || !Digits(r, 66, 2) || !Digits(r, 68, 9))
            return "카드 전문 오류";
    } else if (code == "bq" || code == "bs") {
        // Cash receipts have one more byte ahead of the mode, so mode and separator sit at 28 and
        // 66 where the cards have 27 and 65.
        if ((r[28] != 'S' && r[28] != 'K') || r[66] != '\x1c' || !Digits(r, 67, 36))
            return "현금영수증 전문 오류";
    } else if (code != "DK") {
        if ((r[27] != 'S' && r[27] != 'K') || r[65] != '\x1c' || !Digits(r, 66, 9))
            return "포인트 전문 오류";
    } else if (!Digits(r, 43, 10)) {
        return "수표 전문 오류";
    }
    return {};
}

std::string Identity(const std::string& r, const std::string& code)
{
    if (code == "DK")
        return Trimmed(r.substr(27, 8));
    // The 37 bytes end right before the separator that Fault checked: 28 + 37 = 65, or 29 + 37 =
    // 66 for cash receipts.
    const std::string text = Trimmed(r.substr(code == "bq" || code == "bs" ? 29 : 28, 37));
    return text.substr(0, text.find('='));
}

// An empty message means approved, so a refusal must bring a text. The request needs at least 27
// bytes for the echoed header, which the entry ensures before calling.
std::string Answer(const std::string& r, const std::string& code, const std::string& message)
{
    std::string a(120, ' ');
    Put(a, 1, 27, r.substr(0, 27));
    const bool approved = message.empty();
    Put(a, 28, 1, approved ? "O" : "X");
    const bool point = code[0] == 'b' && code != "bq" && code != "bs";
    // The field is ten wide: points fill it, the other kinds leave four blanks after the date.
    Put(a, 29, 10, Now(point ? "%y%m%d%H%M" : "%y%m%d"));
    if (!approved) {
        Put(a, 39, 32, Cp949(message));
        return a;
    }
    const bool cancel = code == "NC" || code == "bs" || code == "bc" || code == "bk";
    const std::string done = Cp949(cancel ? "정상취소" : "정상승인");
    if (point) {
        // The name is 11 bytes in CP949, so with five blanks the outcome starts 16 bytes into the
        // message, and its 8 bytes end at 24 of the 32.
        Put(a, 39, 32, Cp949("KSNET포인트") + std::string(5, ' ') + done);
        Put(a, 71, 12, ApprovalNumber(r, 12));
        Put(a, 83, 9, code == "be" ? std::string() : Number(100, 9));
        Put(a, 92, 9, Number(1000, 9));
        Put(a, 101, 9, Number(5000, 9));
    } else if (code == "bq" || code == "bs") {
        Put(a, 39, 32, done);
        Put(a, 72, 9, ApprovalNumber(r, 7));
        Put(a, 81, 14, Cp949("국세청"));
        Put(a, 95, 2, "00");
        Put(a, 97, 16, Cp949("국세청"));
        Put(a, 113, 2, "00");
    } else {
        // Approved cheques, DK, come through here with the cards and get the same fields.
        Put(a, 39, 32, done);
        Put(a, 71, 8, ApprovalNumber(r, 8));
        Put(a, 79, 16, Cp949("KB국민카드"));
        Put(a, 95, 2, "02");
        Put(a, 97, 16, Cp949("국민카드사"));
        Put(a, 113, 2, "02");
    }
    return a;
}

} // namespace

KV_SIM_ENTRY int RequestApproval(const char* /*server*/, int /*port*/, int kindFlag, const char* request,
                                 int requestLength, char* answer, int /*timeOut*/, int /*reserved*/)
{
    if (!request || !answer || requestLength <= 0)
        return -2;
    const std::string sent(request, strnlen(request, std::size_t(requestLength)));
    const bool prefixed = sent[0] != '\x02';
    // min keeps substr from throwing on fewer than four bytes. Such a request, an empty one
    // included, leaves a record below 27 bytes and ends with -2.
    const std::string r = prefixed ? sent.substr(std::min<std::size_t>(4, sent.size())) : sent;
    const TKind* kind = r.size() >= 27 ? KindOf(r) : nullptr;
    if (!kind)
        return -2;
    std::string a;
    // The length text must equal the bytes after it: an NC needs 0173. A prefix on a kind that has
    // none, or a missing one, is refused the same way.
    if (kind->prefixed != prefixed || (prefixed && sent.substr(0, 4) != Number(long(r.size()), 4))) {
        a = Answer(r, kind->code, "전문 오류: 길이부 오류");
    } else if (const std::string fault = Fault(r, *kind, kindFlag); !fault.empty()) {
        a = Answer(r, kind->code, "전문 오류: " + fault);
    } else {
        const std::string code = kind->code;
        const std::string id = Identity(r, code);
        const bool card = code == "NA" || code == "NC";
        const long amount = card ? ToLong(r.substr(68, 9)) : 0;
        const std::string original = card ? Trimmed(r.substr(104, 8)) : std::string();
        // Tested after Fault, so a malformed request with this card gets a refusal, not -1.
        if (id == kKsTimeOutCard)
            return -1;
        if (id == kLostAnswerCard && code == "NA") {
            Charge(id, amount, ApprovalNumber(r, 8));
            return -1;
        }
        if (id == kKsRefusedCard)
            a = Answer(r, code, "거래거절 한도초과");
        else if (code == "DK" && id == kKsRefusedCheque)
            a = Answer(r, code, "사고수표");
        else if ((code == "NC" && original.empty() && !HasOpenCharge(id, amount))
                 || (code == "bs" && Trimmed(r.substr(104, 9)).empty()))
            a = Answer(r, code, "원거래 없음");
        else
            a = Answer(r, code, {});
        // Offsets 27 and 70 hold while the answer has no length in front, so the ledger step must
        // come before the prefix is added.
        if (a[27] == 'O' && code == "NA")
            Charge(id, amount, a.substr(70, 8));
        else if (a[27] == 'O' && code == "NC")
            Refund(id, amount, original);
    }
    // The count leaves out its own four digits: 120 bytes become 0120 and the record, 124 in all.
    if (kind->prefixed)
        a = Number(long(a.size()), 4) + a;
    CopyOut(a, answer, 1024);
    return 0;
}
