// The local statements and table reads that bypass Qt's driver on SQLite
// store and read exactly what QSqlQuery stores and reads.
#include "support/QStringPrinter.h"
#include "support/TestDatabase.h"

#include "localdb/LocalStatement.h"
#include "localdb/LocalTableRows.h"
#include "platform/SqliteDirect.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <functional>
#include <stdexcept>

namespace {

// In the storing tests the code under test writes table A and QSqlQuery writes table B from the
// same values; Stored() then turns both into texts that must be equal. The two tables therefore
// need identical definitions.
class LocalStatementTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The declared types differ in how SQLite converts what is bound to them, so a value bound
        // in another form than the driver uses can end up in another storage class.
        for (const char* table : {"A", "B"})
            ASSERT_TRUE(QSqlQuery(Connection())
                            .exec(QStringLiteral("CREATE TABLE %1 (K INTEGER PRIMARY KEY, S VARCHAR(20), "
                                                 "N NUMERIC(19,4), D DOUBLE PRECISION, W TIMESTAMP, I BIGINT)")
                                      .arg(QLatin1String(table))));
    }

    // Each column as stored: on SQLite its storage class and exact text.
    QStringList Stored(const QString& table)
    {
        // typeof() and quote() keep apart what a plain read could blur, such as integer 3 and real
        // 3.0. PostgreSQL fixes the type by the column, so the values alone are enough there.
        const QString sql = IsPostgres() ? QStringLiteral("SELECT K, S, N, D, W, I FROM %1 ORDER BY K")
                                         : QStringLiteral("SELECT typeof(K), quote(K), typeof(S), quote(S), typeof(N), "
                                                          "quote(N), typeof(D), quote(D), typeof(W), quote(W), "
                                                          "typeof(I), quote(I) FROM %1 ORDER BY K");
        QSqlQuery q(Connection());
        EXPECT_TRUE(q.exec(sql.arg(table))) << q.lastError().text().toStdString();
        QStringList rows;
        while (q.next()) {
            QStringList cells;
            for (int c = 0; c < q.record().count(); ++c)
                cells << (q.isNull(c) ? QStringLiteral("<null>") : q.value(c).toString());
            rows << cells.join(u'|');
        }
        return rows;
    }

    // Runs the action and returns the text of its std::runtime_error, ready to compare with
    // QSqlError::text(). Exceptions of other kinds pass through and fail the test.
    static QString Failure(const std::function<void()>& run)
    {
        try {
            run();
        } catch (const std::runtime_error& e) {
            return QString::fromStdString(e.what());
        }
        return QStringLiteral("no failure");
    }
};

// The six marks follow the column order of the rows in kSqliteRows; %1 takes the table name.
const QString kInsert = QStringLiteral("INSERT INTO %1 (K, S, N, D, W, I) VALUES (?, ?, ?, ?, ?, ?)");

// Each row gathers values whose binding is easily got wrong: true in a number column and
// milliseconds in row 1; nulls of several kinds and a number beyond 32 bits in row 2; a whole
// number in the DOUBLE PRECISION column in row 3; quotes, a backslash, a UTC time and a null int
// in row 4; a character outside the 16-bit range, 1e300 and a three-digit year in row 5.
const QVector<QVariantList> kSqliteRows{
    {1, QStringLiteral("김치찌개"), QStringLiteral("4500.0000"), 0.1, QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 6)), true},
    {2, QString(), QVariant(), QVariant(QMetaType::fromType<double>()), QDateTime(), qlonglong(1) << 40},
    {3, QStringLiteral(""), QStringLiteral("-0.5000"), qlonglong(3), QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59)), 7},
    {4, QStringLiteral("It's \"q\" \\"), QStringLiteral("12"), -2.5, QDateTime(QDate(2024, 6, 1), QTime(0, 0), Qt::UTC),
     QVariant(QMetaType::fromType<int>())},
    {5, QStringLiteral("A\u00E9\U0001F600"), QStringLiteral("0.0001"), 1e300, QDateTime(QDate(999, 1, 1), QTime(1, 2, 3, 4)),
     QVariant(0)},
};

// PostgreSQL takes no true/false into a whole-number column.
QVector<QVariantList> Rows(bool postgres)
{
    // The change is made on a copy, so the shared constant keeps its true for SQLite.
    QVector<QVariantList> rows = kSqliteRows;
    if (postgres)
        rows[0][5] = 1;
    return rows;
}

