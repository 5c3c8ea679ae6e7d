// The item download: the head office's items into the local F0200 and into
// vtb_ITM. Before the first recorded download it replaces the local table in
// one transaction (a failure keeps the old rows for the offline twin); after
// it, only the items changed since the day of the last download are merged
// and vtb_ITM is rebuilt from the local table.
#include "localdb/ItemLoader.h"

#include "engine/uKV_DataModule.h"

#include "config/MyConfig.h"
#include "localdb/MasterLoadersLocalCopy.h"
#include "localdb/MasterTablesFill.h"
#include "platform/Log.h"
#include "platform/RpcClient.h"
#include "shell/ProcedureCalls.h"

#include <exception>

namespace {

const char* const kItemColumns[] = {
    "IMCMCD", "IMBUUT", "IMITNB", "IMITTY", "IMBAR",  "IMRFID", "IMNAME", "IMSNAM", "IMENAM", "IMSTAN",
    "IMSTDT", "IMEDDT", "IMPGKI", "IMPMKI", "IMPRC1", "IMPRC2", "IMPRC3", "IMPUFL", "IMCOLOR", "IMBDAN",
    "IMJDAN", "IMIDAN", "IMTDAN", "IMSDAN", "IMCDAN", "IMEDAN", "IMKSGU", "IMIDGU", "IMTXGU", "IMSTGU",
    "IMPSFL", "IMJKFL", "IMJUFL", "IMBDFL", "IMSDFL", "IMPOFL", "IMHIFL", "IMHJFL", "IMEVFL", "IMOPLO",
    "IMSSFL", "IMFLAG", "IMJOFL", "IMSEQ",  "IMOJDT", "IMUSFL", "IMPORT", "IMPAMT", "IMDCRT", "IMDAMT",
    "IMJEGO", "IMPJDT", "IMLADT", "IMJUPR", "IMPRCH", "imldan", "IMtprc", "imyprc1", "IMCOUNTFL"};

QString columnList()
{
    QStringList names;
    for (const char* c : kItemColumns)
        names << QString::fromLatin1(c);
    return names.join(QLatin1String(", "));
}

QVector<TCopyColumn> itemCopyColumns()
{
    QVector<TCopyColumn> columns;
    for (const char* c : kItemColumns)
        columns.push_back({c, c});
    return columns;
}

TProcParams identity()
{
    return {Param(QStringLiteral("@A_CMCD"), gConfig.CompanyCode), Param(QStringLiteral("@A_BUUT"), gConfig.StoreCode)};
}

// The sale screen reads a set menu as IMSTGU above a blank: an empty kind becomes one blank.
void blankSetKind(QVariantList& row, int column)
{
    if (row[column].toString().isEmpty())
        row[column] = QStringLiteral(" ");
}

TRowSet withBlankSetKind(const TRowSet& rows)
{
    const int column = rows.ColumnIndex(QStringLiteral("IMSTGU"));
    QVector<QVariantList> values = rows.Rows();
    for (QVariantList& row : values)
        blankSetKind(row, column);
    return TRowSet(rows.Columns(), values);
}

void logError(const std::exception& e)
{
    UpdateLog(QStringLiteral("TDM.LoadItems Error:") + QString::fromUtf8(e.what()));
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
        const int setKind = int(copy.Columns().indexOf(QStringLiteral("IMSTGU")));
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
                const QVariantList& stored = copy.Written();
                if (stored[setKind].toString().isEmpty()) {
                    QVariantList blanked = stored;
                    blankSetKind(blanked, setKind);
                    filler.Append(blanked);
                } else {
                    filler.Append(stored);
                }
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

bool incrementalDownload(TDM& dm)
{
    TVirtualTable& items = dm.vtb_ITM;
    if (!items.Active())
        return false;
    try {
        LoadProgress::Preparing();
        TRowSet rows = dm.ServerQuery(HeadOfficeItemQuery(true),
                                      identity() << Param(QStringLiteral("@A_DATE"), dm.DOWNDT.left(10)));
        TLocalCopyWriter copy(dm.LocalConnection(), QStringLiteral("F0200"), itemCopyColumns(),
                        {{"IMCMCD", nullptr}, {"IMBUUT", "IMBUUT"}, {"IMITNB", "IMITNB"}});
        const int count = rows.RowCount();
        for (int i = 0; !rows.Eof(); rows.Next(), ++i) {
            if (LoadProgress::Due(i, count))
                LoadProgress::Position(items.RecordCount());
            copy.Write(rows);
        }
    } catch (const std::exception& e) {
        logError(e);
    }

    if (!items.Active())
        return false;
    try {
        const TRowSet rows = withBlankSetKind(dm.LocalQuery(
            QStringLiteral("SELECT %1 FROM F0200 WHERE IMCMCD = :A_CMCD AND IMBUUT = :A_BUUT AND IMPSFL = 1 "
                           "AND (IMUSFL = 0 OR IMUSFL IS NULL)")
                .arg(columnList()),
            identity()));
        LoadProgress::Preparing();
        TRowFiller filler(items, rows.Columns());
        TControlsOff controlsOff(items);
        items.EmptyTable();
        items.First();
        const int count = rows.RowCount();
        LoadProgress::Reading(LoadProgress::kReadingSpaced, count);
        TRowSet cursor = rows;
        for (int i = 0; !cursor.Eof(); cursor.Next(), ++i) {
            filler.Append(cursor);
            if (LoadProgress::Due(i, count))
                LoadProgress::Position(items.RecordCount());
        }
        LoadProgress::Done(count);
        return true;
    } catch (const std::exception& e) {
        logError(e);
        return false;
    }
}

} // namespace

// The day is passed as "YYYY-MM-DD" text, never as a time: every change made
// during the day of the last download is fetched again.
QString HeadOfficeItemQuery(bool changedOnly)
{
    QString sql = QStringLiteral("SELECT %1 FROM F0200 WHERE IMCMCD = :A_CMCD AND IMBUUT = :A_BUUT "
                                 "AND IMITTY IN ('1', '2', '3', '6', '7', '9') AND IMSEQ >= 0")
                      .arg(columnList());
    if (changedOnly)
        sql += QStringLiteral(" AND IMLADT >= :A_DATE");
    return sql;
}

bool TDM::LoadItems()
{
    return DOWNDT < QLatin1String("2000-01-01") ? fullDownload(*this) : incrementalDownload(*this);
}
