/*
 * Runs the membership discount screen of a sale: bill lines are moved into a discount table, a
 * basis is chosen, and the resulting amounts are approved, forced or cancelled. Button and number
 * pad keys arrive at Press by tag, which edits the current field or calls the matching step.
 * discount_ holds the moved lines and the amounts, approval_ handles the approvals, and both work
 * with the shared tables in DM. Lines have to be moved in before ChooseBasis accepts a basis, and
 * Approve and Forced need that basis. Closing runs DTLAllTableBackGO before done.
 */
#include "payment/ui/u667_KTFCash.h"

#include "controls/TavroGrid.h"
#include "controls/TavroImgBtn.h"
#include "controls/TavroTrnBtn.h"
#include "controls/TouchPainting.h"
#include "engine/uKV_DataModule.h"
#include "payment/ui/u605_Sign.h"
#include "platform/Log.h"
#include "platform/SystemClock.h"
#include "platform/TextHelpers.h"
#include "records/ApprovalPoints.h"
#include "controls/NumPad.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

// Tags of the two move buttons. They share one number space with the digits, the NumPad keys and
// the 6xx buttons, since Press tells them all apart by tag alone.
constexpr int kMoveIn = 9999999;
constexpr int kMoveBack = 9999998;

// Builds a captioned field that Qt will not edit: the text changes only through code, namely Press
// for the number pad and eventFilter for the card number. The "Tag" property is read back in
// Press, so changing a tag changes how the clear and next keys treat the field.
QLineEdit* Amount(QWidget* parent, const char* name, const QString& caption, int tag, QRect at)
{
    auto* label = new QLabel(caption, parent);
    label->setGeometry(at.x(), at.y(), 110, at.height());
    label->setFont(TouchFont(11, true));
    auto* edit = new QLineEdit(QStringLiteral("0"), parent);
    edit->setObjectName(QLatin1String(name));
    edit->setProperty("Tag", tag);
    edit->setGeometry(at.x() + 112, at.y(), at.width() - 112, at.height());
    edit->setFont(TouchFont(12, true));
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setReadOnly(true);
    return edit;
}

// Both line grids get the same columns, so a line looks alike before and after it is moved.
// ITEM_IDX is present but hidden.
TTavroGrid* LineGrid(QWidget* parent, const char* name, TVirtualTable* table, QRect at)
{
    auto* grid = new TTavroGrid(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setGeometry(at);
    grid->SetOptions(TTCustomDBGrid::dgTitles | TTCustomDBGrid::dgColLines | TTCustomDBGrid::dgRowLines
                     | TTCustomDBGrid::dgRowSelect | TTCustomDBGrid::dgAlwaysShowSelection);
    grid->Columns().Add(QStringLiteral("ITEM_NAME"), QStringLiteral("제   품   명"), 150);
    grid->Columns().Add(QStringLiteral("ITEM_QTY"), QStringLiteral("수량"), 44);
    grid->Columns().Add(QStringLiteral("DC_AMT"), QStringLiteral("D.C"), 60);
    grid->Columns().Add(QStringLiteral("TTAMT"), QStringLiteral("금 액"), 70);
    grid->Columns().Add(QStringLiteral("ITEM_IDX"), QString(), 0).SetVisible(false);
    grid->SetDataSource(table);
    return grid;
}

// Reads a field as a whole number; empty text, other characters or an overflow give zero. Grouped
// digits fail as well, "1,000" becoming zero, so fields read this way must be filled with plain
// digits, as ShowAmounts does.
Currency Whole(const QLineEdit* edit)
{
    bool ok = false;
    const qint64 n = edit->text().toLongLong(&ok);
    return ok ? Currency(n) : Currency();
}

} // namespace

