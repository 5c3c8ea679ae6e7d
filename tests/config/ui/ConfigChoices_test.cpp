// The settings screen's lists and stored forms, apart from the screen.
#include "config/ui/ConfigChoices.h"
#include "config/ui/FunctionCatalogue.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>
#include <QSet>

using namespace ConfigChoices;

// Checks the helpers that turn stored settings into list positions and typed text into values,
// without opening the screen. Shown and stored names are separate lists joined by index, so both
// must keep the same order and length. Lookups answer -1 where nothing fits, number readers give a
// result that tests false, and the refusal functions return the message to show or an empty string
// to accept. The function catalogue is checked for its order and for commands that occur twice.
TEST(ConfigChoices, WeatherAreasPairShownAndStoredNames)
{
    // The sizes are asserted, not just expected, because the lookups at 21 below would run past
    // the end of a shorter list.
    ASSERT_EQ(WeatherAreas().size(), 56);
    ASSERT_EQ(WeatherAreaKeys().size(), 56);
    EXPECT_EQ(WeatherAreas().at(21), QStringLiteral("서울"));
    EXPECT_EQ(WeatherAreaKeys().at(21), QStringLiteral("seoul"));
    EXPECT_EQ(WeatherAreaKeys().first(), QStringLiteral("gangneung"));
    EXPECT_EQ(WeatherAreas().last(), QStringLiteral("흑산도"));
    EXPECT_EQ(WeatherAreaKeys().last(), QStringLiteral("heuksan-do"));
    // The lookup goes by stored name and gives the index that both lists share, so "seoul" leads
    // back to the 21 used above.
    EXPECT_EQ(WeatherAreaOf(QStringLiteral("seoul")), 21);
    EXPECT_EQ(WeatherAreaOf(QStringLiteral("ulleung-do")), 34);
    EXPECT_EQ(WeatherAreaOf(QStringLiteral("london")), -1);
}

