/*
 * Turns the period, hour and type controls into a filter, runs the summary query with it and lists
 * the sums; a click on a sum queries the payments behind it into the second grid. The summary
 * result is kept as a member because the other steps depend on it: the detail query takes its keys
 * from the clicked row, and the printed sheet is computed from the same rows. Search therefore has
 * to run before either, which showing the window does by itself. Query failures are caught here,
 * logged and reported to the staff.
 */
#include "screens/closing/u665_CardMechu.h"

#include "platform/Log.h"
#include "platform/SystemClock.h"
#include "platform/TextHelpers.h"
#include "screens/closing/SettleStore.h"
#include "platform/PosDialog.h"
#include "platform/ModalResult.h"
#include "shell/ui/u401_Dialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

#include <exception>

TF665_CardMechu* F665_CardMechu = nullptr;

namespace {

const QString kLogPrefix = QStringLiteral("TF665_CardMechu:");
const QString kFontFamily = QStringLiteral("NanumGothic");
const QColor kKeyFace(0x3d, 0x4b, 0x60);
constexpr int kPage = 24;   // rows a scroll button moves

// Every button gets tag 0 because this screen connects each one to its own handler instead of
// dispatching by tag.
QPushButton* Button(QWidget* parent, const QString& name, const QString& caption, const QRect& place)
{
    QPushButton* b = MakeDialogButton(parent, name, 0, kKeyFace);
    b->setText(caption);
    b->setGeometry(place);
    b->setFont(QFont(kFontFamily, 13, QFont::Bold));
    return b;
}

QComboBox* Combo(QWidget* parent, const QString& name, const QStringList& items, const QRect& place)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(items);
    c->setGeometry(place);
    c->setFont(QFont(kFontFamily, 12));
    return c;
}

void Caption(QWidget* parent, const QString& text, const QRect& place)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(place);
    l->setFont(QFont(kFontFamily, 12, QFont::Bold));
}

// Gives 25 entries: the caption "시간" at index 0, then "00시" to "23시". An hour therefore sits one
// place below its own number, which Filter() takes back off.
QStringList Hours()
{
    QStringList hours{QStringLiteral("시간")};
    for (int h = 0; h < 24; ++h)
        hours << QStringLiteral("%1시").arg(h, 2, 10, QLatin1Char('0'));
    return hours;
}

QTableWidget* Grid(QWidget* parent, const QString& name, const QRect& place)
{
    auto* g = new QTableWidget(parent);
    g->setObjectName(name);
    g->setGeometry(place);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->setFont(QFont(kFontFamily, 11));
    return g;
}

// A scroll button pair moving the grid by a page of rows.
void Scrollers(QWidget* parent, QTableWidget* grid, int x, int y)
{
    // Captures the grid by pointer and is copied into both click handlers. The grid is also the
    // context object of the connections, so they end when it is destroyed.
    const auto move = [grid](int rows) {
        grid->setFocus();
        // currentRow() is -1 when no row is current; the move then starts from row 0.
        const int current = std::max(grid->currentRow(), 0);
        // Stops at the first and last row: with 30 rows and row 20 current, a page down asks for
        // 44 and lands on 29. The inner max keeps the upper bound at 0 for an empty grid, since
        // std::clamp needs its bounds in order.
        const int target = std::clamp(current + rows, 0, std::max(grid->rowCount() - 1, 0));
        if (grid->rowCount() > 0) {
            // Changing the current cell does not emit cellClicked, so paging through the summary
            // grid starts no detail query.
            grid->setCurrentCell(target, 0);
            grid->scrollToItem(grid->item(target, 0));
        }
    };
    QObject::connect(Button(parent, QString(), QStringLiteral("▲"), {x, y, 80, 44}), &QPushButton::clicked, grid,
                     [move] { move(-kPage); });
    QObject::connect(Button(parent, QString(), QStringLiteral("▼"), {x + 90, y, 80, 44}), &QPushButton::clicked,
                     grid, [move] { move(kPage); });
}

// Goes by the stored type, not the content: digits held as a string do not count as a number, so a
// value such as "00123" keeps its leading zeros in the grid.
bool IsNumber(const QVariant& v)
{
    return v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double;
}

} // namespace

