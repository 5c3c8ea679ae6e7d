// The return of a past sale (707): the checks, the sale restored into the
// bill, its approvals cancelled, the return stored, the drawer, the return
// receipt, and the steps the order conversion and recalculation share.
#include "screens/receipts/u608_Receipt.h"

#include "config/MyConfig.h"
#include "controls/TavroImgBtn.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/SystemClock.h"
#include "platform/TextHelpers.h"
#include "records/ReturnState.h"
#include "records/SaleRestore.h"
#include "records/SaleReturn.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "staff/ui/u403_keyboard.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

namespace {

using R = TDM::TPastSaleRole;

// Offline, a sale the head office holds already may have been returned there
// since: the staff are told so, and only a manager lets the cash go out.
bool ManagerAllowsUncheckedReturn()
{
    if (PosDialog(QStringLiteral("본사로 전송된 매출입니다. 오프라인에서는 본사에서 이미 반품되었는지 확인할 수 "
                                 "없습니다.\r관리자 확인 후 반품하시겠습니까?"),
                  dtYesNo)
        != mrYes)
        return false;
    // A Yes alone is not enough: the result is whatever CheckLogin answers, so a login it turns
    // down stops the return just as a No does.
    return DM->CheckLogin(6, true);
}

TVirtualTable& List() { return DM->PastSaleSet(R::Mst); }
// Reads a field of the row the past-sale list stands on, so moving the list changes the answer. A
// closed or empty list gives an empty string, which SaleInt turns into 0; text that is no whole
// number, such as 12.5, becomes 0 there as well.
QString Sale(const char* field)
{
    TVirtualTable& list = List();
    return list.Active() && !list.IsEmpty() ? list.FieldByName(QLatin1String(field)).AsString() : QString();
}
int SaleInt(const char* field) { return Sale(field).toInt(); }

QString Today() { return Clock().now().toString(QStringLiteral("yyyyMMdd")); }

void CloseKeyboard()
{
    if (F403_keyboard && F403_keyboard->isVisible())
        F403_keyboard->close();
}

// What the network cancelled for the bill: the cancellation rows it booked
// (negative, with an approval number, not read back from the stored sale).
QString CancelledPayments()
{
    // A type missing from this map is shown by its own code, because the lookup below passes the
    // code as the default.
    static const QMap<QString, QString> kinds{{"003", "카드"}, {"002", "현금영수증"}, {"004", "계좌이체"},
                                              {"012", "포인트사용"}, {"013", "포인트적립"}, {"019", "멤버십"},
                                              {"022", "VIP"}};
    QStringList out;
    TVirtualTable& sst = DM->vtb_SST;
    if (!sst.Active())
        return {};
    for (int n = 1; n <= sst.RecordCount(); ++n) {
        const TRecordView row = sst.RecordView(n);
        if (row.AsCurrency(QStringLiteral("AMOUNT")) >= Currency() || row.AsInteger(QStringLiteral("OG_SEQ")) != 0
            || row.AsString(QStringLiteral("APPROVAL_NO")).isEmpty())
            continue;
        // The sign is turned for display: a 003 row of -12000 with approval number 123 gives 카드,
        // the amount 12000 and the number 123. All three values go into one arg call, so a percent
        // sign inside a value is not taken for a placeholder.
        out << QStringLiteral("%1 %2원(승인번호 %3)")
                   .arg(kinds.value(row.AsString(QStringLiteral("TYPE")), row.AsString(QStringLiteral("TYPE"))),
                        IntCmStr(-row.AsCurrency(QStringLiteral("AMOUNT"))),
                        row.AsString(QStringLiteral("APPROVAL_NO")));
    }
    return out.join(QStringLiteral(", "));
}

// The rights taken by a command are given up on every way out.
struct TRightHeld {
    ~TRightHeld() { DM->UnCheckLogin(); }
};

} // namespace

bool TF608_Receipt::Refuse(const QString& message)
{
    PosDialog(message, dtOK, 2000);
    return false;
}

