// The upgrade of the local schema: a new database, a second run, an older
// database, a failed step, and the versions that do nothing.
#include "SchemaTest.h"

#include "localdb/schema/LocalSchema.h"

#include <QSet>

namespace {

class LocalSchemaUpgrade : public SchemaTest {
protected:
    // Every table of the database with its columns, key and indexes, as one text.
    QString SchemaDump()
    {
        QStringList dump;
        QSet<QString> tables;
        for (const TExpectedColumn& c : ExpectedSchema())
            tables.insert(c.table);
        for (const QString& table : tables) {
            for (const TColumnInfo& c : TableColumns(Connection(), table))
                dump << table + u' ' + c.name.toUpper() + u' ' + c.type + u' ' + QString::number(c.notNull) + u' '
                            + c.defaultValue;
            dump << table + QStringLiteral(" key ") + PrimaryKey(Connection(), table).join(u',').toUpper();
        }
        dump << IndexColumns(Connection(), QStringLiteral("ix_f4100")).join(u',').toUpper();
        dump.sort();
        return dump.join(u'\n');
    }

    // The log lines of a run compared with the expected ones; an expected line
    // ending in "Error:" or "에러" only begins the actual one.
    void ExpectLog(const QStringList& expected)
    {
        const QStringList actual = LogLines();
        ASSERT_EQ(actual.size(), expected.size()) << actual.join(u'\n').toStdString();
        for (int i = 0; i < expected.size(); ++i) {
            if (expected[i].endsWith(QLatin1String("Error:")) || expected[i].endsWith(QStringLiteral("에러")))
                EXPECT_TRUE(actual[i].startsWith(expected[i]) && actual[i].size() > expected[i].size())
                    << actual[i].toStdString();
            else
                EXPECT_EQ(actual[i], expected[i]);
        }
    }
};

TEST_P(LocalSchemaUpgrade, NewDatabaseEndsWithTheFullSchemaAtTheCurrentVersion)
{
    EXPECT_TRUE(Dmu().UpdateLocalTable());
    EXPECT_EQ(gConfig.CnLocalVer, kLocalSchemaVersion);
    // Nine steps save after their success line; the upgrade saves once more.
    EXPECT_EQ(Saves(), 10);

    QStringList tables;
    QMap<QString, QVector<TExpectedColumn>> byTable;
    for (const TExpectedColumn& c : ExpectedSchema()) {
        if (!byTable.contains(c.table))
            tables << c.table;
        byTable[c.table].push_back(c);
    }
    for (const QString& table : tables) {
        SCOPED_TRACE(table.toStdString());
        const QVector<TColumnInfo> actual = TableColumns(Connection(), table);
        const QVector<TExpectedColumn>& expected = byTable[table];
        ASSERT_EQ(actual.size(), expected.size());
        QStringList key;
        for (int i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(expected[i].column.toStdString());
            EXPECT_EQ(actual[i].name.toUpper(), expected[i].column.toUpper());
            EXPECT_EQ(actual[i].type, expected[i].type);
            EXPECT_EQ(actual[i].notNull, expected[i].notNull);
            EXPECT_EQ(actual[i].defaultValue, expected[i].defaultValue);
            if (expected[i].keyPosition > 0) {
                if (key.size() < expected[i].keyPosition)
                    key.resize(expected[i].keyPosition);
                key[expected[i].keyPosition - 1] = expected[i].column.toUpper();
            }
        }
        EXPECT_EQ(PrimaryKey(Connection(), table).join(u',').toUpper(), key.join(u','));
    }
    EXPECT_EQ(IndexColumns(Connection(), QStringLiteral("ix_f4100")).join(u',').toUpper(),
              QStringLiteral("SHCMCD,SHMEBUUT,SHMEPOID,SHMEDATE,SHMENUMB"));
    EXPECT_EQ(IndexColumns(Connection(), QStringLiteral("ix_f4100_member")).join(u',').toUpper(),
              QStringLiteral("SHCMCD,SHADNB"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM TBLCNT")).toInt(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT TCNUMB FROM TBLCNT WHERE TCCODE = '001'")).toInt(), 0);
}

