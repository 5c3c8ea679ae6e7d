#pragma once
// A progress window for tests: records every call as one line of text
// ("SetBigStat 공통코드 읽는중... 100", "SetBigPos 1 4", ...) and lets a test
// act when a main step's text shows or the detail line moves. Installed
// while it lives.
#include "platform/Progress.h"

#include <QStringList>

#include <functional>

class ProgressRecorder : public IProgress {
public:
    ProgressRecorder() { InstallProgress(this); }
    ~ProgressRecorder() override { InstallProgress(nullptr); }
    ProgressRecorder(const ProgressRecorder&) = delete;
    ProgressRecorder& operator=(const ProgressRecorder&) = delete;

    void Show() override { calls << QStringLiteral("Show"); }
    void Hide() override { calls << QStringLiteral("Hide"); }
    void SetTitle(const QString& asStr) override { calls << QStringLiteral("SetTitle ") + asStr; }
    void SetBigStat(const QString& asStr, int aiBigMax) override
    {
        calls << QStringLiteral("SetBigStat %1 %2").arg(asStr).arg(aiBigMax);
        if (onBigStat)
            onBigStat(asStr);
    }
    void SetBigPos(int aiCurrPos, int aiRange) override
    {
        calls << QStringLiteral("SetBigPos %1 %2").arg(aiCurrPos).arg(aiRange);
    }
    void SetSmlStat(const QString& asStr, int aiSmlMax) override
    {
        calls << QStringLiteral("SetSmlStat %1 %2").arg(asStr).arg(aiSmlMax);
    }
    void SetSmlPos(int aiCurrPos) override
    {
        calls << QStringLiteral("SetSmlPos %1").arg(aiCurrPos);
        if (onSmlPos)
            onSmlPos(aiCurrPos);
    }

    // The calls whose text starts with one of the prefixes, in order.
    QStringList Only(const QStringList& prefixes) const
    {
        QStringList out;
        for (const QString& c : calls)
            for (const QString& p : prefixes)
                if (c.startsWith(p)) {
                    out << c;
                    break;
                }
        return out;
    }

    QStringList calls;
    std::function<void(const QString&)> onBigStat;
    std::function<void(int)> onSmlPos;
};
