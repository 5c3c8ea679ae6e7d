#pragma once
// The updater window of the online start: five stage lines, the download and
// unpacking bars and a cancel button. Shown modally; its timer's first tick
// runs the update (TUpdateRun) and the window closes itself when done.
#include "updates/Updater.h"

#include <QDialog>
#include <QElapsedTimer>

#include <array>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class TF002_Updater : public QDialog, public IUpdateView {
    Q_OBJECT
public:
    explicit TF002_Updater(QWidget* parent = nullptr);
    ~TF002_Updater() override;

    QProgressBar* rbp_Down_State;
    QProgressBar* rbp_Bzip_State;
    QPushButton* btn_Cancel;
    QTimer* Timer1;
    std::array<QLabel*, 5> lb_Stage{};
    bool FTerminate = false;

    // IUpdateView
    void StageStarted(int stage) override;
    void StageDone(int stage) override;
    void DownloadProgress(qint64 received, qint64 total) override;
    void UnpackProgress(qint64 position, qint64 size) override;
    bool Cancelled() const override { return FTerminate; }

    // The stage lines' states, for the painting: 0 waiting, 1 running, 2 done.
    int StageState(int stage) const { return stages_[size_t(stage - 1)]; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Timer1Timer();
    void AskCancel();
    void CloseAfter(bool cancelled);
    void Refresh();

    static constexpr qint64 kRepaintMs = 40;
    enum class Bar { None, Download, Unpack };

    TUpdateRun run_;
    std::array<int, 5> stages_{};
    Bar bar_ = Bar::None;
    int percent_ = 0;
    QElapsedTimer shown_;   // since the last paint
};

// Installs the window as the one TCM::Update_Check shows.
void InstallUpdaterScreen();
