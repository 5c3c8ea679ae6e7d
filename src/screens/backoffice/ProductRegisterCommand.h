#pragma once
// The sale screen's item registration (command 825): on an empty bill, for a
// staff member whose right for "F02_ITEMENTRY" allows writing, opens the
// quick product registration for the menu group the screen shows, 310 pixels
// below the screen's top, and reloads the menu when an item was registered.
// With lines on the bill it does nothing. False when the right is refused
// (the press is not logged).
class TF601_Sale;

bool ProductRegisterCommand(TF601_Sale& sale);
