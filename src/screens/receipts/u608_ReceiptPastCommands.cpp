// The past-sale commands that hand a returned sale on: order conversion
// (702, back to its table as an open order), recalculation (703, to the sale
// screen to be charged again), the cash receipt for a past sale (705) and
// OK Cashbag points earned later for a sale paid without them (708).
#include "screens/receipts/u608_Receipt.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "payment/ui/u607_OKCash.h"
#include "platform/Log.h"
#include "platform/RowSet.h"
#include "platform/SystemClock.h"
#include "platform/TextHelpers.h"
#include "records/PastSaleBill.h"
#include "screens/sale/SaleFlags.h"
#include "screens/sale/u601_Sale.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "controls/ModalSeam.h"
#include "staff/ui/u403_keyboard.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QStackedWidget>

namespace {

using R = TDM::TPastSaleRole;

TVirtualTable& List() { return DM->PastSaleSet(R::Mst); }
QString Sale(const char* field)
{
    TVirtualTable& list = List();
    return list.Active() && !list.IsEmpty() ? list.FieldByName(QLatin1String(field)).AsString() : QString();
}
int SaleInt(const char* field) { return Sale(field).toInt(); }

void CloseKeyboard()
{
    if (F403_keyboard && F403_keyboard->isVisible())
        F403_keyboard->close();
}

struct TRightHeld {
    ~TRightHeld() { DM->UnCheckLogin(); }
};

void CheckCardWarning()
{
    if (SaleInt("checkcard") == 1 && Sale("SHDATE") != Clock().now().toString(QStringLiteral("yyyyMMdd")))
        PosDialog(QStringLiteral("비씨체크카드는 당일에 한해서만 반품이 가능합니다."), dtOK, 2000);
}

QString Question(const char* tail)
{
    return QStringLiteral("매출번호 : ") + Sale("SHNUMB") + QStringLiteral(", 결제금액 : ")
         + IntCmStr(Currency(SaleInt("TOT_MECHUL"))) + QString::fromUtf8(tail);
}

// True when the open order of that table holds items.
bool TableInUse(int floor, int table)
{
    const TRowSet rows = DM->LocalQuery(
        QStringLiteral("SELECT ITMCNT FROM TBLMST WHERE FL_NO = :A_FL AND TBL_NO = :A_TBL"),
        {Param(QStringLiteral("A_FL"), floor), Param(QStringLiteral("A_TBL"), table)});
    return !rows.IsEmpty() && rows.FieldByName(QStringLiteral("ITMCNT")).AsInteger() > 0;
}

// The bill no longer names the stored sale it came from.
void ForgetStoredKey()
{
    TVirtualTable& mst = DM->vtb_MST;
    mst.Edit();
    mst.FieldByName("RT_ON").SetAsBoolean(false);
    for (const char* field : {"OG_CMCD", "OG_BUUT", "OG_POID", "OG_DATE"})
        mst.FieldByName(QLatin1String(field)).SetAsString(QString());
    mst.FieldByName("OG_NUMB").SetAsInteger(0);
    mst.Post();
    for (TVirtualTable* t : {&DM->vtb_SST, &DM->vtb_DCM, &DM->VTB_F4400})
        if (t->Active())
            t->EmptyTable();
}

void SaleScreenPage(int page)
{
    if (F601_Sale)
        F601_Sale->pgc_SaleMenu->setCurrentIndex(page);
}

void FindMemberAgain()
{
    const QString member = DM->vtb_MST.FieldByName("MBR_PK").AsString();
    if (member.isEmpty())
        return;
    DM->FindCustomer(member, 3);
    DM->SelectCustomer(member);
}

} // namespace

