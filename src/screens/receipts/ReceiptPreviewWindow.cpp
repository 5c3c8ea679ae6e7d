#include "screens/receipts/ReceiptPreviewWindow.h"

#include "receipts/ScreenText.h"
#include "screens/receipts/u615_Preview.h"
#include "platform/ModalResult.h"
#include "controls/ModalSeam.h"

#include <QComboBox>
#include <QPlainTextEdit>

std::optional<int> TReceiptPreviewWindow::PreviewReceipt(const QStringList& lines, int copies)
{
    TF615_Preview dialog(owner_);
    dialog.piMode = 1;
    TF615_Preview::SetCount(dialog.cbx_Count1, copies);
    for (const QString& line : ScreenLines(lines))
        dialog.Memo1->appendPlainText(line);
    if (ShowModal(&dialog) != mrOk)
        return std::nullopt;
    return dialog.cbx_Count1->currentIndex();
}
