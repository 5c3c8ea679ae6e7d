#pragma once
// The NICE card-network simulator ("NicePosV700.dll"). It checks the request
// the till sends and answers at once, the same answer for the same request.
//
// int Pos_Send(char* request, char* sign, char* answer);
//
// The request must be a record of the till: a four-digit length, "SIG" or
// "TAX", the terminal number twice, and the length of its kind ("SIG" 279
// bytes with a signature of length field minus 279 bytes in sign; cards 279,
// cash receipts 240, cheques and membership 240). Result 1 with an answer of
// 300 bytes (code page 949); an empty request gives 0, a malformed one -2.
//
// Answers: code at 56, "0000" approved, else the reason at 264 (cheques 65,
// membership 223). Cards: issuer "01" "비씨카드" at 168/170, acquirer "02"
// "비씨카드사" at 190/192, today's date yymmdd at 227, approval number (12)
// at 239. Cash receipts: issuer and acquirer "국세청" "00". Membership:
// acquirer "11" "SKT멤버십" at 37/99, date yyyymmdd at 64, approval number
// at 147, issuer "11" at 159/161, a discount of a tenth of the request's amount
// (kinds 11, 12) at 196, 7,000 at 214; the inquiry answers 12,000 at 215 and
// 30,000 at 241. A reversal (message type "0420", transaction "10" or "25")
// is approved.
//
// Test numbers (card text before "=", identity, membership or cheque number):
//   4000000000000002  refused "8001" "거래거절 한도초과"
//   4000000000000010  a short answer of 252 bytes
//   4000000000000028  result -1: no connection
//   4000000000000069  result -7: the card was charged, the answer was lost;
//                     its reversal is taken (also 4000000000000085)
//   4000000000000077  result -8: charged and the answer lost, and so is the
//                     reversal's (-1)
// Card approvals, cancels and reversals go to the ledger
// (libs/vansim/VanSimulator.h).
//   00000002          a cheque refused with "사고수표"
inline constexpr const char* kNiceRefusedCard = "4000000000000002";
inline constexpr const char* kNiceShortAnswerCard = "4000000000000010";
inline constexpr const char* kNiceNoConnectionCard = "4000000000000028";
inline constexpr const char* kNiceLostAnswerCard = "4000000000000069";
inline constexpr const char* kNiceLostTwiceCard = "4000000000000077";
inline constexpr const char* kNiceRefusedCheque = "00000002";
