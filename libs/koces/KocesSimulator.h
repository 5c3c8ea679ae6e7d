#pragma once
// The KOCES simulators: "AuthComm.dll" answers every request entry at once,
// the same answer for the same request; "KocesSignPad.dll" stands for the pad.
//
// int AuthDescRequestA(char* answer, code, terminal, index, card40, swipe, months, amount, vat, "0",
//                      ogAvn, ogDt, signMark, pn, signLength, const char* sign, int);      cards "D7" "D8"
// int CashBillRequestA(char* answer, code, terminal, index, card40, amount, "0", vat, use, swipe, int);
// int PointRequest(char* answer, code, terminal, index, card40, amount, ogDt, ogAvn, swipe, "01", mark,
//                  password16, int);                                                       "M5" .. "M4"
// int BillRequestA(char* answer, terminal, index, "4", cheque8, bank6, kind2, amount8, date6, account6);
// (all texts const char*). Result 0 with the answer record filled (367, 192,
// 233 or 175 bytes): header AnsCode at 61 "0000" approved. Cards: approval
// number at 77, today's date and time at 89, message at 105, issuer "0100"
// "비씨카드", acquirer "0200" "비씨". Cash receipts: date at 65, approval at
// 79. Points: card "06" "OK캐시백", 100 earned, 1,000 usable, 5,000
// accumulated, approval at 125. Cheques: AnswerCd and Message.
// A malformed request (wrong code, a card text not 40 bytes, a signature mark
// "1" without signature data) is refused with "9001".
//
// int sign_callA(int port, int baud, const char* amount, char* pn, char* sign, char* hash,
//                const char* bmpName): writes a 16-byte pad number, 64 bytes of
// signature and a hash; result 64. The amount "44,444" answers -5 (cancelled
// on the pad).
//
// Test numbers (card text before "=", identity, point card or cheque):
//   4000000000000002  refused "8001" "거래거절 한도초과"
//   4000000000000028  result -2: the network did not answer
//   4000000000000085  a card approval is charged, then the answer is lost
//                     (result -2)
// Card approvals and cancels go to the ledger (libs/vansim/VanSimulator.h);
// a cancel without an approval number takes back the last charge of the
// card and amount.
//   00000002          a cheque refused with "사고수표"
inline constexpr const char* kKocesRefusedCard = "4000000000000002";
inline constexpr const char* kKocesTimeOutCard = "4000000000000028";
inline constexpr const char* kKocesRefusedCheque = "00000002";
inline constexpr const char* kKocesPadCancelAmount = "44,444";
