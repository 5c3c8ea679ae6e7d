/*
 * Fetches the current weather over HTTP and turns the XML answer into an icon number and four
 * texts. GetGoogleWeather builds the address and passes the received bytes to ReadGoogleWeather,
 * which decodes them and walks down to current_conditions. Both clear the outputs first, and
 * values gathered in locals are copied out only at the end, so a failure leaves no partial answer.
 */
#include "controls/display/GoogleWeather.h"

#include "platform/CodePage.h"
#include "platform/HttpGet.h"

#include <QUrl>
#include <QXmlStreamReader>

namespace {

void Clear(qint16& AIndex, QString& AWind, QString& ACondition, QString& AHumidity, QString& ATemperC)
{
    AIndex = 0;
    AWind.clear();
    ACondition.clear();
    AHumidity.clear();
    ATemperC.clear();
}

// Moves the reader into the child element called name of the element it is
// in; false when there is none.
bool EnterChild(QXmlStreamReader& xml, const QString& name)
{
    // readNextStartElement returns false at the end of the current element, so only direct
    // children are searched. Without the skip, the next call would descend into a child that did
    // not match. On success the reader stands inside the child, which lets calls be chained.
    while (xml.readNextStartElement()) {
        if (xml.name() == name)
            return true;
        xml.skipCurrentElement();
    }
    return false;
}

qint16 IconNumber(QString path)
{
    // "/ig/images/weather/Mostly_Sunny.gif" becomes "mostly_sunny", entry 1 of the table, and
    // gives 2.
    path.remove(QStringLiteral("/ig/images/weather/"));
    path.remove(QStringLiteral(".gif"));
    path = path.toLower();
    for (int i = 0; i < 22; ++i) {
        if (path == QLatin1String(WC_CONDITION[i]))
            return qint16(i + 1);
    }
    return 0;
}

} // namespace

bool ReadGoogleWeather(const QByteArray& body, qint16& AIndex, QString& AWind, QString& ACondition,
                       QString& AHumidity, QString& ATemperC)
{
    Clear(AIndex, AWind, ACondition, AHumidity, ATemperC);
    QString text = CodePage::fromCp949(body);
    // The service's declaration names no encoding although it answers in
    // code page 949; one that names its own is left as it is.
    static const QString kDeclaration = QStringLiteral("<?xml version=\"1.0\"");
    const int at = int(text.indexOf(kDeclaration));
    if (at >= 0) {
        const int end = int(text.indexOf(QStringLiteral("?>"), at));
        // Without a closing "?>" the rest of the text is searched. The insertion follows the
        // version, where XML expects the encoding.
        if (!text.mid(at, end < 0 ? -1 : end - at).contains(QStringLiteral("encoding")))
            text.insert(at + kDeclaration.size(), QStringLiteral(" encoding=\"euc-kr\""));
    }
    QXmlStreamReader xml(text);   // already decoded: the declaration does not change it
    if (!xml.readNextStartElement() || !EnterChild(xml, QStringLiteral("weather"))
        || !EnterChild(xml, QStringLiteral("current_conditions")))
        return false;
    qint16 index = 0;
    QString wind, condition, humidity, temperC;
    bool anyChild = false;
    while (xml.readNextStartElement()) {
        anyChild = true;
        // A missing attribute gives an empty text; of repeated elements the last one counts.
        const QString data = xml.attributes().value(QStringLiteral("data")).toString();
        const auto name = xml.name();
        if (name == QLatin1String("temp_c"))
            temperC = data;
        else if (name == QLatin1String("humidity"))
            humidity = QString(data).remove(QStringLiteral("습도:"));
        else if (name == QLatin1String("wind_condition"))
            wind = data;
        else if (name == QLatin1String("condition"))
            condition = data;
        else if (name == QLatin1String("icon"))
            index = IconNumber(data);
        xml.skipCurrentElement();
    }
    // The loop also ends on broken XML, so its end alone does not prove a complete element.
    if (xml.hasError() || !anyChild)
        return false;
    AIndex = index;
    AWind = wind;
    ACondition = condition;
    AHumidity = humidity;
    ATemperC = temperC;
    return true;
}

bool GetGoogleWeather(const QString& AUrl, const QString& ALocation, qint16& AIndex, QString& AWind,
                      QString& ACondition, QString& AHumidity, QString& ATemperC)
{
    Clear(AIndex, AWind, ACondition, AHumidity, ATemperC);
    if (AUrl.isEmpty())
        return false;
    QByteArray body;
    try {
        // Encoding keeps spaces, "&" and Korean letters from breaking the address: "a b" becomes
        // "a%20b".
        body = HttpGet(AUrl + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(ALocation)),
                       kWeatherReadTimeoutMs);
    } catch (const HttpGetError&) {
        return false;
    }
    return ReadGoogleWeather(body, AIndex, AWind, ACondition, AHumidity, ATemperC);
}
