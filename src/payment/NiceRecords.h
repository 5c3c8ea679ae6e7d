#pragma once
// The NICE card network's records: the request the till hands to "Pos_Send"
// of "NicePosV700.dll" and the answer it reads back. Code page 949 bytes, a
// four-digit length and the head "SIG" or "TAX" first; positions count from
// 1. Pure functions, no I/O.
#include "platform/Currency.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>

struct TNiceRequest {
    qint8 kind = 0;        // 0..3 cards and cash receipts, 9 cheque, 10..14 membership
    Currency amount;       // positive, also for cancels
    Currency vat;          // the request VAT; for a cancel the cancelled payment's
    QString card;          // card text, identity, membership or cheque number
    QString month;         // instalment, use code, or bank and branch
    QString ogAvn;         // approval number to cancel, or cheque kind
    QString ogDt;          // approval date to cancel, or issue date
    QString pwd;           // cheque account, or the membership screen's code
    QString vanNumber;     // the VAN terminal number
    QString regNo;         // the store's business registration number
    QDateTime time;        // the request time
    int signLength = -1;   // length of the signature data of a signed approval; -1 unsigned
    bool tenfoldCancel = true;   // a membership cancel sends ten times its amount
};

// acAmount minus acAmount / 1.1 rounded to whole won.
Currency NiceRequestVat(Currency amount);

// The record of the request, or empty for a kind without one (points, a
// membership number of the wrong length).
QByteArray BuildNiceRequest(const TNiceRequest& r);
// The record that takes back a card (kinds 0, 1) or cash-receipt (2, 3)
// exchange whose answer was lost: message type "0420", transaction code "10"
// or "25", built like the kind's own.
QByteArray BuildNiceReversal(const TNiceRequest& r);

// The record as it may be logged: card, card number, identity and membership
// fields replaced by mask(field), widths kept.
QByteArray MaskedNiceRequest(const QByteArray& record, const std::function<QString(const QString&)>& mask);

// An answer shorter than this is incomplete.
inline constexpr int kNiceAnswerMinimum = 253;

struct TNiceAnswer {
    QString code;          // "0000" approved
    QString message;       // trimmed
    QString date;          // as it stands, blanks removed
    QString approvalNo;
    QString issuerCode, issuerName, acquirerCode, acquirerName;
    int discount = 0;      // membership: discount in won
    int current = 0;       // membership: OK_CURR, or the inquiry's aCurr
    int total = 0;         // membership inquiry: aTtl

    bool Approved() const { return code == u"0000"; }
};

TNiceAnswer ParseNiceAnswer(qint8 kind, const QByteArray& answer);