void TF608_Receipt::OrderConvertCommand(const QString& caption)
{
    CloseKeyboard();
    if (!PastSaleRight())
        return;
    const TRightHeld right;
    const QString type = Sale("SHPNTY");
    if (!ListHasRows()) {
        Refuse(QStringLiteral("주문변환 할 내역이 없습니다."));
        return;
    }
    if (SaleInt("RETRUNED") >= 0) {
        Refuse(QStringLiteral("이미 반품된 영수증 입니다."));
        return;
    }
    if (SaleInt("TOT_MECHUL") < 0) {
        Refuse(QStringLiteral("반품 영수증은 주문변환 할 수 없습니다."));
        return;
    }
    if (type == u"002") {
        Refuse(QStringLiteral("선수금은 주문변환 할 수 없습니다."));
        return;
    }
    if (type == u"006" || type == u"011") {
        Refuse(QStringLiteral("주문 영수증 취소나 주문 수정은 판매창 주문 메뉴를 이용해주세요."));
        return;
    }
    CheckCardWarning();
    const int floor = SaleInt("SHFLR");
    const int table = SaleInt("SHTANB");
    if (TableInUse(floor, table)) {
        Refuse(QStringLiteral("복원하려는 테이블(%1-%2)에 주문 내역이 있어서 주문변환할 수 없습니다.").arg(floor).arg(table));
        return;
    }
    if (PosDialog(Question(" 결제건을 반품하고 기존 테이블로 이동하겠습니까?"), dtYesNo) != mrYes)
        return;
    if (!RestoreAndCancel(QStringLiteral("결제 취소가 실패했습니다.("), 3000))
        return;
    gb_recompute = true;
    TVirtualTable& mst = DM->vtb_MST;
    mst.Edit();
    mst.FieldByName("PTSUM").SetAsCurrency(Currency(SaleInt("SHJPOI")));
    mst.FieldByName("FL_NO").SetAsInteger(floor);
    mst.FieldByName("TBL_NO").SetAsInteger(table);
    mst.FieldByName("OG_CMCD").SetAsString(QString());
    mst.Post();
    // Converted without a stored return, the sale would count twice.
    if (!lf_process_return()) {
        StoreFailed();
        gb_recompute = false;
        SearChRcpt();
        return;
    }
    ReloadAfterReturn();
    ForgetStoredKey();
    FindMemberAgain();
    DM->RefreshVTBS();
    // Closing the round saves the bill as the table's open order and empties it.
    DM->CloseSales();
    DM->cds_FindCust.reset();
    SearChRcpt();
    PosDialog(QStringLiteral("주문변환 처리가 완료되었습니다."), dtInfo, 1500);
    gb_recompute = false;
    LogPress(caption);
    done(1);
}

void TF608_Receipt::RecomputeCommand(const QString& caption)
{
    CloseKeyboard();
    const QString kind = Sale("CMMT");
    if ((kind == u"카드" || kind == u"영수") && !gConfig.CnChkSerIn) {
        Refuse(QStringLiteral("인터넷 또는 서버장애로 작업할수 없습니다. "));
        return;
    }
    if (!PastSaleRight())
        return;
    const TRightHeld right;
    const QString type = Sale("SHPNTY");
    if (!ListHasRows()) {
        Refuse(QStringLiteral("재계산 할 내역이 없습니다."));
        return;
    }
    if (SaleInt("RETRUNED") >= 0) {
        Refuse(QStringLiteral("이미 반품된 영수증 입니다."));
        return;
    }
    if (SaleInt("TOT_MECHUL") < 0) {
        Refuse(QStringLiteral("반품 영수증은 재계산 할 수 없습니다."));
        return;
    }
    if (type == u"002") {
        Refuse(QStringLiteral("선수금은 재계산 할 수 없습니다."));
        return;
    }
    if (DM->vtb_MST.FieldByName("ITMCNT").AsInteger() > 0) {
        Refuse(QStringLiteral("판매창에 주문 내역이 있어서 주문변환할 수 없습니다."));
        return;
    }
    if (type == u"006" || type == u"011") {
        Refuse(QStringLiteral("주문 영수증 취소나 주문 수정은 판매창 주문 메뉴를 이용해주세요."));
        return;
    }
    CheckCardWarning();
    if (RefusedForUsedCertificate())
        return;
    if (PosDialog(Question(" 결제건을 반품하고 판매창으로 이동하겠습니까?"), dtYesNo) != mrYes)
        return;
    if (!RestoreAndCancel(QStringLiteral("결제 취소가 실패했습니다.("), 3000))
        return;
    // Raised only once the sale is really returned; lowered by the sale
    // screen when it stores the sale again.
    gb_recompute = true;
    const int floor = SaleInt("SHFLR");
    const int table = SaleInt("SHTANB");
    const bool cash = SaleInt("CH1") + SaleInt("CH2") >= 1;
    TVirtualTable& mst = DM->vtb_MST;
    mst.Edit();
    mst.FieldByName("PTSUM").SetAsCurrency(Currency(SaleInt("SHJPOI")));
    mst.Post();
    if (!lf_process_return()) {
        StoreFailed();
        gb_recompute = false;
        SearChRcpt();
        return;
    }
    ReloadAfterReturn();
    // A counter terminal charges it at its own counter; a bill whose table
    // now holds another order goes there too, never over that order.
    mst.Edit();
    if (gConfig.PosMode == u'0' || gConfig.PosMode == u'1' || TableInUse(floor, table)) {
        mst.FieldByName("FL_NO").SetAsInteger(0);
        mst.FieldByName("TBL_NO").SetAsInteger(gConfig.PosID.toInt());
    }
    mst.Post();
    ForgetStoredKey();
    FindMemberAgain();
    DM->RefreshVTBS();
    DM->cds_FindCust.reset();
    PosDialog(QStringLiteral("재계산처리가 완료되었습니다."), dtInfo, 1500);
    if (gConfig.PosMode == u'2' || gConfig.PosMode == u'3') {
        // The café till charges it on the card page; no earlier hand-over
        // word may send the sale screen elsewhere.
        DM->ps_kyty.clear();
        SaleScreenPage(3);
    }
    if (cash)
        DM->OpenCashBox();
    LogPress(caption);
    done(10);
}

