/*
 * Turns a query result into an HTML table held as a list of lines, and writes such a list to disk
 * in a separate step. The kind of a column, which can be derived from its value type, decides both
 * the alignment and the text of its cells. Building the lines touches no file; saving does, and
 * reports failure by an exception.
 */
#include "shell/QueryExport.h"

#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

#include <stdexcept>

namespace {

QString Align(TExportKind kind)
{
    return kind == TExportKind::Integer || kind == TExportKind::Number ? QStringLiteral("Right")
                                                                       : QStringLiteral("Left");
}

// A null number gives an empty cell, while Other gives a blank whatever the value holds. For
// example -9876 as Integer becomes -9,876 and 0.5 as Number becomes 0.50.
QString Cell(const QVariant& value, TExportKind kind)
{
    // Thousands separated by ",", the decimal point ".".
    static const QLocale c(QLocale::English, QLocale::UnitedStates);
    switch (kind) {
    case TExportKind::Integer:
        return value.isNull() ? QString() : c.toString(value.toLongLong());
    case TExportKind::Number:
        return value.isNull() ? QString() : c.toString(value.toDouble(), 'f', 2);
    case TExportKind::Text:
    case TExportKind::DateTime:
        return value.toString().toHtmlEscaped();
    case TExportKind::Other:
        break;
    }
    return QStringLiteral(" ");
}

} // namespace

TExportKind ExportKindOf(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return TExportKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return TExportKind::Number;
    case QMetaType::QString:
    case QMetaType::QChar:
        return TExportKind::Text;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime:
        return TExportKind::DateTime;
    default:
        return TExportKind::Other;
    }
}

QStringList ExportLines(const QString& sheetName, const QVector<TExportColumn>& columns,
                        const QVector<QVariantList>& rows, const std::function<void(int)>& progress)
{
    QStringList lines{QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"0\" align=\"center\">"),
                      QStringLiteral("<tr bgcolor=\"#999999\">"),
                      QStringLiteral("<td align=\"Center\"><font size=5>%1</font></td>").arg(sheetName.toHtmlEscaped()),
                      QStringLiteral("</tr>"), QStringLiteral("<tr bgcolor=\"#999999\">")};
    // The three strings go into one arg call, which fills the markers in a single pass, so a title
    // that itself contains %1 comes out unchanged.
    for (const TExportColumn& c : columns)
        lines << QStringLiteral("<td align=\"%1\"><font size=%2 color=\"white\">%3</font></td>")
                     .arg(Align(c.kind), QString::number(2.5, 'f', 2), c.title.toHtmlEscaped());
    lines << QStringLiteral("</tr>");
    int written = 0;
    for (const QVariantList& row : rows) {
        lines << QStringLiteral("<tr bgcolor=\"#FFFFFF\">");
        // The columns set the width: a row that is too short yields invalid values, shown as empty
        // or blank cells, and surplus values are left out.
        for (int k = 0; k < columns.size(); ++k)
            lines << QStringLiteral("<td align=\"%1\">%2</td>")
                         .arg(Align(columns[k].kind), Cell(row.value(k), columns[k].kind));
        lines << QStringLiteral("</tr>");
        // Integer division: three rows report 33, 66 and 100. Without rows the loop is not
        // entered, so there is no division by zero.
        if (progress)
            progress(++written * 100 / int(rows.size()));
    }
    lines << QStringLiteral("</table>");
    return lines;
}

QString ExportPath(const QString& chosen)
{
    const QFileInfo info(chosen);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    // A dot in first place belongs to the name: .profile becomes .profile.xls, while a.b.csv
    // becomes a.b.xls.
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString folder = chosen.left(chosen.size() - name.size());
    return folder + base + QStringLiteral(".xls");
}

void SaveExport(const QString& path, const QStringList& lines)
{
    // QSaveFile puts the new content in place only at commit, so a failed write leaves an earlier
    // file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(lines.join(u'\n').append(u'\n').toUtf8()) < 0 || !file.commit())
        throw std::runtime_error(("the file cannot be written: " + path + ": " + file.errorString()).toStdString());
}
