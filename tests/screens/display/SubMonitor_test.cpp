/*
 * Checks the second screen of the till: its switch between bill and media, the order of clips, the
 * notices, the weather and the layout per resolution. The fixture starts from an empty bill and
 * builds the window around a fake player and a canned weather answer, so no clip is decoded and no
 * weather service is asked. Tests change the bill and call the window's timer handlers and the
 * player's callbacks themselves instead of waiting, then read back the page, the played names and
 * the labels. Settings, media files and notice rows have to be in place before Show(), which
 * creates the window and starts its first clip and lookup.
 */
#include "controls/TavroDBEdit.h"
#include "controls/TavroGrid.h"
#include "controls/display/RealTimeMarquee.h"
#include "screens/display/u603_SubMonitor.h"

#include "engine/LineEditsBill.h"
#include "support/LocalTerminalTest.h"

#include <QDir>
#include <QTest>

namespace {

// Plays nothing; records what it was told.
class FakePlayer : public TMediaPlayer {
public:
    QWidget* View() override { return view; }
    // Keeps the bare file name, so expectations do not depend on the home folder.
    void Play(const QString& path) override { played << QFileInfo(path).fileName(); }
    void Stop() override { ++stops; }

    QWidget* view = new QWidget;   // the display's widgets own it
    QStringList played;
    int stops = 0;
};

class SubMonitor : public LocalTerminalTest {
protected:
    void SetUp() override
    {
        LocalTerminalTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // In this mode a bill line alone brings up the bill page; mode 4, set by one test, also
        // waits for a payment.
        gConfig.PosMode = QLatin1Char('1');
        // Resolution 2 is the 1024 by 768 layout, as the table in LayoutBySettings shows.
        gConfig.SubDispRes = QLatin1Char('2');
        gConfig.CnChkSerIn = false;
        QDir(gsHomeDir).mkpath(QStringLiteral("media"));
        ASSERT_TRUE(DM->ItemClear(false, false));   // an empty bill with its header row, as a sale starts
    }

    void TearDown() override
    {
        // The display goes before the base tears down, since its controls and timer handlers read
        // the bill in DM.
        display.reset();
        LocalTerminalTest::TearDown();
    }

