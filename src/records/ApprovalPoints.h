#pragma once
// The approval request of TDM::RequestApproval in its form that also answers
// the points of an inquiry: aCurr the usable points, aTtl the total (both 0
// unless an inquiry was approved). Same steps, logs and failures otherwise.
#include "platform/Currency.h"

#include <QDateTime>
#include <QString>

class TDM;

bool RequestApprovalPoints(TDM& dm, qint8 aType, Currency acAmount, Currency acVat, const QString& asCard,
                           const QString& asMonth, const QString& asOgAvn, const QString& asOgDt,
                           const QString& asPwd, const QString& asTp, bool bDirSign, const QDateTime& aSaleDt,
                           QString& asMsg, int& aCurr, int& aTtl);
