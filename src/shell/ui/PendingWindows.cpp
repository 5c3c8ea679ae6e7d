#include "shell/ui/PendingWindows.h"

TF601_Sale* F601_Sale = nullptr;
TF604_Table* F604_Table = nullptr;
TF501_MainLogin* F501_MainLogin = nullptr;
TF501_Login* F501_Login = nullptr;
TF403_keyboard* F403_keyboard = nullptr;
TF605_Sign* F605_Sign = nullptr;
TF603_SubMonitor* F603_SubMonitor = nullptr;

PendingWindow::PendingWindow(QWidget* parent) : QDialog(parent)
{
    resize(1024, 768);
}
