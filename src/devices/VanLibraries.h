#pragma once
// The card-network (VAN) library of the configured network, loaded by
// TCM::LoadVnDlls from the home folder's dll/, and the entries taken from it.
// The KOCES entries live with the card-payment module (payment/KocesEntries.h).
//
// An entry's calling form belongs to the approval request that calls it, so
// the entries are kept untyped here: the request casts its entry to its own
// function type. (Of the original's forms, "Nacf_Sign_Approval" takes seven
// arguments, "RequestApproval" eight and "Pos_Send" three; on this platform
// every C entry uses the one C calling convention.)
using TVanEntry = void*;

extern void* gHandleVAN;   // the VAN library loaded last; null when none
// True when the configured VAN's library (both libraries for KOCES) is loaded
// with every entry that is taken from it; every approval request tests it first.
extern bool gbActiveVAN;

// KISVAN: "kisvan32.dll", or "TestKisvan32.dll" for the test terminal
extern TVanEntry gKIS_BillApproval;    // "BillApproval"
extern TVanEntry gKIS_CashApproval;    // "CashApproval"
extern TVanEntry gKIS_SignApproval;    // "Nacf_Sign_Approval"
extern TVanEntry gKis_SignApprovalN;   // "Nacf_Approval"
// KSVAN: "KSNet_ADSL.dll"
extern TVanEntry gKS_RequestApproval;  // "RequestApproval"
// NICEVAN: "NicePosV700.dll"
extern TVanEntry gNICE_VanApproval;    // "Pos_Send"

// The terminal number that marks a VAN's test terminal.
inline constexpr const char* kVanTestTerminal = "111111111";