    void Media(const QStringList& names)
    {
        for (const QString& name : names) {
            // Opening for writing creates the file and leaves it empty. That is enough, because
            // clips are chosen by name and the fake player opens nothing. The path is joined
            // without a separator, so gsHomeDir must end with one.
            QFile f(gsHomeDir + QStringLiteral("media/") + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }

    // Creates and shows the display; the weather is answered by the test.
    void Show()
    {
        auto fake = std::make_unique<FakePlayer>();
        // The plain pointer is taken before ownership moves into the display, as it is the tests'
        // way to the player afterwards.
        player = fake.get();
        display = std::make_unique<TF603_SubMonitor>(nullptr, std::move(fake));
        // Set between construction and show(), because the first lookup is made as the window
        // shows. It captures the fixture, which therefore has to outlive the display.
        display->WeatherLookup = [this](const QString&, const QString& location, qint16& index, QString& wind,
                                        QString& condition, QString& humidity, QString& temperC) {
            lookups << location;
            index = 6;
            wind = QStringLiteral("바람: 남풍");
            condition = QStringLiteral("비");
            // The leading space is deliberate: the label is expected to show the humidity trimmed,
            // as 80%.
            humidity = QStringLiteral(" 80%");
            temperC = QStringLiteral("12");
            return true;
        };
        display->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(display.get()));
    }

    QWidget* Page() const { return display->pgc_SubMonitor->currentWidget(); }

    QStringList Notices() const
    {
        QStringList texts;
        TMarqueeCollection& items = display->Rt_Marquee->Items();
        for (int i = 0; i < items.Count(); ++i) {
            // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
            // returns a value.
            EXPECT_EQ(items.Items(i)->Style(), msHTML);
            texts << items.Items(i)->Text();
        }
        return texts;
    }

    void AddPayment()
    {
        TVirtualTable& t = DM->vtb_SST;
        // The row is part of the table once Post() is called; the fields are filled between
        // Append() and Post().
        t.Append();
        t.FieldByName(QStringLiteral("SEQ")).SetAsInteger(1);
        t.FieldByName(QStringLiteral("TYPE")).SetAsString(QStringLiteral("100"));
        t.FieldByName(QStringLiteral("AMOUNT")).SetAsInteger(1000);
        t.Post();
    }

    std::unique_ptr<TF603_SubMonitor> display;
    // Owned by the display, so it is valid only while the display from the last Show() lives.
    FakePlayer* player = nullptr;
    QStringList lookups;
};

TEST_P(SubMonitor, AnItemShowsTheBillPageAndClearingShowsMedia)
{
    Show();
    // The bill holds just its header row here, which does not count as an item, so the media page
    // stays with show mode 1.
    display->tmr_SubmonitorTimer();
    EXPECT_EQ(Page(), display->tbs_F);
    EXPECT_EQ(display->piShowMode, 1);
    AddLine(*DM, {.idx = 1, .price = 4500});
    display->tmr_SubmonitorTimer();
    EXPECT_EQ(Page(), display->tbs_V);
    EXPECT_EQ(display->piShowMode, 0);
    EXPECT_EQ(display->findChild<TTavroDBEdit*>(QStringLiteral("edt_SLAMT"))->text(), QStringLiteral("4,500"));
    ASSERT_TRUE(DM->ItemClear(false, false));
    display->tmr_SubmonitorTimer();
    EXPECT_EQ(Page(), display->tbs_F);
    EXPECT_EQ(display->piShowMode, 1);
}

TEST_P(SubMonitor, TheBillPageRepaintsOnlyOnAChange)
{
    Show();
    // This tick and the event loop run let the painting caused by the showing finish before
    // counting starts.
    display->tmr_SubmonitorTimer();
    QCoreApplication::processEvents();
    int paints = 0;
    struct Counter : QObject {
        int* n;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                ++*n;
            // Returning false passes the event on, so the window behaves as it would without the
            // counter.
            return false;
        }
    } counter;
    counter.n = &paints;
    display->installEventFilter(&counter);
    for (int i = 0; i < 5; ++i) {
        display->tmr_SubmonitorTimer();
        // Run after each tick, so that a requested repaint is delivered and counted at once
        // instead of being merged with later ones.
        QCoreApplication::processEvents();
    }
    display->removeEventFilter(&counter);
    EXPECT_EQ(paints, 0);
}

TEST_P(SubMonitor, RestaurantModeWaitsForAPaymentRow)
{
    gConfig.PosMode = QLatin1Char('4');
    Show();
    // A line without a payment row must leave the media page up in this mode.
    AddLine(*DM, {.idx = 1});
    display->tmr_SubmonitorTimer();
    EXPECT_EQ(Page(), display->tbs_F);
    AddPayment();
    display->tmr_SubmonitorTimer();
    EXPECT_EQ(Page(), display->tbs_V);
}

TEST_P(SubMonitor, TheEndOfAClipAdvancesAndWraps)
{
    // The playing order is by name without regard to case, so A.avi comes before b.wmv, and
    // notes.txt is left out.
    Media({QStringLiteral("b.wmv"), QStringLiteral("A.avi"), QStringLiteral("notes.txt"), QStringLiteral("c.mpg")});
    Show();
    EXPECT_EQ(player->played, QStringList{QStringLiteral("A.avi")});
    // The fake never ends a clip by itself. The three calls move from A.avi to b.wmv, to c.mpg and
    // round to A.avi again.
    for (int i = 0; i < 3; ++i)
        player->OnEnded();
    EXPECT_EQ(player->played, (QStringList{"A.avi", "b.wmv", "c.mpg", "A.avi"}));
    player->OnNoVideo();   // a clip that can't be shown is passed over
    EXPECT_EQ(player->played.last(), QStringLiteral("b.wmv"));
}

TEST_P(SubMonitor, OneClipPlaysAgainAfterItEnds)
{
    Media({QStringLiteral("only.mpg")});
    Show();
    // With a single clip the next one is the same file, and the player must still be told to play
    // it again.
    player->OnEnded();
    EXPECT_EQ(player->played, (QStringList{"only.mpg", "only.mpg"}));
}

TEST_P(SubMonitor, AFlashFileKeepsItsTenSecondsBlank)
{
    Media({QStringLiteral("a.swf"), QStringLiteral("b.avi")});
    Show();
    // The flash file comes first by name but is not handed to the player: the view is hidden and a
    // ten-second timer stands in for the playing time.
    EXPECT_TRUE(player->played.isEmpty());
    EXPECT_TRUE(display->tmr_FlashTime.isActive());
    EXPECT_EQ(display->tmr_FlashTime.interval(), 10000);
    EXPECT_FALSE(player->View()->isVisible());
    // Called directly to skip the wait. The handler stops the timer, goes on to the next clip and
    // shows the view again.
    display->tmr_FlashTimeTimer();
    EXPECT_EQ(player->played, QStringList{QStringLiteral("b.avi")});
    EXPECT_FALSE(display->tmr_FlashTime.isActive());
    EXPECT_TRUE(player->View()->isVisible());
}

TEST_P(SubMonitor, NoMediaLeavesTheAreasEmptyAndLoadsNoNotices)
{
    // A notice does exist, so the empty list below comes from the lack of media and not from an
    // empty table.
    Local(QStringLiteral("INSERT INTO F4502 (CACMCD, CABUUT, CACMMT) VALUES ('9999', '9999', 'hello')"));
    Show();
    EXPECT_TRUE(player->played.isEmpty());
    EXPECT_GT(player->stops, 0);
    EXPECT_TRUE(Notices().isEmpty());
}

TEST_P(SubMonitor, OfflineShowsTheLocalNotice)
{
    Local(QStringLiteral("INSERT INTO F4502 (CACMCD, CABUUT, CADATE, CACMMT) VALUES (?, ?, ?, ?)"),
          {QStringLiteral("9999"), QStringLiteral("9999"), QStringLiteral("20260301"),
           QStringLiteral("<B>오늘</B> 휴무 없음")});
    // One clip is needed, because without media the notices are not loaded.
    Media({QStringLiteral("a.avi")});
    Show();
    EXPECT_EQ(Notices(), QStringList{QStringLiteral("<B>오늘</B> 휴무 없음")});
    EXPECT_TRUE(display->Rt_Marquee->Active());
}

TEST_P(SubMonitor, OnlineMirrorsTheHeadOfficeNotice)
{
    StartOnline();
    // An outdated local notice, which the head office text must replace both on the screen and in
    // the table.
    Local(QStringLiteral("INSERT INTO F4502 (CACMCD, CABUUT, CACMMT) VALUES ('9999', '9999', 'old text')"));
    Media({QStringLiteral("a.avi")});
    Show();
    const QStringList notices = Notices();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains(QStringLiteral("아메리카노 1+1"))) << notices[0].toStdString();
    EXPECT_EQ(LocalScalar(QStringLiteral("SELECT CACMMT FROM F4502 WHERE CACMCD = '9999' AND CABUUT = '9999'"))
                  .toString(),
              notices[0]);
    // Still one row: the local notice was overwritten, not joined by a second one.
    EXPECT_EQ(LocalScalar(QStringLiteral("SELECT COUNT(*) FROM F4502")).toInt(), 1);
}

