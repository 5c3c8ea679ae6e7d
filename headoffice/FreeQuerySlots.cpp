/*
 * Holders are counted in total and per terminal under one mutex; construction waits until both
 * counts are below their limits.
 */
#include "FreeQuerySlots.h"

#include <algorithm>

FreeQuerySlots::FreeQuerySlots(int count, int perTerminal)
    : size_(std::max(1, count)), perTerminal_(std::clamp(perTerminal, 1, std::max(1, count)))
{
}

FreeQuerySlots::Held::Held(FreeQuerySlots& owner, QString terminal) : owner_(owner), terminal_(std::move(terminal))
{
    std::unique_lock lock(owner_.mutex_);
    owner_.freed_.wait(lock, [this] {
        return owner_.used_ < owner_.size_ && owner_.byTerminal_.value(terminal_) < owner_.perTerminal_;
    });
    ++owner_.used_;
    ++owner_.byTerminal_[terminal_];
}

FreeQuerySlots::Held::~Held()
{
    std::lock_guard lock(owner_.mutex_);
    --owner_.used_;
    if (--owner_.byTerminal_[terminal_] == 0)
        owner_.byTerminal_.remove(terminal_);
    // Wakes all: a single woken waiter might belong to a terminal still at its share, and the slot
    // would stay idle.
    owner_.freed_.notify_all();
}
