// What the upgraded tables hold: the widest values of their types, defaults,
// NOT NULL columns, keys, fractional quantities and the bills list of many days.
#include "SchemaTest.h"

#include <QDateTime>
#include <QMap>
#include <QSqlRecord>

namespace {

// The width is the first number between the brackets: "VARCHAR(20)" gives 20 and "NUMERIC(19,4)"
// gives 19. A type without brackets leaves an empty text, which toInt() turns into 0.
int Width(const QString& type)
{
    return type.section(u'(', 1).section(u')', 0, 0).section(u',', 0, 0).toInt();
}

// n characters, Hangul and ASCII mixed.
QString Text(int n)
{
    // The pattern is 20 UTF-16 units long with no surrogate pairs, so cutting it anywhere leaves
    // whole characters and size() equals the character count that a VARCHAR width means. Text(17),
    // for instance, ends after "12".
    static const QString pattern = QStringLiteral("가나다라마ABCDE바사아자차12345");
    QString text;
    while (text.size() < n)
        text += pattern;
    return text.left(n);
}

// The widest value a column of this type must hold.
QVariant Widest(const QString& type)
{
    // The types are matched by their exact spelling in ExpectedSchema(), except VARCHAR, whose
    // width is read from the type itself.
    if (type.startsWith(QLatin1String("VARCHAR(")))
        return Text(Width(type));
    if (type == QLatin1String("TEXT"))
        return Text(5000);
    if (type == QLatin1String("INTEGER"))
        return 2147483647;
    if (type == QLatin1String("SMALLINT"))
        return 32767;
    // Eleven digits before the point and four after it make 15 significant digits, which still
    // survive a conversion to double, where 19 would not.
    if (type == QLatin1String("NUMERIC(19,4)"))
        return QStringLiteral("99999999999.9999");
    if (type == QLatin1String("NUMERIC(5,2)"))
        return QStringLiteral("999.99");
    if (type == QLatin1String("DOUBLE PRECISION"))
        return 0.5;
    if (type == QLatin1String("TIMESTAMP"))
        return QDateTime(QDate(2024, 5, 1), QTime(23, 59, 58));
    // The failure is not fatal, so the caller goes on with an invalid value. A type newly used in
    // ExpectedSchema() needs a branch above.
    ADD_FAILURE() << "no sample for " << type.toStdString();
    return {};
}

class LocalSchemaLayout : public SchemaTest {
protected:
    void SetUp() override
    {
        // A skip or a fatal failure in the base SetUp() only returns from that function, so it has
        // to be checked here before the database is touched.
        SchemaTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(Dmu().UpdateLocalTable());
        // The contains() test must come before schema_[c.table], because operator[] creates the
        // missing entry and the table would then never reach tables_.
        for (const TExpectedColumn& c : ExpectedSchema()) {
            if (!schema_.contains(c.table))
                tables_ << c.table;
            schema_[c.table].push_back(c);
        }
    }

    // Inserts one row with the widest value in each given column and returns whether the database
    // took it; the refusal text goes to error when one is passed. Columns A and B give "INSERT
    // INTO T (A, B) VALUES (?, ?)".
    bool Insert(const QString& table, const QVector<TExpectedColumn>& columns, QString* error = nullptr)
    {
        // An empty column list in brackets is not valid SQL on either engine. This case arises
        // when NotNullColumns() leaves out the only NOT NULL column of a table.
        if (columns.isEmpty())
            return TryExec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table), {}, error);
        QStringList names, marks;
        QVariantList values;
        // Names, marks and values grow together in one loop, so the n-th mark always belongs to
        // the n-th column.
        for (const TExpectedColumn& c : columns) {
            names << c.column;
            marks << QStringLiteral("?");
            values << Widest(c.type);
        }
        return TryExec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                       values, error);
    }

    // Gives the smallest set of columns a row needs, or that set less one column when a test wants
    // the row refused.
    QVector<TExpectedColumn> NotNullColumns(const QString& table, const QString& except = {})
    {
        QVector<TExpectedColumn> columns;
        for (const TExpectedColumn& c : schema_[table])
            if (c.notNull && c.column != except)
                columns.push_back(c);
        return columns;
    }

    // Table names in the order ExpectedSchema() first mentions them; the map below would sort them
    // by name.
    QStringList tables_;
    // The columns of each table, kept in the order of ExpectedSchema().
    QMap<QString, QVector<TExpectedColumn>> schema_;
};

