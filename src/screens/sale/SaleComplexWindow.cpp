// The buttons of the complex payment window (card_Cal's Panel70), the
// voucher panel pnl_TK with its voucher edit, and the voucher tab of the lower
// button pages.
#include "screens/sale/u601_Sale.h"

#include "config/MyConfig.h"
#include "controls/TavroImgBtn.h"
#include "controls/TouchPainting.h"
#include "engine/BillTotals.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/TextHelpers.h"
#include "screens/sale/SaleFlags.h"
#include "screens/sale/SaleVouchers.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "platform/uKV_Common.h"
#include "controls/ModalSeam.h"
#include "shell/ui/StartUpWindows.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>

#include <memory>
#include <tuple>

namespace {

constexpr TColor kWindowFace = 0xE8D9C9;

Currency Header(const char* field)
{
    return DM->vtb_MST.FieldByName(QLatin1String(field)).AsCurrency();
}

// A field that does not exist on the screen is passed over silently, so callers may name fields of
// pages that are not built.
void SetText(QObject* screen, const char* name, const QString& text)
{
    if (auto* edit = screen->findChild<QLineEdit*>(QLatin1String(name)))
        edit->setText(text);
}

// Guards the order of payment: coupons and vouchers are refused once a point amount above zero
// stands in the field. A missing field counts as no points.
bool PointsEntered(const QLineEdit* points)
{
    return points && StrCmInt(points->text()) > Currency();
}

} // namespace

// Builds the window's keys, then completes the voucher panel and the voucher tab. The object names
// given here are a contract: ComplexButtonClick chooses its action by them, and other code finds
// the keys through findChild, so renaming a key means changing those places too.
void TF601_Sale::BuildComplexButtons()
{
    QWidget* panel = new QWidget(card_Cal);
    panel->setObjectName(QStringLiteral("Panel70"));
    panel->setGeometry(305, 4, 216, 194);
    const std::tuple<const char*, int, const char*> keys[] = {
        {"TavroImgBtn130", 0, "고객찾기"}, {"TavroImgBtn134", 0, "할인/서비스"}, {"TavroImgBtn128", 0, "선입급/미수"},
        {"BTN_POINTCARD", 0, "포인트카드"}, {"btn_KTFCard", 0, "KTF 카드"},     {"btn_OKCard", 0, "OK 캐쉬백"},
        {"TavroImgBtn137", 0, "쿠폰"},      {"btn_part", 0, "부분결제"},        {"tib_ChTK", 711, "상품권 선택"}};
    // The keys fill rows of three. The fifth (k = 4) lands in column 1 of row 1, at x = 2 + 71 =
    // 73 and y = 2 + 64 = 66. The nine keys fill the panel: a tenth would start at y = 194, which
    // is the panel's height.
    int k = 0;
    for (const auto& [name, tag, caption] : keys) {
        TTavroImgBtn* b = CommandButton(panel, QLatin1String(name), tag, QString::fromUtf8(caption),
                                        {2 + (k % 3) * 71, 2 + (k / 3) * 64, 69, 62}, kWindowFace);
        b->OnClick = [this](TTouchControl* s) { ComplexButtonClick(static_cast<TTouchButton*>(s)); };
        ++k;
    }

    // This takes in the buttons pnl_TK holds so far. It has to run before the confirm key is added
    // below, or that key's own handler would be replaced by btn_TK15Click.
    for (TTavroImgBtn* b : pnl_TK->findChildren<TTavroImgBtn*>())
        b->OnClick = [this](TTouchControl* s) { btn_TK15Click(s); };
    auto* title = new QLabel(QStringLiteral("상품권 바코드"), pnl_TK);
    title->setGeometry(4, 204, 120, 50);
    edt_CashBarCode = new QLineEdit(pnl_TK);
    edt_CashBarCode->setObjectName(QStringLiteral("edt_CashBarCode"));
    edt_CashBarCode->setProperty("Tag", 2005);
    edt_CashBarCode->setGeometry(126, 204, 254, 50);
    edt_CashBarCode->setFont(TouchFont(14, true));
    connect(edt_CashBarCode, &QLineEdit::textChanged, this, [this] { edt_MoneyChange(edt_CashBarCode); });
    edt_CashBarCode->installEventFilter(editTap_);
    TTavroImgBtn* confirm = CommandButton(pnl_TK, QStringLiteral("TavroImgBtn106"), 0, QStringLiteral("확인"),
                                          {384, 204, 127, 60}, kWindowFace);
    confirm->OnClick = [this](TTouchControl*) { CloseSubMenu(); };
    BuildVoucherCountKeys(pnl_TK, QString(), {4, 262, 123, 60}, {131, 262, 123, 60});
    // The voucher tab of the lower button pages: the same keys and the voucher choice.
    QWidget* tab = pgc_Btns2->widget(1);
    // The suffix "1" keeps these object names apart from those on pnl_TK (tib_TKPlus and
    // tib_TKPlus1), so a lookup by name stays unambiguous. The stack needs its second page by now,
    // as widget(1) is null without it.
    BuildVoucherCountKeys(tab, QStringLiteral("1"), {2, 2, 84, 127}, {88, 2, 84, 127});
    TTavroImgBtn* choose = CommandButton(tab, QStringLiteral("tib_ChTK1"), 711, QStringLiteral("상품권\r\n선 택"),
                                         {174, 2, 84, 127}, kWindowFace);
    choose->OnClick = [this](TTouchControl* s) { ComplexButtonClick(static_cast<TTouchButton*>(s)); };
}