TF665_CardMechu::TF665_CardMechu(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F665_CardMechu"));
    setWindowTitle(QStringLiteral("카드매출 내역서"));
    setWindowFlag(Qt::FramelessWindowHint);
    setFixedSize(1024, 768);
    // The class name as selector limits the background to the dialog itself; a bare rule would
    // pass to the child widgets too.
    setStyleSheet(QStringLiteral("TF665_CardMechu { background: #eef1f5; }"));

    auto* title = new QLabel(QStringLiteral("카드매출 내역서"), this);
    title->setGeometry(20, 10, 400, 40);
    title->setFont(QFont(kFontFamily, 20, QFont::Bold));

    date_Search1 = new QDateEdit(this);
    date_Search1->setObjectName(QStringLiteral("date_Search1"));
    date_Search1->setGeometry(20, 64, 150, 38);
    date_Search1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    date_Search1->setCalendarPopup(true);
    Caption(this, QStringLiteral("~"), {176, 64, 16, 38});
    date_Search2 = new QDateEdit(this);
    date_Search2->setObjectName(QStringLiteral("date_Search2"));
    date_Search2->setGeometry(194, 64, 150, 38);
    date_Search2->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    date_Search2->setCalendarPopup(true);
    CMB_STTIME = Combo(this, QStringLiteral("CMB_STTIME"), Hours(), {352, 64, 80, 38});
    CMB_EDTIME = Combo(this, QStringLiteral("CMB_EDTIME"), Hours(), {436, 64, 80, 38});

    Caption(this, QStringLiteral("승인구분"), {20, 112, 80, 38});
    // Filter() hands on the positions of these three type lists, not their texts, so inserting or
    // reordering an entry changes what the query is asked for.
    combo_Gubun1 = Combo(this, QStringLiteral("combo_Gubun1"),
                         {QStringLiteral("전체"), QStringLiteral("승인"), QStringLiteral("취소"), QStringLiteral("거절")},
                         {100, 112, 100, 38});
    Caption(this, QStringLiteral("승인형태"), {216, 112, 80, 38});
    combo_Gubun2 = Combo(this, QStringLiteral("combo_Gubun2"),
                         {QStringLiteral("전체"), QStringLiteral("정상"), QStringLiteral("강제")}, {296, 112, 100, 38});
    Caption(this, QStringLiteral("카드구분"), {412, 112, 80, 38});
    combo_Gubun3 = Combo(this, QStringLiteral("combo_Gubun3"),
                         {QStringLiteral("발급사별"), QStringLiteral("매입사별"), QStringLiteral("현금영수증"),
                          QStringLiteral("KTF"), QStringLiteral("OK 캐시백"), QStringLiteral("포인트카드"),
                          QStringLiteral("기프티콘"), QString(), QString()},
                         {492, 112, 140, 38});

    btn_CardMechuSearch = Button(this, QStringLiteral("btn_CardMechuSearch"), QStringLiteral("조 회"), {660, 64, 110, 86});
    btn_CardMechuPrint = Button(this, QStringLiteral("btn_CardMechuPrint"), QStringLiteral("출 력"), {780, 64, 110, 86});
    btnClose = Button(this, QStringLiteral("btnClose"), QStringLiteral("닫 기"), {900, 64, 110, 86});

    grid_CardMechu = Grid(this, QStringLiteral("grid_CardMechu"), {20, 164, 480, 530});
    GRID_DETAIL = Grid(this, QStringLiteral("GRID_DETAIL"), {520, 164, 484, 530});
    Scrollers(this, grid_CardMechu, 20, 706);
    Scrollers(this, GRID_DETAIL, 520, 706);

    const auto logged = [this](QPushButton* button) { UpdateLog(kLogPrefix + button->text()); };
    connect(btn_CardMechuSearch, &QPushButton::clicked, this, [this, logged] {
        Search();
        logged(btn_CardMechuSearch);
    });
    connect(btn_CardMechuPrint, &QPushButton::clicked, this, [this, logged] {
        Print();
        logged(btn_CardMechuPrint);
    });
    connect(btnClose, &QPushButton::clicked, this, [this, logged] {
        logged(btnClose);
        done(mrCancel);
    });
    // Only the row matters, so a click in any column opens the same detail.
    connect(grid_CardMechu, &QTableWidget::cellClicked, this, [this](int row, int) { ShowDetail(row); });
}

// Each show puts both dates back to today and searches at once. The hour and type lists are not
// touched, so they keep what was chosen the last time the window was open.
void TF665_CardMechu::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    const QDate today = Clock().now().date();
    date_Search1->setDate(today);
    date_Search2->setDate(today);
    Search();
}

