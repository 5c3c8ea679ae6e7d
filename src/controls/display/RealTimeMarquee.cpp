/*
 * Moves a row of rendered items across a widget by tracking offsets. An offset is how far an
 * item's leading edge has come in from the entering edge; the marquee keeps it for the newest and
 * the oldest item in view, and the other places follow from item sizes and gaps. Changes run from
 * an item through its collection to ItemChanged, which lays the strip out again and starts or
 * stops the timer. StepIt then moves the offsets, and painting reads them. Sizes come from the
 * rendering, so asking for one may render the item on the spot.
 */
#include "controls/display/RealTimeMarquee.h"

#include "controls/display/MediaPicture.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace {

int AverageCharWidth(const QFont& font)
{
    return QFontMetrics(font).averageCharWidth();
}

} // namespace

// ---- TMarqueeItem ----

TRealTimeMarquee* TMarqueeItem::Marquee() const
{
    return m_owner->Owner();
}

void TMarqueeItem::Changed()
{
    m_owner->Update(this);
}

void TMarqueeItem::SetAlignment(TMarqueeAlignment a)
{
    if (a == m_alignment)
        return;
    m_alignment = a;
    // In a vertical strip the alignment is drawn into the wrapped text, so the rendering is void.
    // A horizontal strip uses it just to place the finished pixmap.
    if (Marquee()->Orientation() == moVertical)
        Reset();
    Changed();
}

void TMarqueeItem::SetStyle(TMarqueeStyle s)
{
    if (s == m_style)
        return;
    m_style = s;
    Reset();
    Changed();
}

void TMarqueeItem::SetText(const QString& t)
{
    if (t == m_text)
        return;
    m_text = t;
    Reset();
    Changed();
}

// Reports nothing to the collection; the caller does that once for the whole list, as
// TMarqueeCollection::Assign does.
void TMarqueeItem::Assign(const TMarqueeItem& other)
{
    m_text = other.m_text;
    m_style = other.m_style;
    m_alignment = other.m_alignment;
    Tag = other.Tag;
    Reset();
}

QString TMarqueeItem::GetDisplayName() const
{
    return m_text.isEmpty() ? QStringLiteral("TMarqueeItem") : m_text;
}

int TMarqueeItem::Index() const
{
    return m_owner->IndexOf(this);
}

int TMarqueeItem::GetSize()
{
    Prepare();
    return Marquee()->Orientation() == moHorizontal ? m_size.width() : m_size.height();
}

int TMarqueeItem::GetWidth()
{
    Prepare();
    return m_size.width();
}

int TMarqueeItem::GetHeight()
{
    Prepare();
    return m_size.height();
}

// The visible items form an unbroken run from oldest to newest that may pass the end of the list.
// With 5 items, oldest 3 and newest 1, items 3, 4, 0 and 1 show and 2 does not. A run longer than
// the list holds every item.
bool TMarqueeItem::GetShowing() const
{
    const TRealTimeMarquee* m = Marquee();
    if (m->VisibleCount() == 0)
        return false;
    if (m_owner->Count() < m->VisibleCount())
        return true;
    const int i = Index();
    const int oldest = m->OldestIndex();
    const int newest = m->NewestIndex();
    if (newest >= oldest)
        return i >= oldest && i <= newest;
    return i >= oldest || i <= newest;
}

void TMarqueeItem::Draw(QPainter& painter, int x, int y)
{
    Prepare();
    if (!m_bitmap.isNull())
        painter.drawPixmap(x, y, m_bitmap);
}

// x and y count from the item's top left corner. An item that isn't rendered has no links yet and
// gives false; link is left untouched then.
bool TMarqueeItem::LinkAt(int x, int y, QString& link) const
{
    if (!m_prepared || m_style != msHTML || m_links.Count() == 0)
        return false;
    const int i = m_links.IndexOfLinkAt(x, y);
    if (i < 0)
        return false;
    link = m_links.Links(i);
    return true;
}

// Drops the rendering; the next size query or Draw makes it anew.
void TMarqueeItem::Reset()
{
    if (!m_prepared)
        return;
    m_prepared = false;
    m_links.Clear();
    m_bitmap = QPixmap();
    m_size = {0, 0};
}

