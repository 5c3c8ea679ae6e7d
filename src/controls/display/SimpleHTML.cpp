/*
 * Turns a line of simple HTML into a tree of nodes and walks that tree to measure it, paint it and
 * find its links. The constructor parses; afterwards Extend gives the size, Draw paints into a
 * rectangle, and CollectLinks has to be given the same rectangle and canvas settings as Draw.
 * Style travels down the tree in one shared THtmlCanvas that elements alter through Prepare, so a
 * walk has to hand it back unchanged for the siblings. Nothing wraps: children stand side by side,
 * and their widths come off the rectangle left for the rest.
 */
#include "controls/display/SimpleHTML.h"

#include "controls/display/MediaPicture.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

struct TEntity {
    const char* name;
    char16_t code;
};

// Names are case-sensitive, as dagger and Dagger are different characters. A code has to fit one
// UTF-16 unit, since DecodeWebChar gives back a single QChar.
const TEntity kEntities[] = {
    {"nbsp", 160},    {"copy", 169},    {"reg", 174},     {"trade", 8482},  {"sup1", 185},   {"sup2", 178},
    {"sup3", 179},    {"quot", 34},     {"amp", 38},      {"lt", 60},       {"gt", 62},      {"ndash", 8211},
    {"mdash", 8212},  {"lsquo", 8216},  {"rsquo", 8217},  {"ldquo", 8220},  {"rdquo", 8221}, {"bull", 8226},
    {"dagger", 8224}, {"Dagger", 8225}, {"prime", 8242},  {"Prime", 8243},  {"lsaquo", 8249}, {"rsaquo", 8250},
    {"tilde", 732},   {"circ", 710},    {"spades", 9824}, {"clubs", 9827},  {"hearts", 9829}, {"diams", 9830},
    {"loz", 9674},    {"larr", 8592},   {"rarr", 8594},   {"uarr", 8593},   {"darr", 8595},  {"harr", 8596},
    {"not", 172},     {"frac14", 188},  {"frac12", 189},  {"frac34", 190},  {"plusmn", 177}, {"laquo", 171},
    {"raquo", 187},   {"deg", 176},     {"ordf", 170},    {"ordm", 186},    {"iexcl", 161},  {"iquest", 191},
    {"euro", 8364},   {"cent", 162},    {"pound", 163},   {"yen", 165},     {"curren", 164}, {"sect", 167},
    {"para", 182},    {"macr", 175},    {"middot", 183},  {"micro", 181},   {"times", 215},  {"divide", 247},
};
// Adding an entry means changing this number too.
static_assert(std::size(kEntities) == 60);

// The standard colour names of the notices' colour attributes.
struct TNamedColour {
    const char* name;
    QRgb rgb;
};

// Red, green and blue from the high byte down, without alpha: a QColor made from a QRgb ignores it
// and is opaque. Names are in lower case because DecodeWebColor lowers what it looks up.
const TNamedColour kColours[] = {
    {"black", 0x000000},   {"maroon", 0x800000},     {"green", 0x008000},  {"olive", 0x808000},
    {"navy", 0x000080},    {"purple", 0x800080},     {"teal", 0x008080},   {"gray", 0x808080},
    {"silver", 0xC0C0C0},  {"red", 0xFF0000},        {"lime", 0x00FF00},   {"yellow", 0xFFFF00},
    {"blue", 0x0000FF},    {"fuchsia", 0xFF00FF},    {"aqua", 0x00FFFF},   {"white", 0xFFFFFF},
    {"moneygreen", 0xC0DCC0}, {"skyblue", 0xA6CAF0}, {"cream", 0xFFFBF0},  {"medgray", 0xA0A0A4},
    {"ltgray", 0xC0C0C0},  {"dkgray", 0x808080},
};

