// Vouchers paid on the sale screen (the voucher edit, the voucher panel's
// buttons and the "+"/"-" keys that count the chosen voucher row up and down)
// and the certificate checks of the payment commands.
#include "screens/sale/u601_Sale.h"

#include "config/IniFile.h"
#include "config/MyConfig.h"
#include "controls/TavroImgBtn.h"
#include "engine/BillTotals.h"
#include "engine/uKV_DataModule.h"
#include "payment/CardText.h"
#include "platform/Log.h"
#include "platform/RowSet.h"
#include "platform/SystemClock.h"
#include "platform/TextHelpers.h"
#include "screens/sale/SaleVouchers.h"
#include "platform/PosDialog.h"
#include "controls/ModalSeam.h"
#include "shell/ui/StartUpWindows.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <exception>
#include <utility>

namespace {

const QString kIssuedCertificate = QStringLiteral("GP_SELECT_F4400_POS_GIFTCARDDELIVERY");
const QString kSalesWindows = QStringLiteral("GP_SELECT_F0180_POS_SALESWINDOW");

// One voucher more (qty 1) or less (qty -1) on the bill, counted in its totals.
// A voucher row keeps its count: the last one taken back removes the row.
bool BookVoucher(const QString& type, const QString& name, int amount, int qty)
{
    const QString none;
    return DM->UpsertSST(type, QStringLiteral("1"), none, name, none, none, none, none, none, none, none, none,
                         gConfig.CnUserID, name, Currency(amount), Currency(), 0, qty, 0, 0, 0, amount, 0, true, false);
}

// No change is given on a voucher: one that leaves the bill overpaid by more
// than its value (nothing was left to pay) goes back at once, and the staff
// are told why. The money kept counts, never the change handed back.
bool GiveBackOverpay(const QString& type, const QString& name, int amount)
{
    const Currency over = NetReceived(*DM) - AmountDue(*DM);
    if (over <= Currency(amount))
        return true;
    const bool givenBack = BookVoucher(type, name, amount, -1);
    PosDialog(QStringLiteral("결제할 금액이 남아 있지 않아 상품권을 받을 수 없습니다."), dtInfo, 2000);
    return givenBack;
}

bool OnBill(const QString& barcode)
{
    TVirtualTable& rows = DM->vtb_SST;
    if (!rows.Active())
        return false;
    for (int n = 1; n <= rows.RecordCount(); ++n)
        if (rows.RecordView(n).AsString(QStringLiteral("BARCODE")) == barcode)
            return true;
    return false;
}

// The head office when the terminal works with it, else the local twin.
TRowSet IssuedCertificate(const QString& barcode)
{
    if (DM->UseHeadOffice())
        return DM->ServerProc(kIssuedCertificate, {Param(QStringLiteral("A_CMCD"), gConfig.CompanyCode),
                                                   Param(QStringLiteral("A_BARCODE"), barcode)});
    return DM->LocalProc(kIssuedCertificate + QStringLiteral("_local"),
                         {Param(QStringLiteral("@A_CMCD"), gConfig.CompanyCode),
                          Param(QStringLiteral("@a_barcode"), barcode)});
}

// Whether the company sells certificates through sales windows: asked of the
// head office, and of the local copy when the head office can't answer.
bool HasSalesWindow()
{
    const TProcParams params{Param(QStringLiteral("A_CMCD"), gConfig.CompanyCode)};
    if (DM->UseHeadOffice()) {
        try {
            return !DM->ServerProc(kSalesWindows, params).IsEmpty();
        } catch (const std::exception& e) {
            UpdateLog(QStringLiteral("TF601_Sale.lf_Check_GiftCard Error:") + QString::fromUtf8(e.what()));
        }
    }
    return !DM->LocalProc(kSalesWindows + QStringLiteral("_local"), params).IsEmpty();
}

} // namespace

bool TF601_Sale::edt_CashBarCodeKeyPress(QKeyEvent* key)
{
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) {
        const QString text = key->text();
        if (text == u";" || text == u"?")
            return true;   // a reader's sentinel is no part of the code
        if (key->key() == Qt::Key_Backspace)
            psCardNoTmp.chop(1);
        else if (text.size() == 1 && text.front().isPrint())
            psCardNoTmp += text;
        return false;
    }
    if (edt_Point && StrCmInt(edt_Point->text()) > Currency()) {
        PosDialog(QStringLiteral("상품권 먼저 사용후 포인트를 사용 하세요..."), dtInfo, 2000);
        WipeText(psCardNoTmp);   // the refused code does not run into the next one
        edt_CashBarCode->clear();
        return true;
    }
    WipeText(psCardNo);
    psCardNo = psCardNoTmp;
    WipeText(psCardNoTmp);
    {
        const QSignalBlocker quiet(edt_CashBarCode);
        edt_CashBarCode->clear();
    }
    // A whole code ended by Enter is looked up whatever it begins with (a
    // certificate the store issued may have any number); only the rest of a
    // scan already booked as it was typed is dropped.
    const bool rest = std::exchange(voucherTakenAsTyped_, false);
    if (!rest && !psCardNo.trimmed().isEmpty())
      lf_process_voucher();
    psCardNo.clear();
    return true;
}

