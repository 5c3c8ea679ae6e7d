#pragma once
// What the sale screen's files read of the bill on screen and of the
// terminal's mode.
#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/Currency.h"

#include <QString>

#include <exception>

namespace SaleBillState {

inline QString ErrorText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

inline bool BakeryMode()
{
    return gConfig.PosMode == u'0' || gConfig.PosMode == u'1';
}

// The counter bill of a bakery terminal: floor 0, table = the terminal number.
inline bool CounterBill()
{
    return DM->vtb_MST.FieldByName(QStringLiteral("FL_NO")).AsInteger() == 0
        && DM->vtb_MST.FieldByName(QStringLiteral("TBL_NO")).AsInteger() == gConfig.PosID.toInt();
}

inline Currency Header(const char* field)
{
    return DM->vtb_MST.FieldByName(QLatin1String(field)).AsCurrency();
}

// The bill holds items: its item count, or a line (a weighed line of 350 g
// counts as no whole item, yet it is on the bill all the same).
inline bool BillHasItems()
{
    return DM->vtb_MST.FieldByName(QStringLiteral("ITMCNT")).AsInteger() != 0
        || (DM->vtb_DTL.Active() && !DM->vtb_DTL.IsEmpty());
}

}  // namespace SaleBillState