// ASCII letters and digits, nothing else: a hyphen ends a name, so an attribute such as data-x
// makes Parse fail.
bool IsNameChar(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
           || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

bool IsWhite(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// Point size of the font, or its pixel size when it is set in pixels.
int FontSize(const QFont& f)
{
    return f.pointSize() > 0 ? f.pointSize() : f.pixelSize();
}

// Keeps the unit the font was set in. Qt refuses sizes of 0 and below, hence the lower limit,
// reached for instance by a SIZE of -20 on a font of 12.
void SetFontSize(QFont& f, int size)
{
    size = std::max(1, size);
    if (f.pointSize() > 0)
        f.setPointSize(size);
    else
        f.setPixelSize(size);
}

// Rounds to a whole size: 12 at 70 percent is 8.4 and becomes 8.
void ScaleFont(QFont& f, int percent)
{
    SetFontSize(f, int(std::lround(FontSize(f) * percent / 100.0)));
}

// Gives 0 for a missing attribute and for text that isn't a whole number, such as 50%.
int IntAttribute(const TSimpleHTMLNode& node, const char* name)
{
    return node.Attributes(QLatin1String(name)).trimmed().toInt();
}

} // namespace

// code is what stands between the ampersand and the semicolon: #65 gives A. Hexadecimal forms such
// as #x41, the number 0 and unknown names give false and leave out untouched, so that the caller
// can keep the source text.
bool DecodeWebChar(const QString& code, QChar& out)
{
    if (code.isEmpty())
        return false;
    if (code.at(0) == QLatin1Char('#')) {
        if (code.size() < 2)
            return false;
        quint16 value = 0;
        for (int i = 1; i < code.size(); ++i) {
            const QChar c = code.at(i);
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
            value = quint16(value * 10 + (c.unicode() - '0'));
        }
        if (value == 0)
            return false;
        out = QChar(value);
        return true;
    }
    for (const TEntity& e : kEntities) {
        if (code == QLatin1String(e.name)) {
            out = QChar(e.code);
            return true;
        }
    }
    return false;
}

// Decodes in a single pass, so an ampersand that comes out of an entity doesn't start another one.
QString DecodeHtmlEntities(const QString& text)
{
    QString result;
    int i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('&')) {
            const int end = text.indexOf(QLatin1Char(';'), i + 1);
            QChar decoded;
            if (end >= 0 && DecodeWebChar(text.mid(i + 1, end - i - 1), decoded)) {
                result += decoded;
                i = end + 1;
                continue;
            }
        }
        // An ampersand that starts no known entity stays as it is: in "Fish & chips; tea" the part
        // up to the semicolon has no match, and nothing is lost.
        result += c;
        ++i;
    }
    return result;
}

QColor DecodeWebColor(const QString& text, const QColor& def)
{
    if (text.startsWith(QLatin1Char('#'))) {
        QString digits = text.mid(1);
        // Doubles each digit: f80 becomes ff8800.
        if (digits.size() == 3)
            digits = QString(digits[0]) + digits[0] + digits[1] + digits[1] + digits[2] + digits[2];
        if (digits.size() != 6)
            return def;
        bool ok = false;
        const uint rgb = digits.toUInt(&ok, 16);
        return ok ? QColor(QRgb(rgb)) : def;
    }
    // Here the bytes run blue, green, red, so $0000FF is red.
    if (text.startsWith(QLatin1Char('$'))) {
        bool ok = false;
        const uint bgr = text.mid(1).toUInt(&ok, 16);
        if (!ok || text.size() < 2)
            return def;
        return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
    }
    const QString name = text.toLower();
    for (const TNamedColour& c : kColours) {
        if (name == QLatin1String(c.name))
            return QColor(c.rgb);
    }
    return def;
}

// Rotates left by two bits and mixes in the next character: "ab" gives 97, then 388 xor 98 = 486.
// Rotating instead of shifting keeps the early characters of a long name in play.
quint32 TImageCache::HashOf(const QString& uri)
{
    quint32 h = 0;
    for (QChar c : uri)
        h = ((h << 2) | (h >> 30)) ^ c.unicode();
    return h;
}

