#pragma once
// The touch-button family (image, text and menu-item buttons): one of two
// pictures or a flat face with a two-pixel bevel, a centred caption, and the
// push, toggle and radio-group behaviour.
//
// Looks. Up: PictureOver (PictureDown when it is the only one), else the
// face colour with a raised bevel. Down: PictureDown (PictureOver when it is
// the only one), else the face with a sunken bevel. While a finger is down:
// PictureDown, else the sunken face - PictureOver is never the pressed look.
// Disabled: silver with a white and grey raised bevel, no picture. The caption
// moves by (+CaptionMoveRight, +CaptionMoveDown) in the down and pressed looks
// and by the opposite amounts while up.
//
// A left release on an enabled button calls SetDown(GroupIndex > 0 && !Down):
// an ungrouped button stays a push button, a grouped one toggles within its
// group. Group partners are the other buttons of the same class (or one
// derived from it) on the same parent with the same GroupIndex.
#include "controls/TouchControl.h"

#include <QPixmap>

class TTouchButton : public TTouchControl {
    Q_OBJECT
public:
    const QPixmap& PictureOver() const { return pictureOver_; }
    void SetPictureOver(const QPixmap& picture);
    const QPixmap& PictureDown() const { return pictureDown_; }
    void SetPictureDown(const QPixmap& picture);

    // May hold line breaks; each line is centred. Never cut or wrapped.
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    // Margin of the caption's measuring box; a caption never wraps, so its
    // box is its text and the margin does not move it.
    qint16 CaptionMargin() const { return captionMargin_; }
    void SetCaptionMargin(qint16 margin) { captionMargin_ = margin; }

    TColor ColorForeground() const { return colorForeground_; }
    void SetColorForeground(TColor c) { setColor(colorForeground_, c); }
    TColor ColorLight() const { return colorLight_; }
    void SetColorLight(TColor c) { setColor(colorLight_, c); }
    TColor ColorShadow() const { return colorShadow_; }
    void SetColorShadow(TColor c) { setColor(colorShadow_, c); }

    // 0 or less: not grouped. Setting it changes neither Down nor the look;
    // to force a grouped button up, set GroupIndex 0 and then Down false.
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int index) { groupIndex_ = index; }
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool allow) { allowAllUp_ = allow; }
    bool Down() const { return down_; }
    // Ungrouped: takes the value. Grouped, true: goes down and releases its
    // partners. Grouped, false: goes up only when CanBeUp.
    void SetDown(bool down);

    qint8 CaptionMoveRight() const { return captionMoveRight_; }
    void SetCaptionMoveRight(qint8 shift);
    qint8 CaptionMoveDown() const { return captionMoveDown_; }
    void SetCaptionMoveDown(qint8 shift);

    // True with AllowAllUp; else only for a grouped button with a parent
    // whose group has another partner down.
    bool CanBeUp() const;
    // Every partner of the group that is down goes up.
    void DeActivateSiblings();

protected:
    // Where a picture's size goes: the button takes the size of each picture
    // it draws, or takes it once when the picture is assigned.
    enum class PictureSizing { EveryDraw, OnAssign };

    TTouchButton(QWidget* parent, PictureSizing sizing, bool shiftChangeRepaints);

    enum class Look { Up, Down, Pressed, Disabled };
    Look CurrentLook() const;
    static bool LooksDown(Look look) { return look == Look::Down || look == Look::Pressed; }
    // The caption's shift in `look`.
    QPoint Shift(Look look) const;
    // Text lines measured in `font`, centred on the button (vertical room
    // less `reservedBottom` pixels), shifted for `look`.
    QRect CentredBox(const QFontMetrics& fm, const QStringList& lines, Look look, int reservedBottom = 0) const;

    // What is drawn over the face; the default draws the caption.
    virtual void PaintContent(QPainter& p, Look look);
    void PaintCaption(QPainter& p, const QString& text, Look look);

    QString caption_;

    void paintEvent(QPaintEvent* event) override;
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos) override;
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos) override;
    void PressAbandoned() override;

private:
    void setColor(TColor& field, TColor c);
    const QPixmap* pictureFor(Look look) const;
    void fitPicture();
    bool isPartner(const QObject* other) const;

    PictureSizing sizing_;
    bool shiftChangeRepaints_;
    QPixmap pictureOver_;
    QPixmap pictureDown_;
    qint16 captionMargin_ = 4;
    TColor colorForeground_ = 14154238;
    TColor colorLight_ = clWhite;
    TColor colorShadow_ = 2441579;
    int groupIndex_ = 0;
    bool down_ = false;
    bool allowAllUp_ = false;
    qint8 captionMoveRight_ = 1;
    qint8 captionMoveDown_ = 1;
    bool pressed_ = false;
};
