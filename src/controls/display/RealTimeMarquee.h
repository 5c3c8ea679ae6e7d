#pragma once
// A strip that scrolls its items across itself pixel by pixel: plain text,
// one-line HTML (SimpleHTML.h) with links and pictures, or owner-drawn
// pictures. Each item is rendered once into a pixmap and afterwards only
// copied; a tick scrolls what is on screen by Step pixels and paints only the
// strip that came into view.
//
// The tick runs on a precise single-shot QTimer of the interface thread, the
// only thread that may paint, so no lock is needed; BeginUpdate/EndUpdate of
// the collection hold back the list's change report until the end. A link is
// reported to OnLink only, never opened by the system. Pictures come from
// OnImage, else only as plain file names inside the media folder.
#include "controls/display/SimpleHTML.h"

#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class TRealTimeMarquee;
class TMarqueeCollection;

enum TMarqueeStyle { msText, msHTML, msOwnerDraw };
enum TMarqueeAlignment { maCenter, maLeftOrTop, maRightOrBottom };
enum TMarqueeOrientation { moHorizontal, moVertical };

class TMarqueeItem {
public:
    explicit TMarqueeItem(TMarqueeCollection* owner) : m_owner(owner) {}

    TMarqueeAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TMarqueeAlignment a);
    TMarqueeStyle Style() const { return m_style; }
    void SetStyle(TMarqueeStyle s);
    const QString& Text() const { return m_text; }
    void SetText(const QString& t);
    qint32 Tag = 0;

    void Assign(const TMarqueeItem& other);
    QString GetDisplayName() const;
    int Index() const;

    bool Prepared() const { return m_prepared; }
    int GetSize();   // along the movement
    int GetWidth();
    int GetHeight();
    bool GetShowing() const;
    void Draw(QPainter& painter, int x, int y);
    bool LinkAt(int x, int y, QString& link) const;
    void Reset();
    void Prepare();
    const QPixmap& Bitmap() const { return m_bitmap; }
    QPixmap& Bitmap() { return m_bitmap; }

private:
    TRealTimeMarquee* Marquee() const;
    void Changed();
    void PrepareText();
    void PrepareHTML();
    void PrepareOwnerDraw();

    TMarqueeCollection* m_owner;
    TMarqueeAlignment m_alignment = maCenter;
    TMarqueeStyle m_style = msText;
    QString m_text;
    bool m_prepared = false;
    QPixmap m_bitmap;
    QSize m_size{0, 0};
    TSimpleLinks m_links;
};

class TMarqueeCollection {
public:
    explicit TMarqueeCollection(TRealTimeMarquee* owner) : m_owner(owner) {}

    TMarqueeItem* Add();
    int Count() const { return int(m_items.size()); }
    TMarqueeItem* Items(int i) const { return m_items.at(size_t(i)).get(); }
    int IndexOf(const TMarqueeItem* item) const;
    void Delete(int i);
    void Clear();
    void Assign(const TMarqueeCollection& other);
    void BeginUpdate() { ++m_updateCount; }
    void EndUpdate();
    virtual void Reset();
    // Clears the list, then one item per line with that style.
    void LoadFromStrings(const QStringList& lines, TMarqueeStyle style);
    TRealTimeMarquee* Owner() const { return m_owner; }
    // Hands a change to the marquee (item null: the whole list).
    void Update(TMarqueeItem* item);
    virtual ~TMarqueeCollection() = default;

private:
    TRealTimeMarquee* m_owner;
    std::vector<std::unique_ptr<TMarqueeItem>> m_items;
    int m_updateCount = 0;
    bool m_listChanged = false;
};

class TRealTimeMarquee : public QWidget {
    Q_OBJECT
public:
    explicit TRealTimeMarquee(QWidget* parent = nullptr);
    ~TRealTimeMarquee() override;

    static constexpr uint kMinPeriod = 1;         // milliseconds
    static constexpr uint kMaxPeriod = 1000000;