// Puts the entry at the head of its bucket without looking for an older one of that name, so
// callers try Find first. The reference stays good until Clear, as a node doesn't move when others
// are added.
QImage& TImageCache::Add(const QString& uri, const QImage& picture)
{
    Node*& head = m_buckets[size_t(BucketOf(uri))];
    head = new Node{head, picture, uri};
    return head->picture;
}

// Compares exactly; to ignore letter case, a caller has to lower the name for both Find and Add.
QImage* TImageCache::Find(const QString& uri)
{
    for (Node* n = m_buckets[size_t(BucketOf(uri))]; n; n = n->next) {
        if (n->uri == uri)
            return &n->picture;
    }
    return nullptr;
}

void TImageCache::Clear()
{
    for (Node*& head : m_buckets) {
        // Leaves the bucket's head null, so the cache can be filled again.
        while (head) {
            Node* next = head->next;
            delete head;
            head = next;
        }
    }
}

int TSimpleLinks::IndexOfLinkAt(int x, int y) const
{
    for (size_t i = 0; i < m_links.size(); ++i) {
        // Where areas overlap, the first one added wins.
        if (m_links[i].area.contains(x, y))
            return int(i);
    }
    return -1;
}

TSimpleHTMLNode::TSimpleHTMLNode(TSimpleHTMLNode* parent, const QString& tagName)
    : m_parent(parent), m_tagName(tagName)
{
}

TSimpleHTMLNode* TSimpleHTMLNode::AddChild(const QString& tagName)
{
    // The parent owns the child. A growing list doesn't move the nodes, which Parse relies on for
    // its pointer to the open element.
    m_children.push_back(std::make_unique<TSimpleHTMLNode>(this, tagName));
    return m_children.back().get();
}

