#include "receipts/SeatMoveSlip.h"

#include "config/MyConfig.h"
#include "devices/PrintSpool.h"
#include "platform/TextHelpers.h"
#include "receipts/KitchenPrint.h"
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

QStringList SeatMoveSlipPageLines(const QString& fromTable, const QString& toTable)
{
    return {strPadC(QStringLiteral("** 자리이동 내역 **"), 22),
            QStringLiteral(" "),
            QStringLiteral(" 테이블 : ") + fromTable,
            QStringLiteral("   =====> ") + toTable,
            QString(21, u'='),
            QString()};
}

void PrintSeatMoveSlip(const QString& fromTable, const QString& toTable)
{
    const QChar mode = gConfig.PrCookeryMode;
    const bool pages = mode == u'3' || mode == u'4' || mode == u'7';
    const QStringList lines = SeatMoveSlipLines(fromTable, toTable);
    for (int n = 1; n <= kKitchenPrinters; ++n) {
        const QString& port = gConfig.PeCookeryPort[n - 1];
        if (port.length() <= 3)
            continue;
        if (pages) {
            IKitchenPagePrinter* printer = KitchenPagePrinter();
            if (!printer)
                throw std::runtime_error("no page printer is installed");
            printer->PrintPage(PagePrinterPosition(port),
                               TKitchenPageFont{QStringLiteral("Korean2x2"), mode == u'3' ? 13 : 19, false},
                               SeatMoveSlipPageLines(fromTable, toTable));
            continue;
        }
        TMyPrintThread* thread = gCookeryThread[n];
        if (!thread || thread->PortName().isEmpty())
            continue;
        thread->Count = 1;
        if (!thread->StoreCaches(lines))
            throw std::runtime_error("the print thread of " + thread->PortName().toStdString() + " has stopped");
        thread->Start();
    }
}
