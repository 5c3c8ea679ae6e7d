/*
 * Holds the shared sub monitor pointer, null until a window is created.
 */
#include "shell/ui/StartUpWindows.h"

TF603_SubMonitor* F603_SubMonitor = nullptr;
