/*
 * Sells or refunds deposit items by a signed count in each of six rows. Showing the window loads
 * the items into parallel arrays, where one index ties together a row's name button, amount label,
 * item code and count edit. Every button ends in PressKey, which picks the action by Tag and
 * mostly changes the count in edt_Curr; focus moves that pointer too, through eventFilter. OK
 * passes the rows with a count to DM as bill lines and then closes the window.
 */
#include "screens/sale/dialogs/u614_EnviTax.h"

#include "config/MyConfig.h"
#include "controls/TavroBack.h"
#include "controls/TouchPainting.h"
#include "engine/uKV_DataModule.h"
#include "platform/CodePage.h"
#include "platform/Log.h"
#include "platform/ProcParams.h"
#include "platform/RowSet.h"
#include "screens/sale/dialogs/DialogParts.h"
#include "platform/ModalResult.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>

#include <exception>

namespace {

// A digit key carries its own value, 0 to 9, as its Tag, so the command tags must stay outside
// that range.
enum : int { tagBack = -1, tagClear = 100, tagOk = 101, tagCancel = 102, tagEnter = 103, tagSale = 104,
             tagReturn = 105, tagName = 605, tagClose = -2 };

const QString kCurrentStyle = QStringLiteral("QLineEdit { background: #FFFFDF; }");

// The name's face shrinks with its length in bytes of code page 949.
int NamePoints(const QString& name)
{
    // A Hangul syllable takes two bytes here, so seven syllables make 14 bytes and get 11 points,
    // and eight make 16 and get 10.
    switch (CodePage::toCp949(name).size()) {
    case 14: case 15: return 11;
    case 16: case 17: return 10;
    case 18: case 19: return 9;
    case 20: case 21: return 7;
    default: return 12;
    }
}

}  // namespace

TF614_EnviTax::TF614_EnviTax(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F614_EnviTax"));
    setWindowTitle(QStringLiteral("환경 분담금"));
    setFixedSize(681, 368);
    MakeDialogBack(this);
    MakeDialogTitle(this, QStringLiteral("lb_Title"), QStringLiteral("환경분담금"), {16, 8, 300, 36});
    // The close button shares the keypad's handler, which logs its press and treats tagClose like
    // cancel.
    MakeCloseButton(this, QStringLiteral("btnClose"), tagClose, 632, 6)->OnClick = [this](TTouchControl* s) {
        PressKey(s);
    };
    auto label = [this](const QString& name, const QString& text, QRect at, Qt::Alignment align) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        l->setGeometry(at);
        l->setAlignment(align);
        l->setFont(TouchFont(12, true));
        return l;
    };
    label(QString(), QStringLiteral("분  류"), {16, 52, 180, 30}, Qt::AlignCenter);
    label(QString(), QStringLiteral("금 액"), {200, 52, 100, 30}, Qt::AlignCenter);
    label(QString(), QStringLiteral("수 량"), {304, 52, 100, 30}, Qt::AlignCenter);
    // Each pass fills the same index of Envi, EnviHap and edt_Su. Object names and the count's Tag
    // number the rows from 1, the arrays from 0.
    for (int n = 0; n < 6; ++n) {
        const int y = 86 + n * 44;
        auto* name = new TTavroTrnBtn(this);
        name->setObjectName(QStringLiteral("btn_Envi%1").arg(n + 1));
        name->setGeometry(16, y, 180, 40);
        // All six name buttons have the same Tag; PressKey finds the row by comparing pointers
        // with Envi.
        name->Tag = tagName;
        name->SetColorForeground(0xE8D9C9);
        name->OnClick = [this](TTouchControl* s) { PressKey(s); };
        Envi[n] = name;
        EnviHap[n] = label(QStringLiteral("lab_EnviHap%1").arg(n + 1), QString(), {200, y, 76, 40},
                           Qt::AlignRight | Qt::AlignVCenter);
        label(QString(), QStringLiteral("원"), {278, y, 22, 40}, Qt::AlignVCenter);
        auto* count = new QLineEdit(this);
        count->setObjectName(QStringLiteral("edt_Su%1").arg(n + 1));
        count->setGeometry(304, y + 4, 76, 32);
        count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        count->setFont(TouchFont(12, true));
        // NextRow and PressKey work out the row from this number, so it must remain the array
        // index plus 1.
        count->setProperty("Tag", n + 1);
        // Lets a count that gains focus by touch or Tab become the current one.
        count->installEventFilter(this);
        edt_Su[n] = count;
        label(QString(), QStringLiteral("개"), {382, y, 22, 40}, Qt::AlignVCenter);
    }
    auto key = [this](const QString& name, int tag, const QString& caption, QRect at) {
        auto* b = new TTavroImgBtn(this);
        b->setObjectName(name);
        b->setGeometry(at);
        b->Tag = tag;
        b->SetCaption(caption);
        b->SetColorForeground(0xF0F0F0);
        b->setFont(TouchFont(13, true));
        b->OnClick = [this](TTouchControl* s) { PressKey(s); };
        return b;
    };
    const int left = 414, w = 62, h = 56;
    // A cell that spans rows also covers the gap between them: two rows are 2 x 56 + 2 = 114 high,
    // the height of the OK key.
    auto at = [&](int row, int col, int rows = 1) { return QRect(left + col * (w + 2), 52 + row * (h + 2), w, rows * h + (rows - 1) * 2); };
    const int digits[3][3] = {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            key(QStringLiteral("btn%1").arg(digits[r][c]), digits[r][c], QString::number(digits[r][c]), at(r, c));
    btn_Ok = key(QStringLiteral("btn_Ok"), tagOk, QStringLiteral("확인"), at(0, 3, 2));
    btn_Cancel = key(QStringLiteral("btn_Cancel"), tagCancel, QStringLiteral("취소"), at(2, 3));
    key(QStringLiteral("btn0"), 0, QStringLiteral("0"), at(3, 0));
    btn_Clr = key(QStringLiteral("btn_Clr"), tagClear, QStringLiteral("C"), at(3, 1));
    btn_Back = key(QStringLiteral("btn_Back"), tagBack, QStringLiteral("←"), at(3, 2));
    btn_Enter = key(QStringLiteral("btn_Enter"), tagEnter, QStringLiteral("Enter"), at(3, 3));
    btn_Sale = key(QStringLiteral("btn_Sale"), tagSale, QStringLiteral("＋ 판 매"), {left, 286, 2 * w + 2, 56});
    btn_Return = key(QStringLiteral("btn_Return"), tagReturn, QStringLiteral("－ 환 급"),
                     {left + 2 * (w + 2), 286, 2 * w + 2, 56});
}

