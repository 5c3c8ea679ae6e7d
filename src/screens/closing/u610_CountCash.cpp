/*
 * Takes a cash count by denomination and, depending on piMode, stores it as a middle settlement or
 * as the day's closing, or leaves the total for the caller to read. Changes to the entries pass
 * through edtChange, which keeps counts, amounts, total, payout and next float in step by writing
 * into the other edits, and so runs again until no text changes. The pad works on edt_Curr, and
 * edt_AmtExit has to finish an entry before edt_Curr moves on. OK leads to Ok, which gathers the
 * figures with Count and gives them to SettleStore.
 */
#include "screens/closing/u610_CountCash.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/TextHelpers.h"
#include "receipts/ClosingSheets.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "shell/ui/u401_Dialog.h"
#include "shell/ui/u405_Dialog.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>

#include <exception>

TF610_CountCash* F610_CountCash = nullptr;

namespace {

const QString kFontFamily = QStringLiteral("NanumGothic");
const QString kLogPrefix = QStringLiteral("TF610_CountCash:");
// The index is the row from top to bottom, shared with kCaptions and TCount::pieces, so a change
// of order here has to be made there too.
constexpr int kFaces[9] = {100000, 50000, 10000, 5000, 1000, 500, 100, 50, 10};
const char16_t* const kCaptions[9] = {u"십만원", u"오만원", u"만  원", u"오천원", u"천  원",
                                      u"오백원", u"백  원", u"오십원", u"십  원"};
// No drawer holds 10,000 notes or coins of one kind, nor a billion won in one
// amount: longer entries are refused as they are typed, on the pad too.
constexpr int kMaxCountDigits = 4;
// The two limits fit together: 9,999 notes of 100,000 won make 999,900,000, which still has nine
// digits.
constexpr int kMaxAmountDigits = 9;

const QColor kDigitFace(0x3d, 0x4b, 0x60);
const QColor kKeyFace(0x7d, 0x87, 0x96);
const QColor kOkFace(0x2e, 0x8b, 0x57);
const QColor kCancelFace(0x9a, 0x4a, 0x4a);

// An object without a Tag reads as 0, which is also the Tag of the digit key 0.
int Tag(const QObject* o)
{
    return o->property("Tag").toInt();
}

Currency Amount(const QLineEdit* edit)
{
    return StrCmInt(edit->text());
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& place, int size,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(place);
    l->setAlignment(align);
    l->setFont(QFont(kFontFamily, size, QFont::Bold));
    l->setStyleSheet(QStringLiteral("color: #1f3350;"));
    return l;
}

// The edit's text with its selected part taken out.
QString WithoutSelection(const QLineEdit* edit)
{
    QString text = edit->text();
    if (edit->hasSelectedText())
        text.remove(edit->selectionStart(), edit->selectedText().size());
    return text;
}

// The digits of a text, leading zeros left out ("0" is how an edit starts).
int Digits(const QString& text)
{
    int digits = 0;
    // A zero counts once another digit has come before it: "05" has one digit, "1,000" has four.
    // Commas and a minus are passed over.
    for (const QChar c : text)
        if (c.isDigit() && (digits > 0 || c != u'0'))
            ++digits;
    return digits;
}

} // namespace

// Row 0 is 100,000 won and row 8 is 10 won. The index is not checked, so the caller has to stay
// within 0 to 8.
int CountCashFace(int row)
{
    return kFaces[row];
}

