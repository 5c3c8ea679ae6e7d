// The cash drawer: its pulse through the receipt printer and the F4700 log
// of every opening.
#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/ProcParams.h"
#include "platform/RowSet.h"
#include "receipts/ReceiptPrinterState.h"
#include "platform/Log.h"
#include "platform/PosDialog.h"
#include "devices/PrintSpool.h"

#include <stdexcept>

bool TDM::OpenCashBox(const QString& asSource)
{
    if (!ReceiptPrinterReachable()) {
        PosDialog(QStringLiteral("프린터가 연결되어 있지 않아서 돈통열림 기능을 사용할 수 없습니다."), dtOK, 3000);
        return false;
    }
    try {
        gReceiptThread->Count = 1;
        // The drawer log keeps every opening asked for, also a pulse the
        // printer thread no longer took: the cash count checks it.
        const bool queued = gReceiptThread->OpenCashBox();
        if (queued)
            gReceiptThread->Start();
        const TProcParams params = {
            Param(QStringLiteral("@CBCMCD"), gConfig.CompanyCode), Param(QStringLiteral("@CBBUUT"), gConfig.StoreCode),
            Param(QStringLiteral("@CBPOID"), gConfig.PosID),       Param(QStringLiteral("@CBKUSR"), gConfig.CnUserID),
            Param(QStringLiteral("@CBWORK"), gConfig.CnUserID),    Param(QStringLiteral("@CBPGID"), asSource),
        };
        if (UseHeadOffice())
            ServerProc(QStringLiteral("GP_UPSERT_F4700_POS_CASHBOX"), params);
        else
            LocalProc(QStringLiteral("GP_UPSERT_F4700_POS_CASHBOX_local"), params);
        if (!queued)
            throw std::runtime_error("the drawer pulse was not queued: the receipt printer has stopped");
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.OpenCashBox Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}
