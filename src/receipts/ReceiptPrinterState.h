#pragma once
// Whether the receipt printer can take a drawer pulse: a port setting
// (gConfig.PeReceiptPort) beginning "LPT" is taken as present; otherwise the
// receipt print thread and the device of its port must be there. The print thread does not say
// whether it holds its port open, so a device that exists and can be written
// counts as connected.
bool ReceiptPrinterReachable();
