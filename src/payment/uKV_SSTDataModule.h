#pragma once
// TDMSST: the card-network data module (approval requests of each network).
// One instance, DMSST, created after TDM, TDMU and TSYNCDM. Only
// TDM::RequestApproval calls the approval routines, one at a time, on the
// interface thread, with the current bill's tables open.
#include "platform/Currency.h"

#include <QDateTime>
#include <QString>

class TDMSST {
public:
    // The KIS routine (KisApproval.cpp) for request kinds 0 to 9: builds the
    // request record, calls "Nacf_Sign_Approval" of the loaded library, reads
    // the answer and on approval books the payment row through TDM::UpsertSST
    // ("003" card, "002"/"004" cash receipt, "013"/"012" points; amounts
    // negated for cancels). Point inquiries fill aCurr and aTtl. True when
    // approved and the row is booked; when the row cannot be booked the
    // approval is cancelled at once and the answer is false. asMsg answers
    // the network's text. Never throws.
    bool RequestApproval_KIS(qint8 aType, Currency acAmount, Currency acVat, const QString& asCard,
                             const QString& asMonth, const QString& asOgAvn, const QString& asOgDt,
                             const QString& asPwd, const QString& asTp, bool bDirSign, const QDateTime& aSaleDt,
                             QString& asMsg, int& aCurr, int& aTtl);
    // The KSNET routine (KsApproval.cpp), kinds 0 to 9 through
    // "RequestApproval" of "KSNet_ADSL.dll"; the same rows and answers as KIS.
    // A refusal shows no dialog: asMsg carries the network's reason.
    bool RequestApproval_KS(qint8 aType, Currency acAmount, Currency acVat, const QString& asCard,
                            const QString& asMonth, const QString& asOgAvn, const QString& asOgDt,
                            const QString& asPwd, const QString& asTp, bool bDirSign, const QDateTime& aSaleDt,
                            QString& asMsg, int& aCurr, int& aTtl);
    // The NICE routine (NiceApproval.cpp) through "Pos_Send" of
    // "NicePosV700.dll": cards and cash receipts (0 to 3), the cheque inquiry
    // (9) and the mobile membership (10 to 14); the point kinds build no
    // request. Computes the request VAT into TDM::TempVat itself. When the
    // library lost the answer (-7, -8) the reversal is sent before the staff
    // are told. On approval asMsg is "메세지 수신 완료".
    bool RequestApproval_NICE(qint8 aType, Currency acAmount, Currency acVat, const QString& asCard,
                              const QString& asMonth, const QString& asOgAvn, const QString& asOgDt,
                              const QString& asPwd, const QString& asTp, bool bDirSign, const QDateTime& aSaleDt,
                              QString& asMsg, int& aCurr, int& aTtl);
    // The KOCES routine (KocesApproval.cpp): kinds 0 to 9 through the entries
    // of "AuthComm.dll", the signature through "KocesSignPad.dll". Point
    // inquiries and cheques count as approved only by the answer code.
    bool RequestApproval_KOC(qint8 aType, Currency acAmount, Currency acVat, const QString& asCard,
                             const QString& asMonth, const QString& asOgAvn, const QString& asOgDt,
                             const QString& asPwd, const QString& asTp, bool bDirSign, const QDateTime& aSaleDt,
                             QString& asMsg, int& aCurr, int& aTtl);
    // The SMARTRO routine (SmartroApproval.cpp): kinds 0 to 9 as named packet
    // structures through our SMARTRO component (SmartroPacket.h).
    bool RequestApproval_SMARTRO(qint8 aType, Currency acAmount, Currency acVat, const QString& asCard,
                                 const QString& asMonth, const QString& asOgAvn, const QString& asOgDt,
                                 const QString& asPwd, const QString& asTp, bool bDirSign, const QDateTime& aSaleDt,
                                 QString& asMsg, int& aCurr, int& aTtl);
    // The acquirer's name of a SMARTRO acquirer code (compared as a number);
    // "기타" for any other.
    static QString SMARTRO_BACDNM(const QString& code);
    // The customer's signature on the pad for the amount; true when signed.
    bool GetSign(Currency acAmount, const QString& asCard, const QString& asMonth);
};

extern TDMSST* DMSST;
