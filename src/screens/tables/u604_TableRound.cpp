// A touch on a table and the order round that follows: the guests of a new
// table, the table's open order loaded into the bill, the sale screen on its
// order page, and when the order was sent the round closed and saved.
#include "screens/tables/u604_Table.h"

#include "config/MyConfig.h"
#include "controls/TavroTable.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "receipts/ReceiptStaff.h"
#include "records/TableRestore.h"
#include "screens/kitchen/KitchenTickets.h"
#include "screens/sale/SaleFlags.h"
#include "screens/receipts/u608_Receipt.h"
#include "screens/sale/dialogs/u621_TblCustInfo.h"
#include "screens/sale/u601_Sale.h"
#include "screens/tables/TableOrders.h"
#include "screens/tables/u604_PopupMenu.h"
#include "screens/tables/u604_TableRestore.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "platform/uKV_Common.h"
#include "controls/ModalSeam.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTimer>

#include <exception>
#include <memory>

namespace {

// DM->ps_menuname carries the chosen command as its text. These strings must match what the pop-up
// writes there exactly, spaces included, or the command is not recognised.
const QString kMove = QStringLiteral("자리이동");
const QString kJoin = QStringLiteral("테이블 묶음");
const QString kUnjoin = QStringLiteral("테이블 묶음 해제");
const QString kCustomer = QStringLiteral("고객찾기");

// Empty text or text that is not a number counts as 0; spaces around a number are ignored.
int WholeCount(const QLineEdit* edit)
{
    bool ok = false;
    const int n = edit->text().trimmed().toInt(&ok);
    return ok ? n : 0;
}

void FilterSection(TVirtualTable& lines, int section)
{
    // The section is captured by value because the filter outlives this call.
    lines.SetFilter([section](const TRecordView& row) { return row.AsInteger(QStringLiteral("SECTION")) == section; });
    lines.SetFiltered(true);
}

bool Bakery()
{
    return gConfig.PosMode == u'0' || gConfig.PosMode == u'1';
}

bool BillHasLines()
{
    // Active is asked first, so a bill table that is not open counts as having no lines.
    return DM->vtb_DTL.Active() && !DM->vtb_DTL.IsEmpty();
}

// The guest window made ready for a table: its choices from the common
// codes, every choice raised, the section buttons as the settings say.
TF621_TblCustInfo& Guests(QWidget* parent)
{
    if (!F621_TblCustInfo)
        F621_TblCustInfo = new TF621_TblCustInfo(parent);
    // The window is one shared instance, so whatever the last table left pressed has to be reset
    // before each use.
    TF621_TblCustInfo& guests = *F621_TblCustInfo;
    guests.MatchBtns();
    guests.pnl_Under->setVisible(gConfig.UseCustSection);
    guests.btn_Sst->setVisible(gConfig.UseCustSection);
    guests.btn_TblSst->hide();
    guests.RaiseChoices();
    return guests;
}

// The bill header takes the table and the guests counted in the window
// (posted by the caller).
void WriteTableAndGuests(TVirtualTable& mst, qint16 floor, qint16 table, const TF621_TblCustInfo& guests)
{
    // The record is left in edit state, which lets GetCustInfo add its own fields before the
    // single Post.
    mst.Edit();
    mst.FieldByName(QStringLiteral("FL_NO")).SetAsInteger(floor);
    mst.FieldByName(QStringLiteral("TBL_NO")).SetAsInteger(table);
    mst.FieldByName(QStringLiteral("CUST_CNT2")).SetAsInteger(WholeCount(guests.edt_Man));
    mst.FieldByName(QStringLiteral("CUST_CNT3")).SetAsInteger(WholeCount(guests.edt_Woman));
    mst.FieldByName(QStringLiteral("CUST_CNT")).SetAsInteger(WholeCount(guests.edt_People));
}

// A round that could not be saved: try again, or go back to the bill.
bool SaveAgain()
{
    return PosDialog(QStringLiteral("테이블 주문을 저장하지 못했습니다. 다시 저장하시겠습니까?\r\n"
                                    "(아니오: 주문 화면으로 돌아갑니다.)"),
                     dtYesNo)
        == mrYes;
}

// The table's order into the bill; the staff are told when it cannot be read
// (the stored order stays as it is).
bool LoadOrder(qint16 floor, qint16 table, qint16 type)
{
    if (DM->LoadSales(qint8(floor), qint8(table), qint8(type)))
        return true;
    PosDialog(QStringLiteral("테이블 주문내역을 읽지 못했습니다. 잠시 후 다시 시도해 주세요."), dtOK);
    return false;
}

} // namespace

