#include "receipts/ReceiptPreview.h"

namespace {
IReceiptPreview* gPreview = nullptr;
}

IReceiptPreview* ReceiptPreview()
{
    return gPreview;
}

void InstallReceiptPreview(IReceiptPreview* preview)
{
    gPreview = preview;
}
