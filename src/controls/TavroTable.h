#pragma once
// One table of the floor map: a tile showing the table's name in a title
// row, its state by colour (0 free, 1 in use, 2 selected, 3 booked), the bill
// amount, the time the guests sat down with the time elapsed since, the
// customer's name with the guest counts, a joined-table number, and in
// restaurant mode the ordered items in a small read-only text box inside.
// Type 0 is a square table, 1 a round one (an ellipse), 2 a take-out pack
// (no guest row).
//
// Selection: without HoldSelect a tile shows state 2 only while it is
// pressed; with HoldSelect a tap selects it and releases the tile selected
// before on the same parent, and a tap on the selected tile releases it.
// Select(true) remembers the state it covers and Select(false) brings it
// back; SetTableState sets both. A disabled tile does nothing.
//
// Font sizes are points. The tile's font starts at 1 point so that the rows
// size their text from the row heights; a font above 5 points is taken as it
// is. Initial size 150 x 100.
#include "controls/TouchControl.h"
#include "platform/Currency.h"

#include <QDateTime>
#include <QPixmap>
#include <QStringList>

#include <vector>

class QPlainTextEdit;

// One ordered item of the tile's list.
struct TOrdList {
    QString sName;
    double nQty = 0;
    bool bServe = false;
};

enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum class TBorderStyle { bsNone, bsSingle };

using TMouseMoveEvent = std::function<void(TTouchControl* Sender, Qt::MouseButtons Buttons,
                                           Qt::KeyboardModifiers Shift, int X, int Y)>;

class TTavroTable : public TTouchControl {
    Q_OBJECT
public:
    explicit TTavroTable(QWidget* parent = nullptr);

    // Raised by a tap in the text box, with the text box as Sender.
    std::function<void(QWidget* Sender)> OnMemoClick;
    // Moves while pressed (the layout editor drags tiles with it).
    TMouseMoveEvent OnMouseMove;

    // Drawn instead of the tile's shape; the tile takes its size.
    const QPixmap& PictureBack() const { return pictureBack_; }
    void SetPictureBack(const QPixmap& picture);

    // Colours: a change repaints.
    TColor ColorBackground() const { return colorBackground_; }
    void SetColorBackground(TColor c) { Assign(colorBackground_, c); }
    TColor ColorBackSelect() const { return colorBackSelect_; }
    void SetColorBackSelect(TColor c) { Assign(colorBackSelect_, c); }
    TColor ColorBackUsing() const { return colorBackUsing_; }
    void SetColorBackUsing(TColor c) { Assign(colorBackUsing_, c); }
    TColor ColorBackBooking() const { return colorBackBooking_; }
    void SetColorBackBooking(TColor c) { Assign(colorBackBooking_, c); }
    TColor ColorBorder() const { return colorBorder_; }
    void SetColorBorder(TColor c) { Assign(colorBorder_, c); }
    TColor ColorTitleBack() const { return colorTitleBack_; }
    void SetColorTitleBack(TColor c) { Assign(colorTitleBack_, c); }
    TColor ColorTitleSelect() const { return colorTitleSelect_; }
    void SetColorTitleSelect(TColor c) { Assign(colorTitleSelect_, c); }
    TColor ColorTitleUsing() const { return colorTitleUsing_; }
    void SetColorTitleUsing(TColor c) { Assign(colorTitleUsing_, c); }
    TColor ColorTitleBooking() const { return colorTitleBooking_; }
    void SetColorTitleBooking(TColor c) { Assign(colorTitleBooking_, c); }
    TColor ColorTitleLine() const { return colorTitleLine_; }
    void SetColorTitleLine(TColor c) { Assign(colorTitleLine_, c); }
    TColor ColorExtraLine() const { return colorExtraLine_; }
    void SetColorExtraLine(TColor c) { Assign(colorExtraLine_, c); }
    TColor ColorJoinBack() const { return colorJoinBack_; }
    void SetColorJoinBack(TColor c) { Assign(colorJoinBack_, c); }
    TColor ColorTitleFont() const { return colorTitleFont_; }
    void SetColorTitleFont(TColor c) { Assign(colorTitleFont_, c); }

