/*
 * Turns mouse input and Down changes into one of four looks, and draws the button from that look.
 * down_ is the lasting state and pressed_ covers a press in progress; CurrentLook combines them
 * with the enabled state, and pictureFor, Shift and paintEvent all work from its result. Code that
 * changes either flag or a picture calls fitPicture and then asks for a repaint, so that resizing
 * happens outside painting. Groups have no object of their own: partners are found by searching
 * the parent's children each time.
 */
#include "controls/TouchButton.h"

#include <QFontMetrics>
#include <QPainter>

TTouchButton::TTouchButton(QWidget* parent, PictureSizing sizing, bool shiftChangeRepaints)
    : TTouchControl(parent, QSize(120, 50)), sizing_(sizing), shiftChangeRepaints_(shiftChangeRepaints)
{
}

void TTouchButton::SetPictureOver(const QPixmap& picture)
{
    pictureOver_ = picture;
    // With OnAssign the picture assigned last sets the size, whichever of the two it is;
    // fitPicture then does nothing.
    if (sizing_ == PictureSizing::OnAssign && !picture.isNull())
        resize(picture.size());
    fitPicture();
    update();
}

void TTouchButton::SetPictureDown(const QPixmap& picture)
{
    pictureDown_ = picture;
    if (sizing_ == PictureSizing::OnAssign && !picture.isNull())
        resize(picture.size());
    fitPicture();
    update();
}

void TTouchButton::SetCaption(const QString& caption)
{
    Assign(caption_, caption);
}

void TTouchButton::setColor(TColor& field, TColor c)
{
    field = c;
    update();
}

void TTouchButton::SetDown(bool down)
{
    if (groupIndex_ <= 0) {
        down_ = down;
    } else if (down) {
        // Must be set before the partners are released: a partner of the same class may go up only
        // because its CanBeUp finds this button down.
        down_ = true;
        DeActivateSiblings();
    } else if (CanBeUp()) {
        down_ = false;
    } else {
        return;
    }
    fitPicture();
    update();
}

void TTouchButton::SetCaptionMoveRight(qint8 shift)
{
    // Without the repaint the new shift is stored and shows at the next paint.
    if (shiftChangeRepaints_)
        Assign(captionMoveRight_, shift);
    else
        captionMoveRight_ = shift;
}

void TTouchButton::SetCaptionMoveDown(qint8 shift)
{
    if (shiftChangeRepaints_)
        Assign(captionMoveDown_, shift);
    else
        captionMoveDown_ = shift;
}

// metaObject() is virtual, so the runtime classes are compared, and inherits() is also true for
// the same class. A subclass lacking Q_OBJECT would count as its base class here.
bool TTouchButton::isPartner(const QObject* other) const
{
    const auto* button = qobject_cast<const TTouchButton*>(other);
    return button && button != this && button->metaObject()->inherits(metaObject()) &&
           button->groupIndex_ == groupIndex_;
}

bool TTouchButton::CanBeUp() const
{
    if (allowAllUp_)
        return true;
    if (groupIndex_ <= 0 || !parentWidget())
        return false;
    for (const QObject* child : parentWidget()->children())
        if (isPartner(child) && static_cast<const TTouchButton*>(child)->down_)
            return true;
    return false;
}

void TTouchButton::DeActivateSiblings()
{
    if (groupIndex_ <= 0 || !parentWidget())
        return;
    for (QObject* child : parentWidget()->children())
        if (isPartner(child) && static_cast<TTouchButton*>(child)->down_)
            static_cast<TTouchButton*>(child)->SetDown(false);
}

TTouchButton::Look TTouchButton::CurrentLook() const
{
    if (!isEnabled())
        return Look::Disabled;
    if (pressed_)
        return Look::Pressed;
    return down_ ? Look::Down : Look::Up;
}

// A disabled button that is down keeps the down shift, though its face is raised. With both moves
// at 1, going from up to down moves the caption from -1 to +1, two pixels each way.
QPoint TTouchButton::Shift(Look look) const
{
    const bool down = LooksDown(look) || (look == Look::Disabled && down_);
    const QPoint shift(captionMoveRight_, captionMoveDown_);
    return down ? shift : -shift;
}