// Two things decide what a touch does: whether the table has a stored order and which command is
// pending in DM->ps_menuname. A pending move takes the touched table as its target, after a
// question if it is occupied. With no command pending, an occupied table gets the pop-up and a
// free one starts an order.
void TF604_Table::TavroTableMouseUp(TTavroTable* tile)
{
    try {
        const qint16 floor = tile->TableFN, table = tile->TableNo, type = tile->TableType();
        if (TableHasOrder(*DM, floor, table)) {
            if (DM->ps_menuname == kMove) {
                // Only the occupied branch tests for the source table itself.
                if (floor == pi_BaseFn && table == pi_BaseTn) {
                    PosDialog(QStringLiteral("자기 자신에게는 자리 이동을 할 수 없습니다."), dtOK, 2000);
                    return;
                }
                if (PosDialog(QStringLiteral("주문 내역이 있는 테이블입니다. 그래도 이동하시겠습니까?"), dtYesNo)
                    == mrYes)
                    lf_move_table(floor, table, type);
            } else if (DM->ps_menuname.isEmpty()) {
                // The counter's lines are parked, or refused, here: the
                // pop-up's commands would load the table's bill over them.
                if (Bakery() && BillHasLines())
                    lf_process_order_bakery(floor, table, type);
                else
                    RunPopup(tile);
            }
        } else {
            // A yes to the restore question ends the touch here, so the staff touch the table
            // again to order on it.
            if (DM->ps_menuname == kMove)
                lf_move_table(floor, table, type);
            else if (DM->ps_menuname.isEmpty() && !OfferRestore(floor, table, type))
                ProcessOrder(floor, table, type);
            // A touch on a free table ends the run of joins. An occupied table leaves the number
            // alone, so that the next table joined from the pop-up gets the same one.
            DM->pi_joinnb = 0;
        }
        UpdateLog(QStringLiteral("TF604_Table:") + tile->TableName());
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF604_Table.TavroTableMouseUp Error:") + QString::fromUtf8(e.what()));
        PosDialog(QStringLiteral("테이블 처리중 오류가 발생했습니다."), dtOK);
    }
}

// A free table whose order a close of the store took still has its last
// saved copy until it is seated again: the staff may bring it back first.
bool TF604_Table::OfferRestore(qint16 floor, qint16 table, qint16 type)
{
    // The question is asked only when a backup exists, because the first test cuts the second
    // short. True means the dialog was shown, not that lines came back.
    if (!HasBackedUpOrderOnly(*DM, floor, table)
        || PosDialog(QStringLiteral("폐점 전 주문 내역이 남아 있는 테이블입니다. 주문 내역을 복구하시겠습니까?"),
                     dtYesNo)
               != mrYes)
        return false;
    ShowTableRestore(this, floor, table, 0, type);
    LoadTableState();
    return true;
}

void TF604_Table::RunPopup(TTavroTable* tile)
{
    // The pop-up opens again only after a customer search. Joining and unjoining clear the command
    // themselves, while a move leaves it in place for the next touch.
    do {
        gf_process_popupmenu(*this, *tile);
        if (DM->ps_menuname == kJoin) {
            tile->SetIsJoin(true);
            // The first table joined gives the group its number: floor 2, table 7 makes 207.
            // Tables joined after it reuse that number while pi_joinnb is not 0.
            if (DM->pi_joinnb == 0)
                DM->pi_joinnb = qint16(tile->TableFN * 100 + tile->TableNo);
            tile->JoinNo = DM->pi_joinnb;
            tile->update();
            SaveJoin();
            LoadTableState();
            DM->ps_menuname.clear();
        } else if (DM->ps_menuname == kUnjoin) {
            // The number is passed by value, so setting this tile's own JoinNo to 0 during the
            // loop does not stop the rest of the group from being found.
            ClearJoin(tile->JoinNo);
            SaveJoin();
            LoadTableState();
            DM->ps_menuname.clear();
        }
    } while (DM->ps_menuname == kCustomer);
}

void TF604_Table::TavroTable1MemoClick(TTavroTable* tile)
{
    // The bill's lines are emptied first, and the order opens directly in the cafe round, without
    // the pop-up.
    DM->vtb_DTL.EmptyTable();
    lf_process_order_cafe(tile->TableFN, tile->TableNo, tile->TableType());
    DM->pi_joinnb = 0;
}

