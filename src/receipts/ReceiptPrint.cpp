// Customer receipts and the cash drawer. First form: the receipt is only
// logged; the drawer gets its pulse through the receipt printer.
#include "engine/uKV_DataModule.h"
#include "shell/Log.h"
#include "shell/PrintSpool.h"
#include "shell/uKV_Common.h"

bool TDM::PrintReceipt(const QString& aType, bool abSimple, bool abDirect)
{
    UpdateLog(QStringLiteral("TDM.PrintReceipt ") + aType + (abSimple ? QStringLiteral(" simple") : QString())
              + (abDirect ? QStringLiteral(" direct") : QString()));
    return true;
}

bool TDM::PrintReceipt_pryin(const QString& aType, bool abSimple, bool abDirect)
{
    UpdateLog(QStringLiteral("TDM.PrintReceipt_pryin ") + aType + (abSimple ? QStringLiteral(" simple") : QString())
              + (abDirect ? QStringLiteral(" direct") : QString()));
    return true;
}

bool TDM::OpenCashBox()
{
    if (!gReceiptThread)
        return false;
    gReceiptThread->Count = 1;
    gReceiptThread->OpenCashBox();
    gReceiptThread->Start();
    return true;
}
