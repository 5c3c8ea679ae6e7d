/*
 * Shows a local video on a widget and passes the end or the failure of a clip on to the callbacks
 * of TMediaPlayer. The outcome of Play comes through the player's signals, so a caller sets
 * OnEnded and OnNoVideo beforehand to hear of it.
 */
#include "controls/display/MediaPlayer.h"

#include <QMediaPlayer>
#include <QUrl>
#include <QVideoWidget>

namespace {

class TQtMediaPlayer : public TMediaPlayer {
public:
    explicit TQtMediaPlayer(QWidget* parent) : m_view(new QVideoWidget(parent)), m_player(m_view)
    {
        m_view->setAspectRatioMode(Qt::IgnoreAspectRatio);
        // Clicks go through to the widget underneath.
        m_view->setAttribute(Qt::WA_TransparentForMouseEvents);
        // No audio output is set: the display plays without sound.
        m_player.setVideoOutput(m_view);
        QObject::connect(&m_player, &QMediaPlayer::mediaStatusChanged, m_view,
                         [this](QMediaPlayer::MediaStatus status) {
                             if (status == QMediaPlayer::EndOfMedia && OnEnded)
                                 OnEnded();
                             else if (status == QMediaPlayer::InvalidMedia && OnNoVideo)
                                 OnNoVideo();
                         });
        // A failing clip can report through this signal and as InvalidMedia, so OnNoVideo may be
        // called more than once for it.
        QObject::connect(&m_player, &QMediaPlayer::errorOccurred, m_view,
                         [this](QMediaPlayer::Error error, const QString&) {
                             if (error != QMediaPlayer::NoError && OnNoVideo)
                                 OnNoVideo();
                         });
    }

    QWidget* View() override { return m_view; }

    void Play(const QString& path) override
    {
        m_player.stop();
        m_player.setSource(QUrl::fromLocalFile(path));
        m_player.play();
    }

    void Stop() override
    {
        m_player.stop();
        // stop() alone keeps the clip loaded; an empty source lets go of it.
        m_player.setSource(QUrl());
    }

private:
    // Has to stay declared before m_player, which is constructed with it.
    QVideoWidget* m_view;
    QMediaPlayer m_player;
};

} // namespace

std::unique_ptr<TMediaPlayer> NewQtMediaPlayer(QWidget* parent)
{
    return std::make_unique<TQtMediaPlayer>(parent);
}