bool TF604_Table::ProcessOrder(qint16 aflno, qint16 atblno, qint16 atabletype)
{
    return Bakery() ? lf_process_order_bakery(aflno, atblno, atabletype)
                    : lf_process_order_cafe(aflno, atblno, atabletype);
}

// Loads the table's order into the bill, shows the sale screen and closes the round on OK. A false
// answer means the bill could not be prepared and the sale screen was not shown; a round that
// staff cancelled still answers true.
bool TF604_Table::lf_process_order_cafe(qint16 aflno, qint16 atblno, qint16 atabletype)
{
    TDM& dm = *DM;
    bool prepared;
    // The guest window comes first when the settings ask for it or when the table has no order
    // yet. Otherwise the stored order is loaded directly. GetCustInfo loads the order itself, so
    // both ways end with the bill filled.
    if (gConfig.AlwaysCustCount || gConfig.UseCustSection) {
        prepared = GetCustInfo(aflno, atblno, atabletype);
    } else if (TableHasOrder(dm, aflno, atblno)) {
        prepared = LoadOrder(aflno, atblno, atabletype);
        dm.vtb_DTL.SetFiltered(false);
    } else {
        prepared = GetCustInfo(aflno, atblno, atabletype);
    }
    if (!prepared)
        return false;
    // Done before RefreshVTBS, so the refresh does not run with the lines' controls still
    // disabled.
    if (dm.vtb_DTL.ControlsDisabled())
        dm.vtb_DTL.EnableControls();
    dm.RefreshVTBS();
    const QString member = dm.vtb_MST.FieldByName(QStringLiteral("MBR_PK")).AsString();
    // The customer is selected only when the order names one and the lookup finds it.
    if (!member.isEmpty() && dm.FindCustomer(member, 3))
        dm.SelectCustomer(member);
    if (F601_Sale)
        F601_Sale->tde_CustomerInfoChange();

    // The loop repeats only when the sale was confirmed but not saved. Result 6 leaves without
    // touching the bill, and any other answer clears it. A missing sale screen counts as a cancel.
    for (;;) {
        dm.ps_kyty = QStringLiteral("item");
        const int result = F601_Sale ? ShowModal(F601_Sale) : int(mrCancel);
        if (result == mrOk) {
            if (!CloseRound(gb_kprintflag))
                continue;   // back to the bill: it was not saved
        } else if (result != 6) {
            QCoreApplication::processEvents();
            dm.ItemClear(false, false);
        }
        break;
    }
    LoadTableState();
    return true;
}

// Only the POS modes '0', '2' and '4' open the receipts from here. The refresh timer is stopped
// for the whole visit, including a sale screen that follows it.
void TF604_Table::BTN_RECIPTBILLClick()
{
    if (gConfig.PosMode != u'0' && gConfig.PosMode != u'2' && gConfig.PosMode != u'4')
        return;
    TDM& dm = *DM;
    tmr_Table->stop();
    // The shared receipt window is used when there is one. Otherwise one is made for this visit,
    // and own frees it on return.
    std::unique_ptr<TF608_Receipt> own;
    TF608_Receipt* receipts = F608_Receipt;
    if (!receipts) {
        own = std::make_unique<TF608_Receipt>(this);
        receipts = own.get();
    }
    const int result = ShowModal(receipts);
    // The answer decides what follows: 1 only reloads the map, 6 opens the sale screen for a cash
    // bill, and 10 opens it to charge a sale again.
    if (result == 1) {
        LoadTableState();
    } else if (result == 6 && F601_Sale) {
        F601_Sale->pbCashBill = true;
        ShowModal(F601_Sale);
    } else if (result == 10 && F601_Sale) {
        // A recalculated sale is charged again: its dishes were cooked, so
        // the kitchen hears of them only when the bill is not a recalculation.
        for (;;) {
            const int sale = ShowModal(F601_Sale);
            if (sale == mrOk) {
                if (!CloseRound(!gb_recompute, true))
                    continue;   // back to the bill: it was not saved
            } else if (sale != 6) {
                QCoreApplication::processEvents();
                dm.ItemClear(false, false);
            }
            break;
        }
        LoadTableState();
        // Reset only after the loop, because each pass reads the flag to decide whether the
        // kitchen gets tickets.
        gb_recompute = false;
    }
    tmr_Table->start();
}

