/*
 * Copies source rows into an in-memory table and drives the detail line of the progress window. A
 * TRowFiller matches fields to column positions once, when built, and then every Append goes
 * through one private routine that converts by field type and posts the row. EventCouponSource
 * supplies the name map for the one table whose columns are named differently.
 */
#include "localdb/MasterTablesFill.h"

#include "platform/RowValue.h"
#include "platform/Progress.h"

#include <QDateTime>

#include <stdexcept>

namespace {

// Day zero of the Delphi TDateTime count, stored where a source date is null or invalid.
const QDateTime kZeroDate{QDate(1899, 12, 30), QTime(0, 0)};

} // namespace

TSourceMap EventCouponSource(bool fromHeadOffice)
{
    TSourceMap map;
    // Adding 2 to the pointer steps over the EC prefix, so ECTERM reads from TERM. ETERMGBN has no
    // such prefix and gets its own entry below.
    for (const char* field : {"ECCMCD", "ECBUUT", "ECDATE", "ECITTY", "ECPGKI", "ECPMKI", "ECTERM",
                              "ECCRDSVPT", "ECCSHSVPT", "ECRCVCRDPT", "ECRCVCSHPT", "ECUPDCHK", "ECDBLCHK",
                              "ECTASACHK", "ECTERM2", "ECLMTAMT", "ECCUTDECIMAL", "ECCUTCASE", "ECSTDAY",
                              "ECFIXAMT", "ECMEMO", "ECSTDATE", "ECPERCNT", "ECSTDD", "ECEDDD"})
        map.renames.insert(QString::fromLatin1(field), QString::fromLatin1(field + 2));
    map.renames.insert(QStringLiteral("ECSTTM"), fromHeadOffice ? QStringLiteral("EVSTTM") : QStringLiteral("STTM"));
    map.renames.insert(QStringLiteral("ECEDTM"), fromHeadOffice ? QStringLiteral("EVEDTM") : QStringLiteral("EDTM"));
    map.renames.insert(QStringLiteral("ETERMGBN"), QStringLiteral("TERMGBN"));
    map.skipped = QStringList{QStringLiteral("ECBAR"), QStringLiteral("ECAMT"), QStringLiteral("ECCNT")};
    map.wholeNumberText = QStringList{QStringLiteral("ECRCVCRDPT")};
    return map;
}

// Keeps a reference to the table, which must outlive the filler. Since matching happens before a
// row is touched, a caller that builds the filler before emptying the table, as LoadOffline does,
// keeps its old rows when a column is missing.
TRowFiller::TRowFiller(TVirtualTable& table, const QStringList& columns, const TSourceMap& map)
    : table_(table)
{
    for (int i = 0; i < table.FieldCount(); ++i) {
        TField field = table.Fields(i);
        const QString name = field.FieldName();
        if (field.IsCalculated() || map.skipped.contains(name, Qt::CaseInsensitive))
            continue;
        // Rename keys are upper case, hence toUpper; a field without an entry looks for its own
        // name.
        const QString source = map.renames.value(name.toUpper(), name);
        int column = -1;
        for (int c = 0; c < columns.size() && column < 0; ++c) {
            if (columns[c].compare(source, Qt::CaseInsensitive) == 0)
                column = c;
        }
        if (column < 0)
            throw std::out_of_range(QStringLiteral("no column %1").arg(source).toStdString());
        bindings_.push_back({field, column, map.wholeNumberText.contains(name, Qt::CaseInsensitive)});
    }
}

// Leaves the cursor where it is. At the end, or on an empty set, it still posts one row of blank
// values, so callers that want none must test Eof first.
void TRowFiller::Append(const TRowSet& rows)
{
    if (rows.Eof()) {   // after the last row every value reads null
        const QVariantList nulls(rows.Columns().size());
        append(nulls.constData());
        return;
    }
    append(rows.Rows()[rows.CurrentRow()].constData());
}

// The row must reach the highest index in UsedColumns, as values are taken by position without a
// length check.
void TRowFiller::Append(const QVariantList& row)
{
    append(row.constData());
}

std::vector<int> TRowFiller::UsedColumns() const
{
    std::vector<int> columns;
    for (const Binding& b : bindings_)
        columns.push_back(b.column);
    return columns;
}

void TRowFiller::append(const QVariant* row)
{
    table_.Append();
    try {
        for (Binding& b : bindings_) {
            const TRowValue value(row[b.column]);
            switch (b.field.DataType()) {
            case TFieldType::String:
                // Going through a whole number drops any decimals from the text; a null becomes
                // "0" here, not an empty string.
                b.field.SetAsString(b.wholeNumberText ? QString::number(value.AsLargeInt()) : value.AsString());
                break;
            case TFieldType::Smallint:
            case TFieldType::Integer:
                b.field.SetValue(QVariant(value.AsLargeInt()));
                break;
            case TFieldType::Float:
                b.field.SetAsFloat(value.AsFloat());
                break;
            case TFieldType::Currency:
                b.field.SetAsCurrency(value.AsCurrency());
                break;
            case TFieldType::Boolean:
                b.field.SetAsBoolean(value.AsBoolean());
                break;
            case TFieldType::DateTime: {
                const QDateTime dt = value.AsDateTime();
                b.field.SetAsDateTime(dt.isValid() ? dt : kZeroDate);
                break;
            }
            }
        }
        table_.Post();
    } catch (...) {
        // Drops the half-filled row so the table does not stay in insert state; rows posted
        // earlier remain.
        table_.Cancel();
        throw;
    }
}

namespace LoadProgress {

// Used before the row count is known, so the range is a plain 100 until Reading sets the real one.
void Preparing()
{
    Progress().SetSmlStat(QStringLiteral("읽기 준비중..."), 100);
    Progress().SetSmlPos(0);
}

void Reading(const QString& text, int rowCount)
{
    Progress().SetSmlStat(text, rowCount);
    Progress().SetSmlPos(0);
}

void Position(int position)
{
    Progress().SetSmlPos(position);
}

// Sends no position: a sparse load of 200 rows last reports at index 193, which is position 194.
void Done(int rowCount)
{
    Progress().SetSmlStat(QStringLiteral("읽기 완료."), rowCount);
}

} // namespace LoadProgress
