#pragma once
// The progress window as the core sees it. Long core operations (the master
// data load and its loaders) report their steps here; the start-up installs
// the real window (TF402_StateDlg), tests install a recorder. With nothing
// installed every call does nothing.
#include <QString>

class IProgress {
public:
    virtual ~IProgress() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void SetTitle(const QString& asStr) = 0;
    virtual void SetBigStat(const QString& asStr, int aiBigMax) = 0;
    virtual void SetBigPos(int aiCurrPos, int aiRange) = 0;
    virtual void SetSmlStat(const QString& asStr, int aiSmlMax) = 0;
    virtual void SetSmlPos(int aiCurrPos) = 0;
};

// The window in use; a do-nothing one when none is installed. Never null.
IProgress& Progress();
// Installs (or with nullptr removes) the window; the caller keeps ownership.
void InstallProgress(IProgress* progress);
