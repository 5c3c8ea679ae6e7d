/*
 * Offers two ways to print a day's settlement rows and ends with a result the caller can read.
 * Both print buttons run the same pass over the rows handed to the constructor and differ in
 * whether middle settlements take part; the pass builds the lines of each sheet and sends them to
 * the printer. A completed pass closes the window with mrOk, while an exception is logged and
 * shown and leaves the window open for another choice.
 */
#include "screens/closing/u661_Settle_Magam.h"

#include "config/MyConfig.h"
#include "platform/Log.h"
#include "screens/closing/SettleStore.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "shell/ui/u401_Dialog.h"
#include "shell/ui/u405_Dialog.h"

#include <QLabel>
#include <QPushButton>

#include <exception>

namespace {

const QString kFontFamily = QStringLiteral("NanumGothic");
const QString kLogPrefix = QStringLiteral("TF661_Settle_Magam:");

} // namespace

TF661_Settle_Magam::TF661_Settle_Magam(QVector<TSettleRow> rows, Currency nextFloat, Currency countedTotal,
                                       bool headOffice, QWidget* parent)
    : QDialog(parent), rows_(std::move(rows)), nextFloat_(nextFloat), countedTotal_(countedTotal), headOffice_(headOffice)
{
    setObjectName(QStringLiteral("TF661_Settle_Magam"));
    setWindowTitle(QStringLiteral("중간/마감 선택"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(420, 200);
    auto* title = new QLabel(QStringLiteral("중간/마감 선택"), this);
    title->setGeometry(0, 10, 420, 40);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(QFont(kFontFamily, 16, QFont::Bold));
    const auto button = [this](const QString& name, int tag, const QString& caption, const QRect& place) {
        QPushButton* b = MakeDialogButton(this, name, tag, QColor(0x3d, 0x4b, 0x60));
        b->setText(caption);
        b->setGeometry(place);
        b->setFont(QFont(kFontFamily, 14, QFont::Bold));
        return b;
    };
    btn_JungMaFrom = button(QStringLiteral("btn_JungMaFrom"), 400, QStringLiteral("중간+마감 정산지"), {20, 70, 185, 100});
    btn_MaFrom = button(QStringLiteral("btn_MaFrom"), 401, QStringLiteral("마감 정산지"), {215, 70, 185, 100});
    btnClose = button(QStringLiteral("btnClose"), 0, QStringLiteral("닫 기"), {330, 10, 80, 30});
    // Hidden rather than left out: the connection below still ends the window with mrCancel when
    // the button is clicked from code.
    btnClose->hide();
    connect(btn_JungMaFrom, &QPushButton::clicked, this, &TF661_Settle_Magam::btn_JungMaFromClick);
    connect(btn_MaFrom, &QPushButton::clicked, this, &TF661_Settle_Magam::btn_MaFromClick);
    connect(btnClose, &QPushButton::clicked, this, [this] {
        UpdateLog(kLogPrefix + btnClose->text());
        done(mrCancel);
    });
}

// The sheets come out in the order of rows_; nothing is sorted here, so the caller's order decides
// whether the closing statement is last.
void TF661_Settle_Magam::Print(bool withMiddle)
{
    // Dates are compared as text, so a row's date has to be in this same eight-digit form to
    // match.
    const QString date = gConfig.StartDate.toString(QStringLiteral("yyyyMMdd"));
    // Any value other than "0", an empty one included, turns the product tables on.
    const bool products = gConfig.ItnbPrtYN != u"0";
    // The combined print shows a bakery's product table as its group summary.
    const bool summary = withMiddle && gConfig.PosMode != u'2' && gConfig.PosMode != u'4';
    for (const TSettleRow& row : rows_) {
        // Rows of other dates are dropped, and so are kinds other than "4" and "5". With kinds 5,
        // 5, 4 on the business date, Print(true) makes three sheets and Print(false) makes one.
        if (row.date != date || (row.kind != u"4" && !(withMiddle && row.kind == u"5")))
            continue;
        QVector<TProductRow> table;
        // Read again for each row with that row's own start and end, so a middle statement does
        // not carry the closing's table.
        if (products)
            table = SettleStore::ReadProducts(headOffice_, row.start, row.end);
        // The filter above lets only "4" and "5" through, so the closing branch handles kind "4"
        // alone.
        QStringList lines = row.kind == u"5"
                                ? ClosingSheet::MiddleInCombinedPrint(row, SettleStore::SheetHead(), nextFloat_, countedTotal_, nullptr)
                                : ClosingSheet::Closing(row, SettleStore::SheetHead(), nextFloat_, countedTotal_, nullptr);
        if (products)
            lines << ClosingSheet::ProductTable(table, summary);
        SettleStore::PrintSheet(lines);
    }
}

void TF661_Settle_Magam::btn_JungMaFromClick()
{
    try {
        Print(true);
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF661_Settle_Magam.btn_JungMaFromClick Error:") + QString::fromUtf8(e.what()));
        PosDialog(QStringLiteral("정산지를 출력하지 못했습니다.") + u'\r' + QString::fromUtf8(e.what()), dtOK);
        return;
    }
    done(mrOk);
    UpdateLog(kLogPrefix + btn_JungMaFrom->text());
}

void TF661_Settle_Magam::btn_MaFromClick()
{
    try {
        Print(false);
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF661_Settle_Magam.btn_MaFromClick Error:") + QString::fromUtf8(e.what()));
        PosDialog(QStringLiteral("정산지를 출력하지 못했습니다.") + u'\r' + QString::fromUtf8(e.what()), dtOK);
        return;
    }
    done(mrOk);
    UpdateLog(kLogPrefix + btn_MaFrom->text());
}

void TF661_Settle_Magam::paintEvent(QPaintEvent*)
{
    PaintMenuDialog(this);
}
