/*
 * Collects the certificates to hand out for a sale in DM->VTB_F4400 and closes with mrOk once they
 * agree with the bill. Barcodes arrive as key presses through eventFilter and ScannedKey, or from
 * the keypad through EditKey. BTN_CONFIRMClick adds a run of certificates from the first barcode
 * and a count, while EDT_BARCODETOChange replaces the list with the range from the first barcode
 * to the last. Ok compares the list with the bill's lines and looks for certificates already
 * issued before it lets the window close.
 */
#include "payment/ui/u602_GiftCardDelivery.h"

#include "controls/TavroGrid.h"
#include "engine/uKV_DataModule.h"
#include "payment/GiftCertificates.h"
#include "payment/ui/PaymentWindowParts.h"
#include "platform/Log.h"
#include "platform/SystemClock.h"
#include "platform/TextHelpers.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TF602_GIFTCARDDELIVERY* F602_GIFTCARDDELIVERY = nullptr;

namespace GC = GiftCertificates;

namespace {

const QString kLog = QStringLiteral("Tf602_giftcarddelivery:");

// Narrows to int, so the amounts and counts in these fields have to stay within its range.
int Number(const QLineEdit* e)
{
    return int(StrCmInt(e->text()).wholeWon());
}

} // namespace

TF602_GIFTCARDDELIVERY::TF602_GIFTCARDDELIVERY(QWidget* parent) : QDialog(parent)
{
    using namespace PaymentWindow;
    Frame(this, QStringLiteral("F602_GIFTCARDDELIVERY"), QStringLiteral("상품권 출고"));
    auto* member = new QLabel(QStringLiteral("고 객 정 보 :"), this);
    member->setGeometry(560, 20, 130, 40);
    lb_name = new QLabel(this);
    lb_name->setObjectName(QStringLiteral("lb_name"));
    lb_name->setGeometry(690, 20, 200, 40);
    EDT_BARCODE = Field(this, QStringLiteral("EDT_BARCODE"), QStringLiteral("바코드시작"), {30, 80, 440, 48});
    EDT_BARCODETO = Field(this, QStringLiteral("EDT_BARCODETO"), QStringLiteral("바코드종료"), {30, 136, 440, 48});
    for (QLineEdit* e : {EDT_BARCODE, EDT_BARCODETO})
        e->setProperty("Tag", 2002);
    EDT_MESU = Field(this, QStringLiteral("EDT_MESU"), QStringLiteral("매     수"), {30, 192, 440, 48});
    EDT_AMT = Field(this, QStringLiteral("EDT_AMT"), QStringLiteral("금     액"), {30, 248, 440, 48}, 150, true);
    edt_sum_amt = Field(this, QStringLiteral("edt_sum_amt"), QStringLiteral("결제금액"), {30, 304, 440, 48}, 150, true);
    for (QLineEdit* e : {EDT_BARCODE, EDT_BARCODETO, EDT_MESU})
        e->installEventFilter(this);
    // The window filters its own keys as well, so a scan made while a button has the focus can
    // still arrive; it then goes to EDT_BARCODE.
    installEventFilter(this);
    connect(EDT_BARCODETO, &QLineEdit::textChanged, this, [this] {
        // Only a change made while the field has the focus counts as a range. BTN_CONFIRMClick
        // writes a barcode here too, and without this test a 12-character one would empty the list
        // and rebuild it.
        if (EDT_BARCODETO->hasFocus())
            EDT_BARCODETOChange();
    });

    BTN_CONFIRM = Button(this, QStringLiteral("BTN_CONFIRM"), 0, QStringLiteral("확인"), {500, 80, 150, 60});
    BTN_DELETE = Button(this, QStringLiteral("BTN_DELETE"), 0, QStringLiteral("삭제"), {500, 150, 150, 60});
    BTN_ALLDELETE = Button(this, QStringLiteral("BTN_ALLDELETE"), 0, QStringLiteral("전체삭제"), {660, 150, 150, 60});
    TavroTrnBtn3 = Button(this, QStringLiteral("TavroTrnBtn3"), 605, QStringLiteral("닫 기"), {900, 14, 100, 48});
    connect(BTN_CONFIRM, &QPushButton::clicked, this, [this] { BTN_CONFIRMClick(); });
    connect(BTN_DELETE, &QPushButton::clicked, this, [this] {
        UpdateLog(kLog + BTN_DELETE->text());
        TVirtualTable& list = DM->VTB_F4400;
        if (list.Active() && !list.IsEmpty())
            list.Delete();
    });
    connect(BTN_ALLDELETE, &QPushButton::clicked, this, [this] {
        UpdateLog(kLog + BTN_ALLDELETE->text());
        DM->VTB_F4400.EmptyTable();
        EDT_BARCODETO->clear();
        edt_sum_amt->clear();
        // BTN_CONFIRMClick raises a count of 0 to 1, so the next certificate can be confirmed
        // without entering a count.
        EDT_MESU->setText(QStringLiteral("0"));
    });
    connect(TavroTrnBtn3, &QPushButton::clicked, this, [this] { TavroTrnBtn3Click(); });

    tgd_SaleItems = new TTavroGrid(this);
    tgd_SaleItems->setObjectName(QStringLiteral("tgd_SaleItems"));
    tgd_SaleItems->setGeometry(30, 370, 620, 370);
    tgd_SaleItems->SetOptions(TTCustomDBGrid::dgTitles | TTCustomDBGrid::dgColLines | TTCustomDBGrid::dgRowLines
                              | TTCustomDBGrid::dgRowSelect | TTCustomDBGrid::dgAlwaysShowSelection);
    tgd_SaleItems->Columns().Add(QStringLiteral("TICHDATE"), QStringLiteral("출고일"), 150);
    tgd_SaleItems->Columns().Add(QStringLiteral("TIBAR"), QStringLiteral("상품권바코드"), 260);
    tgd_SaleItems->Columns().Add(QStringLiteral("TIAMT"), QStringLiteral("상품권금액"), 170);
    auto* up = Button(this, QStringLiteral("btn_Up"), 706, QStringLiteral("▲"), {660, 370, 70, 60});
    auto* down = Button(this, QStringLiteral("btn_Down"), 707, QStringLiteral("▼"), {660, 440, 70, 60});
    // One handler serves both buttons and tells them apart by comparing b with up; a press moves
    // ten rows.
    for (QPushButton* b : {up, down})
        connect(b, &QPushButton::clicked, this, [this, b, up] {
            UpdateLog(kLog + b->text());
            TVirtualTable& list = DM->VTB_F4400;
            if (!list.Active())
                return;
            tgd_SaleItems->setFocus();
            for (int i = 0; i < 10; ++i)
                b == up ? list.Prior() : list.Next();
        });
    Keypad(this, {700, 440}, [this](int tag, const QString& caption) { TavroImgBtnMouseUp(tag, caption); });
}