void TMarqueeItem::Prepare()
{
    if (m_prepared)
        return;
    m_links.Clear();
    switch (m_style) {
    case msText:
        PrepareText();
        break;
    case msHTML:
        PrepareHTML();
        break;
    case msOwnerDraw:
        PrepareOwnerDraw();
        break;
    }
    m_prepared = true;
}

void TMarqueeItem::PrepareText()
{
    TRealTimeMarquee* m = Marquee();
    const QFont font = m->font();
    const QFontMetrics fm(font);
    const int avg = fm.averageCharWidth();
    const bool vertical = m->Orientation() == moVertical;
    int flags = Qt::TextExpandTabs;
    if (vertical) {
        flags |= Qt::TextWordWrap;
        flags |= m_alignment == maLeftOrTop ? Qt::AlignLeft
                 : m_alignment == maRightOrBottom ? Qt::AlignRight
                                                  : Qt::AlignHCenter;
    } else {
        flags |= Qt::TextSingleLine | Qt::AlignHCenter;
    }
    // The large rectangles just give the text room. Vertical text wraps at the strip's width less
    // one average character, which the margin below takes up again.
    const QRect bounds = vertical ? fm.boundingRect(QRect(0, 0, std::max(1, m->width() - avg), 100000), flags, m_text)
                                  : fm.boundingRect(QRect(0, 0, 100000, 100000), flags, m_text);
    // Half an average character of margin on either side: an average of 7 and text 93 wide give
    // 100, with the text drawn from 3 to 95.
    m_size = {bounds.width() + avg, bounds.height()};
    // A pixmap without width or height is null and can't be painted on, so an empty text still
    // gets at least one pixel each way.
    m_bitmap = QPixmap(std::max(1, m_size.width()), std::max(1, m_size.height()));
    m_bitmap.fill(m->Color());
    QPainter p(&m_bitmap);
    p.setFont(font);
    p.setPen(m->palette().color(QPalette::WindowText));
    p.drawText(QRect(avg / 2, 0, m_size.width() - avg, m_size.height()), flags, m_text);
}

void TMarqueeItem::PrepareHTML()
{
    TRealTimeMarquee* m = Marquee();
    // The marquee supplies the pictures, so they go through its cache and its OnImage handler.
    TSimpleHTML doc(m_text, [m](const QString& uri) { return m->DoGetImage(uri); });
    THtmlCanvas canvas;
    canvas.font = m->font();
    canvas.fontColor = m->palette().color(QPalette::WindowText);
    canvas.brushColor = m->Color();
    if (m->layoutDirection() == Qt::RightToLeft)
        canvas.flags |= THtmlCanvas::RightToLeft;
    // No painter is set yet: measuring needs the font alone, and the pixmap can be made once the
    // size is known.
    const QSize measured = doc.Extend(canvas);
    const int avg = AverageCharWidth(canvas.font);
    m_size = {measured.width() + avg, measured.height()};
    m_bitmap = QPixmap(std::max(1, m_size.width()), std::max(1, m_size.height()));
    m_bitmap.fill(m->Color());
    QPainter p(&m_bitmap);
    canvas.painter = &p;
    const QRect box(avg / 2, 0, m_size.width() - avg, m_size.height());
    // Draw moves the edges of the rectangle it is given, so it gets a copy. The links are
    // collected over the same untouched box, or they would not lie where the text was drawn.
    QRect drawBox = box;
    doc.Draw(canvas, drawBox);
    canvas.painter = nullptr;
    doc.CollectLinks(canvas, box, m_links);
}

// The handler's pixmap sets the item's size. Without a handler, or if it leaves the pixmap null,
// the item measures 0 by 0 and takes up just its gap.
void TMarqueeItem::PrepareOwnerDraw()
{
    m_bitmap = QPixmap();
    Marquee()->DoDrawItem(this, m_bitmap);
    m_size = m_bitmap.isNull() ? QSize(0, 0) : m_bitmap.size();
}

// ---- TMarqueeCollection ----

TMarqueeItem* TMarqueeCollection::Add()
{
    // Items are held by pointer, so those already handed out stay valid while the list grows.
    m_items.push_back(std::make_unique<TMarqueeItem>(this));
    Update(nullptr);
    return m_items.back().get();
}

