/*
 * Takes a mobile coupon through inquiry, approval and cancel with the agent. The request buttons
 * end in SendData, which builds the text, sends it and hands the answer to WMCopyData, where the
 * request code picks the handler. Inquired puts the item on the bill and stores the amount and the
 * coupon; Approved books payment row 020 from them, and Cancelled takes that row away. requested_
 * ties an answer to the coupon that was sent, and inquired_ ties the amount to its coupon, so an
 * approval needs a successful inquiry first.
 */
#include "payment/ui/u619_GIFTICON.h"

#include "config/MyConfig.h"
#include "controls/TavroGrid.h"
#include "engine/uKV_DataModule.h"
#include "payment/ui/PaymentWindowParts.h"
#include "platform/Log.h"
#include "platform/RowSet.h"
#include "platform/SystemClock.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "platform/uKV_Common.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

TF619_GIFTICON* F619_GIFTICON = nullptr;
std::function<bool(const QString&, int)> TF619_GIFTICON::SaleRegistItem;

namespace {

const QString kLog = QStringLiteral("TF619_GIFTICON:");

// A whole decimal number of an answer; nullopt for anything else.
std::optional<qint64> Whole(const QString& text)
{
    // The flag tells a missing number from a real zero: "12" gives 12, while an empty text or
    // "1.5" gives nullopt. Inquired depends on this, because an item count of 0 has a meaning of
    // its own.
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

} // namespace

TF619_GIFTICON::TF619_GIFTICON(QWidget* parent) : QDialog(parent)
{
    using namespace PaymentWindow;
    Frame(this, QStringLiteral("F619_GIFTICON"), QStringLiteral("기프티콘"));
    EDT_COUPON = Field(this, QStringLiteral("EDT_COUPON"), QStringLiteral("쿠폰번호"), {30, 80, 440, 48});
    EDT_COUPON->setProperty("Tag", 2002);
    EDT_TEL = Field(this, QStringLiteral("EDT_TEL"), QStringLiteral("수신자번호"), {30, 136, 440, 48});
    EDT_TEL->setProperty("Tag", 2001);
    EDT_APPNO = Field(this, QStringLiteral("EDT_APPNO"), QStringLiteral("승인번호"), {30, 192, 440, 48}, 150, true);
    // The approval number gets no filter, so touching it does not make it the field the keypad
    // writes to.
    for (QLineEdit* e : {EDT_COUPON, EDT_TEL})
        e->installEventFilter(this);

    BTN_INQUIRY = Button(this, QStringLiteral("BTN_INQUIRY"), 0, QStringLiteral("조회"), {500, 80, 150, 60});
    BTN_APPROVAL = Button(this, QStringLiteral("BTN_APPROVAL"), 0, QStringLiteral("승인"), {660, 80, 150, 60});
    BTN_CANCEL = Button(this, QStringLiteral("BTN_CANCEL"), 0, QStringLiteral("취소"), {500, 150, 150, 60});
    BTN_NETCANCEL = Button(this, QStringLiteral("BTN_NETCANCEL"), 0, QStringLiteral("망취소"), {660, 150, 150, 60});
    TavroTrnBtn3 = Button(this, QStringLiteral("TavroTrnBtn3"), 605, QStringLiteral("닫 기"), {900, 14, 100, 48});
    connect(BTN_INQUIRY, &QPushButton::clicked, this, [this] { Inquiry(); });
    connect(BTN_APPROVAL, &QPushButton::clicked, this, [this] { Approval(); });
    connect(BTN_CANCEL, &QPushButton::clicked, this, [this] { Cancel(TGifticonCode::Cancel); });
    connect(BTN_NETCANCEL, &QPushButton::clicked, this, [this] { Cancel(TGifticonCode::NetCancel); });
    connect(TavroTrnBtn3, &QPushButton::clicked, this, [this] {
        UpdateLog(kLog + TavroTrnBtn3->text());
        done(mrCancel);
    });

    tgd_SaleItems = new TTavroGrid(this);
    tgd_SaleItems->setObjectName(QStringLiteral("tgd_SaleItems"));
    tgd_SaleItems->setGeometry(30, 260, 620, 480);
    tgd_SaleItems->SetOptions(TTCustomDBGrid::dgTitles | TTCustomDBGrid::dgColLines | TTCustomDBGrid::dgRowLines
                              | TTCustomDBGrid::dgRowSelect | TTCustomDBGrid::dgAlwaysShowSelection);
    const struct {
        const char* field;
        const char* title;
        int width;
    } cols[] = {{"ITEM_SEQ", "No", 40}, {"ITEM_NAME", "제 품 명", 220}, {"ITEM_QTY", "수량", 60},
                {"CMT1", "구분", 70},   {"TTAMT", "합 계", 110},      {"CMT2", "비고", 110}};
    for (const auto& c : cols)
        tgd_SaleItems->Columns().Add(QLatin1String(c.field), QString::fromUtf8(c.title), c.width);
    tgd_SaleItems->Columns().Add(QStringLiteral("ITEM_IDX"), QString(), 0).SetVisible(false);

    auto* up = Button(this, QStringLiteral("btn_Up"), 706, QStringLiteral("▲"), {660, 260, 70, 60});
    auto* down = Button(this, QStringLiteral("btn_Down"), 707, QStringLiteral("▼"), {660, 330, 70, 60});
    // One press moves ten lines through the bill. Both buttons share this handler, which compares
    // the captured button with up to find the direction.
    for (QPushButton* b : {up, down})
        connect(b, &QPushButton::clicked, this, [this, b, up] {
            TVirtualTable& lines = DM->vtb_DTL;
            if (lines.Active()) {
                tgd_SaleItems->setFocus();
                for (int i = 0; i < 10; ++i)
                    b == up ? lines.Prior() : lines.Next();
            }
            UpdateLog(kLog + b->text());
        });

    Keypad(this, {700, 440}, [this](int tag, const QString& caption) { TavroImgBtnMouseUp(tag, caption); });

    // SaleRegistItem is looked up when the item is registered, not now, so a window created before
    // the sale screen installs its function still finds it. While none is installed this returns
    // false and the inquiry ends without an amount.
    RegistItem = [](const QString& code, int qty) {
        return SaleRegistItem && SaleRegistItem(code, qty);
    };
}

// The same window is shown again for later sales, so each opening starts with empty fields and the
// keypad on the coupon number. An old approval number must go, because OK takes a filled one as
// part of its proof.
void TF619_GIFTICON::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    move(0, 0);
    tgd_SaleItems->SetDataSource(&DM->vtb_DTL);
    EDT_COUPON->clear();
    EDT_TEL->clear();
    EDT_APPNO->clear();
    edt_Curr = EDT_COUPON;
    EDT_COUPON->setFocus();
    UpdateLog(kLog + windowTitle());
}

