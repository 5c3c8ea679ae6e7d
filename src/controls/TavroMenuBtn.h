#pragma once
// The button of the sale screen's menu pages: a member of the button family
// (TouchButton.h; it takes the size of each picture it draws, its group
// partners are other TTavroMenuBtn) that also carries an item.
//
// With an ItemName and ItemPriceMode -1 the button's Caption becomes the
// name. With an ItemName and a price mode of 0, 1 or 2 it shows the name a
// little above the middle and, unless that price is 0, "(price)" at the
// bottom in FontPrice (pressed: the price without the parentheses). Otherwise
// it shows its Caption. A stock count other than 0 shows in the top-left
// corner and a sold count in the top-right corner, in FontStock.
#include "controls/TouchButton.h"
#include "platform/Currency.h"

#include <QChar>

// A font with its colour, as the extra fonts of the button are given.
struct TFontLook {
    QFont font;
    QColor color{Qt::black};
};

class TTavroMenuBtn : public TTouchButton {
    Q_OBJECT
public:
    explicit TTavroMenuBtn(QWidget* parent = nullptr);

    // Shown: a change repaints.
    QString ItemName() const { return itemName_; }
    void SetItemName(const QString& name);
    Currency ItemPrice() const { return itemPrice_; }
    void SetItemPrice(Currency price) { Assign(itemPrice_, price); }
    // -1: no price line; 0, 1, 2: ItemPrice, ItemPrice2 or ItemPrice3.
    qint8 ItemPriceMode() const { return itemPriceMode_; }
    void SetItemPriceMode(qint8 mode);
    qint32 ItemExtraCount() const { return itemExtraCount_; }
    void SetItemExtraCount(qint32 count) { Assign(itemExtraCount_, count); }
    qint32 ItemSaledCount() const { return itemSaledCount_; }
    void SetItemSaledCount(qint32 count) { Assign(itemSaledCount_, count); }

    // Fonts of the price line and of the two counts: copies of the button's
    // font at creation (black); setting one does not repaint.
    const TFontLook& FontPrice() const { return fontPrice_; }
    void SetFontPrice(const TFontLook& look) { fontPrice_ = look; }
    const TFontLook& FontStock() const { return fontStock_; }
    void SetFontStock(const TFontLook& look) { fontStock_ = look; }

    // The counts as the terminal shows them: the remaining count only while
    // gConfig.DispCountStock is set, the sold count only while
    // gConfig.DispCountAmt is set, else 0.
    void SetItemCounts(qint32 remaining, qint32 sold);

    // Item data the button only stores (read back when it is tapped).
    qint32 ItemIndex = 0;
    QString ItemCode;
    QString ItemBarCode;
    QString ItemName2;
    QString ItemNick;
    qint8 ItemType = 0;
    Currency ItemPrice2;
    Currency ItemPrice3;
    bool ItemVATON = false;
    bool ItemIncludeVatYN = false;
    bool ItemDiscountYN = false;
    bool ItemPointYN = false;
    bool ItemCookeryYN = false;
    bool ItemSetItemYN = false;
    QString ItemCookType;
    bool ItemVoucherYN = false;
    bool ItemEventYN = false;
    bool ItemServiceYN = false;
    bool ItemCombineYN = false;
    qint32 ItemCombineCode = 0;
    qint32 ItemFixedPoint = 0;
    float ItemRatioPoint = 0;
    Currency ItemFixedDiscount;
    float ItemRatioDiscount = 0;
    QChar ItemFlag{0};
    bool ItemExtraSwitch1 = false;
    bool ItemExtraSwitch2 = false;

protected:
    void PaintContent(QPainter& p, Look look) override;

private:
    void captionFromName();
    Currency shownPrice() const;
    void paintCount(QPainter& p, qint32 count, bool left, Look look);

    QString itemName_;
    Currency itemPrice_;
    qint8 itemPriceMode_ = 0;
    qint32 itemExtraCount_ = 0;
    qint32 itemSaledCount_ = 0;
    TFontLook fontPrice_;
    TFontLook fontStock_;
};

// The price mode that item buttons get on this terminal: gConfig.PriceMode
// while gConfig.DispPrice is set, else -1 (name only).
qint8 TerminalItemPriceMode();
