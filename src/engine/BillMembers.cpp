// Finding a member and attaching or detaching it to the bill header.
#include "engine/BillMembers.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/RowSet.h"
#include "platform/Log.h"
#include "platform/PosDialog.h"
#include "platform/TextHelpers.h"
#include "platform/uKV_Common.h"

#include <exception>

namespace {

// Searches for members, copies the chosen one into the bill header vtb_MST, and empties it from
// there again. FindCustomer keeps its rows in cds_FindCust when the head office answers and in
// asp_findcust when the local database does; SelectCustomer picks between them by the same
// UseHeadOffice test, so a search has to come first. Detaching a member also turns lines paid with
// points back into money. The three TDM methods catch exceptions, log them and return false.
const QString kThisStore = QStringLiteral("0");

QString ErrorText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

// Without SharePoint only the members of this store are shown, and only
// those can be attached.
TRowSet StoreRowsOnly(const TRowSet& found)
{
    // A negative index means the result has no STOREORD column; the rows then go through
    // unfiltered.
    const int order = found.ColumnIndex(QStringLiteral("STOREORD"));
    if (gConfig.SharePoint || order < 0)
        return found;
    // The kept rows go into a new set with the same columns, which is simply empty when no row
    // belongs to this store.
    QVector<QVariantList> rows;
    for (const QVariantList& row : found.Rows())
        if (row.value(order).toString().trimmed() == kThisStore)
            rows << row;
    return TRowSet(found.Columns(), rows);
}

// Moves the cursor to the member asPrmKey; false when it is not there.
bool LocateMember(TRowSet& rows, const QString& key)
{
    // The comparison is exact, and the cursor stays on the match because SelectCustomer reads its
    // fields from the current row.
    for (rows.First(); !rows.Eof(); rows.Next())
        if (rows.FieldByName(QStringLiteral("ABADNB")).AsString() == key)
            return true;
    return false;
}

void SetDate(TField field, const QString& yyyymmdd)
{
    field.SetAsDateTime(StToDt(yyyymmdd));
}

// Called from the exception handlers, so a header that was only partly filled does not stay in
// edit state. A table that is closed or merely browsing is left alone.
void CancelEdit(TVirtualTable& table)
{
    if (table.Active() && table.State() != TVirtualTable::TState::Browse)
        table.Cancel();
}

// Without a member there are no points to pay with: every line paid with
// points is charged at its price again. The current line stays current.
bool ChargePointLinesInMoney(TDM& dm)
{
    TVirtualTable& lines = dm.vtb_DTL;
    if (!lines.Active())
        return true;
    // A filter, such as the course preview's, could hide lines paid with points, so it is switched
    // off before the walk.
    lines.SetFiltered(false);
    QList<int> pointLines;
    // The sequence numbers are collected first, so that no line is converted while the table is
    // being walked by record number.
    for (int recNo = 1; recNo <= lines.RecordCount(); ++recNo)
        if (lines.RecordView(recNo).AsBoolean(QStringLiteral("USE_PT")))
            pointLines << lines.RecordView(recNo).AsInteger(QStringLiteral("ITEM_SEQ"));
    if (pointLines.isEmpty())
        return true;
    const TVirtualTable::TBookmark current = lines.GetBookmark();
    bool charged = true;
    // The old result stands last in the condition, so one failure does not stop the rest: if the
    // second of three lines fails, the third is still converted and the result is false.
    for (const int seq : pointLines)
        charged = lines.Locate(QStringLiteral("ITEM_SEQ"), seq) && dm.ItemPointCvt_Del() && charged;
    lines.GotoBookmark(current);
    return charged;
}

} // namespace

// "ABCD" becomes "A***"; an empty name comes back unchanged.
QString MaskedMemberName(const QString& name)
{
    if (name.isEmpty())
        return name;
    return name.left(1) + QString(name.size() - 1, u'*');
}

QString MaskedMemberKey(const QString& key)
{
    if (key.isEmpty())
        return key;
    // Until CM exists the whole key is starred out, so "12345" is shown as "*****".
    return CM ? CM->MarkCustInfo(key) : QString(key.size(), u'*');
}

