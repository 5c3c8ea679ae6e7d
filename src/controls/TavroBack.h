#pragma once
// The background of the dialogs: one colour inside a frame five pixels deep,
// each ring with its own colour on the top and left edges (ColorLight ..
// ColorLight5, outermost first) and on the bottom and right edges
// (ColorShadow .. ColorShadow5). Disabled: silver with the buttons' white and
// grey two-pixel bevel, and no events. Initial size 200 x 100.
//
// A left press raises OnMouseDown, a left release OnMouseUp, a tap OnClick.
#include "controls/TouchControl.h"

#include <array>

class TTavroBack : public TTouchControl {
    Q_OBJECT
public:
    explicit TTavroBack(QWidget* parent = nullptr);

    TColor ColorForeground() const { return colorForeground_; }
    void SetColorForeground(TColor c) { setColor(colorForeground_, c); }
    // Ring 1 (outermost) to ring 5; ring k lies k - 1 pixels inside the edge.
    TColor ColorLight(int ring = 1) const { return light_.at(ring - 1); }
    void SetColorLight(TColor c) { setColor(light_[0], c); }
    void SetColorLight2(TColor c) { setColor(light_[1], c); }
    void SetColorLight3(TColor c) { setColor(light_[2], c); }
    void SetColorLight4(TColor c) { setColor(light_[3], c); }
    void SetColorLight5(TColor c) { setColor(light_[4], c); }
    TColor ColorShadow(int ring = 1) const { return shadow_.at(ring - 1); }
    void SetColorShadow(TColor c) { setColor(shadow_[0], c); }
    void SetColorShadow2(TColor c) { setColor(shadow_[1], c); }
    void SetColorShadow3(TColor c) { setColor(shadow_[2], c); }
    void SetColorShadow4(TColor c) { setColor(shadow_[3], c); }
    void SetColorShadow5(TColor c) { setColor(shadow_[4], c); }

    // The dialogs' look: white with a thin grey frame.
    void SetFormColors();

protected:
    void paintEvent(QPaintEvent* event) override;
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos) override;
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos) override;

private:
    void setColor(TColor& field, TColor c);

    TColor colorForeground_ = 14154238;
    std::array<TColor, 5> light_{2066166, clWhite, 13160660, clWhite, 13160660};
    std::array<TColor, 5> shadow_{2066166, clGray, 13160660, clWhite, 13160660};
};
