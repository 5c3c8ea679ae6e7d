#include "controls/TavroTable.h"

#include "controls/TileTexts.h"
#include "platform/CodePage.h"
#include "platform/SystemClock.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTouchEvent>

#include <cmath>
#include <optional>

TTavroTable::TTavroTable(QWidget* parent) : TTouchControl(parent, QSize(150, 100))
{
    QFont f = font();
    SetFontPoints(f, 1);
    setFont(f);

    memo_ = new QPlainTextEdit(this);
    memo_->hide();
    memo_->setReadOnly(true);
    memo_->setFocusPolicy(Qt::NoFocus);
    memo_->setTextInteractionFlags(Qt::NoTextInteraction);
    memo_->setFont(f);
    memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo_->viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    memo_->viewport()->installEventFilter(this);
    ordList_.reserve(10);
    SetMemoBgColor(memoBgColor_);
    placeMemo();
}

void TTavroTable::SetPictureBack(const QPixmap& picture)
{
    pictureBack_ = picture;
    if (!picture.isNull())
        resize(picture.deviceIndependentSize().toSize());
    update();
}

void TTavroTable::SetTableState(qint8 state)
{
    if (Assign(tableState_, state))
        savedState_ = state;
}

void TTavroTable::SetIsJoin(bool join)
{
    if (Assign(isJoin_, join))
        JoinNo = 0;
}

void TTavroTable::Select(bool aOption)
{
    if (aOption) {
        if (tableState_ != 2)
            savedState_ = tableState_;
        tableState_ = 2;
    } else {
        tableState_ = savedState_;
    }
    repaint();
}

void TTavroTable::DeActivateSiblings()
{
    if (!parentWidget())
        return;
    for (QObject* child : parentWidget()->children()) {
        auto* tile = qobject_cast<TTavroTable*>(child);
        if (tile && tile != this && tile->HoldSelect && tile->tableState_ == 2)
            tile->Select(false);
    }
}

// --- text box

QStringList TTavroTable::Memo() const
{
    const QString text = memo_->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TTavroTable::SetMemo(const QStringList& lines)
{
    memo_->setPlainText(lines.join(QLatin1Char('\n')));
}

QFont TTavroTable::MemoFont() const
{
    return memo_->font();
}

void TTavroTable::SetMemoFont(const QFont& font)
{
    memo_->setFont(font);
    update();
}

void TTavroTable::setMargin(qint16& field, qint16 pixels)
{
    if (Assign(field, pixels))
        placeMemo();
}

void TTavroTable::placeMemo()
{
    memo_->setGeometry(memoLeft_, memoTop_, width() - memoLeft_ - memoRight_, height() - memoTop_ - memoBottom_);
}

void TTavroTable::resizeEvent(QResizeEvent* event)
{
    placeMemo();
    TTouchControl::resizeEvent(event);
}

void TTavroTable::SetMemoBorderStyle(TBorderStyle style)
{
    memoBorderStyle_ = style;
    memo_->setFrameShape(style == TBorderStyle::bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
    update();
}

void TTavroTable::SetMemoVisible(bool visible)
{
    memoVisible_ = visible;
    memo_->setVisible(visible);
    update();
}

void TTavroTable::SetMemoScrollBar(TScrollStyle style)
{
    if (memoScrollBar_ == style)
        return;
    memoScrollBar_ = style;
    const bool horizontal = style == TScrollStyle::ssHorizontal || style == TScrollStyle::ssBoth;
    const bool vertical = style == TScrollStyle::ssVertical || style == TScrollStyle::ssBoth;
    memo_->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    memo_->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // Without a horizontal bar long lines wrap.
    memo_->setLineWrapMode(horizontal ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
}

void TTavroTable::SetMemoBgColor(TColor c)
{
    memoBgColor_ = c;
    QPalette pal = memo_->palette();
    pal.setColor(QPalette::Base, ToQColor(c));
    memo_->setPalette(pal);
}

void TTavroTable::SetMemoTrim(qint32 bytes)
{
    memoTrim_ = bytes;
    OrdRefresh();
}

QString TTavroTable::TrimString(const QString& ASource, int ALen)
{
    const QByteArray bytes = CodePage::toCp949(ASource);
    if (bytes.size() > ALen)
        return CodePage::fromCp949(CodePage::cutBytes(bytes, ALen - 2)) + QLatin1String("..");
    const int pad = ALen - 1 - int(bytes.size());
    return pad > 0 ? ASource + QString(pad, QLatin1Char(' ')) : ASource;
}

void TTavroTable::appendOrderLine(const TOrdList& line)
{
    memo_->appendPlainText(TrimString(line.sName, memoTrim_) + QLatin1Char(' ') +
                           QString::number(line.nQty, 'g', 15));
    memo_->moveCursor(QTextCursor::End);
}

void TTavroTable::OrdAdd(const QString& sName, double nQty)
{
    ordList_.push_back({sName, nQty, false});
    appendOrderLine(ordList_.back());
}

void TTavroTable::OrdRefresh()
{
    memo_->clear();
    for (const TOrdList& line : ordList_)
        appendOrderLine(line);
}

void TTavroTable::OrdClear()
{
    memo_->clear();
    ordList_.clear();
}

void TTavroTable::MemoAdd(const QString& sStr)
{
    memo_->appendPlainText(sStr);
}

void TTavroTable::MemoClean()
{
    memo_->clear();
}

bool TTavroTable::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != memo_->viewport())
        return TTouchControl::eventFilter(watched, event);
    // A tap in the text box is the box's click, not the tile's press.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:   // the second press of a quick double tap
        memoPressed_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        return true;
    case QEvent::TouchBegin:
        memoPressed_ = true;
        event->accept();
        return true;
    case QEvent::MouseButtonRelease:
    case QEvent::TouchEnd: {
        const QPoint pos = event->type() == QEvent::TouchEnd
                               ? static_cast<QTouchEvent*>(event)->points().value(0).position().toPoint()
                               : static_cast<QMouseEvent*>(event)->position().toPoint();
        const bool clicked = memoPressed_ && memo_->viewport()->rect().contains(pos) && isEnabled();
        memoPressed_ = false;
        if (clicked && OnMemoClick)
            Guarded("OnMemoClick", [&] { OnMemoClick(memo_); });
        return true;
    }
    case QEvent::TouchCancel:
        memoPressed_ = false;
        return true;
    default:
        return TTouchControl::eventFilter(watched, event);
    }
}

