/*
 * Paints the tile from its stored fields and the clock: Layout turns the size, title height,
 * borders and font sizes into positions, and paintEvent draws the title and then the body from
 * them. Nothing computed is kept, so a new size or border width needs no bookkeeping and counts
 * from the next paint. The state number picks the fill colours in both halves and the icon in the
 * title. Presses and releases go to the handlers and change none of these fields.
 */
#include "controls/TavroWaitTable.h"

#include "controls/TileTexts.h"
#include "platform/SystemClock.h"

#include <QFontMetrics>
#include <QPainter>

#include <optional>

TTavroWaitTable::TTavroWaitTable(QWidget* parent) : TTouchControl(parent, QSize(150, 100))
{
    // Taken once from the initial height, 100 / 5 = 20; a later resize leaves it alone. A qint8
    // ends at 127, which also bounds SetTitleHeight.
    titleHeight_ = qint8(height() / 5);
    QFont f = font();
    // One point acts as a marker rather than a drawing size: Layout derives the row text from the
    // row height while the font is at 5 points or less.
    SetFontPoints(f, 1);
    setFont(f);
}

// QPixmap has no equality operator, so the picture is stored and repainted without a comparison.
void TTavroWaitTable::SetPictureBack(const QPixmap& picture)
{
    pictureBack_ = picture;
    update();
}

void TTavroWaitTable::SetPictureOn(const QPixmap& picture)
{
    pictureOn_ = picture;
    update();
}

namespace {

// A box that starts one pixel in when the outline's width is even (none
// included), as the outlines of the tile were drawn.
QRect partBox(int borderWidth, int top, int width, int bottom)
{
    // QRect takes its second corner as inclusive, hence the - 1: width 150 and bottom 20 end at
    // (149, 19). Width 1 starts at 0, width 2 at 1.
    const int inset = borderWidth % 2 == 0 ? 1 : 0;
    return QRect(QPoint(inset, top + inset), QPoint(width - 1, bottom - 1));
}

} // namespace

// With the defaults at 150 x 100 the name box starts at 23 and is 15 high, rowHeight is 63 / 3 - 2
// = 19, and the rows start at 39, 59 and 79. The derived sizes are then 11 points for the title
// and 12 for the rows. The divisions truncate, so a few pixels can stay unused at the bottom.
TTavroWaitTable::TLayout TTavroWaitTable::Layout() const
{
    TLayout l{};
    const int th = titleHeight_, bd = BoxDistance, bb = BorderBack;
    l.nameBoxTop = th + bb + 2 * bd;
    l.nameBoxHeight = nameFontSize_ * 3 / 2;
    l.rowHeight = (height() - th - 2 * bd - l.nameBoxHeight) / 3 - bb - 1;
    l.timeTop = l.nameBoxTop + bd + l.nameBoxHeight;
    l.amountTop = l.timeTop + bd + l.rowHeight;
    l.itemTop = l.amountTop + bd + l.rowHeight;
    l.titlePoints = titleFontSize_ > 5 ? titleFontSize_ : (th * 4 - 16) / 5 - 1;
    l.namePoints = nameFontSize_;
    const int fontPoints = FontPoints(font());
    l.rowPoints = fontPoints > 5 ? fontPoints : (l.rowHeight - 4) * 4 / 5;
    return l;
}

void TTavroWaitTable::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintTitle(p);
    paintBody(p);
}

