#pragma once
// The KSNET card network's records: the request the till hands to
// "RequestApproval" of "KSNet_ADSL.dll" and the answer it reads back. Code
// page 949 bytes between STX and ETX CR; widths and positions are bytes.
// Pure functions, no I/O.
#include "platform/Currency.h"

#include <QByteArray>
#include <QString>

#include <functional>

struct TKsRequest {
    qint8 kind = 0;       // request kind 0..9; other kinds build no record
    Currency amount;      // positive, also for cancels
    Currency vat;
    QString card;         // card text, cash-receipt identity, point card or cheque number
    QString month;        // instalment, use code, or bank and branch
    QString ogAvn;        // approval number to cancel, or cheque amount kind
    QString ogDt;         // approval date to cancel (yyyymmdd or yymmdd), or issue date
    QString pwd;          // point password, or cheque account
    QString tp;           // point mark
    QString vanNumber;    // the VAN terminal number
    QString store;        // company code followed by store code
    QString msgIdx;       // six characters
    QByteArray sign;      // signature text of a signed card approval
};

// The request code of a kind ("NA", "NC", "bq", ...), empty for kinds 10 to 14.
QString KsRequestCode(qint8 kind);
// True for the kinds whose request and answer carry a four-digit length first.
bool KsHasLengthPrefix(qint8 kind);
// The kind flag the library is called with: 4 for cards, 1 for the rest.
int KsKindFlag(qint8 kind);

// The request as sent: the length prefix where the kind has one, then the
// record from STX to ETX CR. Empty for a kind without a record.
QByteArray BuildKsRequest(const TKsRequest& r);

// The request as it may be logged: the card or identity field replaced by
// mask(field) and a point password by blanks, widths kept.
QByteArray MaskedKsRequest(const QByteArray& request, const std::function<QString(const QString&)>& mask);

struct TKsAnswer {
    QString result;        // "O" approved
    QString date;          // yymmdd (cards, cash receipts) or yymmddhhmm (points)
    QString message;       // trimmed
    QString approvalNo;
    QString issuerCode, issuerName, acquirerCode, acquirerName;
    int points = 0;        // of this request
    int usable = 0;
    int accumulated = 0;

    bool Approved() const { return result == u"O"; }
};

// The answer of a request of this kind (with its length prefix when the kind
// has one); fields with their blanks removed.
TKsAnswer ParseKsAnswer(qint8 kind, const QByteArray& answer);
