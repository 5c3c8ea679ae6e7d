#pragma once
// The process's peak resident memory (VmHWM), for the "peak_bytes" counter
// of the benchmarks that measure what a till holds at its busiest.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QString>

namespace bench {

// Starts a new peak from the memory resident now (the kernel's "5" to
// clear_refs); where that is not allowed the peak stays the process's.
inline void ResetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// VmHWM in bytes of this process, or of the process pid (a till the
// benchmark started); 0 where /proc does not tell.
inline double PeakMemoryBytes(qint64 pid = 0)
{
    QFile status(pid > 0 ? QStringLiteral("/proc/%1/status").arg(pid) : QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (QByteArray line; !(line = status.readLine()).isEmpty();) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() * 1024;
    }
    return 0;
}

inline void ReportPeakMemory(benchmark::State& state)
{
    state.counters["peak_bytes"] = benchmark::Counter(PeakMemoryBytes(), benchmark::Counter::kDefaults,
                                                      benchmark::Counter::kIs1024);
}

} // namespace bench
