#pragma once
// The KSNET card-network simulator ("KSNet_ADSL.dll"). It checks the request
// the till sends and answers at once, the same answer for the same request.
//
// int RequestApproval(const char* server, int port, int kindFlag, const char* request,
//                     int requestLength, char* answer, int timeOut, int reserved);
//
// The request must be one of "NA" "NC" "bq" "bs" (after a four-digit length
// that counts STX to CR) or "be" "ba" "bc" "bi" "bk" "DK" (without one),
// STX first and ETX CR last, of the record's length ("NA" 227 bytes plus its
// signature text), with the kind flag 4 for "NA" and "NC" and 1 for the rest.
// A request that is not one is refused ("X") with a message naming the fault;
// an empty one gives -2.
//
// The answer has the request's prefix rule and header; position 28 is "O"
// approved or "X" refused, 29 today's date yymmdd (points yymmddhhmm), 39 the
// message. Cards: approval number 71 (8), issuer 79 "KB국민카드" code 95 "02",
// acquirer 97 "국민카드사" code 113 "02". Cash receipts: approval number 72
// (7 digits and 2 blanks), issuer and acquirer "국세청" "00". Points: the
// message begins "KSNET포인트", approval number 71 (12), 100 points of the
// request at 83, usable 1,000 at 92, accumulated 5,000 at 101.
//
// Test numbers (card text before "=", or the whole identity):
//   4000000000000002  refused "거래거절 한도초과"
//   4000000000000028  result -1: the network did not answer
//   4000000000000085  a card approval is charged, then the answer is lost
//                     (result -1)
// A card or cash-receipt cancel without the approval number to cancel is
// refused with "원거래 없음" (unless a card cancel is the reversal of a
// charge of the same card and amount); the cheque 00000002 with "사고수표".
// Card approvals and cancels go to the ledger (libs/vansim/VanSimulator.h).
inline constexpr const char* kKsRefusedCard = "4000000000000002";
inline constexpr const char* kKsTimeOutCard = "4000000000000028";
inline constexpr const char* kKsRefusedCheque = "00000002";