bool TF619_GIFTICON::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && event->type() == QEvent::MouseButtonRelease) {
        // The keypad has no field of its own and writes to edt_Curr, so a touch has to move it
        // along with the focus.
        edt_Curr = edit;
        edit->setFocus();
        edit->selectAll();
        // Neither number reaches the log in the clear.
        const QString shown = edit == EDT_TEL && CM ? CM->MarkCustInfo(edit->text()) : MaskedCouponNumber(edit->text());
        UpdateLog(kLog + shown);
    }
    return QDialog::eventFilter(watched, event);
}

void TF619_GIFTICON::Inquiry()
{
    UpdateLog(kLog + BTN_INQUIRY->text());
    if (EDT_COUPON->text().isEmpty()) {
        PosDialog(QStringLiteral("쿠폰번호를 반드시 입력바랍니다."), dtInfo, 3000);
        return;
    }
    SendData(TGifticonCode::Inquiry);
}

void TF619_GIFTICON::Approval()
{
    // Changing the coupon number after its inquiry breaks the match: with A inquired and B in the
    // field, the approval is refused until B has been inquired. An inquiry that came to an amount
    // of 0 is refused as well.
    UpdateLog(kLog + BTN_APPROVAL->text());
    // The amount booked is the inquiry's: only that coupon may be approved.
    if (inquired_.isEmpty() || inquired_ != EDT_COUPON->text() || pi_sum_amt <= 0) {
        PosDialog(QStringLiteral("조회한 쿠폰만 승인할 수 있습니다. 쿠폰을 먼저 조회하여 주십시오."), dtInfo, 3000);
        return;
    }
    SendData(TGifticonCode::Approval);
}

// Unlike Approval this needs no earlier inquiry: the coupon in the field is sent, and the bill
// changes just when the agent's answer confirms the cancel.
void TF619_GIFTICON::Cancel(TGifticonCode code)
{
    UpdateLog(kLog + (code == TGifticonCode::Cancel ? BTN_CANCEL : BTN_NETCANCEL)->text());
    SendData(code);
}

