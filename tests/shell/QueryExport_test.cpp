// A query result as a spreadsheet file.
#include "shell/QueryExport.h"

#include "support/QStringPrinter.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Pins the exact output of the query export, from typed columns and rows to the saved file.
// ExportKindOf turns a value's type into a column kind, and that kind decides how ExportLines
// aligns and formats a cell. ExportPath settles the file name, and SaveExport writes the finished
// lines to it. The steps are tested separately against literal values, so a change in markup,
// spacing or rounding shows up here.
TEST(QueryExport, TheFileIsTheHtmlTableWithNumbersFormattedAndValuesEscaped)
{
    const QVector<TExportColumn> columns{{QStringLiteral("NAME<1>"), TExportKind::Text},
                                         {QStringLiteral("QTY"), TExportKind::Integer},
                                         {QStringLiteral("PRICE"), TExportKind::Number},
                                         {QStringLiteral("AT"), TExportKind::DateTime},
                                         {QStringLiteral("BLOB"), TExportKind::Other}};
    // The first row gives each kind a value. The second holds edge cases: quotes, a negative
    // number, a fraction that rounds to zero, and nulls for the last two kinds.
    const QVector<QVariantList> rows{
        {QStringLiteral("<b>A&B</b>"), 1234567, 1234.5, QStringLiteral("2013-05-02 10:20:30"), QByteArray("x")},
        {QStringLiteral("\"q\""), -1000, 0.004, QVariant(), QVariant()}};
    QList<int> progress;
    const QStringList lines = ExportLines(QString(), columns, rows, [&](int p) { progress << p; });
    // 1234.5 becomes 1,234.50 and 0.004 becomes 0.00. A null date gives an empty cell, while an
    // Other column gives a single space whether or not it holds bytes.
    const QStringList expected{
        "<table border=\"1\" cellspacing=\"0\" cellpadding=\"0\" align=\"center\">",
        "<tr bgcolor=\"#999999\">",
        "<td align=\"Center\"><font size=5></font></td>",
        "</tr>",
        "<tr bgcolor=\"#999999\">",
        "<td align=\"Left\"><font size=2.50 color=\"white\">NAME&lt;1&gt;</font></td>",
        "<td align=\"Right\"><font size=2.50 color=\"white\">QTY</font></td>",
        "<td align=\"Right\"><font size=2.50 color=\"white\">PRICE</font></td>",
        "<td align=\"Left\"><font size=2.50 color=\"white\">AT</font></td>",
        "<td align=\"Left\"><font size=2.50 color=\"white\">BLOB</font></td>",
        "</tr>",
        "<tr bgcolor=\"#FFFFFF\">",
        "<td align=\"Left\">&lt;b&gt;A&amp;B&lt;/b&gt;</td>",
        "<td align=\"Right\">1,234,567</td>",
        "<td align=\"Right\">1,234.50</td>",
        "<td align=\"Left\">2013-05-02 10:20:30</td>",
        "<td align=\"Left\"> </td>",
        "</tr>",
        "<tr bgcolor=\"#FFFFFF\">",
        "<td align=\"Left\">&quot;q&quot;</td>",
        "<td align=\"Right\">-1,000</td>",
        "<td align=\"Right\">0.00</td>",
        "<td align=\"Left\"></td>",
        "<td align=\"Left\"> </td>",
        "</tr>",
        "</table>"};
    EXPECT_EQ(lines, expected);
    // Progress is the share of rows finished: 1 of 2 is 50, 2 of 2 is 100.
    EXPECT_EQ(progress, (QList<int>{50, 100}));
}

// Only the part after the last dot of the file name is replaced: sales.2013.05.csv keeps .2013.05,
// the dot in my.folder is ignored, and a leading dot belongs to the name, so .hidden gains .xls.
TEST(QueryExport, OnlyTheFileNamesExtensionBecomesXls)
{
    const struct {
        const char* chosen;
        const char* path;
    } cases[] = {
        {"/tmp/report.txt", "/tmp/report.xls"},
        {"/tmp/report", "/tmp/report.xls"},
        {"/tmp/sales.2013.05.csv", "/tmp/sales.2013.05.xls"},
        {"/home/kim/my.folder/result", "/home/kim/my.folder/result.xls"},
        {"/home/kim/my.folder/result.xls", "/home/kim/my.folder/result.xls"},
        {"/tmp/.hidden", "/tmp/.hidden.xls"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExportPath(QString::fromUtf8(c.chosen)), QString::fromUtf8(c.path)) << c.chosen;
}

TEST(QueryExport, TheFileIsUtf8AndAnUnwritableOneIsReported)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("결과.xls"));
    SaveExport(path, {QStringLiteral("<td>아메리카노</td>")});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QStringLiteral("<td>아메리카노</td>\n"));
    // The parent folders do not exist, so the file cannot be opened and the caller must learn of
    // it by an exception.
    EXPECT_THROW(SaveExport(dir.filePath(QStringLiteral("no/such/folder.xls")), {}), std::runtime_error);
}

TEST(QueryExport, ColumnKindsFollowTheValuesTypes)
{
    EXPECT_EQ(ExportKindOf(QMetaType::fromType<int>()), TExportKind::Integer);
    EXPECT_EQ(ExportKindOf(QMetaType::fromType<qlonglong>()), TExportKind::Integer);
    EXPECT_EQ(ExportKindOf(QMetaType::fromType<double>()), TExportKind::Number);
    EXPECT_EQ(ExportKindOf(QMetaType::fromType<QString>()), TExportKind::Text);
    EXPECT_EQ(ExportKindOf(QMetaType::fromType<QDateTime>()), TExportKind::DateTime);
    EXPECT_EQ(ExportKindOf(QMetaType::fromType<QByteArray>()), TExportKind::Other);
}

}  // namespace
