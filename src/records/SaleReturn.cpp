// Taking back a finished sale (see SaleReturn.h).
#include "records/SaleReturn.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/RowSet.h"
#include "platform/SystemClock.h"
#include "records/ReturnState.h"

#include <exception>
#include <stdexcept>

QString ReturnSaleType(const QString& saleType)
{
    // A returned deposit or receivable pay-in gives the money back as what
    // it was taken as: it never was a sale.
    static const QStringList kept{"002", "003", "004", "005", "016", "018", "023"};
    if (kept.contains(saleType))
        return saleType;
    return saleType == u"006" ? QStringLiteral("011") : QStringLiteral("010");
}

QString ReturnDate()
{
    const QDateTime day = gConfig.NextDayFlag == u'1' ? gConfig.StartDate : Clock().now();
    return day.toString(QStringLiteral("yyyyMMdd"));
}

bool PrepayWithinMonth(const QDateTime& made, const QDateTime& now)
{
    return QDateTime(now.date(), QTime(0, 0)) <= made.addMonths(1);
}

bool lf_check_FlagOfPrepayReturn(TDM& dm, const QString& acmcd, const QString& aadnb, const QString& aybar, int aamt)
{
    try {
        const TRowSet rows = dm.ServerProc(QStringLiteral("GP_SELECT_F4101_FlagOfPrepayReturn"),
                                           {Param(QStringLiteral("A_CMCD"), acmcd), Param(QStringLiteral("A_adnb"), aadnb),
                                            Param(QStringLiteral("A_ybar"), aybar), Param(QStringLiteral("A_amt"), aamt)});
        return !rows.IsEmpty() && rows.FieldByName(QStringLiteral("flag_prepay")).AsString().trimmed() == u"1";
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.lf_check_FlagOfPrepayReturn Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}

bool ReturnSale(TDM& dm, int /*aiNumb*/)
{
    try {
        TVirtualTable& mst = dm.vtb_MST;
        mst.Edit();
        mst.FieldByName("RT_ON").SetAsBoolean(true);
        // The return is made now: its own time, not the returned sale's.
        const QDateTime now = Clock().now();
        mst.FieldByName("SALE_SDT").SetAsDateTime(now);
        mst.FieldByName("SALE_EDT").SetAsDateTime(now);
        mst.Post();
        dm.RefreshVTBS();
        const QString type = ReturnSaleType(mst.FieldByName("SALETYPE").AsString());
        // A receipt and counters for a return that was not stored would
        // tell of money and stock that no record backs.
        if (!dm.StoreSaleMst(type, gConfig.CnUserID, true))
            return false;
        if (gConfig.DispCountStock)
            dm.UpdateSTC(false, false);
        if (gConfig.DispCountAmt)
            dm.UpdateSTC(true, false);
        dm.PrintReceipt(type, false, false);
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.ReturnSale Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}

int StorePastSaleReturn(TDM& dm, const TPastSaleReturn& r)
{
    const QString program = QStringLiteral("F608_receipt(Return)");
    const QString cancels = CancelledApprovalsText(r.cancels);
    // The return is booked at the hour it is made, not at the sale's.
    const QString time = Clock().now().toString(QStringLiteral("hhmmss"));
    TRowSet rows;
    if (dm.UseHeadOffice()) {
        rows = dm.ServerProc(QStringLiteral("GP_INSERT_F4100_Return"),
                             {Param(QStringLiteral("A_CMCD"), r.company), Param(QStringLiteral("A_BUUT"), r.store),
                              Param(QStringLiteral("A_POID"), r.pos), Param(QStringLiteral("A_DATE"), r.date),
                              Param(QStringLiteral("A_NUMB"), r.number), Param(QStringLiteral("A_WORK"), r.user),
                              Param(QStringLiteral("A_PGID"), program),
                              Param(QStringLiteral("A_RT_BUUT"), gConfig.StoreCode),
                              Param(QStringLiteral("A_RT_POID"), gConfig.PosID),
                              Param(QStringLiteral("A_RT_DATE"), r.returnDate),
                              Param(QStringLiteral("A_CANCELS"), cancels), Param(QStringLiteral("A_RT_TIME"), time)});
    } else {
        rows = dm.LocalProc(QStringLiteral("GP_INSERT_F4100_Return_local"),
                            {Param(QStringLiteral("@sHCMCD"), gConfig.CompanyCode),
                             Param(QStringLiteral("@SHBUUT"), gConfig.StoreCode),
                             Param(QStringLiteral("@SHPOID"), gConfig.PosID), Param(QStringLiteral("@SHDATE"), r.date),
                             Param(QStringLiteral("@SHNUMB"), r.number), Param(QStringLiteral("@shwork"), r.user),
                             Param(QStringLiteral("@shpgid"), program),
                             Param(QStringLiteral("@rt_buut"), gConfig.StoreCode),
                             Param(QStringLiteral("@rt_poid"), gConfig.PosID),
                             Param(QStringLiteral("@rt_date"), r.returnDate),
                             Param(QStringLiteral("@cancels"), cancels), Param(QStringLiteral("@rt_time"), time)});
    }
    const int number = rows.IsEmpty() ? 0 : rows.FieldByName(QStringLiteral("RT_NUMB")).AsInteger();
    if (number <= 0)
        throw std::runtime_error("the return was not written");
    // A local sale returned at the head office is known returned here too
    // before the staff are told the return is done.
    if (dm.UseHeadOffice())
        MarkReturnedAtHeadOffice(dm, r, number);
    return number;
}
