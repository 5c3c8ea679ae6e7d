/*
 * Carries query results into in-memory list tables and supplies the paging, button and date
 * helpers used around them. FillTable replaces a table's contents as text, and MoveBy then pages
 * through what it holds.
 */
#include "screens/backoffice/BackOfficeTables.h"

#include "shell/ui/u401_Dialog.h"

#include <QDate>
#include <QColor>
#include <QPushButton>

void FillTable(TVirtualTable& table, const TRowSet& rows, const QStringList& fields)
{
    // Later fills keep these fields, so they must pass names the first fill defined.
    if (table.FieldCount() == 0) {
        for (const QString& name : fields)
            table.AddField(name, TFieldType::String, 5000);
    }
    if (!table.Active())
        table.Open();
    table.DisableControls();
    table.EmptyTable();
    QVector<int> columns;
    // Positions are looked up once per fill; a negative one marks a missing column.
    for (const QString& name : fields)
        columns << rows.ColumnIndex(name);
    for (int r = 0; r < rows.RowCount(); ++r) {
        table.Append();
        for (int f = 0; f < fields.size(); ++f) {
            const QVariant value = columns[f] >= 0 ? rows.Rows().at(r).at(columns[f]) : QVariant();
            table.FieldByName(fields[f]).SetAsString(value.isNull() ? QString() : value.toString());
        }
        table.Post();
    }
    table.First();
    table.EnableControls();
}

void MoveBy(TVirtualTable& table, int rows)
{
    if (!table.Active() || table.IsEmpty())
        return;
    // Record numbers start at 1: from record 5 of 12, a step of 21 stops at 12 and one of -21 at
    // 1.
    table.SetRecNo(qBound(1, table.RecNo() + rows, table.RecordCount()));
}

QPushButton* MakeBackOfficeButton(QWidget* parent, const QString& name, const QString& caption, int tag,
                                  const QRect& place)
{
    QPushButton* b = MakeDialogButton(parent, name, tag, QColor(0x3d, 0x4b, 0x60));
    b->setText(caption);
    b->setGeometry(place);
    return b;
}

QString DateKey(const QDate& date)
{
    return date.toString(QStringLiteral("yyyyMMdd"));
}
