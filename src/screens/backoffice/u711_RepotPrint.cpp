/*
 * Drives a three-level sales report in which each list feeds the next: the current large class
 * selects the middle classes, and the current middle class selects the items and fills the two
 * totals. The set products reuse the item list without any class, and the cancellations have a
 * list and a page of their own. Which tables are open therefore records which view was searched
 * last, and printing depends on it: a closed list is refused, and sheet titles come from the
 * current rows of the parent lists.
 */
#include "screens/backoffice/u711_RepotPrint.h"

#include "devices/PrintSpool.h"
#include "platform/Log.h"
#include "platform/SystemClock.h"
#include "platform/TextHelpers.h"
#include "receipts/PosReportSheets.h"
#include "platform/PosDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>

#include <stdexcept>

namespace {

// The SQL wait cursor over a chain of reads.
struct TWaitCursor {
    // Qt keeps override cursors on a stack, so the nested waits of lf_inquiry, lf_inquiry_middle
    // and lf_inquiry_item are fine as long as each set is matched by one restore. The destructor
    // ensures that on early returns and exceptions too.
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

// "###,##0" of a listed figure ("1,234.5" shows "1,235").
QString Whole(const QString& shown)
{
    return IntCmStr(StrCmInt(shown));
}

// The current row's text; empty while the list is closed or empty.
QString Field(TVirtualTable& table, const char* name)
{
    // The check comes before the field access, so callers may ask a list that was never read or
    // has no rows.
    return table.Active() && !table.IsEmpty() ? table.FieldByName(QLatin1String(name)).AsString() : QString();
}

// A stored time as either engine returns it ("yyyy-MM-dd hh:mm:ss" or ISO with 'T').
QDateTime StoredTime(const QString& text)
{
    // The first 19 characters hold date and time to the second, so "09:08:07.120" is read as
    // 09:08:07. Text that does not fit the pattern gives an invalid QDateTime.
    return QDateTime::fromString(text.left(19).replace(u'T', u' '), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// Refuses a list that was not read; an open list without rows passes. It throws, so call it inside
// the try of btn_ChulPanPrintClick, which logs the message and returns false.
void Need(TVirtualTable& table, const char* what)
{
    if (!table.Active())
        throw std::runtime_error(std::string("the list of ") + what + " is closed");
}

} // namespace

TF711_RepotPrint::TF711_RepotPrint(QWidget* parent)
    : TReportFrame(QStringLiteral("TF711_RepotPrint"), QStringLiteral("리  포  트"), parent)
{
    AddDates({20, 62});
    AddPosList({340, 62}, true);
    AddClassKind({540, 62});
    btn_ChusoJepum = AddButton(QStringLiteral("btn_ChusoJepum"), QStringLiteral("주방취소조회"), 400,
                               {20, 104, 150, 42}, [this] { btn_aaaClick(); });
    btn_PanmeJepum = AddButton(QStringLiteral("btn_PanmeJepum"), QStringLiteral(" 판매제품조회"), 401,
                               {178, 104, 150, 42}, [this] {
                                   // lf_inquiry leaves the cancellations alone, so they are closed
                                   // here; printing them then fails until they are searched again.
                                   cds_procedure4.Close();
                                   lf_inquiry();
                               });
    BTN_SET = AddButton(QStringLiteral("BTN_SET"), QStringLiteral("세트상품조회"), 401, {336, 104, 150, 42},
                        [this] { BTN_SETClick(); }, false);
    auto* caption = new QLabel(QStringLiteral("인쇄"), this);
    caption->setGeometry(620, 104, 60, 42);
    caption->setAlignment(Qt::AlignCenter);
    cmb_print = new QComboBox(this);
    cmb_print->setObjectName(QStringLiteral("cmb_print"));
    cmb_print->setGeometry(682, 104, 120, 42);
    // The item order is the print kind: 0 items, 1 middle classes, 2 large classes, 3
    // cancellations. btn_ChulPanPrintClick casts the index to TPosReportKind, so reordering these
    // captions changes what is printed.
    cmb_print->addItems({QStringLiteral("제품"), QStringLiteral("중분류"), QStringLiteral("대분류"),
                         QStringLiteral("취소제품")});
    btn_ChulPanPrint = AddButton(QStringLiteral("btn_ChulPanPrint"), QStringLiteral("인 쇄"), 0, {810, 104, 130, 42},
                                 [this] { btn_ChulPanPrintClick(); }, false);

    const QVector<TReportColumn> sums = {{"chme", u"총매출액", 90, true}, {"sime", u"실매출액", 90, true},
                                         {"sume", u"순매출액", 90, true}};
    grid_Debunrulist = AddGrid(QStringLiteral("grid_Debunrulist"), {20, 156, 400, 250}, cds_procedure1,
                               QVector<TReportColumn>{{"gkid_name", u"대 분 류", 110}} + sums);
    // gkid is not a column of the grid, yet it is the key that reads the middle classes and the
    // items.
    KeepFields(cds_procedure1, {QStringLiteral("gkid")});
    grid_Debunrulist->OnCellClick = [this](TColumn&) { grid_DebunrulistCellClick(); };
    grid_Jungbunrulist = AddGrid(QStringLiteral("grid_Jungbunrulist"), {20, 446, 400, 250}, cds_procedure2,
                                 QVector<TReportColumn>{{"mkid_name", u"중 분 류", 110}} + sums);
    // The grid shows neither mkid nor qty, but mkid selects the items and qty fills the quantity
    // total.
    KeepFields(cds_procedure2, {QStringLiteral("gkid"), QStringLiteral("mkid"), QStringLiteral("qty")});
    grid_Jungbunrulist->OnCellClick = [this](TColumn&) { grid_JungbunrulistCellClick(); };
    AddPaging(grid_Debunrulist, cds_procedure1, 10, {428, 156, 54, 120}, {428, 286, 54, 120});
    AddPaging(grid_Jungbunrulist, cds_procedure2, 10, {428, 446, 54, 120}, {428, 576, 54, 120});

    pgc_CpJepum = new QStackedWidget(this);
    pgc_CpJepum->setObjectName(QStringLiteral("pgc_CpJepum"));
    pgc_CpJepum->setGeometry(490, 156, 464, 536);
    auto* cancelled = new QWidget(pgc_CpJepum);
    grid_CuJepum = AddGrid(QStringLiteral("grid_CuJepum"), {0, 0, 464, 536}, cds_procedure4,
                           {{"itnb_name", u"제 품 명", 160}, {"CUBAN", u"구 분", 60, false, true},
                            {"canqty", u"수 량", 70, true}, {"sdladt", u"취소 일시", 160}});
    // The printed sheet takes its quantity from qty, which is not among the grid's columns.
    KeepFields(cds_procedure4, {QStringLiteral("qty")});
    // Moved onto the page so that the grid appears and disappears with it.
    grid_CuJepum->setParent(cancelled);
    // The order of the addWidget calls fixes the page numbers used elsewhere: 0 for cancellations,
    // 1 for sold items.
    pgc_CpJepum->addWidget(cancelled);
    auto* sold = new QWidget(pgc_CpJepum);
    grid_PanJepum = AddGrid(QStringLiteral("grid_PanJepum"), {0, 0, 464, 480}, cds_procedure3,
                            QVector<TReportColumn>{{"itnb_name", u"제 품 명", 150}, {"qty", u"수량", 50, true}} + sums);
    grid_PanJepum->setParent(sold);
    const auto total = [sold](const QString& caption, const QString& name, int x) {
        auto* label = new QLabel(caption, sold);
        label->setGeometry(x, 490, 90, 40);
        auto* edit = new QLineEdit(QStringLiteral("0"), sold);
        edit->setObjectName(name);
        edit->setGeometry(x + 92, 490, 130, 40);
        edit->setReadOnly(true);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return edit;
    };
    edt_PanmeSu = total(QStringLiteral("판매수량계"), QStringLiteral("edt_PanmeSu"), 0);
    edt_PanmeMoney = total(QStringLiteral("판매금액계"), QStringLiteral("edt_PanmeMoney"), 232);
    pgc_CpJepum->addWidget(sold);
    AddPaging(grid_CuJepum, cds_procedure4, 24, {962, 156, 54, 130}, {962, 290, 54, 130});
    AddPaging(grid_PanJepum, cds_procedure3, 22, {962, 426, 54, 130}, {962, 560, 54, 130});
}

void TF711_RepotPrint::showEvent(QShowEvent* event)
{
    TReportFrame::showEvent(event);
    // A show caused by the window system must not put the dates back to today or search again.
    if (event->spontaneous())
        return;
    pgc_CpJepum->setCurrentIndex(0);
    const QDate today = Clock().now().date();
    SetDates(today, today);
    // The terminal list has to be filled before the search, because Filters takes the combo's
    // current text.
    FillPosList();
    lf_inquiry();
}

TProcParams TF711_RepotPrint::Filters() const
{
    TProcParams params = Identity("a_cmcd", "a_buut");
    params << Param(QStringLiteral("a_poid"), combo_posno->currentText()) << Param(QStringLiteral("a_stdt"), FirstDate())
           << Param(QStringLiteral("a_eddt"), LastDate()) << Param(QStringLiteral("a_djgu"), ClassKind());
    return params;
}

// Starts the chain from the top. The three sales lists are closed first, so that if the large
// classes cannot be read, no middle classes or items of an earlier search remain beside them.
void TF711_RepotPrint::lf_inquiry()
{
    TWaitCursor wait;
    cds_procedure1.Close();
    cds_procedure2.Close();
    cds_procedure3.Close();
    if (!Read(cds_procedure1, QStringLiteral("GP_SELECT_F4101_GrandSumOfPOSReport"), Filters()))
        return;
    // With no large class found, Field gives an empty key and the chain still runs on, which
    // refreshes the lower lists and the totals.
    lf_inquiry_middle(Field(cds_procedure1, "gkid"));
}

// Reads the middle classes of one large class, then the items of whichever middle class is current
// after the read. If the read fails, the items, the totals and the visible page stay as they were.
void TF711_RepotPrint::lf_inquiry_middle(const QString& largeClass)
{
    TWaitCursor wait;
    if (!Read(cds_procedure2, QStringLiteral("GP_SELECT_F4101_MiddleSumOfPOSReport"),
              Filters() << Param(QStringLiteral("a_gkid"), largeClass)))
        return;
    // The large class is taken from the current row again, not from the argument; both callers
    // pass that same row's key.
    lf_inquiry_item(Field(cds_procedure1, "gkid"), Field(cds_procedure2, "mkid"), QStringLiteral("1"));
    SetTotals();
    pgc_CpJepum->setCurrentIndex(1);
}

// The kind decides what the classes mean: "1" reads the items of the given large and middle class,
// "2" reads the set products and comes with both classes empty.
void TF711_RepotPrint::lf_inquiry_item(const QString& largeClass, const QString& middleClass, const QString& kind)
{
    TWaitCursor wait;
    Read(cds_procedure3, QStringLiteral("GP_SELECT_F4101_ItemSumOfPOSReport"),
         Filters() << Param(QStringLiteral("a_gkid"), largeClass) << Param(QStringLiteral("a_mkid"), middleClass)
                   << Param(QStringLiteral("a_gubun"), kind));
}

// The totals are the current middle class's quantity and sales.
void TF711_RepotPrint::SetTotals()
{
    // A closed or empty list shows zeros, so figures of an earlier class do not linger.
    const bool any = cds_procedure2.Active() && !cds_procedure2.IsEmpty();
    edt_PanmeSu->setText(any ? Whole(Field(cds_procedure2, "qty")) : QStringLiteral("0"));
    edt_PanmeMoney->setText(any ? Whole(Field(cds_procedure2, "chme")) : QStringLiteral("0"));
}

void TF711_RepotPrint::grid_DebunrulistCellClick()
{
    if (cds_procedure1.Active() && !cds_procedure1.IsEmpty())
        lf_inquiry_middle(Field(cds_procedure1, "gkid"));
}

void TF711_RepotPrint::grid_JungbunrulistCellClick()
{
    if (!cds_procedure2.Active() || cds_procedure2.IsEmpty())
        return;
    // Only the items and totals are read again; the middle classes keep their current row, from
    // which both are derived.
    lf_inquiry_item(Field(cds_procedure1, "gkid"), Field(cds_procedure2, "mkid"), QStringLiteral("1"));
    SetTotals();
}

void TF711_RepotPrint::BTN_SETClick()
{
    // Sets have no class, so both class lists are closed. That also leaves the sheet title empty,
    // since Field returns nothing for a closed list.
    cds_procedure1.Close();
    cds_procedure2.Close();
    lf_inquiry_item(QString(), QString(), QStringLiteral("2"));
    // Blank rather than zero: no middle class is current, so SetTotals has nothing to take a
    // figure from.
    edt_PanmeSu->clear();
    edt_PanmeMoney->clear();
    pgc_CpJepum->setCurrentIndex(1);
    UpdateLog(QStringLiteral("TF711_RepotPrint.BTN_SETClick:") + BTN_SET->text());
}

void TF711_RepotPrint::btn_aaaClick()
{
    // The page is switched before the read, and the three sales lists are closed, so printing a
    // sales sheet is refused until the next sales search.
    pgc_CpJepum->setCurrentIndex(0);
    cds_procedure1.Close();
    cds_procedure2.Close();
    cds_procedure3.Close();
    TWaitCursor wait;
    // Built apart from Filters because this procedure takes an item and a text range and no class
    // kind.
    TProcParams params = Identity("a_cmcd", "a_buut");
    params << Param(QStringLiteral("a_stdt"), FirstDate()) << Param(QStringLiteral("a_eddt"), LastDate())
           << Param(QStringLiteral("a_itnb"), QString()) << Param(QStringLiteral("a_st_han"), QString())
           << Param(QStringLiteral("a_ed_han"), QStringLiteral("zzzzzzzzzz"))
           << Param(QStringLiteral("a_poid"), combo_posno->currentText());
    Read(cds_procedure4, QStringLiteral("GP_SELECT_F4101_OrderCancelList"), params);
}

// The sheet is made whole before anything goes to the printer.
bool TF711_RepotPrint::btn_ChulPanPrintClick()
{
    // The index is -1 when the combo has no selection; nothing is logged in that case.
    const int kind = cmb_print->currentIndex();
    if (kind < 0)
        return false;
    QStringList lines;
    try {
        if (kind == 3) {
            Need(cds_procedure4, "cancelled items");
            QVector<TCancelRow> rows;
            // Field reads the current row, so the list itself is walked from First to Eof, and the
            // grid's row moves with it.
            for (cds_procedure4.First(); !cds_procedure4.Eof(); cds_procedure4.Next())
                rows.append({Field(cds_procedure4, "itnb_name"), Field(cds_procedure4, "CUBAN"),
                             Whole(Field(cds_procedure4, "qty")),
                             StoredTime(Field(cds_procedure4, "sdladt"))});
            // Back to the first row, since the walk ended behind the last one.
            cds_procedure4.First();
            lines = CancelSheetLines(rows, date_Search1->date(), date_Search2->date(), Clock().now());
        } else {
            TPosReportSheet sheet;
            sheet.kind = TPosReportKind(kind);
            sheet.first = date_Search1->date();
            sheet.last = date_Search2->date();
            TVirtualTable& list = kind == 0 ? cds_procedure3 : kind == 1 ? cds_procedure2 : cds_procedure1;
            const char* name = kind == 0 ? "itnb_name" : kind == 1 ? "mkid_name" : "gkid_name";
            Need(list, name);
            if (kind == 0) {
                // The set products belong to no middle class: their sheet has no title.
                sheet.title = Field(cds_procedure2, "mkid_name");
            } else if (kind == 1) {
                // The title names the large class these middle classes belong to, so that list
                // must be open as well.
                Need(cds_procedure1, "large classes");
                sheet.title = Field(cds_procedure1, "gkid_name");
            }
            // The current row is remembered and restored because it carries meaning: the item read
            // and the totals take their keys and figures from it. If the walk left the large
            // classes at the end, a later touch on a middle class would use the wrong gkid.
            const int current = list.RecNo();
            // Class rows carry an empty quantity; item rows have both quantity and amount.
            for (list.First(); !list.Eof(); list.Next())
                sheet.rows.append({Field(list, name), kind == 0 ? Whole(Field(list, "qty")) : QString(),
                                   Whole(Field(list, "chme"))});
            list.SetRecNo(current);
            // The totals are copied as shown on screen, not summed from the rows; after a set
            // search they are blank.
            sheet.totalQty = edt_PanmeSu->text();
            sheet.totalAmount = edt_PanmeMoney->text();
            lines = PosReportSheetLines(sheet, Clock().now());
        }
        if (!gReceiptThread)
            throw std::runtime_error("the receipt printer is not started");
        // One copy, set before the lines are stored and the thread is started.
        gReceiptThread->Count = 1;
        if (!gReceiptThread->StoreCaches(lines))
            throw std::runtime_error("the receipt printer has stopped");
        gReceiptThread->Start();
    } catch (const std::exception& e) {
        UpdateLog((kind == 3 ? QStringLiteral("F711_RepotPrint.cds_F4101_ChulTongge.btn_ChulPanPrintClick Error:")
                             : QStringLiteral("F711_RepotPrint.cds_F4101_PanTongge.btn_PanmeJepum Error:"))
                  + QString::fromUtf8(e.what()));
        return false;
    }
    // Reached once the sheet has been handed to the printer thread; paper may still be to come.
    Log(btn_ChulPanPrint->text());
    return true;
}
