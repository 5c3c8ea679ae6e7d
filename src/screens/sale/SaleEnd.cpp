// The end of a sale: TF601_Sale::DoSale, the one place where a bill leaves
// memory as a stored sale, and the self-issued cash receipt before it.
#include "screens/sale/u601_Sale.h"

#include "config/MyConfig.h"
#include "controls/TouchButton.h"
#include "controls/TavroGrid.h"
#include "controls/TavroImgBtn.h"
#include "engine/BillTotals.h"
#include "engine/uKV_DataModule.h"
#include "platform/RowSet.h"
#include "platform/SystemClock.h"
#include "records/SaleBatchReceiver.h"
#include "records/SaleGuard.h"
#include "records/SaleStore.h"
#include "screens/sale/SaleEnd.h"
#include "screens/kitchen/KitchenTickets.h"
#include "screens/sale/SaleFlags.h"
#include "platform/Log.h"
#include "platform/PosDialog.h"
#include "platform/TextHelpers.h"
#include "payment/ui/u630_ChoiceCardPoint.h"
#include "controls/ModalSeam.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>

#include <exception>

namespace {

QString ErrorText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

void LogError(const char* method, const std::exception& e)
{
    UpdateLog(QStringLiteral("TF601_Sale.") + QLatin1String(method) + QStringLiteral(" Error:") + ErrorText(e));
}

TField Mst(const char* field)
{
    return DM->vtb_MST.FieldByName(QLatin1String(field));
}

bool TableModes()
{
    return gConfig.PosMode == u'2' || gConfig.PosMode == u'3' || gConfig.PosMode == u'4';
}

bool BakeryMode()
{
    return gConfig.PosMode == u'0' || gConfig.PosMode == u'1';
}

// The barcode taken for the deposit of one bill (its start), kept until the
// deposit is stored: a retry after a lost answer sends the same barcode, and
// the receiver stores the deposit once.
struct TDepositBarcode {
    QString bill, barcode;
};

TDepositBarcode& DepositBarcode()
{
    static TDepositBarcode taken;
    return taken;
}

QString DepositIdentity(TDM& dm, bool headOffice, const TProcParams& params)
{
    const QString bill = dm.vtb_MST.FieldByName(QStringLiteral("SALE_SDT")).AsDateTime().toString(Qt::ISODateWithMs);
    TDepositBarcode& taken = DepositBarcode();
    if (taken.bill == bill && !taken.barcode.isEmpty())
        return taken.barcode;
    const TRowSet next = headOffice ? dm.ServerProc(QString::fromLatin1(SaleNumberProcedure), params)
                                    : dm.LocalProc(QString::fromLatin1(SaleNumberLocalProcedure), params);
    const QString barcode = next.IsEmpty() ? QString() : next.FieldByName(QStringLiteral("barcode")).AsString();
    if (barcode.isEmpty())
        throw std::runtime_error("no receipt barcode was made for the deposit");
    taken = {bill, barcode};
    return barcode;
}

// The prepayment deposit as a sale of its own, through the procedures that
// store every finished sale, under a barcode taken before it is sent; its
// sale number goes to the bill's SALE_NO. Throws when it could not be stored.
void StoreDeposit(TDM& dm, const QString& batch)
{
    const QString date = gConfig.StartDate.toString(QStringLiteral("yyyyMMdd"));
    const TProcParams identity{Param(QStringLiteral("@CMCD"), gConfig.CompanyCode),
                               Param(QStringLiteral("@BUUT"), gConfig.StoreCode),
                               Param(QStringLiteral("@POID"), gConfig.PosID)};
    const bool headOffice = dm.UseHeadOffice();
    const TProcParams dated = TProcParams(identity) << Param(QStringLiteral("@DATE"), date);
    const TProcParams params = TProcParams(dated) << Param(QStringLiteral("@SQL"), batch)
                                                  << Param(QStringLiteral("@YBAR"), DepositIdentity(dm, headOffice, dated));
    TRowSet number;
    if (headOffice) {
        UpdateLog(QStringLiteral("중복확인6"));
        UpdateLog(QStringLiteral("중복확인6-1"));
        dm.ServerProc(QStringLiteral("GP_INSERT_SALES_DATA_new1"), params);
        UpdateLog(QStringLiteral("중복확인8True"));
        number = dm.ServerProc(QStringLiteral("GP_SELECT_SALES_DATA_new1"), identity);
    } else {
        dm.LocalProc(QStringLiteral("GP_INSERT_SALES_DATA_new1_local"), params);
        number = dm.LocalProc(QStringLiteral("GP_SELECT_SALES_DATA_new1_local"), identity);
    }
    const QString barcode = number.IsEmpty() ? QString() : number.FieldByName(QStringLiteral("barcode")).AsString();
    UpdateLog(barcode);
    DepositBarcode() = {};
    dm.vtb_MST.Edit();
    dm.vtb_MST.FieldByName(QStringLiteral("SALE_NO")).SetAsString(barcode);
    dm.vtb_MST.Post();
}

// The table's bill in the bill list is marked paid: the latest unpaid row of
// its floor, table and bill number. A bill opened before midnight and paid
// after it is found as well (its row is filed under the day it was opened).
void MarkBillListPaid(TDM& dm, int floor, int table)
{
    const TRowSet order = dm.LocalQuery(QStringLiteral("SELECT SALELISTSEQ FROM TBLMST WHERE FL_NO = :A_FL AND TBL_NO = :A_TBL"),
                                        {Param(QStringLiteral("A_FL"), floor), Param(QStringLiteral("A_TBL"), table)});
    if (order.IsEmpty() || order.FieldByName(QStringLiteral("SALELISTSEQ")).IsNull())
        return;
    const TProcParams key{Param(QStringLiteral("A_FL"), floor), Param(QStringLiteral("A_TBL"), table),
                          Param(QStringLiteral("A_SEQ"), order.FieldByName(QStringLiteral("SALELISTSEQ")).AsInteger())};
    const QString unpaid = QStringLiteral("FL_NO = :A_FL AND TBL_NO = :A_TBL AND BILL_SEQ = :A_SEQ "
                                          "AND COALESCE(SALEGBN, '0') <> '1'");
    dm.LocalQuery(QStringLiteral("UPDATE TBLSALELIST SET SALE_DT = :A_NOW, SALEGBN = '1', BARNO = :A_BARNO WHERE ")
                      + unpaid + QStringLiteral(" AND SALE_DATE = (SELECT MAX(SALE_DATE) FROM TBLSALELIST WHERE ")
                      + unpaid + u')',
                  TProcParams(key) << Param(QStringLiteral("A_NOW"), Clock().now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")))
                                   << Param(QStringLiteral("A_BARNO"), dm.vtb_MST.FieldByName(QStringLiteral("SALE_NO")).AsString()));
}

// A table paid in part still owes the lines set aside: they become its open
// order in place of the paid bill (whose payments are stored with it), and
// nothing is left set aside. Otherwise the bill's clearing would drop them
// and free the table with money owing.
bool KeepRestAtTable(TDM& dm)
{
    dm.vtb_SST.EmptyTable();
    dm.vtb_SSTAfterPost();
    dm.vtb_DTL.EmptyTable();
    // The paid part's number is not the rest's.
    dm.vtb_MST.Edit();
    dm.vtb_MST.FieldByName(QStringLiteral("SALE_NO")).SetAsString(QString());
    dm.vtb_MST.Post();
    SaleGuard::Forget(dm.vtb_MST);
    return dm.PartToDtl(-1) && dm.SaveSales() && dm.SaveSalePrt();
}

// The stored bill's table (or joined tables) no longer holds an open order,
// unless lines of it are still set aside for a later part.
void ReleaseTable(TDM& dm)
{
    const int floor = Mst("FL_NO").AsInteger();
    const int table = Mst("TBL_NO").AsInteger();
    if (Mst("JOIN_ON").AsBoolean()) {
        if (dm.pi_settle_join == 1) {
            TRowSet joined = dm.LocalQuery(QStringLiteral("SELECT FL_NO, TBL_NO FROM TBLMST WHERE JOIN_NB = :A_JOIN"),
                                           {Param(QStringLiteral("A_JOIN"), Mst("JOIN_NB").AsInteger())});
            for (joined.First(); !joined.Eof(); joined.Next())
                dm.DelSales(qint8(joined.FieldByName(QStringLiteral("FL_NO")).AsInteger()),
                            qint8(joined.FieldByName(QStringLiteral("TBL_NO")).AsInteger()));
        } else if (dm.pi_settle_join == 2) {
            dm.DelSales(qint8(floor), qint8(table));
        }
        return;
    }
    if (gConfig.PosMode == u'2' || gConfig.PosMode == u'4') {
        try {
            MarkBillListPaid(dm, floor, table);
        } catch (const std::exception& e) {
            LogError("DoSale", e);
        }
    }
    dm.DelSales(qint8(floor), qint8(table));
    // (While a part is ticked off on the bill grid, the screen keeps the rest
    // itself for the next part.)
    const bool ticking = dm.SalePartMode && dm.SalePartMode() == QLatin1String("Part_A");
    if (floor != 0 && !ticking && dm.vtb_PRT.Active() && !dm.vtb_PRT.IsEmpty() && !KeepRestAtTable(dm))
        PosDialog(QStringLiteral("남은 주문 내역을 테이블에 저장하지 못했습니다. 관리자에게 문의하세요."), dtOK);
}

// The counters and the section rest follow a stored sale only: a sale that
// was not stored keeps its bill whole for the next attempt.
void AfterStore(TDM& dm, TF601_Sale& screen)
{
    if (gConfig.DispCountStock) {
        dm.UpdateSTC(false, true);
        screen.StoreItemsBtn();
    }
    if (gConfig.DispCountAmt) {
        dm.UpdateSTC(true, true);
        screen.StoreItemsBtn();
    }
    if (gConfig.SectionOn) {
        dm.SectItmClr();
        dm.vtb_DTL.SetFiltered(false);
        if (!dm.vtb_DTL.IsEmpty()) {
            gConfig.SectionOn = false;
            SaleGuard::Forget(dm.vtb_MST);
            dm.RefreshVTBS();
            dm.SaveSales();
        }
    }
}

void ShowAmounts()
{
    const QString type = Mst("SALETYPE").AsString();
    if (type.isEmpty() || type == u"001")
        PosDialog(QStringLiteral("받은금액 : ") + IntCmStr(Mst("RECVAMT").AsCurrency()) + QStringLiteral("\r\r")
                      + QStringLiteral("거스름돈 : ") + IntCmStr(Mst("CHAMT").AsCurrency()),
                  dtInfo, 1500);
    else if (type == u"006")
        PosDialog(QStringLiteral("예약되었습니다. 계약금 : ") + IntCmStr(Mst("RECVAMT").AsCurrency()), dtInfo, 1000);
}

QString TableCounts(TDM& dm)
{
    const std::pair<const char*, TVirtualTable*> tables[] = {
        {"vtb_dtl", &dm.vtb_DTL}, {"vtb_sst", &dm.vtb_SST}, {"vtb_mmo", &dm.vtb_MMO},
        {"vtb_ord", &dm.vtb_ORD}, {"vtb_dcd", &dm.vtb_DCD}, {"vtb_prt", &dm.vtb_PRT},
        {"vtb_dsv", &dm.vtb_DSV}, {"vtb_dcm", &dm.vtb_DCM}, {"vtb_opom", &dm.vtb_OPOM}};
    QString text = QStringLiteral("TF601_Sale:");
    for (const auto& [name, table] : tables)
        text += QStringLiteral("  ") + QLatin1String(name) + QStringLiteral(" 건수==>")
                + QString::number(table->Active() ? table->RecordCount() : 0);
    return text;
}

} // namespace

bool TF601_Sale::DoSale()
{
    QString type = DM->vtb_MST.FieldByName(QStringLiteral("SALETYPE")).AsString();
    if (type.isEmpty())
        type = QStringLiteral("001");
    return DoSale(type, gConfig.CnUserID);
}

bool TF601_Sale::DoSale(const QString& asOption, const QString& asCasher)
{
    try {
        TDM& dm = *DM;
        // A bill that comes back stored already (the program stopped between
        // its store and its release) is neither charged nor sent again: the
        // staff are told, its receipt is printed and the bill released.
        const QString storedAs = SaleGuard::Stored(dm);
        if (!storedAs.isEmpty()) {
            UpdateLog(QStringLiteral("TF601_Sale.DoSale:stored already ") + storedAs);
            PosDialog(QStringLiteral("이미 기록된 매출입니다(영수증번호 %1).\r\n다시 기록하지 않고 영수증 출력과 정리만 "
                                     "진행합니다.")
                          .arg(storedAs),
                      dtOK);
        }
        if (storedAs.isEmpty() && Mst("autocutamt").AsCurrency() != Currency())
            lp_insert_autocutamt();
        // The issuer of the card that paid sets the points its payments earn.
        if (storedAs.isEmpty() && gConfig.PtMode == u'1' && gConfig.PtStoreCard == 0 && gConfig.PtStore000 > 0
            && !aCardBackup) {
            TF630_ChoiceCardPoint chooser(this);
            ShowModal(&chooser);
            dm.vtb_SSTAfterPost();
        }

        if (storedAs.isEmpty() && gConfig.cashbillyn) {
            if (gConfig.cashbillno.isEmpty()) {
                PosDialog(QStringLiteral("현금영수증 자진 신고 전화번호가 존재하지 않습니다. 환경설정에서 입력바랍니다."), dtOK,
                          2000);
                return false;
            }
            if (!lf_process_CashBill())
                return false;
        }

        bool result = !storedAs.isEmpty() || dm.EndSale();
        UpdateLog(QStringLiteral("중복확인돈봉"));
        if (storedAs.isEmpty() && SaleEnd::FindDrawerRow(dm.vtb_SST))
            dm.OpenCashBox();

        auto* simple = findChild<TTouchButton*>(QStringLiteral("btn_Simple"));
        auto* direct = findChild<TTouchButton*>(QStringLiteral("tib_DirSign"));
        const bool abSimple = simple && simple->Down();
        const bool abDirect = direct && direct->Down();

        bool depositKept = false;
        if (storedAs.isEmpty() && edt_Pryamt > Currency()) {
            const QString batch = SaleEnd::DepositBatchText(
                dm.vtb_MST, dm.vtb_SST,
                {edt_Pryamt.wholeWon(), gConfig.Weather.isNull() ? QString() : QString(gConfig.Weather), gConfig.IncludeVat,
                 gConfig.CnUserID});
            UpdateLog(batch);
            try {
                StoreDeposit(dm, batch);
                // The deposit receipt reads the deposit from the data module.
                dm.ScreenAmounts.Pryamt = edt_Pryamt;
                if (result)
                    dm.PrintReceipt_pryin(QStringLiteral("002"), abSimple, abDirect);
            } catch (const std::exception& e) {
                // Money taken as a deposit is never dropped unrecorded: the
                // bill and the deposit stay for the next attempt.
                LogError("DoSale", e);
                PosDialog(QStringLiteral("네트워크가 불안정하여 데이터를 기록하지 못했습니다. 다시 작업이 진행됩니다."), dtok1);
                depositKept = true;
                result = false;
            }
        }

        if (result)
            result = dm.StoreSaleMst(asOption, asCasher, false);
        if (result)
            dm.PrintReceipt(asOption, abSimple, abDirect);
        if (!depositKept) {
            edt_Pryamt = Currency();
            dm.ScreenAmounts.Pryamt = Currency();
        }

        // The slips of a bill stored already may have gone out before the
        // program stopped: coupons are never printed twice.
        if (storedAs.isEmpty())
            ShowAmounts();

        if (result && storedAs.isEmpty() && gConfig.PrBakeryKitchen)
            aKitCnt = dm.kitchenCnt(0);
        if (result && storedAs.isEmpty())
            PrintAfterStoredSale(aKitCnt);
        if (result) {
            ReleaseTable(dm);
            AfterStore(dm, *this);
            result = ClearAll(false);
        }

        psCardNo.clear();
        psCardNoTmp.clear();
        pi_dutch = 0;
        if (auto* dutch = findChild<QLineEdit*>(QStringLiteral("EDT_DUTCH")))
            dutch->setText(QStringLiteral("0"));
        tmpCashbtnChk = false;
        gb_kprintflag = false;
        if (result)
            gb_recompute = false;   // the sale charged again is stored: its recalculation ends
        aCardBackup = false;
        gi_change = 0;
        gi_chai = 0;
        if (dm.vtb_PRT.IsEmpty())
            gbPartSst = false;
        for (TTouchButton* toggle : {direct, simple})
            if (toggle && toggle->Down())
                toggle->SetDown(false);
        if (tib_Personal && !tib_Personal->Down())
            tib_Personal->SetDown(true);
        lb_CustCount->setText(IntCmStr(Currency(dm.SaleCount())));

        if (!(gbPartSst && result)) {
            if (TableModes() && result)
                done(6);
            else
                tgd_SaleItems->setFocus();
        }
        if (dm.vtb_DTL.ControlsDisabled())
            dm.vtb_DTL.EnableControls();
        if (BakeryMode() && gConfig.AlwaysCustCount) {
            gConfig.UseCustSection = false;
            lf_show_cuswindow();
        }

        psTmpCard1.clear();
        UpdateLog(TableCounts(dm));
        UpdateLog(QStringLiteral("TF601_Sale:") + QString(102, u'-') + QStringLiteral("완료"));
        return result;
    } catch (const std::exception& e) {
        LogError("DoSale", e);
        return false;
    }
}

bool TF601_Sale::lf_process_CashBill()
{
    TVirtualTable& payments = DM->vtb_SST;
    if (!payments.Active() || payments.IsEmpty())
        return true;
    // Cash already covered by an approved cash receipt of this bill (an
    // earlier attempt) is not requested again: the customer would get two
    // receipts for one payment.
    QList<qint64> approved;
    for (int n = 1; n <= payments.RecordCount(); ++n) {
        const TRecordView row = payments.RecordView(n);
        if (row.AsString(QStringLiteral("TYPE")) == u"002" && !row.AsString(QStringLiteral("APPROVAL_NO")).isEmpty()
            && !row.AsBoolean(QStringLiteral("CNCLAPR")))
            approved << row.AsCurrency(QStringLiteral("AMOUNT")).raw();
    }
    QList<Currency> cash;
    for (int n = 1; n <= payments.RecordCount(); ++n) {
        const TRecordView row = payments.RecordView(n);
        if (row.AsString(QStringLiteral("TYPE")) != u"001")
            continue;
        const Currency amount = row.AsCurrency(QStringLiteral("AMOUNT"));
        if (approved.removeOne(amount.raw()))
            continue;
        // The zero cash rows that mark a payment page carry nothing to declare.
        if (amount > Currency())
            cash << amount;
    }
    for (const Currency amount : cash) {
        pgc_SaleMenu->setCurrentIndex(2);
        edt_CashTTamt->setText(IntCmStr(amount));
        edt_RecvAmt->setText(IntCmStr(amount));
        QString message;
        const bool ok = DM->RequestApproval(2, amount, Currency(), gConfig.cashbillno, QStringLiteral("00"), QString(),
                                            QString(), QString(), QString(), false, Clock().now(), message);
        mmo_Cash->appendPlainText(message);
        if (!ok)
            return false;
        DM->SaveSaleSst();
        pgc_SaleMenu->setCurrentIndex(0);
    }
    return true;
}
