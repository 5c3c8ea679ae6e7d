#pragma once
// The progress window of long operations: a title and two labelled bars, the
// main step and the detail step whose progress also moves the main bar.
// Created once at start-up (F402_StateDlg); callers show and hide it. Every
// setter lets pending events run so the window repaints while the operation
// keeps the interface thread busy.
#include "platform/Progress.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class TDialogTitle;

class TF402_StateDlg : public QWidget, public IProgress {
    Q_OBJECT
public:
    explicit TF402_StateDlg(QWidget* parent = nullptr);
    ~TF402_StateDlg() override;

    void Show() override { show(); }
    void Hide() override { hide(); }
    void SetTitle(const QString& asStr) override;
    void SetBigStat(const QString& asStr, int aiBigMax) override;
    // Main bar := aiCurrPos; the next detail step spreads over aiRange of it.
    void SetBigPos(int aiCurrPos, int aiRange) override;
    void SetSmlStat(const QString& asStr, int aiSmlMax) override;
    // Detail bar := aiCurrPos; main bar := piBigPos + piRange * aiCurrPos / detail maximum
    // (whole part; piBigPos when the detail maximum is 0).
    void SetSmlPos(int aiCurrPos) override;

    TDialogTitle* img_Title;
    QLabel* lb_Title;
    QLabel* lb_BigName;
    QProgressBar* rbp_Big;
    QLabel* lb_SmlName;
    QProgressBar* rbp_Sml;
    QPushButton* btn_Close;   // Tag 605: hides the window

    int piBigPos = 0;   // main-bar position at the start of the current detail step
    int piRange = 0;    // part of the main bar the detail step covers

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

extern TF402_StateDlg* F402_StateDlg;
