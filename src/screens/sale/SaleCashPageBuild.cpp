// The cash page (page 2 of pgc_SaleMenu) and the numeric pads of the
// customer, cash and discount pages. Every key of them raises TavroMouseUp.
#include "screens/sale/u601_Sale.h"

#include "controls/TavroDBEdit.h"
#include "controls/TavroImgBtn.h"
#include "controls/NumPad.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>

#include <algorithm>

namespace {

constexpr TColor kPageColour = 0xF5EFE9;
constexpr TColor kCashFace = 0xE8D9C9;
constexpr TColor kRequestFace = 0x3C8A2E;

// A tapped page edit goes to the screen's tap handler.
class TCashEditTap : public QObject {
public:
    // The screen is also the QObject parent, so the filter is deleted with it.
    TCashEditTap(TF601_Sale* sale) : QObject(sale), sale_(sale) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The cast is unchecked: install this filter on QLineEdit objects only.
        if (event->type() == QEvent::MouseButtonRelease)
            sale_->edt_CardNoMouseUp(static_cast<QLineEdit*>(watched));
        // Returning false passes the event on, so the edit still handles the release itself.
        return false;
    }

private:
    TF601_Sale* sale_;
};

QLabel* Caption(QWidget* parent, const QString& text, QRect at)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(at);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    l->setFont(TouchFont(12, true));
    return l;
}

// The pad of `parent` in `area`, its keys named as the form names them:
// `names` for the digits 0 .. 9, next, clear and backspace in this order.
void BuildPad(QWidget* parent, QRect area, const TMouseEvent& onMouseUp, const QList<int>& names, int okName,
              int cancelName, TTavroImgBtn*& ok, TTavroImgBtn*& cancel)
{
    // A key's place in this list is also its place in names: digit 3 of the customer pad is at
    // index 3 and becomes TavroImgBtn8, clear is at index 11 and becomes TavroImgBtn16. names must
    // therefore hold 13 numbers; a tag missing here would give index 13, past its end.
    static const int order[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, NumPad::tagNext, NumPad::tagClear, NumPad::tagBack};
    // Only the size of area is used, because child coordinates start at the panel's own corner and
    // not at its place on the page.
    for (TTavroImgBtn* key : NumPad::Build(parent, QRect(QPoint(), area.size()), onMouseUp)) {
        int name = 0;
        if (key->Tag == NumPad::tagOK) {
            name = okName;
            // The OK and cancel keys go back to the caller, which keeps them as members.
            ok = key;
        } else if (key->Tag == NumPad::tagCancel) {
            name = cancelName;
            cancel = key;
        } else {
            name = names.at(int(std::find(std::begin(order), std::end(order), key->Tag) - std::begin(order)));
        }
        key->setObjectName(QStringLiteral("TavroImgBtn%1").arg(name));
    }
}

QWidget* PadPanel(QWidget* parent, const QString& name, QRect at)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    panel->setGeometry(at);
    return panel;
}

} // namespace

int TF601_Sale::EditTag(const QWidget* edit)
{
    // An edit without the property gives an invalid QVariant, which toInt turns into 0, the same
    // answer as for a null pointer.
    return edit ? edit->property("Tag").toInt() : 0;
}

QString TF601_Sale::CashReceiptKind() const
{
    // Looking at one key is enough, since tib_Personal and TavroImgBtn32 share a group.
    return tib_Personal->Down() ? QStringLiteral("00") : QStringLiteral("01");
}

void TF601_Sale::BuildNumPads()
{
    const TMouseEvent up = [this](TTouchControl* s, Qt::MouseButton b, Qt::KeyboardModifiers k, int x, int y) {
        TavroMouseUp(s, b, k, x, y);
    };
    pnl_NumPad = PadPanel(tbs_Cust, QStringLiteral("pnl_NumPad"), {162, 420, 320, 296});
    // CardRequest presses the OK key made here, TavroImgBtn19, from code when the staff choose to
    // pay the rest in cash.
    BuildPad(pnl_NumPad, pnl_NumPad->geometry(), up, {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}, 19, 18,
             TavroImgBtn19, TavroImgBtn18);
    pnl_NumPad_1 = PadPanel(tbs_DC, QStringLiteral("pnl_NumPad_1"), {162, 420, 320, 296});
    BuildPad(pnl_NumPad_1, pnl_NumPad_1->geometry(), up, {68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80}, 88, 87,
             TavroImgBtn88, TavroImgBtn87);
}