TF610_CountCash::TF610_CountCash(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TF610_CountCash"));
    setWindowTitle(QStringLiteral("F610_CountCash"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(730, 574);
    setFont(QFont(kFontFamily, 12));

    lb_Title = MakeLabel(this, QStringLiteral("lb_Title"), QStringLiteral("중간 정산"), {15, 8, 300, 40}, 18);
    const auto button = [this](QWidget* parent, const QString& name, int tag, const QString& caption,
                               const QColor& face, const QRect& place, int size) {
        QPushButton* b = MakeDialogButton(parent, name, tag, face);
        b->setText(caption);
        b->setGeometry(place);
        b->setFont(QFont(kFontFamily, size, QFont::Bold));
        return b;
    };
    btn_MoneyOpen = button(this, QStringLiteral("btn_MoneyOpen"), tagDrawer, QStringLiteral("돈통열림"), kKeyFace,
                           {520, 10, 110, 36}, 12);
    connect(btn_MoneyOpen, &QPushButton::clicked, this, [this] { TavroImgBtnMouseUp(btn_MoneyOpen); });
    // Its Tag of 0 equals that of the digit key 0, so this button has a click handler of its own;
    // through TavroImgBtnMouseUp it would type a 0.
    btn_Close = button(this, QStringLiteral("btn_Close"), 0, QStringLiteral("닫기"), kCancelFace, {640, 10, 76, 36}, 12);
    btn_Close->setAccessibleName(QStringLiteral("X"));
    connect(btn_Close, &QPushButton::clicked, this, [this] {
        UpdateLog(kLogPrefix + btn_Close->text());
        done(mrCancel);
    });

    MakeLabel(this, QStringLiteral("lb_CntHead"), QStringLiteral("수 량"), {110, 52, 110, 26}, 12, Qt::AlignCenter);
    MakeLabel(this, QStringLiteral("lb_AmtHead"), QStringLiteral("금   액"), {225, 52, 170, 26}, 12, Qt::AlignCenter);
    constexpr int rowTop = 80, rowHeight = 37;
    // The Tags tie a row together: row i has count Tag 11 + i and amount Tag 1 + i, so the 10,000
    // won row, i = 2, has 13 and 3. RowOf, edtChange and MoveNext depend on these ranges.
    for (int i = 0; i < 9; ++i) {
        const int y = rowTop + i * rowHeight;
        lb_Caption[i] = MakeLabel(this, QStringLiteral("lb_Caption%1").arg(i + 1), QString::fromUtf16(kCaptions[i]),
                                  {15, y, 90, 33}, 13);
        edt_Cnt[i] = MakeEdit(QStringLiteral("edt_Cnt%1").arg(i + 1), 11 + i, {110, y, 110, 33});
        edt_Amt[i] = MakeEdit(QStringLiteral("edt_Amt%1").arg(i + 1), 1 + i, {225, y, 170, 33});
    }
    // Carries the same grid on below the nine denominations: row 9 starts at 80 + 9 * 37 = 413.
    const auto moneyRow = [&](int row, const QString& caption, const QString& name, int tag) {
        const int y = rowTop + row * rowHeight;
        MakeLabel(this, name + QStringLiteral("_Caption"), caption, {15, y, 200, 33}, 13);
        return MakeEdit(name, tag, {225, y, 170, 33});
    };
    edt_TotalAmount = moneyRow(9, QStringLiteral("총   합   계"), QStringLiteral("edt_TotalAmount"), tagTotal);
    edt_OutAmt = moneyRow(10, QStringLiteral("정 산  출 금"), QStringLiteral("edt_OutAmt"), tagOut);
    edt_InAmt = moneyRow(11, QStringLiteral("정 산  입 금"), QStringLiteral("edt_InAmt"), tagIn);
    edt_NextAmt = moneyRow(12, QStringLiteral("다 음 시제금"), QStringLiteral("edt_NextAmt"), tagNextAmt);

    MakeLabel(this, QStringLiteral("lb_HoldTitle"), QStringLiteral("현재 보유 금액"), {415, 56, 140, 30}, 12);
    // Label3 (hold) and Label2 (over or short) are also where these figures are kept: Count parses
    // their texts, so they must contain nothing but an amount.
    Label3 = MakeLabel(this, QStringLiteral("Label3"), QStringLiteral("0"), {560, 56, 155, 30}, 14,
                       Qt::AlignRight | Qt::AlignVCenter);
    MakeLabel(this, QStringLiteral("lb_OverTitle"), QStringLiteral("과 부 족  금 액"), {415, 90, 140, 30}, 12);
    Label2 = MakeLabel(this, QStringLiteral("Label2"), QStringLiteral("0"), {560, 90, 155, 30}, 14,
                       Qt::AlignRight | Qt::AlignVCenter);

    // The pad: 7 8 9 OK / 4 5 6 / 1 2 3 cancel / 0 clear backspace next.
    constexpr int left = 415, top = 130, width = 70, height = 58, gap = 5;
    // A key over two rows takes in the gap between them, so OK is 2 * 58 + 5 = 121 high.
    const auto cell = [&](int column, int row, int rows = 1) {
        return QRect(left + column * (width + gap), top + row * (height + gap), width,
                     rows * height + (rows - 1) * gap);
    };
    const auto key = [&](const QString& name, int tag, const QString& caption, const QColor& face, const QRect& place) {
        QPushButton* b = button(this, name, tag, caption, face, place, 18);
        connect(b, &QPushButton::clicked, this, [this, b] { TavroImgBtnMouseUp(b); });
        return b;
    };
    for (int digit = 1; digit <= 9; ++digit)
        btn_Num[digit] = key(QStringLiteral("btn_Num%1").arg(digit), digit, QString::number(digit), kDigitFace,
                             cell((digit - 1) % 3, 2 - (digit - 1) / 3));
    btn_Num[0] = key(QStringLiteral("btn_Num0"), 0, QStringLiteral("0"), kDigitFace, cell(0, 3));
    btn_OK = key(QStringLiteral("btn_OK"), tagOK, QStringLiteral("확인"), kOkFace, cell(3, 0, 2));
    btn_Cancel = key(QStringLiteral("btn_Cancel"), tagCancel, QStringLiteral("취소"), kCancelFace, cell(3, 2));
    btn_Clear = key(QStringLiteral("btn_Clear"), tagClear, QStringLiteral("C"), kKeyFace, cell(1, 3));
    btn_Back = key(QStringLiteral("btn_Back"), tagBack, QStringLiteral("←"), kKeyFace, cell(2, 3));
    btn_Next = key(QStringLiteral("btn_Next"), tagNext, QStringLiteral("다음"), kKeyFace, cell(3, 3));

    MakeLabel(this, QStringLiteral("lb_Notice"), QStringLiteral("알림"), {415, 390, 300, 24}, 12);
    auto* notice = MakeLabel(this, QStringLiteral("lb_NoticeText"),
                             QStringLiteral("* 현재 돈통의 시재금액을 입력 하여 주세요.\n"
                                            "* 수량을 입력하신 후 ENTER를 누르시면 자동금액이\n들어갑니다."),
                             {415, 414, 300, 80}, 10, Qt::AlignLeft | Qt::AlignTop);
    notice->setWordWrap(true);
}

QLineEdit* TF610_CountCash::MakeEdit(const QString& name, int tag, const QRect& place)
{
    auto* e = new QLineEdit(QStringLiteral("0"), this);
    e->setObjectName(name);
    e->setProperty("Tag", tag);
    e->setGeometry(place);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->setFont(QFont(kFontFamily, 14, QFont::Bold));
    const int digits = tag >= 11 && tag <= 19 ? kMaxCountDigits : kMaxAmountDigits;
    // Kept as a property for the pad, whose setText the validator does not stop.
    e->setProperty("MaxDigits", digits);
    // The length allows for the commas: 4 digits give 4 + 1 = 5 characters ("9,999"), 9 digits
    // give 9 + 2 = 11. A minus comes on top of that, as a payout above the cash at hand makes the
    // next float negative.
    e->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("-?[0-9,]{0,%1}").arg(digits + (digits - 1) / 3)), e));
    e->setStyleSheet(QStringLiteral(
        "QLineEdit { color: #10243e; background: #fffdf2; border: 1px solid #8da2c0; border-radius: 4px; padding: 0 6px; }"
        "QLineEdit:focus { border: 2px solid #2f6db5; }"));
    e->installEventFilter(this);
    // The rules write into other edits, so they stay off until shown_ is set, when the constructor
    // has made them all. FormShow also turns them off while it resets entries.
    connect(e, &QLineEdit::textChanged, this, [this, e] {
        if (shown_)
            edtChange(e);
    });
    return e;
}

