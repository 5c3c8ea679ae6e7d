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
    // A staff number the lists do not name gives way to the next rule: the
    // receipt always names someone while anyone is logged in.
    for (const QString& staffNo : {gConfig.CnTempID, gs_jumu_sabun})
        if (const QString name = staffNo.isEmpty() ? QString() : nameOf(staffNo); !name.isEmpty())
            return name;
    return gConfig.CnUserName;
}
