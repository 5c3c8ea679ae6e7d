#pragma once
// A tile of the sale screen's waiting-order page: a title bar with an icon
// and the tile's name, and under it a body with the customer's name in a
// box, the time the order was taken with the time elapsed since (blue), the
// amount (red) and the first item's name (green), right-aligned in three rows.
// TableState picks colours and icon only (0 normal, 1 in use, 2 selected);
// the tile changes nothing by itself: a press, a release and a tap with any
// button raise OnMouseDown, OnMouseUp and OnClick.
//
// Font sizes are points. The tile's font starts at 1 point so that the rows
// size their text from the row height; a font above 5 points is taken as it
// is. Initial size 150 x 100, TitleHeight a fifth of the height (20).
#include "controls/TouchControl.h"
#include "platform/Currency.h"

#include <QDateTime>
#include <QPixmap>

class TTavroWaitTable : public TTouchControl {
    Q_OBJECT
public:
    explicit TTavroWaitTable(QWidget* parent = nullptr);

    // The title bar's icon (its presence also moves the title text right),
    // and the icon shown instead in state 1 (none there when it is empty).
    const QPixmap& PictureBack() const { return pictureBack_; }
    void SetPictureBack(const QPixmap& picture);
    const QPixmap& PictureOn() const { return pictureOn_; }
    void SetPictureOn(const QPixmap& picture);

    // Colours: a change repaints. ColorTitleLine and ColorExtraLine are kept
    // but not drawn.
    TColor ColorBackground() const { return colorBackground_; }
    void SetColorBackground(TColor c) { Assign(colorBackground_, c); }
    TColor ColorBackSelect() const { return colorBackSelect_; }
    void SetColorBackSelect(TColor c) { Assign(colorBackSelect_, c); }
    TColor ColorBackUsing() const { return colorBackUsing_; }
    void SetColorBackUsing(TColor c) { Assign(colorBackUsing_, c); }
    TColor ColorBorder() const { return colorBorder_; }
    void SetColorBorder(TColor c) { Assign(colorBorder_, c); }
    TColor ColorTitleBack() const { return colorTitleBack_; }
    void SetColorTitleBack(TColor c) { Assign(colorTitleBack_, c); }
    TColor ColorTitleSelect() const { return colorTitleSelect_; }
    void SetColorTitleSelect(TColor c) { Assign(colorTitleSelect_, c); }
    TColor ColorTitleUsing() const { return colorTitleUsing_; }
    void SetColorTitleUsing(TColor c) { Assign(colorTitleUsing_, c); }
    TColor ColorTitleLine() const { return colorTitleLine_; }
    void SetColorTitleLine(TColor c) { Assign(colorTitleLine_, c); }
    TColor ColorExtraLine() const { return colorExtraLine_; }
    void SetColorExtraLine(TColor c) { Assign(colorExtraLine_, c); }
    TColor ColorFontTitle() const { return colorFontTitle_; }
    void SetColorFontTitle(TColor c) { Assign(colorFontTitle_, c); }
    TColor ColorFontName() const { return colorFontName_; }
    void SetColorFontName(TColor c) { Assign(colorFontName_, c); }
    TColor ColorNameBox() const { return colorNameBox_; }
    void SetColorNameBox(TColor c) { Assign(colorNameBox_, c); }
    TColor ColorFontTime() const { return colorFontTime_; }
    void SetColorFontTime(TColor c) { Assign(colorFontTime_, c); }
    TColor ColorFontPrice() const { return colorFontPrice_; }
    void SetColorFontPrice(TColor c) { Assign(colorFontPrice_, c); }
    TColor ColorFontItem() const { return colorFontItem_; }
    void SetColorFontItem(TColor c) { Assign(colorFontItem_, c); }

    qint8 TableState() const { return tableState_; }
    void SetTableState(qint8 state) { Assign(tableState_, state); }
    // 5 or less: from the title height.
    qint8 TitleFontSize() const { return titleFontSize_; }
    void SetTitleFontSize(qint8 points) { Assign(titleFontSize_, points); }
    // Also sets the name box's height (one and a half times the size).
    qint8 NameFontSize() const { return nameFontSize_; }
    void SetNameFontSize(qint8 points) { Assign(nameFontSize_, points); }
    qint8 TitleHeight() const { return titleHeight_; }
    void SetTitleHeight(qint8 pixels) { Assign(titleHeight_, pixels); }
    QString TableName() const { return tableName_; }
    void SetTableName(const QString& name) { Assign(tableName_, name); }
    QString TableCustName() const { return tableCustName_; }
    void SetTableCustName(const QString& name) { Assign(tableCustName_, name); }
    Currency BillAmount() const { return billAmount_; }
    void SetBillAmount(Currency amount) { Assign(billAmount_, amount); }
    // 2000-01-01 00:00:00 or earlier: no time row.
    QDateTime EnterTime() const { return enterTime_; }
    void SetEnterTime(const QDateTime& time) { Assign(enterTime_, time); }
    QString ItemName() const { return itemName_; }
    void SetItemName(const QString& name) { Assign(itemName_, name); }

    // Stored only; the borders are read by the next paint.
    qint8 BorderBack = 1;     // pen width of the outlines; below 1: none
    qint8 BorderTitle = 1;    // inset of the icon and the title text
    qint8 BorderExtra = 1;    // pen width of the name box; 0: no box
    qint8 BoxDistance = 1;    // gap between the parts
    qint16 TableNo = 0;
    qint8 TableCustClass = 0;

    // Where the parts go at the tile's present size, in pixels and points.
    struct TLayout {
        int nameBoxTop, nameBoxHeight;        // the customer's name box
        int rowHeight;                        // each of the three rows
        int timeTop, amountTop, itemTop;      // tops of the rows
        int titlePoints, namePoints, rowPoints;
    };
    TLayout Layout() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos) override;
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos) override;

private:
    void paintTitle(QPainter& p);
    void paintBody(QPainter& p);

    QPixmap pictureBack_;
    QPixmap pictureOn_;
    TColor colorBackground_ = 14154238;
    TColor colorBackSelect_ = 14154238;
    TColor colorBackUsing_ = 14154238;
    TColor colorBorder_ = 2066166;
    TColor colorTitleBack_ = 1746682;
    TColor colorTitleSelect_ = 1746682;
    TColor colorTitleUsing_ = 1746682;
    TColor colorTitleLine_ = 2066166;
    TColor colorExtraLine_ = 2066166;
    TColor colorFontTitle_ = 6214;
    TColor colorFontName_ = clBlack;
    TColor colorNameBox_ = 1746682;
    TColor colorFontTime_ = clBlue;
    TColor colorFontPrice_ = clRed;
    TColor colorFontItem_ = clGreen;
    qint8 tableState_ = 0;
    qint8 titleFontSize_ = 1;
    qint8 nameFontSize_ = 10;
    qint8 titleHeight_;
    QString tableName_ = QStringLiteral("Table - 0");
    QString tableCustName_;
    Currency billAmount_;
    QDateTime enterTime_{QDate(2000, 1, 1), QTime(0, 0)};
    QString itemName_;
};
