#pragma once
// The receipt preview as the core asks for it (IReceiptPreview): TF615_Preview
// in its receipt mode. The program installs one with InstallReceiptPreview.
#include "receipts/ReceiptPreview.h"

class QWidget;

class TReceiptPreviewWindow : public IReceiptPreview {
public:
    explicit TReceiptPreviewWindow(QWidget* owner = nullptr) : owner_(owner) {}
    std::optional<int> PreviewReceipt(const QStringList& lines, int copies) override;

private:
    QWidget* owner_;
};
