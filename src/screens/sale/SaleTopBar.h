#pragma once
// The top bar of the sale screen and its small switches: the weather choice,
// the notice lines, the kitchen-send switch and the guest-count command.
#include <QString>

class TF601_Sale;
class TTouchButton;

namespace SaleTopBar {

// The caption of a weather code "0" .. "8" ("맑음" .. "눈비"); empty for any other.
QString WeatherCaption(QChar code);
// The weather button's caption from gConfig.Weather ("0" .. "8"); any other
// value leaves it. False only after a caught failure.
bool UpdateWeather(TF601_Sale& sale);
// A weather button of the weather panel (Tag 0 .. 8) was chosen.
void WeatherClick(TF601_Sale& sale, TTouchButton& button);
// Fills the notice lines from the head office's notices (six at most).
void FillNotices(TF601_Sale& sale);
// The kitchen-send switch after it toggled itself: down sends kitchen tickets.
void KitchenSendSwitch(TTouchButton& button);
// The guest-count command (bound to a function button configured 822): on a
// bakery terminal that asks the guests of every bill, the guest window.
void GuestCount(TF601_Sale& sale);
// The line mark: the current line's red underline (RES_LINE_CHK) on or off;
// nothing on an empty bill.
void LineMark();
// The keyboard switch: down shows the on-screen keyboard under the screen
// (its top at the screen's top + 528) typing into it, up closes it.
void KeyboardSwitch(TF601_Sale& sale, TTouchButton& button);
// Minimises every window of the program.
void MinimiseAll();
// One tick of the idle timer for that many idle seconds: the count on the
// top bar, and at every hundredth second the companion program restarted.
void IdleTick(TF601_Sale& sale, qint64 idleSeconds);

}  // namespace SaleTopBar
