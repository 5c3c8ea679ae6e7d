/*
 * Paints a dialog background as one fill with five nested one-pixel rings over it, and forwards
 * left-button presses and releases. The colour setters only store a value and ask for a repaint;
 * paintEvent reads the stored colours each time.
 */
#include "controls/TavroBack.h"

#include <QPainter>

TTavroBack::TTavroBack(QWidget* parent) : TTouchControl(parent, QSize(200, 100)) {}

void TTavroBack::setColor(TColor& field, TColor c)
{
    field = c;
    update();
}

void TTavroBack::SetFormColors()
{
    colorForeground_ = clWhite;
    light_ = {clWhite, clWhite, 13160660, clWhite, 13160660};
    shadow_ = {clWhite, clGray, 13160660, clWhite, 13160660};
    update();
}

void TTavroBack::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int w = width(), h = height();
    if (!isEnabled()) {
        p.fillRect(rect(), ToQColor(clSilver));
        DrawBevel(p, size(), ToQColor(clWhite), ToQColor(clGray));
        return;
    }
    p.fillRect(rect(), ToQColor(colorForeground_));
    // One path around the five rings: each colour takes its ring's two edges
    // and a short step inwards to the next ring.
    QPoint at(0, h - 1);
    // Each call starts where the last one ended, so the order of the lines matters. At 200 x 100
    // this one runs from (0,99) up to (0,0), across to (199,0) and steps in to (198,1), where ring
    // 2 begins.
    at = DrawLines(p, at, {{0, 0}, {w - 1, 0}, {w - 2, 1}}, ToQColor(light_[0]));
    at = DrawLines(p, at, {{1, 1}, {1, h - 2}, {2, h - 3}}, ToQColor(light_[1]));
    at = DrawLines(p, at, {{2, 2}, {w - 3, 2}, {w - 4, 3}}, ToQColor(light_[2]));
    at = DrawLines(p, at, {{3, 3}, {3, h - 4}, {4, h - 5}}, ToQColor(light_[3]));
    at = DrawLines(p, at, {{4, 4}, {w - 5, 4}, {w - 5, 5}}, ToQColor(light_[4]));
    // From here the path works back outwards, drawing the right and bottom edges from ring 5 to
    // ring 1.
    at = DrawLines(p, at, {{w - 5, h - 5}, {5, h - 5}, {4, h - 4}}, ToQColor(shadow_[4]));
    at = DrawLines(p, at, {{w - 4, h - 4}, {w - 4, 4}, {w - 3, 3}}, ToQColor(shadow_[3]));
    at = DrawLines(p, at, {{w - 3, h - 3}, {3, h - 3}, {2, h - 2}}, ToQColor(shadow_[2]));
    at = DrawLines(p, at, {{w - 2, h - 2}, {w - 2, 2}, {w - 1, 1}}, ToQColor(shadow_[1]));
    DrawLines(p, at, {{w - 1, h - 1}, {1, h - 1}}, ToQColor(shadow_[0]));
}

void TTavroBack::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos)
{
    if (button == Qt::LeftButton)
        RaiseMouse(OnMouseDown, "OnMouseDown", button, shift, pos);
}

void TTavroBack::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos)
{
    if (button == Qt::LeftButton)
        RaiseMouse(OnMouseUp, "OnMouseUp", button, shift, pos);
}
