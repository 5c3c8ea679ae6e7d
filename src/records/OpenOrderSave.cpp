// Saving the bill as a table's open order.
#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/SystemClock.h"
#include "records/OpenOrderBillCopy.h"
#include "records/OpenOrderColumns.h"
#include "records/OpenOrderRules.h"
#include "records/OpenOrderSql.h"
#include "platform/Log.h"

#include <optional>
#include <stdexcept>
#include <vector>

namespace {

using TKind = TOrderWork::TKind;
namespace Cols = OpenOrderColumns;
using OpenOrderRules::LogPrefix;
using OpenOrderRules::PointsCarried;
using OpenOrderRules::TerminalNumber;

int BillFloor(TVirtualTable& mst)
{
    return mst.FieldByName(QStringLiteral("FL_NO")).AsInteger();
}

int BillTable(TVirtualTable& mst)
{
    return mst.FieldByName(QStringLiteral("TBL_NO")).AsInteger();
}

QString Assignments(const QStringList& columns)
{
    QStringList sets;
    for (const QString& c : columns)
        sets << c + QStringLiteral(" = ?");
    return sets.join(QStringLiteral(", "));
}

// Appends every row of table (its filter switched off, its cursor left where
// it was) to target under floor and table.
void AppendRows(TOrderSql& sql, TVirtualTable& table, const QString& target, const QStringList& columns,
                QHash<QString, QVariant> fixed, const QString& logPrefix)
{
    table.SetFiltered(false);
    TOrderSql::Batch insert = sql.Prepare(InsertSql(target, columns), logPrefix);
    for (int recNo = 1; recNo <= table.RecordCount(); ++recNo)
        insert.Run(RowValues(table, table.RecordView(recNo), columns, fixed));
}

// Appends every row of table after the rows target holds for floor and
// table, SEQ numbered on from the highest stored one (a bill added to a
// parked order).
void AppendNumberedOn(TOrderSql& sql, TVirtualTable& table, const QString& target, const QStringList& columns,
                      QHash<QString, QVariant> fixed, const QString& logPrefix)
{
    TRowSet top = sql.Select(QStringLiteral("SELECT COALESCE(MAX(SEQ), 0) AS SEQ FROM %1 WHERE FL_NO = ? AND TBL_NO = ?")
                                 .arg(target),
                             {fixed.value(QStringLiteral("FL_NO")), fixed.value(QStringLiteral("TBL_NO"))}, logPrefix);
    const int last = top.FieldByName(QStringLiteral("SEQ")).AsInteger();
    table.SetFiltered(false);
    TOrderSql::Batch insert = sql.Prepare(InsertSql(target, columns), logPrefix);
    for (int recNo = 1; recNo <= table.RecordCount(); ++recNo) {
        fixed.insert(QStringLiteral("SEQ"), last + recNo);
        insert.Run(RowValues(table, table.RecordView(recNo), columns, fixed));
    }
}

// Updates the row of floor and table in target, or appends one.
void UpsertRow(TOrderSql& sql, const QString& target, const QStringList& columns, const QVariantList& values,
               const QVariantList& insertValues, int floor, int tableNo, const QString& logPrefix)
{
    const QStringList set = columns.mid(2);   // FL_NO and TBL_NO lead every list
    QVariantList updateValues = values.mid(2);
    updateValues << floor << tableNo;
    if (sql.Exec(QStringLiteral("UPDATE %1 SET %2 WHERE FL_NO = ? AND TBL_NO = ?").arg(target, Assignments(set)),
                 updateValues, logPrefix) == 0)
        sql.Exec(InsertSql(target, columns), insertValues, logPrefix);
}

// The header row into TBLMST or its backup; a new row's start time is now
// when the bill carries none (the cleared placeholder).
void WriteHeader(TOrderSql& sql, TVirtualTable& mst, const QString& target, int floor, int tableNo, bool backup,
                 const QString& logPrefix)
{
    const TRecordView row = mst.RecordView(mst.RecNo());
    QHash<QString, QVariant> fixed{{QStringLiteral("FL_NO"), floor},
                                   {QStringLiteral("TBL_NO"), tableNo},
                                   {QStringLiteral("ROOT_NO"), QStringLiteral("0")}};
    if (backup && !PointsCarried())
        fixed.insert(QStringLiteral("PTEXT"), 0);
    const QVariantList values = RowValues(mst, row, Cols::kMst, fixed);
    const QDateTime start = row.AsDateTime(QStringLiteral("SALE_SDT"));
    if (!start.isValid() || start < QDateTime(QDate(1990, 1, 1), QTime(0, 0)))
        fixed.insert(QStringLiteral("SALE_SDT"), Clock().now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")));
    UpsertRow(sql, target, Cols::kMst, values, RowValues(mst, row, Cols::kMst, fixed), floor, tableNo, logPrefix);
}

// The kitchen marks of the backup lines follow the lines of TBLDTL.
void RefreshBackupMarks(TOrderSql& sql, int floor, int tableNo, const QString& logPrefix)
{
    const QString line = QStringLiteral("(SELECT d.%1 FROM TBLDTL d WHERE d.FL_NO = TBLDTL_BACKUP.FL_NO "
                                        "AND d.TBL_NO = TBLDTL_BACKUP.TBL_NO AND d.ITEM_IDX = TBLDTL_BACKUP.ITEM_IDX)");
    sql.Exec(QStringLiteral("UPDATE TBLDTL_BACKUP SET RES_KC_CHK = %1, RES_LINE_CHK = %2, RES_KC_CFM = %3 "
                            "WHERE FL_NO = ? AND TBL_NO = ? AND EXISTS (SELECT 1 FROM TBLDTL d "
                            "WHERE d.FL_NO = TBLDTL_BACKUP.FL_NO AND d.TBL_NO = TBLDTL_BACKUP.TBL_NO "
                            "AND d.ITEM_IDX = TBLDTL_BACKUP.ITEM_IDX)")
                 .arg(line.arg(QStringLiteral("RES_KC_CHK")), line.arg(QStringLiteral("RES_LINE_CHK")),
                      line.arg(QStringLiteral("RES_KC_CFM"))),
             {floor, tableNo}, logPrefix);
}

// The bill list row of the header at floor and table, numbered within the day
// of the bill's start.
bool WriteSaleList(TOrderSql& sql, int floor, int tableNo, const QString& logPrefix)
{
    TRowSet header = sql.Select(QStringLiteral("SELECT POS_NO, SALE_SDT, BILL_AMT, SALELISTSEQ FROM TBLMST "
                                               "WHERE FL_NO = ? AND TBL_NO = ?"),
                                {floor, tableNo}, logPrefix);
    if (header.IsEmpty())
        return false;
    QDateTime start = header.FieldByName(QStringLiteral("SALE_SDT")).AsDateTime();
    if (!start.isValid())
        start = Clock().now();
    start.setTime(QTime(start.time().hour(), start.time().minute(), start.time().second()));
    const QString day = start.date().toString(QStringLiteral("yyyyMMdd"));
    const QString amount = header.FieldByName(QStringLiteral("BILL_AMT")).AsCurrency().toText();
    const TRowField listSeq = header.FieldByName(QStringLiteral("SALELISTSEQ"));
    if (!listSeq.IsNull()
        && sql.Exec(QStringLiteral("UPDATE TBLSALELIST SET SALE_AMT = ? "
                                   "WHERE SALE_DATE = ? AND FL_NO = ? AND TBL_NO = ? AND BILL_SEQ = ?"),
                    {amount, day, floor, tableNo, listSeq.AsInteger()}, logPrefix)
               > 0)
        return true;
    TRowSet next = sql.Select(QStringLiteral("SELECT COALESCE(MAX(BILL_SEQ), 0) + 1 AS BILL_SEQ FROM TBLSALELIST "
                                             "WHERE SALE_DATE = ?"),
                              {day}, logPrefix);
    const int billSeq = next.FieldByName(QStringLiteral("BILL_SEQ")).AsInteger();
    sql.Exec(QStringLiteral("INSERT INTO TBLSALELIST (SALE_DATE, FL_NO, TBL_NO, BILL_SEQ, POS_NO, SALE_DT, "
                            "SALE_AMT, SALEGBN) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
             {day, floor, tableNo, billSeq, header.FieldByName(QStringLiteral("POS_NO")).Value(),
              start.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), amount, QStringLiteral("0")},
             logPrefix);
    sql.Exec(QStringLiteral("UPDATE TBLMST SET SALELISTSEQ = ? WHERE FL_NO = ? AND TBL_NO = ?"),
             {billSeq, floor, tableNo}, logPrefix);
    return true;
}

// The totals that adding a bill to a parked order adds to its header.
struct TAddedTotal {
    const char* column;
    bool whole;   // an integer column
};
constexpr TAddedTotal kAddedTotals[] = {
    {"BILL_AMT", false}, {"TTAMT", false}, {"SLAMT", false}, {"VTAMT", false}, {"DCAMT", false},
    {"SVAMT", false},    {"PTAMT", true},  {"STAMT", false}, {"PTSUM", true},  {"DCSUM", false},
    {"DCMAX", false},    {"RECVAMT", false}, {"CHANGE", false}, {"PTNSUM", false}, {"NDCAMT", false},
    {"ITMCNT", true},    {"NVAMT", false}, {"RCVAMT2", false}, {"PTONSUM", false}, {"ORAMT", false}};

} // namespace

bool TDM::CloseSales()
{
    const QString prefix = LogPrefix("CloseSales");
    std::optional<TOpenOrderBillCopy> before;
    const bool sectionOn = gConfig.SectionOn;
    try {
        before.emplace(*this);
        gConfig.SectionOn = false;
        vtb_MST.Edit();
        TField rounds = vtb_MST.FieldByName(QStringLiteral("LAST_OCNT"));
        rounds.SetAsInteger(rounds.AsInteger() + 1);
        vtb_MST.FieldByName(QStringLiteral("COMPUT_ON")).SetAsBoolean(false);
        vtb_MST.Post();
        const int round = rounds.AsInteger();
        const QDateTime now = Clock().now();
        // Bookmarks first: a posted line may leave a filtered view.
        std::vector<TVirtualTable::TBookmark> unsent;
        for (vtb_DTL.First(); !vtb_DTL.Eof(); vtb_DTL.Next())
            if (vtb_DTL.FieldByName(QStringLiteral("CLOSE_NO")).AsInteger() < 1)
                unsent.push_back(vtb_DTL.GetBookmark());
        for (TVirtualTable::TBookmark line : unsent) {
            vtb_DTL.GotoBookmark(line);
            vtb_DTL.Edit();
            vtb_DTL.FieldByName(QStringLiteral("CLOSE_NO")).SetAsInteger(round);
            vtb_DTL.FieldByName(QStringLiteral("ORD_DT")).SetAsDateTime(now);
            vtb_DTL.Post();
        }
    } catch (const std::exception& e) {
        UpdateLog(prefix + QString::fromUtf8(e.what()));
        gConfig.SectionOn = sectionOn;
        return false;
    }
    const bool saved = RunOrderOperation(TKind::Write, prefix, [this](TOrderSql&) {
        if (SaveSaleMst() && SaveSaleDtl() && SaveSaleSst() && SaveSaleMmo() && SaveSaleDcm())
            SaveSaleList();
        return true;
    });
    if (!saved) {
        // The round is not closed: the next attempt closes it again.
        gConfig.SectionOn = sectionOn;
        try {
            before->Restore();
        } catch (const std::exception& e) {
            UpdateLog(prefix + QString::fromUtf8(e.what()));
        }
        return false;
    }
    return ItemClear(false, false);
}

bool TDM::SaveSales()
{
    return RunOrderOperation(TKind::Write, LogPrefix("SaveSales"), [this](TOrderSql&) {
        if (SaveSaleMst() && SaveSaleDtl() && SaveSaleSst() && SaveSaleMmo() && SaveSaleDcm() && SaveSaleOrd())
            SaveSaleList();
        return true;
    });
}

// The argument-less writers write under the bill's own floor and table.
bool TDM::SaveSaleMst()
{
    return SaveSaleMst(BillFloor(vtb_MST), BillTable(vtb_MST));
}

bool TDM::SaveSaleDtl()
{
    return SaveSaleDtl(BillFloor(vtb_MST), BillTable(vtb_MST));
}

bool TDM::SaveSaleSst()
{
    return SaveSaleSst(BillFloor(vtb_MST), BillTable(vtb_MST));
}

bool TDM::SaveSaleMmo()
{
    return SaveSaleMmo(BillFloor(vtb_MST), BillTable(vtb_MST));
}

bool TDM::SaveSaleDcm()
{
    return SaveSaleDcm(BillFloor(vtb_MST), BillTable(vtb_MST));
}

bool TDM::SaveSaleOrd()
{
    return SaveSaleOrd(BillFloor(vtb_MST), BillTable(vtb_MST));
}

bool TDM::SaveSaleMst(int aFlNo, int aTblNo)
{
    const QString prefix = LogPrefix("SaveSaleMst");
    return RunOrderOperation(TKind::Write, prefix, [&](TOrderSql& sql) {
        if (vtb_MST.Active() && !vtb_MST.IsEmpty()) {
            WriteHeader(sql, vtb_MST, QStringLiteral("TBLMST"), aFlNo, aTblNo, false, prefix);
            WriteHeader(sql, vtb_MST, QStringLiteral("TBLMST_BACKUP"), aFlNo, aTblNo, true,
                        LogPrefix("SaveSaleMstBackup"));
            SavedFlNo = aFlNo;
            SavedTblNo = aTblNo;
        }
        RefreshBackupMarks(sql, aFlNo, aTblNo, prefix);
        return true;
    });
}

bool TDM::SaveSaleDtl(int aFlNo, int aTblNo)
{
    return RunOrderOperation(TKind::Write, LogPrefix("SaveSaleDtl"), [&](TOrderSql& sql) {
        if (!vtb_DTL.Active())
            return false;
        DelTableDtl(qint8(aFlNo), qint8(aTblNo));
        const QHash<QString, QVariant> numbers{{QStringLiteral("FL_NO"), aFlNo}, {QStringLiteral("TBL_NO"), aTblNo}};
        AppendRows(sql, vtb_DTL, QStringLiteral("TBLDTL"), Cols::kDtl, numbers, LogPrefix("SaveSaleDtl"));
        AppendRows(sql, vtb_DTL, QStringLiteral("TBLDTL_BACKUP"), Cols::kDtl, numbers, LogPrefix("SaveSaleDtlBackup"));
        return true;
    });
}

bool TDM::SaveSaleSst(int aFlNo, int aTblNo)
{
    const QString prefix = LogPrefix("SaveSaleSst");
    return RunOrderOperation(TKind::Write, prefix, [&](TOrderSql& sql) {
        if (!vtb_SST.Active())
            return false;
        DelTableSst(qint8(aFlNo), qint8(aTblNo));
        vtb_SST.SetFiltered(false);
        TOrderSql::Batch insert = sql.Prepare(InsertSql(QStringLiteral("TBLSST"), Cols::kSst), prefix);
        for (int recNo = 1; recNo <= vtb_SST.RecordCount(); ++recNo) {
            const TRecordView row = vtb_SST.RecordView(recNo);
            const int own = row.AsInteger(QStringLiteral("SEQ"));
            UpdateLog(own < 1 ? QStringLiteral("TDM.SaveSaleSst -Log:") + QString::number(recNo)
                              : QStringLiteral("TDM.SaveSaleSst 1Log:") + QString::number(own));
            insert.Run(RowValues(vtb_SST, row, Cols::kSst,
                                 {{QStringLiteral("FL_NO"), aFlNo},
                                  {QStringLiteral("TBL_NO"), aTblNo},
                                  {QStringLiteral("SEQ"), own < 1 ? recNo : own}}));
        }
        return true;
    });
}

bool TDM::SaveSaleMmo(int aFlNo, int aTblNo)
{
    return RunOrderOperation(TKind::Write, LogPrefix("SaveSaleMmo"), [&](TOrderSql& sql) {
        if (!vtb_MMO.Active())
            return false;
        DelTableMmo(qint8(aFlNo), qint8(aTblNo));
        DelTableMmo_Backup(qint8(aFlNo), qint8(aTblNo));
        const QHash<QString, QVariant> numbers{{QStringLiteral("FL_NO"), aFlNo}, {QStringLiteral("TBL_NO"), aTblNo}};
        AppendRows(sql, vtb_MMO, QStringLiteral("TBLMMO"), Cols::kMmo, numbers, LogPrefix("SaveSaleMmo"));
        AppendRows(sql, vtb_MMO, QStringLiteral("TBLMMO_BACKUP"), Cols::kMmo, numbers, LogPrefix("SaveSaleMmoBackup"));
        return true;
    });
}

bool TDM::SaveSaleDcm(int aFlNo, int aTblNo)
{
    const QString prefix = LogPrefix("SaveSaleDcm");
    return RunOrderOperation(TKind::Write, prefix, [&](TOrderSql& sql) {
        if (!vtb_DCM.Active())
            return false;
        DelTableDcm(qint8(aFlNo), qint8(aTblNo));
        AppendRows(sql, vtb_DCM, QStringLiteral("TBLDCM"), Cols::kDcm,
                   {{QStringLiteral("FL_NO"), aFlNo}, {QStringLiteral("TBL_NO"), aTblNo},
                    {QStringLiteral("POS_NO"), gConfig.PosID}},
                   prefix);
        return true;
    });
}

bool TDM::SaveSaleOrd(int aFlNo, int aTblNo)
{
    const QString prefix = LogPrefix("SaveSaleOrd");
    return RunOrderOperation(TKind::Write, prefix, [&](TOrderSql& sql) {
        if (!vtb_ORD.Active() || vtb_ORD.IsEmpty())
            return false;
        if (vtb_MST.FieldByName(QStringLiteral("SALETYPE")).AsString() != QLatin1String("006"))
            return true;
        const QHash<QString, QVariant> fixed{{QStringLiteral("FL_NO"), aFlNo},
                                             {QStringLiteral("TBL_NO"), aTblNo},
                                             {QStringLiteral("POS_NO"), gConfig.PosID}};
        vtb_ORD.SetFiltered(false);
        for (int recNo = 1; recNo <= vtb_ORD.RecordCount(); ++recNo) {
            const QVariantList values = RowValues(vtb_ORD, vtb_ORD.RecordView(recNo), Cols::kOrd, fixed);
            UpsertRow(sql, QStringLiteral("TBLORD"), Cols::kOrd, values, values, aFlNo, aTblNo, prefix);
        }
        return true;
    });
}

bool TDM::SaveSaleList()
{
    if (gConfig.CompanyCode != QLatin1String("1003"))
        return false;
    const QString prefix = LogPrefix("SaveSaleList");
    const bool beside = TOrderWork::Active();   // beside an order being saved
    return RunOrderOperation(TKind::Write, prefix, [&](TOrderSql& sql) {
        if (!vtb_MST.Active())
            return false;
        const auto write = [&] { return WriteSaleList(sql, SavedFlNo, SavedTblNo, prefix); };
        return beside ? RunOptionalPart(sql, prefix, write) : write();
    });
}

bool TDM::SaveWaitTbl(qint8 aFlNo, qint8 aTblNo)
{
    const int floor = BillFloor(vtb_MST);
    if (floor > 0 && floor <= gConfig.LayerCount)
        return false;
    const bool saved = RunOrderOperation(TKind::Write, LogPrefix("SaveWaitTbl"), [&](TOrderSql&) {
        if (SaveSaleMst(aFlNo, aTblNo) && SaveSaleDtl(aFlNo, aTblNo) && SaveSaleSst(aFlNo, aTblNo)
            && SaveSaleMmo(aFlNo, aTblNo) && SaveSaleDcm(aFlNo, aTblNo))
            SaveSaleList();
        return true;
    });
    return saved && ItemClear(false, false);
}

bool TDM::SaveWaitTbl_Unit(qint8 aFlNo, qint8 aTblNo, qint8 aMaxNo)
{
    const int floor = BillFloor(vtb_MST);
    if (floor > 0 && floor <= gConfig.LayerCount)
        return false;
    const QString prefix = LogPrefix("SaveWaitTbl_Unit");
    // All of the added bill or nothing: a half-added bill would be lost with
    // the in-memory bill, or paid twice.
    const bool saved = RunOrderOperation(TKind::Write, prefix, [&](TOrderSql& sql) {
        if (!vtb_SST.Active() || !vtb_MMO.Active() || !vtb_DCM.Active()
            || !SaveSaleMst_Unit(aFlNo, aTblNo, aMaxNo) || !SaveSaleDtl_Unit(aFlNo, aTblNo, aMaxNo))
            throw std::runtime_error("the bill could not be added to the waiting order");
        const QHash<QString, QVariant> numbers{{QStringLiteral("FL_NO"), int(aFlNo)},
                                               {QStringLiteral("TBL_NO"), int(aTblNo)}};
        AppendNumberedOn(sql, vtb_SST, QStringLiteral("TBLSST"), Cols::kSst, numbers, prefix);
        AppendNumberedOn(sql, vtb_MMO, QStringLiteral("TBLMMO"), Cols::kMmo, numbers, prefix);
        QHash<QString, QVariant> discount = numbers;
        discount.insert(QStringLiteral("POS_NO"), gConfig.PosID);
        AppendNumberedOn(sql, vtb_DCM, QStringLiteral("TBLDCM"), Cols::kDcm, discount, prefix);
        return true;
    });
    return saved && ItemClear(false, false);
}

bool TDM::SaveSaleMst_Unit(int /*aFlNo*/, int aTblNo, int /*aMaxNo*/)
{
    const QString prefix = LogPrefix("SaveSaleMst_unit");
    return RunOrderOperation(TKind::Write, prefix, [&](TOrderSql& sql) {
        if (!vtb_MST.Active() || vtb_MST.IsEmpty())
            return false;
        const TRecordView row = vtb_MST.RecordView(vtb_MST.RecNo());
        QStringList sets;
        QVariantList values;
        for (const TAddedTotal& total : kAddedTotals) {
            const QString column = QLatin1String(total.column);
            if (total.whole) {
                sets << QStringLiteral("%1 = COALESCE(%1, 0) + ?").arg(column);
                values << row.AsInteger(column);
            } else {
                sets << QStringLiteral("%1 = COALESCE(%1, 0) + CAST(? AS NUMERIC(19,4))").arg(column);
                values << row.AsCurrency(column).toText();
            }
        }
        values << aTblNo;
        // Waiting orders are parked on floor 101 only.
        sql.Exec(QStringLiteral("UPDATE TBLMST SET %1 WHERE FL_NO = 101 AND TBL_NO = ?").arg(sets.join(QStringLiteral(", "))),
                 values, prefix);
        return true;
    });
}

bool TDM::SaveSaleDtl_Unit(int aFlNo, int aTblNo, int aMaxNo)
{
    const QString prefix = LogPrefix("SaveSaleDtl_unit");
    return RunOrderOperation(TKind::Write, prefix, [&](TOrderSql& sql) {
        if (!vtb_DTL.Active())
            return false;
        vtb_DTL.SetFiltered(false);
        TOrderSql::Batch insert = sql.Prepare(InsertSql(QStringLiteral("TBLDTL"), Cols::kDtl), prefix);
        for (int recNo = 1; recNo <= vtb_DTL.RecordCount(); ++recNo)
            insert.Run(RowValues(vtb_DTL, vtb_DTL.RecordView(recNo), Cols::kDtl,
                                 {{QStringLiteral("FL_NO"), aFlNo},
                                  {QStringLiteral("TBL_NO"), aTblNo},
                                  {QStringLiteral("ITEM_SEQ"), aMaxNo + recNo}}));
        return true;
    });
}

bool TDM::SaveSalePrt()
{
    const QString prefix = LogPrefix("SaveSalePrt");
    return RunOrderOperation(TKind::Write, prefix, [&](TOrderSql& sql) {
        if (!vtb_PRT.Active())
            return false;
        const int terminal = TerminalNumber();
        sql.Exec(QStringLiteral("DELETE FROM TBLDTL WHERE FL_NO = ? AND TBL_NO = ?"), {102, terminal},
                 QStringLiteral("dm.SaveSalePrt/local table:tbldtl delete Error:"));
        // The kitchen marks come from the line the bill stands on.
        QHash<QString, QVariant> fixed{{QStringLiteral("FL_NO"), 102},
                                       {QStringLiteral("TBL_NO"), terminal},
                                       {QStringLiteral("RES_KC_CHK"), QVariant()},
                                       {QStringLiteral("RES_LINE_CHK"), QVariant()},
                                       {QStringLiteral("RES_KC_CFM"), QVariant()}};
        if (vtb_DTL.RecNo() > 0) {
            const TRecordView line = vtb_DTL.RecordView(vtb_DTL.RecNo());
            fixed[QStringLiteral("RES_KC_CHK")] = ColumnValue(vtb_DTL, line, QStringLiteral("RES_KC_CHK"));
            fixed[QStringLiteral("RES_LINE_CHK")] = ColumnValue(vtb_DTL, line, QStringLiteral("RES_LINE_CHK"));
        }
        AppendRows(sql, vtb_PRT, QStringLiteral("TBLDTL"), Cols::kDtl, fixed, prefix);
        return true;
    });
}
