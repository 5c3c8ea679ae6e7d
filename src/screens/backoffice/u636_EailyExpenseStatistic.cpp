/*
 * Shows expense totals per account in a small window opened over the expense book. When it is
 * shown it reads the date range from the book's two date edits, asks the head office for the
 * totals and fills the table behind its grid. The view buttons act on the book: they switch its
 * list to all, expenses or income and then close this window. Nothing is written back to the
 * database, and the book must outlive the window because it is used through a plain pointer.
 */
#include "screens/backoffice/u636_EailyExpenseStatistic.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "screens/backoffice/BackOfficeTables.h"
#include "screens/backoffice/u636_EailyExpense.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"

#include <QDateEdit>
#include <QPushButton>
#include <QShowEvent>

#include <exception>

namespace {

const QString kFontFamily = QStringLiteral("NanumGothic");

} // namespace

TF636_EailyExpenseStatistic::TF636_EailyExpenseStatistic(TF636_EailyExpense* book, QWidget* parent)
    : QDialog(parent), book_(book)
{
    setObjectName(QStringLiteral("F636_EailyExpenseStatistic"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(722, 560);
    setFont(QFont(kFontFamily, 11));
    setStyleSheet(QStringLiteral("QDialog#F636_EailyExpenseStatistic { background: #f4f6fa; border: 2px solid #3d4b60; }"));

    // Button clicks are told apart by the Tag property that ButtonClick reads, so a new button
    // needs its own tag and a case there.
    const auto button = [this](const QString& name, const QString& caption, int tag, const QRect& place) {
        QPushButton* b = MakeBackOfficeButton(this, name, caption, tag, place);
        b->setFont(QFont(kFontFamily, 12, QFont::Bold));
        connect(b, &QPushButton::clicked, this, [this, b] { ButtonClick(b); });
        return b;
    };
    // Tag 0 matches no case in ButtonClick, so a click here only reaches the log line.
    btn_Statistic = button(QStringLiteral("btn_Statistic"), QStringLiteral("통 계"), 0, {12, 12, 130, 44});
    btn_Statistic->setCheckable(true);
    btn_Statistic->setChecked(true);
    btn_All = button(QStringLiteral("btn_All"), QStringLiteral("전 체"), tagAll, {150, 12, 130, 44});
    btn_Defraymentbig = button(QStringLiteral("btn_Defraymentbig"), QStringLiteral("출 금"), tagDefraymentbig, {288, 12, 130, 44});
    btn_Receiptbig = button(QStringLiteral("btn_Receiptbig"), QStringLiteral("입 금"), tagReceiptbig, {426, 12, 130, 44});

    grid_EailyExpenseStatisticlist = new TTavroGrid(this);
    grid_EailyExpenseStatisticlist->setObjectName(QStringLiteral("grid_EailyExpenseStatisticlist"));
    grid_EailyExpenseStatisticlist->setGeometry(12, 66, 640, 480);
    grid_EailyExpenseStatisticlist->SetOptions(TTCustomDBGrid::dgTitles | TTCustomDBGrid::dgColLines
                                               | TTCustomDBGrid::dgRowLines | TTCustomDBGrid::dgRowSelect
                                               | TTCustomDBGrid::dgAlwaysShowSelection);
    grid_EailyExpenseStatisticlist->SetReadOnly(true);
    // The field names must match those Search passes to FillTable, since the grid finds its values
    // by field name.
    TDBGridColumns& columns = grid_EailyExpenseStatisticlist->Columns();
    columns.Add(QStringLiteral("CDNAME"), QStringLiteral("항 목 명"), 300);
    columns.Add(QStringLiteral("DEGUBN"), QStringLiteral("구 분"), 100);
    columns.Add(QStringLiteral("DEAMTCOMMA"), QStringLiteral("금 액"), 220);
    grid_EailyExpenseStatisticlist->SetDataSource(&cds_Statistic);
    button(QStringLiteral("btn_EailyExpenseStatisticlistUp"), QStringLiteral("▲"), tagUp, {660, 66, 50, 236});
    button(QStringLiteral("btn_EailyExpenseStatisticlistdown"), QStringLiteral("▼"), tagDown, {660, 310, 50, 236});
}

void TF636_EailyExpenseStatistic::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; skipping them keeps the query to the program's own showing of the window.
    if (!event->spontaneous())
        Search();
}

// The totals have no local twin: without the head office the window stays empty and says so.
void TF636_EailyExpenseStatistic::Search()
{
    try {
        // The dates are read from the book at the moment of the call, so the totals cover what its
        // date edits show now, even if its list was searched with another range.
        const TRowSet rows = DM->ServerProc(
            QStringLiteral("GP_SELECT_F6200_EailyExpenseCategory_WEB"),
            {Param(QStringLiteral("COMPCODE"), gConfig.CompanyCode), Param(QStringLiteral("STORECODE"), gConfig.StoreCode),
             Param(QStringLiteral("date_Search1"), DateKey(book_->date_Search1->date())),
             Param(QStringLiteral("date_Search2"), DateKey(book_->date_Search2->date()))});
        // Reached only when the call has returned, so an exception from the server skips the
        // filling and goes to the message below.
        FillTable(cds_Statistic, rows,
                  {QStringLiteral("CDNAME"), QStringLiteral("DEGUBN"), QStringLiteral("DEAMTCOMMA")});
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF636_EailyExpenseStatistic.Search Error:") + QString::fromUtf8(e.what()));
        PosDialog(QStringLiteral("본사에 연결할 수 없어 통계를 볼 수 없습니다."), dtInfo, 2000);
    }
}

void TF636_EailyExpenseStatistic::ButtonClick(QPushButton* button)
{
    const int tag = button->property("Tag").toInt();
    try {
        switch (tag) {
        case tagAll:
            // The empty kind means no filter, "1" income and "2" expenses. The book's list is
            // switched first and the window closed after it.
            book_->ShowKind(QString());
            done(mrCancel);
            break;
        case tagDefraymentbig:
            book_->ShowKind(QStringLiteral("2"));
            done(mrCancel);
            break;
        case tagReceiptbig:
            book_->ShowKind(QStringLiteral("1"));
            done(mrCancel);
            break;
        case tagUp:
        case tagDown:
            grid_EailyExpenseStatisticlist->setFocus();
            // A negative step moves the cursor towards the top: ▲ goes 13 rows up, ▼ 13 rows down.
            MoveBy(cds_Statistic, tag == tagUp ? -13 : 13);
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF636_EailyExpenseStatistic.ButtonClick Error:") + QString::fromUtf8(e.what()));
    }
    // Also reached after a caught exception, so a failed click leaves both the error and the
    // button's caption in the log.
    UpdateLog(QStringLiteral("TF636_EailyExpenseStatistic:") + button->text());
}