// DM is dereferenced already in the initializers, so it must exist before this window is built.
TF667_KTFCash::TF667_KTFCash(QWidget* parent)
    : QDialog(parent), discount_(std::make_unique<TMembershipDiscount>(DM->vtb_DTL)), approval_(*DM)
{
    setObjectName(QStringLiteral("F667_KTFCash"));
    setWindowTitle(QStringLiteral("KTF MEMBERSHIP"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(1000, 740);
    setAutoFillBackground(true);
    auto* title = new QLabel(QStringLiteral("KTF MEMBERSHIP"), this);
    title->setGeometry(0, 0, 940, 40);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(TouchFont(16, true));
    auto* close = new TTavroTrnBtn(this);
    close->setObjectName(QStringLiteral("btn_Close"));
    close->Tag = 605;
    close->SetCaption(QStringLiteral("X"));
    close->setGeometry(956, 2, 40, 36);
    close->OnClick = [this](TTouchControl*) { Press(605); };

    auto* saleTitle = new QLabel(QStringLiteral("판     매     내      역"), this);
    saleTitle->setGeometry(8, 44, 340, 24);
    grid_SaleItems999 = LineGrid(this, "grid_SaleItems999", &DM->vtb_DTL, {8, 70, 340, 300});
    auto* dcTitle = new QLabel(QStringLiteral("할     인     내     역"), this);
    dcTitle->setGeometry(8, 420, 340, 24);
    grid_SaleItems998 = LineGrid(this, "grid_SaleItems998", &discount_->vtb_KTFDT, {8, 446, 340, 286});

    // Shared by the image buttons and the number pad. The cast is unchecked: whatever is given
    // this handler must be a TTavroImgBtn.
    const TMouseEvent up = [this](TTouchControl* s, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        auto* b = static_cast<TTavroImgBtn*>(s);
        Press(b->Tag, b->Caption());
    };
    const auto button = [&](const char* name, int tag, const QString& caption, QRect at) {
        auto* b = new TTavroImgBtn(this);
        b->setObjectName(QLatin1String(name));
        b->Tag = tag;
        b->SetCaption(caption);
        b->setFont(TouchFont(11, true));
        b->setGeometry(at);
        b->OnMouseUp = up;
        return b;
    };
    button("btn_Down2", kMoveIn, QStringLiteral("▼ 할인"), {8, 374, 110, 42});
    button("btn_Up2", kMoveBack, QStringLiteral("▲ 취소"), {122, 374, 110, 42});
    auto* pageUp = button("btn_Up", 0, QStringLiteral("▲"), {236, 374, 54, 42});
    auto* pageDown = button("btn_Down", 0, QStringLiteral("▼"), {294, 374, 54, 42});
    // These two carry tag 0, which Press would take for the digit 0. Replacing the handler that
    // button() installed keeps them out of Press.
    for (auto* page : {pageUp, pageDown})
        page->OnMouseUp = [this, page, pageUp](TTouchControl*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
            TVirtualTable& lines = DM->vtb_DTL;
            // Paging moves the current record by 12 and stops at the ends: from record 5 up gives
            // -7, clamped to 1; from 25 of 30 down gives 37, clamped to 30. The empty check is
            // needed because std::clamp is undefined when its upper bound, here 0, lies below the
            // lower bound 1.
            grid_SaleItems999->setFocus();
            if (!lines.IsEmpty())
                lines.SetRecNo(std::clamp(lines.RecNo() + (page == pageUp ? -12 : 12), 1, lines.RecordCount()));
            UpdateLog(QStringLiteral("TF667_KTFCash:") + page->Caption());
        };

    edt_CardNo = Amount(this, "edt_CardNo", QStringLiteral("카드번호"), 1100, {360, 50, 380, 36});
    // Amount starts its fields at "0", which would be a wrong card number; Approve also relies on
    // empty text to mean that no card was given.
    edt_CardNo->clear();
    edt_CardNo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    button("btn_Query", 603, QStringLiteral("조회"), {746, 50, 70, 36})->hide();
    edt_Amount = Amount(this, "edt_Amount", QStringLiteral("판매합계"), 0, {360, 90, 380, 36});
    edt_Balance = Amount(this, "edt_Balance", QString(), 0, {360, 90, 380, 36});
    edt_Balance->hide();
    edt_Usable = Amount(this, "edt_Usable", QStringLiteral("가용 포인트"), 0, {360, 130, 380, 36});
    edt_CurrPoint = Amount(this, "edt_CurrPoint", QString(), 0, {360, 130, 380, 36});
    edt_CurrPoint->hide();
    edt_DcMoney = Amount(this, "edt_DcMoney", QStringLiteral("할인 금액"), 0, {360, 170, 380, 36});
    edt_VipPoint = Amount(this, "edt_VipPoint", QStringLiteral("VIP POINT"), 0, {360, 210, 380, 36});
    edt_UsePoint = Amount(this, "edt_UsePoint", QStringLiteral("총 적용 포인트"), 1111, {360, 250, 380, 36});
    edt_KtfTotal = Amount(this, "edt_KtfTotal", QStringLiteral("할인합계"), 0, {360, 290, 380, 36});
    // Both stay disabled until ChooseBasis enables what the basis allows; Press and eventFilter
    // check this before they type into or select a field.
    for (QLineEdit* e : {edt_DcMoney, edt_VipPoint})
        e->setEnabled(false);

    auto* basis = new QLabel(QStringLiteral("KTF 적용기준"), this);
    basis->setGeometry(750, 90, 240, 24);
    Rb_Dc = new QRadioButton(QStringLiteral("할인"), this);
    Rb_VipPoint = new QRadioButton(QStringLiteral("VIP POINT"), this);
    Rb_DcVip = new QRadioButton(QStringLiteral("할인+VIP"), this);
    int y = 118;
    for (auto [rb, name, hint] : {std::tuple{Rb_Dc, "Rb_Dc", "1"}, std::tuple{Rb_VipPoint, "Rb_VipPoint", "2"},
                                  std::tuple{Rb_DcVip, "Rb_DcVip", "3"}}) {
        rb->setObjectName(QLatin1String(name));
        // The tooltip doubles as the basis code: ChooseBasis copies it into SamRbEvent, and the
        // later steps compare it with 1, 2 and 3. Changing it into a readable hint would break
        // them.
        rb->setToolTip(QLatin1String(hint));
        rb->setGeometry(750, y, 240, 36);
        rb->setFont(TouchFont(12, true));
        y += 40;
        connect(rb, &QRadioButton::clicked, this, [this, rb = rb] { ChooseBasis(rb); });
    }

    mmo_Cash = new QPlainTextEdit(this);
    mmo_Cash->setObjectName(QStringLiteral("mmo_Cash"));
    mmo_Cash->setReadOnly(true);
    mmo_Cash->setGeometry(360, 332, 380, 80);

    TavroGrid5 = new TTavroGrid(this);
    TavroGrid5->setObjectName(QStringLiteral("TavroGrid5"));
    TavroGrid5->setGeometry(360, 420, 380, 140);
    TavroGrid5->SetOptions(TTCustomDBGrid::dgTitles | TTCustomDBGrid::dgColLines | TTCustomDBGrid::dgRowLines
                           | TTCustomDBGrid::dgRowSelect | TTCustomDBGrid::dgAlwaysShowSelection);
    TavroGrid5->Columns().Add(QStringLiteral("CARD_NO"), QStringLiteral("카드번호"), 170);
    TavroGrid5->Columns().Add(QStringLiteral("QTY"), QStringLiteral("수량"), 50);
    TavroGrid5->Columns().Add(QStringLiteral("AMOUNT"), QStringLiteral("금액"), 100);
    TavroGrid5->Columns().Add(QStringLiteral("SEQ"), QStringLiteral("순"), 40);
    TavroGrid5->SetDataSource(&DM->vtb_SST);
    // Keeps Edit7 at the amount of the current vtb_SST row. An empty table leaves the last value
    // in place.
    connect(&DM->vtb_SST, &TVirtualTable::scrolled, this, [this] {
        if (!DM->vtb_SST.IsEmpty())
            Edit7 = DM->vtb_SST.FieldByName(QStringLiteral("AMOUNT")).AsCurrency().truncWon();
    });

    button("btn_Approve", 607, QStringLiteral("KTF 승인"), {750, 250, 240, 50});
    button("btn_Forced", 608, QStringLiteral("강제처리"), {750, 306, 240, 50});
    button("btn_Cancel", 609, QStringLiteral("KTF취소"), {750, 362, 240, 50});
    // The pad's keys get the same handler, so their tags end up in Press too.
    NumPad::Build(this, {750, 420, 240, 312}, up);

    // Has to follow the creation of the fields, since findChildren sees only those that exist by
    // now.
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->installEventFilter(this);
    CurrEdit = edt_CardNo;
    move(12, 14);
}

TF667_KTFCash::~TF667_KTFCash() = default;

// The window object outlives one opening, so the flags are reset, a pending signature is cancelled
// and the card number becomes the current field each time.
void TF667_KTFCash::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    pbSst = false;
    pbQuery = false;
    if (F605_Sign)
        F605_Sign->CancelSign();
    Touch(edt_CardNo);
}

// Makes a field the target of the pad keys. CurrEdit is kept apart from the Qt focus because
// pressing a button may move the focus.
void TF667_KTFCash::Touch(QLineEdit* edit)
{
    CurrEdit = edit;
    edit->setFocus();
    edit->selectAll();
}

// Copies the amounts from discount_ to the fields. The applied points are the sum of both parts:
// 3000 discount and 500 VIP show 3500.
void TF667_KTFCash::ShowAmounts()
{
    edt_KtfTotal->setText(IntCmStr(discount_->ShownTotal()));
    edt_DcMoney->setText(QString::number(discount_->DcMoney.wholeWon()));
    edt_VipPoint->setText(QString::number(discount_->VipPoint.wholeWon()));
    edt_UsePoint->setText(QString::number((discount_->DcMoney + discount_->VipPoint).wholeWon()));
}

// The opposite direction of ShowAmounts: typed text goes into discount_, from where Approve takes
// its amounts. Without this call, the fields would show one amount and the request would carry
// another.
void TF667_KTFCash::AmountTyped()
{
    discount_->DcMoney = Whole(edt_DcMoney);
    discount_->VipPoint = Whole(edt_VipPoint);
    edt_UsePoint->setText(QString::number((discount_->DcMoney + discount_->VipPoint).wholeWon()));
}

// A released mouse button selects an enabled field. Key presses on the card field are collected in
// psCardNo and consumed, so the number appears only when Enter arrives.
bool TF667_KTFCash::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && event->type() == QEvent::MouseButtonRelease && edit->isEnabled()) {
        Touch(edit);
    } else if (edit == edt_CardNo && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The collected text replaces the field and the buffer is emptied, so the next card
            // starts afresh. Processing events here lets the number be painted before Inquiry
            // starts its request.
            edt_CardNo->setText(psCardNo);
            psCardNo.clear();
            QApplication::processEvents();
            Inquiry();
            return true;
        }
        // Leaves out the two characters that frame card reader data: ";1234=56?" is collected as
        // "1234=56".
        for (QChar c : key->text())
            if (c != u';' && c != u'?')
                psCardNo += c;
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Asks for the card's points and shows them. If the network does not serve, the && skips the
// request and the message stays empty. A failed inquiry shows 0 for both values, whatever the call
// wrote into them.
void TF667_KTFCash::Inquiry()
{
    QString message;
    int usable = 0;
    int total = 0;
    pbQuery = TMembershipApproval::NetworkServes()
           && RequestApprovalPoints(*DM, 10, Currency(), Currency(), edt_CardNo->text(), QString(), QString(),
                                    QString(), JekribGubun, QString(), false, Clock().now(), message, usable, total);
    edt_CurrPoint->setText(IntCmStr(Currency(pbQuery ? total : 0)));
    edt_Usable->setText(IntCmStr(Currency(pbQuery ? usable : 0)));
    mmo_Cash->setPlainText(message);
}

