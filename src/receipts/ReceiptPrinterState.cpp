#include "receipts/ReceiptPrinterState.h"

#include "config/MyConfig.h"
#include "devices/PrintSpool.h"
#include "devices/SerialDevices.h"

#include <QFileInfo>

bool ReceiptPrinterReachable()
{
    if (gConfig.PeReceiptPort.left(3) == QLatin1String("LPT"))
        return gReceiptThread != nullptr;
    if (!gReceiptThread || gReceiptThread->PortName().isEmpty())
        return false;
    const QFileInfo device(DevicePathOfPort(gReceiptThread->PortName()));
    return device.exists() && device.isWritable();
}
