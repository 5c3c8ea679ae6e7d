/*
 * Connects the prepayment and receivable fields to a TPrepayReceivable, which holds the amounts
 * and does the calculations. showEvent loads it from the current bill and from what the opener
 * wrote; after that a touch goes to Touch, and an editing key goes through btn0MouseUp to Changed.
 * Both pass the input to amounts_, copy its statue to gConfig.ptStatue_stock and call Show, which
 * rewrites the fields. A field text is therefore input only until the next Show and otherwise a
 * view of amounts_.
 */
#include "payment/ui/u407_Fiflmisu.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "payment/ui/PaymentWindowParts.h"
#include "platform/Log.h"
#include "platform/TextHelpers.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

std::function<const QLineEdit*()> TF407_fiflmisu::SaleCardAmount;

namespace {

const QString kLog = QStringLiteral("TF407_fiflmisu:");

qint64 Value(const QLineEdit* e)
{
    return StrCmInt(e->text()).wholeWon();
}

// Gives 0 when the table is closed or has no row, so showEvent gets zeros instead of reading a
// missing record.
qint64 Header(const char* field)
{
    TVirtualTable& mst = DM->vtb_MST;
    return mst.Active() && !mst.IsEmpty() ? mst.FieldByName(QLatin1String(field)).AsCurrency().wholeWon() : 0;
}

} // namespace

TF407_fiflmisu::TF407_fiflmisu(QWidget* parent) : QDialog(parent)
{
    using namespace PaymentWindow;
    Frame(this, QStringLiteral("F407_fiflmisu"), QStringLiteral("선입 / 미수"));
    auto* name = new QLabel(QStringLiteral("고객명"), this);
    name->setGeometry(560, 20, 80, 40);
    lb_cusNm = new QLabel(this);
    lb_cusNm->setObjectName(QStringLiteral("lb_cusNm"));
    lb_cusNm->setGeometry(640, 20, 240, 40);
    // Pointers to the members let one loop create the thirteen edits and store them. The members
    // have no initialiser, so each needs its row here before Show uses it. Column 1, row 2 gives x
    // 30 + 340 = 370 and y 80 + 112 = 192, with 140 for the caption and 180 for the edit.
    const struct {
        QLineEdit** field;
        const char* name;
        const char* caption;
        int col, row;
    } fields[] = {
        {&edt_billamt, "edt_billamt", "구  매  금  액", 0, 0},   {&edt_receamt, "edt_receamt", "받  은  금  액 ", 0, 1},
        {&edt_misuamt, "edt_misuamt", "미  수  금  액", 0, 2},   {&edt_pryAmt, "edt_pryAmt", "선  입  금  액", 0, 3},
        {&edt_misuin_amt, "edt_misuin_amt", "미 수 입 금 액", 0, 4}, {&edt_misu_Remain, "edt_misu_Remain", "미수잔여금액", 0, 5},
        {&edt_pry_Remain, "edt_pry_Remain", "선입금잔여금액", 0, 6}, {&edt_Receamt1, "edt_Receamt1", "받 은 금 액", 1, 0},
        {&edt_Prepay, "edt_Prepay", "선입금사용", 1, 1},         {&edt_Stock, "edt_Stock", "미 수 입 금", 1, 2},
        {&edt_StockIn, "edt_StockIn", "미 수 처 리", 1, 3},      {&edt_Change, "edt_Change", "거  스   름   돈", 1, 4},
        {&edt_Prepay_EX, "edt_Prepay_EX", "선입금처리", 1, 5},
    };
    for (const auto& f : fields) {
        *f.field = Field(this, QLatin1String(f.name), QString::fromUtf8(f.caption),
                         {30 + f.col * 340, 80 + f.row * 56, 320, 48}, 140, true);
        (*f.field)->setText(QStringLiteral("0"));
        (*f.field)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // Only these five react to a touch; the other fields just display.
    for (QLineEdit* e : {edt_Receamt1, edt_Prepay, edt_Stock, edt_StockIn, edt_Prepay_EX})
        e->installEventFilter(this);
    auto* close = Button(this, QStringLiteral("btn_Close"), 605, QStringLiteral("닫 기"), {900, 14, 100, 48});
    connect(close, &QPushButton::clicked, this, [this, close] {
        UpdateLog(kLog + close->text());
        done(mrCancel);
    });
    Keypad(this, {700, 440}, [this](int tag, const QString& caption) { btn0MouseUp(tag, caption); });
}

void TF407_fiflmisu::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    move(0, 0);
    TPrepayReceivable& a = amounts_;
    a.bill = Header("BILL_AMT");
    // With 50,000 in RECVAMT and 3,000 in CHAMT, 47,000 goes in.
    a.recvAmt = Header("RECVAMT") - Header("CHAMT");   // the change handed back is not kept
    a.prepay = Header("PREPAY");
    a.stock = Header("STOCK");
    a.rcvAmt2 = Header("RCVAMT2");
    a.member = DM->vtb_MST.Active() && !DM->vtb_MST.IsEmpty()
               && !DM->vtb_MST.FieldByName(QStringLiteral("MBR_PK")).AsString().trimmed().isEmpty();
    a.showing = true;
    // Calling an empty std::function throws, so it is tested first. Without a field to read,
    // cardAmount keeps the value it had.
    if (const QLineEdit* saleCard = SaleCardAmount ? SaleCardAmount() : nullptr)
        cardAmount = StrCmInt(saleCard->text()).wholeWon();
    a.cardAmount = cardAmount;
    a.Open();
    // What the opener wrote stands.
    a.received = Value(edt_Receamt1);
    a.c = Value(edt_Change);
    Show();
}

