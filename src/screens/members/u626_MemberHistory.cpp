// The member's history pages: points, purchases with their lines and the
// receipt reprint, coupons with the forced use, prepayment and receivable
// movements with their slips. Every list loads, pages and prints from the
// store the terminal works with.
#include "screens/members/u626_Member.h"

#include "config/MyConfig.h"
#include "controls/TavroImgBtn.h"
#include "controls/TavroTrnBtn.h"
#include "devices/PrintSpool.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/RowSet.h"
#include "platform/SystemClock.h"
#include "receipts/MemberSlip.h"
#include "receipts/ReceiptFromBill.h"
#include "records/PastSaleByKey.h"
#include "screens/backoffice/BackOfficeTables.h"
#include "screens/receipts/u608_Receipt.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QStackedWidget>

#include <exception>
#include <memory>

namespace {

QString ErrorText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

const QStringList kPointFields{QStringLiteral("CMNAME"), QStringLiteral("SHDATE"), QStringLiteral("SHTIME"),
                               QStringLiteral("CUNAME"), QStringLiteral("SSAMT"),  QStringLiteral("SHJPOI"),
                               QStringLiteral("SHPJAN")};
// The first fields are for the list; cmcd, buut, poid, shdate, numb and shybar are the key of the
// purchase. LoadSaleDtl and ReprintPurchase read them back by name from the current row, so they
// must stay in this list.
const QStringList kSaleFields{QStringLiteral("sale_date"), QStringLiteral("buut_name"), QStringLiteral("tot_mechul"),
                              QStringLiteral("kyty_name"), QStringLiteral("SHJPOI"),    QStringLiteral("cmcd"),
                              QStringLiteral("buut"),      QStringLiteral("poid"),      QStringLiteral("shdate"),
                              QStringLiteral("numb"),      QStringLiteral("shybar")};
const QStringList kLineFields{QStringLiteral("SDSEQ"), QStringLiteral("itnb_name"), QStringLiteral("SDPRC1"),
                              QStringLiteral("SDQTY"), QStringLiteral("TOT_MECHUL")};
// From TITUNG on the list carries the coupon's own key and state rather than text to show.
// DelCoupon reads TIBUUT, TIDATE, TIHATY, TISEQ and TIEDFL from the current row.
const QStringList kCouponFields{QStringLiteral("NALJA"),   QStringLiteral("BUUT_NAME"), QStringLiteral("coupon_name"),
                                QStringLiteral("TIMESU"),  QStringLiteral("DCRATE"),    QStringLiteral("SA_NALJA"),
                                QStringLiteral("SA_BUUT_NAME"), QStringLiteral("SHAMT"), QStringLiteral("TISUNG"),
                                QStringLiteral("TIBUUT"),  QStringLiteral("TIDATE"),    QStringLiteral("TIHATY"),
                                QStringLiteral("TISEQ"),   QStringLiteral("TIEDFL")};
// PrintInfoRcpt reads the dates, the three amounts and gubun by these names when it prints the
// prepayment slip, so a change here must be made there too.
const QStringList kPrepayFields{QStringLiteral("SHDATE"), QStringLiteral("SHTIME"), QStringLiteral("CMNAME"),
                                QStringLiteral("INAMT"),  QStringLiteral("OUTAMT"), QStringLiteral("SHSJAN"),
                                QStringLiteral("gubun")};
const QStringList kStockFields{QStringLiteral("SHDATE"), QStringLiteral("SHTIME"), QStringLiteral("CMNAME"),
                               QStringLiteral("RBAMT"),  QStringLiteral("SSAMT"),  QStringLiteral("SHMJAN"),
                               QStringLiteral("CMT")};

// The head office when working online and not locally, else the local twin.
TRowSet Run(const QString& procedure, const TProcParams& params)
{
    // The choice is made anew on each call, so one list can come from the head office and the next
    // from the local store. A procedure run through here needs a local twin that takes the same
    // parameters: GP_SELECT_F4400_COUPON becomes GP_SELECT_F4400_COUPON_local.
    return DM->UseHeadOffice() ? DM->ServerProc(procedure, params)
                               : DM->LocalProc(procedure + QStringLiteral("_local"), params);
}

// The date as the procedures take it, eight digits without separators: 5 March 2024 gives
// "20240305".
QString Day(const QDateEdit* picker)
{
    return picker->date().toString(QStringLiteral("yyyyMMdd"));
}

// Reads the amount through its text. A blank field, or text that is not a whole number, counts as
// 0, so callers need no check for empty values.
qint64 Won(TVirtualTable& table, const char* field)
{
    return table.FieldByName(QString::fromLatin1(field)).AsString().trimmed().toLongLong();
}

} // namespace