// The order of steps matters: tickets, then the save, then the TCP notice. False means the save
// failed and staff chose to go back to the bill, so the caller must show the sale screen again.
bool TF604_Table::CloseRound(bool printTickets, bool pastSale)
{
    TDM& dm = *DM;
    if (gConfig.setcoursepreview)
        dm.vtb_DTL.SetFiltered(false);
    QCoreApplication::processEvents();
    // Floor and table are read before the save because SaveRound may clear the bill, and the TCP
    // notice still needs them afterwards.
    const qint16 floor = qint16(dm.vtb_MST.FieldByName(QStringLiteral("FL_NO")).AsInteger());
    const qint16 table = qint16(dm.vtb_MST.FieldByName(QStringLiteral("TBL_NO")).AsInteger());
    if (printTickets && PrintKitchenTickets)
        PrintKitchenTickets({floor, table, false, pastSale});
    // The section filter comes off before SaveRound, whose test for an empty bill decides between
    // deleting and saving the order. It must look at all the lines, not at one section's.
    dm.vtb_DTL.SetFiltered(false);
    // A retry repeats only the save, so the tickets above are not printed again by it.
    while (!SaveRound()) {
        if (!SaveAgain())
            return false;
    }
    if (gConfig.CnTcpTp == 1 && CM)
        CM->SendTcpPrintOrd(floor, table);
    if (gConfig.setcoursepreview)
        dm.vtb_DTL.SetFiltered(false);
    // Cleared only once the round is saved, so a bill that goes back to the sale screen keeps its
    // flag.
    gb_kprintflag = false;
    return true;
}

// Stores the bill as the table's order, or deletes the stored order when the bill has no lines and
// no money was received. An empty bill with 5000 received still goes through CloseSales. On false
// nothing is printed or cleared here, so the caller can try again.
bool TF604_Table::SaveRound()
{
    TDM& dm = *DM;
    if (dm.vtb_DTL.IsEmpty() && dm.vtb_MST.FieldByName(QStringLiteral("RECVAMT")).AsCurrency() == Currency()) {
        const qint8 floor = qint8(dm.vtb_MST.FieldByName(QStringLiteral("FL_NO")).AsInteger());
        const qint8 table = qint8(dm.vtb_MST.FieldByName(QStringLiteral("TBL_NO")).AsInteger());
        if (!dm.DelSales(floor, table))
            return false;
        dm.ItemClear(false, false);
        return true;
    }
    if (!dm.CloseSales())
        return false;
    // The header may no longer hold the table after CloseSales, so the print uses the numbers DM
    // kept from the save.
    if (gConfig.PrOrdRcpt)
        PrintTableBill(dm.SavedFlNo, dm.SavedTblNo);
    return true;
}