TEST_P(LocalSchemaLayout, EveryTableHoldsTheWidestValuesOfItsColumns)
{
    for (const QString& table : tables_) {
        SCOPED_TRACE(table.toStdString());
        // The upgrade itself leaves a row in TBLCNT, and the SELECT below has no WHERE, so the
        // table must be empty for the row read to be the one inserted.
        Exec(QStringLiteral("DELETE FROM ") + table);
        QString error;
        ASSERT_TRUE(Insert(table, schema_[table], &error)) << error.toStdString();
        QSqlQuery q(Connection());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT * FROM ") + table) && q.next());
        // Only texts are read back, to show that nothing was cut off; for the other types it is
        // enough that the insert was accepted. The look-up by name ignores case, which matters
        // because PostgreSQL reports unquoted names in lower case.
        for (const TExpectedColumn& c : schema_[table]) {
            if (c.type.startsWith(QLatin1String("VARCHAR")) || c.type == QLatin1String("TEXT"))
                EXPECT_EQ(q.value(q.record().indexOf(c.column)).toString(), Widest(c.type).toString())
                    << c.column.toStdString();
        }
    }
}

TEST_P(LocalSchemaLayout, PostgresRefusesTextsWiderThanTheirColumns)
{
    if (!IsPostgres())
        GTEST_SKIP() << "SQLite keeps any text width";
    // The five other columns alone make up the row that DefaultsFillOmittedColumns inserts into
    // F4100, so the refusal here comes from the 17 characters for SHYBAR.
    EXPECT_FALSE(TryExec(QStringLiteral("INSERT INTO F4100 (SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB, SHYBAR) "
                                        "VALUES ('1003', '0001', '01', '20240501', 1, ?)"),
                         {Text(17)}));
}

TEST_P(LocalSchemaLayout, DefaultsFillOmittedColumns)
{
    for (const QString& table : tables_) {
        QVector<TExpectedColumn> defaulted;
        for (const TExpectedColumn& c : schema_[table])
            if (!c.defaultValue.isEmpty())
                defaulted.push_back(c);
        if (defaulted.isEmpty())
            continue;
        SCOPED_TRACE(table.toStdString());
        // Only the NOT NULL columns are given, so the database has to fill in the defaulted ones
        // by itself.
        ASSERT_TRUE(Insert(table, NotNullColumns(table)));
        for (const TExpectedColumn& c : defaulted) {
            const QVariant value = Scalar(QStringLiteral("SELECT %1 FROM %2").arg(c.column, table));
            // A text default is written with its SQL quotes, which are cut off before comparing:
            // '0' has three characters, and mid(1, 1) leaves 0. Numbers are compared as doubles,
            // so 0 and 0.0000 count as equal.
            if (c.defaultValue.startsWith(u'\''))
                EXPECT_EQ(value.toString(), c.defaultValue.mid(1, c.defaultValue.size() - 2)) << c.column.toStdString();
            else
                EXPECT_EQ(value.toDouble(), c.defaultValue.toDouble()) << c.column.toStdString();
        }
    }
    // The copy of the sale header has no defaults.
    Exec(QStringLiteral("INSERT INTO F4100T (SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB) "
                        "VALUES ('1003', '0001', '01', '20240501', 1)"));
    EXPECT_TRUE(Scalar(QStringLiteral("SELECT SHCASHSVRT FROM F4100T")).isNull());
    Exec(QStringLiteral("INSERT INTO F4100 (SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB) "
                        "VALUES ('1003', '0001', '01', '20240502', 1)"));
    // The date picks out this row, as the loop above may have left another one in F4100.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SHCBILLSVRT FROM F4100 WHERE SHDATE = '20240502'")).toDouble(), 0.0);
}

