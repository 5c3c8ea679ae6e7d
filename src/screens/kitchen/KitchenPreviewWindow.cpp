/*
 * Shows the store's and the kitchen's text side by side in a modal TF615_Preview and turns the
 * button that closed it into the copies to print.
 */
#include "screens/kitchen/KitchenPreviewWindow.h"

#include "receipts/ScreenText.h"
#include "screens/receipts/u615_Preview.h"
#include "platform/ModalResult.h"
#include "controls/ModalSeam.h"

#include <QComboBox>
#include <QPlainTextEdit>

namespace {

void Show(QPlainTextEdit* memo, const QStringList& lines)
{
    // Lines are appended to what the memo holds, which is why each preview uses a new dialog.
    for (const QString& line : ScreenLines(lines))
        memo->appendPlainText(line);
}

} // namespace

std::optional<TKitchenCopies> TKitchenPreviewWindow::PreviewKitchen(const QStringList& store, const QStringList& ticket,
                                                                    TKitchenCopies preset)
{
    TF615_Preview dialog;
    dialog.piMode = 0;
    TF615_Preview::SetCount(dialog.cbx_Count1, preset.store);
    TF615_Preview::SetCount(dialog.cbx_Count2, preset.kitchen);
    Show(dialog.Memo1, store);
    Show(dialog.Memo2, ticket);
    const int result = ShowModal(&dialog);
    // The index itself is taken as the number of copies, so entry n of the lists must mean n
    // copies.
    const int storeCount = dialog.cbx_Count1->currentIndex();
    const int kitchenCount = dialog.cbx_Count2->currentIndex();
    // With counts of 2 and 3, mrOk gives 2 and 0, 6 gives 0 and 3, and 10 gives 2 and 3. Any other
    // result means nothing was chosen, which differs from zero copies.
    switch (result) {
    case mrOk: return TKitchenCopies{storeCount, 0};       // 매장 출력
    case 6: return TKitchenCopies{0, kitchenCount};        // 주방 출력
    case 10: return TKitchenCopies{storeCount, kitchenCount};   // 동시 출력
    default: return std::nullopt;
    }
}