// Gives 0 to 8 for a count or an amount and -1 for the money entries below them, so check the Tag
// before using the result as an index.
int TF610_CountCash::RowOf(const QLineEdit* edit) const
{
    const int tag = Tag(edit);
    if (tag >= 1 && tag <= 9)
        return tag - 1;
    if (tag >= 11 && tag <= 19)
        return tag - 11;
    return -1;
}

// The change rule: a text always reads as money, and every figure that
// follows from it is written at once.
void TF610_CountCash::edtChange(QLineEdit* edit)
{
    const QString text = edit->text();
    if (!text.isEmpty()) {
        const QString formatted = IntCmStr(StrCmInt(text));
        if (formatted != text) {
            edit->setText(formatted);   // comes back here with the formatted text
            edit->end(false);
            // The nested call has already written the dependent figures from the formatted text.
            return;
        }
    }
    const int tag = Tag(edit);
    const int row = RowOf(edit);
    if (tag >= 1 && tag <= 9) {
        // Whole pieces by integer division: 125,000 in the 50,000 won row gives 2. The amount and
        // the total keep the odd 25,000 until edt_AmtExit trims it; trimming now would wipe an
        // amount half typed, such as the first 5 of 50,000.
        edt_Cnt[row]->setText(IntCmStr(Currency(Amount(edit).truncWon().wholeWon() / kFaces[row])));
        Recompute();
    } else if (tag >= 11 && tag <= 19) {
        // A count writes the amount just when it is the entry being worked on. When the amount's
        // rule above changed it, writing back would turn the 125,000 being typed into 100,000.
        if (edit == edt_Curr)
            edt_Amt[row]->setText(IntCmStr(Amount(edit).truncWon() * kFaces[row]));
        Recompute();
    } else if (tag == tagOut || tag == tagIn) {
        // Next float = in + total - out. With 300,000 counted and 200,000 taken out it becomes
        // 100,000; its own rule then works out a payout of 200,000 again, setText finds no change
        // and sends no signal, and the loop ends.
        edt_NextAmt->setText(IntCmStr(Amount(edt_InAmt) + Amount(edt_TotalAmount) - Amount(edt_OutAmt)));
    } else if (tag == tagNextAmt) {
        // The same sum turned round: a next float typed by hand decides the payout, while total
        // and pay-in stay.
        edt_OutAmt->setText(IntCmStr(Amount(edt_InAmt) + Amount(edt_TotalAmount) - Amount(edt_NextAmt)));
    } else if (tag == tagTotal) {
        // The payout is kept, so a changed total goes into the next float. A total typed by hand
        // leaves the rows alone and stands until Recompute replaces it with their sum.
        edt_NextAmt->setText(IntCmStr(Amount(edt_InAmt) + Amount(edt_TotalAmount) - Amount(edt_OutAmt)));
        // Counted less held: 480,000 against 500,000 gives -20,000, a shortage.
        Label2->setText(IntCmStr(Amount(edt_TotalAmount) - StrCmInt(Label3->text())));
    }
}