TEST_P(LocalSchemaUpgrade, FirstUpgradeLogsEveryStepAsTheStepsName)
{
    Dmu().UpdateLocalTable();
    ExpectLog(FixtureLines(QStringLiteral("first_upgrade_log.txt")));
    // UpdateLT11 finds the column UpdateLT10 added and passes without a refusal.
    for (const QString& line : LogLines())
        EXPECT_FALSE(line.contains(QLatin1String("Error"))) << line.toStdString();
}

TEST_P(LocalSchemaUpgrade, SecondRunAddsNothingAndKeepsTheRows)
{
    ASSERT_TRUE(Dmu().UpdateLocalTable());
    Exec(QStringLiteral("UPDATE TBLCNT SET TCNUMB = 5 WHERE TCCODE = '001'"));
    Exec(QStringLiteral("INSERT INTO TBLSALELOG (TLCMCD, TLNUMB, TLDATA) VALUES ('1003', 1, 'batch')"));
    Exec(QStringLiteral("INSERT INTO F0200 (IMCMCD, IMBUUT, IMITNB, IMNAME) "
                        "VALUES ('1003', '0001', '000001', '김밥')"));
    Exec(QStringLiteral("UPDATE KV_PROCEDURE SET PROC_TEXT = 'SELECT 1' WHERE PROC_NAME = 'SP_INSERT_SALEDATA'"));
    const QString before = SchemaDump();

    gConfig.CnLocalVer = 0;   // as after a lost ini file
    ClearLog();
    EXPECT_TRUE(Dmu().UpdateLocalTable());
    EXPECT_EQ(gConfig.CnLocalVer, kLocalSchemaVersion);

    // Every step finds its objects and passes: the same lines as the first run.
    ExpectLog(FixtureLines(QStringLiteral("first_upgrade_log.txt")));

    EXPECT_EQ(SchemaDump(), before);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM TBLCNT")).toInt(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT TCNUMB FROM TBLCNT WHERE TCCODE = '001'")).toInt(), 5);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT TLDATA FROM TBLSALELOG")).toString(), QStringLiteral("batch"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT IMNAME FROM F0200")).toString(), QStringLiteral("김밥"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PROC_TEXT FROM KV_PROCEDURE")).toString(), QStringLiteral("SELECT 1"));
}

// A current schema is left alone; only the procedure scripts are looked at
// (here without a head office, so their list cannot be read).
TEST_P(LocalSchemaUpgrade, CurrentVersionsOnlyLookForNewProcedures)
{
    for (const qint8 version : {kLocalSchemaVersion, qint8(127)}) {
        SCOPED_TRACE(int(version));
        ClearLog();
        gConfig.CnLocalVer = version;
        EXPECT_TRUE(Dmu().UpdateLocalTable());
        EXPECT_EQ(gConfig.CnLocalVer, version);
        const QStringList lines = LogLines();
        ASSERT_EQ(lines.size(), 1) << lines.join('\n').toStdString();
        EXPECT_TRUE(lines[0].contains(QStringLiteral("서버 접속 안되서 에러"))) << lines[0].toStdString();
        EXPECT_EQ(Saves(), 0);
        EXPECT_FALSE(TableExists(Connection(), QStringLiteral("TBLCNT")));
        EXPECT_FALSE(TableExists(Connection(), QStringLiteral("TBLMST")));
    }
}