// Compares addresses, not content; an item of another list gives -1.
int TMarqueeCollection::IndexOf(const TMarqueeItem* item) const
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].get() == item)
            return int(i);
    }
    return -1;
}

void TMarqueeCollection::Delete(int i)
{
    // i has to be a valid index; it isn't checked here.
    m_items.erase(m_items.begin() + i);
    Update(nullptr);
}

void TMarqueeCollection::Clear()
{
    m_items.clear();
    Update(nullptr);
}

void TMarqueeCollection::Assign(const TMarqueeCollection& other)
{
    BeginUpdate();
    m_items.clear();
    for (const auto& item : other.m_items) {
        m_items.push_back(std::make_unique<TMarqueeItem>(this));
        m_items.back()->Assign(*item);
    }
    // Set by hand, as the items were put in without Add or Update.
    m_listChanged = true;
    EndUpdate();
}

// Pairs may be nested: the outermost sends a single report, and only if something changed. An
// extra call is ignored. A pair has to close before the event loop runs again, since a tick in
// between would use indices that a shortened list may no longer have.
void TMarqueeCollection::EndUpdate()
{
    if (m_updateCount > 0 && --m_updateCount == 0 && m_listChanged) {
        m_listChanged = false;
        m_owner->ItemChanged(nullptr);
    }
}

void TMarqueeCollection::Reset()
{
    for (const auto& item : m_items)
        item->Reset();
}

// A strip already in motion isn't started over: the visible count stays while the update is open,
// and the report at the end lays out the new items from the present newest offset. No lines at all
// leave an empty list, which stops the timer.
void TMarqueeCollection::LoadFromStrings(const QStringList& lines, TMarqueeStyle style)
{
    BeginUpdate();
    Clear();
    for (const QString& line : lines) {
        TMarqueeItem* item = Add();
        item->SetText(line);
        item->SetStyle(style);
    }
    EndUpdate();
}

void TMarqueeCollection::Update(TMarqueeItem* item)
{
    if (m_updateCount > 0) {
        m_listChanged = true;
        return;
    }
    m_owner->ItemChanged(item);
}

// ---- TRealTimeMarquee ----

TRealTimeMarquee::TRealTimeMarquee(QWidget* parent) : QWidget(parent)
{
    resize(200, 20);
    // paintEvent fills all it is asked to paint, so Qt needn't clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without this Qt sends moves only while a button is held, and the cursor would not change
    // over a link.
    setMouseTracking(true);
    // Single shot, so that StepIt arms it again after its work and slow ticks don't pile up.
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TRealTimeMarquee::StepIt);
    // Has to follow resize: no resize event has come yet, so this gives the first gaps, 200 pixels
    // each at 100 percent.
    ComputeGaps();
}

TRealTimeMarquee::~TRealTimeMarquee()
{
    StopTimer();
}

// Stopping keeps the offsets, so a later start goes on from the same place.
void TRealTimeMarquee::SetActive(bool active)
{
    m_active = active;
    CheckTimer();
}

void TRealTimeMarquee::SetInterval(uint ms)
{
    // At 0 the timer would fire on every pass of the event loop.
    m_interval = std::clamp(ms, kMinPeriod, kMaxPeriod);
    m_timer.setInterval(int(m_interval));
}

// StepIt relies on the cap of 100 percent: with a gap no longer than the strip, the next item
// enters at the latest in the tick in which the last one leaves, so the visible count doesn't sink
// to 0 while passes remain.
void TRealTimeMarquee::SetLoopSpacing(int percent)
{
    m_loopSpacing = std::clamp(percent, 0, 100);
    ComputeGaps();
    if (m_visibleCount > 0) {
        RecalcPositions();
        update();
    }
}

void TRealTimeMarquee::SetSpacing(int percent)
{
    m_spacing = std::clamp(percent, 0, 100);
    ComputeGaps();
    if (m_visibleCount > 0) {
        RecalcPositions();
        update();
    }
}

// Empties the list even if the orientation stays the same, so it has to be set before the items
// are loaded.
void TRealTimeMarquee::SetOrientation(TMarqueeOrientation o)
{
    m_orientation = o;
    ComputeGaps();
    Reset();
}

