#pragma once
// The online-check thread: every 5 seconds it has the interface thread run one
// online check (TThreadTime::timechk) and waits until it has run, so that all
// data-module work stays on the interface thread.
//
// The check ends with the sale screen's online icons: the sale screen installs
// gShowOnlineState (online: the online icon shows and the offline icon hides,
// offline the reverse); the core shows no window itself.
#include <QObject>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

extern std::function<void(bool online)> gShowOnlineState;

class TThreadTime : public QThread {
public:
    // Made on the interface thread, which then runs the checks.
    explicit TThreadTime(std::chrono::milliseconds interval = std::chrono::milliseconds(5000));
    // Stops the thread first.
    ~TThreadTime() override;

    // One online check on the calling (interface) thread: GetIntyn, then,
    // when that found the terminal online, GetSEVer_yn; then the icons by
    // gConfig.CnChkSerIn. Does nothing without DM. Never throws.
    void timechk();

    // Ends the loop and waits for the thread: at once, also while it sleeps
    // or waits for a check. Call on the interface thread. The original never
    // stops its thread; shut-down and tests need to.
    void Stop();

protected:
    void run() override;

private:
    bool Stopping();

    QObject interface_;   // lives on the interface thread: the checks are run there
    const std::chrono::milliseconds interval_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
};

// The running thread, made by ThreadTime.
extern TThreadTime* gTimeCheck;

// Makes and starts gTimeCheck (once; later calls do nothing). Call on the
// interface thread.
void ThreadTime();
// Stops and frees gTimeCheck, when there is one. Runs by itself when the
// application object goes; shut-down calls it before the data modules go.
void StopThreadTime();
