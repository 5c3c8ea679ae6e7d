/*
 * Paints a weather picture out of a few shared shapes. The icon number picks a row of bit flags,
 * the painter is scaled so that coordinates can be given on a 128-unit square, and the flags are
 * then tested in one fixed order from back to front, so later shapes cover earlier ones. Each
 * shape sets the pen or brush it depends on, because the previous one leaves its own behind.
 */
#include "controls/display/WeatherIcons.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// What a picture is made of, on a 128-unit square.
enum Part : unsigned {
    Sun = 1u << 0,      // full sun
    SmallSun = 1u << 1, // sun behind the cloud
    Cloud = 1u << 2,
    DarkCloud = 1u << 3,
    Rain = 1u << 4,
    FewRain = 1u << 5,
    Snow = 1u << 6,
    FewSnow = 1u << 7,
    Bolt = 1u << 8,
    Mist = 1u << 9,
    Dust = 1u << 10,
    Ice = 1u << 11,
    Question = 1u << 12,
    // Chooses the larger box, while DarkCloud chooses the colour: both together give one large
    // dark cloud, not two.
    BigCloud = 1u << 13,
};

// The position is the icon number, so a row moved or inserted shifts the pictures of those after
// it. The order of the parts within a row has no effect.
const unsigned kParts[kWeatherIconCount] = {
    Question,                          // unknown
    Sun,                               // sunny
    SmallSun | Cloud,                  // mostly_sunny
    SmallSun | BigCloud,               // partly_cloudy
    SmallSun | DarkCloud | BigCloud,   // mostly_cloudy
    DarkCloud | Bolt | FewRain,        // chance_of_storm
    Cloud | Rain,                      // rain
    Cloud | FewRain | FewSnow,         // rain_snow
    SmallSun | Cloud | FewRain,        // chance_of_rain
    SmallSun | Cloud | FewSnow,        // chance_of_snow
    BigCloud,                          // cloudy
    Mist | Cloud,                      // mist
    DarkCloud | Rain | Bolt,           // storm
    DarkCloud | Bolt,                  // thunderstorm
    SmallSun | DarkCloud | Bolt,       // chance_of_tstorm
    Cloud | FewRain | Ice,             // sleet
    Cloud | Snow,                      // snow
    Ice,                               // icy
    Dust | Sun,                        // dust
    Mist,                              // fog
    Mist | Dust,                       // smoke
    SmallSun | Mist,                   // haze
    Cloud | FewSnow,                   // flurries
};

void DrawSun(QPainter& p, QPointF centre, double r)
{
    p.setPen(QPen(QColor(255, 170, 0), r / 5, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        // Rays run from 1.3 to 1.75 radii: with r = 24 that is 31.2 to 42 units from the centre,
        // which leaves a gap around the disc.
        p.drawLine(centre + QPointF(std::cos(a), std::sin(a)) * r * 1.3,
                   centre + QPointF(std::cos(a), std::sin(a)) * r * 1.75);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 200, 30));
    p.drawEllipse(centre, r, r);
}

void DrawCloud(QPainter& p, QRectF box, const QColor& colour)
{
    QPainterPath path;
    const double w = box.width(), h = box.height();
    path.addEllipse(QRectF(box.left(), box.top() + h * 0.35, w * 0.45, h * 0.65));
    path.addEllipse(QRectF(box.left() + w * 0.2, box.top(), w * 0.5, h * 0.8));
    path.addEllipse(QRectF(box.left() + w * 0.5, box.top() + h * 0.25, w * 0.5, h * 0.75));
    // Counts the places where two ellipses overlap as inside; under the default odd-even rule they
    // would become holes. simplified() then merges the three into one outline, so the pen draws no
    // arcs inside the cloud.
    path.setFillRule(Qt::WindingFill);
    p.setPen(QPen(colour.darker(130), 2));
    p.setBrush(colour);
    p.drawPath(path.simplified());
}

void DrawDrops(QPainter& p, int count, double top)
{
    p.setPen(QPen(QColor(40, 110, 230), 5, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < count; ++i) {
        // Spreads the drops over 60 units: four start at 34, 54, 74 and 94, two at 34 and 94. The
        // max keeps a single drop from dividing by zero.
        const double x = 34 + i * (60.0 / std::max(1, count - 1));
        p.drawLine(QPointF(x, top), QPointF(x - 6, top + 18));
    }
}

void DrawFlakes(QPainter& p, int count, double top)
{
    p.setPen(QPen(QColor(120, 170, 230), 3, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < count; ++i) {
        // Four flakes lie at x 40, 56, 72 and 88, every second one 8 units lower.
        const QPointF c(40 + i * (48.0 / std::max(1, count - 1)), top + 10 + (i % 2) * 8);
        for (int k = 0; k < 3; ++k) {
            const double a = k * M_PI / 3;
            const QPointF d(std::cos(a) * 7, std::sin(a) * 7);
            p.drawLine(c - d, c + d);
        }
    }
}

} // namespace

QPixmap WeatherIcon(int index, int size)
{
    if (index < 0 || index >= kWeatherIconCount)
        index = 0;
    const unsigned parts = kParts[index];
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 128.0, size / 128.0);
    if (parts & Sun)
        DrawSun(p, {64, 56}, 24);
    if (parts & SmallSun)
        DrawSun(p, {44, 40}, 16);
    if (parts & (Cloud | BigCloud | DarkCloud)) {
        const QColor colour = (parts & DarkCloud) ? QColor(120, 125, 140) : QColor(235, 238, 245);
        const QRectF box = (parts & BigCloud) ? QRectF(14, 36, 100, 56) : QRectF(30, 46, 80, 44);
        DrawCloud(p, box, colour);
    }
    if (parts & Rain)
        DrawDrops(p, 4, 96);
    if (parts & FewRain)
        DrawDrops(p, 2, 96);
    if (parts & Snow)
        DrawFlakes(p, 4, 92);
    if (parts & FewSnow)
        DrawFlakes(p, 2, 92);
    if (parts & Bolt) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 215, 0));
        p.drawPolygon(QPolygonF({{70, 78}, {56, 102}, {66, 102}, {58, 124}, {82, 94}, {70, 94}, {78, 78}}));
    }
    if (parts & Mist) {
        p.setPen(QPen(QColor(160, 165, 175), 6, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(22 + i * 6, 92 + i * 12), QPointF(106 - i * 6, 92 + i * 12));
    }
    if (parts & Dust) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(170, 130, 80));
        // The remainders scatter the dots without random numbers, so the picture is the same on
        // each call: i = 3 gives x = 24 + 111 % 84 = 51 and y = 88 + 69 % 32 = 93.
        for (int i = 0; i < 9; ++i)
            p.drawEllipse(QPointF(24 + (i * 37) % 84, 88 + (i * 23) % 32), 3, 3);
    }
    if (parts & Ice) {
        p.setPen(QPen(QColor(90, 160, 220), 3));
        p.setBrush(QColor(200, 230, 250));
        p.drawPolygon(QPolygonF({{64, 20}, {100, 64}, {64, 108}, {28, 64}}));
    }
    if (parts & Question) {
        QFont font;
        // Counted in the painter's scaled units: at size 64 the font comes out at 42 pixels.
        font.setPixelSize(84);
        font.setBold(true);
        p.setFont(font);
        p.setPen(QColor(150, 150, 150));
        p.drawText(QRectF(0, 0, 128, 128), Qt::AlignCenter, QStringLiteral("?"));
    }
    return pixmap;
}