// Accepts a basis only when lines have been moved in and at least one can take a discount. A
// refused choice leaves SamRbEvent and the amounts as they were.
void TF667_KTFCash::ChooseBasis(QRadioButton* button)
{
    // A discount no line can take would be approved and paid on top of the bill.
    const bool empty = discount_->vtb_KTFDT.IsEmpty();
    if (empty || !discount_->HasDiscountableLine()) {
        PosDialog(empty ? QStringLiteral("할인 내역이 없습니다, 할인내역 적용후 다시 선택해 주세요")
                        : QStringLiteral("할인할 수 있는 품목이 없습니다."),
                  dtOK, 2000);
        // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
        // lifted for the moment of unchecking.
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
        return;
    }
    SamRbEvent = button->toolTip();
    // Basis 1 opens only the discount field, 2 only the VIP field, and 3 both.
    edt_DcMoney->setEnabled(SamRbEvent != u"2");
    edt_VipPoint->setEnabled(SamRbEvent != u"1");
    // The amounts are worked out for the new basis first, then shown; the other order would
    // display the previous ones.
    discount_->SamRadioButton(SamRbEvent.at(0));
    ShowAmounts();
}

// The current line's discount decides. At zero, one unit is moved; above zero, the line is handled
// only after the user confirms that it is meant for a cancellation; below zero, nothing happens.
void TF667_KTFCash::MoveIn()
{
    TVirtualTable& lines = DM->vtb_DTL;
    if (lines.IsEmpty())
        return;
    const Currency given = lines.FieldByName(QStringLiteral("DC_AMT")).AsCurrency();
    if (given > Currency()) {
        if (PosDialog(QStringLiteral("KTF취소 용도로만 이동해 주셔야 됩니다."), dtYesNo) == mrYes)
            discount_->PartToDtl(1);
        else
            PosDialog(QStringLiteral("할인된 가격은 이동할 수 없습니다."), dtOK, 3000);
        return;
    }
    if (given < Currency())
        return;
    discount_->MoveInOneUnit();
    edt_KtfTotal->setText(IntCmStr(discount_->ShownTotal()));
}

