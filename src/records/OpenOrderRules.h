#pragma once
// Small rules that the open-order writers and readers share.
#include "config/MyConfig.h"

#include <QString>

namespace OpenOrderRules {

// "TDM.<name> Error:", the start of an operation's failure line.
inline QString LogPrefix(const char* name)
{
    return QStringLiteral("TDM.%1 Error:").arg(QLatin1String(name));
}

// The table number of this terminal's own orders (floors 0 and 102).
inline int TerminalNumber()
{
    return gConfig.PosID.toInt();
}

// The member's expected point balance PTEXT stays with an order only while a
// receivable is being settled with points.
inline bool PointsCarried()
{
    return gConfig.ptStatue_stock.trimmed() == QStringLiteral("미수처리") && gConfig.MisuInputFlag;
}

} // namespace OpenOrderRules