void TRealTimeMarquee::SetColor(const QColor& c)
{
    m_color = c;
    // The colour is painted into the text and HTML renderings.
    ResetItems();
}

void TRealTimeMarquee::SetFont(const QFont& f)
{
    setFont(f);   // changeEvent drops the renderings
}

int TRealTimeMarquee::ClientSize() const
{
    return m_orientation == moHorizontal ? width() : height();
}

int TRealTimeMarquee::CrossSize() const
{
    return m_orientation == moHorizontal ? height() : width();
}

// The gaps are percentages of the strip's length: 200 pixels at 50 percent give 100. They have to
// be worked out again when the length, the orientation or a percentage changes.
void TRealTimeMarquee::ComputeGaps()
{
    m_gapItems = int(qint64(ClientSize()) * m_spacing / 100);
    m_gapLoops = int(qint64(ClientSize()) * m_loopSpacing / 100);
}

void TRealTimeMarquee::Reset()
{
    m_items.BeginUpdate();
    m_items.Clear();
    // Cleared before EndUpdate, so that the report finds nothing visible and just stops the timer.
    m_visibleCount = 0;
    m_loopsStarted = 0;
    m_loopsEnded = 0;
    m_items.EndUpdate();
    update();
}

void TRealTimeMarquee::ResetItems()
{
    m_items.Reset();
    RecalcPositions();
    update();
}

// Null stands for the whole list, whose length may have changed, so the timer is checked as well.
// A changed item out of view needs nothing now: its size is read when it comes in.
void TRealTimeMarquee::ItemChanged(TMarqueeItem* item)
{
    if (!item) {
        if (m_visibleCount > 0) {
            RecalcPositions();
            update();
        }
        CheckTimer();
    } else if (item->GetShowing()) {
        RecalcPositions();
        update();
    }
}

void TRealTimeMarquee::CheckTimer()
{
    if (m_active && m_items.Count() > 0)
        StartTimer();
    else
        StopTimer();
}

void TRealTimeMarquee::StartTimer()
{
    // Restarting a running period here would let frequent item changes put off the tick.
    if (m_armed)
        return;
    m_armed = true;
    m_timer.start(int(m_interval));
}

void TRealTimeMarquee::StopTimer()
{
    if (!m_armed)
        return;
    m_armed = false;
    m_timer.stop();
}

// Finds the oldest item and the visible count from the newest item, whose offset stays fixed. With
// a strip of 200, a newest offset of 120, a gap of 50 and a previous item of 80, that item has
// offset 250, which is under 200 + 80, so its last 30 pixels still show.
void TRealTimeMarquee::RecalcPositions()
{
    if (m_visibleCount == 0)
        return;
    const int count = m_items.Count();
    if (count == 0) {
        m_visibleCount = 0;
        return;
    }
    if (m_newestIndex >= count)
        m_newestIndex = count - 1;
    const int client = ClientSize();
    int index = m_newestIndex;
    int offset = m_newestOffset;
    int visible = 1;
    int wrapsBack = 0;
    // Counting back from the newest: every item still at least partly inside,
    // never before the first pass. Items render here when they must (the
    // interface thread is the only one).
    for (int guard = 0; guard < 100000; ++guard) {
        // Going back past item 0 leads into the pass before. In the first pass m_loopsStarted is 1
        // and the walk ends here.
        if (index == 0 && wrapsBack + 1 >= m_loopsStarted)
            break;
        const int prev = index == 0 ? count - 1 : index - 1;
        TMarqueeItem* prevItem = m_items.Items(prev);
        const int gap = index == 0 ? m_gapLoops : m_gapItems;
        const int prevOffset = offset + gap + prevItem->GetSize();
        if (prevOffset >= client + prevItem->GetSize())
            break;
        if (index == 0)
            ++wrapsBack;
        index = prev;
        offset = prevOffset;
        ++visible;
    }
    m_visibleCount = visible;
    m_oldestIndex = index;
    m_oldestOffset = offset;
}

