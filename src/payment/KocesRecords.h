#pragma once
// The KOCES card network's calls: the text arguments of each request entry of
// "AuthComm.dll" in their order, and the fixed-width answer records those
// entries fill. Code page 949 bytes. Pure functions, no I/O.
#include "platform/Currency.h"

#include <QByteArray>
#include <QList>
#include <QString>

struct TKocesRequest {
    qint8 kind = 0;
    Currency amount;      // positive, also for cancels
    Currency vat;
    QString card;         // card text, identity, point card or cheque number
    QString month;        // instalment, use code, or bank and branch
    QString ogAvn;
    QString ogDt;
    QString pwd;
    QString tp;
    QString vanNumber;
    QString msgIdx;
    int signLength = 0;   // of a signature taken on the pad; 0 none
    QByteArray pn;        // what the pad left in its pn buffer
};

// The request code of kinds 0 to 8 ("D7", "D8", "H1", "H2", "M5", "MS", "MR",
// "M3", "M4"); empty for the cheque inquiry and kinds above 9.
QString KocesRequestCode(qint8 kind);

// The text arguments of the kind's entry, in order, without the answer
// buffer, the signature buffer and the closing integer: AuthDescRequestA
// (kinds 0, 1) 14 texts, CashBillRequestA (2, 3) 9, PointRequest (4 to 8) 11,
// BillRequestA (9) 9. Empty for other kinds.
QList<QByteArray> KocesArguments(const TKocesRequest& r);

// The size of the answer record the kind's entry fills.
int KocesAnswerBytes(qint8 kind);

struct TKocesAnswer {
    QString code;         // AnsCode, "0000" approved
    QString date;         // first 8 bytes of the trade date
    QString approvalNo;
    QString message;      // trimmed
    QString issuerCode, issuerName, acquirerCode, acquirerName;
    int earned = 0;       // JukPoint
    int usable = 0;       // GayPoint
    int accumulated = 0;  // NujPoint
    int saleRate = 0;     // SaleRate

    bool Approved() const { return code == u"0000"; }
};

TKocesAnswer ParseKocesAnswer(qint8 kind, const QByteArray& record);
