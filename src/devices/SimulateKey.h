#pragma once
// Key presses made by the program: the readers' bytes (SerialDevices.h) and the
// numeric pads of some screens type through here, just as if the staff typed.
//
// VirtualKey is a Windows virtual-key code (digits and capital letters are
// their own codes, 0Dh is Enter, 187 the "=+" key, 60h-6Fh the numeric pad,
// 70h-87h F1-F24). The event goes, as a QKeyEvent posted to the application's
// queue, to the window that has the keyboard focus, which hands it to its
// focus widget; it carries the code as its native virtual key. A letter types
// its capital, as a reader sent it. A code without a key here (modifier keys,
// unassigned codes such as 3Bh and 3Fh) and a press while no window has the
// focus type nothing. Call on the interface thread.
#include <QtGlobal>

void SimulateKeyDown(quint8 VirtualKey);
void SimulateKeyUp(quint8 VirtualKey);
// SimulateKeyDown, then SimulateKeyUp.
void SimulateKey(quint8 VirtualKey);
