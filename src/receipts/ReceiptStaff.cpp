#include "receipts/ReceiptStaff.h"

#include "config/MyConfig.h"

QStringList pslAdnb;
QStringList pslName;

namespace {

QString nameOf(const QString& staffNo)
{
    const qsizetype at = pslAdnb.indexOf(staffNo);
    return at >= 0 && at < pslName.size() ? pslName[at] : QString();
}

} // namespace

QString ReceiptStaffName()
{
    if (!gConfig.CnTempID.isEmpty())
        return nameOf(gConfig.CnTempID);
    if (!gs_jumu_sabun.isEmpty())
        return nameOf(gs_jumu_sabun);
    return gConfig.CnUserName;
}