// --- mouse

void TTavroTable::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos)
{
    if (button == Qt::LeftButton && !HoldSelect) {
        DeActivateSiblings();
        Select(true);
        pressSelected_ = true;
    }
    RaiseMouse(OnMouseDown, "OnMouseDown", button, shift, pos);
}

void TTavroTable::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos)
{
    if (button == Qt::LeftButton) {
        pressSelected_ = false;
        if (HoldSelect && tableState_ != 2) {
            DeActivateSiblings();
            Select(true);
        } else {
            Select(false);
        }
    }
    RaiseMouse(OnMouseUp, "OnMouseUp", button, shift, pos);
}

void TTavroTable::MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, QPoint pos)
{
    if (OnMouseMove)
        Guarded("OnMouseMove", [&] { OnMouseMove(this, buttons, shift, pos.x(), pos.y()); });
}

void TTavroTable::PressAbandoned()
{
    if (pressSelected_) {
        pressSelected_ = false;
        Select(false);
    }
}

// --- painting

TTavroTable::TLayout TTavroTable::Layout() const
{
    TLayout l{};
    const int bb = borderBack_, bd = boxDistance_, h = height();
    l.inset = bb + bd;
    const int w = width() - 2 * l.inset;
    l.compact = memo_->isVisibleTo(this) && memoTop_ > 2 * (l.inset + bd);
    if (l.compact) {
        const int band = memoTop_ - l.inset - 2 * bd;
        if (RowTexts()[2].isEmpty()) {
            l.rowCount = 1;
            l.rowHeight = band * 9 / 20;
        } else {
            l.rowCount = 2;
            l.rowHeight = (band - bd) * 3 / 10;
        }
        l.titleHeight = band - l.rowCount * l.rowHeight - (l.rowCount - 1) * bd;
    } else if (tableType_ == 2) {
        l.rowCount = 2;
        l.rowHeight = (h - 2 * bb - 4 * bd) / 3 - 1;
        l.titleHeight = h - 2 * bb - 4 * bd - 2 * l.rowHeight;
    } else {
        l.rowCount = 3;
        l.rowHeight = (h - 2 * bb - 5 * bd) / 4 - 1;
        l.titleHeight = h - 2 * bb - 5 * bd - 3 * l.rowHeight;
    }
    for (int i = 0; i < l.rowCount; ++i)
        l.rowTop[i] = l.inset + l.titleHeight + bd + i * (l.rowHeight + bd);

    const double t = l.titleHeight, r = l.rowHeight;
    if (titleFontSize_ > 5)
        l.titlePoints = titleFontSize_;
    else if (t <= 0 || w / t >= 5)
        l.titlePoints = int(std::trunc((t - 4) * 4 / 5)) - 1;
    else
        l.titlePoints = int(std::trunc(w * (t - 4) * 4 / 25 / t)) - 1;

    const int fontPoints = FontPoints(font());
    if (fontPoints > 5)
        l.rowPoints = fontPoints;
    else if (r <= 0 || w / r >= 6)
        l.rowPoints = int(std::trunc((r - 4) * 4 / 5));
    else
        l.rowPoints = int(std::trunc(w * (r - 4) * 4 / 30 / r));
    if (l.compact)   // amount and time side by side in one row
        l.rowPoints = std::min(l.rowPoints, w / 15);
    return l;
}

namespace {

TColor byState(int state, TColor free, TColor inUse, TColor selected, TColor booked)
{
    switch (state) {
    case 1:
        return inUse;
    case 2:
        return selected;
    case 3:
        return booked;
    default:
        return free;
    }
}

} // namespace

