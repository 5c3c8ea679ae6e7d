#pragma once
// Base of the own touch controls (buttons, panel, tiles): the command code
// `Tag`, the events OnClick, OnMouseDown and OnMouseUp that screens assign,
// and one input path for mouse and touch. A touch acts as the left button;
// the first finger counts, others are ignored. A quick second tap is one
// more press and release, not a double click. Events are raised only by an enabled
// control; Qt delivers nothing to a disabled one.
//
// Order of one tap: the control's press handling and OnMouseDown; on the
// release, when it lands inside the control, the click and OnClick; then the
// control's release handling and OnMouseUp.
//
// Conventions of the control headers: properties whose change shows are read
// with X() and set with SetX(); plain data that a control only stores are
// public fields. `Enabled`, `Visible` and `Font` are the widget's own; the
// font colour is FontColor (the palette's text colour, inherited like the font).
#include "controls/TouchPainting.h"

#include <QWidget>

#include <exception>
#include <functional>

class TTouchControl;

using TNotifyEvent = std::function<void(TTouchControl* Sender)>;
using TMouseEvent = std::function<void(TTouchControl* Sender, Qt::MouseButton Button,
                                       Qt::KeyboardModifiers Shift, int X, int Y)>;

class TTouchControl : public QWidget {
    Q_OBJECT
public:
    int Tag = 0;
    // Read by the on-screen keyboard from its keys.
    QString Hint;
    int HelpContext = 0;

    TNotifyEvent OnClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;

    QColor FontColor() const;
    void SetFontColor(TColor c);

protected:
    TTouchControl(QWidget* parent, QSize initialSize);

    // What each control does with a press, a click and a release; they run
    // only while the control is enabled.
    virtual void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos) = 0;
    virtual void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos) = 0;
    virtual void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, QPoint pos);
    // Raises OnClick.
    virtual void Click();
    // The press ended without a release (touch cancelled, control disabled
    // while pressed): drop any pressed look.
    virtual void PressAbandoned();

    // Handlers of the screens run here: an exception they let out is logged
    // as "<class>.<event> Error:" and goes no further, since none may cross
    // the event loop.
    void RaiseNotify(const TNotifyEvent& event, const char* name);
    void RaiseMouse(const TMouseEvent& event, const char* name, Qt::MouseButton button,
                    Qt::KeyboardModifiers shift, QPoint pos);
    template <class F>
    void Guarded(const char* name, F&& handler)
    {
        try {
            handler();
        } catch (const std::exception& e) {
            HandlerFailed(name, QString::fromLocal8Bit(e.what()));
        } catch (...) {
            HandlerFailed(name, QStringLiteral("unknown exception"));
        }
    }
    void HandlerFailed(const char* name, const QString& message);

    // Stores value and schedules a repaint when it differs; true when it did.
    template <class T, class V>
    bool Assign(T& field, const V& value)
    {
        if (field == value)
            return false;
        field = value;
        update();
        return true;
    }

    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void press(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos);
    void release(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos);

    Qt::MouseButton clickButton_ = Qt::NoButton;   // the press that may become a click
    int touchId_ = -1;                              // the finger being followed
};
