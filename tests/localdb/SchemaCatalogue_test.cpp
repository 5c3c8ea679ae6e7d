// The catalogue questions the schema steps ask, and the column type change
// (a table rebuild on SQLite).
#include "SchemaTest.h"

namespace {

// Each test makes its own tables with the fixture's Exec and then questions the catalogue
// functions over the same connection. The first asks about the same names before and after the
// objects exist, so the empty answers are checked as well as the found ones. The other two call
// ChangeColumnType and go back to the catalogue, in one case also to inserts and selects, to see
// what the change left behind. A name may come back in another letter case than it was created
// with, so lists of names are upper-cased before they are compared.
class SchemaCatalogue : public SchemaTest {};

TEST_P(SchemaCatalogue, AnswersForMissingAndExistingObjectsWhateverTheLetterCase)
{
    QSqlDatabase db = Connection();
    EXPECT_FALSE(TableExists(db, QStringLiteral("T1")));
    EXPECT_TRUE(TableColumns(db, QStringLiteral("T1")).isEmpty());
    EXPECT_FALSE(FindColumn(db, QStringLiteral("T1"), QStringLiteral("A")).has_value());
    EXPECT_TRUE(PrimaryKey(db, QStringLiteral("T1")).isEmpty());
    EXPECT_FALSE(IndexExists(db, QStringLiteral("ix_t1")));
    EXPECT_TRUE(IndexColumns(db, QStringLiteral("ix_t1")).isEmpty());

    // K2 stands before K1 in the table but after it in the key, so the later answer "K1,K2" can
    // only come from the key's own order.
    Exec(QStringLiteral("CREATE TABLE T1 (K2 VARCHAR(3) NOT NULL, K1 INTEGER NOT NULL, Amt NUMERIC(19,4), "
                        "Rate DOUBLE PRECISION DEFAULT 0.0, Flag VARCHAR(1) DEFAULT '0', At TIMESTAMP, Note TEXT, "
                        "PRIMARY KEY (K1, K2))"));
    Exec(QStringLiteral("CREATE INDEX ix_t1 ON T1 (Flag, K1)"));
    EXPECT_TRUE(TableExists(db, QStringLiteral("t1")));
    EXPECT_TRUE(IndexExists(db, QStringLiteral("IX_T1")));
    EXPECT_EQ(PrimaryKey(db, QStringLiteral("t1")).join(u',').toUpper(), QStringLiteral("K1,K2"));
    EXPECT_EQ(IndexColumns(db, QStringLiteral("ix_t1")).join(u',').toUpper(), QStringLiteral("FLAG,K1"));

    const QVector<TColumnInfo> columns = TableColumns(db, QStringLiteral("t1"));
    // The loop below indexes expected[] by the number of columns found, so any other count has to
    // end the test before it reads past the seven entries.
    ASSERT_EQ(columns.size(), 7);
    // A default is the SQL text of the literal, quotes included: Flag gives '0' with its quotes,
    // Rate gives 0.0, and a column without a default gives an empty string.
    const struct {
        const char* type;
        bool notNull;
        const char* defaultValue;
    } expected[] = {{"VARCHAR(3)", true, ""},  {"INTEGER", true, ""},         {"NUMERIC(19,4)", false, ""},
                    {"DOUBLE PRECISION", false, "0.0"}, {"VARCHAR(1)", false, "'0'"}, {"TIMESTAMP", false, ""},
                    {"TEXT", false, ""}};
    for (int i = 0; i < columns.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(columns[i].type, QLatin1String(expected[i].type));
        EXPECT_EQ(columns[i].notNull, expected[i].notNull);
        EXPECT_EQ(columns[i].defaultValue, QLatin1String(expected[i].defaultValue));
    }
    EXPECT_EQ(FindColumn(db, QStringLiteral("T1"), QStringLiteral("amt"))->type, QStringLiteral("NUMERIC(19,4)"));
}

TEST_P(SchemaCatalogue, ColumnTypeChangeKeepsRowsKeyDefaultsAndIndexes)
{
    Exec(QStringLiteral("CREATE TABLE T2 (A INTEGER NOT NULL, B INTEGER DEFAULT 3, C VARCHAR(5), PRIMARY KEY (A))"));
    Exec(QStringLiteral("CREATE INDEX ix_t2_c ON T2 (C)"));
    Exec(QStringLiteral("INSERT INTO T2 (A, B, C) VALUES (1, 7, '김치')"));
    // B is left out so that its default of 3 is stored before the change and has to be carried
    // over as a value.
    Exec(QStringLiteral("INSERT INTO T2 (A, C) VALUES (2, 'x')"));

    QSqlDatabase db = Connection();
    ChangeColumnType(db, QStringLiteral("T2"), QStringLiteral("B"), QStringLiteral("DOUBLE PRECISION"));

    EXPECT_EQ(FindColumn(db, QStringLiteral("T2"), QStringLiteral("B"))->type, QStringLiteral("DOUBLE PRECISION"));
    EXPECT_EQ(FindColumn(db, QStringLiteral("T2"), QStringLiteral("B"))->defaultValue, QStringLiteral("3"));
    EXPECT_EQ(PrimaryKey(db, QStringLiteral("T2")).join(u',').toUpper(), QStringLiteral("A"));
    EXPECT_EQ(IndexColumns(db, QStringLiteral("ix_t2_c")).join(u',').toUpper(), QStringLiteral("C"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT B FROM T2 WHERE A = 1")).toDouble(), 7.0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT C FROM T2 WHERE A = 1")).toString(), QStringLiteral("김치"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT B FROM T2 WHERE A = 2")).toDouble(), 3.0);
    // The 7 and 3 read above would also fit an integer column; a fraction shows that the new type
    // really holds one.
    Exec(QStringLiteral("INSERT INTO T2 (A, B) VALUES (3, 0.25)"));
    EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("SELECT B FROM T2 WHERE A = 3")).toDouble(), 0.25);
    // Key 1 is taken, so the insert must be refused: the key is still enforced and not merely
    // listed. TryExec is used because Exec would report the refusal as a failure.
    EXPECT_FALSE(TryExec(QStringLiteral("INSERT INTO T2 (A) VALUES (1)")));
    EXPECT_EQ(TableColumns(db, QStringLiteral("T2")).size(), 3);
}

TEST_P(SchemaCatalogue, RefusedChangeThrowsTheDatabasesMessage)
{
    QSqlDatabase db = Connection();
    // A try block in place of EXPECT_THROW gives access to the message; the failure after the call
    // covers a change that does not throw.
    try {
        ChangeColumnType(db, QStringLiteral("NO_SUCH_TABLE"), QStringLiteral("B"), QStringLiteral("DOUBLE PRECISION"));
        ADD_FAILURE() << "no error";
    } catch (const TSchemaError& e) {
        EXPECT_FALSE(QString::fromUtf8(e.what()).isEmpty());
    }
    EXPECT_FALSE(TableExists(db, QStringLiteral("NO_SUCH_TABLE_RETYPED")));
}

KV_DATABASE_TEST_SUITE(SchemaCatalogue);

} // namespace