void TF614_EnviTax::FormShow()
{
    // The current row and the zero counts are set before the query, so they hold even if loading
    // throws.
    edt_Curr = edt_Su[0];
    for (QLineEdit* count : edt_Su) {
        count->setText(QStringLiteral("0"));
        count->setStyleSheet(QString());
    }
    TRowSet rows = DM->LocalProc(QStringLiteral("GP_SELECT_F0200_ENVI_local"),
                                 {Param(QStringLiteral("@COMPCODE"), gConfig.CompanyCode),
                                  Param(QStringLiteral("@STORECODE"), gConfig.StoreCode)});
    rows.First();
    for (int n = 0; n < 6; ++n) {
        // Rows past the end of the result get empty texts and an empty code and are disabled. The
        // loop stops at six, so further items are not shown.
        const bool has = !rows.Eof();
        const QString name = has ? rows.FieldByName(QStringLiteral("IMNAME")).AsString() : QString();
        Envi[n]->SetCaption(name);
        QFont f = TouchFont(12, true);
        SetFontPoints(f, NamePoints(name));
        Envi[n]->setFont(f);
        // Written without separators, because RegisterLines reads the amount back from this label
        // with toLongLong().
        EnviHap[n]->setText(has ? QString::number(rows.FieldByName(QStringLiteral("IMPRC1")).AsCurrency().wholeWon())
                                : QString());
        ItemCode[n] = has ? rows.FieldByName(QStringLiteral("IMITNB")).AsString() : QString();
        edt_Su[n]->setEnabled(has);
        Envi[n]->setEnabled(has);
        if (has)
            rows.Next();
    }
    // Only the colour is applied here; MakeCurrent would also move the focus and select the text.
    edt_Curr->setStyleSheet(kCurrentStyle);
}

int TF614_EnviTax::Count(int n) const
{
    bool ok = false;
    // Text that is no whole number, or does not fit an int, makes the count 0, and RegisterLines
    // then skips the row.
    const int count = edt_Su[n]->text().toInt(&ok);
    return ok ? count : 0;
}

void TF614_EnviTax::SetCount(QLineEdit* edit, int count)
{
    edit->setText(QString::number(count));
}

void TF614_EnviTax::MakeCurrent(QLineEdit* edit)
{
    if (edt_Curr)
        edt_Curr->setStyleSheet(QString());
    // Must change before setFocus(): the focus event runs eventFilter, which calls this method
    // again for an edit that is not yet edt_Curr.
    edt_Curr = edit;
    edit->setStyleSheet(kCurrentStyle);
    edit->setFocus();
    edit->selectAll();
}

