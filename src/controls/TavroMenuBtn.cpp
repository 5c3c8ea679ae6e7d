#include "controls/TavroMenuBtn.h"

#include "config/MyConfig.h"
#include "controls/TileTexts.h"

#include <QFontMetrics>
#include <QPainter>

TTavroMenuBtn::TTavroMenuBtn(QWidget* parent) : TTouchButton(parent, PictureSizing::EveryDraw, false)
{
    fontPrice_ = {font(), FontColor()};
    fontStock_ = fontPrice_;
}

void TTavroMenuBtn::SetItemName(const QString& name)
{
    Assign(itemName_, name);
    captionFromName();
}

void TTavroMenuBtn::SetItemPriceMode(qint8 mode)
{
    Assign(itemPriceMode_, mode);
    captionFromName();
}

void TTavroMenuBtn::SetItemCounts(qint32 remaining, qint32 sold)
{
    SetItemExtraCount(gConfig.DispCountStock ? remaining : 0);
    SetItemSaledCount(gConfig.DispCountAmt ? sold : 0);
}

void TTavroMenuBtn::captionFromName()
{
    if (!itemName_.isEmpty() && itemPriceMode_ == -1)
        SetCaption(itemName_);
}

Currency TTavroMenuBtn::shownPrice() const
{
    switch (itemPriceMode_) {
    case 0:
        return itemPrice_;
    case 1:
        return ItemPrice2;
    case 2:
        return ItemPrice3;
    default:
        return Currency();
    }
}

void TTavroMenuBtn::PaintContent(QPainter& p, Look look)
{
    if (itemName_.isEmpty() || itemPriceMode_ < 0) {
        if (!itemName_.isEmpty())
            caption_ = itemName_;   // this very paint draws it, so no new one is asked for
        PaintCaption(p, caption_, look);
    } else {
        p.setFont(font());
        p.setPen(FontColor());
        const QStringList name = TextLines(itemName_);
        // The price font's size in points stands for its height in pixels.
        DrawTextLines(p, CentredBox(p.fontMetrics(), name, look, FontPoints(fontPrice_.font) + 1), name);

        const QString price = GetCommaNb(shownPrice());
        if (price != QLatin1String("0")) {
            const QStringList text{look == Look::Pressed ? price : QLatin1Char('(') + price + QLatin1Char(')')};
            p.setFont(fontPrice_.font);
            p.setPen(fontPrice_.color);
            const QSize size = MeasureLines(p.fontMetrics(), text);
            const QPoint at((width() - size.width()) / 2, height() - size.height() - 3);
            DrawTextLines(p, QRect(at + Shift(look), size), text);
        }
    }
    paintCount(p, itemExtraCount_, true, look);
    paintCount(p, itemSaledCount_, false, look);
}

void TTavroMenuBtn::paintCount(QPainter& p, qint32 count, bool left, Look look)
{
    if (count == 0)
        return;
    const QStringList text{QString::number(count)};
    p.setFont(fontStock_.font);
    p.setPen(fontStock_.color);
    const QSize size = MeasureLines(p.fontMetrics(), text);
    const QPoint at(left ? 3 : width() - size.width() - 3, 3);
    DrawTextLines(p, QRect(at + Shift(look), size), text);
}

qint8 TerminalItemPriceMode()
{
    return gConfig.DispPrice ? gConfig.PriceMode : qint8(-1);
}