    // Pen widths of the outlines of the tile, the title row (0: none) and
    // the other rows (0: none), and the gap between the rows.
    qint8 BorderBack() const { return borderBack_; }
    void SetBorderBack(qint8 width) { Assign(borderBack_, width); }
    qint8 BorderTitle() const { return borderTitle_; }
    void SetBorderTitle(qint8 width) { Assign(borderTitle_, width); }
    qint8 BorderExtra() const { return borderExtra_; }
    void SetBorderExtra(qint8 width) { Assign(borderExtra_, width); }
    qint8 BoxDistance() const { return boxDistance_; }
    void SetBoxDistance(qint8 gap) { Assign(boxDistance_, gap); }

    qint8 TableState() const { return tableState_; }
    void SetTableState(qint8 state);
    // 5 or less: from the title row's height.
    qint8 TitleFontSize() const { return titleFontSize_; }
    void SetTitleFontSize(qint8 points) { Assign(titleFontSize_, points); }
    qint8 TableType() const { return tableType_; }
    void SetTableType(qint8 type) { Assign(tableType_, type); }
    QString TableName() const { return tableName_; }
    void SetTableName(const QString& name) { Assign(tableName_, name); }
    QString TableCustName() const { return tableCustName_; }
    void SetTableCustName(const QString& name) { Assign(tableCustName_, name); }
    Currency BillAmount() const { return billAmount_; }
    void SetBillAmount(Currency amount) { Assign(billAmount_, amount); }
    // 2000-01-01 00:00:00 or earlier: no time row.
    QDateTime EnterTime() const { return enterTime_; }
    void SetEnterTime(const QDateTime& time) { Assign(enterTime_, time); }
    qint16 GuestCntMan() const { return guestCntMan_; }
    void SetGuestCntMan(qint16 n) { Assign(guestCntMan_, n); }
    qint16 GuestCntWoman() const { return guestCntWoman_; }
    void SetGuestCntWoman(qint16 n) { Assign(guestCntWoman_, n); }
    qint16 GuestCntAll() const { return guestCntAll_; }
    void SetGuestCntAll(qint16 n) { Assign(guestCntAll_, n); }
    bool UseGuestWoman() const { return useGuestWoman_; }
    void SetUseGuestWoman(bool use) { Assign(useGuestWoman_, use); }
    // A change clears JoinNo, so set IsJoin first and JoinNo after.
    bool IsJoin() const { return isJoin_; }
    void SetIsJoin(bool join);

    // Stored only; JoinNo shows from the next repaint on.
    bool Active = false;
    qint16 TableFN = 0;
    qint16 TableNo = 0;
    qint8 TableCustClass = 0;
    qint8 RefillCnt = 0;
    qint16 JoinNo = 0;
    bool HoldSelect = false;

    // True: remember the state and show state 2; false: back to the
    // remembered state. A tile already selected keeps what it remembers.
    void Select(bool aOption);
    // Every other tile on the same parent with HoldSelect that shows state 2
    // goes back to its remembered state.
    void DeActivateSiblings();

    // The text box: its lines, font, margins inside the tile (it covers the
    // tile less the four margins, also after a resize), border, visibility,
    // scroll bars and background.
    QStringList Memo() const;
    void SetMemo(const QStringList& lines);
    QFont MemoFont() const;
    void SetMemoFont(const QFont& font);
    qint16 MemoLeftSpace() const { return memoLeft_; }
    void SetMemoLeftSpace(qint16 pixels) { setMargin(memoLeft_, pixels); }
    qint16 MemoTopSpace() const { return memoTop_; }
    void SetMemoTopSpace(qint16 pixels) { setMargin(memoTop_, pixels); }
    qint16 MemoRightSpace() const { return memoRight_; }
    void SetMemoRightSpace(qint16 pixels) { setMargin(memoRight_, pixels); }
    qint16 MemoBottomSpace() const { return memoBottom_; }
    void SetMemoBottomSpace(qint16 pixels) { setMargin(memoBottom_, pixels); }
    TBorderStyle MemoBorderStyle() const { return memoBorderStyle_; }
    void SetMemoBorderStyle(TBorderStyle style);
    bool MemoVisible() const { return memoVisible_; }
    void SetMemoVisible(bool visible);
    TScrollStyle MemoScrollBar() const { return memoScrollBar_; }
    void SetMemoScrollBar(TScrollStyle style);
    TColor MemoBgColor() const { return memoBgColor_; }
    void SetMemoBgColor(TColor c);
    // Byte width (code page 949) to which the order lines' names are cut.
    qint32 MemoTrim() const { return memoTrim_; }
    void SetMemoTrim(qint32 bytes);
    QPlainTextEdit* MemoBox() const { return memo_; }

