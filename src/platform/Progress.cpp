/*
 * Keeps one unsynchronised process-wide pointer, read afresh by each Progress() call, with a
 * silent object as fallback.
 */
#include "platform/Progress.h"

namespace {

class SilentProgress : public IProgress {
public:
    void Show() override {}
    void Hide() override {}
    void SetTitle(const QString&) override {}
    void SetBigStat(const QString&, int) override {}
    void SetBigPos(int, int) override {}
    void SetSmlStat(const QString&, int) override {}
    void SetSmlPos(int) override {}
};

SilentProgress gSilent;
IProgress* gInstalled = nullptr;

} // namespace

IProgress& Progress()
{
    return gInstalled ? *gInstalled : gSilent;
}

void InstallProgress(IProgress* progress)
{
    // The earlier window is not deleted; pass nullptr before destroying the installed one, or
    // Progress() dereferences a dangling pointer.
    gInstalled = progress;
}
