#include "screens/sale/KeyboardShift.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

// QtGui's entry for key events from outside the window system (the one its
// test library uses); unlike an event sent to a widget it updates the
// application's modifier state.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
                                    const QString& text, bool autorepeat, ushort count);

bool ReleaseShift(QWidget* widget)
{
    const Qt::KeyboardModifiers held = QGuiApplication::keyboardModifiers();
    if (!(held & Qt::ShiftModifier))
        return false;
    QWindow* window = QGuiApplication::focusWindow();
    if (!window && widget)
        window = widget->window()->windowHandle();
    if (!window)
        return false;
    qt_handleKeyEvent(window, QEvent::KeyRelease, Qt::Key_Shift, held & ~Qt::ShiftModifier, QString(), false, 1);
    return true;
}
