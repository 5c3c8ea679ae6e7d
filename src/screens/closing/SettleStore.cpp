/*
 * Moves a settlement between the screens and the database, and its finished sheets to the receipt
 * printer. Functions taking a headOffice flag send the same parameters either to the head office
 * procedure or to its local counterpart; open tables and today's bills come from the local
 * database on either path. Identity and business day are taken from gConfig at the moment of each
 * call. The two store functions turn exceptions into a logged false, while the read functions let
 * them through to the caller.
 */
#include "screens/closing/SettleStore.h"

#include "config/MyConfig.h"
#include "devices/PrintSpool.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/SystemClock.h"
#include "platform/TextHelpers.h"
#include "receipts/SettleSheetLines.h"

#include <exception>

namespace {

// The business day is the configured start date, not the clock's date, so sales after midnight can
// still be settled under the day that was opened.
QString BusinessDate()
{
    return gConfig.StartDate.toString(QStringLiteral("yyyyMMdd"));
}

QString TerminalAndDate()
{
    return gConfig.CompanyCode + u',' + gConfig.StoreCode + u',' + gConfig.PosID + u',' + BusinessDate();
}

// The one place where the path is chosen. Both procedures receive an identical parameter list, so
// a parameter added for one must be accepted by the other.
TRowSet Call(bool headOffice, const QString& serverName, const QString& localName, const TProcParams& params)
{
    return headOffice ? DM->ServerProc(serverName, params) : DM->LocalProc(localName, params);
}

// Company, store and terminal under the names a procedure takes ("@A_CMCD" ...).
TProcParams Terminal(const QString& company, const QString& store, const QString& terminal)
{
    return {Param(company, gConfig.CompanyCode), Param(store, gConfig.StoreCode), Param(terminal, gConfig.PosID)};
}

QString Message(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

namespace SettleStore {

// The other functions take this answer as an argument instead of asking again, which lets a caller
// keep the reads and writes of one settlement on the same path.
bool SettlePath()
{
    return DM->UseHeadOffice();
}

TRowSet ReadFigures(bool headOffice)
{
    TProcParams params = Terminal(QStringLiteral("@A_PLCMCD"), QStringLiteral("@A_PLBUUT"), QStringLiteral("@A_PLPOID"));
    params << Param(QStringLiteral("@A_PLDATE"), BusinessDate());
    return Call(headOffice, QStringLiteral("[GP_SELECT_SettleClose]"), QStringLiteral("GP_SELECT_SettleClose_Local;1"),
                params);
}

Currency ReadHoldAmount(bool headOffice)
{
    TProcParams params = Terminal(QStringLiteral("A_CMCD"), QStringLiteral("A_BUUT"), QStringLiteral("A_POID"));
    params << Param(QStringLiteral("A_DATE"), BusinessDate());
    const TRowSet rows = Call(headOffice, QStringLiteral("GF_GET_CurrencyHoldAmount"),
                              QStringLiteral("GF_GET_CurrencyHoldAmount_local"), params);
    // No row means nothing is held and gives zero, not an error.
    return rows.IsEmpty() ? Currency() : rows.FieldByName(QStringLiteral("aResult")).AsCurrency();
}

// Sums the bills and guests of the tables in use by walking the whole table master; rows outside
// the configured floors and tables are left out.
TOpenTables ReadOpenTables()
{
    TOpenTables open;
    const TRowSet rows = DM->LocalQuery(
        QStringLiteral("SELECT FL_NO, TBL_NO, BILL_AMT, CUST_CNT, CUST_CNT2, CUST_CNT3 FROM TBLMST"), {});
    for (int r = 0; r < rows.RowCount(); ++r) {
        const int floor = rows.Value(r, QStringLiteral("FL_NO")).toInt();
        const int table = rows.Value(r, QStringLiteral("TBL_NO")).toInt();
        // This test has to precede the next one, because floor - 1 indexes the per-floor counts.
        // With LayerCount 2, a row for floor 3 is skipped.
        if (floor < 1 || floor > gConfig.LayerCount || floor > 20)
            continue;
        // Packing places are numbered on after the tables: 10 tables and 3 packing places accept
        // numbers 1 to 13.
        if (table < 1 || table > gConfig.TableCount[floor - 1] + gConfig.PackCount[floor - 1])
            continue;
        // An amount that cannot be read as money adds zero instead of stopping the settlement.
        open.amount += Currency::fromText(rows.Value(r, QStringLiteral("BILL_AMT")).toString()).value_or(Currency());
        // The three guest counts of a row are added, so 2, 0 and 1 make 3.
        const int guests = rows.Value(r, QStringLiteral("CUST_CNT")).toInt() + rows.Value(r, QStringLiteral("CUST_CNT2")).toInt()
                           + rows.Value(r, QStringLiteral("CUST_CNT3")).toInt();
        // A row without guests counts as one: 0, 0 and 0 add 1 to the total.
        open.guests += guests == 0 ? 1 : guests;
    }
    return open;
}

// Stores one middle settlement from the counted drawer and the open tables. The result says
// whether the call went through; the stored row is fetched separately with ReadLatestMiddle.
bool StoreMiddle(bool headOffice, const TCount& count, const QString& periodStart)
{
    // Reading the open tables is inside the try as well, so its failure also ends in a log entry
    // and false, with nothing stored.
    try {
        const TOpenTables open = ReadOpenTables();
        TProcParams p = Terminal(QStringLiteral("@A_PLCMCD"), QStringLiteral("@A_PLBUUT"), QStringLiteral("@A_PLPOID"));
        // The sequence number is sent as a typed null and the end time as an empty text; neither
        // is known here.
        p << Param(QStringLiteral("@A_PLDATE"), BusinessDate()) << NullParam(QStringLiteral("@A_PLSEQ"), TParamType::Integer)
          << Param(QStringLiteral("@A_PLSTTM"), periodStart) << Param(QStringLiteral("@A_PLEDTM"), QString())
          << Param(QStringLiteral("@A_PLJUNS"), gConfig.CnUserID) << Param(QStringLiteral("@A_PLYAMT"), count.nextFloat)
          << Param(QStringLiteral("@A_PLBOYU"), count.hold.wholeWon()) << Param(QStringLiteral("@A_PLKABU"), count.overShort);
        // The array counts from 0 and the parameters from 1: pieces[0] goes to @A_PLMES1 and
        // pieces[8] to @A_PLMES9. Each count is cut to a whole number first.
        for (int i = 0; i < 9; ++i)
            p << Param(QStringLiteral("@A_PLMES%1").arg(i + 1), count.pieces[i].truncWon().wholeWon());
        p << Param(QStringLiteral("@A_PLWORK"), gConfig.CnUserID) << Param(QStringLiteral("@A_PLPGID"), QStringLiteral("F610_CountCash"))
          << Param(QStringLiteral("@A_gubun"), 3) << Param(QStringLiteral("@a_pljsck"), count.payout)
          << Param(QStringLiteral("@a_pljsik"), count.payIn) << Param(QStringLiteral("@a_PLTBJK"), open.amount)
          << Param(QStringLiteral("@a_PLTBCT"), open.guests) << Param(QStringLiteral("@a_Plnsam"), count.nextFloat.truncWon())
          << Param(QStringLiteral("@a_Plkumg"), count.total.truncWon()) << Param(QStringLiteral("@A_NOW"), Clock().now());
        // Logged ahead of the call, so the counted figures are in the log even when storing them
        // fails.
        if (!headOffice) {
            UpdateLog(QStringLiteral(" GP_INSERT_F4600_MiddleSettle_Local  :") + TerminalAndDate());
            UpdateLog(u' ' + periodStart + u',' + gConfig.CnUserID + u',' + IntCmStr(count.nextFloat) + u','
                      + IntCmStr(count.hold) + u',' + IntCmStr(count.overShort));
            // Joins the counts from "from" up to but not including "to". The calls for 0 to 4, 4
            // to 8 and 8 to 9 thus log each of the nine counts once.
            const auto pieces = [&](int from, int to) {
                QStringList counts;
                for (int i = from; i < to; ++i)
                    counts << IntCmStr(count.pieces[size_t(i)]);
                return u' ' + counts.join(u',');
            };
            UpdateLog(pieces(0, 4));
            UpdateLog(pieces(4, 8));
            UpdateLog(pieces(8, 9) + u',' + IntCmStr(count.payout) + u',' + IntCmStr(count.payIn));
        }
        Call(headOffice, QStringLiteral("[GP_INSERT_F4600_MiddleSettle]"),
             QStringLiteral("GP_INSERT_F4600_AMiddleSettle_Local;1"), p);
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF610_CountCash.GetCountCash Error:") + Message(e));
        return false;
    }
}

// Reads back the settlement for printing. Unlike the store functions it throws, so the caller
// needs a handler.
TSettleRow ReadLatestMiddle(bool headOffice)
{
    TProcParams params = Terminal(QStringLiteral("@A_CMCD"), QStringLiteral("@A_BUUT"), QStringLiteral("@A_POID"));
    params << Param(QStringLiteral("@A_DATE"), BusinessDate());
    const TRowSet rows = Call(headOffice, QStringLiteral("[GP_SELECT_F4600_MiddleSettle]"),
                              QStringLiteral("GP_SELECT_F4600_MiddleSettle_local;1"), params);
    UpdateLog(QStringLiteral(" GP_SELECT_F4600_MiddleSettle_local  :") + TerminalAndDate());
    // An empty answer is an error here, because this read is meant to follow a successful store.
    if (rows.IsEmpty())
        throw std::runtime_error("the middle settlement just stored was not found");
    // Only the first row is used, so which settlement counts as the latest is left to the
    // procedure.
    return TSettleRow::FromRowSet(rows, 0);
}

// Stores the closing from two sources: figure looks up a settlement screen value by its label
// name, and count holds what was counted in the drawer. The label names in the tables below are
// lookup keys, so renaming one on the screen means changing it here too.
bool StoreClosing(bool headOffice, const SettlementSheet::TFigure& figure, const TCount& count,
                  const QDateTime& periodStart, const QDateTime& periodEnd)
{
    try {
        // The clock is read once, so year, month, weekday and @A_NOW agree even if midnight passes
        // during the call.
        const QDateTime now = Clock().now();
        TProcParams p = Terminal(QStringLiteral("@A_PLCMCD"), QStringLiteral("@A_PLBUUT"), QStringLiteral("@A_PLPOID"));
        // The period goes in twice: as bare times, where 09:30:00 becomes "093000", and as full
        // date-times, which still tell the days apart when the period crosses midnight.
        p << Param(QStringLiteral("@A_PLDATE"), BusinessDate()) << NullParam(QStringLiteral("@A_PLSEQ"), TParamType::Integer)
          << Param(QStringLiteral("@A_PLSTTM"), periodStart.toString(QStringLiteral("hhmmss")))
          << Param(QStringLiteral("@A_PLEDTM"), periodEnd.toString(QStringLiteral("hhmmss")))
          << Param(QStringLiteral("@A_PLCLST"), periodStart) << Param(QStringLiteral("@A_PLCLED"), periodEnd)
          << Param(QStringLiteral("@A_PLJUNS"), gConfig.CnUserID)
          << Param(QStringLiteral("@A_PLBOYU"), count.hold.wholeWon());
        for (int i = 0; i < 9; ++i)
            p << Param(QStringLiteral("@A_PLMES%1").arg(i + 1), count.pieces[i].truncWon().wholeWon());
        p << Param(QStringLiteral("@A_PLYEAR"), now.toString(QStringLiteral("yyyy")))
          << Param(QStringLiteral("@A_PLMONTH"), now.toString(QStringLiteral("yyyyMM")))
          << Param(QStringLiteral("@A_PLWEEK"), SettleLine::WeekdayName(now.date())) << Param(QStringLiteral("@A_PLJUCH"), 0)
          << Param(QStringLiteral("@A_PLJUDT1"), QString()) << Param(QStringLiteral("@A_PLJUDT2"), QString())
          << Param(QStringLiteral("@A_PLMAGU"), QStringLiteral("4")) << Param(QStringLiteral("@A_PLWORK"), gConfig.CnUserID)
          << Param(QStringLiteral("@A_PLPGID"), QStringLiteral("F610_CountCash")) << Param(QStringLiteral("@A_PLCHYB"), 0)
          << NullParam(QStringLiteral("@A_PLQTY"), TParamType::Currency) << Param(QStringLiteral("@A_NOW"), now);
        // Money columns from the settlement screen's figures.
        static const std::pair<const char *, const char *> money[] = {
            {"PLYAMT", "lab_Jn8"},      {"PLCASH", "lab_Jn1"},
            {"PLCAYS", "lab_Jn2"},      {"PLCARD", "lab_Jn4"},
            {"PLDAMM", "lab_Jn5"},      {"PLTOIB", "lab_Jn6"},
            {"PLWHME", "lab_Mc15"},     {"PLSUME", "lab_Jn30"},
            {"PLPOCH", "lab_Jn13"},     {"PLPOIB", "lab_Jn11"},
            {"PLKYJI", "lab_Jn12"},     {"PLKYIB", "lab_Jn10"},
            {"PLPOSA", "lab_Mc26"},     {"PLOKSA", "lab_Mc28"},
            {"PLCHME", "lab_Jn7"},      {"PLSAGU", "lab_Mc30"},
            {"PLSUKU", "lab_Mc31"},     {"PLBCAH", "lab_Mc1"},
            {"PLBTAH", "lab_Mc2"},      {"PLBCAD", "lab_Mc3"},
            {"PLBDAM", "lab_Mc4"},      {"PLBSAN", "lab_Mc5"},
            {"PLBJEH", "lab_Mc6"},      {"PLBTON", "lab_Mc7"},
            {"PLBYOI", "lab_Mc8"},      {"PLBSUN", "lab_Mc9"},
            {"PLBPOI", "lab_Mc10"},     {"PLBHAL", "lab_Mc11"},
            {"PLHCOU", "lab_Mc12"},     {"PLHGIN", "lab_Mc13"},
            {"PLHJEP", "lab_Mc14"},     {"PLKYOI", "lab_Jn3"},
            {"PLKPOI", "lab_Mc16"},     {"PLKOKJ", "lab_Mc29"},
            {"PLKSUN", "lab_Mc17"},     {"PLKSAN", "lab_Mc18"},
            {"PLKCOU", "lab_Jn27"},     {"PLKWHA", "lab_Mc20"},
            {"PLKJUM", "lab_Mc21"},     {"PLKSER", "lab_Mc22"},
            {"PLKSIS", "lab_Mc23"},     {"PLKJUN", "lab_Mc24"},
            {"PLKPEG", "lab_Mc25"},     {"PLGAMT", "lab_Jn25"},
            {"PLTAX", "lab_Jn26"},      {"PLNAMT", "lab_Jn14"},
            {"PLJSKM", "lab_Jn15"},     {"PLJSCK", "lab_Jn19"},
            {"PLJSIK", "lab_Jn20"},     {"PLTBJK", "lab_Jn23"},
            {"PLJUKE", "lab_Jn31"},     {"PLJEML", "lab_Mc47"},
            {"PLKJUB", "lab_Mc49"},     {"PLKTDC", "lab_Mc50"},
            {"PLGIFT", "lab_Mc51"},     {"PLSANGCSH", "lab_Mc30"},
            {"PLSANGTOIB", "lab_Mc77"}, {"PLSANGCRD", "lab_Mc80"},
            {"PLPREIBCSH", "lab_Jn3"},  {"PLPREIBTOIB", "lab_Jn82"},
            {"PLPREIBCRD", "lab_Jn85"}, {"PLMISUCSH", "lab_Mc31"},
            {"PLMISUTOIB", "lab_Mc87"}, {"PLMISUCRD", "lab_Mc92"},
            {"PLBSAM", "lab_Jn67"},     {"PLPRERETURN", "prereturn"}};
        // Column and label combine into one parameter: {"PLCASH", "lab_Jn1"} sends
        // figure("lab_Jn1") as @A_PLCASH. Some labels feed two columns, such as lab_Jn3 for PLKYOI
        // and PLPREIBCSH, so changing that figure moves both.
        for (const auto& [column, label] : money)
            p << Param(QStringLiteral("@A_") + QLatin1String(column), figure(QLatin1String(label)));
        // The discounts, the coupons and the service together, as the
        // middle settlements keep them (the screen shows them apart).
        p << Param(QStringLiteral("@A_PLDAMT"),
                   figure(QStringLiteral("LAB_MC27")) +
                       figure(QStringLiteral("LAB_MC67")));
        // Stored as the middle settlements store it: counted less hold.
        p << Param(QStringLiteral("@A_PLKABU"), -figure(QStringLiteral("lab_Jn17")));
        // Counts as whole numbers.
        static const std::pair<const char*, const char*> counts[] = {
            {"PLCCAS", "lab_Mc33"}, {"PLCCBA", "lab_Mc34"}, {"PLCTAJ", "lab_Mc35"}, {"PLCCAD", "lab_Mc36"},
            {"PLCCDB", "lab_Mc37"}, {"PLCHYY", "lab_Mc38"}, {"PLCTON", "lab_Mc39"}, {"PLCTNB", "lab_Mc40"},
            {"PLCSAN", "lab_Mc41"}, {"PLCSAB", "lab_Mc42"}, {"PLCJUM", "lab_Mc43"}, {"PLCJUB", "lab_Mc44"},
            {"PLCDON", "lab_Mc45"}, {"PLCCUS", "lab_Jn21"}, {"PLCCDA", "lab_Jn22"}, {"PLTBCT", "lab_Jn24"},
            {"PLJOSU", "josu"}};
        // The lookup returns money even for counts, so each is cut to a whole number before it is
        // sent.
        for (const auto& [column, label] : counts)
            p << Param(QStringLiteral("@A_") + QLatin1String(column), figure(QLatin1String(label)).truncWon().wholeWon());
        // These five come from the drawer count, not from the screen's labels.
        p << Param(QStringLiteral("@A_PLMKUJ"), count.overShort) << Param(QStringLiteral("@A_PLMJCH"), count.payout)
          << Param(QStringLiteral("@A_PLMJIB"), count.payIn) << Param(QStringLiteral("@A_PLKUMG"), count.total)
          << Param(QStringLiteral("@A_PLnsam"), count.nextFloat.truncWon());
        Call(headOffice, QStringLiteral("[GP_INSERT_F4600_CloseSettle_local]"),
             QStringLiteral("GP_INSERT_F4600_CloseSettle_Local;1"), p);
        // Written after the call has returned, so this line in the log means the local procedure
        // did not throw.
        if (!headOffice)
            UpdateLog(QStringLiteral(" GP_INSERT_F4600_CloseSettle_Local  :") + TerminalAndDate());
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF610_CountCash.StoreClosing Error:") + Message(e));
        return false;
    }
}

// Returns every row in the order received. A day without a closing gives an empty list, where
// ReadLatestMiddle would throw.
QVector<TSettleRow> ReadClosingRows(bool headOffice)
{
    TProcParams params = Terminal(QStringLiteral("@A_CMCD"), QStringLiteral("@A_BUUT"), QStringLiteral("@A_POID"));
    params << Param(QStringLiteral("@Date"), BusinessDate()) << Param(QStringLiteral("@A_PRTGBN"), QStringLiteral("1"));
    const TRowSet rows = Call(headOffice, QStringLiteral("[GP_SELECT_F4600_CloseSettle_local]"),
                              QStringLiteral("GP_SELECT_F4600_CloseSettle_local;1"), params);
    if (!headOffice)
        UpdateLog(QStringLiteral(" GP_SELECT_F4600_CloseSettle_local  :") + TerminalAndDate());
    QVector<TSettleRow> result;
    for (int r = 0; r < rows.RowCount(); ++r)
        result << TSettleRow::FromRowSet(rows, r);
    return result;
}

// The period may be any part of the day, but the date sent with it is the current business day;
// use ReadProductsOf for another one.
QVector<TProductRow> ReadProducts(bool headOffice, const QDateTime& start, const QDateTime& end)
{
    return ReadProductsOf(headOffice, BusinessDate(), start, end);
}

QVector<TProductRow> ReadProductsOf(bool headOffice, const QString& date, const QDateTime& start, const QDateTime& end)
{
    const TProcParams params = {Param(QStringLiteral("@A_CMCD"), gConfig.CompanyCode),
                                Param(QStringLiteral("@A_BUUT"), gConfig.StoreCode),
                                Param(QStringLiteral("@A_DATE"), date),
                                Param(QStringLiteral("@A_STDT"), start),
                                Param(QStringLiteral("@A_EDDT"), end),
                                Param(QStringLiteral("@A_POID"), gConfig.PosID)};
    const TRowSet rows = Call(headOffice, QStringLiteral("[GP_SELECT_F4101_CloseSettle_DATETIME_local]"),
                              QStringLiteral("GP_SELECT_F4101_CloseSettle_DATETIME_local;1"), params);
    QVector<TProductRow> result;
    for (int r = 0; r < rows.RowCount(); ++r) {
        // The row wrapper supplies the numeric fields, while texts are taken from the row set
        // directly.
        const TSettleRow row = TSettleRow::FromRowSet(rows, r);
        TProductRow p;
        p.name = rows.Value(r, QStringLiteral("itnb_snam")).toString();
        // Trimmed, so codes padded to a fixed width compare equal to unpadded ones.
        p.code = rows.Value(r, QStringLiteral("itnb")).toString().trimmed();
        p.qty = row["qty"];
        p.amount = row["slme"];
        p.share = row["per_yul"];
        result << p;
    }
    return result;
}

// Lists the bills of the clock's calendar day in order of their sequence number; the business date
// plays no part here.
QVector<SettlementSheet::TBill> ReadTodayBills()
{
    const QDate today = Clock().now().date();
    // The upper bound is exclusive: a bill at 23:59:59.9 belongs to today, one at exactly midnight
    // to the next day. No last second has to be spelled out.
    const TRowSet rows = DM->LocalQuery(
        QStringLiteral("SELECT BILL_SEQ, BARNO, SALE_DT, SALE_AMT, SALEGBN FROM TBLSALELIST "
                       "WHERE SALE_DT >= :A_FROM AND SALE_DT < :A_TO ORDER BY BILL_SEQ"),
        {Param(QStringLiteral("A_FROM"), QDateTime(today, QTime(0, 0))),
         Param(QStringLiteral("A_TO"), QDateTime(today.addDays(1), QTime(0, 0)))});
    QVector<SettlementSheet::TBill> bills;
    for (int r = 0; r < rows.RowCount(); ++r) {
        const TSettleRow row = TSettleRow::FromRowSet(rows, r);
        SettlementSheet::TBill b;
        b.seq = rows.Value(r, QStringLiteral("BILL_SEQ")).toInt();
        b.saleNo = rows.Value(r, QStringLiteral("BARNO")).toString();
        b.at = rows.Value(r, QStringLiteral("SALE_DT")).toDateTime();
        b.amount = row["SALE_AMT"];
        // Just "1" counts as paid, with or without padding; a blank or any other value is unpaid.
        b.paid = rows.Value(r, QStringLiteral("SALEGBN")).toString().trimmed() == u"1";
        bills << b;
    }
    return bills;
}

TSheetHead SheetHead()
{
    // The values are matched by position, so their order must follow the members of TSheetHead.
    // The time is that of this call, not of the settlement.
    return {gConfig.StoreName, gConfig.PosID, gConfig.CnUserName, Clock().now()};
}

// Hands a finished sheet to the printer thread. True means the lines were accepted and the thread
// started, not that paper has come out.
bool PrintSheet(const QStringList& lines)
{
    if (!gReceiptThread)
        return false;
    // The copy count and the lines have to be in place before Start; if the lines are refused, the
    // thread is not started.
    gReceiptThread->Count = 1;
    if (!gReceiptThread->StoreCaches(lines))
        return false;
    gReceiptThread->Start();
    return true;
}

} // namespace SettleStore