// Asks for the guests, loads the table's order and writes the answers into the bill header. False
// leaves the caller without a prepared bill, whether staff cancelled, the load failed or an
// exception was logged.
bool TF604_Table::GetCustInfo(qint16 aflno, qint16 atblno, qint16 atabletype)
{
    try {
        TDM& dm = *DM;
        TF621_TblCustInfo& guests = Guests(this);
        // A table with an open order starts from its stored counts and choices. A new table starts
        // with empty fields, so the numbers typed for the last one do not carry over.
        const TOpenOrderHeader header = OpenOrderHeader(dm, aflno, atblno);
        if (header.found) {
            guests.edt_Man->setText(QString::number(header.men));
            guests.edt_Woman->setText(QString::number(header.women));
            guests.edt_People->setText(QString::number(header.all));
            for (TKeywordImgBtn* b : guests.btn_CustType)
                if (!header.custType.isEmpty() && b->HelpKeyword == header.custType)
                    b->SetDown(true);
            for (TKeywordImgBtn* b : guests.btn_CustYear)
                if (!header.custYears.isEmpty() && b->HelpKeyword == header.custYears)
                    b->SetDown(true);
        } else {
            for (QLineEdit* edit : {guests.edt_Man, guests.edt_Woman, guests.edt_People})
                edit->clear();
        }
        // The table's server stays chosen: OK with nobody chosen clears the orderer.
        guests.PressStaff(gConfig.CurrCasher);

        const int result = ShowModal(&guests);
        // OK and 6 both load the order. OK narrows the lines to the current section when sections
        // are in use, while 6 shows them all and turns the section mode off.
        if (result == mrOk) {
            if (!LoadOrder(aflno, atblno, atabletype))
                return false;
            dm.vtb_DTL.SetFiltered(false);
            if (gConfig.UseCustSection) {
                // Set after the load and after the old filter was switched off, so that only the
                // current section's filter applies.
                FilterSection(dm.vtb_DTL, gConfig.CurrSection);
                gConfig.SectionOn = true;
            }
        } else if (result == 6) {
            if (!LoadOrder(aflno, atblno, atabletype))
                return false;
            dm.vtb_DTL.SetFiltered(false);
            gConfig.SectionOn = false;
        } else {
            return false;
        }

        TVirtualTable& mst = dm.vtb_MST;
        // Written after LoadOrder, since loading the stored order into the bill could replace the
        // counts just typed.
        WriteTableAndGuests(mst, aflno, atblno, guests);
        QString custType, custYears;
        // The first pressed button in each row wins. With none pressed the text stays empty, and
        // that clears the field in the header.
        for (size_t k = 0; k < 8; ++k) {
            if (custType.isEmpty() && guests.btn_CustType[k]->Down())
                custType = guests.btn_CustType[k]->HelpKeyword;
            if (custYears.isEmpty() && guests.btn_CustYear[k]->Down())
                custYears = guests.btn_CustYear[k]->HelpKeyword;
        }
        mst.FieldByName(QStringLiteral("CUST_TYPE")).SetAsString(custType);
        mst.FieldByName(QStringLiteral("CUST_YEARS")).SetAsString(custYears);
        mst.Post();
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF604_Table.GetCustInfo Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}

// Works in two ways. With no lines on the bill it loads the table's order and closes the map with
// mrOk. With lines already entered at the counter it parks them on the table, saves them and
// closes the map with 6.
bool TF604_Table::lf_process_order_bakery(qint16 aflno, qint16 atblno, qint16 atabletype)
{
    try {
        TDM& dm = *DM;
        TVirtualTable& mst = dm.vtb_MST;
        const bool parking = BillHasLines();
        // Parking onto a table whose open order has an amount is refused, since the counter's
        // lines would meet another order. With an empty bill the same table opens normally.
        if (parking && OpenOrderHeader(dm, aflno, atblno).billAmount != 0) {
            PosDialog(QStringLiteral("선택한 테이블에 주문내역이 존재합니다. 해당 테이블에 추가 주문을 하시려면 메뉴 선택 "
                                     "전에 테이블을 불러주시기 바랍니다."),
                      dtOK, 3000);
            return false;
        }
        TF621_TblCustInfo& guests = Guests(this);
        // The bill's guests; none counted yet leaves the count to be typed.
        auto count = [&mst](const char* field) {
            // A count of 3 is shown as 3, and 0 as an empty field.
            const int n = mst.FieldByName(QLatin1String(field)).AsInteger();
            return n > 0 ? QString::number(n) : QString();
        };
        guests.edt_Man->setText(count("CUST_CNT2"));
        guests.edt_Woman->setText(count("CUST_CNT3"));
        guests.edt_People->setText(count("CUST_CNT"));
        // Cancelling here leaves the bill as it was, because nothing has been written yet.
        if (ShowModal(&guests) != mrOk)
            return false;
        if (!parking) {
            if (!LoadOrder(aflno, atblno, atabletype))
                return false;
            WriteTableAndGuests(mst, aflno, atblno, guests);
            mst.Post();
            dm.RefreshVTBS();
            // The map is closed with the bill loaded; unlike the cafe round, this one does not
            // open the sale screen itself.
            done(mrOk);
            return true;
        }

        // The counter's own bill sits on floor 0 under the terminal's number, so PosID 03 is table
        // 3. It is kept to undo the parking below.
        const qint16 counter = qint16(gConfig.PosID.toInt());
        WriteTableAndGuests(mst, aflno, atblno, guests);
        mst.Post();
        QCoreApplication::processEvents();
        // The header must be posted with the table before this. The tickets go out once, ahead of
        // the save loop, so trying the save again does not repeat them.
        if (PrintKitchenTickets)
            PrintKitchenTickets({aflno, atblno, true});
        dm.vtb_DTL.SetFiltered(false);
        while (!SaveRound()) {
            if (!SaveAgain()) {
                // Not parked: the lines stay the counter's bill.
                mst.Edit();
                // The header has carried the chosen table since the Post above. Without this step,
                // lines that were not saved would still count as that table's.
                mst.FieldByName(QStringLiteral("FL_NO")).SetAsInteger(0);
                mst.FieldByName(QStringLiteral("TBL_NO")).SetAsInteger(counter);
                mst.Post();
                return false;
            }
        }
        LoadTableState();
        // 6 tells the caller that the lines were parked, apart from mrOk, which means a table's
        // order was loaded into the bill.
        done(6);
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF604_Table.lf_process_order_bakery Error:") + QString::fromUtf8(e.what()));
        PosDialog(QStringLiteral("테이블 처리중 오류가 발생했습니다."), dtOK);
        return false;
    }
}
