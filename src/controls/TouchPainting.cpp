/*
 * Converts colour numbers and font sizes, and draws frames and captions at whole pixels. DrawLines
 * hands each end point on as the next start, and DrawBevel continues its second colour from the
 * point returned by the first. Lines and boxes are filled rectangles, so the painter's own pen
 * plays no part. MeasureLines and DrawTextLines both count one font height per line, so they agree
 * when given the same font.
 */
#include "controls/TouchPainting.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

QColor ToQColor(TColor c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

TColor ToTColor(const QColor& c)
{
    return TColor(c.red() | (c.green() << 8) | (c.blue() << 16));
}

int FontPoints(const QFont& f)
{
    // Adding half the divisor rounds to the nearest whole number: 11 pixels give (792 + 48) / 96 =
    // 8. A font set in points has pixelSize -1 and takes the last line.
    if (f.pixelSize() > 0)
        return (f.pixelSize() * 72 + 48) / 96;
    return qRound(f.pointSizeF());
}

void SetFontPoints(QFont& f, int points)
{
    // 14 points give (1344 + 36) / 72 = 19 pixels, which FontPoints turns back into 14.
    f.setPixelSize((std::max(points, 1) * 96 + 36) / 72);
}

QFont TouchFont(int points, bool bold)
{
    QFont f;
    f.setFamilies({QStringLiteral("NanumGothic"), QStringLiteral("NanumBarunGothic"),
                   QStringLiteral("Noto Sans CJK KR")});
    SetFontPoints(f, points);
    f.setBold(bold);
    return f;
}

QFont TouchFixedFont(int points)
{
    QFont f;
    f.setFamilies({QStringLiteral("NanumGothicCoding"), QStringLiteral("Noto Sans Mono CJK KR")});
    f.setStyleHint(QFont::TypeWriter);
    SetFontPoints(f, points);
    return f;
}

namespace {

int sign(int v)
{
    return (v > 0) - (v < 0);
}

// One line without its end pixel: runs as rectangles, slopes pixel by pixel.
void drawLine(QPainter& p, QPoint a, QPoint b, const QColor& c)
{
    const int dx = b.x() - a.x();
    const int dy = b.y() - a.y();
    if (dx == 0 && dy == 0)
        return;
    if (dy == 0) {
        // Drawn leftwards from x 5 to 2, the run starts at 3 and is 3 wide, leaving out pixel 2.
        const int from = dx > 0 ? a.x() : b.x() + 1;
        p.fillRect(QRect(from, a.y(), std::abs(dx), 1), c);
        return;
    }
    if (dx == 0) {
        const int from = dy > 0 ? a.y() : b.y() + 1;
        p.fillRect(QRect(a.x(), from, 1, std::abs(dy)), c);
        return;
    }
    // Bresenham, stopping before the end point.
    const int ax = std::abs(dx), ay = std::abs(dy);
    const int sx = sign(dx), sy = sign(dy);
    int x = a.x(), y = a.y();
    // From (0, 0) to (3, 1), err starts at 2 and the pixels are (0, 0), (1, 0) and (2, 1).
    int err = ax - ay;
    while (x != b.x() || y != b.y()) {
        p.fillRect(QRect(x, y, 1, 1), c);
        const int e2 = 2 * err;
        if (e2 > -ay) {
            err -= ay;
            x += sx;
        }
        if (e2 < ax) {
            err += ax;
            y += sy;
        }
    }
}

} // namespace

QPoint DrawLines(QPainter& p, QPoint from, std::initializer_list<QPoint> to, const QColor& c)
{
    for (const QPoint& next : to) {
        drawLine(p, from, next, c);
        from = next;
    }
    return from;
}

void DrawBevel(QPainter& p, QSize size, const QColor& first, const QColor& second)
{
    const int w = size.width(), h = size.height();
    // This path also paints (w - 1, 0) and (w - 2, 1), which the second path then covers. The
    // order therefore decides the colour of the top right corner.
    const QPoint at = DrawLines(p, {0, h - 1},
                                {{0, 0}, {w - 1, 0}, {w - 2, 1}, {1, 1}, {1, h - 2}, {2, h - 2}}, first);
    DrawLines(p, at, {{w - 2, h - 2}, {w - 2, 1}, {w - 1, 0}, {w - 1, h - 1}, {0, h - 1}}, second);
}

void DrawBox(QPainter& p, const QRect& box, std::optional<QColor> fill, std::optional<QColor> pen,
             int penWidth)
{
    if (box.width() <= 0 || box.height() <= 0)
        return;
    if (fill)
        p.fillRect(box, *fill);
    if (!pen)
        return;
    const int w = std::max(penWidth, 1);
    // Width 3 grows one pixel on each side; width 2 grows only to the right and bottom, since 1 /
    // 2 is 0 and 2 / 2 is 1.
    const QRect outer = box.adjusted(-(w - 1) / 2, -(w - 1) / 2, w / 2, w / 2);
    p.fillRect(QRect(outer.left(), outer.top(), outer.width(), w), *pen);
    p.fillRect(QRect(outer.left(), outer.bottom() - w + 1, outer.width(), w), *pen);
    p.fillRect(QRect(outer.left(), outer.top(), w, outer.height()), *pen);
    p.fillRect(QRect(outer.right() - w + 1, outer.top(), w, outer.height()), *pen);
}

QStringList TextLines(const QString& text)
{
    // split would give one empty line here, and MeasureLines would then count its height.
    if (text.isEmpty())
        return {};
    QString t = text;
    // CR LF goes first, or the next replacement would make two line ends of it.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

QSize MeasureLines(const QFontMetrics& fm, const QStringList& lines)
{
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, fm.horizontalAdvance(line));
    return {width, int(lines.size()) * fm.height()};
}

void DrawTextLines(QPainter& p, const QRect& box, const QStringList& lines)
{
    const int h = p.fontMetrics().height();
    for (int i = 0; i < lines.size(); ++i)
        p.drawText(QRect(box.left(), box.top() + i * h, box.width(), h),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, lines[i]);
}
