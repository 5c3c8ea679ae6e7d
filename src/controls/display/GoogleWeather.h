#pragma once
// The current weather of the store's area for the customer display: an HTTP
// GET of the service URL + "=" + the location (percent-encoded), answered in
// code page 949 by an XML document whose weather/current_conditions element
// holds temp_c, humidity, wind_condition, condition and icon, each with a
// "data" attribute. Blocks for at most the 2-second read time-out.
#include <QString>

// The icon names in the order of their numbers 1..22 (0: none matched).
inline constexpr const char* WC_CONDITION[22] = {
    "sunny", "mostly_sunny", "partly_cloudy", "mostly_cloudy", "chance_of_storm", "rain", "rain_snow",
    "chance_of_rain", "chance_of_snow", "cloudy", "mist", "storm", "thunderstorm", "chance_of_tstorm",
    "sleet", "snow", "icy", "dust", "fog", "smoke", "haze", "flurries"};

inline constexpr int kWeatherReadTimeoutMs = 2000;

// True when the answer held current conditions with children; false, with
// every output empty and AIndex 0, when the service could not be reached, the
// answer could not be read or held none. An empty AUrl (no service set up)
// asks nobody. Nothing is logged.
bool GetGoogleWeather(const QString& AUrl, const QString& ALocation, qint16& AIndex, QString& AWind,
                      QString& ACondition, QString& AHumidity, QString& ATemperC);

// Reads an answer already received (code page 949 bytes); the same outputs.
bool ReadGoogleWeather(const QByteArray& body, qint16& AIndex, QString& AWind, QString& ACondition,
                       QString& AHumidity, QString& ATemperC);