TEST_P(LocalStatementTest, StoresWhatQSqlQueryStores)
{
    const QVector<QVariantList> values = Rows(IsPostgres());
    TLocalStatement insert(Connection(), kInsert.arg(QLatin1String("A")));
    QSqlQuery reference(Connection());
    ASSERT_TRUE(reference.prepare(kInsert.arg(QLatin1String("B"))));
    // Both statements are prepared once and run for every row, so a value left over from the
    // previous row would show, for example where the nulls of row 2 follow the full row 1.
    for (const QVariantList& row : values) {
        insert.Run(row);
        for (int i = 0; i < row.size(); ++i)
            reference.bindValue(i, row[i]);
        ASSERT_TRUE(reference.exec()) << reference.lastError().text().toStdString();
    }
    const QString update = QStringLiteral("UPDATE %1 SET S = ?, W = ? WHERE K = ?");
    // The values follow the marks of the UPDATE: S, W, then K, so the row with key 3 is changed.
    const QVariantList changed{QStringLiteral("면"), QDateTime(QDate(2025, 2, 3), QTime(4, 5, 6, 7)), 3};
    TLocalStatement(Connection(), update.arg(QLatin1String("A"))).Run(changed);
    ASSERT_TRUE(reference.prepare(update.arg(QLatin1String("B"))));
    for (int i = 0; i < changed.size(); ++i)
        reference.bindValue(i, changed[i]);
    ASSERT_TRUE(reference.exec()) << reference.lastError().text().toStdString();

    const QStringList stored = Stored(QStringLiteral("A"));
    // Without this check, two tables that were both left empty would compare as equal.
    EXPECT_EQ(stored.size(), values.size());
    EXPECT_EQ(stored, Stored(QStringLiteral("B")));
    // Index 2 is the row with K = 3, as Stored() sorts by K. S and W come from the UPDATE; the
    // text "-0.5000" has become the real -0.5 in the NUMERIC column, and the whole number 3 the
    // real 3.0 in the DOUBLE PRECISION column.
    if (!IsPostgres())
        EXPECT_EQ(stored[2], QStringLiteral("integer|3|text|'면'|real|-0.5|real|3.0|text|'2025-02-03T04:05:06.007'|"
                                            "integer|7"));
}

// A row made ready beforehand (texts in UTF-8) stores on SQLite what the
// driver stores, and compares equal with it; elsewhere it is refused.
TEST_P(LocalStatementTest, ARowMadeReadyStoresAndFindsWhatQSqlQueryStores)
{
    const QVector<QVariantList> values = Rows(IsPostgres());
    TLocalStatement insert(Connection(), kInsert.arg(QLatin1String("A")));
    if (IsPostgres()) {
        // The refusal is a logic_error, unlike the runtime_error that reports a failed statement,
        // so Failure() would not catch it.
        EXPECT_THROW(insert.Run(TSqliteRow(values[0]), 0, 6), std::logic_error);
        return;
    }
    QSqlQuery reference(Connection());
    ASSERT_TRUE(reference.prepare(kInsert.arg(QLatin1String("B"))));
    for (const QVariantList& row : values) {
        // Made with a value before and after the ones bound, as a copied row's look-up keys follow its values.
        const TSqliteRow made(QVariantList{QStringLiteral("앞")} + row + QVariantList{99});
        // Binding starts at index 1 and takes six values, which skips the text in front and the 99
        // behind. If the start were ignored, that text would land in K and every column would
        // shift by one.
        insert.Run(made, 1, row.size());
        for (int i = 0; i < row.size(); ++i)
            reference.bindValue(i, row[i]);
        ASSERT_TRUE(reference.exec()) << reference.lastError().text().toStdString();
    }
    EXPECT_EQ(Stored(QStringLiteral("A")), Stored(QStringLiteral("B")));

    // IS treats two NULLs as equal, where = would yield NULL and the rows with nulls would never
    // be found. SQLite accepts IS between any two values; PostgreSQL has already returned above.
    TLocalStatement find(Connection(), QStringLiteral("SELECT COUNT(*) FROM B WHERE K IS ? AND S IS ? AND N IS ? "
                                                      "AND D IS ? AND W IS ? AND I IS ?"));
    for (const QVariantList& row : values)
        EXPECT_EQ(find.FirstRow(TSqliteRow(row), 0, row.size()).value(0).toInt(), 1) << row[0].toInt();
    QVariantList other = values[0];
    // Only the last syllable differs from the stored text, so a count of 0 shows that the bound
    // text really takes part in the comparison.
    other[1] = QStringLiteral("김치찌게");
    EXPECT_EQ(find.FirstRow(TSqliteRow(other), 0, other.size()).value(0).toInt(), 0);
    // Five values for six marks must be an error; a mark left unbound counts as NULL in SQLite and
    // would silently change the result.
    EXPECT_THROW(find.FirstRow(TSqliteRow(other), 0, 5), std::runtime_error) << "one value short";
}

