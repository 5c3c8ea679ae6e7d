#pragma once
// The SMARTRO card-network simulator ("SMTPM.dll"). It reads the till's
// packet (structure name, then FS name "=" value fields, code page 949) and
// answers at once with the same structure:
//
// int SMT_OnTransaction(const char* serverType, const char* packet, int length,
//                       char* answer, int answerSize);   // answer length, < 0 failure
//
// int SMT_WorkingKeyDownload(const char* serverType, const char* terminal, int reload,
//                            char* masterIndex, int indexSize, char* workingKey, int keySize);
// answers the pad keys: index "01" and 32 digits made from the terminal (0;
// -2 for another server type or no terminal).
//
// The server type must be "REAL" and a card or cash-receipt request must
// carry "TRACK DATA" and "승인금액" (else -2). Approved: "응답코드" "00",
// "응답메시지1" "정상승인" (cancels "정상취소"), "응답메시지2" "OK", "승인번호"
// made from the packet, "승인번호_현금", "매출일자" today yyyymmdd, issuer
// "0170" "KB 국민카드", acquirer "0170", the request's "단말기번호", and
// "보너스점수" 000012345 000001000 000000100.
//
// Test numbers ("TRACK DATA" before "=", or "수표정보"'s first 8 characters):
//   4000000000000002  refused: "응답코드" "05", "응답메시지1" "거래거절", "응답메시지2" "한도초과"
//   4000000000000028  result -1: the network did not answer
//   4000000000000085  a card approval is charged, then the answer is lost
//                     (result -1)
// Card approvals and cancels go to the ledger (libs/vansim/VanSimulator.h);
// a cancel without an approval number takes back the last charge of the
// card and amount.
//   00000002          a cheque refused ("사고수표")
inline constexpr const char* kSmartroRefusedCard = "4000000000000002";
inline constexpr const char* kSmartroTimeOutCard = "4000000000000028";
inline constexpr const char* kSmartroRefusedCheque = "00000002";
