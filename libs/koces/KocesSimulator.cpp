// The KOCES approval library simulator: see KocesSimulator.h.
#include "KocesSimulator.h"

#include "../vansim/VanSimulator.h"

using namespace vansim;

namespace {

// Turns a null argument into an empty text, so the entries below can compare and measure their
// arguments directly. A missing card text then fails the 40-byte check and is refused with 9001.
std::string Text(const char* s)
{
    return s ? std::string(s) : std::string();
}

std::string NumberOf(const std::string& card)
{
    // The card text comes padded to 40 bytes, so the blanks go before the cut at "=". Without a
    // "=" find gives npos and the whole text is kept.
    const std::string t = Trimmed(card);
    return t.substr(0, t.find('='));
}

// The common header: terminal, date and time, answer code.
std::string Header(const std::string& terminal, const std::string& code)
{
    // The 65 bytes end with the answer code at positions 62 to 65. Each request entry then widens
    // the record with blanks to its own length before putting its fields.
    std::string h(65, ' ');
    Put(h, 1, 2, "01");
    Put(h, 8, 10, terminal);
    Put(h, 18, 14, Now("%Y%m%d%H%M%S"));
    Put(h, 62, 4, code);
    return h;
}

// Writes exactly size bytes and no terminating NUL, so the caller's buffer must hold them all.
// With 367 the record is fitted to 366 bytes and the CR becomes the last one.
void Out(char* answer, std::string record, std::size_t size)
{
    record.resize(size - 1, ' ');
    record += '\r';
    std::memcpy(answer, record.data(), size);
}

// Judges by the number alone. The entries replace the result with 9001 when the request is
// malformed, so a bad request with the refused card reports the format, not the limit.
std::string Outcome(const std::string& number)
{
    return number == kKocesRefusedCard ? "8001" : "0000";
}

std::string Message(const std::string& code, bool cancel)
{
    // 9001 has to be tested first, because the next test takes any code other than 0000 for a
    // refusal over the limit.
    if (code == "9001")
        return Cp949("전문 오류");
    if (code != "0000")
        return Cp949("거래거절 한도초과");
    return Cp949(cancel ? "정상취소" : "정상승인");
}

} // namespace

// Returns -1 without an answer buffer, -2 when the answer is lost, and 0 with a record, approved
// or refused. The time-out card is tested before the format, so even a malformed request with it
// gives -2.
KV_SIM_ENTRY int AuthDescRequestA(char* answer, const char* code, const char* terminal, const char* index,
                                  const char* card, const char* swipe, const char* months, const char* amount,
                                  const char* vat, const char* zero, const char* ogAvn, const char* ogDt,
                                  const char* signMark, const char* pn, const char* signLength, const char* sign,
                                  int)
{
    if (!answer)
        return -1;
    const std::string number = NumberOf(Text(card));
    const long money = ToLong(Text(amount));
    if (number == kKocesTimeOutCard)
        return -2;
    const bool cancel = Text(code) == "D8";
    if (number == kLostAnswerCard && Text(code) == "D7") {
        // The number is made from the same texts as in the approved answer below, so the ledger
        // holds the one the till would have received. The charge stays for a later cancel to take
        // back.
        Charge(number, money, ApprovalNumber(Text(terminal) + Text(index) + number + Text(amount), 12));
        return -2;
    }
    std::string result = Outcome(number);
    // The card text must have its padding, and a signature mark of 1 needs the signature, the pad
    // number and a length other than 0.
    if ((!cancel && Text(code) != "D7") || Text(card).size() != 40 || Text(swipe) != "S" || !Digits(Text(amount), 0, 1)
        || (Text(signMark) == "1" && (Text(sign).empty() || Text(pn).empty() || Text(signLength) == "0")))
        result = "9001";
    std::string r = Header(Text(terminal), result);
    r.resize(367, ' ');
    Put(r, 106, 32, Message(result, cancel));
    if (result == "0000") {
        // Put counts from one: position 78 is offset 77, where the charge below reads the number
        // back.
        Put(r, 78, 12, ApprovalNumber(Text(terminal) + Text(index) + number + Text(amount), 12));
        Put(r, 90, 14, Now("%Y%m%d%H%M%S"));
        Put(r, 150, 4, "0100");
        Put(r, 154, 12, Cp949("비씨카드"));
        Put(r, 166, 4, "0200");
        Put(r, 170, 8, Cp949("비씨"));
        // The ledger moves on an approved result alone. A D8 is approved without asking the ledger
        // for a matching charge first.
        if (cancel)
            Refund(number, money, Trimmed(Text(ogAvn)));
        else
            Charge(number, money, r.substr(77, 12));
    }
    (void)months, (void)vat, (void)zero, (void)ogDt;
    Out(answer, r, 367);
    return 0;
}

