/*
 * Asks for the business day with three wide buttons and holds the helpers that give the main
 * menu's small dialogs their common look and behaviour. On opening, the captions are built from
 * the clock and the dialog is centred. A click goes through Press, which logs the caption and ends
 * the dialog with that button's result. Hiding the dialog then enables the sale window again,
 * whichever way it was closed.
 */
#include "shell/ui/u405_Dialog.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include "platform/SystemClock.h"
#include "platform/Log.h"
#include "platform/ModalResult.h"
#include "shell/ui/StartUpWindows.h"
#include "shell/ui/u201_Main.h"
#include "shell/ui/u401_Dialog.h"

namespace {

const QString kFontFamily = QStringLiteral("NanumGothic");

// "2026 년03 월01 일 개점  (오늘)": the day's own parts, then the suffix as it stands.
QString DayCaption(const QDate& day, const QString& suffix)
{
    return day.toString(QStringLiteral("yyyy")) + QStringLiteral(" 년") + day.toString(QStringLiteral("MM")) +
           QStringLiteral(" 월") + day.toString(QStringLiteral("dd")) + suffix;
}

} // namespace

// Qt's parent links own both widgets: the label belongs to the strip and the strip to dlg. The
// label is handed back through caption, which must not be null.
TDialogTitle* MakeMenuDialogTitle(QDialog* dlg, QLabel** caption)
{
    auto* title = new TDialogTitle(dlg);
    title->setObjectName(QStringLiteral("img_Title"));
    title->setGeometry(0, 0, dlg->width(), 40);
    auto* label = new QLabel(QStringLiteral("알림창"), title);
    label->setObjectName(QStringLiteral("lb_Caption"));
    label->setGeometry(16, 0, 160, 40);
    label->setFont(QFont(kFontFamily, 14, QFont::Bold));
    label->setStyleSheet(QStringLiteral("color: #1f3350;"));
    *caption = label;
    return title;
}

void CentreOnMainWindow(QDialog* dlg)
{
    QRect area;
    if (F201_Main)
        area = F201_Main->frameGeometry();
    else if (QScreen* s = QGuiApplication::primaryScreen())
        area = s->geometry();
    else
        area = QRect(0, 0, 1024, 768);
    // Both centres are whole pixels. In an area of 1024 x 768 at 0, 0 the centre is 511, 383; a
    // dialog of 485 x 301 has its own at 242, 150, so it moves to 269, 233.
    dlg->move(area.center() - dlg->rect().center());
}

void ReenableSaleWindow()
{
    // The pointer is null while there is no sale window, and then nothing needs enabling.
    if (F601_Sale)
        F601_Sale->setEnabled(true);
}

void PaintMenuDialog(QDialog* dlg)
{
    // A QPainter may open on a widget only during its paint event, so this must be called from the
    // dialog's paintEvent.
    QPainter p(dlg);
    p.fillRect(dlg->rect(), QColor(0xf2, 0xf4, 0xf8));
    p.setPen(QColor(0x29, 0x3f, 0x5c));
    // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size;
    // without the -1 they would fall outside the dialog.
    p.drawRect(dlg->rect().adjusted(0, 0, -1, -1));
}

// ---------------------------------------------------------------------------

TF405_Dialog::TF405_Dialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TF405_Dialog"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // The size comes before the title strip, which takes its width from the dialog at that moment.
    setFixedSize(485, 301);
    setFont(QFont(kFontFamily, 12));

    img_Title = MakeMenuDialogTitle(this, &lb_Caption);

    pnl_Buttons = new QFrame(this);
    pnl_Buttons->setObjectName(QStringLiteral("pnl_Buttons"));
    pnl_Buttons->setGeometry(20, 60, 445, 221);

    // These buttons share the tag 0, so the tag can't tell them apart; the connections below bind
    // each one to its result.
    const auto wide = [](QWidget* parent, const QString& name, const QColor& face) {
        QPushButton* b = MakeDialogButton(parent, name, 0, face);
        b->resize(405, 41);
        return b;
    };
    TavroImg_yes = wide(pnl_Buttons, QStringLiteral("TavroImg_yes"), QColor(0x7d, 0x87, 0x96));
    TavroImg_yes->move(20, 10);

    pnl_Today = new QFrame(pnl_Buttons);
    pnl_Today->setObjectName(QStringLiteral("pnl_Today"));
    pnl_Today->setGeometry(10, 70, 425, 81);
    // The selector names the frame, so the border doesn't spread to the button inside it.
    pnl_Today->setStyleSheet(QStringLiteral(
        "QFrame#pnl_Today { border: 2px solid #2f6db5; border-radius: 8px; }"));
    TavroImg_today = wide(pnl_Today, QStringLiteral("TavroImg_today"), QColor(0x2f, 0x6d, 0xb5));
    // Relative to pnl_Today: 10 + 10 puts the button at x 20, in line with the other two, and (81
    // - 41) / 2 = 20 centres it in the frame's height.
    TavroImg_today->move(10, 20);

    TavroImg_tom = wide(pnl_Buttons, QStringLiteral("TavroImg_tom"), QColor(0x7d, 0x87, 0x96));
    TavroImg_tom->move(20, 170);

    connect(TavroImg_yes, &QPushButton::clicked, this, [this] { Press(TavroImg_yes, mrYes); });
    connect(TavroImg_today, &QPushButton::clicked, this, [this] { Press(TavroImg_today, mrOk); });
    connect(TavroImg_tom, &QPushButton::clicked, this, [this] { Press(TavroImg_tom, mrNo); });
}

void TF405_Dialog::SetCaptions()
{
    // The clock is read once, so the three captions stay consecutive days even around midnight.
    // addDays crosses month ends: on 1 March 2026 the first button shows 28 February.
    const QDate today = Clock().now().date();
    TavroImg_yes->setText(DayCaption(today.addDays(-1), QStringLiteral(" 일 개점  (어제) ")));
    TavroImg_today->setText(DayCaption(today, QStringLiteral(" 일 개점  (오늘)")));
    TavroImg_tom->setText(DayCaption(today.addDays(1), QStringLiteral(" 일 개점  (내일) ")));
}

void TF405_Dialog::Press(QPushButton* button, int result)
{
    // The caption holds the full date, so the log shows which day was chosen and not just which
    // button.
    UpdateLog(QStringLiteral("TF405_Dialog:") + button->text());
    done(result);
}

void TF405_Dialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    SetCaptions();
    CentreOnMainWindow(this);
}

void TF405_Dialog::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // Runs for a button, Escape or closing alike. A spontaneous hide, such as minimising, leaves
    // the sale window disabled because the dialog is still open.
    if (!event->spontaneous())
        ReenableSaleWindow();
}

void TF405_Dialog::paintEvent(QPaintEvent*)
{
    PaintMenuDialog(this);
}