// Returns true when the search ran, even if it found nobody; callers must look at the row set to
// tell. False means an exception was caught.
bool TDM::FindCustomer(const QString& asWord, int aiOption)
{
    const bool headOffice = UseHeadOffice();
    try {
        if (headOffice)
            UpdateLog(QStringLiteral("cds_FindCust Close"));
        // Both sets are dropped before the query, so a failed search leaves no rows of an earlier
        // one for SelectCustomer to pick from.
        cds_FindCust.reset();
        asp_findcust.reset();

        const TProcParams params{Param(QStringLiteral("@COMPCODE"), gConfig.CompanyCode),
                                 Param(QStringLiteral("@STORECODE"), gConfig.StoreCode),
                                 Param(QStringLiteral("@SEARCHWD"), asWord),
                                 Param(QStringLiteral("@OPTION"), QString::number(aiOption))};
        auto found = std::make_shared<TRowSet>(StoreRowsOnly(
            headOffice ? ServerProc(QStringLiteral("GP_SELECT_F0100_FindCustomer"), params)
                       : LocalProc(QStringLiteral("GP_SELECT_F0100_FindCustomer_local"), params)));
        found->First();

        if (headOffice) {
            // The log lines below read the first row, which an empty result does not have.
            const bool any = !found->IsEmpty();
            UpdateLog(QStringLiteral("COMPCODE  ") + gConfig.CompanyCode);
            UpdateLog(QStringLiteral("STORECODE ") + gConfig.StoreCode);
            UpdateLog(QStringLiteral("SEARCHWD ") + MaskedMemberKey(asWord));
            UpdateLog(QStringLiteral("OPTION  ") + QString::number(aiOption));
            UpdateLog(QStringLiteral("이름   ")
                      + (any ? MaskedMemberName(found->FieldByName(QStringLiteral("ABNAME")).AsString()) : QString())
                      + QStringLiteral("  ")
                      + (any ? MaskedMemberKey(found->FieldByName(QStringLiteral("ABADNB")).AsString()) : QString()));
            UpdateLog(QStringLiteral("건수") + QString::number(found->RowCount()));
            UpdateLog(QStringLiteral("끝"));
            // Handed over only after logging, because the log reads the rows through this pointer
            // and the move empties it.
            cds_FindCust = std::move(found);
        } else {
            asp_findcust = std::move(found);
        }
        return true;
    } catch (const std::exception& e) {
        PosDialog(QStringLiteral("장애발생.. 다시조회하세요"), dtInfo, 2000);
        UpdateLog(QStringLiteral("TDM.FindCustomer Error:") + ErrorText(e));
        LDB_Open(false);
        return false;
    }
}

