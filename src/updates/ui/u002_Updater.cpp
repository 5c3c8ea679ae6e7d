/*
 * Runs the update from inside a modal window and shows how far it has come. Showing the window
 * starts a timer, whose first tick calls run_.Update() and then run_.Finish(). The run reports
 * back through IUpdateView; those calls only store a stage or percentage and leave the drawing to
 * Refresh, which also lets waiting events in. So a confirmed cancel can set FTerminate while the
 * run is still at work, and the run reads it through Cancelled(). CloseAfter ends the window with
 * mrOk or mrCancel.
 */
#include "updates/ui/u002_Updater.h"

#include "platform/Log.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "controls/ModalSeam.h"
#include "shell/ui/u405_Dialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {

const char* const kStageCaptions[5] = {"업데이트 버젼 확인", "업데이트 파일 다운로드", "기존 실행파일 백업",
                                      "실행프로그램 압축 해제", "프로그램 시작 준비"};
constexpr int kStageTop = 60;
constexpr int kStageStep = 34;

// A whole of zero or less gives 0, so an empty or unknown size never divides by zero. For example
// 512 of 2048 gives 51200 / 2048 = 25.
int percentOf(qint64 part, qint64 whole)
{
    return whole > 0 ? int(std::clamp<qint64>(part * 100 / whole, 0, 100)) : 0;
}

} // namespace

TF002_Updater::TF002_Updater(QWidget* parent) : QDialog(parent), run_(gsHomeDir, *this)
{
    setObjectName(QStringLiteral("TF002_Updater"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(426, 314);
    setFont(QFont(QStringLiteral("NanumGothic"), 11));

    // Line i starts at 60 + i * 34, so the third is at 128. paintEvent uses the same constants to
    // set each dot at half the label's height.
    for (int i = 0; i < 5; ++i) {
        auto* label = new QLabel(QString::fromUtf8(kStageCaptions[i]), this);
        label->setGeometry(60, kStageTop + i * kStageStep, 300, 26);
        lb_Stage[size_t(i)] = label;
    }
    rbp_Down_State = new QProgressBar(this);
    rbp_Down_State->setGeometry(30, 236, 366, 16);
    rbp_Down_State->setTextVisible(false);
    // Takes the same place as the download bar; Refresh shows at most one of them.
    rbp_Bzip_State = new QProgressBar(this);
    rbp_Bzip_State->setGeometry(30, 236, 366, 16);
    rbp_Bzip_State->setTextVisible(false);
    btn_Cancel = new QPushButton(QStringLiteral("취 소"), this);
    btn_Cancel->setGeometry(163, 264, 100, 36);
    connect(btn_Cancel, &QPushButton::clicked, this, [this] { AskCancel(); });

    // The run starts from the event loop once the window is up; nothing to wait for.
    Timer1 = new QTimer(this);
    Timer1->setInterval(0);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

TF002_Updater::~TF002_Updater() = default;

void TF002_Updater::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CentreOnMainWindow(this);
    rbp_Down_State->setValue(0);
    rbp_Bzip_State->setValue(0);
    rbp_Down_State->hide();
    rbp_Bzip_State->hide();
    bar_ = Bar::None;
    // Makes the first Refresh paint at once instead of waiting out kRepaintMs.
    shown_.invalidate();
    Timer1->start();
}

void TF002_Updater::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(0xf2, 0xf4, 0xf8));
    p.setPen(QColor(0x29, 0x3f, 0x5c));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setFont(QFont(QStringLiteral("NanumGothic"), 14, QFont::Bold));
    p.drawText(QRect(0, 12, width(), 30), Qt::AlignCenter, QStringLiteral("프로그램 업데이트"));
    // A grey dot waits, an orange one runs, a green one is done.
    static const QColor colours[3] = {QColor(0xb8, 0xbf, 0xc9), QColor(0xf0, 0x8c, 0x1e), QColor(0x2e, 0x9e, 0x4f)};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        p.setBrush(colours[stages_[size_t(i)]]);
        p.drawEllipse(QPoint(40, kStageTop + i * kStageStep + 13), 8, 8);
    }
}

void TF002_Updater::StageStarted(int stage)
{
    stages_[size_t(stage - 1)] = 1;
    Refresh();
}

void TF002_Updater::StageDone(int stage)
{
    stages_[size_t(stage - 1)] = 2;
    Refresh();
}

void TF002_Updater::DownloadProgress(qint64 received, qint64 total)
{
    bar_ = Bar::Download;
    percent_ = percentOf(received, total);
    Refresh();
}

void TF002_Updater::UnpackProgress(qint64 position, qint64 size)
{
    bar_ = Bar::Unpack;
    percent_ = percentOf(position, size);
    Refresh();
}

// A run tells of every file; the window shows its state at most once per
// kRepaintMs (a paint costs more than a small file's fetch), and the cancel
// button is heard as often.
void TF002_Updater::Refresh()
{
    // A call that returns here loses nothing: the state is already in the fields, and the next
    // paint shows the latest.
    if (shown_.isValid() && shown_.elapsed() < kRepaintMs)
        return;
    shown_.start();
    rbp_Down_State->setVisible(bar_ == Bar::Download);
    rbp_Bzip_State->setVisible(bar_ == Bar::Unpack);
    if (bar_ == Bar::Download)
        rbp_Down_State->setValue(percent_);
    else if (bar_ == Bar::Unpack)
        rbp_Bzip_State->setValue(percent_);
    update();
    // Runs the paint asked for above and any click on cancel. The run stands still meanwhile, also
    // while AskCancel waits for its answer.
    QCoreApplication::processEvents();
}

void TF002_Updater::Timer1Timer()
{
    // Must come before the run: the timer repeats, and a tick handled inside Refresh would start a
    // second run within the first.
    Timer1->stop();
    StageStarted(1);
    const bool updated = run_.Update();
    // A cancelled run skips Finish, so the fetched archive is not unpacked.
    if (FTerminate) {
        CloseAfter(true);
        return;
    }
    run_.Finish(updated);
    // Read again, since a cancel may have been confirmed during Finish.
    CloseAfter(FTerminate);
}

void TF002_Updater::AskCancel()
{
    if (PosDialog(QStringLiteral("업데이트가 진행중입니다.\r\n강제로 종료할 경우 프로그램 실행이 불가능할수도 "
                                 "있습니다.\r\n계속하시겠습니까?"),
                  dtYesNo)
        == mrYes)
        FTerminate = true;
}

void TF002_Updater::CloseAfter(bool cancelled)
{
    // The files are put back before done() lets the caller go on.
    if (cancelled)
        run_.RestoreAfterCancel();
    done(cancelled ? mrCancel : mrOk);
}

void InstallUpdaterScreen()
{
    InstallUpdaterWindow([] {
        // A new window for each showing, so stages and FTerminate start clear.
        TF002_Updater window;
        ShowModal(&window);
        QCoreApplication::processEvents();
    });
}