TEST_P(LocalStatementTest, FailsWithQSqlQuerysText)
{
    const QVector<QVariantList> values = Rows(IsPostgres());
    TLocalStatement insert(Connection(), kInsert.arg(QLatin1String("A")));
    // This row takes key 1, so both later inserts of the same values break the primary key and
    // their error texts can be compared.
    insert.Run(values[0]);
    QSqlQuery reference(Connection());
    ASSERT_TRUE(reference.prepare(kInsert.arg(QLatin1String("A"))));
    for (int i = 0; i < values[0].size(); ++i)
        reference.bindValue(i, values[0][i]);
    ASSERT_FALSE(reference.exec());
    EXPECT_EQ(Failure([&] { insert.Run(values[0]); }), reference.lastError().text());
    // Neither of the two refused inserts left a row behind.
    EXPECT_EQ(Stored(QStringLiteral("A")).size(), 1);

    if (IsPostgres())
        return;   // there QSqlQuery runs it, and each prepared statement has a name of its own
    QSqlQuery missing(Connection());
    ASSERT_FALSE(missing.prepare(QStringLiteral("INSERT INTO NONE (K) VALUES (?)")));
    // SQLite reports the missing table while preparing, so constructing the statement must already
    // throw, without any Run().
    EXPECT_EQ(Failure([&] { TLocalStatement(Connection(), QStringLiteral("INSERT INTO NONE (K) VALUES (?)")); }),
              missing.lastError().text());
}

TEST_P(LocalStatementTest, ReadsWhatQSqlQueryReadsOfTheColumnsAsked)
{
    const QVector<QVariantList> values = Rows(IsPostgres());
    QSqlQuery insert(Connection());
    ASSERT_TRUE(insert.prepare(kInsert.arg(QLatin1String("A"))));
    for (const QVariantList& row : values) {
        for (int i = 0; i < row.size(); ++i)
            insert.bindValue(i, row[i]);
        ASSERT_TRUE(insert.exec());
    }
    // Read first: PostgreSQL runs one query of a connection at a time.
    QVector<QVariantList> want;
    QSqlQuery reference(Connection());
    reference.setForwardOnly(true);
    // With the default policy the driver may turn a PostgreSQL NUMERIC into a double. The types
    // are compared below too, so the reference has to read at full precision.
    reference.setNumericalPrecisionPolicy(QSql::HighPrecision);
    ASSERT_TRUE(reference.exec(QStringLiteral("SELECT * FROM A ORDER BY K DESC")));
    while (reference.next()) {
        want.append(QVariantList());
        for (int c = 0; c < 6; ++c)
            want.last().append(reference.value(c));
    }
    // Frees the result before TLocalTableRows opens its own query on the same connection.
    reference.finish();

    // The same descending order as the reference query, since rows are matched purely by their
    // position.
    TLocalTableRows rows(Connection(), QStringLiteral("A"), QStringLiteral("K DESC"));
    ASSERT_EQ(rows.Columns().size(), 6);
    EXPECT_EQ(rows.Columns()[1].toUpper(), QStringLiteral("S"));
    rows.ReadOnly({4, 1, 3, 2, 5});   // all but K, out of order
    int count = 0;
    for (; rows.Next(); ++count) {
        // Stops before want[count] would read past the end if more rows arrive than were expected.
        ASSERT_LT(count, want.size());
        // Row() keeps a place for every table column: K was not asked for and stays invalid, while
        // the others are found under their table index, not their position in the ReadOnly() list.
        EXPECT_FALSE(rows.Row()[0].isValid());
        for (int c = 1; c < 6; ++c) {
            SCOPED_TRACE(testing::Message() << "row " << count << " column " << c);
            const QVariant& expected = want[count][c];
            const QVariant& got = rows.Row()[c];
            // The type is checked on its own because QVariant compares numbers across types: an
            // int 3 equals a double 3.0.
            EXPECT_EQ(got.typeId(), expected.typeId());
            EXPECT_EQ(got.isNull(), expected.isNull());
            EXPECT_EQ(got, expected);
            if (expected.typeId() == QMetaType::QString)
                EXPECT_EQ(got.toString().isNull(), expected.toString().isNull());
        }
    }
    // The loop alone would pass if reading stopped early; the count makes missing rows a failure.
    EXPECT_EQ(count, values.size());

    QSqlQuery missing(Connection());
    ASSERT_FALSE(missing.exec(QStringLiteral("SELECT * FROM NONE")));
    // The constructor itself must report the missing table, and here the text is compared on
    // PostgreSQL as well.
    EXPECT_EQ(Failure([&] { TLocalTableRows(Connection(), QStringLiteral("NONE")); }), missing.lastError().text());
}

KV_DATABASE_TEST_SUITE(LocalStatementTest);

} // namespace
