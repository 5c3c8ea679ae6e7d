/*
 * Funnels mouse and touch events into two private steps, press and release, which call the derived
 * control's MouseDown, Click and MouseUp. clickButton_ carries the pressed button from press to
 * release, and touchId_ names the followed finger between touch events. Both are reset, and
 * PressAbandoned is called, when a touch is cancelled or the control becomes disabled. Handlers
 * assigned by screens run through Guarded, so an exception ends as a log line in HandlerFailed.
 */
#include "controls/TouchControl.h"

#include "platform/Log.h"

#include <QMouseEvent>
#include <QPointer>
#include <QTouchEvent>


TTouchControl::TTouchControl(QWidget* parent, QSize initialSize) : QWidget(parent)
{
    resize(initialSize);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_AcceptTouchEvents);
}

QColor TTouchControl::FontColor() const
{
    // A disabled control keeps its text colour, as the face tells its state.
    return palette().color(QPalette::Active, QPalette::WindowText);
}

void TTouchControl::SetFontColor(TColor c)
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, ToQColor(c));
    setPalette(pal);
    update();
}

void TTouchControl::MouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, QPoint) {}

void TTouchControl::Click()
{
    RaiseNotify(OnClick, "OnClick");
}

void TTouchControl::PressAbandoned() {}

void TTouchControl::HandlerFailed(const char* name, const QString& message)
{
    UpdateLog(QStringLiteral("%1.%2 Error:%3")
                  .arg(QLatin1String(metaObject()->className()), QLatin1String(name), message));
}

void TTouchControl::RaiseNotify(const TNotifyEvent& event, const char* name)
{
    if (event)
        Guarded(name, [&] { event(this); });
}

void TTouchControl::RaiseMouse(const TMouseEvent& event, const char* name, Qt::MouseButton button,
                               Qt::KeyboardModifiers shift, QPoint pos)
{
    if (event)
        Guarded(name, [&] { event(this, button, shift, pos.x(), pos.y()); });
}

void TTouchControl::press(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos)
{
    if (!isEnabled())
        return;
    // Stored before MouseDown runs: if a handler there disables the control, changeEvent clears it
    // again.
    clickButton_ = button;
    MouseDown(button, shift, pos);
}

void TTouchControl::release(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos)
{
    if (!isEnabled())
        return;
    // Press and release must both be the left button. A right press in between overwrites
    // clickButton_, so the later left release reaches MouseUp without a click.
    const bool clicked = button == Qt::LeftButton && clickButton_ == Qt::LeftButton && rect().contains(pos);
    clickButton_ = Qt::NoButton;
    if (clicked) {
        // A click handler may close the window that owns this control.
        QPointer<TTouchControl> self(this);
        Click();
        if (!self)
            return;
        // MouseUp must not run on a control that the click disabled. changeEvent has then usually
        // called PressAbandoned already, so overrides must bear a second call.
        if (!isEnabled()) {
            PressAbandoned();
            return;
        }
    }
    MouseUp(button, shift, pos);
}

void TTouchControl::mousePressEvent(QMouseEvent* event)
{
    press(event->button(), event->modifiers(), event->position().toPoint());
}

void TTouchControl::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt delivers the second press of a quick double tap as this event only.
    press(event->button(), event->modifiers(), event->position().toPoint());
}

void TTouchControl::mouseMoveEvent(QMouseEvent* event)
{
    if (isEnabled())
        MouseMove(event->buttons(), event->modifiers(), event->position().toPoint());
}

void TTouchControl::mouseReleaseEvent(QMouseEvent* event)
{
    release(event->button(), event->modifiers(), event->position().toPoint());
}

bool TTouchControl::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        break;
    case QEvent::TouchCancel:
        touchId_ = -1;
        clickButton_ = Qt::NoButton;
        PressAbandoned();
        event->accept();
        return true;
    default:
        return QWidget::event(event);
    }
    if (!isEnabled())
        return QWidget::event(event);

    auto* touch = static_cast<QTouchEvent*>(event);
    // Accepting keeps Qt from turning the touch into mouse events, which would press a second
    // time.
    event->accept();
    if (touch->points().isEmpty())
        return true;
    if (event->type() == QEvent::TouchBegin) {
        const QEventPoint& first = touch->points().first();
        touchId_ = first.id();
        press(Qt::LeftButton, touch->modifiers(), first.position().toPoint());
        return true;
    }
    for (const QEventPoint& point : touch->points()) {
        if (point.id() != touchId_)
            continue;
        if (point.state() == QEventPoint::Released) {
            // Reset before release, because Click may delete the control; no member may be touched
            // after that call.
            touchId_ = -1;
            release(Qt::LeftButton, touch->modifiers(), point.position().toPoint());
        } else {
            MouseMove(Qt::LeftButton, touch->modifiers(), point.position().toPoint());
        }
        break;
    }
    return true;
}

void TTouchControl::changeEvent(QEvent* event)
{
    // Also runs when a parent is disabled, since Qt passes the change down. A finger still down no
    // longer matches touchId_, so it is ignored until the next TouchBegin.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        clickButton_ = Qt::NoButton;
        touchId_ = -1;
        PressAbandoned();
    }
    QWidget::changeEvent(event);
}
