/*
 * Shows how far a long operation has come, on a main bar and a detail bar that are linked.
 * SetBigPos stores where the main bar stands and how much of it the next detail step covers, and
 * SetSmlPos then moves both bars from those two fields. Showing the window wipes texts and
 * positions, so a caller shows it first, then gives the captions with their maxima, then the
 * positions.
 */
#include "shell/ui/u402_StateDlg.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <algorithm>

#include "shell/ui/u401_Dialog.h"

TF402_StateDlg* F402_StateDlg = nullptr;

namespace {

const QString kFontFamily = QStringLiteral("NanumGothic");

QLabel* MakeLabel(QWidget* parent, const QString& name, const QRect& geometry, int pointSize)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setGeometry(geometry);
    l->setFont(QFont(kFontFamily, pointSize, QFont::Bold));
    return l;
}

QProgressBar* MakeBar(QWidget* parent, const QString& name, const QRect& geometry)
{
    auto* b = new QProgressBar(parent);
    b->setObjectName(name);
    b->setGeometry(geometry);
    b->setRange(0, 100);
    b->setValue(0);
    b->setAlignment(Qt::AlignCenter);
    b->setStyleSheet(QStringLiteral(
        "QProgressBar { border: 1px solid #8a97ab; border-radius: 6px; background: white; }"
        "QProgressBar::chunk { border-radius: 5px; background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
        " stop:0 #5b8fd6, stop:1 #2f6db5); }"));
    return b;
}

// A bar ignores a value outside its range; a full step shows a full bar instead.
void SetBarValue(QProgressBar* bar, qint64 value)
{
    // Clamping in 64 bits before the cast keeps a large sum from wrapping in int; with the range 0
    // to 100, a value of 130 becomes 100.
    bar->setValue(int(std::clamp<qint64>(value, bar->minimum(), bar->maximum())));
}

// Clicks are handled here too, so btn_Close can hide the window in the middle of an operation. The
// setters call this last, when their fields and bars are already up to date.
void LetInterfaceRun()
{
    QCoreApplication::processEvents();
}

} // namespace

TF402_StateDlg::TF402_StateDlg(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TF402_StateDlg"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(509, 410);
    setFont(QFont(kFontFamily, 12));

    img_Title = new TDialogTitle(this);
    img_Title->setObjectName(QStringLiteral("img_Title"));
    img_Title->setGeometry(0, 0, 509, 48);

    lb_Title = MakeLabel(img_Title, QStringLiteral("lb_Title"), QRect(20, 0, 469, 48), 15);
    QPalette title = lb_Title->palette();
    title.setColor(QPalette::WindowText, QColor(0x1f, 0x33, 0x50));
    lb_Title->setPalette(title);

    lb_BigName = MakeLabel(this, QStringLiteral("lb_BigName"), QRect(30, 80, 449, 30), 13);
    rbp_Big = MakeBar(this, QStringLiteral("rbp_Big"), QRect(30, 114, 449, 36));
    lb_SmlName = MakeLabel(this, QStringLiteral("lb_SmlName"), QRect(30, 184, 449, 30), 12);
    rbp_Sml = MakeBar(this, QStringLiteral("rbp_Sml"), QRect(30, 218, 449, 36));

    btn_Close = MakeDialogButton(this, QStringLiteral("btn_Close"), 605, QColor(0x7d, 0x87, 0x96));
    btn_Close->setText(QStringLiteral("닫기"));
    btn_Close->move((509 - 135) / 2, 340);
    connect(btn_Close, &QPushButton::clicked, this, &QWidget::hide);
}

TF402_StateDlg::~TF402_StateDlg()
{
    // Only the instance that the global points to clears it; destroying another one leaves the
    // pointer alone.
    if (F402_StateDlg == this)
        F402_StateDlg = nullptr;
}

void TF402_StateDlg::SetTitle(const QString& asStr)
{
    lb_Title->setText(asStr);
    LetInterfaceRun();
}

void TF402_StateDlg::SetBigStat(const QString& asStr, int aiBigMax)
{
    lb_BigName->setText(asStr);
    // QProgressBar resets itself when its value falls outside the new range, so the position has
    // to be set after the maximum.
    rbp_Big->setMaximum(aiBigMax);
    LetInterfaceRun();
}

void TF402_StateDlg::SetBigPos(int aiCurrPos, int aiRange)
{
    piBigPos = aiCurrPos;
    piRange = aiRange;
    SetBarValue(rbp_Big, aiCurrPos);
    LetInterfaceRun();
}

void TF402_StateDlg::SetSmlStat(const QString& asStr, int aiSmlMax)
{
    lb_SmlName->setText(asStr);
    rbp_Sml->setMaximum(aiSmlMax);
    LetInterfaceRun();
}

void TF402_StateDlg::SetSmlPos(int aiCurrPos)
{
    SetBarValue(rbp_Sml, aiCurrPos);
    const int smlMax = rbp_Sml->maximum();
    // With piBigPos 3, piRange 2 and a detail maximum of 50, position 25 gives 2 * 25 / 50 = 1 and
    // the main bar goes to 4; position 24 gives 0 and it stays at 3. The product is taken in 64
    // bits, and a maximum of 0 must not reach the division.
    const qint64 step = smlMax == 0 ? 0 : qint64(piRange) * aiCurrPos / smlMax;
    SetBarValue(rbp_Big, piBigPos + step);
    LetInterfaceRun();
}

void TF402_StateDlg::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A spontaneous event comes from the window system, for example on restoring the window;
    // clearing then would wipe the progress of a running operation.
    if (event->spontaneous())
        return;
    raise();
    lb_Title->clear();
    lb_BigName->clear();
    lb_SmlName->clear();
    rbp_Big->setValue(rbp_Big->minimum());
    rbp_Sml->setValue(rbp_Sml->minimum());
    // Laid out for a 1024 x 768 screen: centred, or just above the message dialog.
    const int top = F401_Dialog && F401_Dialog->isVisible() ? F401_Dialog->y() - height() : 384 - height() / 2;
    // Left is 512 - 254 = 258; without the message dialog, top is 384 - 205 = 179.
    move(512 - width() / 2, top);
}

void TF402_StateDlg::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient back(0, 0, 0, height());
    back.setColorAt(0, QColor(0xf6, 0xf8, 0xfb));
    back.setColorAt(1, QColor(0xe3, 0xe9, 0xf1));
    p.fillRect(rect(), back);
    p.setPen(QColor(0x29, 0x3f, 0x5c));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