void TF608_Receipt::CashBillCommand()
{
    if (Sale("CMMT") == u"현금" && !DM->GetIntyn()) {
        Refuse(QStringLiteral("인터넷 또는 서버장애로  작업할수 없습니다. "));
        return;
    }
    if (gConfig.PtMode == u'1' && gConfig.PtStoreCash != gConfig.cashbillrt) {
        PosDialog(QStringLiteral("현금과 현금영수증 적립금이 다르므로\r[재계산]으로 현금영수증으로\r계산하시기 바랍니다."), dtOK,
                  3000);
        return;
    }
    if (!ListHasRows())
        return;
    if (SaleInt("RETRUNED") >= 0) {
        Refuse(QStringLiteral("반품된 영수증은 현금영수증 처리를 할 수 없습니다."));
        return;
    }
    if (SaleInt("TOT_MECHUL") < 0) {
        Refuse(QStringLiteral("반품 영수증은 현금영수증 처리를 할 수 없습니다."));
        return;
    }
    if (DM->IsSaleItemData(0) && DM->vtb_DTL.Active() && !DM->vtb_DTL.IsEmpty()) {
        Refuse(QStringLiteral("판매창에 등록된 메뉴가 있으면 현금영수증 처리를 할 수 없습니다."));
        return;
    }
    try {
        if (DM->vtb_SST.Active())
            DM->vtb_SST.EmptyTable();
        CashBillSst(*DM);
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.CashBillSst Error:") + QString::fromUtf8(e.what()));
    }
    DM->RefreshVTBS();
    if (!DM->vtb_SST.Active() || DM->vtb_SST.IsEmpty()) {
        PosDialog(QStringLiteral("현금영수증을 신청할 내역이 없습니다."), dtInfo, 2000);
        DM->ItemClear(false, false);
        return;
    }
    TVirtualTable& mst = DM->vtb_MST;
    const Currency received = mst.FieldByName("RECVAMT").AsCurrency();
    const TNetVat split = StoredSaleSplit(received.wholeWon(), SaleInt("SHAMT"), SaleInt("SHGAMT"), SaleInt("SHTAX"));
    mst.Edit();
    mst.FieldByName("FL_NO").SetAsInteger(103);
    mst.FieldByName("TBL_NO").SetAsInteger(gConfig.PosID.toInt());
    mst.FieldByName("SLAMT").SetAsCurrency(received);
    mst.FieldByName("TTAMT").SetAsCurrency(Currency(split.net));
    mst.FieldByName("VTAMT").SetAsCurrency(Currency(split.vat));
    mst.FieldByName("RCVAMT2").SetAsCurrency(received);
    mst.FieldByName("BILL_AMT").SetAsCurrency(received);
    mst.FieldByName("OG_CMCD").SetAsString(Sale("SHCMCD"));
    mst.FieldByName("OG_BUUT").SetAsString(Sale("SHBUUT"));
    mst.FieldByName("OG_POID").SetAsString(Sale("SHPOID"));
    mst.FieldByName("OG_DATE").SetAsString(Sale("SHDATE"));
    mst.FieldByName("OG_NUMB").SetAsInteger(SaleInt("SHNUMB"));
    mst.FieldByName("PTONSUM").SetAsCurrency(Currency());
    mst.FieldByName("SALE_NO").SetAsString(Sale("SHYBAR"));
    mst.Post();
    gbCashBill = true;
    if (gConfig.PosMode == u'2' || gConfig.PosMode == u'3' || gConfig.PosMode == u'4') {
        DM->ps_kyty = QStringLiteral("cash");
        SaleScreenPage(2);
        done(10);
    } else {
        done(6);
    }
}

