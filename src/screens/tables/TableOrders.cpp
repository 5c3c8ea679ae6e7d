#include "screens/tables/TableOrders.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/RowSet.h"
#include "platform/SystemClock.h"
#include "platform/TextHelpers.h"

#include <QSqlError>
#include <QSqlQuery>

#include <stdexcept>

namespace {

TProcParams Key(int floor, int table)
{
    return {Param(QStringLiteral("A_FL"), floor), Param(QStringLiteral("A_TB"), table)};
}

void Run(QSqlQuery& q)
{
    if (!q.exec())
        throw std::runtime_error(q.lastError().text().toStdString());
}

} // namespace

bool TableHasOrder(TDM& dm, int floor, int table)
{
    return !dm.LocalQuery(QStringLiteral("SELECT FL_NO FROM TBLMST WHERE FL_NO = :A_FL AND TBL_NO = :A_TB"),
                          Key(floor, table))
                .IsEmpty();
}

TOpenOrderHeader OpenOrderHeader(TDM& dm, int floor, int table)
{
    const TRowSet row = dm.LocalQuery(
        QStringLiteral("SELECT CUST_CNT, CUST_CNT2, CUST_CNT3, CUST_TYPE, CUST_YEARS, JOIN_ON, JOIN_NB, MBR_NM, "
                       "BILL_AMT FROM TBLMST WHERE FL_NO = :A_FL AND TBL_NO = :A_TB"),
        Key(floor, table));
    TOpenOrderHeader h;
    if (row.IsEmpty())
        return h;
    auto field = [&row](const char* column) { return row.FieldByName(QLatin1String(column)); };
    h.found = true;
    h.men = field("CUST_CNT2").AsInteger();
    h.women = field("CUST_CNT3").AsInteger();
    h.all = field("CUST_CNT").AsInteger();
    h.custType = field("CUST_TYPE").AsString();
    h.custYears = field("CUST_YEARS").AsString();
    h.join = field("JOIN_ON").AsInteger() != 0;
    h.joinNo = field("JOIN_NB").AsInteger();
    h.memberName = field("MBR_NM").AsString();
    h.billAmount = FloatRnInt(field("BILL_AMT").AsCurrency());
    return h;
}

bool TableHasPayments(TDM& dm, int floor, int table)
{
    return !dm.LocalQuery(QStringLiteral("SELECT FL_NO FROM TBLSST WHERE FL_NO = :A_FL AND TBL_NO = :A_TB"),
                          Key(floor, table))
                .IsEmpty();
}

bool TableHasPartSales(TDM& dm, int floor, int table)
{
    const TRowSet head = dm.LocalQuery(
        QStringLiteral("SELECT SALE_SDT FROM TBLMST WHERE FL_NO = :A_FL AND TBL_NO = :A_TB"), Key(floor, table));
    if (head.IsEmpty() || head.FieldByName(QStringLiteral("SALE_SDT")).IsNull())
        return false;
    const QDateTime opened = head.FieldByName(QStringLiteral("SALE_SDT")).AsDateTime();
    const QString sql = QStringLiteral("SELECT SHNUMB FROM F4100 WHERE SHCMCD = :A_CMCD AND SHBUUT = :A_BUUT "
                                       "AND SHFLR = :A_FL AND SHTANB = :A_TB AND SHENDT = :A_ENDT AND SHENTM = :A_ENTM");
    const TProcParams params = Key(floor, table)
                               << Param(QStringLiteral("A_CMCD"), gConfig.CompanyCode)
                               << Param(QStringLiteral("A_BUUT"), gConfig.StoreCode)
                               << Param(QStringLiteral("A_ENDT"), opened.toString(QStringLiteral("yyyyMMdd")))
                               << Param(QStringLiteral("A_ENTM"), opened.toString(QStringLiteral("hhmmss")));
    if (!dm.LocalQuery(sql, params).IsEmpty())
        return true;
    if (!dm.UseHeadOffice())
        return false;
    try {
        return !dm.ServerQuery(sql, params).IsEmpty();
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TableHasPartSales Error:") + QString::fromUtf8(e.what()));
        return true;
    }
}

