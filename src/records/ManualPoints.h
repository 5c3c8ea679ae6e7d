#pragma once
// The store side of the manual point screens: a point change recorded for a
// member by the head office and by the local database alike. The procedure
// reads the member's balance, applies the store rule (a member of another
// store is refused unless the terminal shares points), refuses a second
// credit of one receipt and a balance below zero, writes the point line,
// the new balance and the receipt's mark in the call's one transaction and
// answers the balance before and after (ABPJAN_BEFORE, ABPJAN).
//
// A refusal is a ProcedureError whose text holds PointRefusalMark followed by
// the Korean message for the staff.
#include <QString>

inline constexpr const char* PointInsertProcedure = "GP_INSERT_F4400_ProcessPointInsert";
inline constexpr const char* PointInsertLocalProcedure = "GP_INSERT_F4400_ProcessPointInsert_local";
// The local copy of a change the head office recorded: the head office's
// balance (Edit2) and the receipt's mark, no refusals of its own.
inline constexpr const char* PointCopyLocalProcedure = "GP_INSERT_F4400_ProcessPointInsert4100_local";
// The 100-point charge of a member-barcode re-send (head office).
inline constexpr const char* BarcodeReissueProcedure = "GP_INSERT_F4400_JavaBarcodeReissue";

inline constexpr const char* PointRefusalMark = "거부: ";

// The staff's message inside an error text; empty when it is no refusal.
QString PointRefusal(const QString& errorText);

void RegisterManualPoints();
