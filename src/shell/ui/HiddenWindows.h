#pragma once
// Windows the till makes once and hides between uses (the sale screen, the
// logins, the dialogs) keep, while hidden, the picture of the whole window
// they were last drawn into (its backing store): megabytes each. Installed on
// the application, this filter lets that picture go soon after a window
// hides; the window is drawn anew, whole, when it is shown again.
#include <QObject>

class QWidget;

class HiddenWindows : public QObject {
public:
    explicit HiddenWindows(QObject* parent = nullptr);

    // Lets the hidden window's picture go now (the filter does it once the
    // events of the hiding are through).
    static void Release(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
