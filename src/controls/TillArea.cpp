/*
 * Reads the screen and gConfig on each call, keeping nothing.
 */
#include "controls/TillArea.h"

#include "config/MyConfig.h"

#include <QGuiApplication>
#include <QScreen>

QRect TillArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    // right() is inclusive: for columns 0 to 2047, SubLeft 1024 leaves 0 to 1023, while 0 or 2048
    // cuts nothing.
    if (gConfig.SubMonitor && gConfig.SubLeft > area.left() && gConfig.SubLeft <= area.right())
        area.setRight(gConfig.SubLeft - 1);
    return area;
}

QRect CentredOnTill(QSize size)
{
    QRect place(QPoint(0, 0), size);
    place.moveCenter(TillArea().center());
    return place;
}
