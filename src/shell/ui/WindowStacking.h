#pragma once
// A modal window comes up above the window that opened it, also on an X
// display without a window manager (a kiosk till): there mapping a window
// again keeps its old place in the stacking order, so a window made at
// start-up and shown later would open behind the sale screen and the till
// would look frozen.
class QApplication;

// Installs the application-wide filter that raises every modal window as it
// is shown.
void RaiseModalWindowsWhenShown(QApplication& app);
