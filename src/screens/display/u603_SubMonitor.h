#pragma once
// The customer display: a borderless window on the customer's monitor. While
// a bill is served it shows the bill page (lines, totals, the member's
// points, the logo, a media clip, the weather and the notice marquee); with
// no bill it plays the store's media files full screen in a loop. It reads
// the in-memory sale tables of DM through data controls and never writes
// them; it takes no input.
//
// Only the pages of the layout chosen by SubDispRes are built ("0" 800x480,
// "1" 800x600, "2" 1024x768): a bill page and a media page. One player plays
// the clips and its picture moves to the page showing. There is no flash
// player: a ".swf" file keeps its 10-second slot with a blank media area.
#include "controls/display/MediaPlayer.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class TRealTimeMarquee;
class TTavroDBEdit;
class TTavroGrid;

class TF603_SubMonitor : public QWidget {
    Q_OBJECT
public:
    // player: the clips' player; none: Qt Multimedia.
    explicit TF603_SubMonitor(QWidget* parent = nullptr, std::unique_ptr<TMediaPlayer> player = {});
    ~TF603_SubMonitor() override;

    // The weather lookup (GetGoogleWeather's form); tests answer it.
    using TWeatherLookup = std::function<bool(const QString& url, const QString& location, qint16& index,
                                              QString& wind, QString& condition, QString& humidity,
                                              QString& temperC)>;
    TWeatherLookup WeatherLookup;

    // Files of APath's folder matching its pattern ("dir/*.*"), by name, kept
    // when their extension is one of AFilters ("avi;wmv;mpg;swf"; empty: all).
    static QStringList GetFileList(const QString& APath, const QString& AFilters);

    int piShowMode = 0;   // 0 bill page showing, 1 media page showing
    QStringList fFileList;
    QString fMediaDir;
    int fPlayIndex = 0;
    QString fWeatherProvider;
    QString fWeatherLocation;
    int fWeatherUpdateCount = 0;
    qint16 fWeatherIndex = 0;
    QString fWeatherTemperC, fWeatherHumidity, fWeatherCondition, fWeatherWind;

    QStackedWidget* pgc_SubMonitor = nullptr;
    QWidget* tbs_V = nullptr;   // the bill page
    QWidget* tbs_F = nullptr;   // the media page
    QWidget* pnl_L = nullptr;   // logo
    QWidget* pnl_R = nullptr;   // media area of the bill page
    QWidget* pnl_F = nullptr;   // media area of the media page
    QWidget* pnl_Member = nullptr;
    QLabel* imgLogo = nullptr;
    QLabel* imgWeather = nullptr;
    QLabel* lblCondition = nullptr;
    QLabel* lblTemperC = nullptr;
    QLabel* lblHumidity = nullptr;
    TRealTimeMarquee* Rt_Marquee = nullptr;
    TTavroGrid* tgd_Bill = nullptr;
    TTavroDBEdit* edt_CustName = nullptr;
    QTimer tmr_Submonitor;
    QTimer tmr_FlashTime;
    QTimer tmrClock;

    void tmr_SubmonitorTimer();
    void tmr_FlashTimeTimer();
    void tmrClockTimer();
    void btnApplyTextClick();
    void PlayContents();
    void ClipEnded();     // the player reached the end of a clip
    void NoVideo();       // the player could not play it
    TMediaPlayer& Player() { return *m_player; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void BuildPages();
    QWidget* BuildBillPage(const QSize& size);
    QWidget* BuildMediaPage(const QSize& size);
    void BuildTotals(QWidget* panel, const QRect& area);
    void BuildMember(QWidget* panel, const QRect& area);
    void BindTables();
    void FormShow();
    void Advance();
    void ShowPage(QWidget* page);
    void PutPlayerOn(QWidget* panel);
    void ShowLogo();

    std::unique_ptr<TMediaPlayer> m_player;
    QWidget* m_blank = nullptr;   // what a ".swf" slot shows
    bool m_shown = false;
    char m_layout = '2';
};
