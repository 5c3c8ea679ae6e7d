#pragma once
// A query result as a spreadsheet file: an HTML table that spreadsheet
// programs open, saved under the extension ".xls". Every title and value is
// HTML-escaped; whole numbers read "1,234,567", other numbers "1,234.50".
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

enum class TExportKind { Text, Integer, Number, DateTime, Other };

struct TExportColumn {
    QString title;
    TExportKind kind = TExportKind::Text;
};

// The kind of a column whose values have the given type.
TExportKind ExportKindOf(QMetaType type);

// The lines of the file: the table, a title row with sheetName, a heading
// row and one row per result row. progress gets rows written * 100 / rows
// after each row.
QStringList ExportLines(const QString& sheetName, const QVector<TExportColumn>& columns,
                        const QVector<QVariantList>& rows, const std::function<void(int)>& progress = {});

// The chosen path with the file name's extension (its last ".", if any)
// replaced by ".xls"; the folders stay as they are.
QString ExportPath(const QString& chosen);

// Writes the lines as UTF-8 text; throws std::runtime_error naming the file.
void SaveExport(const QString& path, const QStringList& lines);
