#pragma once
// The customer display's weather pictures, drawn in code: icon 0 stands for an
// unknown condition, 1..22 follow the condition table of GoogleWeather.h.
#include <QPixmap>

inline constexpr int kWeatherIconCount = 23;

// Icon number index (outside 0..22: the unknown one) at size x size pixels.
QPixmap WeatherIcon(int index, int size = 128);
