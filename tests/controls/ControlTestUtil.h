#pragma once
// Helpers of the control tests: a shown host window, a paint counter, an
// event recorder, a fixed clock, pixel reading and touch taps.
#include "controls/TouchControl.h"
#include "platform/SystemClock.h"

#include <QCoreApplication>
#include <QImage>
#include <QPointingDevice>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <memory>

namespace ctl {

// A top-level window for the controls under test, shown (offscreen).
struct Host {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    explicit Host(QSize size = {400, 300})
    {
        window->resize(size);
        window->show();
        [[maybe_unused]] bool exposed = QTest::qWaitForWindowExposed(window.get());
    }
    QWidget* get() const { return window.get(); }
};

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* w) : widget(w) { w->installEventFilter(this); }
    // Lets pending repaints happen, then starts counting from 0.
    void reset()
    {
        settle();
        count = 0;
    }
    // Lets pending repaints happen and tells how many there were.
    int settled()
    {
        settle();
        return count;
    }
    int count = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == widget && e->type() == QEvent::Paint)
            ++count;
        return false;
    }

private:
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    QWidget* widget;
};

// Records the events of a control as texts ("down 10,20", "click", "up").
struct EventTrail {
    QStringList items;
    void attach(TTouchControl* c)
    {
        c->OnMouseDown = [this](TTouchControl*, Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
            items << QStringLiteral("down %1 %2,%3").arg(b == Qt::LeftButton ? "L" : "R").arg(x).arg(y);
        };
        c->OnClick = [this](TTouchControl*) { items << QStringLiteral("click"); };
        c->OnMouseUp = [this](TTouchControl*, Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
            items << QStringLiteral("up %1 %2,%3").arg(b == Qt::LeftButton ? "L" : "R").arg(x).arg(y);
        };
    }
};

class FixedClock : public SystemClock {
public:
    explicit FixedClock(QDateTime t) : time(std::move(t)) { InstallClock(this); }
    ~FixedClock() override { InstallClock(nullptr); }
    QDateTime now() const override { return time; }
    bool set(const QDateTime&) override { return false; }
    QDateTime time;
};

inline QImage shot(QWidget* w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The smallest rectangle holding every pixel of `colour` inside `area`
// (the whole image when empty); an empty rectangle when there is none.
inline QRect inkBox(const QImage& img, const QColor& colour, QRect area = {})
{
    if (area.isEmpty())
        area = img.rect();
    area &= img.rect();
    const QRgb want = colour.rgb();
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (img.pixel(x, y) == want)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Pixels tinted by a text of a pure red, green or blue `colour` drawn on a
// light background, smoothed edges included, inside `area`.
inline QRect tintBox(const QImage& img, const QColor& colour, QRect area = {})
{
    if (area.isEmpty())
        area = img.rect();
    area &= img.rect();
    const int want = colour.red() > 0 ? 0 : colour.green() > 0 ? 1 : 2;
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            const int ch[3] = {c.red(), c.green(), c.blue()};
            const int others = std::max(ch[(want + 1) % 3], ch[(want + 2) % 3]);
            if (ch[want] - others >= 40)
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

// Pixels that are not `background` inside `area`, as a bounding rectangle.
inline QRect nonBackgroundBox(const QImage& img, const QColor& background, QRect area)
{
    area &= img.rect();
    const QRgb bg = background.rgb();
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (img.pixel(x, y) != bg)
                box |= QRect(x, y, 1, 1);
    return box;
}

inline QPointingDevice* touchScreen()
{
    static QPointingDevice* device = QTest::createTouchDevice();
    return device;
}

// One finger down and up at `pos` of `w` (a shown widget).
inline void touchTap(QWidget* w, QPoint pos)
{
    QTest::touchEvent(w, touchScreen()).press(0, pos, w);
    QTest::touchEvent(w, touchScreen()).release(0, pos, w);
}

} // namespace ctl