// Central dispatch for all tagged buttons; unknown tags do nothing but are still logged. The steps
// return whether the press should be logged, so a refused approval leaves no entry here.
void TF667_KTFCash::Press(int tag, const QString& caption)
{
    bool logged = true;
    if (tag >= 0 && tag <= 9) {
        if (CurrEdit && CurrEdit->isEnabled()) {
            // A lone "0" is replaced, not extended: "0" and then 5 gives "5", and a following 0
            // gives "50".
            CurrEdit->setText((CurrEdit->text() == u"0" ? QString() : CurrEdit->text()) + QString::number(tag));
            if (CurrEdit == edt_DcMoney || CurrEdit == edt_VipPoint)
                AmountTyped();
        }
    } else if (tag == NumPad::tagBack) {
        if (CurrEdit) {
            // Removes at most one character, so an empty field stays empty.
            CurrEdit->setText(CurrEdit->text().chopped(std::min<int>(1, CurrEdit->text().size())));
            if (CurrEdit == edt_DcMoney || CurrEdit == edt_VipPoint)
                AmountTyped();
        }
    } else if (tag == NumPad::tagClear) {
        // Tag 1111 is edt_UsePoint, which falls back to "0"; other fields become empty. Approve
        // and Forced treat both forms as no amount.
        if (CurrEdit)
            CurrEdit->setText(CurrEdit->property("Tag").toInt() == 1111 ? QStringLiteral("0") : QString());
        // Drops a partly collected card number too, so its characters cannot end up in front of
        // the next one.
        psCardNo.clear();
    } else if (tag == NumPad::tagNext) {
        // From edt_UsePoint, the key leads back to the card number; from a field with another tag,
        // it only selects that field again.
        if (CurrEdit && (CurrEdit->property("Tag").toInt() == 1103 || CurrEdit->property("Tag").toInt() == 1111))
            CurrEdit = edt_CardNo;
        if (CurrEdit)
            Touch(CurrEdit);
    } else if (tag == 603) {
        // Fewer than 16 characters stop here, and returning at once skips the log line.
        if (edt_CardNo->text().size() < 16) {
            PosDialog(QStringLiteral("카드번호를 정확하게 입력해주세요."), dtOK, 3000);
            return;
        }
        Inquiry();
    } else if (tag == 607) {
        logged = Approve();
    } else if (tag == 608) {
        // Forced has no result to report, so this press is not logged by Press.
        Forced();
        logged = false;
    } else if (tag == 609) {
        logged = CancelApproval();
    } else if (tag == kMoveIn) {
        MoveIn();
    } else if (tag == kMoveBack) {
        discount_->MoveBackOneUnit();
        edt_KtfTotal->setText(IntCmStr(discount_->ShownTotal()));
    } else if (tag == NumPad::tagOK) {
        logged = OkKey();
    } else if (tag == NumPad::tagCancel) {
        // The cancel key and the X button share CloseKey and differ only in the result the opener
        // receives.
        logged = CloseKey(mrCancel);
    } else if (tag == 605) {
        logged = CloseKey(mrOk);
    }
    if (logged)
        UpdateLog(QStringLiteral("TF667_KTFCash:") + caption);
}

