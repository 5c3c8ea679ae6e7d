#include "screens/members/MemberClassText.h"

#include "platform/VirtualTable.h"

QString MemberClassText(TVirtualTable& mst)
{
    const double rate = mst.FieldByName(QStringLiteral("PSRT")).AsFloat();
    return mst.FieldByName(QStringLiteral("GRAD_NAME")).AsString()
        + (rate != 0 ? QStringLiteral("(") + QString::number(rate) + u')' : QString());
}