// Takes the same steps as the card request with its own codes, H1 and H2, but books nothing in the
// ledger, so a cancel is approved without reference to an earlier receipt.
KV_SIM_ENTRY int CashBillRequestA(char* answer, const char* code, const char* terminal, const char* index,
                                  const char* card, const char* amount, const char*, const char* vat, const char* use,
                                  const char* swipe, int)
{
    if (!answer)
        return -1;
    const std::string number = NumberOf(Text(card));
    if (number == kKocesTimeOutCard)
        return -2;
    const bool cancel = Text(code) == "H2";
    std::string result = Outcome(number);
    if ((!cancel && Text(code) != "H1") || Text(card).size() != 40 || (Text(use) != "0" && Text(use) != "1")
        || (Text(swipe) != "S" && Text(swipe) != "K"))
        result = "9001";
    std::string r = Header(Text(terminal), result);
    r.resize(192, ' ');
    Put(r, 92, 80, Message(result, cancel));
    if (result == "0000") {
        Put(r, 66, 14, Now("%Y%m%d%H%M%S"));
        // Nine digits in a field of twelve leave three blanks at the end. The vat text is hashed
        // too, so it can change the number while the amount stays the same.
        Put(r, 80, 12, ApprovalNumber(Text(terminal) + Text(index) + number + Text(amount) + Text(vat), 9));
    }
    Out(answer, r, 192);
    return 0;
}

KV_SIM_ENTRY int PointRequest(char* answer, const char* code, const char* terminal, const char* index,
                              const char* card, const char* amount, const char*, const char*, const char* swipe,
                              const char*, const char* mark, const char* password, int)
{
    if (!answer)
        return -1;
    const std::string c = Text(code);
    const std::string number = NumberOf(Text(card));
    if (number == kKocesTimeOutCard)
        return -2;
    std::string result = Outcome(number);
    if ((c != "M5" && c != "MS" && c != "MR" && c != "M3" && c != "M4") || Text(card).size() != 40
        || Text(password).size() != 16 || (Text(mark) != "01" && Text(mark) != "02")
        || (Text(swipe) != "S" && Text(swipe) != "K"))
        result = "9001";
    std::string r = Header(Text(terminal), result);
    r.resize(233, ' ');
    // MR and M4 are the cancels among the five codes; here that changes the message and nothing
    // else.
    Put(r, 165, 48, Message(result, c == "MR" || c == "M4"));
    if (result == "0000") {
        Put(r, 66, 14, Now("%Y%m%d%H%M%S"));
        Put(r, 80, 2, "06");
        Put(r, 82, 8, Cp949("OK캐시백"));
        // Four nine-byte fields follow one another from 90 to 125. M5 gets zero in the first, the
        // other codes 100.
        Put(r, 90, 9, c == "M5" ? Number(0, 9) : Number(100, 9));
        Put(r, 99, 9, Number(1000, 9));
        Put(r, 108, 9, Number(5000, 9));
        Put(r, 117, 9, Number(0, 9));
        Put(r, 126, 20, ApprovalNumber(Text(terminal) + Text(index) + number + Text(amount), 9));
    }
    Out(answer, r, 233);
    return 0;
}

KV_SIM_ENTRY int BillRequestA(char* answer, const char* terminal, const char*, const char* kind, const char* cheque,
                              const char* bank, const char* chequeKind, const char* amount, const char* date,
                              const char* account)
{
    if (!answer)
        return -1;
    const std::string number = Trimmed(Text(cheque));
    std::string result = number == kKocesRefusedCheque ? "8002" : "0000";
    // Replaces 8002 as well, so a malformed request with the refused cheque is answered as a
    // format fault.
    if (Text(kind) != "4" || Text(cheque).size() != 8 || Text(bank).size() != 6 || !Digits(Text(amount), 0, 8))
        result = "9001";
    std::string r = Header(Text(terminal), result);
    r.resize(175, ' ');
    // The code stands twice: the header has it at 62, and it is repeated here just before the
    // message.
    Put(r, 111, 4, result);
    Put(r, 115, 40, Cp949(result == "0000" ? "정상수표" : result == "8002" ? "사고수표" : "전문 오류"));
    (void)chequeKind, (void)date, (void)account;
    Out(answer, r, 175);
    return 0;
}

// Entries the till takes from the library; requests set them and go on.
KV_SIM_ENTRY int SetServerA(const char*, int) { return 0; }
// The setters keep nothing, so no later answer depends on them or on their order.
KV_SIM_ENTRY int SetCompCodeA(const char*) { return 0; }
KV_SIM_ENTRY int SetTimeoutA() { return 0; }
KV_SIM_ENTRY int SetDelayTimeA() { return 0; }
KV_SIM_ENTRY int SetLogFileA() { return 0; }
KV_SIM_ENTRY int SetLogFile2A() { return 0; }
KV_SIM_ENTRY int SetSwShowMsgA() { return 0; }
KV_SIM_ENTRY int AuthRequestA() { return -1; }
KV_SIM_ENTRY int DownLoadRequestA() { return -1; }
