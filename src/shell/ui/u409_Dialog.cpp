/*
 * Lets the staff pick an unsettled business day and start its settlement. The rows and their marks
 * live in the data module's table, which the grid shows directly; the dialog keeps no copy. A
 * double click toggles the mark on the current row, and setting it also writes the day to
 * gConfig.StartDate. The button then opens the settlement window and closes this dialog when that
 * returns. DM must exist before the dialog is constructed, because the constructor already
 * attaches the grid to its table.
 */
#include "shell/ui/u409_Dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include "config/MyConfig.h"
#include "controls/TavroGrid.h"
#include "engine/uKV_DataModule.h"
#include "screens/closing/u661_Settle.h"
#include "platform/Log.h"
#include "platform/ModalResult.h"
#include "controls/ModalSeam.h"
#include "shell/ui/StartUpWindows.h"
#include "shell/ui/u401_Dialog.h"
#include "shell/ui/u405_Dialog.h"

namespace {

const QString kFontFamily = QStringLiteral("NanumGothic");
const QString kMark = QStringLiteral("√");

} // namespace

TF409_Dialog::TF409_Dialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TF409_Dialog"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(600, 391);
    setFont(QFont(kFontFamily, 12));

    img_Title = MakeMenuDialogTitle(this, &lb_Caption);

    TavroGrid8 = new TTavroGrid(this);
    TavroGrid8->setObjectName(QStringLiteral("TavroGrid8"));
    TavroGrid8->setGeometry(2, 44, 596, 230);
    TavroGrid8->SetDataSource(&CloseCHK());
    // The first argument is the field name in the table, so it must match exactly. The widths add
    // up to 594 and fit the grid's 596; widening one column means narrowing another.
    TavroGrid8->Columns().Add(QStringLiteral("CHK"), QStringLiteral("√"), 44);
    TavroGrid8->Columns().Add(QStringLiteral("date"), QStringLiteral("미 정산일자"), 111);
    TavroGrid8->Columns().Add(QStringLiteral("CASH_CNT"), QStringLiteral("현금건수"), 69);
    TavroGrid8->Columns().Add(QStringLiteral("CASH"), QStringLiteral("현금금액"), 102);
    TavroGrid8->Columns().Add(QStringLiteral("CARD_CNT"), QStringLiteral("카드건수"), 66);
    TavroGrid8->Columns().Add(QStringLiteral("CARD"), QStringLiteral("카드금액"), 102);
    TavroGrid8->Columns().Add(QStringLiteral("SUM_AMT"), QStringLiteral("금액"), 100);
    // The grid argument is dropped because the handler works on the table's current row.
    TavroGrid8->OnDblClick = [this](TTCustomDBGrid*) { TavroGrid8DblClick(); };

    lb_Text1 = new QLabel(QStringLiteral("마감 하고자 하는 데이터를 선택후  "), this);
    lb_Text1->setObjectName(QStringLiteral("lb_Text1"));
    lb_Text1->setGeometry(20, 284, 400, 26);
    lb_Text1->setFont(QFont(kFontFamily, 13, QFont::Bold));
    lb_Text2 = new QLabel(QStringLiteral("마감 버튼을 눌러 주세요"), this);
    lb_Text2->setObjectName(QStringLiteral("lb_Text2"));
    lb_Text2->setGeometry(20, 314, 400, 26);
    lb_Text2->setFont(QFont(kFontFamily, 13, QFont::Bold));

    btn_OK = MakeDialogButton(this, QStringLiteral("btn_OK"), 0, QColor(0x2e, 0x8b, 0x57));
    btn_OK->setText(QStringLiteral("마 감"));
    btn_OK->move(445, 334);
    connect(btn_OK, &QPushButton::clicked, this, &TF409_Dialog::btn_OKClick);
}

TVirtualTable& TF409_Dialog::CloseCHK()
{
    return DM->vtb_CloseCHK;
}

void TF409_Dialog::TavroGrid8DblClick()
{
    TVirtualTable& t = CloseCHK();
    // Editing an empty list would start a new blank row.
    if (!t.Active() || t.IsEmpty())
        return;
    TField chk = t.FieldByName(QStringLiteral("CHK"));
    // Anything but the mark counts as unmarked, so an empty field and the single blank written
    // below behave alike.
    if (chk.AsString() != kMark) {
        const QString text = t.FieldByName(QStringLiteral("date")).AsString();
        // The text must be eight digits: "20260301" is read as 1 March 2026, while "2026-03-01"
        // gives an invalid date.
        const QDate day = QDate::fromString(text, QStringLiteral("yyyyMMdd"));
        // A day that cannot be read is never marked, so "마 감" cannot settle a date nobody chose.
        if (!day.isValid()) {
            UpdateLog(QStringLiteral("TF409_Dialog.TavroGrid8DblClick Error:") + text);
            return;
        }
        // Editing starts after the date check, so the early return above can't leave the row in
        // edit mode.
        t.Edit();
        chk.SetAsString(kMark);
        // The business date is stored as midnight at the start of the chosen day.
        gConfig.StartDate = QDateTime(day, QTime(0, 0));
    } else {
        t.Edit();
        chk.SetAsString(QStringLiteral(" "));
    }
    // Completes the Edit of whichever branch ran.
    t.Post();
}

void TF409_Dialog::btn_OKClick()
{
    // The window lives on the stack for this one call. Its own result isn't passed on: mrOk tells
    // the caller that the settlement window was run, not how it ended.
    TF661_Settle settle;
    ShowModal(&settle);
    done(mrOk);
}

void TF409_Dialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // A table that is already open is left as it is, with its rows and marks.
    if (!CloseCHK().Active())
        CloseCHK().Open();
    CentreOnMainWindow(this);
}

void TF409_Dialog::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // Closing the dialog by any route gives the sale window back; a hide by the window system
    // doesn't count as closing.
    if (!event->spontaneous())
        ReenableSaleWindow();
}

void TF409_Dialog::paintEvent(QPaintEvent*)
{
    PaintMenuDialog(this);
}
