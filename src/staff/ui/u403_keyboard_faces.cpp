/*
 * Supplies the two pictures of a key, normal and pressed, as a rounded face with an optional line
 * symbol. KeyFaces hands plain keys straight to RoundedFaces; for the others it has SharedFaces
 * keep the result under a name, and DrawSymbol paints on both pictures.
 */
#include "staff/ui/u403_keyboard_faces.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// An upward arrow with a stem, centred on (cx, cy), `s` pixels high.
QPainterPath UpArrow(qreal cx, qreal cy, qreal s)
{
    QPainterPath path;
    path.moveTo(cx, cy - s / 2);
    path.lineTo(cx + s / 2, cy);
    path.lineTo(cx + s / 4, cy);
    path.lineTo(cx + s / 4, cy + s / 2);
    path.lineTo(cx - s / 4, cy + s / 2);
    path.lineTo(cx - s / 4, cy);
    path.lineTo(cx - s / 2, cy);
    path.closeSubpath();
    return path;
}

void DrawSymbol(QPixmap& pm, TKeySymbol symbol, int offset)
{
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(offset, offset);
    const qreal w = pm.width(), h = pm.height();
    // The symbol scales with the shorter side: a key of 141 x 50 gives s = 23.
    const qreal s = std::min(w, h) * 0.46;
    QPen pen(QColor(40, 40, 48), 2.0);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (symbol) {
    case TKeySymbol::None:
        break;
    case TKeySymbol::Shift:
        p.drawPath(UpArrow(w / 2, h / 2, s));
        break;
    case TKeySymbol::CapsLock:
        // The arrow is smaller and raised to make room for the bar: with s = 23 it ends 5.75 below
        // the centre and the bar lies at 10.35.
        p.drawPath(UpArrow(w / 2, h / 2 - s * 0.15, s * 0.8));
        p.drawLine(QPointF(w / 2 - s * 0.2, h / 2 + s * 0.45), QPointF(w / 2 + s * 0.2, h / 2 + s * 0.45));
        break;
    case TKeySymbol::Backspace: {
        // A tag pointing left with a cross in it.
        const qreal l = w / 2 - s * 0.75, r = w / 2 + s * 0.75, t = h / 2 - s * 0.4, b = h / 2 + s * 0.4;
        QPainterPath tag;
        tag.moveTo(l, h / 2);
        tag.lineTo(l + s * 0.4, t);
        tag.lineTo(r, t);
        tag.lineTo(r, b);
        tag.lineTo(l + s * 0.4, b);
        tag.closeSubpath();
        p.drawPath(tag);
        // The cross is centred on the tag's rectangular part, without the point on the left.
        const qreal cx = (l + s * 0.4 + r) / 2, d = s * 0.18;
        p.drawLine(QPointF(cx - d, h / 2 - d), QPointF(cx + d, h / 2 + d));
        p.drawLine(QPointF(cx - d, h / 2 + d), QPointF(cx + d, h / 2 - d));
        break;
    }
    }
}

}  // namespace

TFacePictures KeyFaces(QSize size, TColor face, TKeySymbol symbol)
{
    if (symbol == TKeySymbol::None)
        return RoundedFaces(size, face);
    // The name must hold everything that changes the picture, or a lit and an unlit shift key
    // would share one.
    const QString key = QStringLiteral("key %1x%2 %3 %4")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(quint32(face), 0, 16)
                            .arg(int(symbol));
    return SharedFaces(key, [&] {
        TFacePictures faces = RoundedFaces(size, face);
        DrawSymbol(faces.over, symbol, 0);
        // The pressed symbol moves one pixel right and down.
        DrawSymbol(faces.down, symbol, 1);
        return faces;
    });
}
