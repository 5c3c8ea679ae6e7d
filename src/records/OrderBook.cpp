/*
 * Looks up orders through stored procedures, records their delivery, and turns a stored order back
 * into an open bill or cancels it. Call sends a request to the head office or to the local
 * database. RestoreOrder clears the bill, opens the past sale and lets RestoreOrdLst rebuild and
 * save it under a table slot; CancelOrder starts from that restored bill, books the return and
 * removes the slot again. The steps share dm's working tables and past sale sets, so their order
 * matters.
 */
#include "records/OrderBook.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/TextHelpers.h"
#include "records/PastSaleByKey.h"
#include "records/SaleRestore.h"
#include "records/SaleReturn.h"

#include <QSqlError>
#include <QSqlQuery>

#include <exception>
#include <stdexcept>

// Holds all the field names that OrderRowOf reads, so a name changed here has to change there too.
const QStringList kOrderSearchFields{
    "SHCMCD", "SHBUUT", "SHPOID", "SHDATE", "SHNUMB", "SHYBAR", "SHFLR", "SHTANB", "SHADNB", "SHAMT",
    "OBCMCD", "OBBUUT", "OBPOID", "OBDATE", "OBNUMB", "OBJUPE", "OBRPER", "OBJUMB", "OBADDR", "OBBIGO",
    "OBJBDT", "OBYEDT", "SDMCDT", "ABNAME", "SETTED_AMT"};

namespace {

TRowSet Call(TDM& dm, const QString& name, const TProcParams& params)
{
    // The local procedure has the same parameters and the office name plus "_local", so a new
    // procedure called this way needs both forms.
    return dm.UseHeadOffice() ? dm.ServerProc(name, params) : dm.LocalProc(name + QStringLiteral("_local"), params);
}

TRowSet Call(TDM& dm, const QString& office, const QString& local, const TProcParams& params)
{
    return dm.UseHeadOffice() ? dm.ServerProc(office, params) : dm.LocalProc(local, params);
}

QString ErrorText(const std::exception& e) { return QString::fromUtf8(e.what()); }

// A table's open order is live when its header row exists.
bool TableTaken(TDM& dm, int floor, int table)
{
    QSqlQuery q(dm.LocalConnection());
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM TBLMST WHERE FL_NO = ? AND TBL_NO = ?"));
    q.addBindValue(floor);
    q.addBindValue(table);
    // A failed query throws instead of answering "free", which could put the restored order on a
    // table already in use. RestoreOrder catches it and gives up the restore.
    if (!q.exec() || !q.next())
        throw std::runtime_error(q.lastError().text().toStdString());
    return q.value(0).toInt() > 0;
}

bool FindRcpt(TDM& dm, const TOrderRow& row)
{
    try {
        // A sale that is not found is thrown too, so it is logged and answered the same way as a
        // database failure.
        if (!OpenPastSaleByKey(dm, {row.buut, row.poid, row.date, row.numb}, row.barcode))
            throw std::runtime_error("the order's sale was not found");
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("F632_SuppOrder.FindRcpt Error :") + ErrorText(e));
        return false;
    }
}

// Gives the bill its new place while the OG_ fields keep the key of the stored sale. LAST_OCNT is
// 1 to agree with the CLOSE_NO of 1 that RestoreOrdLst writes to the lines.
void SetHeader(TVirtualTable& mst, const TOrderRow& row, const TOrderSlot& slot, bool forReturn)
{
    mst.Edit();
    mst.FieldByName(QStringLiteral("FL_NO")).SetAsInteger(slot.floor);
    mst.FieldByName(QStringLiteral("TBL_NO")).SetAsInteger(slot.table);
    mst.FieldByName(QStringLiteral("RT_ON")).SetAsBoolean(forReturn);
    mst.FieldByName(QStringLiteral("OG_CMCD")).SetAsString(row.cmcd);
    mst.FieldByName(QStringLiteral("OG_BUUT")).SetAsString(row.buut);
    mst.FieldByName(QStringLiteral("OG_POID")).SetAsString(row.poid);
    mst.FieldByName(QStringLiteral("OG_DATE")).SetAsString(row.date);
    mst.FieldByName(QStringLiteral("OG_NUMB")).SetAsInteger(row.numb);
    mst.FieldByName(QStringLiteral("LAST_OCNT")).SetAsInteger(1);
    mst.Post();
}

Currency PaidSoFar(TVirtualTable& sst)
{
    Currency sum;
    // Rows hidden by a filter count as well, and the filter stays off afterwards. Of rows 10,000
    // and 5,000 with COMPUT_ON and 3,000 without it, the sum is 15,000.
    sst.SetFiltered(false);
    for (int n = 1; n <= sst.RecordCount(); ++n) {
        const TRecordView r = sst.RecordView(n);
        if (r.AsBoolean(QStringLiteral("COMPUT_ON")))
            sum += r.AsCurrency(QStringLiteral("AMOUNT"));
    }
    return sum;
}