// Checks card, lines, and amount with basis in that order, then requests the approval. True means
// that the request was made and the press is to be logged, not that it was approved.
bool TF667_KTFCash::Approve()
{
    if (edt_CardNo->text().isEmpty()) {
        PosDialog(QStringLiteral("카드번호를 입력해 주세요."), dtOK, 3000);
        return false;
    }
    if (discount_->vtb_KTFDT.IsEmpty()) {
        PosDialog(QStringLiteral("할인할 내역이 없습니다."), dtOK, 3000);
        return false;
    }
    if (edt_UsePoint->text().isEmpty() || edt_UsePoint->text() == u"0" || SamRbEvent.isEmpty()) {
        PosDialog(QStringLiteral("\"KTF 적용기준\" 을 선택해 주세요!"), dtOK, 3000);
        return false;
    }
    // Ends without a message box of its own when the network does not serve.
    if (!TMembershipApproval::NetworkServes())
        return false;
    const QChar basis = SamRbEvent.at(0);
    QStringList messages;
    // The amounts come from discount_, not from the fields. The discount part goes through
    // DiscountRequestAmount for the chosen basis, the VIP part is passed as it is.
    const auto back = approval_.Approve(basis, edt_CardNo->text(), JekribGubun,
                                        discount_->DiscountRequestAmount(basis, discount_->DcMoney),
                                        discount_->VipPoint, messages);
    for (const QString& m : messages)
        mmo_Cash->appendPlainText(m);
    // Only these two outcomes touch the lines; for any other, the moved lines stay where they are
    // and the user can try again.
    if (back == TMembershipApproval::TReturn::WithDiscount)
        discount_->DTLAllTableGO();
    else if (back == TMembershipApproval::TReturn::WithoutDiscount)
        discount_->DTLAllTableBackGO();
    Edit7 = Whole(edt_UsePoint);
    return true;
}

