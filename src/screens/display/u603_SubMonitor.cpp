/*
 * Runs the customer display through timers and player callbacks around two pages. The constructor
 * builds the pages and the player; the first showEvent runs FormShow, which reads the media
 * folder, starts the clips, binds the tables and looks up the weather. After that tmr_Submonitor
 * compares the sale data with piShowMode and changes the page. Independently of it, the clips
 * follow each other through Advance and PlayContents, which share fPlayIndex and fFileList,
 * whether a clip ends, cannot be played or has used up its flash slot.
 */
#include "screens/display/u603_SubMonitor.h"

#include "config/InstallSettings.h"
#include "config/MyConfig.h"
#include "screens/display/DisplayNotices.h"
#include "controls/display/GoogleWeather.h"
#include "controls/display/MediaPicture.h"
#include "controls/display/RealTimeMarquee.h"
#include "controls/display/WeatherIcons.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"

#include <QDir>
#include <QFileInfo>

TF603_SubMonitor::TF603_SubMonitor(QWidget* parent, std::unique_ptr<TMediaPlayer> player)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      WeatherLookup(GetGoogleWeather)
{
    setObjectName(QStringLiteral("F603_SubMonitor"));
    // Together with the window flags and the focus policy this leaves the keyboard focus with the
    // window the cashier works in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    resize(1024, 768);
    // This must come before BuildPages, which takes sizes and object names from m_layout. Any
    // value other than '0' and '1' leaves the default '2', 1024x768.
    const QChar res = gConfig.SubDispRes;
    if (res == QLatin1Char('0') || res == QLatin1Char('1'))
        m_layout = char(res.unicode());
    BuildPages();

    m_player = player ? std::move(player) : NewQtMediaPlayer(this);
    m_player->OnEnded = [this] { ClipEnded(); };
    m_player->OnNoVideo = [this] { NoVideo(); };
    m_player->View()->hide();
    m_blank = new QWidget(this);
    m_blank->hide();

    fWeatherProvider = gInstall.WeatherUrl;
    fWeatherLocation = gConfig.AreaWeather;
    tmr_Submonitor.setInterval(100);
    tmr_FlashTime.setInterval(10000);
    tmrClock.setInterval(60000);
    connect(&tmr_Submonitor, &QTimer::timeout, this, &TF603_SubMonitor::tmr_SubmonitorTimer);
    connect(&tmr_FlashTime, &QTimer::timeout, this, &TF603_SubMonitor::tmr_FlashTimeTimer);
    connect(&tmrClock, &QTimer::timeout, this, &TF603_SubMonitor::tmrClockTimer);
}

TF603_SubMonitor::~TF603_SubMonitor()
{
    tmr_Submonitor.stop();
    tmr_FlashTime.stop();
    tmrClock.stop();
    // The callbacks hold this, and the player is destroyed only after this body has run; a clip
    // event during that time must not call into a window already being taken down.
    m_player->OnEnded = nullptr;
    m_player->OnNoVideo = nullptr;
}

QStringList TF603_SubMonitor::GetFileList(const QString& APath, const QString& AFilters)
{
    const QFileInfo pattern(APath);
    QDir dir(pattern.path(), pattern.fileName());
    const QStringList filters = AFilters.toLower().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QStringList files;
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System,
                                               QDir::Name | QDir::IgnoreCase)) {
        // Both sides are in lower case, so "CLIP.AVI" passes the filter "avi". Only the part after
        // the last dot is compared.
        if (filters.isEmpty() || filters.contains(f.suffix().toLower()))
            files << f.absoluteFilePath();
    }
    return files;
}

void TF603_SubMonitor::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // FormShow runs for the first showing only; a later one just resumes the polling that
    // hideEvent stopped.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
    tmr_Submonitor.start();
}

void TF603_SubMonitor::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    tmr_Submonitor.stop();
}

void TF603_SubMonitor::FormShow()
{
    // The pattern is appended directly to this folder, so it must end with a separator.
    fMediaDir = MediaFolder();
    fFileList = GetFileList(fMediaDir + QStringLiteral("*.*"), QStringLiteral("avi;wmv;mpg;swf"));
    move(gConfig.SubLeft, gConfig.SubTop);
    // The size is set from the setting again, while the pages were built from its value in the
    // constructor; the two must agree or the pages do not fill the window.
    const QChar res = gConfig.SubDispRes;
    if (res == QLatin1Char('0'))
        setFixedSize(800, 480);
    else if (res == QLatin1Char('1'))
        setFixedSize(800, 600);
    else if (res == QLatin1Char('2'))
        setFixedSize(1024, 768);
    // The page and piShowMode are set together, because the timer changes the page only when the
    // mode and the sale data disagree.
    ShowPage(tbs_V);
    piShowMode = 0;
    if (!fFileList.isEmpty()) {
        btnApplyTextClick();
        fPlayIndex = 0;
        PlayContents();
    } else {
        tmr_FlashTime.stop();
        m_player->Stop();
        m_player->View()->hide();
    }
    ShowLogo();
    try {
        // A failed binding is logged and leaves the bill data out, while the clips and the weather
        // go on.
        BindTables();
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF603_SubMonitor.FormShow Error:") + QString::fromUtf8(e.what()));
    }
    tmrClockTimer();   // the first lookup at once, then every 60th minute
    tmrClock.start();
}