// Esc ends here too, since QDialog::reject() calls done(). The state is cleared before the base
// call, so it is already gone when the modal call returns.
void TF407_fiflmisu::done(int r)
{
    // A cancelled settlement leaves no receivable state for the sale.
    if (r != mrOk)
        gConfig.ptStatue_stock.clear();
    QDialog::done(r);
}

bool TF407_fiflmisu::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease)
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            Touch(edit);
    return QDialog::eventFilter(watched, event);
}

// A refusal returns before edt_Curr changes, so the keypad stays on the earlier field and
// ptStatue_stock keeps its value. edt_Receamt1 calls nothing in amounts_ and merely becomes the
// current field; a field outside the five is ignored.
void TF407_fiflmisu::Touch(QLineEdit* field)
{
    TPrepayReceivable& a = amounts_;
    if (field == edt_Prepay) {
        if (const QString refusal = a.TouchPrepay(); !refusal.isEmpty()) {
            PosDialog(refusal, dtInfo, 2000);
            return;
        }
        UpdateLog(QStringLiteral("TF407_fiflmisu_edt_Prepay:") + IntCmStr(Currency(a.u)));
    } else if (field == edt_Stock) {
        a.TouchStock();
        UpdateLog(QStringLiteral("TF407_fiflmisu_edt_Stock:") + IntCmStr(Currency(a.k)));
    } else if (field == edt_StockIn) {
        if (const QString refusal = a.TouchStockIn(); !refusal.isEmpty()) {
            PosDialog(refusal, dtOK, 2000);
            return;
        }
        UpdateLog(QStringLiteral("TF407_fiflmisu_edt_StockIn:") + IntCmStr(Currency(a.n)));
    } else if (field == edt_Prepay_EX) {
        a.TouchPrepayEx();
    } else if (field != edt_Receamt1) {
        return;
    }
    edt_Curr = field;
    gConfig.ptStatue_stock = a.statue;
    Show();
}

// Parses the text before Show rewrites it: "0" with a 5 appended is "05", goes in as 5 and comes
// back formatted.
void TF407_fiflmisu::Changed(QLineEdit* field)
{
    TPrepayReceivable& a = amounts_;
    const qint64 v = Value(field);
    if (field == edt_Receamt1)
        a.OnReceived(v);
    else if (field == edt_Prepay)
        a.OnPrepay(v);
    else if (field == edt_Stock)
        a.OnStock(v);
    else if (field == edt_StockIn)
        a.OnStockIn(v);
    else if (field == edt_Prepay_EX)
        a.OnPrepayEx(v);
    gConfig.ptStatue_stock = a.statue;
    Show();
}

// No textChanged handler is connected to these edits here, so writing the texts does not lead back
// to Changed.
void TF407_fiflmisu::Show()
{
    const TPrepayReceivable& a = amounts_;
    const std::pair<QLineEdit*, qint64> shown[] = {
        {edt_billamt, a.bill},       {edt_receamt, a.received},     {edt_Receamt1, a.received},
        {edt_misuamt, a.stock},      {edt_pryAmt, a.prepay},        {edt_Prepay, a.u},
        {edt_Stock, a.k},            {edt_StockIn, a.n},            {edt_misuin_amt, a.misuinAmt},
        {edt_misu_Remain, a.misuRemain}, {edt_pry_Remain, a.pryRemain}, {edt_Change, a.c},
        {edt_Prepay_EX, a.x}};
    for (const auto& [field, value] : shown)
        field->setText(IntCmStr(Currency(value)));
    if (edt_Curr)
        edt_Curr->setCursorPosition(edt_Curr->text().size());
}

void TF407_fiflmisu::btn0MouseUp(int tag, const QString& caption)
{
    UpdateLog(kLog + caption);
    if (tag == 501) {
        done(mrOk);
        return;
    }
    if (tag == 502) {
        done(mrCancel);
        return;
    }
    // Key 503 only selects the text. Changed would end in setText(), which drops the selection,
    // and the next digit would be appended to the old amount: 7 after 5000 would give 50007
    // instead of 7. Before the first touch edt_Curr is null and an editing key does nothing.
    if (edt_Curr && PaymentWindow::EditKey(edt_Curr, tag) && tag != 503)
        Changed(edt_Curr);
}
