#pragma once
// Colours, font sizes and pixel-exact drawing shared by the own controls.
// Their layouts are counted in pixels and font points at 96 pixels per inch,
// and their frames are drawn line by line with the pixel rules the layouts
// count with: a line leaves out its end pixel (the next line starts there), and a box
// (x1, y1)-(x2, y2) covers x1..x2-1 and y1..y2-1.
#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>

class QFontMetrics;
class QPainter;

// A colour number: red in the low byte, green in the second, blue in the third
// ($FFFFE6 is red 230, green 255, blue 255).
using TColor = qint32;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clGray = 0x808080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clGreen = 0x008000;

QColor ToQColor(TColor c);
TColor ToTColor(const QColor& c);

// Font size in points at 96 pixels per inch: a font given in pixels counts
// round(pixels * 72 / 96) points (11 pixels are 8 points).
int FontPoints(const QFont& f);
// Sets the size in pixels (round(points * 96 / 72)), so that layouts do not
// depend on the screen's resolution; below 1 point counts as 1.
void SetFontPoints(QFont& f, int points);
// The till's face for Korean text: NanumGothic, else another Korean sans font.
QFont TouchFont(int points, bool bold = false);
// A fixed-pitch face in which a Hangul syllable is as wide as two Latin
// letters, for texts padded to columns of code-page bytes.
QFont TouchFixedFont(int points);

// Lines one pixel wide from `from` through each point in turn, each leaving
// out its end pixel. Returns the last point (where the next line starts).
QPoint DrawLines(QPainter& p, QPoint from, std::initializer_list<QPoint> to, const QColor& c);

// The two-pixel bevel of the touch buttons over a W x H face: `first` on the
// left and top edges, `second` on the right and bottom (raised when first is
// the light colour, sunken when it is the shadow).
void DrawBevel(QPainter& p, QSize size, const QColor& first, const QColor& second);

// A rectangle from (x1, y1) to (x2, y2), exclusive: filled with `fill` when
// given, and outlined with a pen `penWidth` pixels wide in `pen` when given
// (a wider pen grows around the outline; width 0 draws one pixel).
void DrawBox(QPainter& p, const QRect& box, std::optional<QColor> fill, std::optional<QColor> pen,
             int penWidth = 1);

// Caption lines: CR LF, CR or LF each end a line.
QStringList TextLines(const QString& text);
// The box that the lines need, one under the other, none wrapped: as wide
// as the widest line, one font height per line; (0, 0) for no text.
QSize MeasureLines(const QFontMetrics& fm, const QStringList& lines);
// Draws the lines from the top of `box`, each centred in the box's width.
void DrawTextLines(QPainter& p, const QRect& box, const QStringList& lines);