void TF610_CountCash::Recompute()
{
    Currency total;
    for (QLineEdit* amount : edt_Amt)
        total += Amount(amount);
    edt_TotalAmount->setText(IntCmStr(total));
    // Written here as well, because the total's rule does not run when its text stays the same, as
    // can happen at opening after payout and pay-in were reset.
    edt_NextAmt->setText(IntCmStr(Amount(edt_InAmt) + Amount(edt_TotalAmount) - Amount(edt_OutAmt)));
}

// Leaving an amount brings it down to whole notes or coins of its row.
void TF610_CountCash::edt_AmtExit()
{
    // Tags below 10 are the nine amounts; counts and money entries need no trimming.
    if (!edt_Curr || Tag(edt_Curr) >= 10)
        return;
    const int row = RowOf(edt_Curr);
    // Rebuilt from the count, which edtChange has already rounded down: 2 pieces of 50,000 turn
    // 125,000 into 100,000, and the change signal corrects the total.
    edt_Curr->setText(IntCmStr(Amount(edt_Cnt[row]).truncWon() * kFaces[row]));
}

// Call edt_AmtExit before this: it works on edt_Curr and could no longer reach the entry being
// left. The selection lets the first pad digit replace the old value.
void TF610_CountCash::MakeCurrent(QLineEdit* edit)
{
    edt_Curr = edit;
    edit->setFocus();
    edit->selectAll();
}

// Needs a current entry. Goes down the column it is in, counts or amounts, then to payout, pay-in,
// next float and back to the first count. The total has no successor and stays current.
void TF610_CountCash::MoveNext()
{
    QLineEdit* next = edt_Curr;
    const int tag = Tag(edt_Curr);
    if ((tag >= 1 && tag <= 8) || (tag >= 11 && tag <= 18)) {
        const int row = RowOf(edt_Curr) + 1;
        next = tag < 10 ? edt_Amt[row] : edt_Cnt[row];
    } else if (tag == 9 || tag == 19) {
        next = edt_OutAmt;
    } else if (tag == tagOut) {
        next = edt_InAmt;
    } else if (tag == tagIn) {
        next = edt_NextAmt;
    } else if (tag == tagNextAmt) {
        next = edt_Cnt[0];
    }
    MakeCurrent(next);
}

