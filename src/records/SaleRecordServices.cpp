// Services of the sale records that the shell uses: today's sale count and the
// resending of the sale-batch log.
#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "localdb/LocalTransaction.h"
#include "platform/RowSet.h"
#include "platform/RpcClient.h"
#include "platform/PosDialog.h"
#include "platform/SystemClock.h"
#include "platform/Log.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <memory>
#include <stdexcept>

using namespace LocalTransaction;

namespace {

struct TSentBatch {
    QString cmcd, buut, date, poid;
    qint64 numb = 0;
};

// Marks exactly the batches that reached the head office, and (given a date)
// drops the marked ones of that date or older; one transaction.
void MarkSent(QSqlDatabase db, const QVector<TSentBatch>& sent, const QString& dropUpTo)
{
    if (!db.transaction())
        Fail(db.lastError().text());
    try {
        QSqlQuery q(db);
        for (const TSentBatch& b : sent)
            Exec(q,
                 QStringLiteral("UPDATE TBLSALELOG SET TLOK = 1 WHERE TLCMCD = ? AND TLBUUT = ? AND TLDATE = ? "
                                "AND TLPOID = ? AND TLNUMB = ? AND TLOK IS NULL"),
                 {b.cmcd, b.buut, b.date, b.poid, b.numb});
        if (!dropUpTo.isEmpty())
            Exec(q,
                 QStringLiteral("DELETE FROM TBLSALELOG WHERE TLCMCD = ? AND TLBUUT = ? AND TLOK = 1 AND TLDATE <= ?"),
                 {gConfig.CompanyCode, gConfig.StoreCode, dropUpTo});
        q.finish();
        if (!db.commit())
            Fail(db.lastError().text());
    } catch (...) {
        db.rollback();
        throw;
    }
}

// The head office's answer to a row it will never take.
constexpr int kRefusedForGood = 422;

void MarkRefused(QSqlDatabase db, const TSentBatch& b)
{
    QSqlQuery q(db);
    Exec(q,
         QStringLiteral("UPDATE TBLSALELOG SET TLOK = 2 WHERE TLCMCD = ? AND TLBUUT = ? AND TLDATE = ? AND TLPOID = ? "
                        "AND TLNUMB = ? AND TLOK IS NULL"),
         {b.cmcd, b.buut, b.date, b.poid, b.numb});
}

// Gives the space of the write-ahead log and of the deleted rows back to the
// file system: SQLite only, outside a transaction (it refuses one inside);
// PostgreSQL's autovacuum looks after its own tables.
void ShrinkLocalDatabase(QSqlDatabase db)
{
    if (db.driverName() != QLatin1String("QSQLITE"))
        return;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")))
        Fail(q.lastError().text());
    q.finish();
    if (!q.exec(QStringLiteral("VACUUM")))
        Fail(q.lastError().text());
}

} // namespace

int TDM::SaleCount()
{
    // The local tables hold only what was downloaded and what was stored here,
    // not the sales stored at the head office since: offline, the count goes on
    // from the head office's last count with the sales waiting for upload.
    static QString officeDate;
    static int officeCount = 0;
    try {
        const QString date = gConfig.StartDate.toString(QStringLiteral("yyyyMMdd"));
        const TProcParams params{Param(QStringLiteral("@SHCMCD"), gConfig.CompanyCode),
                                 Param(QStringLiteral("@SHBUUT"), gConfig.StoreCode),
                                 Param(QStringLiteral("@SHPOID"), gConfig.PosID),
                                 Param(QStringLiteral("@SHLADT"), date)};
        const bool headOffice = UseHeadOffice();
        const TRowSet rows = headOffice ? ServerProc(QStringLiteral("GP_SELECT_F4100_POS_SALECNT"), params)
                                        : LocalProc(QStringLiteral("GP_SELECT_F4100_POS_SALECNT_local"), params);
        if (rows.IsEmpty())
            Fail(QStringLiteral("no count returned"));
        int count = rows.FieldByName(QStringLiteral("SALECOUNT")).AsInteger();
        if (headOffice) {
            officeDate = date;
            officeCount = count;
        } else if (officeDate == date) {
            const TRowSet waiting = LocalQuery(QStringLiteral("SELECT COUNT(*) AS WAITING FROM TBLSALELOG "
                                                              "WHERE TLCMCD = :A_CMCD AND TLBUUT = :A_BUUT "
                                                              "AND TLPOID = :A_POID AND TLDATE = :A_DATE "
                                                              "AND TLOK IS NULL"),
                                               {Param(QStringLiteral("A_CMCD"), gConfig.CompanyCode),
                                                Param(QStringLiteral("A_BUUT"), gConfig.StoreCode),
                                                Param(QStringLiteral("A_POID"), gConfig.PosID),
                                                Param(QStringLiteral("A_DATE"), date)});
            count = std::max(count, officeCount + waiting.FieldByName(QStringLiteral("WAITING")).AsInteger());
        }
        gConfig.VisitorsToday = count;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.SaleCount Error:") + QString::fromUtf8(e.what()));
    }
    return gConfig.VisitorsToday;
}