// Runs no query of its own: it copies the point rows the data module already holds, taking the
// head office's or the local set by the same test as Run.
void TF626_Member::FillPointHistory()
{
    const std::shared_ptr<TRowSet>& rows = DM->UseHeadOffice() ? DM->cds_PTHist : DM->asp_PTHist;
    // Before a first point query there may be no row set at all; the list then keeps what it has.
    if (rows)
        FillTable(ds_PTHist, *rows, kPointFields);
}

// Loads the purchases by company and member alone, with no store or date range, so rows of other
// stores and days can appear. That is why each row brings its full key along. A failure is logged
// and returned as false.
bool TF626_Member::LoadSales()
{
    // Qt stacks override cursors, so this one needs exactly one restore on either way out. Without
    // the restore in the catch block the wait cursor would stay after a failed load.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        FillTable(DS_SALESTATUS, Run(QStringLiteral("GP_SELECT_F4100_CUSTOMERREPORT"),
                                     {Param(QStringLiteral("A_CMCD"), gConfig.CompanyCode),
                                      Param(QStringLiteral("A_ADNB"), BillMember())}),
                  kSaleFields);
        // With no purchases the lines of an earlier one must not stay on show. When there are
        // purchases the lines are not touched here; LoadSaleDtl fetches them for the current row.
        if (DS_SALESTATUS.IsEmpty())
            DS_DETAIL.Close();
        QApplication::restoreOverrideCursor();
        return true;
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        UpdateLog(QStringLiteral("TF626_Member.LoadSales Error:") + ErrorText(e));
        return false;
    }
}

// Loads the lines of the purchase the list's cursor stands on, so it has to run again after each
// move of that cursor, as HistoryScroll does. A closed or empty purchase list is no error and
// returns true.
bool TF626_Member::LoadSaleDtl()
{
    try {
        if (!DS_SALESTATUS.Active() || DS_SALESTATUS.IsEmpty())
            return true;
        const auto f = [this](const char* name) { return DS_SALESTATUS.FieldByName(QString::fromLatin1(name)).AsString(); };
        // Company, store and terminal come from the purchase row, not from the terminal's
        // configuration, so a sale made elsewhere finds its own lines.
        FillTable(DS_DETAIL, Run(QStringLiteral("GP_SELECT_F4101_TodayOfSales"),
                                 {Param(QStringLiteral("A_CMCD"), f("cmcd")), Param(QStringLiteral("A_BUUT"), f("buut")),
                                  Param(QStringLiteral("A_POID"), f("poid")), Param(QStringLiteral("A_DATE"), f("shdate")),
                                  Param(QStringLiteral("A_NUMB"), f("numb").toInt())}),
                  kLineFields);
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF626_Member.LoadSaleDtl Error:") + ErrorText(e));
        return false;
    }
}

// Loads the coupons of the member given by the caller. The forced use calls it again afterwards,
// so that the list shows the coupon's new state.
bool TF626_Member::lf_inquiry_coupon(const QString& aCmcd, const QString& aAdnb)
{
    try {
        FillTable(ds_coupon, Run(QStringLiteral("GP_SELECT_F4400_COUPON"),
                                 {Param(QStringLiteral("A_CMCD"), aCmcd), Param(QStringLiteral("A_BUUT"), QString()),
                                  Param(QStringLiteral("A_ADNB"), aAdnb)}),
                  kCouponFields);
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF626_Member.lf_inquiry_coupon. Error:") + ErrorText(e));
        return false;
    }
}