// Books the discount without an approval request from this screen, so no card number is demanded,
// but a basis and an amount are. Unlike Approve, it reads the amounts from the fields.
void TF667_KTFCash::Forced()
{
    if (SamRbEvent.isEmpty()) {
        PosDialog(QStringLiteral("KTF 할인적용기준을 눌러주세요."), dtOK, 2000);
        return;
    }
    if (edt_UsePoint->text().isEmpty() || edt_UsePoint->text() == u"0") {
        PosDialog(QStringLiteral("KTF 적용기준을 선택해 주세요!"), dtOK, 2000);
        return;
    }
    const QChar basis = SamRbEvent.at(0);
    const QString what = basis == u'3' ? QStringLiteral("할인+VIP") : basis == u'2' ? QStringLiteral("VIP")
                                                                                    : QStringLiteral("할인");
    const auto result = approval_.Forced(basis, Whole(edt_DcMoney), Whole(edt_VipPoint));
    // A refusal changes nothing here and shows no message from this method.
    if (result == TMembershipApproval::TForced::Refused)
        return;
    if (result == TMembershipApproval::TForced::Written) {
        discount_->DTLAllTableGO();
        PosDialog(QStringLiteral("KTF ") + what + QStringLiteral(" 강제처리 되었습니다, 백업 단말기에 기록해 주세요!"),
                  dtOK, 2000);
        // Edit7 takes the amount of the current vtb_SST row, so that it matches the table after
        // the forced entry.
        if (!DM->vtb_SST.IsEmpty())
            Edit7 = DM->vtb_SST.FieldByName(QStringLiteral("AMOUNT")).AsCurrency().truncWon();
    } else {
        discount_->DTLAllTableBackGO();
        PosDialog(QStringLiteral("KTF ") + what + QStringLiteral(" 강제처리 실패하였습니다, 다시시도해 주세요!"), dtOK,
                  2000);
    }
}

