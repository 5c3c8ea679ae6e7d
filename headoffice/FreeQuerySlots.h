#pragma once
// The workers free queries may take at once, shared out so that one terminal
// keeping many free queries going holds only its share: the others' free
// queries (a terminal loads its masters with them) still find a slot.
#include <QHash>
#include <QString>

#include <condition_variable>
#include <mutex>

class FreeQuerySlots {
public:
    // count slots in all; a terminal holds at most perTerminal of them.
    FreeQuerySlots(int count, int perTerminal);

    // A slot held until destroyed; waits for one.
    class Held {
    public:
        Held(FreeQuerySlots& owner, QString terminal);
        ~Held();
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;

    private:
        FreeQuerySlots& owner_;
        QString terminal_;
    };

private:
    const int size_;
    const int perTerminal_;
    int used_ = 0;
    QHash<QString, int> byTerminal_;
    std::mutex mutex_;
    std::condition_variable freed_;
};
