#pragma once
// The KIS card network's records: the fixed-width request the till sends
// through "Nacf_Sign_Approval" and the answer it reads back. Both are code
// page 949 bytes; widths and positions are bytes. Pure functions, no I/O.
#include "platform/Currency.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>

// What one request carries (the approval contract's values and the
// terminal's own).
struct TKisRequest {
    qint8 kind = 0;       // request kind 0..9; other kinds build no record
    Currency amount;      // positive, also for cancels
    Currency vat;
    QString card;         // card text, cash-receipt identity, point card or cheque number
    QString month;        // instalment, use code, or bank and branch
    QString ogAvn;        // approval number to cancel, or cheque kind
    QString ogDt;         // approval date to cancel (yyyymmdd or yymmdd), or issue date
    QString pwd;          // point password, or account number
    QString tp;           // point mark
    QDateTime saleDt;
    QString posId;        // two characters, sent unchanged
    QString msgIdx;       // six characters
    QString vanNumber;    // the VAN terminal number
};

// The request code of a kind ("D10", "D20", "H10", ...), empty for kinds
// 10 to 14.
QString KisRequestCode(qint8 kind);

// The request record, ending CR ETX; 181 bytes with a two-character PosID.
// Empty for a kind without a record.
QByteArray BuildKisRequest(const TKisRequest& r);

// The record as it may be logged: the card or identity field replaced by
// mask(field) and a point password by blanks, widths kept.
QByteArray MaskedKisRequest(const QByteArray& record, const std::function<QString(const QString&)>& mask);

// An answer shorter than this is incomplete.
inline constexpr int kKisAnswerMinimum = 253;

// The fields of an answer, every text as it stands (blanks kept).
struct TKisAnswer {
    QString code;           // "0000" approved
    QString acquirerCode;
    QString issuerCode;
    QString approvalNo;
    QString issuerName;
    QString acquirerName;
    QString message;
    QString approvalDate;
    QString points;         // of this request (point kinds)
    QString usable;
    QString accumulated;

    bool Approved() const { return code == u"0000"; }
};

TKisAnswer ParseKisAnswer(const QByteArray& answer);

// A number field of the answer: blanks allowed around it, 0 when it is none.
int KisNumber(const QString& field);