TEST_P(LocalSchemaUpgrade, EveryEarlierVersionUpgrades)
{
    const struct {
        qint8 version;
        const char* firstLine;
    } cases[] = {{100, "Local UpdateL9 Ver : 100->101"},
                 {95, "Local UpdateL9 Ver : 95->96"},
                 {-128, "Local UpdateL9 Ver : -128->-127"},
                 {-1, "Local UpdateL9 Ver : -1->0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.version));
        gConfig.CnLocalVer = c.version;
        ClearLog();
        EXPECT_TRUE(Dmu().UpdateLocalTable());
        EXPECT_EQ(gConfig.CnLocalVer, kLocalSchemaVersion);
        ASSERT_FALSE(LogLines().isEmpty());
        EXPECT_EQ(LogLines().first(), QLatin1String(c.firstLine));
    }
}

// A database of version 100 holds the day's settlement view of its time: the
// upgrade puts the current one in its place.
TEST_P(LocalSchemaUpgrade, AnEarlierVersionGetsTheCurrentSettlementView)
{
    ASSERT_TRUE(Dmu().UpdateLocalTable());
    Exec(QStringLiteral("DROP VIEW V_SETTLE_DAY"));
    Exec(QStringLiteral("CREATE VIEW V_SETTLE_DAY AS SELECT SHCMCD AS cmcd FROM F4100"));
    gConfig.CnLocalVer = 100;
    ClearLog();
    EXPECT_TRUE(Dmu().UpdateLocalTable());
    EXPECT_EQ(gConfig.CnLocalVer, kLocalSchemaVersion);
    QSqlQuery q(Connection());
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT bcah, sume, damm, ktdc FROM V_SETTLE_DAY")))
        << q.lastError().text().toStdString();
}

TEST_P(LocalSchemaUpgrade, OlderDatabaseGetsTheMissingColumnsAtTheEnd)
{
    // An installed database with whole-number quantities, and master and
    // closing tables of older layouts, all holding rows.
    const QString intQty = QStringLiteral("ITEM_QTY INTEGER");
    QString dtl = QString::fromUtf8(LocalSchema::kTBLDTL);
    dtl.replace(QStringLiteral("ITEM_QTY DOUBLE PRECISION"), intQty);
    ASSERT_TRUE(dtl.contains(intQty));
    Exec(dtl);
    QString backup = QString::fromUtf8(LocalSchema::kTBLDTL_BACKUP);
    backup.replace(QStringLiteral("ITEM_QTY DOUBLE PRECISION"), intQty);
    Exec(backup);
    Exec(QStringLiteral("CREATE INDEX ix_tbldtl_code ON TBLDTL (ITEM_CODE)"));
    Exec(QStringLiteral("INSERT INTO TBLDTL (FL_NO, TBL_NO, ITEM_IDX, ITEM_CODE, ITEM_QTY) "
                        "VALUES (1, 2, 3, '000001', 4)"));
    Exec(QStringLiteral("CREATE TABLE F0100 (ABCMCD VARCHAR(4) NOT NULL, ABBUUT VARCHAR(4) NOT NULL, "
                        "ABADNB VARCHAR(8) NOT NULL, ABNAME VARCHAR(50), PRIMARY KEY (ABCMCD, ABBUUT, ABADNB))"));
    Exec(QStringLiteral("INSERT INTO F0100 (ABCMCD, ABBUUT, ABADNB, ABNAME) "
                        "VALUES ('1003', '0001', '00000001', '홍길동')"));
    Exec(QStringLiteral("CREATE TABLE F4600 (PLCMCD VARCHAR(4) NOT NULL, PLBUUT VARCHAR(4) NOT NULL, "
                        "PLPOID VARCHAR(2) NOT NULL, PLDATE VARCHAR(8) NOT NULL, PLSEQ INTEGER NOT NULL, "
                        "PLYEAR VARCHAR(4) NOT NULL, PLMONTH VARCHAR(6) NOT NULL, PLMAGU VARCHAR(1), "
                        "PRIMARY KEY (PLCMCD, PLBUUT, PLPOID, PLDATE, PLSEQ))"));
    Exec(QStringLiteral("INSERT INTO F4600 (PLCMCD, PLBUUT, PLPOID, PLDATE, PLSEQ, PLYEAR, PLMONTH, PLMAGU) "
                        "VALUES ('1003', '0001', '01', '20240501', 1, '2024', '202405', '1')"));

    EXPECT_TRUE(Dmu().UpdateLocalTable());
    EXPECT_EQ(gConfig.CnLocalVer, kLocalSchemaVersion);
    for (const QString& line : LogLines())
        EXPECT_FALSE(line.contains(QLatin1String("Error:"))) << line.toStdString();

    // Whole-number quantities became fractional; rows, key and index stay.
    for (const char* table : {"TBLDTL", "TBLDTL_BACKUP"})
        EXPECT_EQ(FindColumn(Connection(), table, QStringLiteral("ITEM_QTY"))->type,
                  QStringLiteral("DOUBLE PRECISION"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ITEM_QTY FROM TBLDTL WHERE ITEM_IDX = 3")).toDouble(), 4.0);
    EXPECT_EQ(PrimaryKey(Connection(), QStringLiteral("TBLDTL")).join(u',').toUpper(),
              QStringLiteral("FL_NO,TBL_NO,ITEM_IDX"));
    EXPECT_EQ(IndexColumns(Connection(), QStringLiteral("ix_tbldtl_code")).join(u',').toUpper(),
              QStringLiteral("ITEM_CODE"));
    Exec(QStringLiteral("INSERT INTO TBLDTL (FL_NO, TBL_NO, ITEM_IDX, ITEM_QTY) VALUES (1, 2, 4, 0.35)"));
    EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("SELECT ITEM_QTY FROM TBLDTL WHERE ITEM_IDX = 4")).toDouble(), 0.35);
    // The columns the steps add come after the installed ones.
    EXPECT_EQ(ColumnNames(QStringLiteral("TBLDTL")).mid(ColumnNames(QStringLiteral("TBLDTL")).size() - 3),
              QStringList({"RES_KC_CHK", "RES_LINE_CHK", "RES_KC_CFM"}));

    // The older customer table: its own columns, then the 86 in the step's order and types.
    const QVector<TColumnInfo> customer = TableColumns(Connection(), QStringLiteral("F0100"));
    ASSERT_EQ(customer.size(), 4 + int(LocalSchema::kF0100Columns.size()));
    for (size_t i = 0; i < LocalSchema::kF0100Columns.size(); ++i) {
        EXPECT_EQ(customer[4 + int(i)].name.toUpper(), QString::fromUtf8(LocalSchema::kF0100Columns[i].name).toUpper());
        EXPECT_EQ(customer[4 + int(i)].type, QString::fromUtf8(LocalSchema::kF0100Columns[i].type));
    }
    EXPECT_EQ(FindColumn(Connection(), "F0100", "ABSLCD")->type, QStringLiteral("VARCHAR(2000)"));
    EXPECT_TRUE(FindColumn(Connection(), "F0100", "abcalcgb")->defaultValue.isEmpty());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ABNAME FROM F0100")).toString(), QStringLiteral("홍길동"));

    // The older cash-session table: the fifteen columns at its end, PLPRERETURN last.
    const QStringList session = ColumnNames(QStringLiteral("F4600"));
    ASSERT_EQ(session.size(), 8 + 15);
    EXPECT_EQ(session.mid(8, 3), QStringList({"PLSANGCSH", "PLSANGCRD", "PLPREIBCSH"}));
    EXPECT_EQ(session.last(), QStringLiteral("PLPRERETURN"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PLMAGU FROM F4600")).toString(), QStringLiteral("1"));
}

// Columns that an older schema made too narrow for what the till stores in
// them are widened at every start, whatever the version, keeping their rows.
TEST_P(LocalSchemaUpgrade, NarrowTextColumnsAreWidenedKeepingTheirRows)
{
    QString payments = QString::fromUtf8(LocalSchema::kF4102);
    payments.replace(QStringLiteral("SSCARD2 VARCHAR(200)"), QStringLiteral("SSCARD2 VARCHAR(44)"));
    ASSERT_TRUE(payments.contains(QStringLiteral("VARCHAR(44)")));
    Exec(payments);
    QString header = QString::fromUtf8(LocalSchema::kTBLMST);
    header.replace(QStringLiteral("ADDRESS VARCHAR(150)"), QStringLiteral("ADDRESS VARCHAR(100)"));
    Exec(header);
    Exec(QStringLiteral("INSERT INTO TBLMST (FL_NO, TBL_NO, ADDRESS) VALUES (1, 2, '서울시 중구')"));

    gConfig.CnLocalVer = 97;
    EXPECT_TRUE(Dmu().UpdateLocalTable());
    EXPECT_EQ(FindColumn(Connection(), "F4102", "SSCARD2")->type, QStringLiteral("VARCHAR(200)"));
    EXPECT_EQ(FindColumn(Connection(), "TBLMST", "ADDRESS")->type, QStringLiteral("VARCHAR(150)"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ADDRESS FROM TBLMST WHERE TBL_NO = 2")).toString(),
              QStringLiteral("서울시 중구"));
    EXPECT_EQ(PrimaryKey(Connection(), QStringLiteral("TBLMST")).join(u',').toUpper(), QStringLiteral("FL_NO,TBL_NO"));
    // An enciphered card number with its expiry fits now, on either engine.
    const QString enciphered(120, u'x');
    EXPECT_TRUE(TryExec(QStringLiteral("UPDATE TBLMST SET ADDRESS = ? WHERE TBL_NO = 2"), {QString(150, u'a')}));
    EXPECT_TRUE(TryExec(QStringLiteral("INSERT INTO F4102 (SSCMCD, SSBUUT, SSPOID, SSDATE, SSNUMB, SSSEQ, SSCARD2) "
                                       "VALUES ('1003', '0001', '01', '20241201', 1, 1, ?)"),
                        {enciphered}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SSCARD2 FROM F4102")).toString(), enciphered);

    // A database that is wide already is left as it is.
    const QString before = SchemaDump();
    EXPECT_TRUE(Dmu().UpdateLocalTable());
    EXPECT_EQ(SchemaDump(), before);
}

TEST_P(LocalSchemaUpgrade, FailedStepKeepsTheVersionAndIsTriedAgain)
{
    // An object that blocks F4600: its step and the last step fail.
    Exec(QStringLiteral("CREATE VIEW F4600 AS SELECT 1 AS X"));
    EXPECT_FALSE(Dmu().UpdateLocalTable());
    EXPECT_EQ(gConfig.CnLocalVer, 0);
    const QString log = LogLines().join(u'\n');
    EXPECT_TRUE(log.contains(QLatin1String("TDMU.UpdateLF4600 sql Error:")));
    EXPECT_TRUE(log.contains(QLatin1String("TDMU.UpdateL1 Error:")));
    EXPECT_FALSE(log.contains(QLatin1String("Local Tb Updated! Ver : ")));
    EXPECT_TRUE(log.contains(QLatin1String("TDMU.UpdateLocalTable Error:")));
    // The last step ended at its first refused statement: no index yet, but
    // the columns before it were added.
    EXPECT_FALSE(IndexExists(Connection(), QStringLiteral("ix_f4100")));
    EXPECT_TRUE(FindColumn(Connection(), "Fevt_coupon", "EDDD").has_value());
    EXPECT_EQ(Saves(), 9);   // the eight other saving steps and the final save

    Exec(QStringLiteral("DROP VIEW F4600"));
    ClearLog();
    EXPECT_TRUE(Dmu().UpdateLocalTable());
    EXPECT_EQ(gConfig.CnLocalVer, kLocalSchemaVersion);
    EXPECT_EQ(ColumnNames(QStringLiteral("F4600")).size(), 128);
    EXPECT_TRUE(IndexExists(Connection(), QStringLiteral("ix_f4100")));
    EXPECT_TRUE(LogLines().contains(QStringLiteral("Local UpdateLF4600 Ver : 0->1")));
}

TEST_P(LocalSchemaUpgrade, ClosedConnectionRunsNoStep)
{
    int saves = 0;
    TDMU closed([] { return QSqlDatabase(); }, [&saves] {
        ++saves;
        return true;
    });
    EXPECT_FALSE(closed.UpdateLocalTable());
    EXPECT_EQ(gConfig.CnLocalVer, 0);
    EXPECT_EQ(saves, 1);
    const QStringList lines = LogLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.first().startsWith(QLatin1String("TDMU.UpdateLocalTable Error:")));
    // No head office in these tests: the procedure list cannot be read.
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("서버 접속 안되서 에러")));
}

TEST_P(LocalSchemaUpgrade, UnreachableConnectionIsLoggedAsTheStepsError)
{
    TDMU broken([]() -> QSqlDatabase { throw std::runtime_error("no local database"); }, [] { return true; });
    EXPECT_FALSE(broken.UpdateLT30());
    EXPECT_FALSE(broken.UpdateLT18());
    EXPECT_EQ(LogLines(),
              QStringList({"TDMU.UpdateL30 Error:no local database", "TDMU.UpdateL18 Error:no local database"}));
}

KV_DATABASE_TEST_SUITE(LocalSchemaUpgrade);

} // namespace
