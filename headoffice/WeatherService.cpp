/*
 * Builds a fixed weather report around the requested city and sends it as code page 949 bytes.
 */
#include "WeatherService.h"

#include "platform/CodePage.h"

#include <QHostAddress>
#include <QString>

void AnswerWeather(const httplib::Request& request, httplib::Response& response)
{
    // An address that does not parse gives a null QHostAddress, which is not loopback, so it gets
    // the 404 too.
    if (!QHostAddress(QString::fromStdString(request.remote_addr)).isLoopback()) {
        response.status = 404;
        response.set_content("not found", "text/plain");
        return;
    }
    // The city goes inside quoted attributes, so "A&B" must become "A&amp;B" or the XML would
    // break.
    const QString city = QString::fromStdString(request.get_param_value("weather")).toHtmlEscaped();
    const QString xml =
        QStringLiteral("<?xml version=\"1.0\"?>"
                       "<xml_api_reply version=\"1\"><weather module_id=\"0\" tab_id=\"0\" mobile_row=\"0\" "
                       "mobile_zipped=\"1\" row=\"0\" section=\"0\">"
                       "<forecast_information><city data=\"%1\"/><postal_code data=\"%1\"/></forecast_information>"
                       "<current_conditions><condition data=\"맑음\"/><temp_f data=\"70\"/>"
                       "<temp_c data=\"21\"/><humidity data=\"습도: 40%\"/>"
                       "<icon data=\"/ig/images/weather/sunny.gif\"/>"
                       "<wind_condition data=\"바람: 북서풍, 2 m/s\"/></current_conditions>"
                       "</weather></xml_api_reply>")
            .arg(city);
    response.status = 200;
    // The bytes and the charset named here must change together, or the Korean text becomes
    // unreadable.
    response.set_content(CodePage::toCp949(xml).toStdString(), "text/xml; charset=euc-kr");
}