bool TF626_Member::LoadPrepayHistory()
{
    try {
        // Closed before the query, so that a failed load leaves no rows of an earlier member or
        // period. PrintInfoRcpt refuses a closed list and so cannot print old movements.
        ds_PrePay.Close();
        FillTable(ds_PrePay, Run(QStringLiteral("GP_SELECT_F4100_PREPAY_HISTORY"),
                                 {Param(QStringLiteral("@a_cmcd"), gConfig.CompanyCode),
                                  Param(QStringLiteral("@a_buut"), gConfig.StoreCode),
                                  Param(QStringLiteral("@a_adnb"), BillMember()),
                                  Param(QStringLiteral("@a_STDT"), Day(dtp_PrepaySt)),
                                  Param(QStringLiteral("@a_EDDT"), Day(dtp_PrepayEd))}),
                  kPrepayFields);
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF626_Member.LoadPrepayHistory Error:") + ErrorText(e));
        return false;
    }
}

// The receivable twin of LoadPrepayHistory, with its own pair of date pickers. The procedure names
// its parameters differently (@COMPCODE, @PRMKEY and so on), so the two calls cannot share one
// parameter list.
bool TF626_Member::LoadStockHistory()
{
    try {
        ds_Stock.Close();
        FillTable(ds_Stock, Run(QStringLiteral("GP_SELECT_F4100_STOCK_HISTORY"),
                                {Param(QStringLiteral("@COMPCODE"), gConfig.CompanyCode),
                                 Param(QStringLiteral("@STORECODE"), gConfig.StoreCode),
                                 Param(QStringLiteral("@PRMKEY"), BillMember()),
                                 Param(QStringLiteral("@STDT"), Day(dtp_StockSt)),
                                 Param(QStringLiteral("@EDDT"), Day(dtp_StockEd))}),
                  kStockFields);
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF626_Member.LoadStockHistory Error:") + ErrorText(e));
        return false;
    }
}

// The purchase is read back by its own key, so one of another day or
// terminal prints as it was sold.
void TF626_Member::TavroImgBtn18Click()
{
    // Without a purchase to print the press is only logged.
    if (DS_SALESTATUS.Active() && !DS_SALESTATUS.IsEmpty())
        ReprintPurchase();
    LogPress(TavroImgBtn18->Caption());
}

// Works in two steps: the past sale is opened in the data module by its key, then the receipt
// screen prints it. Nothing is printed unless the first step succeeds; a sale not found and a
// failed read each have their own message.
void TF626_Member::ReprintPurchase()
{
    const auto f = [this](const char* name) { return DS_SALESTATUS.FieldByName(QString::fromLatin1(name)).AsString(); };
    const TDM::TPastSaleKey key{f("buut"), f("poid"), f("shdate"), f("numb").toInt()};
    try {
        if (!OpenPastSaleByKey(*DM, key, f("shybar"))) {
            PosDialog(QStringLiteral("영수증을 찾지 못했습니다."), dtOK, 2000);
            return;
        }
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF626_Member.TavroImgBtn18Click Error:") + ErrorText(e));
        PosDialog(QStringLiteral("영수증을 불러오지 못했습니다."), dtOK, 2000);
        return;
    }
    // The application's receipt screen is used where there is one. Otherwise a temporary one is
    // made, and this pointer keeps it alive until PrintReceipt has returned.
    std::unique_ptr<TF608_Receipt> own;
    TF608_Receipt* receipts = F608_Receipt;
    if (!receipts) {
        own = std::make_unique<TF608_Receipt>(this);
        receipts = own.get();
    }
    receipts->PrintReceipt(1, false);
}