void TTavroWaitTable::paintTitle(QPainter& p)
{
    const int w = width(), th = titleHeight_;
    const std::optional<QColor> pen =
        BorderBack < 1 ? std::nullopt : std::optional<QColor>(ToQColor(colorBorder_));
    const TColor fill = tableState_ == 1 ? colorTitleUsing_ : tableState_ == 2 ? colorTitleSelect_ : colorTitleBack_;
    DrawBox(p, partBox(BorderBack, 0, w, th), ToQColor(fill), pen, BorderBack);

    // PictureBack decides whether there is an icon at all and gives its vertical place, so both
    // icons share one top edge. PictureOn alone draws nothing, even in state 1.
    if (!pictureBack_.isNull()) {
        const QPixmap& icon = tableState_ == 1 ? pictureOn_ : pictureBack_;
        if (!icon.isNull())
            p.drawPixmap(BorderTitle + 5, (th - pictureBack_.height()) / 2, icon);
    }
    if (tableName_.isEmpty())
        return;

    QFont f = font();
    f.setBold(true);
    SetFontPoints(f, Layout().titlePoints);
    p.setFont(f);
    p.setPen(ToQColor(colorFontTitle_));
    const QFontMetrics fm(f);
    const int top = (th - fm.height()) / 2;
    if (!pictureBack_.isNull()) {
        const int pw = pictureBack_.width();
        // A 20 pixel icon gives 20 + 1 + 2 + 8 = 31. This text is clipped at its right edge,
        // unlike the centred one below.
        const int left = pw + BorderTitle + pw / 10 + 8;
        p.drawText(QRect(QPoint(left, top), QPoint(w - BorderTitle - 3, top + fm.height())),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, tableName_);
    } else {
        p.drawText(QRect(QPoint(BorderTitle + 3, top), QPoint(w - BorderTitle - 3, top + fm.height())),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, tableName_);
    }
}

void TTavroWaitTable::paintBody(QPainter& p)
{
    const int w = width(), h = height();
    const int bb = BorderBack, be = BorderExtra, bd = BoxDistance;
    const TLayout l = Layout();
    const std::optional<QColor> pen = bb < 1 ? std::nullopt : std::optional<QColor>(ToQColor(colorBorder_));
    const TColor fill = tableState_ == 1 ? colorBackUsing_ : tableState_ == 2 ? colorBackSelect_ : colorBackground_;
    DrawBox(p, partBox(bb, titleHeight_ + bd, w, h), ToQColor(fill), pen, bb);

    const int n = l.nameBoxHeight, y0 = l.nameBoxTop;
    if (be > 0)
        DrawBox(p, QRect(QPoint(bb + bd, y0), QPoint(w - bb - bd - 1, y0 + n - 1)), std::nullopt,
                ToQColor(colorNameBox_), be);

    if (!tableCustName_.isEmpty()) {
        QFont f = font();
        f.setBold(true);
        SetFontPoints(f, l.namePoints);
        p.setFont(f);
        p.setPen(ToQColor(colorFontName_));
        const QFontMetrics fm(f);
        const QSize size(fm.horizontalAdvance(tableCustName_), fm.height());
        p.drawText(QRect(QPoint((w - size.width()) / 2, y0 + (n - size.height()) / 2), size),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, tableCustName_);
    }

    QFont rowFont = font();
    SetFontPoints(rowFont, l.rowPoints);
    p.setFont(rowFont);
    const QFontMetrics fm(rowFont);
    const int right = w - be - bd - bb - 5;
    // Rows are anchored at the right edge, 142 with the defaults, and a long text grows to the
    // left without being clipped.
    auto row = [&](int top, const QString& text, TColor colour) {
        const int tw = fm.horizontalAdvance(text);
        p.setPen(ToQColor(colour));
        p.drawText(QRect(QPoint(right - tw, top + (l.rowHeight - fm.height()) / 2), QSize(tw, fm.height())),
                   Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, text);
    };
    // The elapsed time is worked out while painting, so it moves on only with a repaint. A row
    // left out keeps its place empty; the others do not move up.
    if (HasOrderTime(enterTime_))
        row(l.timeTop, OrderTimeText(enterTime_, Clock().now()), colorFontTime_);
    if (billAmount_ > Currency(0))
        row(l.amountTop, GetCommaNb(billAmount_), colorFontPrice_);
    if (!itemName_.isEmpty())
        row(l.itemTop, itemName_, colorFontItem_);
}

void TTavroWaitTable::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos)
{
    RaiseMouse(OnMouseDown, "OnMouseDown", button, shift, pos);
}

void TTavroWaitTable::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos)
{
    RaiseMouse(OnMouseUp, "OnMouseUp", button, shift, pos);
}