void TF601_Sale::BuildCashPage()
{
    const TMouseEvent up = [this](TTouchControl* s, Qt::MouseButton b, Qt::KeyboardModifiers k, int x, int y) {
        TavroMouseUp(s, b, k, x, y);
    };
    pnl_Cash = PadPanel(tbs_CS, QStringLiteral("pnl_Cash"), {0, 0, 485, 723});
    pnl_Cash->setAutoFillBackground(true);
    QPalette pal = pnl_Cash->palette();
    pal.setColor(QPalette::Window, ToQColor(kPageColour));
    pnl_Cash->setPalette(pal);

    // Created before the first edit because amountEdit installs it, and before BuildCardPage,
    // whose edits use the same filter.
    editTap_ = new TCashEditTap(this);
    QObject* tap = editTap_;
    auto amountEdit = [&](const QString& name, int tag, int y, const QString& title) {
        Caption(pnl_Cash, title, {8, y, 118, 40});
        auto* e = new QLineEdit(pnl_Cash);
        e->setObjectName(name);
        e->setProperty("Tag", tag);
        e->setGeometry(128, y, 200, 40);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setFont(TouchFont(14, true));
        e->installEventFilter(tap);
        return e;
    };
    edt_TrimAmt = amountEdit(QStringLiteral("edt_TrimAmt"), 1003, 8, QStringLiteral("절사금액"));
    edt_CashTTamt = amountEdit(QStringLiteral("edt_CashTTamt"), 1014, 52, QStringLiteral("결제금액"));
    edt_RecvAmt = amountEdit(QStringLiteral("edt_RecvAmt"), 1004, 96, QStringLiteral("받은금액"));
    Caption(pnl_Cash, QStringLiteral("거스름돈"), {8, 140, 118, 40});
    // No editTap_ and no focus here: tapping the change leaves the keyboard focus on the amount
    // being typed.
    TavroDBEdit11 = new TTavroDBEdit(pnl_Cash);
    TavroDBEdit11->setObjectName(QStringLiteral("TavroDBEdit11"));
    TavroDBEdit11->setGeometry(128, 140, 200, 40);
    TavroDBEdit11->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TavroDBEdit11->setFont(TouchFont(14, true));
    TavroDBEdit11->SetFontColor(clRed);
    TavroDBEdit11->setFocusPolicy(Qt::NoFocus);
    // Only the three amounts run the money handler; edt_CashCust and edt_Dmno below come from the
    // same lambda but are not amounts.
    for (QLineEdit* e : {edt_TrimAmt, edt_CashTTamt, edt_RecvAmt})
        connect(e, &QLineEdit::textChanged, this, [this, e] { edt_MoneyChange(e); });

    const char* notes[] = {"5,000", "15,000", "20,000", "50,000", "100,000", "1,000,000"};
    // Name, tag and place follow from k: k = 4 gives tib_RcvCash5 with tag 525 and caption 100,000
    // in the second column of the second row, at 8 + 158 = 166 and 190 + 48 = 238. A change in the
    // order of notes moves the captions away from their tags.
    for (int k = 0; k < 6; ++k) {
        tib_RcvCash[k] = CommandButton(pnl_Cash, QStringLiteral("tib_RcvCash%1").arg(k + 1), 521 + k,
                                       QLatin1String(notes[k]), {8 + (k % 3) * 158, 190 + (k / 3) * 48, 154, 44},
                                       kCashFace);
    }

    Caption(pnl_Cash, QStringLiteral("현금영수증"), {8, 290, 118, 44});
    tib_Personal = CommandButton(pnl_Cash, QStringLiteral("tib_Personal"), 556, QStringLiteral("개인"),
                                 {128, 290, 98, 44}, kCashFace);
    TavroImgBtn32 = CommandButton(pnl_Cash, QStringLiteral("TavroImgBtn32"), 557, QStringLiteral("사업자"),
                                  {230, 290, 98, 44}, kCashFace);
    // One group makes the two exclusive: pressing one releases the other.
    for (TTavroImgBtn* b : {tib_Personal, TavroImgBtn32})
        b->SetGroupIndex(556);
    // Sets the starting choice, so CashReceiptKind answers "00" until the other key is pressed.
    tib_Personal->SetDown(true);
    edt_CashCust = amountEdit(QStringLiteral("edt_CashCust"), 1005, 340, QStringLiteral("구매자정보"));
    // Overrides the right alignment that amountEdit gives.
    edt_CashCust->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    edt_Dmno = amountEdit(QStringLiteral("edt_Dmno"), 1006, 386, QStringLiteral("승인번호"));
    edt_Dmno->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    tib_CashRequest = CommandButton(pnl_Cash, QStringLiteral("tib_CashRequest"), 558,
                                    QStringLiteral("현금영수증\r\n승인요청"), {334, 290, 147, 92}, kRequestFace);
    tib_CashRequest->SetFontColor(clWhite);
    TavroImgBtn34 = CommandButton(pnl_Cash, QStringLiteral("TavroImgBtn34"), 559, QStringLiteral("강제처리"),
                                  {334, 386, 147, 40}, kCashFace);

    mmo_Cash = new QPlainTextEdit(pnl_Cash);
    mmo_Cash->setObjectName(QStringLiteral("mmo_Cash"));
    mmo_Cash->setGeometry(8, 432, 236, 84);
    mmo_Cash->setReadOnly(true);
    TavroImgBtn36 = CommandButton(pnl_Cash, QStringLiteral("TavroImgBtn36"), 554, QStringLiteral("통장입금"),
                                  {8, 522, 116, 58}, kCashFace);
    btn_OKCash = CommandButton(pnl_Cash, QStringLiteral("btn_OKCash"), 555, QStringLiteral("OK 캐쉬백"),
                               {128, 522, 116, 58}, kCashFace);
    TavroImgBtn25 = CommandButton(pnl_Cash, QStringLiteral("TavroImgBtn25"), 600, QStringLiteral("수표조회"),
                                  {8, 584, 116, 58}, kCashFace);
    btn_KtfCash = CommandButton(pnl_Cash, QStringLiteral("btn_KtfCash"), 605, QStringLiteral("KTF카드"),
                                {128, 584, 116, 58}, kCashFace);
    // Runs before the pad is built; its keys get the handler from BuildPad instead. A key added to
    // the page below this loop would stay without one.
    for (TTavroImgBtn* b : pnl_Cash->findChildren<TTavroImgBtn*>())
        b->OnMouseUp = up;

    RbPanel6 = PadPanel(pnl_Cash, QStringLiteral("RbPanel6"), {250, 432, 231, 286});
    // The numbers skip 97 and 100 because those name OK and cancel, so digit 6 is TavroImgBtn96
    // and digit 7 is TavroImgBtn98.
    BuildPad(RbPanel6, RbPanel6->geometry(), up, {35, 91, 92, 93, 94, 95, 96, 98, 99, 101, 102, 103, 104}, 97, 100,
             TavroImgBtn97, TavroImgBtn100);
}
