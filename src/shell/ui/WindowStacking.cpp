/*
 * Watches the application's events through one filter that the application owns, and raises and
 * activates a modal top-level window on its Show event. The event is passed on, so the window
 * still handles it as usual.
 */
#include "shell/ui/WindowStacking.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

class TModalRaiser : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow() && w->windowModality() != Qt::NonModal) {
                w->raise();   // restacks before the window is mapped
                w->activateWindow();
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void RaiseModalWindowsWhenShown(QApplication& app)
{
    app.installEventFilter(new TModalRaiser(&app));
}
