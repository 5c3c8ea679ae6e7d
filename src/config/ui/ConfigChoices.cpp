/*
 * Converts between stored settings and what the screen's lists and edits show, and checks typed
 * input before a save. The conversions keep no state, and the fixed lists are built once on first
 * use. Parsers return an empty optional for unusable text, leaving the fallback to the caller,
 * while the two refusal checks return a message or an empty string.
 */
#include "config/ui/ConfigChoices.h"

#include "config/InstallSettings.h"
#include "platform/TextHelpers.h"

#include <QLocale>

namespace ConfigChoices {

namespace {

struct TArea {
    const char* shown;
    const char* key;
};

// Both names of an area stand in one row, so the shown and stored lists keep the same positions
// when rows are added or moved.
constexpr TArea kAreas[] = {
    {"강릉", "gangneung"},  {"거제", "kuje"},        {"경주", "gyeongju"},   {"고양", "goyang"},
    {"광명", "gwangmyeong"}, {"광주", "gwangju"},     {"구미", "gumi"},       {"군산", "gunsan"},
    {"군포", "gunpo"},      {"김해", "gimhae"},      {"당진", "dangjin"},    {"대구", "daegu"},
    {"대전", "daejeon"},    {"동해", "donghae"},     {"마산", "masan"},      {"목포", "mokpo"},
    {"부산", "busan"},      {"부천", "bucheon"},     {"삼척", "samchok"},    {"상주", "sangju"},
    {"서귀포", "seogwipo"}, {"서울", "seoul"},       {"성남", "seongnam"},   {"송탄", "songtan"},
    {"수원", "suwon"},      {"순천", "suncheon"},    {"시흥", "siheung"},    {"안동", "andong"},
    {"안산", "ansan"},      {"안양", "anyang"},      {"양산", "yangsan"},    {"여수", "yeosu"},
    {"오산", "osan"},       {"용인", "yongin"},      {"울릉도", "ulleung-do"}, {"울산", "ulsan"},
    {"원주", "wonju"},      {"의정부", "uijeongbu"}, {"익산", "iksan"},      {"인천", "incheon"},
    {"일산", "ilsan"},      {"전주", "jeonju"},      {"제주", "jeju"},       {"진주", "jinju"},
    {"진해", "jinhae"},     {"창원", "changwon"},    {"천안", "cheonan"},    {"철원", "cheorwon"},
    {"청주", "cheongju"},   {"춘천", "chuncheon"},   {"충주", "chungju"},    {"태안", "taean"},
    {"파주", "paju"},       {"평택", "pyeongtaek"},  {"포항", "pohang"},     {"흑산도", "heuksan-do"},
};

// The template argument picks which member of TArea is read, so one loop builds both lists. The
// source bytes are decoded as UTF-8.
template <const char* TArea::*Member>
QStringList Column()
{
    QStringList list;
    for (const TArea& a : kAreas)
        list << QString::fromUtf8(a.*Member);
    return list;
}

} // namespace

const QStringList& WeatherAreas()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QStringList list = Column<&TArea::shown>();
    return list;
}

const QStringList& WeatherAreaKeys()
{
    static const QStringList list = Column<&TArea::key>();
    return list;
}

int WeatherAreaOf(const QString& key)
{
    // The match is exact and case-sensitive: "busan" is found, "Busan" gives -1.
    return int(WeatherAreaKeys().indexOf(key));
}

QStringList Ports()
{
    QStringList list;
    // The list is made anew at each call, so a caller may append entries of its own without
    // changing other lists.
    for (int n = 1; n <= 22; ++n)
        list << QStringLiteral("COM%1").arg(n);
    list << QStringLiteral("LPT1") << QStringLiteral("LPT2");
    return list;
}

const QStringList& RoundingUnits()
{
    static const QStringList list = {"0", "1", "10", "100", "1000", "10000"};
    return list;
}

int PositionOfDigit(QChar stored, int count)
{
    if (!stored.isDigit())
        return 0;
    const int position = stored.digitValue();
    // With five entries '3' gives 3 and '7' gives -1, which a combo box shows as no selection.
    return position < count ? position : -1;
}

QChar DigitOfPosition(int position, QChar old)
{
    // The setting holds one character, so positions above 9 cannot be written and leave it as it
    // was.
    return position >= 0 && position <= 9 ? QChar(u'0' + position) : old;
}

std::optional<int> WholeNumber(const QString& text)
{
    bool ok = false;
    // toInt also clears ok for an empty text and for a number beyond 32 bits.
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

std::optional<double> Decimal(const QString& text)
{
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

QString RatioText(double value)
{
    return QString::number(value, 'f', 2);
}

QString MessageLine(const QString& text)
{
    return TrimStr(text, 42);
}

QString BellRangeRefusal(const QString& first, const QString& last)
{
    const auto a = WholeNumber(first);
    const auto b = WholeNumber(last);
    if (!a || !b)
        return QStringLiteral("진동벨 번호는 숫자로 입력해 주세요.");
    // Both ends count: 1 to 35 is 35 bells and passes, 1 to 36 is refused. The 64-bit subtraction
    // keeps extreme int values from overflowing.
    if (qint64(*b) - *a + 1 > 35)
        return QStringLiteral("진동벨 번호는 35개까지 입니다.");
    return {};
}

QString LinkRefusal(const QString& address, const QString& port, bool subTerminal)
{
    if (!IsHeadOfficePort(port.trimmed()))
        return QStringLiteral("연결 포트는 1부터 65535까지의 숫자로 입력해 주세요.");
    // Tested before the address's form, so a sub terminal with an empty address gets the message
    // that says one is required.
    if (subTerminal && address.trimmed().isEmpty())
        return QStringLiteral("서브 포스는 메인 포스 주소를 입력해야 합니다.");
    if (!IsLinkAddress(address.trimmed()))
        return QStringLiteral("메인 포스 주소는 IP 주소나 컴퓨터 이름으로 입력해 주세요.");
    return {};
}

} // namespace ConfigChoices