void TF603_SubMonitor::ShowLogo()
{
    const QString file = gConfig.SubLogoFile;
    QImage picture;
    if (!file.isEmpty())
        picture = QFileInfo(file).isAbsolute() ? QImage(file) : MediaPicture(file);
    // An empty setting and a file that cannot be read both end here with a null picture, and an
    // earlier logo is removed.
    if (picture.isNull()) {
        imgLogo->clear();
        return;
    }
    imgLogo->setPixmap(QPixmap::fromImage(picture.scaled(imgLogo->size(), Qt::KeepAspectRatio,
                                                         Qt::SmoothTransformation)));
}

void TF603_SubMonitor::ShowPage(QWidget* page)
{
    pgc_SubMonitor->setCurrentWidget(page);
    PutPlayerOn(page == tbs_V ? pnl_R : pnl_F);
    update();
}

void TF603_SubMonitor::PutPlayerOn(QWidget* panel)
{
    for (QWidget* view : {m_player->View(), m_blank}) {
        // setParent hides a widget, so its state is read before and put back after. isVisibleTo is
        // used because isVisible would be false for a view on a page that is not showing, and the
        // picture would then stay hidden after the move.
        const bool visible = view->isVisibleTo(view->parentWidget());
        view->setParent(panel);
        view->setGeometry(panel->rect());
        view->setVisible(visible);
    }
}

void TF603_SubMonitor::tmr_SubmonitorTimer()
{
    // Stopped during the check so that ticks cannot overlap, and started again below only while
    // the window is visible; otherwise a tick could revive the polling after a hide.
    tmr_Submonitor.stop();
    const bool restaurant = gConfig.PosMode == QLatin1Char('4');
    const bool billOpen = DM && DM->IsSaleItemData(restaurant ? 3 : 1);
    // Only a change of state moves the page, so the player's view is not given a new parent ten
    // times a second.
    if (billOpen && piShowMode == 1) {
        ShowPage(tbs_V);
        piShowMode = 0;
    } else if (!billOpen && piShowMode == 0) {
        ShowPage(tbs_F);
        piShowMode = 1;
    }
    if (isVisible())
        tmr_Submonitor.start();
}

void TF603_SubMonitor::Advance()
{
    // Wraps at the end: with three files the index runs 0, 1, 2, 0. With one file or none it comes
    // back to 0, so a single clip repeats.
    ++fPlayIndex;
    if (fPlayIndex >= fFileList.size())
        fPlayIndex = 0;
}

void TF603_SubMonitor::PlayContents()
{
    // The folder is read anew for each clip, so files added or removed while running are taken in.
    // The index is kept and may now lie past the end, which the loop corrects to 0.
    fFileList = GetFileList(fMediaDir + QStringLiteral("*.*"), QStringLiteral("avi;wmv;mpg;swf"));
    // A file gone since the list was read is passed over, each at most once.
    for (int tries = 0; tries <= fFileList.size(); ++tries) {
        if (fFileList.isEmpty())
            break;
        if (fPlayIndex >= fFileList.size())
            fPlayIndex = 0;
        const QString file = fFileList.at(fPlayIndex);
        if (!QFileInfo::exists(file)) {
            Advance();
            continue;
        }
        if (QFileInfo(file).suffix().toLower() == QLatin1String("swf")) {
            // No flash player here: the slot stays, blank.
            m_player->Stop();
            m_player->View()->hide();
            m_blank->show();
            // No player event will end this slot, so the 10 second timer does it. The branch for
            // real clips stops the timer, or it would cut the clip short.
            tmr_FlashTime.start();
        } else {
            tmr_FlashTime.stop();
            m_blank->hide();
            m_player->View()->show();
            m_player->Play(file);
        }
        return;
    }
    // Reached when the folder holds no file to play. Nothing is scheduled from here, so no clip
    // follows until PlayContents is called again.
    tmr_FlashTime.stop();
    m_player->Stop();
    m_player->View()->hide();
}

void TF603_SubMonitor::tmr_FlashTimeTimer()
{
    // Makes the timer fire once per slot; PlayContents starts it again if the next file is a
    // ".swf" too.
    tmr_FlashTime.stop();
    Advance();
    PlayContents();
}

void TF603_SubMonitor::ClipEnded()
{
    Advance();
    PlayContents();
}

void TF603_SubMonitor::NoVideo()
{
    m_player->Stop();
    Advance();
    PlayContents();
}

void TF603_SubMonitor::tmrClockTimer()
{
    // Stopped first so that no tick arrives while a slow lookup runs; the next minute is counted
    // from its end.
    tmrClock.stop();
    // The count starts at 0, so the first call reaches -1 and looks up at once. Later calls only
    // count down from 60 until it falls below zero again.
    if (--fWeatherUpdateCount < 0) {
        fWeatherUpdateCount = 60;
        // Emptied before the lookup, so what it does not fill in shows blank instead of keeping
        // old values.
        fWeatherIndex = 0;
        fWeatherTemperC.clear();
        fWeatherHumidity.clear();
        fWeatherCondition.clear();
        fWeatherWind.clear();
        if (WeatherLookup)
            WeatherLookup(fWeatherProvider, fWeatherLocation, fWeatherIndex, fWeatherWind, fWeatherCondition,
                          fWeatherHumidity, fWeatherTemperC);
        lblCondition->setText(fWeatherCondition);
        lblTemperC->setText(fWeatherTemperC.isEmpty() ? QString() : fWeatherTemperC + QStringLiteral("℃"));
        lblHumidity->setText(fWeatherHumidity.trimmed());
        imgWeather->setPixmap(WeatherIcon(fWeatherIndex));
    }
    tmrClock.start();
}

void TF603_SubMonitor::btnApplyTextClick()
{
    if (!DM)
        return;
    Rt_Marquee->Items().LoadFromStrings(LoadDisplayNotices(*DM), msHTML);
}