// Forces the use of the coupon under the list's cursor. Returns true only when the procedure and
// the coupon refresh after it have both run without an exception; the caller then reloads the
// list. The numbers 1 and 2 ending the first two messages tell a list never loaded from an empty
// one.
bool TF626_Member::DelCoupon()
{
    if (!ds_coupon.Active()) {
        PosDialog(QStringLiteral("삭제할 쿠폰 내역이 존재하지 않습니다1."), dtOK, 2000);
        return false;
    }
    if (ds_coupon.IsEmpty()) {
        PosDialog(QStringLiteral("삭제할 쿠폰 내역이 존재하지 않습니다2."), dtOK, 2000);
        return false;
    }
    // TIEDFL other than 0 means the coupon is used already. A blank flag reads as 0 through Won
    // and lets the coupon pass.
    if (Won(ds_coupon, "TIEDFL") != 0) {
        PosDialog(QStringLiteral("이미 사용한 쿠폰입니다."), dtOK, 2000);
        return false;
    }
    try {
        const auto f = [this](const char* name) { return ds_coupon.FieldByName(QString::fromLatin1(name)).AsString(); };
        // The procedure takes eight digits. "2024-03-05 10:20" loses its dashes and becomes
        // "20240305 10:20", of which the first eight characters, "20240305", are sent.
        QString day = f("TIDATE");
        day.remove(u'-');
        Run(QStringLiteral("GP_DELETE_F4400_POS_COUPON"),
            {Param(QStringLiteral("@TICMCD"), gConfig.CompanyCode), Param(QStringLiteral("@TIBUUT"), f("TIBUUT")),
             Param(QStringLiteral("@TIDATE"), day.left(8)), Param(QStringLiteral("@TIHATY"), f("TIHATY")),
             Param(QStringLiteral("@TISEQ"), f("TISEQ").toInt()), Param(QStringLiteral("@WORK"), gConfig.CnUserID),
             Param(QStringLiteral("@PGID"), QStringLiteral("F626_Member"))});
        DM->GetCustCpn(0, true);
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF626_Member.DelCoupon Error:") + ErrorText(e));
        return false;
    }
}

// Serves two buttons told apart by Tag: 1230 issues a coupon again, any other tag forces the use
// of the selected one. Only the forced use asks for a login here.
void TF626_Member::TavroTrnBtn1Click(TTouchControl* Sender)
{
    auto* button = static_cast<TTavroTrnBtn*>(Sender);
    if (Sender->Tag == 1230) {
        ReissueCoupon();
        LogPress(button->Caption());
        return;
    }
    // Each way out from here on calls UnCheckLogin, also when the check itself fails, so that a
    // login given for this one action does not carry over. A new return needs the same call.
    if (!DM->CheckLogin(7, gConfig.CbPoint)) {
        DM->UnCheckLogin();
        return;
    }
    if (DelCoupon()) {
        edt_CouponIssue->clear();
        PosDialog(QStringLiteral("강제사용이 정상적으로 처리되었습니다."), dtOK, 2000);
        lf_inquiry_coupon(gConfig.CompanyCode, BillMember());
        DM->UnCheckLogin();
        return;
    }
    DM->UnCheckLogin();
    LogPress(button->Caption());
}

// Prints the movements loaded last, 0 for prepayment and any other value for receivables. It does
// not query again, so the slip covers the period of the last load even if the date pickers were
// changed since. False means nothing to print or a logged failure.
bool TF626_Member::PrintInfoRcpt(int aOption)
{
    TVirtualTable& list = aOption == 0 ? ds_PrePay : ds_Stock;
    if (!list.Active() || list.IsEmpty())
        return false;
    try {
        // Rows hidden by a filter belong on the slip too, so the filter is taken off before the
        // walk.
        list.SetFiltered(false);
        TMemberSlip slip;
        slip.kind = aOption == 0 ? TMemberSlipKind::Prepayment : TMemberSlipKind::Receivable;
        slip.store = ConfiguredReceiptStore();
        slip.staffName = gConfig.CnUserName;
        slip.printedAt = Clock().now();
        // The walk moves the list's own cursor, which the screen shares; afterwards the list
        // stands on its first row, not on the one selected before.
        for (list.First(); !list.Eof(); list.Next()) {
            const QString date = list.FieldByName(QStringLiteral("SHDATE")).AsString();
            const QString time = list.FieldByName(QStringLiteral("SHTIME")).AsString();
            // Both kinds fill the same columns: date, time, two amounts, balance and a text. For
            // prepayment the amounts are INAMT then OUTAMT, for receivables SSAMT then RBAMT,
            // which is not the order of kStockFields.
            slip.rows << (aOption == 0 ? MemberSlipRow(date, time, Won(list, "INAMT"), Won(list, "OUTAMT"),
                                                       Won(list, "SHSJAN"), list.FieldByName(QStringLiteral("gubun")).AsString())
                                       : MemberSlipRow(date, time, Won(list, "SSAMT"), Won(list, "RBAMT"),
                                                       Won(list, "SHMJAN"), list.FieldByName(QStringLiteral("CMT")).AsString()));
        }
        list.First();
        // Thrown rather than returned, so that a missing or stopped printer reaches the log
        // through the catch block below.
        if (!gReceiptThread)
            throw std::runtime_error("the receipt printer is not started");
        // The copy count and the lines are handed over before Start, since the print thread works
        // from them.
        gReceiptThread->Count = 1;
        if (!gReceiptThread->StoreCaches(MemberSlipLines(slip)))
            throw std::runtime_error("the receipt printer has stopped");
        gReceiptThread->Start();
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF626_Member.PrintInfoRcpt Error:") + ErrorText(e));
        return false;
    }
}