void TF602_GIFTCARDDELIVERY::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    move(0, 0);
    // Rows already in VTB_F4400 are kept and shown; only the first barcode, the count and the
    // amount start afresh.
    tgd_SaleItems->SetDataSource(&DM->VTB_F4400);
    EDT_BARCODE->clear();
    EDT_MESU->setText(QStringLiteral("1"));
    EDT_AMT->setText(QStringLiteral("0"));
    // Gives the keypad a target before the first touch.
    edt_Curr = EDT_BARCODE;
    EDT_BARCODE->setFocus();
    EDT_BARCODE->selectAll();
    UpdateLog(kLog + windowTitle());
}

bool TF602_GIFTCARDDELIVERY::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && event->type() == QEvent::MouseButtonRelease) {
        edt_Curr = edit;
        // Barcodes go into the log masked; the count is written as it stands.
        UpdateLog(kLog + (edit == EDT_MESU ? edit->text() : GC::Masked(edit->text())));
    } else if (event->type() == QEvent::KeyPress && (watched == this || edit == EDT_BARCODE || edit == EDT_BARCODETO)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // These keys are gathered in psCardNo and not typed into the edit, so the text appears
        // only on Enter. Enter is consumed as well, or the dialog could press a default button.
        // EDT_MESU is left out of the condition above, so keys pressed there reach the edit as
        // usual.
        if (enter || !key->text().isEmpty()) {
            ScannedKey(enter ? QChar(u'\r') : key->text().at(0), edit == EDT_BARCODETO);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TF602_GIFTCARDDELIVERY::ScannedKey(QChar key, bool toLast)
{
    if (key == u'?' || key == u';')
        return;
    if (key != u'\r') {
        psCardNo += key;
        return;
    }
    QLineEdit* target = toLast ? EDT_BARCODETO : EDT_BARCODE;
    target->setText(psCardNo);
    // Emptied before processEvents(), which can deliver the first keys of the next scan.
    psCardNo.clear();
    QCoreApplication::processEvents();
    // A scan into EDT_BARCODETO confirms too, provided there is a first barcode. With the focus in
    // that field, the setText() above has by then run EDT_BARCODETOChange.
    if (!EDT_BARCODE->text().isEmpty())
        BTN_CONFIRMClick();
}

// How many more certificates of this amount the bill leaves open: 5 sold and 3 listed give 2.
int TF602_GIFTCARDDELIVERY::Room(int amount)
{
    return GC::SoldOf(DM->vtb_DTL, amount) - GC::ListedOf(DM->VTB_F4400, amount);
}

void TF602_GIFTCARDDELIVERY::ShowSum()
{
    // One factor is widened before the multiplication: 500,000 x 5,000 = 2,500,000,000 is beyond a
    // 32-bit int.
    edt_sum_amt->setText(IntCmStr(Currency(qint64(Number(EDT_AMT)) * Number(EDT_MESU))));
}

void TF602_GIFTCARDDELIVERY::BTN_CONFIRMClick()
{
    TVirtualTable& list = DM->VTB_F4400;
    try {
        const QString first = EDT_BARCODE->text().left(12);
        // A text that is not a barcode and a barcode without a face amount both end as 0, so the
        // one refusal below serves both.
        const int amount = GC::IsBarcode(first) ? GC::FaceAmount(first) : 0;
        EDT_AMT->setText(QString::number(amount));
        if (amount == 0) {
            PosDialog(QStringLiteral("해당 상품권 정보가 정확하지 않습니다.본사 연락바랍니다."), dtInfo, 2000);
            return;
        }
        if (Number(EDT_MESU) <= 0)
            EDT_MESU->setText(QStringLiteral("1"));
        const int count = Number(EDT_MESU);
        int fresh = 0;
        // Counts the barcodes of the run that are not listed yet. With 5 sold and 3 listed, Room
        // is 2: a run of 4 with 2 of them listed has fresh = 2 and passes, while one with a single
        // listed barcode has fresh = 3 and is refused. Offsets for which Advance gives no barcode
        // are not counted.
        for (int i = 0; i < count; ++i)
            if (const auto barcode = GC::Advance(first, i); barcode && !list.Locate(QStringLiteral("TIBAR"), *barcode))
                ++fresh;
        if (fresh > Room(amount)) {
            PosDialog(QStringLiteral("판매한 상품권 매수보다 많습니다. 매수를 확인하여 주십시오."), dtInfo, 2000);
            return;
        }
        GC::Append(list, first, count, amount, Clock().now().date());
        // Shows the barcode of the row the list stands on after Append. ShowSum follows once
        // EDT_AMT and EDT_MESU hold their final values, because it multiplies those two texts.
        EDT_BARCODETO->setText(list.IsEmpty() ? QString() : list.FieldByName(QStringLiteral("TIBAR")).AsString());
        ShowSum();
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF602_GIFTCARDDELIVERY.BTN_CONFIRMClick Error:") + QString::fromUtf8(e.what()));
    }
}

// Runs on each change made in the field but builds a range only at 12 characters; at any other
// length it just refreshes the sum.
void TF602_GIFTCARDDELIVERY::EDT_BARCODETOChange()
{
    const QString last = EDT_BARCODETO->text();
    if (last.size() == 12) {
        try {
            const QString first = EDT_BARCODE->text().left(12);
            // An unusable first barcode leaves the earlier amount standing in EDT_AMT, and that
            // amount is used below.
            if (GC::IsBarcode(first))
                if (const int amount = GC::FaceAmount(first); amount > 0)
                    EDT_AMT->setText(QString::number(amount));
            const qint64 count = GC::CountBetween(first, last);
            const int amount = Number(EDT_AMT);
            TVirtualTable& list = DM->VTB_F4400;
            // Compared with the whole number sold and not with Room, because the list is emptied
            // below: with 5 sold and 3 listed, a range of 4 is accepted although Room is 2. The
            // check comes before EmptyTable(), so a refusal leaves the list as it was.
            if (count > GC::SoldOf(DM->vtb_DTL, amount)) {
                PosDialog(QStringLiteral("판매한 상품권 매수보다 많습니다. 매수를 확인하여 주십시오."), dtInfo, 2000);
                return;
            }
            EDT_MESU->setText(QString::number(count));
            list.EmptyTable();
            // A count of 0 or less, or an amount of 0, leaves the list empty.
            if (count > 0 && amount > 0)
                GC::Append(list, first, int(count), amount, Clock().now().date());
        } catch (const std::exception& e) {
            UpdateLog(QStringLiteral("TF602_GIFTCARDDELIVERY.EDT_BARCODETOChange Error:") + QString::fromUtf8(e.what()));
        }
    }
    ShowSum();
}

// Each refusal returns without done(), so the window stays open with its list and can be
// corrected. On mrOk the rows stay in VTB_F4400, where the caller can read them.
void TF602_GIFTCARDDELIVERY::Ok()
{
    TVirtualTable& list = DM->VTB_F4400;
    if (!list.Active() || list.IsEmpty()) {
        PosDialog(QStringLiteral("상품권바코드를 입력바랍니다."), dtInfo, 2000);
        return;
    }
    const QString mismatch = GC::MismatchWithBill(DM->vtb_DTL, list);
    if (!mismatch.isEmpty()) {
        PosDialog(mismatch, dtInfo, 2000);
        return;
    }
    try {
        for (list.First(); !list.Eof(); list.Next()) {
            const QString barcode = list.FieldByName(QStringLiteral("TIBAR")).AsString();
            // Returning from inside the loop leaves the list on the certificate that the message
            // names.
            if (GC::IsIssued(barcode)) {
                PosDialog(barcode + QStringLiteral(" 바코드는 이미 출고된 상품권입니다. 상품수불부에서 확인바랍니다."), dtInfo,
                          2000);
                return;
            }
        }
    } catch (const std::exception& e) {
        // Unchecked certificates are not handed out.
        UpdateLog(QStringLiteral("TF602_GIFTCARDDELIVERY.Ok Error:") + QString::fromUtf8(e.what()));
        PosDialog(QStringLiteral("상품권 출고 내역을 확인할 수 없습니다. 잠시 후 다시 시도하여 주십시오."), dtInfo, 2000);
        return;
    }
    done(mrOk);
}

void TF602_GIFTCARDDELIVERY::TavroImgBtnMouseUp(int tag, const QString& caption)
{
    UpdateLog(kLog + caption);
    // EditKey takes the digits and 503 to 505; it returns false for 501 and 502, which are handled
    // below. Key 502 empties the list without asking, unlike TavroTrnBtn3Click.
    if (PaymentWindow::EditKey(edt_Curr, tag))
        return;
    if (tag == 501) {
        Ok();
    } else if (tag == 502) {
        DM->VTB_F4400.EmptyTable();
        done(mrCancel);
    }
}

void TF602_GIFTCARDDELIVERY::TavroTrnBtn3Click()
{
    UpdateLog(kLog + TavroTrnBtn3->text());
    TVirtualTable& list = DM->VTB_F4400;
    // The question comes up only when there are rows. An answer other than mrYes keeps them, and
    // the window closes with mrCancel in either case.
    if (list.Active() && !list.IsEmpty()
        && PosDialog(QStringLiteral("상품권처리 내역이 ") + QString::number(list.RecordCount())
                         + QStringLiteral(" 건 존재합니다. 삭제하시겠읍니까?"),
                     dtYesNo, 0)
               == mrYes)
        list.EmptyTable();
    done(mrCancel);
}