void TRealTimeMarquee::StepIt()
{
    const int count = m_items.Count();
    // A timeout already on its way when the timer was stopped ends here.
    if (!m_armed || count == 0)
        return;
    m_armed = false;
    const int client = ClientSize();
    // Nothing is in view at the very start or after the last pass has run out: item 0 begins at
    // the entering edge.
    if (m_visibleCount == 0) {
        m_oldestIndex = m_newestIndex = 0;
        m_oldestOffset = m_newestOffset = 0;
        ++m_loopsStarted;
        m_visibleCount = 1;
    }
    m_oldestOffset += m_step;
    m_newestOffset += m_step;
    // Qt moves the pixels and leaves only the uncovered strip to paint (the
    // whole strip when a repaint was pending anyway).
    if (m_orientation == moHorizontal)
        scroll(layoutDirection() == Qt::RightToLeft ? m_step : -m_step, 0);
    else
        scroll(0, -m_step);

    bool wrapped = false;
    TMarqueeItem* oldest = m_items.Items(m_oldestIndex);
    // The oldest is gone once its tail has passed the far edge. Its successor lies one size and
    // one gap behind: with a strip of 200, size 80 and gap 50, offset 280 becomes 150.
    if (m_oldestOffset >= client + oldest->GetSize()) {
        m_oldestOffset -= oldest->GetSize();
        --m_visibleCount;
        if (++m_oldestIndex >= count) {
            m_oldestIndex = 0;
            wrapped = true;
            ++m_loopsEnded;
            // The last pass has left the strip. The marquee stops itself, and the cleared counts
            // let a later start run NumLoops passes again.
            if (NumLoops != 0 && uint(m_loopsEnded) >= NumLoops) {
                m_active = false;
                m_loopsStarted = m_loopsEnded = 0;
            }
            m_oldestOffset -= m_gapLoops;
        } else {
            m_oldestOffset -= m_gapItems;
        }
    }
    if (m_active) {
        const bool newestIsLast = m_newestIndex == count - 1;
        const int gap = newestIsLast ? m_gapLoops : m_gapItems;
        const int size = m_items.Items(m_newestIndex)->GetSize();
        // The next item comes in once the newest has moved its own size and the gap. The overshoot
        // is kept: size 80, gap 50 and offset 132 start the next one at 2, so a step above 1
        // doesn't widen the gaps. After the last item a new pass begins only while NumLoops allows
        // it.
        if (m_newestOffset >= gap + size
            && (NumLoops == 0 || uint(m_loopsStarted) < NumLoops || !newestIsLast)) {
            m_newestOffset -= size + gap;
            if (++m_newestIndex >= count) {
                m_newestIndex = 0;
                ++m_loopsStarted;
            }
            ++m_visibleCount;
        }
    }
    // The text moves under a resting mouse, so the link is looked up without waiting for a mouse
    // event.
    if (m_mouseInside && isEnabled())
        UpdateLinkUnder(mapFromGlobal(QCursor::pos()));
    // Queued, so that a handler that changes the list or the marquee does so after the tick is
    // complete.
    if (wrapped)
        QMetaObject::invokeMethod(this, [this] { DoWrap(); }, Qt::QueuedConnection);
    if (m_active)
        StartTimer();
}

// Walks from the newest item back to the oldest and works out the top left corner of each; f
// returns false to stop. Items on the entering side of rect are still passed, so f has to cope
// with places outside it.
void TRealTimeMarquee::ForEachPlaced(const QRect& rect, const std::function<bool(TMarqueeItem*, int, int)>& f)
{
    const int count = m_items.Count();
    if (m_visibleCount == 0 || count == 0)
        return;
    const bool horizontal = m_orientation == moHorizontal;
    const bool rtl = horizontal && layoutDirection() == Qt::RightToLeft;
    const int client = ClientSize();
    const int cross = CrossSize();
    int index = std::min(m_newestIndex, count - 1);
    TMarqueeItem* item = m_items.Items(index);
    // The item's left or top edge. Offset 120 in a strip of 200 gives 80; from right to left, an
    // item of 60 with the same offset starts at 60.
    int pos = rtl ? m_newestOffset - item->GetSize() : client - m_newestOffset;
    for (int k = 0; k < m_visibleCount; ++k) {
        item = m_items.Items(index);
        // An item larger than the strip is centred too: 26 in 20 gives -3, cut off evenly on both
        // sides.
        const int across = item->Alignment() == maLeftOrTop       ? 0
                           : item->Alignment() == maRightOrBottom ? cross - (horizontal ? item->GetHeight()
                                                                                         : item->GetWidth())
                                                                  : (cross - (horizontal ? item->GetHeight()
                                                                                         : item->GetWidth()))
                                                                        / 2;
        if (!(horizontal ? f(item, pos, across) : f(item, across, pos)))
            return;
        const int gap = index == 0 ? m_gapLoops : m_gapItems;
        index = index == 0 ? count - 1 : index - 1;
        if (rtl) {
            pos += item->GetSize() + gap;
            if (pos > rect.right())
                return;
        } else {
            pos -= gap;
            // pos is now the right or bottom end of the next older item. Once that lies before
            // rect, this item and those older still are outside it.
            if (pos < (horizontal ? rect.left() : rect.top()))
                return;
            pos -= m_items.Items(index)->GetSize();
        }
    }
}

