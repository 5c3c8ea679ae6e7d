#pragma once
// What a receipt asks the staff before it prints: the preview with its copy
// choice. The screens install the window (TF615_Preview in its receipt mode);
// tests install answers of their own. The core includes no widget.
#include <QStringList>

#include <optional>

class IReceiptPreview {
public:
    virtual ~IReceiptPreview() = default;
    // Shows the lines with the copy choice preset to copies (0 to 4); the
    // copies chosen when the staff print, nullopt when the window was closed
    // any other way.
    virtual std::optional<int> PreviewReceipt(const QStringList& lines, int copies) = 0;
};

// The installed window; null when none is installed (a receipt then prints
// with the copies it counted, as without the preview).
IReceiptPreview* ReceiptPreview();
// Installs (or with nullptr removes) the window; the caller keeps ownership.
void InstallReceiptPreview(IReceiptPreview* preview);