TEST_P(LocalSchemaLayout, NotNullColumnsRefuseARowWithoutThem)
{
    for (const QString& table : tables_) {
        SCOPED_TRACE(table.toStdString());
        // Each pass leaves out a single column: with A, B and C required, it tries B and C, then A
        // and C, then A and B.
        for (const TExpectedColumn& c : NotNullColumns(table)) {
            if (Insert(table, NotNullColumns(table, c.column))) {
                ADD_FAILURE() << "accepted a row without " << c.column.toStdString();
                // An accepted row has to go before the next pass; otherwise its key could cause
                // the next refusal and hide another column that accepts NULL.
                Exec(QStringLiteral("DELETE FROM ") + table);
            }
        }
    }
    // Not key columns that refuse NULL all the same.
    EXPECT_FALSE(TryExec(QStringLiteral("INSERT INTO F4101 (SDCMCD, SDBUUT, SDPOID, SDDATE, SDNUMB, SDSEQ) "
                                        "VALUES ('1003', '0001', '01', '20240501', 1, 1)")));
    EXPECT_FALSE(TryExec(QStringLiteral("INSERT INTO F4200 (CNCMCD, CNBUUT, CNPOID, CNSEQ, CNMEDATE) "
                                        "VALUES ('1003', '0001', '01', 1, '20240501')")));
}

TEST_P(LocalSchemaLayout, KeysRefuseDuplicatesAndTablesWithoutKeyAcceptThem)
{
    for (const QString& table : tables_) {
        SCOPED_TRACE(table.toStdString());
        bool keyed = false;
        for (const TExpectedColumn& c : schema_[table])
            keyed = keyed || c.keyPosition > 0;
        Exec(QStringLiteral("DELETE FROM ") + table);
        ASSERT_TRUE(Insert(table, schema_[table]));
        // Both inserts carry identical values, so the second can succeed only where no column has
        // a key position. The count then confirms it: one row with a key, two without.
        EXPECT_EQ(Insert(table, schema_[table]), !keyed);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(), keyed ? 1 : 2);
    }
}

TEST_P(LocalSchemaLayout, OrderLinesHoldFractionalQuantities)
{
    // A whole-number column on PostgreSQL could not give 0.5 back. The value is exact in binary,
    // so no rounding blurs the comparison.
    for (const char* table : {"TBLDTL", "TBLDTL_BACKUP"}) {
        SCOPED_TRACE(table);
        Exec(QStringLiteral("INSERT INTO %1 (FL_NO, TBL_NO, ITEM_IDX, ITEM_QTY) VALUES (1, 1, 1, ?)").arg(table),
             {0.5});
        EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("SELECT ITEM_QTY FROM %1").arg(table)).toDouble(), 0.5);
    }
}

TEST_P(LocalSchemaLayout, BillsListKeepsEveryDaysBills)
{
    const QString insert = QStringLiteral("INSERT INTO TBLSALELIST "
                                          "(SALE_DATE, FL_NO, TBL_NO, BILL_SEQ, SALE_AMT, SALEGBN) "
                                          "VALUES (?, 1, 5, ?, 15000, '0')");
    // The same table and running number on two days, and a day of more than 255 bills.
    Exec(insert, {"20240501", 1});
    Exec(insert, {"20240502", 1});
    Exec(insert, {"20240502", 300});
    // Number 1 was accepted on both days but is refused a second time on the same day, so the date
    // is part of the key. The refused row is also missing from the count of 3 below.
    EXPECT_FALSE(TryExec(insert, {"20240502", 1}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM TBLSALELIST")).toInt(), 3);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT MAX(BILL_SEQ) FROM TBLSALELIST")).toInt(), 300);
    // The open order points to its bill.
    Exec(QStringLiteral("INSERT INTO TBLMST (FL_NO, TBL_NO, SALELISTSEQ) VALUES (1, 5, 300)"));
    // 300 does not fit in one byte, so the reference in the open order needs the same range as
    // BILL_SEQ.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SALELISTSEQ FROM TBLMST")).toInt(), 300);
}

TEST_P(LocalSchemaLayout, CounterTableStartsWithTheKitchenNumber)
{
    // This test inserts nothing: the single row comes from the upgrade that SetUp() ran.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM TBLCNT")).toInt(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT TCNUMB FROM TBLCNT WHERE TCCODE = '001'")).toInt(), 0);
}

KV_DATABASE_TEST_SUITE(LocalSchemaLayout);

} // namespace