bool TF610_CountCash::eventFilter(QObject* watched, QEvent* event)
{
    // The keyboard's Enter moves on to the next entry, as the pad's 다음 does.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (edit && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            // The Tab key can move the focus without edt_Curr following, so the entry left behind
            // is finished first and the one with the focus taken over.
            if (edit != edt_Curr) {
                edt_AmtExit();
                edt_Curr = edit;
            }
            edt_AmtExit();
            MoveNext();
            // Swallowed, since an Enter that reached QDialog could click one of its buttons.
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        // A click into the current entry is left alone and can place the cursor; a click into
        // another one finishes the old entry and selects the new one.
        if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && edit != edt_Curr) {
            edt_AmtExit();
            MakeCurrent(edit);
            UpdateLog(kLogPrefix + edit->text());
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TF610_CountCash::TavroImgBtnMouseUp(QPushButton* button)
{
    const int tag = Tag(button);
    try {
        if (tag >= 0 && tag <= 9 && edt_Curr) {
            // The digit goes to the end, wherever the cursor stands, after any selected part is
            // removed. A count of 9,999 refuses a fifth digit without a message.
            const QString text = WithoutSelection(edt_Curr) + QString::number(tag);
            if (Digits(text) <= edt_Curr->property("MaxDigits").toInt()) {
                edt_Curr->setText(text);
                edt_Curr->end(false);
            }
        } else if (tag == tagOK) {
            // Trims an odd amount first, so that the total Ok works with no longer includes it.
            edt_AmtExit();
            Ok();
        } else if (tag == tagCancel) {
            edt_AmtExit();
            done(mrCancel);
        } else if (tag == tagNext) {
            edt_AmtExit();
            MoveNext();
        } else if (tag == tagClear && edt_Curr) {
            edt_Curr->setText(QStringLiteral("0"));
            edt_Curr->selectAll();
        } else if (tag == tagBack && edt_Curr) {
            // "1,234" is cut to "1,23" and rewritten as "123". A wholly selected entry ends up
            // empty, as chop does nothing to an empty text.
            QString text = WithoutSelection(edt_Curr);
            text.chop(1);
            edt_Curr->setText(text);
            edt_Curr->end(false);
        } else if (tag == tagDrawer) {
            DM->OpenCashBox();
        }
    } catch (const std::exception& e) {
        // Keeps the error from travelling into Qt's signal handling, and tells the user as well as
        // the log.
        UpdateLog(QStringLiteral("TF610_CountCash.TavroImgBtnMouseUp Error:") + QString::fromUtf8(e.what()));
        PosDialog(QStringLiteral("처리 중 오류가 발생했습니다.") + u'\r' + QString::fromUtf8(e.what()), dtOK);
    }
    UpdateLog(kLogPrefix + button->text());
}

// Reads the figures from the screen's texts, so what is stored is what the user sees. Call it
// after edt_AmtExit, or the total may still include an odd amount.
SettleStore::TCount TF610_CountCash::Count() const
{
    SettleStore::TCount c;
    for (int i = 0; i < 9; ++i)
        c.pieces[i] = Amount(edt_Cnt[i]);
    c.total = Amount(edt_TotalAmount);
    c.hold = StrCmInt(Label3->text());
    c.overShort = StrCmInt(Label2->text());
    c.payout = Amount(edt_OutAmt);
    c.payIn = Amount(edt_InAmt);
    c.nextFloat = Amount(edt_NextAmt);
    return c;
}

// A store that fails returns without done, which keeps the counted figures on the screen for
// another try.
void TF610_CountCash::Ok()
{
    switch (piMode) {
    case modeMiddle:
        if (PosDialog(QStringLiteral("중간정산 하시겠습니까?"), dtYesNo) != mrYes)
            return;
        // A hand-over stored once is not stored again when only its sheet failed.
        if (!middleStored_)
            middleStored_ = SettleStore::StoreMiddle(SettleStore::SettlePath(), Count(), psParam1);
        if (!middleStored_) {
            PosDialog(QStringLiteral("중간정산을 저장하지 못했습니다. 다시 확인을 눌러 주세요."), dtOK);
            return;
        }
        // False for a failed read as well as for a refused print; in both cases the dialog stays
        // open and OK tries the sheet again.
        if (!PrintBill()) {
            PosDialog(QStringLiteral("중간정산은 저장되었으나 정산지를 출력하지 못했습니다."), dtOK);
            return;
        }
        done(mrOk);
        return;
    case modeClosing:
        if (PosDialog(QStringLiteral(" 마감정산 하시겠습니까?"), dtmagam) == mrYes) {
            // The path, the figures and the period are members that the opener has to fill in
            // before OK; no method here sets them.
            if (SettleStore::StoreClosing(pbHeadOffice, pFigure, Count(), pdtPeriodStart, pdtPeriodEnd))
                done(mrOk);
            else
                PosDialog(QStringLiteral("마감 자료를 저장하지 못했습니다. 다시 확인을 눌러 주세요."), dtOK);
        }
        if (gConfig.settleprtYN == u"1" && gConfig.PosMode == u'2')
            upc_SaleList();
        return;
    case modeCountOnly:
        // Nothing is stored in this mode: the caller reads edt_TotalAmount after mrOk.
        done(mrOk);
        return;
    default:
        return;
    }
}

bool TF610_CountCash::PrintBill()
{
    try {
        // The settlement figures are read back from the stored row, while the piece lines and the
        // total are taken from the screen as text.
        const TSettleRow row = SettleStore::ReadLatestMiddle(SettleStore::SettlePath());
        QVector<TCountedRow> counted;
        for (int i = 0; i < 9; ++i)
            counted.push_back({lb_Caption[i]->text(), edt_Cnt[i]->text(), edt_Amt[i]->text()});
        return SettleStore::PrintSheet(ClosingSheet::MiddleAfterCount(row, SettleStore::SheetHead(), Amount(edt_NextAmt),
                                                                      edt_TotalAmount->text(), counted));
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF610_CountCash.PrintBill Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}

void TF610_CountCash::upc_SaleList()
{
    try {
        // A failure is reported here and does not go back to Ok, where the closing has already
        // been dealt with.
        SettleStore::PrintSheet(SettlementSheet::PaymentList(SettleStore::SheetHead(), SettleStore::ReadTodayBills()));
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF610_CountCash.upc_SaleList Error:") + QString::fromUtf8(e.what()));
        PosDialog(QStringLiteral("결재 내역을 출력하지 못했습니다."), dtOK);
    }
    UpdateLog(kLogPrefix + windowTitle());
}

void TF610_CountCash::FormShow()
{
    // The rules are off for these two resets, so they do not run on half-reset values.
    shown_ = false;
    edt_OutAmt->setText(QStringLiteral("0"));
    edt_InAmt->setText(QStringLiteral("0"));
    shown_ = true;
    MakeCurrent(edt_Cnt[0]);
    // Brings the first row into step by hand, as no change of text may have done it yet.
    edtChange(edt_Curr);
    Recompute();
    // Opens at 0 and is next written when the total's text changes; the hold amount set below is a
    // label and triggers no rule.
    Label2->setText(QStringLiteral("0"));
    const bool headOffice = SettleStore::SettlePath();
    try {
        Label3->setText(IntCmStr(SettleStore::ReadHoldAmount(headOffice)));
    } catch (const std::exception& e) {
        // The label keeps its text after a failed read, and the screen opens all the same.
        UpdateLog(QStringLiteral("TF610_CountCash.Label3 Error.") + QString::fromUtf8(e.what()));
    }
    switch (piMode) {
    case modeMiddle: {
        try {
            const TRowSet rows = SettleStore::ReadFigures(headOffice);
            // The start of the period, cut to minutes, which Ok passes to StoreMiddle. Without a
            // row psParam1 keeps its value.
            if (!rows.IsEmpty())
                psParam1 = rows.FieldByName(QStringLiteral("clst")).AsDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm"));
        } catch (const std::exception& e) {
            UpdateLog(QStringLiteral("TF610_CountCash.FormShow Error:") + QString::fromUtf8(e.what()));
        }
        UpdateLog(QStringLiteral(" GP_SELECT_SettleClose_local  :") + gConfig.CompanyCode + u',' + gConfig.StoreCode + u','
                  + gConfig.PosID + u',' + gConfig.StartDate.toString(QStringLiteral("yyyyMMdd")));
        lb_Title->setText(QStringLiteral("중간정산"));
        break;
    }
    case modeClosing:
        lb_Title->setText(QStringLiteral("마   감"));
        break;
    case modeCountOnly:
        lb_Title->setText(QStringLiteral("화폐권"));
        setFixedSize(730, 550);
        break;
    default:
        break;
    }
}

void TF610_CountCash::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A show sent by the window system must not run FormShow again, as that would reset payout and
    // pay-in in the middle of a count.
    if (event->spontaneous())
        return;
    try {
        FormShow();
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF610_CountCash.FormShow Error:") + QString::fromUtf8(e.what()));
    }
    // Centred after FormShow, because the count-only mode changes the height there.
    CentreOnMainWindow(this);
}

void TF610_CountCash::paintEvent(QPaintEvent*)
{
    PaintMenuDialog(this);
}