void TRealTimeMarquee::UpdateRect(QPainter& painter, const QRect& rect)
{
    painter.fillRect(rect, m_color);
    painter.setClipRect(rect);
    ForEachPlaced(rect, [&painter](TMarqueeItem* item, int x, int y) {
        item->Draw(painter, x, y);
        return true;
    });
}

void TRealTimeMarquee::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    UpdateRect(painter, event->rect());
}

void TRealTimeMarquee::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Vertical text was wrapped to the old width. The gaps below have to be renewed before the
    // positions, which are worked out from them.
    if (m_orientation == moVertical)
        m_items.Reset();
    ComputeGaps();
    RecalcPositions();
}

void TRealTimeMarquee::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Font, text colour and direction are part of the renderings, whether set on the marquee or
    // inherited from a parent.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange
        || event->type() == QEvent::LayoutDirectionChange)
        ResetItems();
}

void TRealTimeMarquee::UpdateLinkUnder(const QPoint& pos)
{
    QString link;
    // Link areas are relative to their item, hence the subtraction. Without a hit link stays empty
    // and the normal cursor returns.
    ForEachPlaced(rect(), [&](TMarqueeItem* item, int x, int y) {
        return !item->LinkAt(pos.x() - x, pos.y() - y, link);
    });
    m_activeLink = link;
    if (link.isEmpty())
        unsetCursor();
    else
        setCursor(Qt::PointingHandCursor);
}

void TRealTimeMarquee::mouseMoveEvent(QMouseEvent* event)
{
    if (isEnabled())
        UpdateLinkUnder(event->position().toPoint());
    QWidget::mouseMoveEvent(event);
}

void TRealTimeMarquee::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    // Looked up anew, as the strip may have moved since the last mouse move. Where the button was
    // pressed doesn't count.
    UpdateLinkUnder(event->position().toPoint());
    if (!m_activeLink.isEmpty())
        DoLink(m_activeLink);
}

void TRealTimeMarquee::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    m_mouseInside = true;
    DoMouseEnter();
}

void TRealTimeMarquee::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_mouseInside = false;
    DoMouseLeave();
}

void TRealTimeMarquee::DoMouseEnter()
{
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TRealTimeMarquee::DoMouseLeave()
{
    if (OnMouseLeave)
        OnMouseLeave(this);
}

void TRealTimeMarquee::DoWrap()
{
    if (OnWrap)
        OnWrap(this);
}

void TRealTimeMarquee::DoLink(const QString& link)
{
    // Notices come from outside: a link is only ever handed to the owner.
    if (OnLink)
        OnLink(this, link);
}

QImage TRealTimeMarquee::DoGetImage(const QString& uri)
{
    const QString key = uri.toLower();
    if (QImage* cached = m_images.Find(key))
        return *cached;
    // The empty picture goes into the cache first and is then filled in place. One that couldn't
    // be loaded stays there empty and isn't asked for again. The key ignores letter case; the
    // handler gets the name as written.
    QImage& picture = m_images.Add(key, QImage());
    if (OnImage)
        OnImage(this, uri, picture);
    else
        picture = MediaPicture(uri);
    return picture;
}

void TRealTimeMarquee::DoDrawItem(TMarqueeItem* item, QPixmap& bitmap)
{
    if (OnDrawItem)
        OnDrawItem(this, item, bitmap);
}