// Gives the list behind a page of the member window. Any page not named here, pgStock among them,
// gets the receivable list.
TVirtualTable& TF626_Member::HistoryList(int page)
{
    switch (page) {
    case pgPoint: return ds_PTHist;
    case pgSaleStatus: return DS_SALESTATUS;
    case pgCoupon: return ds_coupon;
    default: return ds_Stock;
    }
}

// Tag 1 up, 2 down; the step by list. The lines list has its own pair.
void TF626_Member::HistoryScroll(TTouchControl* Sender)
{
    const QString name = Sender->objectName();
    const int page = pgc_Member->currentIndex();
    const bool up = Sender->Tag == 1;
    // Tested by name before the page, because with the purchase page open the page test below
    // would move the purchases instead of their lines.
    if (name == u"TavroImgBtn52" || name == u"TavroImgBtn51")
        MoveBy(DS_DETAIL, up ? -10 : 10);
    else if (page == pgPoint)
        MoveBy(ds_PTHist, up ? -11 : 11);
    else if (page == pgSaleStatus) {
        // The lines belong to the purchase under the cursor, so they are loaded again after the
        // move. Up moves by -10, down by 10.
        MoveBy(DS_SALESTATUS, up ? -10 : 10);
        LoadSaleDtl();
    } else if (page == pgCoupon)
        MoveBy(ds_coupon, up ? -8 : 8);
    else if (page == pgStock)
        MoveBy(ds_Stock, up ? -9 : 9);
    LogPress(static_cast<TTavroImgBtn*>(Sender)->Caption());
}

// The common handler of the page's image buttons, told apart by Tag. A known tag is logged at the
// end even when its action was refused or threw; an unknown one returns at once without a log
// entry.
void TF626_Member::TavroImgBtnClick(TTouchControl* Sender)
{
    auto* button = static_cast<TTavroImgBtn*>(Sender);
    try {
        switch (Sender->Tag) {
        case 1001:
            AddressSearch();
            break;
        case 1002:
            NewOrSave();
            break;
        case 1003:
            EditOrCancel();
            break;
        case 1004:
        case 1005:
            if (BillMember().isEmpty()) {
                PosDialog(QStringLiteral("내역을 검색할 고객을 먼저 선택해주세요."), dtOK, 2000);
                break;
            }
            // The result is not needed here: a failed load has written its own log entry and left
            // its list closed.
            Sender->Tag == 1004 ? LoadPrepayHistory() : LoadStockHistory();
            break;
        case 1006:
        case 1007:
            PrintInfoRcpt(Sender->Tag == 1006 ? 0 : 1);
            break;
        case 1010:
            // The tag alone is not enough; another button carrying 1010 is only logged.
            if (Sender == MakeNo_btn)
                MakeBarcodeNumber();
            break;
        default:
            return;
        }
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF626_Member.TavroImgBtnClick Error:") + ErrorText(e));
    }
    LogPress(button->Caption());
}