// Makes one plus and minus pair. Tags 568 and 569 are the same wherever the pair is placed, and
// both keys report to TavroMouseUp on release instead of through OnClick.
void TF601_Sale::BuildVoucherCountKeys(QWidget* parent, const QString& suffix, QRect more, QRect less)
{
    const TMouseEvent up = [this](TTouchControl* s, Qt::MouseButton b, Qt::KeyboardModifiers k, int x, int y) {
        TavroMouseUp(s, b, k, x, y);
    };
    CommandButton(parent, QStringLiteral("tib_TKPlus") + suffix, 568, QStringLiteral("+"), more, kWindowFace)
        ->OnMouseUp = up;
    CommandButton(parent, QStringLiteral("tib_TKMinus") + suffix, 569, QStringLiteral("-"), less, kWindowFace)
        ->OnMouseUp = up;
}

// Runs the action that belongs to the button's object name. Refusals and abandoned dialogs return
// at once and so leave no log line; a command that reports its own result does the same by setting
// `ran` to false.
void TF601_Sale::ComplexButtonClick(TTouchButton* button)
{
    const QString name = button->objectName();
    bool ran = true;
    if (name == u"TavroImgBtn130") {
        auto* phone = findChild<QLineEdit*>(QStringLiteral("edt_Tel"));
        // A visible img_Cn2 means the customer server cannot be reached. The test comes before the
        // page and the number pad are moved, so a refusal changes nothing on the screen.
        if (img_Cn2->isVisible()) {
            PosDialog(QStringLiteral("서버 또는 인터넷 장애로 고객을 찾을수 없습니다"), dtOK, 2000);
            return;
        }
        if (!phone) {   // the customer page is not built yet
            PosDialog(QStringLiteral("준비 중인 기능입니다."), dtInfo, 2000);
            return;
        }
        piLastPage = 1;
        v_Click_yn.clear();
        if (auto* keys = findChild<QWidget*>(QStringLiteral("pnl_CustBtns"))) {
            // The screen has one number pad, which is moved to the customer page. Qt hides a
            // widget when its parent changes, so show() is needed after the move.
            pnl_NumPad->setParent(keys);
            pnl_NumPad->move(162, 2);
            pnl_NumPad->show();
        }
        pgc_SaleMenu->setCurrentIndex(1);
        edt_Curr1 = phone;
        phone->setFocus();
        phone->selectAll();
        button->SetGroupIndex(button->GroupIndex() == 0 ? 2001 : 0);
    } else if (name == u"TavroImgBtn134") {
        piLastPage = 1;
        ran = DiscountPageCommand(button) == TRun::Done;
    } else if (name == u"TavroImgBtn128") {
        PrepayReceivables();
    } else if (name == u"BTN_POINTCARD" || name == u"btn_OKCard") {
        // Fetched for the point card as well, since that window also marks this button when it
        // ends.
        auto* okCard = findChild<TTavroImgBtn*>(QStringLiteral("btn_OKCard"));
        // The caption is the state: while it reads as a cancellation, a press offers to take the
        // approved points back. It changes back only when CancelOkSst succeeds, so after a failure
        // the next press offers the cancellation again.
        if (name == u"btn_OKCard" && okCard->Caption() == u"OK캐쉬백 취소") {
            if (PosDialog(QStringLiteral("OK캐쉬백 승인 내역을 취소하시겠습니까?"), dtYesNo) != mrYes)
                return;
            QString message;
            if (DM->CancelOkSst(message))
                okCard->SetCaption(QStringLiteral("OK 캐쉬백"));
            if (!message.isEmpty())
                mmo_Card->appendPlainText(message);
            edt_MoneyChange(edt_Point);
            lf_recompute_complex();   // what is settled and left
        } else {
            // Both windows share the base TPointWindow, so their amounts are filled in once below.
            // The pointer owns the window, which is destroyed when this branch is left.
            std::unique_ptr<TPointWindow> points;
            if (name == u"BTN_POINTCARD")
                points = std::make_unique<TF607_POINTCARD>(this);
            else
                points = std::make_unique<TF607_OKCash>(this);
            points->pbCashMode = false;   // the card and combined pages pay with points
            points->edt_Amount->setText(IntCmStr(Header("BILL_AMT")));
            points->edt_Balance->setText(IntCmStr(RestToPay(*DM)));
            const int result = ShowModal(points.get());
            // Result 4 leaves straight away: no save, no recomputing, no mark on the button and no
            // log line.
            if (result == 4)
                return;
            // OK Cashbag points approved are kept with the open order, as a card
            // approval is (the point card window keeps its own rows).
            if (name == u"btn_OKCard" && (result == 1 || result == 6))
                DM->SaveSaleSst();
            edt_MoneyChange(edt_Point);
            lf_recompute_complex();   // the card amount proposes the rest
            // Either point screen marks the OK Cashbag button.
            if (result == 1 && name == u"BTN_POINTCARD") {
                // The caption is left alone here, because changing it would make the next press of
                // btn_OKCard offer a cancellation instead of opening the window.
                okCard->SetDown(true);
            } else if (result == 1 || result == 6) {
                okCard->SetDown(true);
                okCard->SetCaption(QStringLiteral("OK캐쉬백 취소"));
            }
        }
    } else if (name == u"btn_KTFCard") {
        ran = CarrierDiscountCommand() == TRun::Done;
    } else if (name == u"TavroImgBtn137") {
        if (PointsEntered(edt_Point)) {
            PosDialog(QStringLiteral("쿠폰 사용후 포인트를 사용 하세요..."), dtInfo, 2000);
            return;
        }
        CouponCommand();
    } else if (name == u"btn_part") {
        PartPaymentToggle(button);
    } else if (name == u"tib_ChTK" || name == u"tib_ChTK1") {
        if (PointsEntered(edt_Point)) {
            PosDialog(QStringLiteral("  상품권 먼저 사용후 포인트를 사용 하세요..."), dtInfo, 2000);
            return;
        }
        // Reached from the window's key and from the one on the voucher tab. The panel is brought
        // forward at its full size with the focus in the barcode field, where each change of text
        // goes to edt_MoneyChange.
        pnl_TK->resize(515, 325);
        pnl_TK->raise();
        edt_CashBarCode->setFocus();
    }
    if (ran)
        UpdateLog(QStringLiteral("F601_Sale:") + button->Caption());
}

