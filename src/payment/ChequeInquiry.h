#pragma once
// The cheque inquiry's core: the face values the network checks, the request
// of one inquiry, and the record of each inquiry and use in the cheque table
// F4200 (head office, or the local twin when localyn is "1" or the terminal
// is offline).
#include "platform/Currency.h"

#include <QString>

// A face value's amount kind ("13" 100,000 .. "16" 1,000,000) and the amount
// sent; "00" and 0 for any other value.
struct TChequeAmount {
    QString kind;
    int amount = 0;
};
TChequeAmount ChequeAmountOf(int faceValue);

// What the staff typed for one cheque.
struct TCheque {
    QString number;     // 8 digits
    QString bank;       // 2 digits
    QString branch;     // 4 characters
    QString account;    // 6 digits
    QString issueDate;  // as typed
    int faceValue = 0;
    QString endorser;
    QString customer;   // registration number or phone; kept masked
    QString address;
};

// Asks the configured network (request kind 9); asMsg answers its text.
bool InquireCheque(const TCheque& cheque, QString& asMsg);

// Stores one row of F4200: aOpt true for a valid cheque or a use. The
// customer's number is stored masked. False (logged) when it failed.
bool StoreQueryCheck(int aAmount, const QString& aCkID, const QString& aBkID, const QString& aCkNm,
                     const QString& aBoNo, const QString& aName, const QString& aRgNo, const QString& aAddr,
                     bool aOpt);
// The record of the cheque as inquired.
bool StoreCheque(const TCheque& cheque, bool aOpt);