void SaveJoins(TDM& dm, const QList<TTableJoin>& tables)
{
    QSqlDatabase db = dm.LocalConnection();
    if (!db.transaction())
        throw std::runtime_error(db.lastError().text().toStdString());
    try {
        for (const TTableJoin& t : tables) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT JOIN_ON, JOIN_NB, BILL_AMT, SLAMT, MBR_PK, CUST_CNT, CUST_CNT2, "
                                     "CUST_CNT3 FROM TBLMST WHERE FL_NO = ? AND TBL_NO = ?"));
            q.addBindValue(t.floor);
            q.addBindValue(t.table);
            Run(q);
            if (q.next()) {
                if ((q.value(0).toInt() != 0) == t.join && q.value(1).toInt() == t.joinNo)
                    continue;
                const bool placeholder = q.value(2).toDouble() == 0 && q.value(3).toDouble() == 0
                                         && q.value(4).toString().isEmpty() && q.value(5).toInt() == 0
                                         && q.value(6).toInt() == 0 && q.value(7).toInt() == 0;
                QSqlQuery w(db);
                if (!t.join && t.joinNo == 0 && placeholder) {
                    w.prepare(QStringLiteral("DELETE FROM TBLMST WHERE FL_NO = ? AND TBL_NO = ?"));
                } else {
                    w.prepare(QStringLiteral("UPDATE TBLMST SET JOIN_ON = ?, JOIN_NB = ? WHERE FL_NO = ? AND TBL_NO = ?"));
                    w.addBindValue(t.join ? 1 : 0);
                    w.addBindValue(t.joinNo);
                }
                w.addBindValue(t.floor);
                w.addBindValue(t.table);
                Run(w);
            } else if (t.join) {
                QSqlQuery w(db);
                w.prepare(QStringLiteral(
                    "INSERT INTO TBLMST (FL_NO, TBL_NO, POS_NO, SALE_SDT, TBL_TYPE, MBR_PK, CUST_CNT, CUST_CNT2, "
                    "CUST_CNT3, REFILL_CNT, PTAMT, PTSUM, BILL_AMT, TTAMT, SLAMT, VTAMT, DCAMT, SVAMT, STAMT, DCSUM, "
                    "DCMAX, RECVAMT, CHANGE, PTNSUM, NDCAMT, ITMCNT, JOIN_ON, JOIN_NB, COMPUT_ON) VALUES "
                    "(?, ?, ?, ?, ?, '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, ?, 0)"));
                w.addBindValue(t.floor);
                w.addBindValue(t.table);
                w.addBindValue(gConfig.PosID);
                w.addBindValue(Clock().now());
                w.addBindValue(t.type);
                w.addBindValue(t.joinNo);
                Run(w);
            }
        }
        if (!db.commit())
            throw std::runtime_error(db.lastError().text().toStdString());
    } catch (...) {
        db.rollback();
        throw;
    }
}

void SaveTableMember(TDM& dm, int floor, int table)
{
    TVirtualTable& bill = dm.vtb_MST;
    auto field = [&bill](const char* column) { return bill.FieldByName(QLatin1String(column)); };
    QSqlQuery w(dm.LocalConnection());
    w.prepare(QStringLiteral("UPDATE TBLMST SET MBR_PK = ?, MBR_NM = ?, POINT = ?, PREPAY = ?, STOCK = ? "
                             "WHERE FL_NO = ? AND TBL_NO = ?"));
    w.addBindValue(field("MBR_PK").AsString());
    w.addBindValue(field("MBR_NM").AsString());
    w.addBindValue(field("POINT").AsInteger());
    w.addBindValue(field("PREPAY").AsFloat());
    w.addBindValue(field("STOCK").AsFloat());
    w.addBindValue(floor);
    w.addBindValue(table);
    Run(w);
}
