#include "shell/ui/HiddenWindows.h"

#include <QBackingStore>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

// Not empty: a size the platforms all take, far from a window's.
constexpr QSize kReleased(1, 1);

}  // namespace

HiddenWindows::HiddenWindows(QObject* parent) : QObject(parent) {}

void HiddenWindows::Release(QWidget* window)
{
    if (!window || !window->isWindow() || window->isVisible())
        return;
    // The widgets' painting resizes the store to the window when it next
    // draws, and draws everything when the size differs.
    if (QBackingStore* store = window->backingStore(); store && store->size() != kReleased)
        store->resize(kReleased);
}

bool HiddenWindows::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        // Later, not inside the hiding: a window hidden and shown again at
        // once keeps its picture.
        if (w->isWindow() && w->backingStore())
            QTimer::singleShot(0, w, [w] { Release(w); });
    }
    return QObject::eventFilter(watched, event);
}