// The restored bill made ready: its place, its key, the paid amount, the
// member, the lines marked as sent, the totals and the open order saved.
void RestoreOrdLst(TDM& dm, const TOrderRow& row, bool forReturn, TOrderSlot& slot)
{
    if (!RestoreSales(dm, row.date, row.numb))
        throw std::runtime_error("the stored sale could not be restored");
    TVirtualTable& mst = dm.vtb_MST;
    TVirtualTable& loaded = dm.PastSaleSet(TDM::TPastSaleRole::Mst);
    mst.Edit();
    mst.FieldByName(QStringLiteral("PTSUM")).SetAsInteger(loaded.FieldByName(QStringLiteral("SHJPOI")).AsInteger());
    mst.Post();
    slot = {row.floor, row.table};
    // The order returns to its own table if that is free, otherwise to floor 0 under this
    // terminal's number. With PosID "03", an order from floor 2, table 5 goes to 2/5 or, when that
    // is taken, to 0/3. The caller gets the place used through slot.
    if (TableTaken(dm, slot.floor, slot.table))
        slot = {0, gConfig.PosID.toInt()};
    SetHeader(mst, row, slot, forReturn);
    // A reopened order carries its earlier payments as one row: 10,000 and 5,000 become a single
    // 998 row of 15,000. The sum has to be taken before EmptyTable drops the rows, and a sum of
    // zero books nothing. For a return the restored payment rows stay as they are.
    if (!forReturn) {
        const Currency paid = PaidSoFar(dm.vtb_SST);
        dm.vtb_SST.EmptyTable();
        if (paid > Currency()
            && !dm.UpsertSST(QStringLiteral("998"), QStringLiteral("1"), {}, QStringLiteral("기지급 금액"), {}, {}, {},
                             {}, {}, {}, {}, {}, gConfig.CnUserID, {}, paid, Currency(), 0, 1, 0, 0, 0, 0, 0, true,
                             false))
            throw std::runtime_error("the paid amount was not booked");
    }
    const QString member = mst.FieldByName(QStringLiteral("MBR_PK")).AsString();
    // A member who is no longer found does not stop the restore; the bill goes on without the
    // selection.
    if (!member.isEmpty() && dm.FindCustomer(member, 3))
        dm.SelectCustomer(member);
    TVirtualTable& lines = dm.vtb_DTL;
    for (lines.First(); !lines.Eof(); lines.Next()) {
        lines.Edit();
        lines.FieldByName(QStringLiteral("CLOSE_NO")).SetAsInteger(1);
        lines.Post();
    }
    // The loop left the cursor past the last line, so it is put back on the first before the
    // totals are refreshed.
    lines.First();
    // The refresh comes first so that the saved order has current totals; if it fails, SaveSales
    // is not called.
    if (!dm.RefreshVTBS() || !dm.SaveSales())
        throw std::runtime_error("the restored order was not saved");
}

} // namespace

// Copies the list's current row without moving the cursor. Number fields go through toInt, which
// gives 0 for blank or unreadable text, so an order without a table comes out as floor 0, table 0.
TOrderRow OrderRowOf(TVirtualTable& list)
{
    const auto t = [&list](const char* f) { return list.FieldByName(QLatin1String(f)).AsString(); };
    TOrderRow r;
    r.cmcd = t("SHCMCD");
    r.buut = t("SHBUUT");
    r.poid = t("SHPOID");
    r.date = t("SHDATE");
    r.numb = t("SHNUMB").toInt();
    r.barcode = t("SHYBAR");
    r.floor = t("SHFLR").toInt();
    r.table = t("SHTANB").toInt();
    r.member = t("SHADNB");
    r.amount = StrCmInt(t("SHAMT"));
    r.settled = StrCmInt(t("SETTED_AMT"));
    r.delivered = t("SDMCDT");
    r.obCmcd = t("OBCMCD");
    r.obBuut = t("OBBUUT");
    r.obPoid = t("OBPOID");
    r.obDate = t("OBDATE");
    r.obNumb = t("OBNUMB").toInt();
    return r;
}

TRowSet SearchOrders(TDM& dm, const QString& word)
{
    return Call(dm, QStringLiteral("GP_SELECT_F4104_SuppOrder_JumunSearch"),
                {Param(QStringLiteral("@COMPCODE"), gConfig.CompanyCode),
                 Param(QStringLiteral("@STORECODE"), gConfig.StoreCode),
                 Param(QStringLiteral("@edt_Deliveredsearch"), word)});
}

TRowSet OrderLines(TDM& dm, const TOrderRow& row)
{
    // The store comes from the order's own row, not from the settings as in SearchOrders, because
    // it is part of the order's key together with terminal, date and number.
    return Call(dm, QStringLiteral("GP_SELECT_F4101_SuppOrder_DetailSearch"),
                {Param(QStringLiteral("@COMPCODE"), gConfig.CompanyCode), Param(QStringLiteral("@STORECODE"), row.buut),
                 Param(QStringLiteral("@Edit2"), row.numb), Param(QStringLiteral("@PosID"), row.poid),
                 Param(QStringLiteral("@DATE"), row.date)});
}