void TF619_GIFTICON::SendData(TGifticonCode code)
{
    QString tooWide;
    // An empty result means that a value does not fit its place in the text; tooWide then names it
    // for the message and nothing is sent.
    const std::optional<QByteArray> text = BuildGifticonText(
        {gConfig.gifticonid, gConfig.CompanyCode, gConfig.StoreCode, gConfig.PosID, EDT_COUPON->text()}, &tooWide);
    if (!text) {
        PosDialog(tooWide + QStringLiteral("의 자리수가 너무 깁니다. 확인하여 주십시오."), dtInfo, 3000);
        return;
    }
    // Kept apart from the field, so the handlers book or remove the coupon that was sent even if
    // the field's text differs by then.
    requested_ = EDT_COUPON->text();
    const TGifticonAgent::TResult r = agent_.Send(code, *text);
    switch (r.status) {
    case TGifticonAgent::TStatus::Answered:
        WMCopyData(code, r.answer);
        break;
    case TGifticonAgent::TStatus::NotInstalled:
        PosDialog(QStringLiteral("기프티콘 에이전트 프로그램이 설치되어 있지 않습니다!\r\n담당자에게 문의하여 주십시오"),
                  dtOK, 0);
        break;
    case TGifticonAgent::TStatus::NotStarted:
        PosDialog(QStringLiteral("장애가 발생하여 기프티콘을 사용할 수 없습니다!\r\n") + r.error, dtOK, 0);
        break;
    // No handler runs without an answer, so the bill and the last inquiry's amount stay as they
    // were.
    case TGifticonAgent::TStatus::NoAnswer:
        UpdateLog(QStringLiteral("TF619_GIFTICON.SendData Error:") + r.error);
        PosDialog(r.error, dtInfo, 3000);
        break;
    }
}

void TF619_GIFTICON::WMCopyData(TGifticonCode code, const QString& answer)
{
    switch (code) {
    case TGifticonCode::Inquiry:
        Inquired(answer);
        break;
    case TGifticonCode::Approval:
        Approved(answer);
        break;
    case TGifticonCode::Cancel:
    case TGifticonCode::NetCancel:
        Cancelled(answer);
        break;
    }
}

void TF619_GIFTICON::Inquired(const QString& answer)
{
    // Reset before the answer is read: whichever check fails below, no coupon is left that
    // Approval would accept.
    pi_sum_amt = 0;
    inquired_.clear();
    const std::optional<qint64> items = Whole(GifticonField(answer, 2));
    // An item count of 0 is the agent's refusal, and field 1 then carries the text to show.
    if (items && *items == 0) {
        PosDialog(GifticonField(answer, 1).trimmed(), dtInfo, 3000);
        return;
    }
    const std::optional<qint64> qty = Whole(GifticonField(answer, 5));
    const std::optional<qint64> unit = Whole(GifticonField(answer, 6));
    const std::optional<qint64> extra = Whole(GifticonField(answer, 7));
    // The quantity must lie between 1 and 999, so 0 and 1000 are both rejected. This also keeps
    // the later conversion to int within range.
    if (!items || !qty || !unit || !extra || *qty <= 0 || *qty > 999) {
        UpdateLog(QStringLiteral("TF619_GIFTICON.WMCopyData Error:inquiry answer without its numbers ignored"));
        PosDialog(QStringLiteral("기프티콘 조회 응답이 올바르지 않습니다. 센타에 연락바랍니다."), dtInfo, 3000);
        return;
    }
    try {
        // The agent's item code in field 4 is looked up for this company and store; the row's
        // IMITNB is the code the bill is given.
        const TRowSet rows = DM->ServerProc(QStringLiteral("GP_SELECT_F0200_GIFTICON"),
                                            {Param(QStringLiteral("a_cmcd"), gConfig.CompanyCode),
                                             Param(QStringLiteral("a_buut"), gConfig.StoreCode),
                                             Param(QStringLiteral("a_itnb"), GifticonField(answer, 4))});
        if (rows.IsEmpty()) {
            PosDialog(QStringLiteral("해당 상품이 등록되어 있지 않습니다."), dtInfo, 3000);
            return;
        }
        // The amount and inquired_ are set after this step, so an item that could not be put on
        // the bill leaves its coupon closed to approval.
        if (!RegistItem || !RegistItem(rows.FieldByName(QStringLiteral("IMITNB")).AsString(), int(*qty)))
            return;
        // Quantity times the sum of both prices: 2 pieces at 4500 with 500 extra come to 2 * 5000
        // = 10000. Approved books this figure.
        pi_sum_amt = int(*qty * (*unit + *extra));
        inquired_ = requested_;
        TVirtualTable& lines = DM->vtb_DTL;
        for (lines.First(); !lines.Eof(); lines.Next()) {
            lines.Edit();
            lines.FieldByName(QStringLiteral("ITEM_QTY")).SetAsFloat(double(*qty));
            lines.FieldByName(QStringLiteral("DV_QTY")).SetAsFloat(0);
            lines.Post();
        }
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF619_GIFTICON.WMCopyData Error:") + QString::fromUtf8(e.what()));
    }
}

