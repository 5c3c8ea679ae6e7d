#pragma once
// A small subset of HTML drawn as one line of styled runs and pictures: the
// notices of the customer display's marquee carry colours, fonts, bold or
// underlined words, small pictures and links with it. There is no line
// breaking and no block layout; every element follows the previous one.
//
// Parsing keeps what was built before an error (IsValid false) and the tree
// is drawn either way. Pictures come only through the callbacks or, without
// them, as plain file names inside the media folder (MediaPicture.h); a
// picture that can't be had is empty and takes no room.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QPainter;

// "&" + code + ";" decoding: "#" and decimal digits (16 bits, 0 fails), or one
// of the 60 known names (case-sensitive). No hexadecimal form.
bool DecodeWebChar(const QString& code, QChar& out);
// Replaces every decodable reference; anything else stays as written.
QString DecodeHtmlEntities(const QString& text);
// "#RRGGBB", "#RGB", "$BBGGRR" (a number, blue in the high byte), or a
// standard colour name in any case; anything unreadable gives def.
QColor DecodeWebColor(const QString& text, const QColor& def);

// Pictures by URI, in 32 buckets of singly linked chains; URIs compare
// exactly (callers lower-case them first).
class TImageCache {
public:
    TImageCache() = default;
    ~TImageCache() { Clear(); }
    TImageCache(const TImageCache&) = delete;
    TImageCache& operator=(const TImageCache&) = delete;

    static quint32 HashOf(const QString& uri);   // rotate left 2, xor the code
    static int BucketOf(const QString& uri) { return int(HashOf(uri) & 31u); }
    // Puts a new node at the head of its chain and returns its picture.
    QImage& Add(const QString& uri, const QImage& picture);
    QImage* Find(const QString& uri);
    QImage ImageOf(const QString& uri) { QImage* p = Find(uri); return p ? *p : QImage(); }
    void Clear();

private:
    struct Node {
        Node* next;
        QImage picture;
        QString uri;
    };
    std::array<Node*, 32> m_buckets{};
};

// Links and where they lie, in the order they were added.
class TSimpleLinks {
public:
    void Add(const QString& link, const QRect& area) { m_links.push_back({link, area}); }
    int Count() const { return int(m_links.size()); }
    const QString& Links(int i) const { return m_links.at(size_t(i)).link; }
    const QRect& Regions(int i) const { return m_links.at(size_t(i)).area; }
    int IndexOfLinkAt(int x, int y) const;   // -1 when none
    void Clear() { m_links.clear(); }

private:
    struct Entry {
        QString link;
        QRect area;
    };
    std::vector<Entry> m_links;
};

// What an element changes while it and its children are measured or drawn.
struct THtmlCanvas {
    enum : unsigned { RightToLeft = 1u, Raised = 0x80000000u, Lowered = 0x40000000u };
    QPainter* painter = nullptr;   // null: measuring only
    QFont font;
    QColor fontColor = Qt::black;
    QColor brushColor = Qt::white;
    bool textOnBrush = false;      // set by BGCOLOR
    unsigned flags = 0;
};

// Puts the canvas back as it was when the recall was made.
class TCanvasRecall {
public:
    explicit TCanvasRecall(THtmlCanvas& canvas) : m_canvas(canvas), m_saved(canvas) {}
    ~TCanvasRecall() { m_canvas = m_saved; }

private:
    THtmlCanvas& m_canvas;
    THtmlCanvas m_saved;
};

class TSimpleHTML;

class TSimpleHTMLNode {
public:
    explicit TSimpleHTMLNode(TSimpleHTMLNode* parent, const QString& tagName);
    virtual ~TSimpleHTMLNode() = default;
    TSimpleHTMLNode(const TSimpleHTMLNode&) = delete;
    TSimpleHTMLNode& operator=(const TSimpleHTMLNode&) = delete;

    TSimpleHTMLNode* Parent() const { return m_parent; }
    const QString& TagName() const { return m_tagName; }   // upper case; empty for a text run
    QString Text;

    TSimpleHTMLNode* AddChild(const QString& tagName);
    bool HasChildren() const { return !m_children.empty(); }
    int ChildCount() const { return int(m_children.size()); }
    TSimpleHTMLNode* Children(int i) const { return m_children.at(size_t(i)).get(); }
    bool HasAttribute(const QString& name) const;
    QString Attributes(const QString& name) const;   // empty when missing
    void SetAttribute(const QString& name, const QString& value);
    virtual TSimpleHTML* Document();

    // Applies the element's effect to the canvas.
    void Prepare(THtmlCanvas& canvas);
    QSize Extend(THtmlCanvas& canvas);
    void Draw(THtmlCanvas& canvas, QRect& rect);
    int GetLinks(THtmlCanvas& canvas, QRect& rect, TSimpleLinks& links);

private:
    QSize ImageSize(const QImage& picture) const;

    TSimpleHTMLNode* m_parent;
    QString m_tagName;
    std::vector<std::unique_ptr<TSimpleHTMLNode>> m_children;
    std::vector<std::pair<QString, QString>> m_attributes;
};

class TSimpleHTML : public TSimpleHTMLNode {
public:
    using TGetImage = std::function<void(const QString& uri, QImage& picture)>;
    using TAdvanceGetImage = std::function<QImage(const QString& uri)>;

    // Parses the source at once. Callbacks given here serve the pictures.
    explicit TSimpleHTML(const QString& source, TAdvanceGetImage advanceGetImage = {}, TGetImage getImage = {});

    bool IsValid = false;
    TSimpleHTML* Document() override { return this; }
    QImage GetImage(const QString& uri);
    void CollectLinks(THtmlCanvas& canvas, const QRect& rect, TSimpleLinks& links);

private:
    bool Parse(const QString& source);

    TAdvanceGetImage m_advanceGetImage;
    TGetImage m_getImage;
    std::unique_ptr<TImageCache> m_images;
};