bool TSimpleHTMLNode::HasAttribute(const QString& name) const
{
    for (const auto& [n, v] : m_attributes) {
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// An absent attribute looks like an empty one here; HasAttribute tells them apart.
QString TSimpleHTMLNode::Attributes(const QString& name) const
{
    for (const auto& [n, v] : m_attributes) {
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    }
    return {};
}

// A repeated name replaces the earlier value, so the last one in a tag counts.
void TSimpleHTMLNode::SetAttribute(const QString& name, const QString& value)
{
    for (auto& [n, v] : m_attributes) {
        if (n.compare(name, Qt::CaseInsensitive) == 0) {
            v = value;
            return;
        }
    }
    m_attributes.emplace_back(name, value);
}

// Asks upward as far as the root. A plain node without a parent gives null, and a picture in it is
// then empty.
TSimpleHTML* TSimpleHTMLNode::Document()
{
    return m_parent ? m_parent->Document() : nullptr;
}

// Applies this element's tag and attributes on top of what it inherits, so nested changes add up.
// DIR works on any tag. Tags not named here change nothing else, yet their content is still shown.
// Names are compared in upper case, as Parse stores them.
void TSimpleHTMLNode::Prepare(THtmlCanvas& canvas)
{
    if (HasAttribute(QStringLiteral("DIR"))) {
        const QString dir = Attributes(QStringLiteral("DIR")).toUpper();
        if (dir == QLatin1String("RTL"))
            canvas.flags |= THtmlCanvas::RightToLeft;
        else if (dir == QLatin1String("LTR"))
            canvas.flags &= ~unsigned(THtmlCanvas::RightToLeft);
    }
    const QString& tag = m_tagName;
    if (tag == QLatin1String("FONT")) {
        if (HasAttribute(QStringLiteral("FACE")))
            canvas.font.setFamily(Attributes(QStringLiteral("FACE")));
        if (HasAttribute(QStringLiteral("SIZE"))) {
            const QString size = Attributes(QStringLiteral("SIZE")).trimmed();
            bool ok = false;
            const int n = size.toInt(&ok);   // "+2" and "-1" read with their sign
            if (ok) {
                const bool relative = size.startsWith(QLatin1Char('+')) || size.startsWith(QLatin1Char('-'));
                // On a font of 12, +2 gives 14, -1 gives 11 and a plain 10 gives 10, in the font's
                // own unit.
                SetFontSize(canvas.font, relative ? FontSize(canvas.font) + n : n);
            }
        }
        // A colour that can't be read leaves the inherited one.
        if (HasAttribute(QStringLiteral("COLOR")))
            canvas.fontColor = DecodeWebColor(Attributes(QStringLiteral("COLOR")), canvas.fontColor);
        if (HasAttribute(QStringLiteral("BGCOLOR"))) {
            canvas.brushColor = DecodeWebColor(Attributes(QStringLiteral("BGCOLOR")), canvas.brushColor);
            canvas.textOnBrush = true;
        }
    } else if (tag == QLatin1String("B") || tag == QLatin1String("STRONG")) {
        canvas.font.setBold(true);
    } else if (tag == QLatin1String("I")) {
        canvas.font.setItalic(true);
    } else if (tag == QLatin1String("U")) {
        canvas.font.setUnderline(true);
    } else if (tag == QLatin1String("S") || tag == QLatin1String("STRIKE")) {
        canvas.font.setStrikeOut(true);
    } else if (tag == QLatin1String("SUP") || tag == QLatin1String("SUB")) {
        // Nested ones shrink again: 20, then 14, then 10. Both flags are cleared first, so the
        // inner element's position replaces the outer one's.
        ScaleFont(canvas.font, 70);
        canvas.flags &= ~unsigned(THtmlCanvas::Raised | THtmlCanvas::Lowered);
        canvas.flags |= tag == QLatin1String("SUP") ? THtmlCanvas::Raised : THtmlCanvas::Lowered;
    } else if (tag == QLatin1String("SMALL")) {
        ScaleFont(canvas.font, 75);
    } else if (tag == QLatin1String("BIG")) {
        ScaleFont(canvas.font, 125);
    }
}

// WIDTH and HEIGHT work separately and keep no proportions: a picture of 40 by 30 with a WIDTH of
// 80 becomes 80 by 30. If both are given, a missing picture still takes up its room in the line.
QSize TSimpleHTMLNode::ImageSize(const QImage& picture) const
{
    const int w = HasAttribute(QStringLiteral("WIDTH")) ? IntAttribute(*this, "WIDTH") : picture.width();
    const int h = HasAttribute(QStringLiteral("HEIGHT")) ? IntAttribute(*this, "HEIGHT") : picture.height();
    return {w, h};
}

// Widths add up and the greatest height counts: 30 by 12 beside 20 by 16 is 50 by 16. Parse gives
// a node either children or text, so the text isn't looked at once there are children. The canvas
// needs no painter for this.
QSize TSimpleHTMLNode::Extend(THtmlCanvas& canvas)
{
    TCanvasRecall recall(canvas);
    Prepare(canvas);
    if (HasChildren()) {
        QSize total(0, 0);
        for (const auto& child : m_children) {
            const QSize s = child->Extend(canvas);
            total.setWidth(total.width() + s.width());
            total.setHeight(std::max(total.height(), s.height()));
        }
        return total;
    }
    if (m_tagName == QLatin1String("IMG")) {
        TSimpleHTML* doc = Document();
        const QImage picture = doc ? doc->GetImage(Attributes(QStringLiteral("SRC"))) : QImage();
        const QSize s = ImageSize(picture);
        return {s.width() + 2 * IntAttribute(*this, "HSPACE"), s.height() + 2 * IntAttribute(*this, "VSPACE")};
    }
    if (Text.isEmpty())
        return {0, 0};
    const QFontMetrics fm(canvas.font);
    return {fm.horizontalAdvance(Text), fm.height()};
}

void TSimpleHTMLNode::Draw(THtmlCanvas& canvas, QRect& rect)
{
    TCanvasRecall recall(canvas);
    Prepare(canvas);
    const bool rtl = canvas.flags & THtmlCanvas::RightToLeft;
    if (HasChildren()) {
        for (const auto& child : m_children) {
            // The child may move the edges of its rectangle, so it gets a copy; the step to the
            // next child is taken once, by the measured width. Top and bottom stay, so raised and
            // lowered parts are placed against the whole line.
            QRect left = rect;
            child->Draw(canvas, left);
            const int w = child->Extend(canvas).width();
            if (rtl)
                rect.setRight(rect.right() - w);
            else
                rect.setLeft(rect.left() + w);
        }
        return;
    }
    QPainter* p = canvas.painter;
    if (m_tagName == QLatin1String("IMG")) {
        TSimpleHTML* doc = Document();
        const QImage picture = doc ? doc->GetImage(Attributes(QStringLiteral("SRC"))) : QImage();
        const QSize s = ImageSize(picture);
        const int sx = IntAttribute(*this, "HSPACE");
        const int sy = IntAttribute(*this, "VSPACE");
        int x;
        if (rtl) {
            // QRect::right() is the last pixel inside, so the edge beyond it is right() + 1.
            x = rect.right() + 1 - s.width() - sx;
            rect.setRight(rect.right() - (s.width() + 2 * sx));
        } else {
            x = rect.left() + sx;
            rect.setLeft(rect.left() + s.width() + 2 * sx);
        }
        // Centred unless raised or lowered: a height of 12 between top 0 and bottom 19 starts at
        // 4.
        int y;
        if (canvas.flags & THtmlCanvas::Raised)
            y = rect.top() + sy;
        else if (canvas.flags & THtmlCanvas::Lowered)
            y = rect.bottom() + 1 - s.height() - sy;
        else
            y = (rect.top() + rect.bottom() + 1 - s.height()) / 2;
        // A missing picture is left blank; its room has been taken off above all the same.
        if (p && !picture.isNull() && !s.isEmpty())
            p->drawImage(QRect(QPoint(x, y), s), picture);
        return;
    }
    if (Text.isEmpty() || !p)
        return;
    const QFontMetrics fm(canvas.font);
    const int w = fm.horizontalAdvance(Text);
    const int h = fm.height();
    const int x = rtl ? rect.right() + 1 - w : rect.left();
    int y;
    if (canvas.flags & THtmlCanvas::Raised)
        y = rect.top();
    else if (canvas.flags & THtmlCanvas::Lowered)
        y = rect.bottom() + 1 - h;
    else
        y = (rect.top() + rect.bottom() + 1 - h) / 2;
    // The background covers this run's cell alone, not the full height of the line.
    if (canvas.textOnBrush)
        p->fillRect(QRect(x, y, w, h), canvas.brushColor);
    // The underline is drawn here, inside the text's cell: the font may
    // place its own below the cell, where a cell drawn exactly as high as
    // it measured loses it.
    QFont face = canvas.font;
    face.setUnderline(false);
    p->setFont(face);
    p->setPen(canvas.fontColor);
    // drawText wants the baseline, which lies the ascent below the top of the cell.
    p->drawText(QPoint(x, y + fm.ascent()), Text);
    if (canvas.font.underline()) {
        const int line = std::max(1, fm.lineWidth());
        // With y 0, ascent 12, height 15, underline position 4 and a line of 1, the underline
        // would be at 16; it is pulled up to 14, the last row of the cell.
        const int at = std::min(y + fm.ascent() + std::max(1, fm.underlinePos()), y + h - line);
        p->fillRect(QRect(x, at, w, line), canvas.fontColor);
    }
}

// Unlike in Draw, one rectangle is shared by the whole walk: a leaf or a link takes its width off
// the edge, and the parents don't do so again. Gives the number of links added.
int TSimpleHTMLNode::GetLinks(THtmlCanvas& canvas, QRect& rect, TSimpleLinks& links)
{
    // Measuring with the prepared canvas would apply relative changes twice; SUP for instance
    // would come out at 70 percent of 70.
    THtmlCanvas outside = canvas;   // Extend applies this element itself
    TCanvasRecall recall(canvas);
    Prepare(canvas);
    const bool rtl = canvas.flags & THtmlCanvas::RightToLeft;
    const auto moveEdge = [&](int w) {
        if (rtl)
            rect.setRight(rect.right() - w);
        else
            rect.setLeft(rect.left() + w);
    };
    // The whole element becomes one area, and links nested in it aren't listed. An A without HREF
    // is walked like other elements.
    if (m_tagName == QLatin1String("A") && HasAttribute(QStringLiteral("HREF"))) {
        const QSize s = Extend(outside);
        const int x = rtl ? rect.right() + 1 - s.width() : rect.left();
        int y;
        if (canvas.flags & THtmlCanvas::Raised)
            y = rect.top();
        else if (canvas.flags & THtmlCanvas::Lowered)
            y = rect.bottom() + 1 - s.height();
        else
            y = (rect.top() + rect.bottom() + 1 - s.height()) / 2;
        links.Add(Attributes(QStringLiteral("HREF")), QRect(x, y, s.width(), s.height()));
        moveEdge(s.width());
        return 1;
    }
    int added = 0;
    if (HasChildren()) {
        for (const auto& child : m_children)
            added += child->GetLinks(canvas, rect, links);
    } else {
        moveEdge(Extend(outside).width());
    }
    return added;
}

TSimpleHTML::TSimpleHTML(const QString& source, TAdvanceGetImage advanceGetImage, TGetImage getImage)
    : TSimpleHTMLNode(nullptr, QStringLiteral("HTML")),
      m_advanceGetImage(std::move(advanceGetImage)),
      m_getImage(std::move(getImage))
{
    // Pictures aren't loaded here but when measuring or drawing asks for them. If parsing fails,
    // the nodes built so far remain and can still be drawn.
    IsValid = Parse(source);
}

// The advance handler does the whole job, so any caching is up to it. Otherwise the document
// caches, since measuring and drawing both ask for the picture; one that failed stays cached as
// empty.
QImage TSimpleHTML::GetImage(const QString& uri)
{
    if (m_advanceGetImage)
        return m_advanceGetImage(uri);
    if (!m_images)
        m_images = std::make_unique<TImageCache>();
    const QString key = uri.toLower();
    if (QImage* cached = m_images->Find(key))
        return *cached;
    QImage& picture = m_images->Add(key, QImage());
    if (m_getImage)
        m_getImage(uri, picture);
    else
        picture = MediaPicture(uri);
    return picture;
}

// Adds to links without clearing them. GetLinks uses up its rectangle, hence the copy.
void TSimpleHTML::CollectLinks(THtmlCanvas& canvas, const QRect& rect, TSimpleLinks& links)
{
    QRect copy = rect;
    GetLinks(canvas, copy, links);
}

// buffer gathers decoded text, runStart marks the source text not yet copied there, and current is
// the innermost open element. For ab, then a B element around c, then d, the root gets a text
// child ab, a B node with the text c, and a text child d. Markup that can't be read ends the
// parsing with false.
bool TSimpleHTML::Parse(const QString& s)
{
    const int n = int(s.size());
    TSimpleHTMLNode* current = this;
    QString buffer;
    int runStart = 0;
    int i = 0;
    const auto skipWhite = [&](int& p) {
        while (p < n && IsWhite(s.at(p)))
            ++p;
    };
    const auto nameAt = [&](int& p) {
        const int start = p;
        while (p < n && IsNameChar(s.at(p)))
            ++p;
        return s.mid(start, p - start);
    };
    while (i < n) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('&')) {
            const int end = s.indexOf(QLatin1Char(';'), i + 1);
            QChar decoded;
            if (end >= 0 && DecodeWebChar(s.mid(i + 1, end - i - 1), decoded)) {
                buffer += s.mid(runStart, i - runStart) + decoded;
                i = end + 1;
                runStart = i;
            } else {
                // Not an entity: the ampersand stays in the run and is copied with it.
                ++i;
            }
            continue;
        }
        if (c != QLatin1Char('<')) {
            ++i;
            continue;
        }
        buffer += s.mid(runStart, i - runStart);
        const bool closing = i + 1 < n && s.at(i + 1) == QLatin1Char('/');
        if (!buffer.isEmpty()) {
            // Text goes straight into an element without children when a closing tag follows.
            // Otherwise it becomes a nameless child, which keeps its place among the others.
            if (current->HasChildren() || !closing)
                current->AddChild(QString())->Text = buffer;
            else
                current->Text = buffer;
            buffer.clear();
        }
        if (s.mid(i, 4) == QLatin1String("<!--")) {
            // The search starts at the opening hyphens, so those two may serve as the closing ones
            // as well.
            const int end = s.indexOf(QLatin1String("-->"), i + 2);
            if (end < 0)
                return false;
            i = end + 3;
            runStart = i;
            continue;
        }
        int p = i + (closing ? 2 : 1);
        const QString name = nameAt(p).toUpper();
        // A less-than sign followed by a blank ends the parsing; in text it has to be written as
        // an entity.
        if (name.isEmpty())
            return false;
        skipWhite(p);
        if (closing) {
            // A closing tag has to match the innermost open element, so elements can't overlap.
            // The root has no parent and can't be closed, which keeps current from becoming null.
            if (p >= n || s.at(p) != QLatin1Char('>') || name != current->TagName() || !current->Parent())
                return false;
            current = current->Parent();
            i = p + 1;
            runStart = i;
            continue;
        }
        // Held back until the end of the tag is found, so a broken tag adds no element.
        std::vector<std::pair<QString, QString>> attributes;
        while (p < n && s.at(p) != QLatin1Char('>') && s.at(p) != QLatin1Char('/')) {
            const QString attr = nameAt(p);
            if (attr.isEmpty())
                return false;
            skipWhite(p);
            QString value;
            if (p < n && s.at(p) == QLatin1Char('=')) {
                ++p;
                while (p < n && s.at(p) == QLatin1Char(' '))
                    ++p;
                // A quoted value may hold blanks and a greater-than sign, and has to end with the
                // quote it began with.
                if (p < n && (s.at(p) == QLatin1Char('"') || s.at(p) == QLatin1Char('\''))) {
                    const int end = s.indexOf(s.at(p), p + 1);
                    if (end < 0)
                        return false;
                    value = s.mid(p + 1, end - p - 1);
                    p = end + 1;
                } else {
                    const int start = p;
                    // An unquoted value takes in a slash as well, so a self-closing tag needs a
                    // blank between such a value and its slash.
                    while (p < n && s.at(p) != QLatin1Char(' ') && s.at(p) != QLatin1Char('>'))
                        ++p;
                    if (p >= n)
                        return false;
                    value = s.mid(start, p - start);
                }
                skipWhite(p);
            }
            // An attribute without a value is kept with an empty one, so HasAttribute still finds
            // it.
            attributes.emplace_back(attr, DecodeHtmlEntities(value));
        }
        TSimpleHTMLNode* element;
        // Closed in itself, the element doesn't become current. IMG has to be written so, or be
        // given a closing tag; left open it makes the whole source invalid.
        if (p + 1 < n && s.at(p) == QLatin1Char('/') && s.at(p + 1) == QLatin1Char('>')) {
            element = current->AddChild(name);
            i = p + 2;
        } else if (p < n && s.at(p) == QLatin1Char('>')) {
            element = current->AddChild(name);
            current = element;
            i = p + 1;
        } else {
            return false;
        }
        for (const auto& [attr, value] : attributes)
            element->SetAttribute(attr, value);
        runStart = i;
    }
    // An element is still open: the source is refused, and the text after the last tag isn't
    // added.
    if (current != this)
        return false;
    buffer += s.mid(runStart);
    if (!buffer.isEmpty()) {
        if (HasChildren())
            AddChild(QString())->Text = buffer;
        else
            Text = buffer;
    }
    return true;
}