    bool Active() const { return m_active; }
    void SetActive(bool active);
    uint Interval() const { return m_interval; }
    void SetInterval(uint ms);
    TMarqueeCollection& Items() { return m_items; }
    void SetItems(const TMarqueeCollection& other) { m_items.Assign(other); }
    uint NumLoops = 0;
    int LoopSpacing() const { return m_loopSpacing; }
    void SetLoopSpacing(int percent);
    TMarqueeOrientation Orientation() const { return m_orientation; }
    void SetOrientation(TMarqueeOrientation o);
    int Spacing() const { return m_spacing; }
    void SetSpacing(int percent);
    quint8 Step() const { return m_step; }
    void SetStep(quint8 step) { m_step = step ? step : 1; }
    QColor Color() const { return m_color; }
    void SetColor(const QColor& c);
    void SetFont(const QFont& f);

    std::function<void(TRealTimeMarquee*)> OnWrap;
    std::function<void(TRealTimeMarquee*, const QString& link)> OnLink;
    std::function<void(TRealTimeMarquee*, const QString& uri, QImage& picture)> OnImage;
    std::function<void(TRealTimeMarquee*, TMarqueeItem*, QPixmap& bitmap)> OnDrawItem;
    std::function<void(TRealTimeMarquee*)> OnMouseEnter;
    std::function<void(TRealTimeMarquee*)> OnMouseLeave;

    // Run-time state, read by the items and by tests.
    int OldestIndex() const { return m_oldestIndex; }
    int OldestOffset() const { return m_oldestOffset; }
    int NewestIndex() const { return m_newestIndex; }
    int NewestOffset() const { return m_newestOffset; }
    int VisibleCount() const { return m_visibleCount; }
    int LoopsStarted() const { return m_loopsStarted; }
    int LoopsEnded() const { return m_loopsEnded; }
    int GapBetweenItems() const { return m_gapItems; }
    int GapBetweenLoops() const { return m_gapLoops; }
    bool TimerArmed() const { return m_armed; }
    const QString& ActiveLink() const { return m_activeLink; }

    // One tick: moves by Step, scrolls the pixels and leaves the uncovered
    // strip to paint. Does nothing unless the timer is armed.
    void StepIt();
    // Paints the part of the strip inside rect.
    void UpdateRect(QPainter& painter, const QRect& rect);
    void Reset();   // empties the list and the strip
    void ItemChanged(TMarqueeItem* item);
    QImage DoGetImage(const QString& uri);
    void DoDrawItem(TMarqueeItem* item, QPixmap& bitmap);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

    virtual void DoMouseEnter();
    virtual void DoMouseLeave();
    virtual void DoWrap();
    virtual void DoLink(const QString& link);

private:
    int ClientSize() const;
    int CrossSize() const;
    void ComputeGaps();
    void RecalcPositions();
    void CheckTimer();
    void StartTimer();
    void StopTimer();
    void ResetItems();
    // Item placed as painting places it, for each visible one.
    void ForEachPlaced(const QRect& rect, const std::function<bool(TMarqueeItem*, int x, int y)>& f);
    void UpdateLinkUnder(const QPoint& pos);

    TMarqueeCollection m_items{this};
    bool m_active = false;
    uint m_interval = 10;
    int m_loopSpacing = 100;
    int m_spacing = 100;
    TMarqueeOrientation m_orientation = moHorizontal;
    quint8 m_step = 1;
    QColor m_color = Qt::white;

    QTimer m_timer;
    bool m_armed = false;
    int m_oldestIndex = 0;
    int m_oldestOffset = 0;
    int m_newestIndex = 0;
    int m_newestOffset = 0;
    int m_visibleCount = 0;
    int m_loopsStarted = 0;
    int m_loopsEnded = 0;
    int m_gapItems = 0;
    int m_gapLoops = 0;
    QString m_activeLink;
    bool m_mouseInside = false;
    TImageCache m_images;
};
