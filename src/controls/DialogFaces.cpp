/*
 * Makes a button's two flat pictures and, when a text is given, paints it into both.
 */
#include "controls/DialogFaces.h"

#include "controls/TouchPainting.h"

#include <QPainter>

TFacePictures DialogFaces(QSize size, TColor colour, const QString& text, int points)
{
    TFacePictures faces = RoundedFaces(size, colour);
    if (text.isEmpty())
        return faces;
    for (QPixmap* pm : {&faces.over, &faces.down}) {
        QPainter p(pm);
        p.setPen(Qt::white);
        p.setFont(TouchFont(points, true));
        // The two-pixel inset keeps the text off the face's edge.
        p.drawText(pm->rect().adjusted(2, 2, -2, -2), Qt::AlignCenter, text);
    }
    return faces;
}
