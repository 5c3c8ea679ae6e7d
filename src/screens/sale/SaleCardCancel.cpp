// The card page's cancellation (564) of the card payment row chosen in the
// payment grid: an approved row is cancelled with the network and marked,
// a row never approved is only removed.
#include "screens/sale/u601_Sale.h"

#include "controls/TavroImgBtn.h"
#include "engine/uKV_DataModule.h"
#include "platform/SystemClock.h"
#include "screens/sale/SaleCashPage.h"
#include "platform/PosDialog.h"
#include "platform/Progress.h"

#include <QLineEdit>
#include <QPlainTextEdit>

// The answer is false when nothing was done and true once the row was removed, refused by the
// network or cancelled; the last two leave their text in mmo_Card.
bool TF601_Sale::CardCancelRow()
{
    TVirtualTable& sst = DM->vtb_SST;
    if (!sst.Active() || sst.IsEmpty())
        return false;
    if (sst.FieldByName("TYPE").AsString() != u"003") {
        PosDialog(QStringLiteral("카드 결제내역을 선택해 주세요."), dtOK, 2000);
        return false;
    }
    if (sst.FieldByName("AMOUNT").AsCurrency() < Currency()) {
        PosDialog(QStringLiteral("취소내역은 반품할 수 없습니다."), dtOK, 2000);
        return false;
    }
    const int seq = sst.FieldByName("SEQ").AsInteger();
    const QString approval = sst.FieldByName("APPROVAL_NO").AsString();
    // The whole table is searched, not just the chosen row, so an approval number with one row
    // already marked CNCLAPR is not sent to the network again.
    for (int n = 1; n <= sst.RecordCount(); ++n) {
        const TRecordView row = sst.RecordView(n);
        if (!approval.isEmpty() && row.AsString(QStringLiteral("APPROVAL_NO")) == approval
            && row.AsBoolean(QStringLiteral("CNCLAPR"))) {
            PosDialog(QStringLiteral("이미 취소된 결제 내역입니다."), dtOK, 2000);
            sst.Locate(QStringLiteral("APPROVAL_NO;CNCLAPR"), QVariantList{approval, false});
            return false;
        }
    }
    if (approval.isEmpty()) {
        DM->DelSST(seq);
        return true;
    }
    QString message;
    // The leading 1 asks for a cancellation where CardRequest passes 0 for an approval. The months
    // are padded to two digits, as in the entries of cbx_CardMonth: 3 becomes "03" and 0 becomes
    // "00".
    const bool cancelled = DM->RequestApproval(
        1, sst.FieldByName("AMOUNT").AsCurrency(), sst.FieldByName("VAT").AsCurrency(),
        sst.FieldByName("CARD_NO").AsString(), QStringLiteral("%1").arg(sst.FieldByName("DVDT").AsInteger(), 2, 10, QLatin1Char('0')),
        approval, sst.FieldByName("SSTDATE").AsString(), QString(), QString(), tib_DirSign->Down(), Clock().now(), message);
    // A refusal leaves the row unmarked, so the cancellation can be tried again.
    if (!cancelled) {
        mmo_Card->appendPlainText(message);
        return true;
    }
    mmo_Card->appendPlainText(approval + QStringLiteral(" 정상취소"));
    if (sst.Locate(QStringLiteral("SEQ"), seq)) {
        sst.Edit();
        sst.FieldByName("CNCLAPR").SetAsBoolean(true);
        sst.Post();
    }
    DM->SaveSaleSst();
    edt_CardAmt->setText(edt_SSTED->text());
    edt_CardInfo->clear();
    // Called by hand because setText raises textChanged only when the text differs.
    edt_MoneyChange(edt_CardAmt);
    lf_recompute_complex();
    Progress().Hide();
    return true;
}