// Each row is sent once and marked at once: the head office takes a row it
// has already (an answer lost before the mark) as sent before, and stores
// nothing twice. A row the head office refuses for good (HTTP 422: a sale it
// will never take) is marked refused (TLOK 2), kept for inspection and told
// to the staff; the rows after it go on. Any other failure stops the run and
// the rows wait for the next one.
bool TDM::localToServerDataMove()
{
    static bool running = false;   // the clock may call again from an event loop of a call
    if (running)
        return true;
    running = true;
    const std::unique_ptr<bool, void (*)(bool*)> done(&running, [](bool* r) { *r = false; });
    int refused = 0;
    try {
        const QDate today = Clock().now().date();
        TRowSet rows = LocalQuery(QStringLiteral("SELECT TLCMCD, TLBUUT, TLDATE, TLPOID, TLNUMB, TLDATA, TLLADT "
                                                 "FROM TBLSALELOG WHERE TLCMCD = :A_CMCD AND TLBUUT = :A_BUUT "
                                                 "AND TLDATE <= :A_DATE AND TLOK IS NULL "
                                                 "ORDER BY TLDATE, TLPOID, TLNUMB"),
                                  {Param(QStringLiteral("A_CMCD"), gConfig.CompanyCode),
                                   Param(QStringLiteral("A_BUUT"), gConfig.StoreCode),
                                   Param(QStringLiteral("A_DATE"), today.toString(QStringLiteral("yyyyMMdd")))});
        for (rows.First(); !rows.Eof(); rows.Next()) {
            TSentBatch b{rows.FieldByName(QStringLiteral("TLCMCD")).AsString(),
                         rows.FieldByName(QStringLiteral("TLBUUT")).AsString(),
                         rows.FieldByName(QStringLiteral("TLDATE")).AsString(),
                         rows.FieldByName(QStringLiteral("TLPOID")).AsString(),
                         rows.FieldByName(QStringLiteral("TLNUMB")).AsLargeInt()};
            TProcParams params{Param(QStringLiteral("@a_cmcd"), b.cmcd), Param(QStringLiteral("@a_buut"), b.buut),
                               Param(QStringLiteral("@a_date"), b.date), Param(QStringLiteral("@a_poid"), b.poid),
                               Param(QStringLiteral("@a_numb"), b.numb),
                               Param(QStringLiteral("@a_data"), rows.FieldByName(QStringLiteral("TLDATA")).AsString())};
            const QDateTime written = rows.FieldByName(QStringLiteral("TLLADT")).AsDateTime();
            params << (written.isValid() ? Param(QStringLiteral("@a_ladt"), written)
                                         : NullParam(QStringLiteral("@a_ladt"), TParamType::DateTime));
            try {
                ServerProc(QStringLiteral("SP_INSERT_SALEDATA"), params);
            } catch (const RpcError& e) {
                if (e.HttpStatus() != kRefusedForGood)
                    throw;
                UpdateLog(QStringLiteral("TDM.localToServerDataMove Error:") + QString::fromUtf8(e.what()));
                MarkRefused(LocalConnection(), b);
                ++refused;
                continue;
            }
            MarkSent(LocalConnection(), {b}, QString());
        }
        if (refused > 0)
            PosDialog(QStringLiteral("본사가 받지 않은 매출 자료가 %1건 있습니다. 나머지 자료는 전송되었습니다.\r"
                                     "본사에 문의해 주세요.")
                          .arg(refused),
                      dtOK);
        if (!rows.IsEmpty()) {
            MarkSent(LocalConnection(), {}, today.addDays(-3).toString(QStringLiteral("yyyyMMdd")));
            ShrinkLocalDatabase(LocalConnection());
        }
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.localToServerDataMove Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}

void TDM::SendLocalSalesWhenOnline()
{
    static bool wasOnline = false;
    static int failedRuns = 0;   // in a row, since the last complete run
    static QDateTime retryAt;
    const bool online = UseHeadOffice();
    const QDateTime now = Clock().now();
    const bool due = online && (!wasOnline || (failedRuns > 0 && now >= retryAt));
    wasOnline = online;
    if (!online)
        failedRuns = 0;   // the next online tick runs anyway
    if (!due)
        return;
    if (localToServerDataMove()) {
        failedRuns = 0;
        return;
    }
    ++failedRuns;
    retryAt = now.addSecs(std::min(600, 30 << std::min(failedRuns - 1, 5)));
}
