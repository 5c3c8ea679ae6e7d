// The upload batch: what the terminal writes for one local row and what the
// head office accepts of it.
#include "localdb/UploadBatch.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

// The tests write an upload batch from a table description and a row, then parse it back or damage
// the text first and expect a refusal. Their rows hold each column's own name in lower case, so a
// value that is shifted or swapped shows up, and a case-sensitive replace can hit a column or its
// value without touching the other. Writer and parser share the table descriptions, whose column
// counts and order are checked as well. The last test checks the separate list of download tables.
QStringList Values(const TUploadTable& table)
{
    QStringList values;
    for (const QString& c : table.columns)
        values << c.toLower();
    return values;
}

TEST(UploadBatch, TheTablesCarryTheirFixedColumnCounts)
{
    ASSERT_EQ(UploadTables().size(), 3);
    EXPECT_EQ(FindUploadTable(QStringLiteral("F4100"))->columns.size(), 64);
    EXPECT_EQ(FindUploadTable(QStringLiteral("F4101"))->columns.size(), 51);
    EXPECT_EQ(FindUploadTable(QStringLiteral("F4102"))->columns.size(), 39);
    for (const TUploadTable& t : UploadTables()) {
        // The ends of the column lists are checked by position: with the 39 columns of F4102 the
        // SJDT column has index 36 and the JEFL column index 38.
        EXPECT_TRUE(t.columns.last().endsWith(QStringLiteral("JEFL"))) << t.table.toStdString();
        EXPECT_TRUE(t.columns[t.columns.size() - 3].endsWith(QStringLiteral("SJDT"))) << t.table.toStdString();
    }
}

TEST(UploadBatch, ARowTravelsAsTheFrameAndComesBackIntact)
{
    const TUploadTable& table = *FindUploadTable(QStringLiteral("F4102"));
    QStringList values = Values(table);
    // The value holds four single quotes, two of them adjacent. Each is doubled in the text,
    // giving eight inside the enclosing pair, and the parser has to halve them again.
    values[20] = QStringLiteral("O'Brien's '' card");
    // A null string compares equal to an empty one in Qt, so the round trip need not keep the
    // difference.
    values[21] = QString();
    const QString text = UploadBatchText(table, values);
    EXPECT_TRUE(text.startsWith(QStringLiteral("begin try BEGIN TRAN INSERT INTO [F4102] (SSCMCD, SSBUUT, ")));
    EXPECT_TRUE(text.contains(QStringLiteral("'O''Brien''s '''' card'")));
    EXPECT_TRUE(text.endsWith(QStringLiteral(") COMMIT TRAN END TRY\rBEGIN  CATCH\rROLLBACK TRAN\rEND CATCH")));

    const TUploadBatch batch = ParseUploadBatch(text);
    // Addresses are compared: the parser has to return the entry of the shared table list, not a
    // copy of it.
    EXPECT_EQ(batch.table, &table);
    EXPECT_EQ(batch.values, values);
}

TEST(UploadBatch, BlanksAndLetterCaseBetweenThePiecesAreFree)
{
    const TUploadTable& table = *FindUploadTable(QStringLiteral("F4100"));
    QString text = UploadBatchText(table, Values(table));
    // The line break, the tab and the doubled blanks stand only between keywords. Blanks inside a
    // quoted value belong to the value.
    text.replace(QStringLiteral("begin try BEGIN TRAN"), QStringLiteral("BEGIN\n TRY\tbegin tran  "));
    text.replace(QStringLiteral("[F4100]"), QStringLiteral("F4100"));
    EXPECT_EQ(ParseUploadBatch(text).values, Values(table));
}

TEST(UploadBatch, AnythingElseIsRefused)
{
    const TUploadTable& table = *FindUploadTable(QStringLiteral("F4101"));
    const QString good = UploadBatchText(table, Values(table));
    const QString firstValue = QStringLiteral("'sdcmcd'");
    // Each case makes one change to a text that parses. A replace that finds nothing leaves the
    // good text as it is, so a pattern that no longer fits shows up as a missing exception.
    // Dropping "SDITNB, " leaves 50 columns against 51 values, and the unterminated value is cut
    // after its opening quote and three letters.
    const struct {
        const char* what;
        QString text;
    } cases[] = {
        {"another table", QString(good).replace(QStringLiteral("[F4101]"), QStringLiteral("[F0050]"))},
        {"a column renamed", QString(good).replace(QStringLiteral("SDITNB"), QStringLiteral("SDPSWD"))},
        {"a column missing", QString(good).replace(QStringLiteral("SDITNB, "), QString())},
        {"a value that is no literal", QString(good).replace(firstValue, QStringLiteral("(SELECT 1)"))},
        {"a number literal", QString(good).replace(firstValue, QStringLiteral("9999"))},
        {"a value missing", QString(good).replace(firstValue + QStringLiteral(", "), QString())},
        {"a value too many", QString(good).replace(firstValue, firstValue + QStringLiteral(", 'x'"))},
        {"a second statement", QString(good).replace(QStringLiteral(") COMMIT"), QStringLiteral("); DELETE FROM F4101 COMMIT"))},
        {"text after the frame", good + QStringLiteral("; DROP TABLE F4101")},
        {"an unterminated value", good.left(good.indexOf(firstValue) + 4)},
        {"an empty text", QString()},
    };
    for (const auto& c : cases)
        EXPECT_THROW(ParseUploadBatch(c.text), UploadBatchError) << c.what;
    // The writer checks the count too: one value for the 51 columns of F4101 must not become a
    // text.
    EXPECT_THROW(UploadBatchText(table, QStringList{QStringLiteral("x")}), UploadBatchError);
}

TEST(UploadBatch, TheDownloadsCoverTheScreensTables)
{
    QStringList names;
    for (const TDownloadTable& t : DownloadTables())
        names << t.table;
    // The order of the list is compared as well. The extra parentheses keep the macro from
    // splitting the braced list at its commas.
    EXPECT_EQ(names, (QStringList{"F4100", "F4101", "F4102", "F4104", "F4105", "F4600", "F6200", "F0100_NAME"}));
    EXPECT_EQ(FindDownloadTable(QStringLiteral("F4100"))->columns.size(), 64);
    EXPECT_EQ(FindDownloadTable(QStringLiteral("F4600"))->columns.size(), 125);
    EXPECT_EQ(FindDownloadTable(QStringLiteral("F0100_NAME"))->procedure, QStringLiteral("GP_SELECT_F0100_Dn"));
    EXPECT_FALSE(FindDownloadTable(QStringLiteral("F0100_NAME"))->stamps);
    EXPECT_FALSE(FindDownloadTable(QStringLiteral("F6200"))->terminalParam);
}

}  // namespace