void TF614_EnviTax::NextRow()
{
    const int n = edt_Curr ? edt_Curr->property("Tag").toInt() : 0;   // 1 .. 6
    // The Tag counts from 1, so it is already the index of the following row: from the second row,
    // Tag 2 leads to edt_Su[2], the third. After the sixth row, or before a disabled one, input
    // returns to the first. The test n < 6 comes first and keeps the index inside the array.
    QLineEdit* next = n < 6 && edt_Su[n]->isEnabled() ? edt_Su[n] : edt_Su[0];
    MakeCurrent(next);
}

void TF614_EnviTax::RegisterLines()
{
    for (int n = 0; n < 6; ++n) {
        const int count = Count(n);
        // The empty code marks a row for which FormShow found no item.
        if (count == 0 || ItemCode[n].isEmpty())
            continue;
        // Every price: a deposit costs the same under the second price set.
        const Currency amount(EnviHap[n]->text().toLongLong());
        // The amount is the unit price and stays as loaded; the sign travels in the count alone.
        // Two refunded items at 100 are passed as 100 and -2.
        DM->RegItemSales(ItemCode[n], Envi[n]->Caption(), QString(), QString(), gConfig.CurrCasher, amount, amount,
                         amount, Currency(), 0, count, 0, 0,
                         gConfig.CurrSection, 0, 0, true, true, false, false, false, false, false, false, true, false,
                         false, false, false, 0, 0, 0, 0);
    }
}

void TF614_EnviTax::PressKey(TTouchControl* key)
{
    auto* button = static_cast<TTouchButton*>(key);
    LogPress(this, button->Caption());
    try {
        const int tag = button->Tag;
        // Row and count are read once, before any branch changes the edit. Without a current edit
        // both are 0, and the branches that need one are skipped.
        const int n = edt_Curr ? edt_Curr->property("Tag").toInt() - 1 : 0;
        const int count = edt_Curr ? Count(n) : 0;
        if (tag >= 0 && tag <= 9 && edt_Curr) {
            // A digit moves a negative count further from zero: -3 followed by 5 gives -30 - 5 =
            // -35.
            SetCount(edt_Curr, count * 10 + (count < 0 ? -tag : tag));
        } else if (tag == tagBack && edt_Curr) {
            // Division drops the last digit and rounds toward zero, so -35 becomes -3 and then 0.
            SetCount(edt_Curr, count / 10);
        } else if (tag == tagSale && edt_Curr) {
            SetCount(edt_Curr, count + 1);
        } else if (tag == tagReturn && edt_Curr) {
            // One step down from 0 gives -1, so a refund can start directly with this key.
            SetCount(edt_Curr, count - 1);
        } else if (tag == tagClear) {
            // Clears every row, while the digit and step keys touch only the current one.
            for (QLineEdit* edit : edt_Su)
                SetCount(edit, 0);
        } else if (tag == tagEnter) {
            NextRow();
        } else if (tag == tagName && !button->Caption().isEmpty()) {
            for (int k = 0; k < 6; ++k)
                if (Envi[k] == button) {
                    // The row becomes current before it counts up, so later digits go to it: a
                    // name pressed at 0 gives 1, and a 2 after that gives 12.
                    MakeCurrent(edt_Su[k]);
                    SetCount(edt_Su[k], Count(k) + 1);
                }
        } else if (tag == tagOk) {
            // Registration precedes done(), so an exception here is logged below and leaves the
            // window open.
            RegisterLines();
            done(mrOk);
        } else if (tag == tagCancel || tag == tagClose) {
            done(mrNo);
        }
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF614_EnviTax.PressKey Error:") + QString::fromUtf8(e.what()));
    }
}

void TF614_EnviTax::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A restore by the window system must not reload the items and zero the counts.
    if (event->spontaneous())
        return;
    try {
        FormShow();
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF614_EnviTax.FormShow Error:") + QString::fromUtf8(e.what()));
    }
    CentreOnOwner(this);
}

bool TF614_EnviTax::eventFilter(QObject* watched, QEvent* event)
{
    // The comparison with edt_Curr ends the loop that setFocus() inside MakeCurrent would
    // otherwise start.
    if (event->type() == QEvent::FocusIn)
        if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && edit != edt_Curr)
            MakeCurrent(edit);
    return QDialog::eventFilter(watched, event);
}