bool TDM::SelectCustomer(const QString& asPrmKey)
{
    try {
        const bool headOffice = UseHeadOffice();
        const std::shared_ptr<TRowSet>& found = headOffice ? cds_FindCust : asp_findcust;
        // Needs rows from a search and an open header with a row; otherwise nothing is changed.
        if (!found || found->IsEmpty() || !vtb_MST.Active() || vtb_MST.IsEmpty())
            return false;
        if (!LocateMember(*found, asPrmKey))
            return false;
        const TRowSet& m = *found;

        const TProcParams params{Param(QStringLiteral("@CMCD"), gConfig.CompanyCode),
                                 Param(QStringLiteral("@BUUT"), gConfig.StoreCode),
                                 Param(QStringLiteral("@ADNB"), asPrmKey)};
        // The visit figures are fetched before the header goes into edit, so a failing query
        // leaves the header as it was.
        const TRowSet visit = headOffice ? ServerProc(QStringLiteral("GP_SELECT_F0100_POS_VISIT_INFO"), params)
                                         : LocalProc(QStringLiteral("GP_SELECT_F0100_POS_VISIT_INFO_local"), params);
        const bool visited = !visit.IsEmpty();
        const auto col = [&m](const char* name) { return m.FieldByName(QString::fromLatin1(name)); };
        const auto seen = [&visit](const char* name) { return visit.FieldByName(QString::fromLatin1(name)); };
        const auto f = [this](const char* name) { return vtb_MST.FieldByName(QString::fromLatin1(name)); };

        vtb_MST.Edit();
        f("MBR_PK").SetAsString(col("ABADNB").AsString());
        f("MBR_NM").SetAsString(col("ABNAME").AsString());
        f("MBR_CD").SetAsString(col("CUSTCARD").AsString());
        f("CCLASS").SetAsString(QString());
        f("STORECODE").SetAsString(col("ABBUUT").AsString());
        f("FAV_STORE").SetAsString(col("ABJUJI").AsString());
        SetDate(f("BIRTHDAY"), col("ABBIDT").AsString());
        SetDate(f("MARRY_DT"), col("ABWEDT").AsString());
        f("STOCK").SetAsCurrency(col("ABMJAN").AsCurrency());
        f("PREPAY").SetAsCurrency(col("ABSJAN").AsCurrency());
        f("POINT").SetAsInteger(col("ABPJAN").AsInteger());
        f("PHONE").SetAsString(col("ABMOBI").AsString());
        f("TEL").SetAsString(col("ABTEL1").AsString());
        f("ADDRESS").SetAsString(col("ABADDR").AsString());
        // Without a visit row the counts and the amount become 0, so figures of a member attached
        // earlier do not remain.
        f("CPN_CNT").SetAsInteger(visited ? seen("CPNQTY").AsInteger() : 0);
        f("SD_AMOUNT").SetAsCurrency(visited ? seen("SHAMT").AsCurrency() : Currency());
        f("SD_CNT").SetAsInteger(visited ? seen("SHLACT").AsInteger() : 0);
        const QString last = visited ? seen("SHTODT").AsString() : QString();
        if (last.isEmpty())
            f("SD_LAST").Clear();
        else
            SetDate(f("SD_LAST"), last);
        f("PSRT").SetAsFloat(col("abpsrt").AsFloat());
        f("GRAD_NAME").SetAsString(col("cdname").AsString());
        // With the handlers hooked up, this post runs vtb_MSTBeforePost, which works out the
        // balances after the sale from the POINT, STOCK, PREPAY and PSRT just set.
        vtb_MST.Post();
        return true;
    } catch (const std::exception& e) {
        CancelEdit(vtb_MST);
        UpdateLog(QStringLiteral("TDM.SelectCustomer Error:") + ErrorText(e));
        return false;
    }
}

bool TDM::ClearCustomer()
{
    try {
        if (!vtb_MST.Active() || vtb_MST.IsEmpty())
            return false;
        vtb_MST.Edit();
        for (const char* text : {"MBR_PK", "MBR_NM", "MBR_CD", "CCLASS", "STORECODE", "FAV_STORE", "PHONE", "TEL",
                                 "ADDRESS"})
            vtb_MST.FieldByName(QString::fromLatin1(text)).SetAsString(QString());
        for (const char* date : {"BIRTHDAY", "MARRY_DT"})
            vtb_MST.FieldByName(QString::fromLatin1(date)).Clear();
        vtb_MST.FieldByName(QStringLiteral("STOCK")).SetAsCurrency(Currency());
        vtb_MST.FieldByName(QStringLiteral("PREPAY")).SetAsCurrency(Currency());
        vtb_MST.FieldByName(QStringLiteral("POINT")).SetAsInteger(0);
        vtb_MST.FieldByName(QStringLiteral("PSRT")).SetAsFloat(0);
        vtb_MST.Post();
        // The header is already posted here. A false result can therefore mean that the member is
        // detached but a line paid with points could not be converted.
        return ChargePointLinesInMoney(*this);
    } catch (const std::exception& e) {
        CancelEdit(vtb_MST);
        UpdateLog(QStringLiteral("TDM.ClearCustomer Error:") + ErrorText(e));
        return false;
    }
}
