/*
 * Repeats an online check at a fixed interval. The worker thread only keeps the time; the check
 * itself is queued to the thread that made the object, and the worker blocks until it is done. A
 * stop flag under a mutex ends the loop, and a condition variable cuts the pause short.
 */
#include "shell/ThreadTime.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>

#include <exception>

std::function<void(bool online)> gShowOnlineState;
TThreadTime* gTimeCheck = nullptr;

TThreadTime::TThreadTime(std::chrono::milliseconds interval) : interval_(interval) {}

TThreadTime::~TThreadTime()
{
    Stop();
}

void TThreadTime::timechk()
{
    try {
        if (!DM)
            return;
        if (DM->GetIntyn())
            DM->GetSEVer_yn();
        if (gShowOnlineState)
            gShowOnlineState(gConfig.CnChkSerIn);
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TThreadTime.timechk Error:") + QString::fromUtf8(e.what()));
    } catch (...) {
        UpdateLog(QStringLiteral("TThreadTime.timechk Error:unknown"));
    }
}

bool TThreadTime::Stopping()
{
    std::lock_guard lock(mutex_);
    return stop_;
}

void TThreadTime::run()
{
    while (!Stopping()) {
        QMetaObject::invokeMethod(
            &interface_,
            [this] {
                // Asked again because the stop may have come while this call was waiting in the
                // queue.
                if (!Stopping())
                    timechk();
            },
            Qt::BlockingQueuedConnection);
        std::unique_lock lock(mutex_);
        // The flag is tested before sleeping, so a stop set just before is not missed. The
        // interval counts from the end of a check.
        wake_.wait_for(lock, interval_, [this] { return stop_; });
    }
}

void TThreadTime::Stop()
{
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    // The thread may be waiting for this (the interface) thread to run a
    // check: hand it over here; it sees the stop and returns at once.
    while (!wait(10))
        QCoreApplication::sendPostedEvents(&interface_, QEvent::MetaCall);
}

void ThreadTime()
{
    if (gTimeCheck)
        return;
    // Stays set after a stop, so starting again does not register the routine twice.
    static bool cleanupAdded = false;
    if (!cleanupAdded) {
        qAddPostRoutine(StopThreadTime);
        cleanupAdded = true;
    }
    gTimeCheck = new TThreadTime;
    gTimeCheck->start();
}

void StopThreadTime()
{
    delete gTimeCheck;   // stops it
    gTimeCheck = nullptr;
}