// A message in field 2 means refusal and is tested first, so an approval number beside it is not
// used. An answer with neither leaves the window open and books nothing.
void TF619_GIFTICON::Approved(const QString& answer)
{
    const QString approval = GifticonField(answer, 1).trimmed();
    const QString message = GifticonField(answer, 2).trimmed();
    if (!message.isEmpty()) {
        PosDialog(message, dtInfo, 3000);
        return;
    }
    if (!DM->IsSaleItemData(2)) {
        PosDialog(QStringLiteral("승인된 품목이 한건도 없습니다.센타에 연락바랍니다."), dtInfo, 2000);
        return;
    }
    if (approval.isEmpty())
        return;
    EDT_APPNO->setText(approval);
    // The approval number is already on display here. If the row cannot be booked the window stays
    // open, and OK will not accept the number alone because it also looks for the row.
    if (!DM->UpsertSST(QStringLiteral("020"), QStringLiteral("1"), QString(), requested_,
                       Clock().now().toString(QStringLiteral("yyyyMMdd")), QString(), approval, QString(), QString(),
                       QString(), QString(), gConfig.gifticonid, gConfig.CnUserID, QString(), Currency(pi_sum_amt),
                       Currency(), 0, 0, 0, 0, 0, 0, 0, true, false))
        return;
    done(mrOk);
}

// Reads the answer like Approved, with the number in field 1 and a refusal text in field 2. The
// window stays open afterwards, so another coupon can follow.
void TF619_GIFTICON::Cancelled(const QString& answer)
{
    const QString approval = GifticonField(answer, 1).trimmed();
    const QString message = GifticonField(answer, 2).trimmed();
    if (!message.isEmpty()) {
        PosDialog(message, dtInfo, 3000);
        return;
    }
    if (approval.isEmpty())
        return;
    EDT_APPNO->setText(approval);
    // The cancelled coupon pays no more: its row leaves the bill.
    TVirtualTable& rows = DM->vtb_SST;
    // Locate goes to a row of type 020, and its number must still match: if the bill carries
    // coupon A and the cancel of B is confirmed, A's row stays. The call below uses the same type
    // and coupon with a zero amount.
    if (rows.Active() && rows.Locate(QStringLiteral("TYPE"), QStringLiteral("020"))
        && rows.FieldByName(QStringLiteral("CARD_NO")).AsString() == requested_)
        DM->UpsertSST(QStringLiteral("020"), QStringLiteral("1"), QString(), requested_, QString(), QString(),
                      QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(), Currency(),
                      Currency(), 0, 0, 0, 0, 0, 0, 0, true, false);
}

// Active is tested before the search. Although the method is const, Locate moves the payment
// table's current row, so a caller must not count on its old position.
bool TF619_GIFTICON::HasCouponRow() const
{
    TVirtualTable& rows = DM->vtb_SST;
    return rows.Active() && rows.Locate(QStringLiteral("TYPE"), QStringLiteral("020"));
}

void TF619_GIFTICON::TavroImgBtnMouseUp(int tag, const QString& caption)
{
    UpdateLog(kLog + caption);
    // Editing keys are used up here on the current field; just the keys EditKey does not take go
    // on to the tests for OK and cancel.
    if (PaymentWindow::EditKey(edt_Curr, tag))
        return;
    // The row test matters after a cancel: Cancelled fills EDT_APPNO too, but the coupon's row is
    // gone, so the number alone must not close the window with mrOk.
    if (tag == 501) {
        // The bill must carry the booked coupon, not only an approval number.
        if (DM->IsSaleItemData(2) && !EDT_APPNO->text().isEmpty() && HasCouponRow())
            done(mrOk);
        else
            PosDialog(QStringLiteral("승인된 품목이 한건도 없습니다."), dtInfo, 2000);
    } else if (tag == 502) {
        // Closes without a request to the agent and without touching the payment rows; undoing an
        // approval is left to the cancel buttons.
        done(mrCancel);
    }
}