TCardSalesFilter TF665_CardMechu::Filter() const
{
    // The values are positional and must follow the field order of TCardSalesFilter; note that
    // combo_Gubun3 comes before combo_Gubun2. Subtracting 1 turns the hour index into the hour:
    // "09시" at index 10 gives 9, and the caption entry gives -1 for no hour chosen.
    return {date_Search1->date(), date_Search2->date(), CMB_STTIME->currentIndex() - 1,
            CMB_EDTIME->currentIndex() - 1, combo_Gubun1->currentIndex(), combo_Gubun3->currentIndex(),
            combo_Gubun2->currentIndex()};
}

// columns and captions run in parallel: entry n of one names the field and entry n of the other
// heads it. Grid rows keep the order of the row set, which lets ShowDetail use a grid row as an
// index into summary_.
void TF665_CardMechu::Fill(QTableWidget* grid, const TRowSet& rows, const QStringList& columns,
                           const QStringList& captions)
{
    // clear() drops the items and the headers but not the row and column counts, so both counts
    // are set again below.
    grid->clear();
    grid->setColumnCount(int(columns.size()));
    grid->setHorizontalHeaderLabels(captions);
    grid->setRowCount(rows.RowCount());
    for (int r = 0; r < rows.RowCount(); ++r) {
        for (int c = 0; c < columns.size(); ++c) {
            const QVariant v = rows.Value(r, columns[c]);
            auto* item = new QTableWidgetItem(IsNumber(v) ? IntCmStr(Currency(v.toLongLong())) : v.toString());
            if (IsNumber(v))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->setItem(r, c, item);
        }
    }
    grid->resizeColumnsToContents();
}

void TF665_CardMechu::Search()
{
    // The detail belongs to a row of the previous summary, so it is emptied before the new query,
    // whether that succeeds or not.
    GRID_DETAIL->clear();
    GRID_DETAIL->setRowCount(0);
    try {
        summary_ = CardSalesSummary(Filter());
    } catch (const std::exception& e) {
        // After a failure the old rows must not stay behind: the empty set clears the summary grid
        // below and leaves ShowDetail with no row to open.
        summary_ = TRowSet();
        UpdateLog(QStringLiteral("TF665_CardMechu.Search Error:") + QString::fromUtf8(e.what()));
        PosDialog(QStringLiteral("카드매출 내역을 읽지 못했습니다. 잠시 후 다시 조회해 주세요."), dtOK);
    }
    Fill(grid_CardMechu, summary_, {QStringLiteral("ssbanm"), QStringLiteral("settle_cnt"), QStringLiteral("cancel_cnt"),
                                    QStringLiteral("ssamt")},
         {QStringLiteral("카드명"), QStringLiteral("결제수"), QStringLiteral("취소수"), QStringLiteral("승인금액")});
}

void TF665_CardMechu::ShowDetail(int row)
{
    // Also covers an empty summary, where no row number is in range.
    if (row < 0 || row >= summary_.RowCount())
        return;
    try {
        // ssbuut and sortkey are not among the grid's columns, so the keys are taken from summary_
        // and not from the cell texts.
        const TRowSet detail = CardSalesDetail(Filter(), summary_.Value(row, QStringLiteral("ssbuut")).toString(),
                                               summary_.Value(row, QStringLiteral("sortkey")).toString(),
                                               summary_.Value(row, QStringLiteral("ssbanm")).toString());
        Fill(GRID_DETAIL, detail,
             {QStringLiteral("SSDATE"), QStringLiteral("SSNUMB"), QStringLiteral("SSNAME"), QStringLiteral("SSYINB"),
              QStringLiteral("SSAMT")},
             {QStringLiteral("일자"), QStringLiteral("번호"), QStringLiteral("구분"), QStringLiteral("승인번호"),
              QStringLiteral("금액")});
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF665_CardMechu.ShowDetail Error:") + QString::fromUtf8(e.what()));
        PosDialog(QStringLiteral("결제 내역을 읽지 못했습니다. 잠시 후 다시 조회해 주세요."), dtOK);
    }
}

void TF665_CardMechu::Print()
{
    try {
        const QStringList lines =
            CardSalesSheet(date_Search1->date(), date_Search2->date(), Clock().now(), CardSalesSums(summary_));
        // No lines means there is nothing to print, so the printer is not called and no message
        // appears.
        if (lines.isEmpty())
            return;
        if (!SettleStore::PrintSheet(lines))
            PosDialog(QStringLiteral("영수증 프린터에 출력하지 못했습니다."), dtOK);
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF665_CardMechu.btn_CardMechuPrintClick Error:") + QString::fromUtf8(e.what()));
    }
}