void TF601_Sale::lf_process_voucher()
{
    const QString code = psCardNo;
    auto refuse = [this](const QString& message) {
        if (!message.isEmpty())
            PosDialog(message, dtInfo, 2000);
        if (edt_CashBarCode)
            edt_CashBarCode->clear();
        psCardNo.clear();
    };
    const auto fixed = SaleVouchers::MatchFixed(code, SaleVouchers::FixedVouchers(gIniFile));
    if (fixed) {
        pi_amount = fixed->amount;
        ps_voucher_name = fixed->name;
    } else {
        const QString barcode = code.left(12);
        TRowSet found;
        try {
            found = IssuedCertificate(barcode);
        } catch (const std::exception& e) {
            UpdateLog(QStringLiteral("TF601_Sale.lf_process_voucher Error:") + QString::fromUtf8(e.what()));
            refuse(QStringLiteral("상품권을 조회하지 못했습니다. 잠시 후 다시 시도해 주세요."));
            return;
        }
        if (found.IsEmpty()) {
            refuse(QStringLiteral("사용할 수 없는 상품권/쿠폰입니다.(예: 반품/환불처리된 건)"));
            return;
        }
        if (OnBill(barcode)) {
            refuse(QString());
            return;
        }
        const QString today = Clock().now().toString(QStringLiteral("yyyyMMdd"));
        if (code.startsWith(u'6')
            && !SaleVouchers::InPeriod(today, found.FieldByName(QStringLiteral("TISTDT")).AsString(),
                                       found.FieldByName(QStringLiteral("TIEDDT")).AsString())) {
            refuse(QStringLiteral("사용할 수 없는 기간 입니다 "));
            return;
        }
        if (found.FieldByName(QStringLiteral("TIEDFL")).AsInteger() != 0) {
            refuse(QStringLiteral("이미 사용한 상품권/쿠폰입니다."));
            return;
        }
        pi_amount = int(found.FieldByName(QStringLiteral("tiamt")).AsCurrency().wholeWon());
        ps_voucher_name = found.FieldByName(QStringLiteral("tibar")).AsString();
    }
    const QString type = code.startsWith(u'6') ? QStringLiteral("010") : QStringLiteral("007");
    if (BookVoucher(type, ps_voucher_name, pi_amount, 1))
        GiveBackOverpay(type, ps_voucher_name, pi_amount);
    lf_recompute_complex();
    psCardNo.clear();
}

int TF601_Sale::lf_Check_GiftCard()
{
    QStringList codes;
    TVirtualTable& lines = DM->vtb_DTL;
    if (lines.Active())
        for (int n = 1; n <= lines.RecordCount(); ++n)
            codes << lines.RecordView(n).AsString(QStringLiteral("ITEM_CODE"));
    const int mix = SaleVouchers::CertificateMix(codes);
    if (mix != 2)
        return mix;
    try {
        return HasSalesWindow() ? 2 : 1;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF601_Sale.lf_Check_GiftCard Error:") + QString::fromUtf8(e.what()));
        return 1;
    }
}

bool TF601_Sale::GiftCertificatesStop()
{
    const int mix = lf_Check_GiftCard();
    if (mix == 9) {
        PosDialog(QStringLiteral("상품권과 일반제품을 함께 판매할 수 없습니다."), dtInfo, 2000);
        return true;
    }
    if (mix != 2 || (DM->VTB_F4400.Active() && !DM->VTB_F4400.IsEmpty()))
        return false;
    TF602_GIFTCARDDELIVERY issue(this);
    issue.lb_name->setText(lb_CustName->text());
    ShowModal(&issue);
    DM->vtb_MST.Edit();
    DM->vtb_MST.FieldByName(QStringLiteral("SALETYPE")).SetAsString(QStringLiteral("023"));
    DM->vtb_MST.Post();
    return true;
}

void TF601_Sale::btn_TK15Click(TTouchControl* Sender)
{
    auto* button = static_cast<TTouchButton*>(Sender);
    if (button->Tag == 0)
        return;   // a blank voucher button
    BookVoucher(QStringLiteral("007"), button->property("HelpKeyword").toString(), button->Tag, 1);
    if (edt_Point)
        edt_MoneyChange(edt_Point);
    lf_recompute_complex();   // the settled and remaining amounts count the new voucher
    UpdateLog(QStringLiteral("F601_Sale:") + button->Caption());
}

TF601_Sale::TRun TF601_Sale::VoucherCountKey(int tag)
{
    TVirtualTable& rows = DM->vtb_SST;
    if (!rows.Active() || rows.IsEmpty() || rows.FieldByName(QStringLiteral("TYPE")).AsString() != u"007")
        return TRun::Done;
    const QString code = rows.FieldByName(QStringLiteral("CARD_NO")).AsString();
    const int face = int(rows.FieldByName(QStringLiteral("PRICE")).AsCurrency().wholeWon());
    // Only a voucher booked by its code or button is counted by its code and
    // face value; one of a discount pattern counts in the pattern, and a
    // booking by another key would add a row of its own.
    if (rows.FieldByName(QStringLiteral("BARCODE")).AsString() != code
        || rows.FieldByName(QStringLiteral("PTNSEQ")).AsInteger() != face || face <= 0) {
        PosDialog(QStringLiteral("이 상품권은 수량을 바꿀 수 없습니다."), dtOK, 2000);
        return TRun::Stopped;
    }
    // A numbered certificate is one of its kind: a second one has a number
    // of its own and is read by its barcode.
    if (tag == 568 && SaleVouchers::IsVoucherCode(code, {})) {
        PosDialog(QStringLiteral("번호가 있는 상품권은 한 장씩 바코드로 받아 주세요."), dtOK, 2000);
        return TRun::Stopped;
    }
    const QString type = QStringLiteral("007");
    const bool booked = tag == 568 ? BookVoucher(type, code, face, 1) && GiveBackOverpay(type, code, face)
                                   : BookVoucher(type, code, face, -1);
    lf_recompute_complex();
    if (!booked) {
        PosDialog(QStringLiteral("상품권 수량을 바꾸지 못했습니다. 다시 시도해 주세요."), dtOK, 2000);
        return TRun::Stopped;
    }
    return TRun::Done;
}