    // An order line, shown as its name cut by TrimString to MemoTrim bytes,
    // a blank and the quantity in its shortest form ("2", "1.5").
    void OrdAdd(const QString& sName, double nQty);
    // The text box written again from the order lines.
    void OrdRefresh();
    // No order lines, an empty text box.
    void OrdClear();
    const std::vector<TOrdList>& OrdList() const { return ordList_; }
    // One raw line more in the text box, or none at all.
    void MemoAdd(const QString& sStr);
    void MemoClean();

    // A name for a column of ALen bytes of code page 949: a longer name is
    // cut on a character boundary to at most ALen - 2 bytes and ends in "..";
    // a shorter one is padded with blanks to ALen - 1 bytes.
    static QString TrimString(const QString& ASource, int ALen);

    // Where the rows go at the tile's present size, in pixels and points.
    struct TLayout {
        int inset;                 // of every row from the tile's edges
        int titleHeight;           // the title row takes what the others leave
        int rowHeight;
        int rowCount;              // amount and time rows, and the guest row but for type 2
        int rowTop[3];
        int titlePoints, rowPoints;
        // With the order lines shown: the title and one row of amount (left)
        // and time (right) share the band above the order lines, which
        // cover the rest of the tile; a second row under it holds the
        // guests when there are any to show.
        bool compact;
    };
    TLayout Layout() const;
    // The texts of the amount, time and guest rows as they are painted now;
    // empty where a row shows nothing (the guest row of a pack too).
    QStringList RowTexts() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos) override;
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos) override;
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, QPoint pos) override;
    void PressAbandoned() override;

private:
    void setMargin(qint16& field, qint16 pixels);
    void placeMemo();
    void appendOrderLine(const TOrdList& line);
    void paintTitle(QPainter& p, const TLayout& l);
    void paintRows(QPainter& p, const TLayout& l);

    QPixmap pictureBack_;
    TColor colorBackground_ = 0xFFFFFF;
    TColor colorBackSelect_ = 0xFFFFFF;
    TColor colorBackUsing_ = 0xFFFFFF;
    TColor colorBackBooking_ = 0xFFFFFF;
    TColor colorBorder_ = 13158600;
    TColor colorTitleBack_ = 15263976;
    TColor colorTitleSelect_ = 16501997;
    TColor colorTitleUsing_ = 1737725;
    TColor colorTitleBooking_ = 16449257;
    TColor colorTitleLine_ = 12698049;
    TColor colorExtraLine_ = 2066166;
    TColor colorJoinBack_ = 12189636;
    TColor colorTitleFont_ = clBlack;
    qint8 borderBack_ = 1;
    qint8 borderTitle_ = 1;
    qint8 borderExtra_ = 0;
    qint8 boxDistance_ = 1;
    qint8 tableState_ = 0;
    qint8 savedState_ = 0;      // the state a selection covers
    qint8 titleFontSize_ = 1;
    qint8 tableType_ = 0;
    QString tableName_ = QStringLiteral("Table - 0");
    QString tableCustName_;
    Currency billAmount_;
    QDateTime enterTime_{QDate(2000, 1, 1), QTime(0, 0)};
    qint16 guestCntMan_ = 0;
    qint16 guestCntWoman_ = 0;
    qint16 guestCntAll_ = 0;
    bool useGuestWoman_ = false;
    bool isJoin_ = false;
    bool pressSelected_ = false;   // selected by a press that has not ended yet

    QPlainTextEdit* memo_;
    qint16 memoLeft_ = 0;
    qint16 memoTop_ = 0;
    qint16 memoRight_ = 0;
    qint16 memoBottom_ = 0;
    TBorderStyle memoBorderStyle_ = TBorderStyle::bsSingle;
    bool memoVisible_ = false;
    TScrollStyle memoScrollBar_ = TScrollStyle::ssNone;
    TColor memoBgColor_ = clWhite;
    qint32 memoTrim_ = 0;
    bool memoPressed_ = false;
    std::vector<TOrdList> ordList_;
};
