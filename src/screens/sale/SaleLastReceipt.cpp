// 829: the terminal's last receipt of the business date printed again.
#include "screens/sale/SaleCommands.h"

#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "records/LastSale.h"
#include "screens/receipts/u608_Receipt.h"
#include "platform/PosDialog.h"

#include <memory>

namespace SaleCommands {

TF601_Sale::TRun LastReceiptCommand(TF601_Sale& sale)
{
    using TRun = TF601_Sale::TRun;
    try {
        // False means there is no receipt today, while an exception means the read failed; each
        // has its own message, and neither goes on to print.
        if (!LastSale::Open(*DM)) {
            PosDialog(QStringLiteral("오늘 출력할 영수증이 없습니다."), dtInfo, 2000);
            return TRun::Stopped;
        }
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF601_Sale.LastReceipt Error:") + QString::fromUtf8(e.what()));
        PosDialog(QStringLiteral("직전 영수증을 읽지 못했습니다. 잠시 후 다시 시도해주세요."), dtOK, 2000);
        return TRun::Stopped;
    }
    // Without a shared receipt window, one is made for this call and freed on return.
    std::unique_ptr<TF608_Receipt> own;
    TF608_Receipt* receipts = F608_Receipt;
    if (!receipts) {
        own = std::make_unique<TF608_Receipt>(&sale);
        receipts = own.get();
    }
    // The window is not shown; it is only used for its printing. A false answer asks the cashier
    // to check the printer.
    if (!receipts->PrintReceipt(1, false)) {
        PosDialog(QStringLiteral("직전 영수증을 출력하지 못했습니다. 프린터를 확인해주세요."), dtOK, 2000);
        return TRun::Stopped;
    }
    return TRun::Done;
}

}  // namespace SaleCommands
