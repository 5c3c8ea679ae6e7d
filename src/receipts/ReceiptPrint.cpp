// The customer receipt and the deposit receipt of the bill in memory: passes,
// the preview's copy choice and the hand-over to the receipt printer.
#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "receipts/ReceiptDeposit.h"
#include "receipts/ReceiptFromBill.h"
#include "receipts/ReceiptPreview.h"
#include "platform/Log.h"
#include "devices/PrintSpool.h"

#include <functional>
#include <stdexcept>

namespace {

void handOver(const QStringList& lines, int copies)
{
    if (!gReceiptThread)
        throw std::runtime_error("the receipt printer is not started");
    gReceiptThread->Count = static_cast<qint8>(qMin(copies, 127));
    if (!gReceiptThread->StoreCaches(lines))
        throw std::runtime_error("the receipt printer has stopped");
    gReceiptThread->Start();
}

// The daily log's trail of the receipts asked for.
QString trail(const char* routine, const QString& aType, bool abSimple, bool abDirect)
{
    return QString::fromLatin1(routine) + u' ' + aType + (abSimple ? QStringLiteral(" simple") : QString())
           + (abDirect ? QStringLiteral(" direct") : QString());
}

// Builds and queues every pass: abDirect makes gConfig.PcCardDirect passes of
// one copy each, else one pass whose copies the preview may change.
void printPasses(bool abDirect, const std::function<TBillReceipt(int directPass)>& build)
{
    const int passes = abDirect ? gConfig.PcCardDirect : 1;
    for (int pass = 1; pass <= passes; ++pass) {
        const TBillReceipt receipt = build(abDirect ? pass : 0);
        const QStringList lines = ReceiptLines(receipt.data);
        int copies = receipt.copies;
        if (abDirect) {
            copies = 1;
        } else if (gConfig.PrPreview) {
            if (IReceiptPreview* preview = ReceiptPreview()) {
                const std::optional<int> chosen = preview->PreviewReceipt(lines, copies);
                copies = chosen.value_or(0);
            }
        }
        if (copies > 0)
            handOver(lines, copies);
    }
}

} // namespace

bool TDM::PrintReceipt(const QString& aType, bool abSimple, bool abDirect)
{
    UpdateLog(trail("TDM.PrintReceipt", aType, abSimple, abDirect));
    try {
        printPasses(abDirect, [&](int pass) { return ReceiptFromBill(*this, aType, abSimple, pass); });
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.PrintReceipt Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}

bool TDM::PrintReceipt_pryin(const QString& aType, bool abSimple, bool abDirect)
{
    UpdateLog(trail("TDM.PrintReceipt_pryin", aType, abSimple, abDirect));
    try {
        const Currency deposit = ScreenAmounts.Pryamt;
        printPasses(abDirect,
                    [&](int pass) { return DepositReceiptFromBill(*this, aType, abSimple, pass, deposit); });
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.PrintReceipt Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}
