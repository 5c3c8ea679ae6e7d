/*
 * Draws button faces and the waiting-order icon in code, and keeps the faces in one hash under a
 * text key. RoundedFaces, ArrowFaces and DialogFaces build a key and give SharedFaces a drawing
 * step that runs only when the key is new. Arrows and dialog texts are painted over copies of the
 * rounded pair. WaitOrderIcon is not cached and draws on each call. The hash has no lock and holds
 * pixmaps, so these functions belong on the GUI thread.
 */
#include "controls/TouchPictures.h"

#include <QCoreApplication>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// Beyond this many looks, those no button shows any more are let go.
constexpr qsizetype kKeptLooks = 128;

QHash<QString, TFacePictures>& Faces()
{
    static QHash<QString, TFacePictures> faces;
    return faces;
}

// Drops the looks whose pictures only the cache holds.
void LetUnusedGo(QHash<QString, TFacePictures>& faces)
{
    // A detached pixmap shares its pixels with no other copy. A look stays while either of its two
    // pictures is still held elsewhere.
    for (auto it = faces.begin(); it != faces.end();)
        if (it->over.isDetached() && it->down.isDetached())
            it = faces.erase(it);
        else
            ++it;
}

QString ColourKey(TColor colour)
{
    // The cast keeps a minus sign out of the key: -1 becomes ffffffff.
    return QString::number(quint32(colour), 16);
}

QString SizeKey(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

QPixmap blank(QSize size)
{
    QPixmap pm(size);
    // A new pixmap's pixels are undefined until filled.
    pm.fill(Qt::transparent);
    return pm;
}

QPixmap face(QSize size, const QColor& base, bool pressed)
{
    QPixmap pm = blank(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal radius = std::min(size.width(), size.height()) / 6.0;
    const QRectF box = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(1, 1, -1, -1);
    const QColor top = pressed ? base.darker(118) : base.lighter(112);
    const QColor bottom = pressed ? base.darker(104) : base.darker(110);
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.setPen(QPen(base.darker(pressed ? 160 : 140), 1));
    p.setBrush(fill);
    p.drawRoundedRect(box.translated(0, pressed ? 1 : 0), radius, radius);
    return pm;
}

void arrow(QPixmap& pm, const QColor& colour, bool next, int offset)
{
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = pm.width(), h = pm.height();
    // On a 100 x 50 face s is 14: the tip lies 14 pixels from the centre, the base 8.4 behind it
    // and 28 high.
    const qreal s = std::min(w, h) * 0.28;
    const QPointF c(w / 2 + offset, h / 2 + offset);
    const qreal dir = next ? 1 : -1;
    QPainterPath path;
    path.moveTo(c + QPointF(dir * s, 0));
    path.lineTo(c + QPointF(-dir * s * 0.6, -s));
    path.lineTo(c + QPointF(-dir * s * 0.6, s));
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
}

} // namespace

TFacePictures SharedFaces(const QString& key, const std::function<TFacePictures()>& draw)
{
    QHash<QString, TFacePictures>& faces = Faces();
    if (const auto it = faces.constFind(key); it != faces.constEnd())
        return *it;
    // A threshold, not a limit: when all looks are still in use, the hash grows past it.
    if (faces.size() >= kKeptLooks)
        LetUnusedGo(faces);
    // The hash can be empty more than once, so the routine may be registered again; a repeated
    // clear finds nothing to do.
    if (faces.isEmpty())
        qAddPostRoutine([] { Faces().clear(); });   // pictures go before the application does
    // draw may call SharedFaces itself, as ArrowFaces does through RoundedFaces, and so change the
    // hash. No iterator may be kept across this call.
    const TFacePictures made = draw();
    faces.insert(key, made);
    return made;
}

int SharedFacesCount()
{
    return int(Faces().size());
}

TFacePictures RoundedFaces(QSize size, TColor faceColour)
{
    return SharedFaces(QStringLiteral("round %1 %2").arg(SizeKey(size), ColourKey(faceColour)), [&] {
        const QColor base = ToQColor(faceColour);
        return TFacePictures{face(size, base, false), face(size, base, true)};
    });
}

TFacePictures ArrowFaces(QSize size, TColor faceColour, TColor arrowColour, bool next)
{
    const QString key = QStringLiteral("arrow %1 %2 %3 %4")
                            .arg(SizeKey(size), ColourKey(faceColour), ColourKey(arrowColour),
                                 next ? QStringLiteral("next") : QStringLiteral("previous"));
    return SharedFaces(key, [&] {
        // A copy of the cached pair; painting on it detaches its pixels, so the plain rounded
        // faces stay as they are.
        TFacePictures faces = RoundedFaces(size, faceColour);
        arrow(faces.over, ToQColor(arrowColour), next, 0);
        arrow(faces.down, ToQColor(arrowColour), next, 1);
        return faces;
    });
}

TFacePictures DialogFaces(QSize size, TColor colour, const QString& text, int points)
{
    if (text.isEmpty())
        return RoundedFaces(size, colour);
    // Whatever changes the look must be in the key, or buttons would share a wrong face. The text
    // is added last, so spaces or %1 in it cannot disturb the other fields.
    const QString key =
        QStringLiteral("dialog %1 %2 %3 ").arg(SizeKey(size), ColourKey(colour), QString::number(points)) + text;
    return SharedFaces(key, [&] {
        TFacePictures faces = RoundedFaces(size, colour);
        for (QPixmap* pm : {&faces.over, &faces.down}) {
            QPainter p(pm);
            p.setPen(Qt::white);
            p.setFont(TouchFont(points, true));
            p.drawText(pm->rect().adjusted(2, 2, -2, -2), Qt::AlignCenter, text);
        }
        return faces;
    });
}

QPixmap WaitOrderIcon(int side, TColor colourNumber, bool active)
{
    QPixmap pm = blank(QSize(side, side));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = ToQColor(colourNumber);
    const qreal pen = std::max(1.0, side / 14.0);
    // The receipt: a sheet with a zigzag foot.
    const qreal l = side * 0.14, r = side * 0.70, t = side * 0.08, b = side * 0.90;
    QPainterPath sheet;
    sheet.moveTo(l, t);
    sheet.lineTo(r, t);
    sheet.lineTo(r, b);
    const int teeth = 4;
    for (int i = 1; i <= teeth; ++i) {
        // The foot runs from right to left. With side 100 each tooth is 14 wide: the first goes up
        // to (63, 83) and down to (56, 90).
        const qreal x = r - (r - l) * i / teeth;
        sheet.lineTo(x + (r - l) / teeth / 2, b - side * 0.07);
        sheet.lineTo(x, b);
    }
    sheet.closeSubpath();
    p.setPen(QPen(colour, pen));
    p.setBrush(active ? colour.lighter(160) : QColor(Qt::white));
    p.drawPath(sheet);
    for (int i = 0; i < 3; ++i) {
        const qreal y = t + side * (0.2 + 0.15 * i);
        p.drawLine(QPointF(l + side * 0.1, y), QPointF(r - side * 0.12, y));
    }
    // The clock: a circle with two hands over the receipt's corner.
    const QPointF c(side * 0.70, side * 0.68);
    const qreal cr = side * 0.24;
    // Drawn after the sheet, so that the filled circle hides the receipt's lines beneath it.
    p.setBrush(active ? colour : QColor(Qt::white));
    p.drawEllipse(c, cr, cr);
    p.setPen(QPen(active ? QColor(Qt::white) : colour, pen));
    p.drawLine(c, c + QPointF(0, -cr * 0.65));
    p.drawLine(c, c + QPointF(cr * 0.5, 0));
    return pm;
}
