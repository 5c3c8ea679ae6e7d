/*
 * Gives the pending windows a common start size of 1024 by 768.
 */
#include "shell/ui/PendingWindows.h"

TF603_SubMonitor* F603_SubMonitor = nullptr;

PendingWindow::PendingWindow(QWidget* parent) : QDialog(parent)
{
    resize(1024, 768);
}