// Takes prepaid and on-account amounts for the chosen customer. The entry window is filled from
// the bill; on OK the received amount is written back first, then the typed deductions are applied
// one by one. edt_Pryamt is zeroed at the start, so a refusal or a cancelled window leaves no
// earlier amount in it.
void TF601_Sale::PrepayReceivables()
{
    edt_Pryamt = Currency();
    if (lb_CustName->text().isEmpty()) {
        PosDialog(QStringLiteral("선입,미수는 고객대상을 선택하셔야 합니다."), dtOK, 3000);
        return;
    }
    TF407_fiflmisu entry(this);
    const Currency bill = Header("BILL_AMT");
    const Currency received = NetReceived(*DM);   // the change handed back is not kept
    entry.edt_billamt->setText(IntCmStr(bill));
    entry.edt_receamt->setText(IntCmStr(received));
    entry.edt_Receamt1->setText(IntCmStr(received));
    entry.edt_misuamt->setText(IntCmStr(Header("STOCK")));
    entry.edt_pryAmt->setText(IntCmStr(Header("PREPAY")));
    entry.lb_cusNm->setText(lb_CustName->text());
    if (received > bill)
        entry.edt_Change->setText(IntCmStr(received - bill));
    if (ShowModal(&entry) != mrOk)
        return;
    TVirtualTable& mst = DM->vtb_MST;
    mst.Edit();
    // The window shows the received amount without the change, while RECVAMT includes it, so CHAMT
    // is added back: 20,000 in the field with 5,000 of change is stored as 25,000. Without this
    // the change would be taken off twice.
    mst.FieldByName(QStringLiteral("RECVAMT")).SetAsCurrency(StrCmInt(entry.edt_Receamt1->text()) + Header("CHAMT"));
    mst.Post();
    lf_recompute_complex();
    // Reads the bill afresh at each call, so the fields follow every deduction applied below.
    auto showDue = [&] {
        const Currency due = RestToPay(*DM);
        edt_SSTED->setText(IntCmStr(NetReceived(*DM)));
        edt_EXTED->setText(IntCmStr(due));
        edt_CardAmt->setText(IntCmStr(due));
    };
    auto entered = [](const QLineEdit* edit) { return edit->text() != u"0" && !edit->text().isEmpty(); };
    // With an amount in edt_Prepay_EX the fields propose the whole bill, not the rest to pay, and
    // a negative bill is shown as 0. A deduction applied below overwrites both fields through
    // showDue.
    if (StrCmInt(entry.edt_Prepay_EX->text()) > Currency()) {
        edt_Pryamt = StrCmInt(entry.edt_Prepay_EX->text());
        edt_EXTED->setText(IntCmStr(std::max(Header("BILL_AMT"), Currency())));
        edt_CardAmt->setText(edt_EXTED->text());
    }
    // The order of this table is the order of booking: prepaid, paid in, on account. Fields left
    // empty or at "0" are skipped.
    const std::pair<QLineEdit*, TDeduction> deductions[] = {{entry.edt_Prepay, TDeduction::Prepay},
                                                            {entry.edt_Stock, TDeduction::PaidIn},
                                                            {entry.edt_StockIn, TDeduction::OnAccount}};
    for (const auto& [typed, kind] : deductions)
        if (entered(typed)) {
            ApplyDeduction(kind, StrCmInt(typed->text()));
            showDue();
        }
}

