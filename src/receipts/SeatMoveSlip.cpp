#include "receipts/SeatMoveSlip.h"

#include "config/MyConfig.h"
#include "devices/PrintSpool.h"
#include "platform/TextHelpers.h"
#include "receipts/KitchenTicket.h"

#include <stdexcept>

QStringList SeatMoveSlipLines(const QString& fromTable, const QString& toTable)
{
    return {strPadC(QStringLiteral("\x1b!0*** 자리이동 내역 ***"), 24),
            QStringLiteral(" "),
            QStringLiteral(" 테이블 : ") + fromTable,
            QStringLiteral("   =====> ") + toTable,
            QString(21, u'=') + QStringLiteral("\x1b!") + QChar(0),
            QString()};
}

void PrintSeatMoveSlip(const QString& fromTable, const QString& toTable)
{
    const QStringList lines = SeatMoveSlipLines(fromTable, toTable);
    for (int n = 1; n <= kKitchenPrinters; ++n) {
        TMyPrintThread* thread = gCookeryThread[n];
        if (gConfig.PeCookeryPort[n - 1].length() <= 3 || !thread || thread->PortName().isEmpty())
            continue;
        thread->Count = 1;
        if (!thread->StoreCaches(lines))
            throw std::runtime_error("the print thread of " + thread->PortName().toStdString() + " has stopped");
        thread->Start();
    }
}