void TTavroTable::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int w = width(), h = height();
    if (!pictureBack_.isNull()) {
        p.drawPixmap(0, 0, pictureBack_);
    } else {
        const QColor fill = ToQColor(
            byState(tableState_, colorBackground_, colorBackUsing_, colorBackSelect_, colorBackBooking_));
        const int inset = borderBack_ % 2 == 0 ? 1 : 0;
        const QRect shape(QPoint(inset, inset), QPoint(w - 1, h - 1));
        if (tableType_ == 1) {
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(ToQColor(colorBorder_), std::max<int>(borderBack_, 1)));
            p.setBrush(fill);
            p.drawEllipse(QRectF(shape).adjusted(0.5, 0.5, -0.5, -0.5));
            p.restore();
        } else {
            DrawBox(p, shape, fill, ToQColor(colorBorder_), borderBack_);
        }
    }
    const TLayout l = Layout();
    paintTitle(p, l);
    paintRows(p, l);
}

void TTavroTable::paintTitle(QPainter& p, const TLayout& l)
{
    const int x1 = l.inset, t = l.titleHeight, bt = borderTitle_;
    const int w = width() - 2 * x1;
    const std::optional<QColor> pen = bt > 0 ? std::optional<QColor>(ToQColor(colorTitleLine_)) : std::nullopt;
    auto box = [&](QRect r, TColor fill) {
        const std::optional<QColor> brush =
            fill == colorBackground_ ? std::nullopt : std::optional<QColor>(ToQColor(fill));
        if (bt > 0 || brush)
            DrawBox(p, r, brush, pen, bt);
    };
    box(QRect(QPoint(x1, x1), QPoint(width() - x1 - 1, x1 + t - 1)),
        byState(tableState_, colorTitleBack_, colorTitleUsing_, colorTitleSelect_, colorTitleBooking_));

    QFont f = font();
    f.setBold(true);
    SetFontPoints(f, l.titlePoints);
    p.setFont(f);
    p.setPen(ToQColor(colorTitleFont_));
    const int textHeight = QFontMetrics(f).height();
    const int top = x1 + bt + t / 2 - textHeight / 2;
    const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap | Qt::TextDontClip;
    p.drawText(QRect(QPoint(x1 + bt + 2, top), QPoint(width() - x1 - bt - 2 - 1, top + t - bt - 3)), flags,
               tableName_);

    if (isJoin_ && JoinNo > 0) {
        const int right = w / 3;
        box(QRect(QPoint(x1, x1), QPoint(right - 1, x1 + t - 1)), colorJoinBack_);
        p.setPen(ToQColor(colorTitleFont_));
        p.drawText(QRect(QPoint(x1 + bt + 2, top), QPoint(right - 2 - 1, top + t - bt - 3)), flags,
                   QString::number(JoinNo));
    }
}

void TTavroTable::paintRows(QPainter& p, const TLayout& l)
{
    const int x1 = l.inset, r = l.rowHeight, be = borderExtra_;
    QFont f = font();
    SetFontPoints(f, l.rowPoints);
    p.setFont(f);
    const int e = r / 2 - QFontMetrics(f).height() / 2 + (be == 0 ? 1 : 0);
    const QColor textColour = FontColor();
    auto row = [&](int index, const QString& text) {
        const int top = l.rowTop[index];
        if (be > 0)
            DrawBox(p, QRect(QPoint(x1, top), QPoint(width() - x1 - 1, top + r - 1)), std::nullopt,
                    ToQColor(colorExtraLine_), be);
        if (text.isEmpty())
            return;
        p.setPen(textColour);
        p.drawText(QRect(QPoint(x1 + be + 2, top + be + e - 1), QPoint(width() - x1 - be - 2 - 1, top + r + e - 3)),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap | Qt::TextDontClip, text);
    };

    const QStringList texts = RowTexts();
    if (l.compact) {
        const int top = l.rowTop[0];
        const QRect band(QPoint(x1 + be + 2, top + be + e - 1), QPoint(width() - x1 - be - 2 - 1, top + r + e - 3));
        if (be > 0)
            DrawBox(p, QRect(QPoint(x1, top), QPoint(width() - x1 - 1, top + r - 1)), std::nullopt,
                    ToQColor(colorExtraLine_), be);
        p.setPen(textColour);
        p.drawText(band, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, texts[0]);
        if (HasOrderTime(enterTime_))
            p.drawText(band, Qt::AlignRight | Qt::AlignTop | Qt::TextDontClip, texts[1]);
        if (l.rowCount == 2)
            row(1, texts[2]);
        return;
    }
    row(0, texts[0]);
    if (HasOrderTime(enterTime_))
        row(1, texts[1]);
    if (l.rowCount == 3 && !texts[2].isEmpty())
        row(2, texts[2]);
}

QStringList TTavroTable::RowTexts() const
{
    QStringList texts{billAmount_ > Currency(0) ? GetCommaNb(billAmount_) : QString(),
                      OrderTimeText(enterTime_, Clock().now()), QString()};
    if (tableType_ == 2)
        return texts;
    texts[2] = tableCustName_;
    if (guestCntMan_ != 0 || guestCntWoman_ != 0 || guestCntAll_ != 0)
        texts[2] += QStringLiteral("(%1/%2/%3)").arg(guestCntMan_).arg(guestCntWoman_).arg(guestCntAll_);
    return texts;
}