// Stores the return of the row the list stands on, together with the cancellations
// RestoreAndCancel gathered in pCancelled, so that step must have succeeded first. On success
// piReturnNumb holds the number ReloadAfterReturn looks for; a std::exception is logged, resets it
// to 0 and answers false.
bool TF608_Receipt::lf_process_return()
{
    try {
        TPastSaleReturn r;
        r.company = Sale("SHCMCD");
        r.store = Sale("SHBUUT");
        r.pos = Sale("SHPOID");
        r.date = Sale("SHDATE");
        r.number = SaleInt("SHNUMB");
        r.user = gConfig.CnUserID;
        r.returnDate = ReturnDate();
        r.cancels = pCancelled;
        piReturnNumb = StorePastSaleReturn(*DM, r);
        return true;
    } catch (const std::exception& e) {
        piReturnNumb = 0;
        UpdateLog(QStringLiteral("TF608_Receipt.lf_process_return Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}

// Throws when the coupon list cannot answer.
bool TF608_Receipt::lf_check_giftcarduse()
{
    TVirtualTable& coupons = DM->PastSaleSet(R::Dcm);
    if (!coupons.Active())
        throw std::runtime_error("the coupon list is not open");
    for (int n = 1; n <= coupons.RecordCount(); ++n) {
        const TRecordView row = coupons.RecordView(n);
        // Both fields must be non-zero in the same row: a count of 1 with tiedfl 0 does not block
        // the return. An open list without rows answers false.
        if (row.Value(QStringLiteral("cnt_giftcard")).toInt() != 0 && row.Value(QStringLiteral("tiedfl")).toInt() != 0)
            return true;
    }
    return false;
}

// True means stop. A check that throws also answers true, after its own message, so an unanswered
// question blocks the return instead of letting it through.
bool TF608_Receipt::RefusedForUsedCertificate()
{
    try {
        if (!lf_check_giftcarduse())
            return false;
        Refuse(QStringLiteral("이미 사용한 상품권이 있기 때문에 반품할 수 없습니다. 상품권수불부 조회바랍니다."));
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF608_Receipt.lf_check_giftcarduse Error:") + QString::fromUtf8(e.what()));
        Refuse(QStringLiteral("상품권 사용 여부를 확인하지 못해 반품할 수 없습니다. 잠시 후 다시 시도해 주세요."));
        return true;
    }
}

// Loads the sale into the bill, then has its payments cancelled. On true the bill stays loaded for
// lf_process_return; on either false path the staff have been told and ItemClear has run, so the
// caller just returns.
bool TF608_Receipt::RestoreAndCancel(const QString& failurePrefix, int delay)
{
    if (!RestoreSales(*DM, Sale("SHDATE"), SaleInt("SHNUMB"))) {
        DM->ItemClear(false, false);
        PosDialog(QStringLiteral("매출 내역을 모두 불러오지 못해 작업하지 않았습니다. 다시 작업하시기 바랍니다."), dtOK,
                  3000);
        return false;
    }
    QString message;
    // Emptied first, so that cancellations from an earlier attempt are not stored with this
    // return.
    pCancelled.clear();
    if (DM->ReturnRequest(message, false, &pCancelled))
        return true;
    // The caller's prefix must end in an opening bracket, which is closed here after the message
    // from ReturnRequest.
    QString text = failurePrefix + message + QStringLiteral(")");
    // Gathered before ItemClear, because the text is built from the payment rows of the restored
    // bill.
    const QString cancelled = CancelledPayments();
    if (!cancelled.isEmpty())
        text += QStringLiteral("\r취소된 결제: ") + cancelled;
    PosDialog(text, dtOK, delay);
    if (!cancelled.isEmpty())
        UpdateLog(QStringLiteral("TF608_Receipt: 반품 전 취소된 결제 ") + Sale("SHYBAR") + QStringLiteral(" ") + cancelled);
    DM->ItemClear(false, false);
    return false;
}

// A return that could not be stored after its approvals were cancelled:
// nothing is printed or reported as done; the staff learn what the network
// has already cancelled, and so does the log.
void TF608_Receipt::StoreFailed()
{
    const QString cancelled = CancelledPayments();
    QString text = QStringLiteral("반품 내역을 저장하지 못했습니다. 반품되지 않았습니다.");
    if (!cancelled.isEmpty()) {
        text += QStringLiteral("\r이미 취소된 결제: ") + cancelled + QStringLiteral("\r관리자에게 문의하시기 바랍니다.");
        UpdateLog(QStringLiteral("TF608_Receipt: 반품 미저장, 취소된 결제 ") + Sale("SHYBAR") + QStringLiteral(" ")
                  + cancelled);
    }
    PosDialog(text, dtOK);
    DM->ItemClear(false, false);
}

void TF608_Receipt::ReloadAfterReturn()
{
    // The filters go back to the start date, the first time entry and no customer name, so that a
    // filter set to find the old sale does not hide the new return.
    edt_ScrDate->setDate(gConfig.StartDate.date());
    CMB_TIME->setCurrentIndex(0);
    edt_CustName->clear();
    OpenSaleList();
    // The receipt shown and printed is the return's own, wherever the
    // reloaded list puts it.
    if (!List().Active() || !List().Locate(QStringLiteral("SHNUMB"), piReturnNumb)) {
        // The list may stand on some other row here, so details are loaded for the screen but
        // nothing is printed.
        LoadDetails(true);
        UpdateLog(QStringLiteral("TF608_Receipt: 반품 영수증 %1 을 목록에서 찾지 못해 출력하지 않았습니다.").arg(piReturnNumb));
        return;
    }
    // Locate has moved the list to the return; the details have to follow it before printing.
    LoadDetails(true);
    PrintReceipt(0, false);
    PrintReceipt(1, false);
}

// The refusals come first, the bill is cleared only after they pass, and payments are cancelled
// only after the staff confirm. Once RestoreAndCancel has succeeded, a failure has to go through
// StoreFailed, because approvals may already be cancelled.
void TF608_Receipt::ReturnCommand(const QString& caption)
{
    CloseKeyboard();
    const QString kind = Sale("CMMT");
    if ((kind == u"카드" || kind == u"영수") && !DM->GetIntyn()) {
        Refuse(QStringLiteral("인터넷 또는 서버장애로  작업할수 없습니다. "));
        return;
    }
    if (!PastSaleRight())
        return;
    // Created only once PastSaleRight has succeeded, so the returns above do not give up a right
    // that was not taken, while those below do.
    const TRightHeld right;
    if (!ListHasRows()) {
        Refuse(QStringLiteral("반품 할 내역이 없습니다."));
        return;
    }
    // Only a negative value lets the sale through; an empty field reads as 0 and is refused too.
    if (SaleInt("RETRUNED") >= 0) {
        Refuse(QStringLiteral("이미 반품된 영수증입니다."));
        return;
    }
    const QString type = Sale("SHPNTY");
    // A total of -5000 is refused whatever its type, and type 010 whatever its total.
    if (SaleInt("TOT_MECHUL") < 0 || type == u"010") {
        Refuse(QStringLiteral("반품 영수증은 반품할 수 없습니다."));
        return;
    }
    if (type == u"002") {
        if (!PrepayWithinMonth(List().FieldByName("NALJA").AsDateTime(), Clock().now())) {
            Refuse(QStringLiteral("선입금 반품 유효기간은 발생일로부터 1달입니다. 고객찾기 환불창에서 환불하시기 바랍니다."));
            return;
        }
        if (!lf_check_FlagOfPrepayReturn(*DM, Sale("SHCMCD"), Sale("SHADNB"), Sale("SHYBAR"), SaleInt("SHAMT"))) {
            Refuse(QStringLiteral("환불하고자하는 금액이 이미 매출 발생이 되었읍니다. 고객찾기 환불창에서 환불하시기 바랍니다."));
            return;
        }
    }
    if (type == u"006" || type == u"011") {
        Refuse(QStringLiteral("주문 영수증 취소나 주문 수정은 판매창 주문 메뉴를 이용해주세요."));
        return;
    }
    // The order matters: the upload lookup runs only without the head office, and the manager is
    // asked only about a sale already uploaded.
    if (!DM->UseHeadOffice() && UploadedToHeadOffice(*DM, Sale("SHYBAR")) && !ManagerAllowsUncheckedReturn()) {
        LogPress(caption);
        return;
    }
    if (SaleInt("checkcard") == 1 && Sale("SHDATE") != Today())
        PosDialog(QStringLiteral("비씨체크카드는 당일에 한해서만 반품이 가능합니다."), dtOK, 2000);
    if (RefusedForUsedCertificate())
        return;
    DM->ItemClear(false, false);
    if (PosDialog(QStringLiteral("매출번호 : ") + Sale("SHNUMB") + QStringLiteral(", 결제금액 : ")
                      + IntCmStr(Currency(SaleInt("TOT_MECHUL"))) + QStringLiteral(" 결제건을 반품하시겠습니까?"),
                  dtYesNo)
        != mrYes) {
        LogPress(caption);
        return;
    }
    if (!RestoreAndCancel(QStringLiteral("결제 취소가 실패했습니다.다시 작업하시기 바랍니다.("), 3000))
        return;
    // Both sums come from the list row and must be posted before lf_process_return, which hands DM
    // over for storing.
    TVirtualTable& mst = DM->vtb_MST;
    mst.Edit();
    mst.FieldByName("PTSUM").SetAsCurrency(Currency(SaleInt("SHJPOI")));
    mst.FieldByName("PTNSUM").SetAsCurrency(Currency(SaleInt("SHCUAT")));
    mst.Post();
    // The returned sale decides the drawer, whatever the reload lists first.
    const bool cash = SaleInt("CH1") + SaleInt("CH2") >= 1;
    if (!lf_process_return()) {
        StoreFailed();
        SearChRcpt();
        return;
    }
    // Comes after the store, so a failed one leaves the drawer shut. CH1 0 with CH2 1 is enough to
    // open it.
    if (cash)
        DM->OpenCashBox();
    ReloadAfterReturn();
    if (DM->VTB_F4400.Active())
        DM->VTB_F4400.EmptyTable();
    DM->ItemClear(false, false);
    DM->cds_FindCust.reset();
    PosDialog(QStringLiteral("반품 처리가 완료되었습니다."), dtInfo, 500);
    SearChRcpt();
    LogPress(caption);
}
