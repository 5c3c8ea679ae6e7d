/*
 * Handles a cheque in two independent steps: InquireCheque asks the network, and StoreCheque
 * records the result through StoreQueryCheck. Both derive the amount and its kind from the face
 * value with ChequeAmountOf, so request and record agree. Storing does not depend on an inquiry
 * having been made; the caller passes the outcome as aOpt.
 */
#include "payment/ChequeInquiry.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/RowSet.h"
#include "platform/SystemClock.h"
#include "platform/uKV_Common.h"

#include <exception>

TChequeAmount ChequeAmountOf(int faceValue)
{
    switch (faceValue) {
    case 100000: return {QStringLiteral("13"), faceValue};
    case 300000: return {QStringLiteral("14"), faceValue};
    case 500000: return {QStringLiteral("15"), faceValue};
    case 1000000: return {QStringLiteral("16"), faceValue};
    // An unlisted value is not refused here: the inquiry and the record still go ahead with kind
    // "00" and amount 0.
    default: return {QStringLiteral("00"), 0};
    }
}

bool InquireCheque(const TCheque& cheque, QString& asMsg)
{
    const TChequeAmount amount = ChequeAmountOf(cheque.faceValue);
    // Bank and branch travel as one text, two digits and four characters making six.
    return DM->RequestApproval(9, Currency(amount.amount), Currency(), cheque.number, cheque.bank + cheque.branch,
                               amount.kind, cheque.issueDate, cheque.account, QString(), false, Clock().now(), asMsg);
}

bool StoreQueryCheck(int aAmount, const QString& aCkID, const QString& aBkID, const QString& aCkNm,
                     const QString& aBoNo, const QString& aName, const QString& aRgNo, const QString& aAddr,
                     bool aOpt)
{
    try {
        // The customer's number is a personal number: only its masked form is kept.
        const QString masked = aRgNo.trimmed().isEmpty() || !CM ? QString() : CM->MarkCustInfo(aRgNo.trimmed());
        // The one amount fills both amount fields, and the masked number fills both the
        // registration and the telephone field. With a blank number or no CM, masked is empty, so
        // the plain number is not stored in its place.
        const TProcParams params{
            Param(QStringLiteral("@CNCMCD"), gConfig.CompanyCode), Param(QStringLiteral("@CNBUUT"), gConfig.StoreCode),
            Param(QStringLiteral("@CNPOID"), gConfig.PosID), Param(QStringLiteral("@CNSEQ"), 0),
            Param(QStringLiteral("@CNFLAG"), aOpt ? 1 : 0),
            Param(QStringLiteral("@CNDATE"), Clock().now().toString(QStringLiteral("yyyyMMdd"))),
            Param(QStringLiteral("@CNAMT"), aAmount), Param(QStringLiteral("@CNIAMT"), aAmount),
            Param(QStringLiteral("@CNSUNB"), aCkID), Param(QStringLiteral("@CNBRNB"), aBkID),
            Param(QStringLiteral("@CNJANB"), aCkNm), Param(QStringLiteral("@CNISTY"), aBoNo),
            Param(QStringLiteral("@CNISEO"), aName), Param(QStringLiteral("@CNJUMI"), masked),
            Param(QStringLiteral("@CNTEL"), masked), Param(QStringLiteral("@CNMEDATE"), QString()),
            Param(QStringLiteral("@CNMENUMB"), QString()), Param(QStringLiteral("@CNWORK"), gConfig.CnUserID),
            Param(QStringLiteral("@CNPGID"), QStringLiteral("F644_QyeryCheck")), Param(QStringLiteral("@CNADDR"), aAddr)};
        // Both procedures take the same parameters. An exception from either ends in the handler
        // below and becomes false, so callers need no try block.
        if (DM->UseHeadOffice())
            DM->ServerProc(QStringLiteral("GP_UPSERT_F4200_POS_CHECK_QRY"), params);
        else
            DM->LocalProc(QStringLiteral("GP_UPSERT_F4200_POS_CHECK_QRY_local"), params);
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.StoreQueryCheck Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}

bool StoreCheque(const TCheque& cheque, bool aOpt)
{
    const TChequeAmount amount = ChequeAmountOf(cheque.faceValue);
    // The parameter names differ from what they receive: aBkID gets bank and branch, aCkNm the
    // account, aBoNo the amount kind.
    return StoreQueryCheck(amount.amount, cheque.number, cheque.bank + cheque.branch, cheque.account, amount.kind,
                           cheque.endorser, cheque.customer, cheque.address, aOpt);
}