// Cancels the chosen approval first and touches the bill only if that succeeded. On failure the
// discount stays on the lines, and a message, if there is one, goes to mmo_Cash.
bool TF667_KTFCash::CancelApproval()
{
    QString message;
    if (!approval_.CancelChosenRow(message)) {
        if (!message.isEmpty())
            mmo_Cash->appendPlainText(message);
        return false;
    }
    discount_->DTLAllTableBackGO();
    // The membership discount comes off the bill's lines.
    if (!DM->vtb_DSV.IsEmpty()) {
        // The two branches differ in the last argument, and only with rows in vtb_DSV does
        // DsvToDtl follow.
        DM->DiscountItems(Currency(), Currency(), 0, false);
        DM->DsvToDtl(-1, false, false);
    } else {
        DM->DiscountItems(Currency(), Currency(), 0, true);
    }
    // The bill keeps a line's discount amount while its discount is off: the
    // amount the membership gave goes too.
    TVirtualTable& lines = DM->vtb_DTL;
    // Records count from 1, and the loop leaves the last one current. A line is cleared only if
    // DC_ON is off, DCP_ON is on, it is not cancelled and an amount remains; a line whose discount
    // is still on keeps its amount.
    for (int n = 1; n <= lines.RecordCount(); ++n) {
        lines.SetRecNo(n);
        if (!lines.FieldByName(QStringLiteral("DC_ON")).AsBoolean() && lines.FieldByName(QStringLiteral("DCP_ON")).AsBoolean()
            && !lines.FieldByName(QStringLiteral("CANCEL_ON")).AsBoolean()
            && lines.FieldByName(QStringLiteral("DC_AMT")).AsCurrency() != Currency()) {
            lines.Edit();
            lines.FieldByName(QStringLiteral("DC_AMT")).SetAsCurrency(Currency());
            lines.Post();
        }
    }
    return true;
}

// Closes with mrOk unless the bill is empty or the user agrees to redo the discount. The question
// comes up when vtb_SST has rows although the line discounts add up to zero, which means a payment
// was recorded but no line shows its discount. Any answer but yes goes on to close.
bool TF667_KTFCash::OkKey()
{
    TVirtualTable& lines = DM->vtb_DTL;
    if (lines.IsEmpty())
        return false;
    Currency discounts;
    // Each line is taken in whole won before adding, so fractions below one won do not count as a
    // discount.
    for (int n = 1; n <= lines.RecordCount(); ++n)
        discounts += Currency(lines.RecordView(n).AsCurrency(QStringLiteral("DC_AMT")).wholeWon());
    if (!DM->vtb_SST.IsEmpty() && discounts == Currency()
        && PosDialog(QStringLiteral("KTF 할인이 정상적으로 처리되지 않았습니다. KTF 할인을 다시 처리해주시기 바랍니다. "
                                    "직전 거래승인은 취소됩니다."),
                     dtYesNo)
               == mrYes) {
        QString message;
        approval_.CancelChosenRow(message);
        discount_->DTLAllTableBackGO();
        // Clearing the amounts and SamRbEvent makes Approve and Forced refuse until a basis is
        // chosen again.
        edt_UsePoint->clear();
        edt_DcMoney->clear();
        Rb_Dc->setChecked(false);
        SamRbEvent.clear();
        return false;
    }
    discount_->DTLAllTableBackGO();
    if (F605_Sign)
        F605_Sign->CancelSign();
    done(mrOk);
    return true;
}

// With rows in vtb_SST, anything but a yes keeps the window open. A yes closes it without
// cancelling those payments; only the moved lines and a pending signature are dealt with before
// done passes the result on.
bool TF667_KTFCash::CloseKey(int result)
{
    if (!DM->vtb_SST.IsEmpty()
        && PosDialog(QStringLiteral("주의!!! 결제하신 내역이 있습니다, 무시하고 KTF화면을 종료하시겠습니까?"), dtYesNo)
               != mrYes)
        return false;
    discount_->DTLAllTableBackGO();
    if (F605_Sign)
        F605_Sign->CancelSign();
    done(result);
    return true;
}
