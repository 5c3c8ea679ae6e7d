#pragma once
// The KIS card-network simulator ("kisvan32.dll", "TestKisvan32.dll"). It
// checks the request record the till sends and answers at once, the same
// answer for the same request, so that every path of the till can be driven
// without a network.
//
// int Nacf_Sign_Approval(char* request, int requestSize, const char16_t* signMark,
//                        const unsigned char* signData, int signLength,
//                        char* answer, int answerSize);
//
// The request must be the record of one of "D10" "D20" "H10" "H20" "MQ0" "MS0"
// "MR0" "M30" "M40" "C10": 181 bytes with a two-character terminal id, ending
// CR ETX, date and time digits, an eight-digit amount, a VAN terminal number.
// A record that is not one answers the refusal "9001" with a message naming
// the fault. A signature mark "K" needs 1 to 2048 signature bytes.
//
// The answer is 300 bytes (code page 949), "0000" approved; approved cards
// get issuer "01" 비씨카드 and acquirer "02" 비씨 카드사 (with its blank), an
// approval number made from the request, and the request's date as the
// approval date. Point requests answer 100 points of the request, 1,000
// usable and 5,000 accumulated (a use needs 2,000 usable: see the card
// below).
//
// Test card numbers (the digits before "=", or the whole text without one):
//   4000000000000002  refused: "8001" "거래거절 한도초과"
//   4000000000000010  a short answer of 252 bytes (incomplete)
//   4000000000000028  result -21: the network did not answer (time-out)
//   4000000000000036  result 99: the approval was cancelled by the network
//   4000000000000044  result 2: the signature must be given again
//   4000000000000051  result 5: any other failure of the library
//   4000000000000069  point requests answer 30,000 usable and 50,000
//                     accumulated, enough for a use
//   4000000000000085  a card approval is charged, then the answer is lost
//                     (result -21)
// A card cancel ("D20") without the approval number to cancel is refused
// with "7001" "원거래 없음", unless it is the reversal of a charge of the
// same card and amount. Every other number is approved. Card approvals and
// cancels go to the ledger (KvSimCharged, libs/vansim/VanSimulator.h).
#include <cstdint>

inline constexpr const char* kKisRefusedCard = "4000000000000002";
inline constexpr const char* kKisShortAnswerCard = "4000000000000010";
inline constexpr const char* kKisTimeOutCard = "4000000000000028";
inline constexpr const char* kKisAutoCancelCard = "4000000000000036";
inline constexpr const char* kKisSignAgainCard = "4000000000000044";
inline constexpr const char* kKisFailureCard = "4000000000000051";
inline constexpr const char* kKisRichPointsCard = "4000000000000069";