void DeliverOrder(TDM& dm, const TOrderRow& row, const QString& saleType, const QString& program)
{
    // A temporary ID takes precedence over the signed-in user here; SetDeliveryStaff records
    // CnUserID in either case.
    const QString worker = gConfig.CnTempID.isEmpty() ? gConfig.CnUserID : gConfig.CnTempID;
    Call(dm, QStringLiteral("GP_UPDATE_F4101_SUPPORD_DTL_UP"),
         {Param(QStringLiteral("@OBCMCD"), row.cmcd), Param(QStringLiteral("@OBBUUT"), row.buut),
          Param(QStringLiteral("@OBPOID"), row.poid), Param(QStringLiteral("@OBDATE"), row.date),
          Param(QStringLiteral("@OBNUMB"), row.numb), Param(QStringLiteral("@OBADNB"), row.member),
          Param(QStringLiteral("@SHPNTY"), saleType), Param(QStringLiteral("@OBWORK"), worker),
          Param(QStringLiteral("@OBPGID"), program)});
}

void SetDeliveryStaff(TDM& dm, const QString& buut, const QString& poid, const QString& date, int numb,
                      const QString& code, const QString& option, const QString& program)
{
    Call(dm, QStringLiteral("GP_UPDATE_F4104_SuppOrderDelivery"),
         {Param(QStringLiteral("@COMPCODE"), gConfig.CompanyCode), Param(QStringLiteral("@STORECODE"), buut),
          Param(QStringLiteral("@PosID"), poid), Param(QStringLiteral("@DATE"), date),
          Param(QStringLiteral("@NUMB"), numb), Param(QStringLiteral("@CODE"), code),
          Param(QStringLiteral("@WORK"), gConfig.CnUserID), Param(QStringLiteral("@PGID"), program),
          Param(QStringLiteral("@OPTION"), option)});
}

TRowSet JobTypes(TDM& dm)
{
    // Does not go through Call, because the two databases differ in both the procedure's name and
    // the parameter's name.
    return dm.UseHeadOffice()
               ? dm.ServerProc(QStringLiteral("GP_SELECT_F0011_TypeList"),
                               {Param(QStringLiteral("COMPCODE"), gConfig.CompanyCode)})
               : dm.LocalProc(QStringLiteral("GP_SELECT_F0011_PAYLIST_local"),
                              {Param(QStringLiteral("@a_cmcd"), gConfig.CompanyCode)});
}

TRowSet DeliveryStaff(TDM& dm, const QString& jobType)
{
    return Call(dm, QStringLiteral("GP_SELECT_F0100_DeliveryEmployeesClick"),
                {Param(QStringLiteral("@COMPCODE"), gConfig.CompanyCode),
                 Param(QStringLiteral("@STORECODE"), gConfig.StoreCode), Param(QStringLiteral("@SSCD"), jobType)});
}

// Replaces whatever bill is in the working tables, even when the order then turns out not to be
// found. slot is meaningful only when the answer is true.
bool RestoreOrder(TDM& dm, const TOrderRow& row, bool forReturn, TOrderSlot& slot)
{
    dm.ItemClear(false, false);
    if (!FindRcpt(dm, row))
        return false;
    try {
        RestoreOrdLst(dm, row, forReturn, slot);
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("F632_SuppOrder.RestoreOrdLst Error :") + ErrorText(e));
        // The failure may come halfway through the rebuilding, so the partly filled bill is
        // cleared rather than left on screen for further work.
        dm.ItemClear(false, false);
        return false;
    }
}

TCancelResult CancelOrder(TDM& dm, const TOrderRow& row, QString& aMessage)
{
    TOrderSlot slot;
    // Restoring for a return sets RT_ON and keeps the payment rows, which a plain restore would
    // fold into one.
    if (!RestoreOrder(dm, row, true, slot))
        return TCancelResult::NotLoaded;
    // RestoreOrdLst has already saved the bill as an open order, so each exit from here on goes
    // through this; a plain return would leave the cancelled order standing on its table.
    const auto leave = [&](TCancelResult result) {
        dm.ItemClear(false, false);
        dm.DelSales(qint8(slot.floor), qint8(slot.table));
        return result;
    };
    // The request has to be granted before ReturnSale runs; when it is refused, no return is
    // stored.
    if (!dm.ReturnRequest(aMessage, false))
        return leave(TCancelResult::NotCancelled);
    TVirtualTable& loaded = dm.PastSaleSet(TDM::TPastSaleRole::Mst);
    TVirtualTable& mst = dm.vtb_MST;
    // PTSUM is written again after ReturnRequest, now together with PTNSUM, so that the header
    // holds both values of the past sale when ReturnSale runs.
    mst.Edit();
    mst.FieldByName(QStringLiteral("PTSUM")).SetAsInteger(loaded.FieldByName(QStringLiteral("SHJPOI")).AsInteger());
    mst.FieldByName(QStringLiteral("PTNSUM")).SetAsCurrency(Currency(loaded.FieldByName(QStringLiteral("SHCUAT")).AsInteger()));
    mst.Post();
    if (!ReturnSale(dm, row.numb))
        return leave(TCancelResult::NotStored);
    // The customer found during the restore is dropped only once the return is stored; the failing
    // exits leave it in place.
    dm.cds_FindCust.reset();
    return leave(TCancelResult::Done);
}
