// The item download: the head office's items into the local F0200 and into
// vtb_ITM. Before the first recorded download it replaces the local table in
// one transaction (a failure keeps the old rows for the offline twin); after
// it, only the items changed since the day of the last download are merged,
// and vtb_ITM is filled from the local table.
#include "localdb/ItemLoader.h"

#include "engine/uKV_DataModule.h"

#include "config/MyConfig.h"
#include "localdb/LocalChangeWatch.h"
#include "localdb/LocalTableRows.h"
#include "localdb/MasterLoadersLocalCopy.h"
#include "localdb/MasterTablesFill.h"
#include "platform/Log.h"
#include "platform/RpcClient.h"
#include "localdb/ProcedureCalls.h"

#include <QSqlError>
#include <QSqlQuery>

#include <exception>
#include <future>
#include <stdexcept>

namespace {

const char* const kItemColumns[] = {
    "IMCMCD", "IMBUUT", "IMITNB", "IMITTY", "IMBAR",  "IMRFID", "IMNAME", "IMSNAM", "IMENAM", "IMSTAN",
    "IMSTDT", "IMEDDT", "IMPGKI", "IMPMKI", "IMPRC1", "IMPRC2", "IMPRC3", "IMPUFL", "IMCOLOR", "IMBDAN",
    "IMJDAN", "IMIDAN", "IMTDAN", "IMSDAN", "IMCDAN", "IMEDAN", "IMKSGU", "IMIDGU", "IMTXGU", "IMSTGU",
    "IMPSFL", "IMJKFL", "IMJUFL", "IMBDFL", "IMSDFL", "IMPOFL", "IMHIFL", "IMHJFL", "IMEVFL", "IMOPLO",
    "IMSSFL", "IMFLAG", "IMJOFL", "IMSEQ",  "IMOJDT", "IMUSFL", "IMPORT", "IMPAMT", "IMDCRT", "IMDAMT",
    "IMJEGO", "IMPJDT", "IMLADT", "IMJUPR", "IMPRCH", "imldan", "IMtprc", "imyprc1", "IMCOUNTFL"};

QStringList columnList()
{
    QStringList names;
    for (const char* c : kItemColumns)
        names << QString::fromLatin1(c);
    return names;
}

QVector<TCopyColumn> itemCopyColumns()
{
    QVector<TCopyColumn> columns;
    for (const char* c : kItemColumns)
        columns.push_back({c, c});
    return columns;
}

// The local items a till sells: of its company and store, for sale, in use.
const QString kInUse = QStringLiteral("IMCMCD = ? AND IMBUUT = ? AND IMPSFL = 1 AND (IMUSFL = 0 OR IMUSFL IS NULL)");

TProcParams identity()
{
    return {Param(QStringLiteral("@A_CMCD"), gConfig.CompanyCode), Param(QStringLiteral("@A_BUUT"), gConfig.StoreCode)};
}

void logError(const std::exception& e)
{
    UpdateLog(QStringLiteral("TDM.LoadItems Error:") + QString::fromUtf8(e.what()));
}

// The place of a column whatever the case its engine gives the name in
// (PostgreSQL answers in lower case); std::out_of_range when it is missing.
int columnIndex(const QStringList& columns, const QString& name)
{
    for (int c = 0; c < columns.size(); ++c)
        if (columns[c].compare(name, Qt::CaseInsensitive) == 0)
            return c;
    throw std::out_of_range("no column " + name.toStdString());
}

// vtb_ITM takes the row with an empty set kind as one blank: the sale screen
// reads a set menu as IMSTGU above a blank.
void appendItem(TRowFiller& filler, const QVariantList& row, int setKind)
{
    if (row[setKind].toString().isEmpty()) {
        QVariantList blanked = row;
        blanked[setKind] = QStringLiteral(" ");
        filler.Append(blanked);
    } else {
        filler.Append(row);
    }
}

// The rows are taken a batch at a time while the rest of the answer is read.
bool fullDownload(TDM& dm)
{
    TVirtualTable& items = dm.vtb_ITM;
    if (!items.Active())
        return false;
    try {
        LoadProgress::Preparing();
        RpcRows answer = ServerQueryRows(dm, HeadOfficeItemQuery(false), identity());
        TLocalCopyWriter copy(dm.LocalConnection(), QStringLiteral("F0200"), itemCopyColumns());
        TRowFiller filler(items, copy.Columns());
        const int setKind = columnIndex(copy.Columns(), QStringLiteral("IMSTGU"));
        TControlsOff controlsOff(items);
        items.EmptyTable();
        items.First();
        const int count = answer.RowCount();
        LoadProgress::Reading(LoadProgress::kReadingSpaced, count);
        TLocalTransaction transaction(dm.LocalConnection());
        copy.DeleteAll();
        int i = 0;
        for (TRowSet rows; answer.Next(rows);) {
            for (; !rows.Eof(); rows.Next(), ++i) {
                if (LoadProgress::Due(i, count))
                    LoadProgress::Position(items.RecordCount());
                copy.Write(rows);
                // vtb_ITM takes the row as stored: prices as whole won.
                appendItem(filler, copy.Written(), setKind);
            }
        }
        transaction.Commit();
        LoadProgress::Done(count);
        return true;
    } catch (const std::exception& e) {
        logError(e);
        return false;
    }
}

// vtb_ITM rebuilt from the local rows in use, read one at a time: the local
// table is never held whole as rows.
bool fillFromLocal(TDM& dm)
{
    TVirtualTable& items = dm.vtb_ITM;
    if (!items.Active())
        return false;
    try {
        QSqlDatabase db = dm.LocalConnection();
        TLocalTransaction transaction(db);   // one read of the table; rolled back after it
        QSqlQuery counter(db);
        counter.prepare(QStringLiteral("SELECT COUNT(*) FROM F0200 WHERE %1").arg(kInUse));
        counter.addBindValue(gConfig.CompanyCode);
        counter.addBindValue(gConfig.StoreCode);
        if (!counter.exec() || !counter.next())
            throw std::runtime_error(counter.lastError().text().toStdString());
        const int count = counter.value(0).toInt();
        counter.finish();
        TLocalTableRows rows(db, QStringLiteral("F0200"), columnList(), kInUse,
                             {gConfig.CompanyCode, gConfig.StoreCode});
        TRowFiller filler(items, rows.Columns());
        rows.ReadOnly(filler.UsedColumns());
        const int setKind = columnIndex(rows.Columns(), QStringLiteral("IMSTGU"));
        TControlsOff controlsOff(items);
        items.EmptyTable();
        items.First();
        LoadProgress::Reading(LoadProgress::kReadingSpaced, count);
        for (int i = 0; rows.Next(); ++i) {
            appendItem(filler, rows.Row(), setKind);
            if (LoadProgress::Due(i, count))
                LoadProgress::Position(items.RecordCount());
        }
        return true;
    } catch (const std::exception& e) {
        logError(e);
        return false;
    }
}

// The changed rows merged as they are read, in one transaction: the whole
// answer, or none of it when it fails.
void mergeChanges(TDM& dm, std::future<RpcRows>& asked)
{
    try {
        RpcRows answer = asked.get();
        TLocalCopyWriter copy(dm.LocalConnection(), QStringLiteral("F0200"), itemCopyColumns(),
                        {{"IMCMCD", nullptr}, {"IMBUUT", "IMBUUT"}, {"IMITNB", "IMITNB"}});
        const int count = answer.RowCount();
        TLocalTransaction transaction(dm.LocalConnection());
        copy.WriteAll(answer, [count](int i) {
            if (LoadProgress::Due(i, count))
                LoadProgress::Position(i);
        });
        transaction.Commit();
    } catch (const std::exception& e) {
        logError(e);
    }
}

// The head office answers on a thread of its own while vtb_ITM is filled from
// the local table as it stands; the merge follows, and vtb_ITM is filled again
// only when anything was written to the local database meanwhile (a row the
// merge changed, another terminal's work). Most opens of a day receive the
// items changed that day again, merged already, and write nothing.
bool incrementalDownload(TDM& dm)
{
    if (!dm.vtb_ITM.Active())
        return false;
    LoadProgress::Preparing();
    // The channel is made at the start and kept while the till runs; the
    // answer is waited for before this returns.
    std::future<RpcRows> asked = std::async(
        std::launch::async, [&dm, sql = HeadOfficeItemQuery(true),
                             params = identity() << Param(QStringLiteral("@A_DATE"), dm.DOWNDT.left(10))] {
            return ServerQueryRows(dm, sql, params);
        });
    const TLocalChangeWatch watch(dm.LocalConnection());
    const bool filled = fillFromLocal(dm);
    mergeChanges(dm, asked);
    if (!(filled && watch.Unwritten()) && !fillFromLocal(dm))
        return false;
    LoadProgress::Done(dm.vtb_ITM.RecordCount());
    return true;
}

} // namespace

// The day is passed as "YYYY-MM-DD" text, never as a time: every change made
// during the day of the last download is fetched again.
QString HeadOfficeItemQuery(bool changedOnly)
{
    QString sql = QStringLiteral("SELECT %1 FROM F0200 WHERE IMCMCD = :A_CMCD AND IMBUUT = :A_BUUT "
                                 "AND IMITTY IN ('1', '2', '3', '6', '7', '9') AND IMSEQ >= 0")
                      .arg(columnList().join(QLatin1String(", ")));
    if (changedOnly)
        sql += QStringLiteral(" AND IMLADT >= :A_DATE");
    return sql;
}

bool TDM::LoadItems()
{
    return DOWNDT < QLatin1String("2000-01-01") ? fullDownload(*this) : incrementalDownload(*this);
}
