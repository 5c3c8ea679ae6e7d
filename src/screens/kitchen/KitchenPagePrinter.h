#pragma once
// Kitchen tickets drawn on system printers (QPrinter). The printer is the
// one at the given position of the system's printer list; a position named
// by KV_PAGE_PRINTER_<position> (a folder) prints each ticket to a PDF file
// there instead, as a site without that printer, and the journeys, use it.
// The printer fonts are the Nanum fonts: Korean1x2 is drawn narrow (one
// width, two heights), Korean2x2 full, the FontControl cut starts a page.
#include "receipts/KitchenPrint.h"

class TKitchenPagePrinter : public IKitchenPagePrinter {
public:
    void PrintPage(int position, const TKitchenPageFont& font, const QStringList& lines) override;
};
