#pragma once
// What the customer display needs of a video player: play a file stretched
// over its view without sound, stop it, and say when a clip has ended or
// cannot be shown. The Qt Multimedia player is the real one; tests put a
// fake in its place.
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class TMediaPlayer {
public:
    virtual ~TMediaPlayer() = default;
    virtual QWidget* View() = 0;   // the surface the picture is drawn on
    virtual void Play(const QString& path) = 0;   // stops what plays, opens and runs path
    virtual void Stop() = 0;                      // stops and closes
    std::function<void()> OnEnded;     // a clip ran to its end
    std::function<void()> OnNoVideo;   // a clip could not be played
};

// Qt Multimedia (GStreamer): muted, the picture stretched to the view.
std::unique_ptr<TMediaPlayer> NewQtMediaPlayer(QWidget* parent);