// On a 120 x 50 button a 40 x 16 text is centred at (40, 17); a shift of 1 puts it at (39, 16)
// when up and (41, 18) when down.
QRect TTouchButton::CentredBox(const QFontMetrics& fm, const QStringList& lines, Look look,
                               int reservedBottom) const
{
    const QSize size = MeasureLines(fm, lines);
    const QPoint at((width() - size.width()) / 2, (height() - reservedBottom - size.height()) / 2);
    return QRect(at + Shift(look), size);
}

// Returns a pointer to a member, or null when the look has no picture; null makes paintEvent draw
// the flat face and fitPicture keep the present size.
const QPixmap* TTouchButton::pictureFor(Look look) const
{
    const QPixmap* over = pictureOver_.isNull() ? nullptr : &pictureOver_;
    const QPixmap* down = pictureDown_.isNull() ? nullptr : &pictureDown_;
    switch (look) {
    case Look::Up:
        return over ? over : down;
    case Look::Down:
        return down ? down : over;
    case Look::Pressed:
        return down;
    case Look::Disabled:
        break;
    }
    return nullptr;
}

void TTouchButton::fitPicture()
{
    if (sizing_ != PictureSizing::EveryDraw)
        return;
    // Widget sizes are in logical pixels: a 200 x 100 picture with device pixel ratio 2 gives 100
    // x 50.
    if (const QPixmap* picture = pictureFor(CurrentLook()))
        resize(picture->deviceIndependentSize().toSize());
}

void TTouchButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const Look look = CurrentLook();
    const QPixmap* picture = pictureFor(look);
    if (look == Look::Disabled) {
        p.fillRect(rect(), ToQColor(clSilver));
        DrawBevel(p, size(), ToQColor(clWhite), ToQColor(clGray));
    } else if (picture) {
        p.drawPixmap(0, 0, *picture);
    } else {
        p.fillRect(rect(), ToQColor(colorForeground_));
        const QColor light = ToQColor(colorLight_), shadow = ToQColor(colorShadow_);
        if (LooksDown(look))
            DrawBevel(p, size(), shadow, light);
        else
            DrawBevel(p, size(), light, shadow);
    }
    PaintContent(p, look);
}

void TTouchButton::PaintContent(QPainter& p, Look look)
{
    PaintCaption(p, caption_, look);
}

void TTouchButton::PaintCaption(QPainter& p, const QString& text, Look look)
{
    if (text.isEmpty())
        return;
    // The font goes in first because fontMetrics() below measures with the painter's current font.
    p.setFont(font());
    p.setPen(FontColor());
    const QStringList lines = TextLines(text);
    DrawTextLines(p, CentredBox(p.fontMetrics(), lines, look), lines);
}

void TTouchButton::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos)
{
    if (button != Qt::LeftButton)
        return;
    pressed_ = true;
    // Comes after pressed_ is set and before the repaint, so the pressed picture is painted at its
    // own size.
    fitPicture();
    repaint();   // the pressed face shows before a slow handler runs
    RaiseMouse(OnMouseDown, "OnMouseDown", button, shift, pos);
}

void TTouchButton::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos)
{
    if (button != Qt::LeftButton)
        return;
    // A grouped button that cannot go up keeps the pressed face, which
    // shows its state; every other outcome repaints in SetDown.
    pressed_ = false;
    // An ungrouped button passes false, so a Down set by code ends at the next release. The
    // handler below runs after this and sees the new Down.
    SetDown(groupIndex_ > 0 && !down_);
    RaiseMouse(OnMouseUp, "OnMouseUp", button, shift, pos);
}

// Ends the press without SetDown or OnMouseUp, so Down and the group stay as they were.
void TTouchButton::PressAbandoned()
{
    if (!pressed_)
        return;
    pressed_ = false;
    fitPicture();
    update();
}
