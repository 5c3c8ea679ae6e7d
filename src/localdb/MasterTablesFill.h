#pragma once
// Filling an in-memory master table from received or local rows: each field
// takes the column of its own name (or the one a rename gives), read as the
// field's type. A null value arrives as "", 0, false or the zero date.
// Shared by the head-office loaders and their offline twins, with the detail
// line of the progress window that all of them drive.
#include "platform/RowSet.h"
#include "platform/VirtualTable.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

struct TSourceMap {
    QHash<QString, QString> renames;   // field -> source column (upper-case field name as key)
    QStringList skipped;               // fields no loader fills
    QStringList wholeNumberText;       // text fields that take a whole number's text
};

// vtb_evt_coupon takes its columns without the EC prefix; the start and end
// times come from EVSTTM and EVEDTM at the head office, STTM and EDTM locally.
TSourceMap EventCouponSource(bool fromHeadOffice);

class TRowFiller {
public:
    // Resolves every filled field against the columns; a missing column throws
    // std::out_of_range naming it.
    TRowFiller(TVirtualTable& table, const QStringList& columns, const TSourceMap& map = {});
    // Appends a row filled from the current row of rows (same columns) and posts it.
    void Append(const TRowSet& rows);
    // The same from one row's values, by the columns' places; only the values
    // of UsedColumns() are read.
    void Append(const QVariantList& row);
    std::vector<int> UsedColumns() const;

private:
    struct Binding {
        TField field;
        int column;
        bool wholeNumberText;
    };
    void append(const QVariant* row);
    TVirtualTable& table_;
    std::vector<Binding> bindings_;
};

// Disables the table's data-aware controls for a scope.
class TControlsOff {
public:
    explicit TControlsOff(TVirtualTable& table) : table_(table) { table_.DisableControls(); }
    ~TControlsOff() { table_.EnableControls(); }
    TControlsOff(const TControlsOff&) = delete;
    TControlsOff& operator=(const TControlsOff&) = delete;

private:
    TVirtualTable& table_;
};

// The detail line of the progress window.
namespace LoadProgress {
inline const QString kReading = QStringLiteral("데이터를 읽어오는중...");
inline const QString kReadingSpaced = QStringLiteral("데이터를 읽어 오는중...");

void Preparing();                                  // "읽기 준비중..." of 100, at 0
void Reading(const QString& text, int rowCount);   // text of rowCount, at 0
void Position(int position);
void Done(int rowCount);                           // "읽기 완료." of rowCount

// The big loads move the line only about ten times: after each row whose
// index from 0 leaves 1 when divided by (rowCount div 10) + 4.
inline bool Due(int index, int rowCount)
{
    return index % (rowCount / 10 + 4) == 1;
}
} // namespace LoadProgress