// The button's caption is the state. Switching on moves lines into vtb_PRT and shows that table in
// the grid; switching off returns them to the bill, saves, and puts the grid back on vtb_DTL.
void TF601_Sale::PartPaymentToggle(TTouchButton* button)
{
    if (button->Caption() == u"부분결제") {
        piLastPage = 1;
        // The amount due is kept before anything is recomputed, because ShowPartRemain later
        // subtracts the part's amount from it.
        SetText(this, "ed_paretImsi_amt", QString::number(StrCmInt(edt_CardAmt->text()).wholeWon()));
        part_accunt = QStringLiteral("Part_A");
        button->SetFontColor(clRed);
        button->SetCaption(QStringLiteral("부분결제취소"));
        DM->DtlToPart(-1);
        tgd_SaleItems->SetDataSource(&DM->vtb_PRT);
        // The flag goes up only if lines really reached vtb_PRT. The close key relies on it: with
        // the flag up it just leaves the sub menu, otherwise it returns the set-aside lines to the
        // bill and goes on closing.
        gbPartSst = DM->vtb_PRT.Active() && !DM->vtb_PRT.IsEmpty();
        lf_recompute_complex();
        ShowPartRemain();
        return;
    }
    gbPartSst = false;
    part_accunt.clear();
    button->SetFontColor(clBlack);
    button->SetCaption(QStringLiteral("부분결제"));
    DM->PartToDtl(-1);
    // SaveSalePrt is tried only after SaveSales has worked. A failure of either is reported, and
    // the screen still returns to the whole bill.
    if (!DM->SaveSales() || !DM->SaveSalePrt())
        PosDialog(QStringLiteral("부분결제 내역을 저장하지 못했습니다. 다시 시도해 주세요."), dtOK);
    lf_recompute_complex();
    ShowPartRemain();
    tgd_SaleItems->SetDataSource(&DM->vtb_DTL);
}

// Visibility follows part_accunt, so that must be set before the call, and edt_CardAmt must
// already be recomputed. With 30,000 kept at the start and 12,000 now in the card field, the
// remainder shown is 18,000. Outside a part payment the boxes are hidden and their texts stay as
// they are.
void TF601_Sale::ShowPartRemain()
{
    const bool part = part_accunt == QLatin1String("Part_A");
    for (const char* name : {"ed_paretImsi_amt_box", "ed_partremain_amt_box"})
        if (auto* box = findChild<QWidget*>(QLatin1String(name)))
            box->setVisible(part);
    auto* amount = findChild<QLineEdit*>(QStringLiteral("ed_paretImsi_amt"));
    if (part && amount)
        SetText(this, "ed_partremain_amt",
                QString::number((StrCmInt(amount->text()) - StrCmInt(edt_CardAmt->text())).wholeWon()));
}
