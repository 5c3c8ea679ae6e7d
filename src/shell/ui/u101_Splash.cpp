/*
 * Paints a borderless start-up window and shows how far the start has come. The constructor builds
 * and centres it, ShowProgress changes the bar and text, paintEvent draws the gradient and titles
 * beneath them, and the mouse handlers drag the window.
 */
#include "shell/ui/u101_Splash.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>

TF101_Splash* F101_Splash = nullptr;

namespace {
constexpr int kWidth = 502;
constexpr int kHeight = 402;
// Leaves one pixel of the black background on each side as a frame: 1 + 500 + 1 = 502 wide.
const QRect kPicture(1, 1, 500, 400);
}

TF101_Splash::TF101_Splash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("F101_Splash"));
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);

    lbStatus = new QLabel(this);
    lbStatus->setObjectName(QStringLiteral("lbStatus"));
    lbStatus->setGeometry(30, 318, 442, 24);
    lbStatus->setStyleSheet(QStringLiteral("color: white; font-size: 14px;"));

    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setGeometry(30, 348, 442, 18);
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
    ProgressBar->setStyleSheet(QStringLiteral(
        "QProgressBar { border: 1px solid #5a6b85; border-radius: 4px; background: #1b2230; }"
        "QProgressBar::chunk { border-radius: 3px; background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
        " stop:0 #2f80ed, stop:1 #56ccf2); }"));

    // Without a screen the position is left alone. On 1920 by 1080 the centre (959, 539) less
    // (250, 200) gives (709, 339).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TF101_Splash::ShowProgress(const QString& AsMessage, int AiPosition)
{
    // The bar ignores values outside 0 to 100; the text still changes.
    ProgressBar->setValue(AiPosition);
    lbStatus->setText(AsMessage);
    // Lets the repaint happen now, before the caller goes on with its next step; other queued
    // events are handled here as well.
    QCoreApplication::processEvents();
}

void TF101_Splash::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(kPicture.topLeft(), kPicture.bottomLeft());
    sky.setColorAt(0, QColor(0x1e, 0x3c, 0x72));
    sky.setColorAt(1, QColor(0x0b, 0x12, 0x20));
    p.fillRect(kPicture, sky);

    QFont title = font();
    title.setPixelSize(44);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(kPicture.left(), 110, kPicture.width(), 60), Qt::AlignCenter, QStringLiteral("Kelvane POS"));

    QFont sub = font();
    sub.setPixelSize(16);
    p.setFont(sub);
    p.setPen(QColor(0xb8, 0xc7, 0xe0));
    p.drawText(QRect(kPicture.left(), 172, kPicture.width(), 30), Qt::AlignCenter,
               QStringLiteral("음식점 · 카페 · 베이커리 POS"));
}

void TF101_Splash::mousePressEvent(QMouseEvent* e)
{
    // Pressing at (300, 200) with the window at (100, 50) keeps (200, 150); the move subtracts it,
    // so the grabbed point stays under the cursor.
    dragOffset_ = e->globalPosition().toPoint() - frameGeometry().topLeft();
}

void TF101_Splash::mouseMoveEvent(QMouseEvent* e)
{
    if (e->buttons() & Qt::LeftButton)
        move(e->globalPosition().toPoint() - dragOffset_);
}