bool TF608_Receipt::PrintStoredSale(const QString& date, const QString& barcode)
{
    edt_ScrDate->setDate(QDate::fromString(date, QStringLiteral("yyyyMMdd")));
    CMB_TIME->setCurrentIndex(0);
    edt_CustName->clear();
    OpenSaleList();
    if (barcode.isEmpty() || !List().Active() || !List().Locate(QStringLiteral("SHYBAR"), barcode)) {
        UpdateLog(QStringLiteral("TF608_Receipt: 영수증 %1 을 목록에서 찾지 못해 출력하지 않았습니다.").arg(barcode));
        return false;
    }
    LoadDetails(true);
    PrintReceipt(0, false);
    return PrintReceipt(1, false);
}

void TF608_Receipt::LaterPointsCommand(const QString& caption)
{
    if (!ListHasRows())
        return;
    if (SaleInt("RETRUNED") >= 0) {
        Refuse(QStringLiteral("반품된 영수증은 적립할 수 없습니다."));
        return;
    }
    if (SaleInt("TOT_MECHUL") < 0) {
        Refuse(QStringLiteral("반품 영수증은 적립할 수 없습니다."));
        return;
    }
    if (DM->IsSaleItemData(0)) {
        Refuse(QStringLiteral("판매창에 등록된 메뉴가 있으면 OK캐쉬백 포인트 적립을 할 수 없습니다."));
        return;
    }
    if (SaleInt("CH9") != 0 || SaleInt("CH8") != 0) {
        Refuse(QStringLiteral("이미 적립 된 영수증입니다."));
        return;
    }
    TF607_OKCash points(this);
    points.pbCashMode = Sale("CMMT") == u"현금";
    const Currency amount(SaleInt("SHAMT"));
    points.edt_Amount->setText(IntCmStr(amount));
    points.edt_Balance->setText(IntCmStr(amount));

    // The bill stands for the stored sale while the points are earned; its
    // amounts are the sale's (the empty bill has received nothing).
    const int terminal = gConfig.PosID.toInt();
    const TNetVat split = StoredSaleSplit(amount.wholeWon(), SaleInt("SHAMT"), SaleInt("SHGAMT"), SaleInt("SHTAX"));
    TVirtualTable& mst = DM->vtb_MST;
    mst.Edit();
    mst.FieldByName("FL_NO").SetAsInteger(104);
    mst.FieldByName("TBL_NO").SetAsInteger(terminal);
    mst.FieldByName("SLAMT").SetAsCurrency(amount);
    mst.FieldByName("TTAMT").SetAsCurrency(Currency(split.net));
    mst.FieldByName("VTAMT").SetAsCurrency(Currency(split.vat));
    mst.FieldByName("BILL_AMT").SetAsCurrency(amount);
    mst.FieldByName("OG_CMCD").SetAsString(gConfig.CompanyCode);
    mst.FieldByName("OG_BUUT").SetAsString(gConfig.StoreCode);
    mst.FieldByName("OG_POID").SetAsString(gConfig.PosID);
    mst.FieldByName("OG_DATE").SetAsString(Sale("SHDATE"));
    mst.FieldByName("OG_NUMB").SetAsInteger(SaleInt("SHNUMB"));
    mst.Post();

    const int result = ShowModal(&points);
    if ((result == mrOk || result == mrYes) && !DM->UpStoreSST(gConfig.CnUserID)) {
        // Points earned but not kept with the sale: the earning is taken back.
        QString message;
        const bool cancelled = DM->CancelOkSst(message);
        PosDialog(cancelled ? QStringLiteral("적립 내역을 저장하지 못해 OK캐쉬백 적립을 취소했습니다.")
                            : QStringLiteral("적립 내역을 저장하지 못했고 적립 취소도 실패했습니다. 본사에 연락바랍니다."),
                  dtOK, 3000);
    }
    DM->ItemClear(false, false);
    // Only this command's own rows are dropped from the open orders: the
    // emptied header names another table.
    DM->DelTableSst(104, terminal);
    LogPress(caption);
}