TEST_P(SubMonitor, TheWeatherIsLookedUpAtOnceThenHourly)
{
    gConfig.AreaWeather = QStringLiteral("서울");
    Show();
    EXPECT_EQ(lookups, QStringList{QStringLiteral("서울")});
    EXPECT_EQ(display->lblTemperC->text(), QStringLiteral("12℃"));
    EXPECT_EQ(display->lblHumidity->text(), QStringLiteral("80%"));
    EXPECT_EQ(display->lblCondition->text(), QStringLiteral("비"));
    EXPECT_EQ(display->fWeatherIndex, 6);
    // The clock ticks once a minute. After the lookup at showing, sixty ticks pass without
    // another, and the sixty-first makes the second.
    for (int minute = 0; minute < 60; ++minute)
        display->tmrClockTimer();
    EXPECT_EQ(lookups.size(), 1);
    display->tmrClockTimer();
    EXPECT_EQ(lookups.size(), 2);
    EXPECT_TRUE(display->tmrClock.isActive());
    EXPECT_EQ(display->tmrClock.interval(), 60000);
}

TEST_P(SubMonitor, AFailedLookupShowsEmptyWeather)
{
    // Shown with the working lookup first, so the labels hold 12℃ and 80% and the index is 6; the
    // failed lookup then has to clear old values. The unit must go as well, not stay behind alone.
    Show();
    display->WeatherLookup = [](const QString&, const QString&, qint16&, QString&, QString&, QString&, QString&) {
        return false;
    };
    // A count of 0 makes the next tick look up at once.
    display->fWeatherUpdateCount = 0;
    display->tmrClockTimer();
    EXPECT_EQ(display->lblTemperC->text(), QString());
    EXPECT_EQ(display->lblHumidity->text(), QString());
    EXPECT_EQ(display->fWeatherIndex, 0);
}