TEST(ConfigChoices, OneCharacterListsByPosition)
{
    // A digit counts as a position only if it is below the count: '2' of 3 gives 2, while '3' of 3
    // gives -1, no choice. A character that is no digit, or a null one, falls back to the first
    // entry.
    struct {
        QChar stored;
        int count;
        int position;
    } cases[] = {{u'0', 3, 0}, {u'2', 3, 2}, {u'3', 3, -1}, {u'x', 3, 0}, {QChar(), 4, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(PositionOfDigit(c.stored, c.count), c.position) << int(c.stored.unicode());
    EXPECT_EQ(DigitOfPosition(1, u'0'), QChar(u'1'));
    // Together with the -1 above, this lets a stored value the list does not know survive a save.
    EXPECT_EQ(DigitOfPosition(-1, u'2'), QChar(u'2')) << "no choice keeps the old value";
}

TEST(ConfigChoices, NumbersTyped)
{
    // Blanks around the number are ignored, but a fraction or an empty text is no whole number.
    // The failed result differs from zero, so callers can tell "0" from nothing typed.
    EXPECT_EQ(WholeNumber(QStringLiteral(" 35 ")), 35);
    EXPECT_FALSE(WholeNumber(QStringLiteral("3.5")));
    EXPECT_FALSE(WholeNumber(QStringLiteral("")));
    EXPECT_EQ(Decimal(QStringLiteral("2.5")), 2.5);
    EXPECT_FALSE(Decimal(QStringLiteral("abc")));
    EXPECT_EQ(RatioText(2.5), QStringLiteral("2.50"));
    EXPECT_EQ(Ports().size(), 24);
    EXPECT_EQ(Ports().last(), QStringLiteral("LPT2"));
}

TEST(ConfigChoices, BellRanges)
{
    // The limit is on how many numbers the range holds, both ends included: 1 to 35 is 35 and
    // passes, 1 to 36 is one too many. A range running backwards, such as 10 to 5, is accepted,
    // and a missing end counts as not numeric.
    const struct {
        const char* first;
        const char* last;
        const char* refusal;
    } cases[] = {
        {"1", "35", ""},
        {"1", "36", "진동벨 번호는 35개까지 입니다."},
        {"10", "5", ""},
        {"0", "0", ""},
        {"1.5", "10", "진동벨 번호는 숫자로 입력해 주세요."},
        {"1", "", "진동벨 번호는 숫자로 입력해 주세요."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BellRangeRefusal(QString::fromUtf8(c.first), QString::fromUtf8(c.last)), QString::fromUtf8(c.refusal))
            << c.first << ".." << c.last;
}

TEST(ConfigChoices, TheLinksAddressAndPort)
{
    const QString port = QStringLiteral("연결 포트는 1부터 65535까지의 숫자로 입력해 주세요.");
    const QString noAddress = QStringLiteral("서브 포스는 메인 포스 주소를 입력해야 합니다.");
    const QString badAddress = QStringLiteral("메인 포스 주소는 IP 주소나 컴퓨터 이름으로 입력해 주세요.");
    // An empty or blank address is refused for a sub terminal only. The port and the form of a
    // given address are checked for both roles, so a main terminal with port 65536 or an address
    // containing a semicolon is refused too. An empty refusal means the pair is accepted.
    const struct {
        const char* address;
        const char* port;
        bool sub;
        QString refusal;
    } cases[] = {
        {"192.168.0.11", "20307", true, {}},
        {"counter-1", "1", true, {}},
        {"", "65535", false, {}},
        {"", "20307", true, noAddress},
        {"  ", "20307", true, noAddress},
        {"192.168.0.11", "0", true, port},
        {"192.168.0.11", "65536", false, port},
        {"192.168.0.11", "", false, port},
        {"192.168.0.11", "2030a", true, port},
        {"192.168.0.11", "-5", true, port},
        {"메인 포스", "20307", true, badAddress},
        {"10.0.0.1;rm", "20307", false, badAddress},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LinkRefusal(QString::fromUtf8(c.address), QString::fromUtf8(c.port), c.sub), c.refusal)
            << c.address << ":" << c.port << " sub " << c.sub;
}

TEST(ConfigChoices, MessageLinesAreCutToThePrinterWidth)
{
    // The limit is 42 columns and a Hangul syllable takes two, so 21 of the 30 remain, while plain
    // letters are cut at 42.
    const QString thirty = QString(30, QChar(0xAC00));   // 가 x 30
    EXPECT_EQ(MessageLine(thirty), QString(21, QChar(0xAC00)));
    EXPECT_EQ(MessageLine(QString(50, u'a')), QString(42, u'a'));
    // One letter and 21 syllables need 1 + 42 = 43 columns. Cutting at 42 would halve the last
    // syllable, so it is dropped whole and 41 columns are used.
    EXPECT_EQ(MessageLine(QStringLiteral("a") + QString(21, QChar(0xAC00))), QStringLiteral("a") + QString(20, QChar(0xAC00)))
        << "a character is never split";
}

TEST(FunctionCatalogue, FortyThreeCommandsInOrder)
{
    const auto& c = FunctionCatalogue();
    // Asserted, since the checks below index up to 37 directly.
    ASSERT_EQ(c.size(), 43);
    EXPECT_EQ(c.first().caption, QStringLiteral("할인/서비스"));
    EXPECT_EQ(c.first().command, 722);
    EXPECT_EQ(c[1].caption, QStringLiteral("테이블\r\n주문/취소"));
    EXPECT_EQ(c[4].caption, QStringLiteral("Take Out"));
    EXPECT_EQ(c[4].command, 819);
    EXPECT_EQ(c[8].command, 712);
    EXPECT_EQ(c[37].caption, QStringLiteral("직전영수증\r\n출력"));
    EXPECT_EQ(c.last().caption, QStringLiteral("카드매출"));
    EXPECT_EQ(c.last().command, 834);
    // A set drops repeats, so its size reaches 43 only if no two entries share a command.
    QSet<int> commands;
    for (const auto& e : c)
        commands.insert(e.command);
    EXPECT_EQ(commands.size(), 43) << "every command once";
}