TEST_P(SubMonitor, LayoutBySettings)
{
    const struct {
        char res;
        QSize size;
        const char* page;
        const char* marquee;
    } cases[] = {
        {'0', {800, 480}, "tbs_480V", "Rt_Marquee3"},
        {'1', {800, 600}, "tbs_800V", "Rt_Marquee2"},
        {'2', {1024, 768}, "tbs_1024V", "Rt_Marquee1"},
    };
    for (const auto& c : cases) {
        gConfig.SubDispRes = QLatin1Char(c.res);
        gConfig.SubLeft = 1920;
        gConfig.SubTop = 10;
        Show();
        EXPECT_EQ(display->size(), c.size) << c.res;
        EXPECT_EQ(display->pos(), QPoint(1920, 10)) << c.res;
        EXPECT_TRUE(display->windowFlags() & Qt::FramelessWindowHint);
        // tbs_V and Rt_Marquee stand for the page and marquee of the chosen resolution, so the
        // object names tell which set was picked.
        EXPECT_EQ(display->tbs_V->objectName(), QLatin1String(c.page));
        EXPECT_EQ(display->Rt_Marquee->objectName(), QLatin1String(c.marquee));
        EXPECT_EQ(display->Rt_Marquee->Spacing(), 5);
        // Destroyed here because Show() builds the new display before the assignment would release
        // the old one.
        display.reset();
    }
}

TEST_P(SubMonitor, BillGridAndMemberPanel)
{
    gConfig.SubDispCustName = false;
    Show();
    TDBGridColumns& columns = display->tgd_Bill->Columns();
    QStringList titles;
    for (int i = 0; i < columns.Count(); ++i)
        titles << columns.Items(i).Title().Caption();
    EXPECT_EQ(titles, (QStringList{"No", "품    명", "가  격", "수량", "합  계"}));
    // The setting decides which field the name box is bound to: MBR_PK when off, MBR_NM when on.
    EXPECT_EQ(display->edt_CustName->DataField(), QStringLiteral("MBR_PK"));
    EXPECT_TRUE(display->pnl_Member->isVisibleTo(display.get()));
    display.reset();

    gConfig.SubDispCustName = true;
    gConfig.SubLogoMode = QLatin1Char('3');
    Show();
    EXPECT_EQ(display->edt_CustName->DataField(), QStringLiteral("MBR_NM"));
    EXPECT_FALSE(display->pnl_Member->isVisibleTo(display.get()));
}

TEST(SubMonitorFiles, GetFileListKeepsTheListedKindsByName)
{
    QTemporaryDir dir;
    // Each name tests a rule: b.WMV that case is ignored, f.av that the whole extension must match
    // and not just a part of avi, and g that a name without a dot fails the *.* pattern even when
    // no kinds are listed.
    for (const char* name : {"b.WMV", "a.avi", "c.txt", "d.mpg", "e.swf", "f.av", "g"})
        QFile(dir.filePath(QLatin1String(name))).open(QIODevice::WriteOnly);
    // A folder with a matching extension, which must not be listed as a clip.
    QDir(dir.path()).mkdir(QStringLiteral("sub.avi"));
    const auto names = [](const QStringList& paths) {
        QStringList out;
        for (const QString& p : paths)
            out << QFileInfo(p).fileName();
        return out;
    };
    const QString pattern = dir.path() + QStringLiteral("/*.*");
    EXPECT_EQ(names(TF603_SubMonitor::GetFileList(pattern, QStringLiteral("avi;wmv;mpg;swf"))),
              (QStringList{"a.avi", "b.WMV", "d.mpg", "e.swf"}));
    // An empty list of kinds means no filter on the extension.
    EXPECT_EQ(names(TF603_SubMonitor::GetFileList(pattern, QString())),
              (QStringList{"a.avi", "b.WMV", "c.txt", "d.mpg", "e.swf", "f.av"}));
    EXPECT_TRUE(TF603_SubMonitor::GetFileList(dir.path() + QStringLiteral("/none/*.*"), QString()).isEmpty());
}

KV_DATABASE_TEST_SUITE(SubMonitor);

} // namespace
