// The item download: full and incremental paths, the price's way through the
// local table, the progress rhythm, atomic replacement of the local table and
// the failures the head office can cause.
#include "support/LocalTerminalTest.h"
#include "localdb/ProgressRecorder.h"

#include "engine/uKV_DataModule.h"
#include "support/TestPaths.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <utility>

namespace {

class ItemLoaderTest : public LocalTerminalTest {
protected:
    void SetUp() override
    {
        LocalTerminalTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        StartOnline();
    }

    // An item of the demo store at the head office.
    void HeadOfficeItem(const QString& code, const QString& name, const QString& changed, int offered = 1,
                        int outOfUse = 0)
    {
        Home().OnHeadOffice(QStringLiteral("INSERT INTO F0200 (IMCMCD, IMBUUT, IMITNB, IMITTY, IMBAR, IMNAME, IMPRC1, "
                                           "IMPSFL, IMUSFL, IMSEQ, IMLADT) VALUES ('9999', '9999', '%1', '1', 'B%1', "
                                           "'%2', 1000, %3, %4, 100, '%5')")
                                .arg(code, QString(name).replace(u'\'', QStringLiteral("''")))
                                .arg(offered)
                                .arg(outOfUse)
                                .arg(changed));
    }

    QString LocalName(const QString& code)
    {
        const TRowSet rows = LocalRows(QStringLiteral("SELECT IMNAME FROM F0200 WHERE IMITNB = :A_ITNB"),
                                       {Param(QStringLiteral("A_ITNB"), code)});
        return rows.IsEmpty() ? QStringLiteral("<none>") : rows.FieldByName(QStringLiteral("IMNAME")).AsString();
    }

    bool InMemory(const QString& code) { return DM->vtb_ITM.Locate(QStringLiteral("IMITNB"), code); }

    // Every cell of every row of vtb_ITM, as text with nulls told apart.
    QStringList MemoryCells()
    {
        QStringList cells;
        TVirtualTable& items = DM->vtb_ITM;
        for (items.First(); !items.Eof(); items.Next())
            for (int f = 0; f < items.FieldCount(); ++f) {
                const TField field = items.Fields(f);
                cells << (field.IsNull() ? QStringLiteral("<null>") : field.AsString());
            }
        return cells;
    }

    // Every cell of the local item table, in code order.
    QStringList LocalCells()
    {
        QStringList cells;
        TRowSet rows = LocalRows(QStringLiteral("SELECT * FROM F0200 ORDER BY IMCMCD, IMBUUT, IMITNB"));
        for (rows.First(); !rows.Eof(); rows.Next())
            for (const QString& column : rows.Columns()) {
                const TRowField cell = rows.FieldByName(column);
                cells << (cell.IsNull() ? QStringLiteral("<null>") : cell.AsString());
            }
        return cells;
    }

    // The head office's items with the values that take a path of their own
    // on the way in: texts cut to the local width (a surrogate pair at the
    // cut), escapes, blanks, empty and null texts, money with places, whole
    // numbers given with places or as text, the largest integers, times with
    // and without milliseconds, a code longer than the local one, items not
    // offered or out of use.
    void HeadOfficeEdgeItems()
    {
        const QString longName = QStringLiteral("가나다라마바사아자차").repeated(25);
        const QString atCut = QString(49, u'a') + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("b");
        Home().OnHeadOffice(
            QStringLiteral(
                "INSERT INTO F0200 (IMCMCD, IMBUUT, IMITNB, IMITTY, IMBAR, IMRFID, IMNAME, IMSNAM, IMENAM, IMSTAN, "
                "IMSTDT, IMEDDT, IMPGKI, IMPMKI, IMPRC1, IMPRC2, IMPRC3, IMPUFL, IMCOLOR, IMKSGU, IMTXGU, IMSTGU, "
                "IMPSFL, IMUSFL, IMSEQ, IMOJDT, IMPORT, IMPAMT, IMDCRT, IMDAMT, IMJEGO, IMPJDT, IMLADT, IMJUPR, "
                "IMPRCH, imldan, IMtprc, imyprc1, IMCOUNTFL) VALUES "
                "('9999', '9999', '8001', '1', ' 880 ', '', '%1', '%2', NULL, 'a\\b\"c/d', '20260101', '', 'A01', "
                "'801', 1500.5, 2500.4999, -3, 1, 'RED', '', '1', '', 1, 0, 2147483647, '2026-02-03 04:05:06.789', "
                "0.1, -5, 33.333333333, 10.12345, 1e-7, '20260304', '2026-03-05 10:00:00', 1, 0, 'X', 99999.99995, "
                "0.00005, 1),"
                "('9999', '9999', '8002', '2', NULL, NULL, 'tab' || char(9) || 'here' || char(10) || 'line', "
                "'quote \"''', '', '', NULL, NULL, NULL, NULL, 0, NULL, -2147483648, NULL, NULL, NULL, NULL, NULL, 1, "
                "NULL, 0, NULL, NULL, NULL, NULL, -0.00004, NULL, NULL, '2026-03-05 23:59:59.999', NULL, NULL, NULL, "
                "NULL, NULL, NULL),"
                "('9999', '9999', '8003', '3', 'B8003', '', '판매 안 함', '', '', '', '', '', '', '', 100, 100, 100, "
                "0, '', '', '2', '1', 0, 0, 1, NULL, 0, 0, 0, 0, 0, '', '2026-03-05 00:00:00', 0, 0, '', 0, 0, 0),"
                "('9999', '9999', '8004', '6', 'B8004', '', '단종', '', '', '', '', '', '', '', 100, 100, 100, 0, '', "
                "'', '2', '2', 1, 1, 2, NULL, 0, 0, 0, 0, 0, '', '2026-03-05 00:00:00', 0, 0, '', 0, 0, 0),"
                "('9999', '9999', '8005678', '9', 'B8005', '', '긴 코드', '', '', '', '', '', '', '', '7', '8.0', "
                "'9.5', 0, '', '', '', '', 1, NULL, 3, NULL, 0, 0, 0, '0.5000', 0, '', '2026-03-05 08:00:00', 0, 0, "
                "'', 0, 0, 0)")
                .arg(longName, atCut));
    }

    // The memory and local cells of every item, one a line, escaped so that
    // a line is one cell.
    QStringList AllCells(const QString& heading)
    {
        const auto escaped = [](QString cell) {
            return cell.replace(u'\\', QStringLiteral("\\\\"))
                .replace(u'\n', QStringLiteral("\\n"))
                .replace(u'\r', QStringLiteral("\\r"))
                .replace(u'\t', QStringLiteral("\\t"));
        };
        QStringList lines{QStringLiteral("== %1: memory").arg(heading)};
        for (const QString& cell : MemoryCells())
            lines << escaped(cell);
        lines << QStringLiteral("== %1: local").arg(heading);
        for (const QString& cell : LocalCells())
            lines << escaped(cell);
        return lines;
    }

    QString MemoryName(const QString& code)
    {
        return InMemory(code) ? DM->vtb_ITM.FieldByName(QStringLiteral("IMNAME")).AsString() : QStringLiteral("<none>");
    }
};

TEST_P(ItemLoaderTest, FullDownloadReplacesTheLocalTableAndFillsMemoryFromIt)
{
    Local(QStringLiteral("INSERT INTO F0200 (IMCMCD, IMBUUT, IMITNB, IMNAME, IMPSFL) VALUES ('7777', '7777', 'X1', 'old', 1)"));

    ASSERT_TRUE(DM->LoadItems()) << Home().Log().toStdString();

    // The demo menu: 40 items, a weighed granola, the brunch set, two cup deposits, a gift certificate and
    // the size-up option; the row of another company is gone.
    EXPECT_EQ(LocalCount(QStringLiteral("F0200")), 46);
    EXPECT_EQ(LocalCount(QStringLiteral("F0200"), QStringLiteral("IMCMCD = '7777'")), 0);
    EXPECT_EQ(DM->vtb_ITM.RecordCount(), 46);
    ASSERT_TRUE(InMemory(QStringLiteral("1001")));
    EXPECT_EQ(DM->vtb_ITM.FieldByName(QStringLiteral("IMNAME")).AsString(), QStringLiteral("아메리카노"));
    EXPECT_EQ(DM->vtb_ITM.FieldByName(QStringLiteral("IMPRC1")).AsCurrency(), Currency(4500));
    EXPECT_EQ(DM->vtb_ITM.FieldByName(QStringLiteral("IMTXGU")).AsString(), QStringLiteral("1"));
    EXPECT_TRUE(DM->vtb_ITM.FieldByName(QStringLiteral("IMPSFL")).AsBoolean());
    EXPECT_EQ(DM->vtb_ITM.FieldByName(QStringLiteral("IMLADT")).AsDateTime(),
              QDateTime(QDate(2026, 1, 5), QTime(9, 0)));
    // An empty set-menu kind shows as one blank in memory and stays empty locally.
    EXPECT_EQ(DM->vtb_ITM.FieldByName(QStringLiteral("IMSTGU")).AsString(), QStringLiteral(" "));
    EXPECT_EQ(LocalRows(QStringLiteral("SELECT IMSTGU FROM F0200 WHERE IMITNB = '1001'"))
                  .FieldByName(QStringLiteral("IMSTGU")).AsString(),
              QString());
    ASSERT_TRUE(InMemory(QStringLiteral("5001")));
    EXPECT_EQ(DM->vtb_ITM.FieldByName(QStringLiteral("IMSTGU")).AsString(), QStringLiteral("1"));
    EXPECT_TRUE(Home().Log().isEmpty()) << Home().Log().toStdString();
}

TEST_P(ItemLoaderTest, PriceReachesMemoryRoundedToWholeWonThroughTheLocalTable)
{
    Home().OnHeadOffice(QStringLiteral("UPDATE F0200 SET IMPRC1 = 1500.6, IMPRC2 = 2500.5, IMDAMT = 10.25 "
                                       "WHERE IMITNB = '1001'"));

    ASSERT_TRUE(DM->LoadItems()) << Home().Log().toStdString();

    ASSERT_TRUE(InMemory(QStringLiteral("1001")));
    EXPECT_EQ(DM->vtb_ITM.FieldByName(QStringLiteral("IMPRC1")).AsCurrency(), Currency(1501));
    EXPECT_EQ(DM->vtb_ITM.FieldByName(QStringLiteral("IMPRC2")).AsCurrency(), Currency(2500));   // half to even
    // Money columns of the local table keep their places.
    EXPECT_EQ(DM->vtb_ITM.FieldByName(QStringLiteral("IMDAMT")).AsCurrency(), *Currency::fromText("10.25"));
    EXPECT_EQ(LocalRows(QStringLiteral("SELECT IMPRC1 FROM F0200 WHERE IMITNB = '1001'"))
                  .FieldByName(QStringLiteral("IMPRC1")).AsInteger(),
              1501);
}

TEST_P(ItemLoaderTest, NinetyFiveItemsMoveTheDetailLineEveryThirteenRows)
{
    Home().OnHeadOffice(QStringLiteral("DELETE FROM F0200"));
    for (int i = 0; i < 95; ++i)
        HeadOfficeItem(QStringLiteral("%1").arg(7000 + i), QStringLiteral("item %1").arg(i), "2026-02-01 10:00:00");
    ProgressRecorder progress;

    ASSERT_TRUE(DM->LoadItems()) << Home().Log().toStdString();

    EXPECT_EQ(DM->vtb_ITM.RecordCount(), 95);
    EXPECT_EQ(progress.calls,
              (QStringList{"SetSmlStat 읽기 준비중... 100", "SetSmlPos 0", "SetSmlStat 데이터를 읽어 오는중... 95",
                           "SetSmlPos 0", "SetSmlPos 1", "SetSmlPos 14", "SetSmlPos 27", "SetSmlPos 40", "SetSmlPos 53",
                           "SetSmlPos 66", "SetSmlPos 79", "SetSmlPos 92", "SetSmlStat 읽기 완료. 95"}));
}

TEST_P(ItemLoaderTest, EmptyHeadOfficeEmptiesBothTables)
{
    ASSERT_TRUE(DM->LoadItems());
    Home().OnHeadOffice(QStringLiteral("DELETE FROM F0200"));

    ASSERT_TRUE(DM->LoadItems()) << Home().Log().toStdString();

    EXPECT_EQ(LocalCount(QStringLiteral("F0200")), 0);
    EXPECT_EQ(DM->vtb_ITM.RecordCount(), 0);
}

// The date decides the path: before 2000-01-01 the local table is replaced
// (its own rows go), from then on changes are merged (they stay).
struct TPathCase {
    const char* downloadDate;
    bool incremental;
};

TEST_P(ItemLoaderTest, DownloadDateChoosesThePath)
{
    for (const TPathCase c : {TPathCase{"1899-12-30", false}, {"1999-12-31", false}, {"2000-01-01", true}}) {
        SCOPED_TRACE(c.downloadDate);
        Local(QStringLiteral("DELETE FROM F0200"));
        Local(QStringLiteral("INSERT INTO F0200 (IMCMCD, IMBUUT, IMITNB, IMNAME, IMPSFL, IMUSFL) "
                             "VALUES ('9999', '9999', 'L1', 'registered here', 1, 0)"));
        DM->DOWNDT = QString::fromLatin1(c.downloadDate);

        ASSERT_TRUE(DM->LoadItems()) << Home().Log().toStdString();

        EXPECT_EQ(LocalCount(QStringLiteral("F0200"), QStringLiteral("IMITNB = 'L1'")), c.incremental ? 1 : 0);
        EXPECT_EQ(InMemory(QStringLiteral("L1")), c.incremental);
        EXPECT_EQ(DM->vtb_ITM.RecordCount(), c.incremental ? 47 : 46);
    }
}

TEST_P(ItemLoaderTest, IncrementalDownloadTakesOnlyRowsChangedSinceTheDownloadDay)
{
    ASSERT_TRUE(DM->LoadItems());
    DM->DOWNDT = QStringLiteral("2026-03-05");
    Home().OnHeadOffice(QStringLiteral("UPDATE F0200 SET IMNAME = 'Joe''s 라떼', IMLADT = '2026-03-05 23:59:00' "
                                       "WHERE IMITNB = '1005'"));
    Home().OnHeadOffice(QStringLiteral("UPDATE F0200 SET IMNAME = '어제 바뀐 이름', IMLADT = '2026-03-04 23:59:59' "
                                       "WHERE IMITNB = '1006'"));
    HeadOfficeItem(QStringLiteral("6001"), QStringLiteral("새 메뉴"), QStringLiteral("2026-03-06 08:00:00"));
    HeadOfficeItem(QStringLiteral("6002"), QStringLiteral("미판매"), QStringLiteral("2026-03-06 08:00:00"), 0);
    HeadOfficeItem(QStringLiteral("6003"), QStringLiteral("단종"), QStringLiteral("2026-03-06 08:00:00"), 1, 1);
    Home().OnHeadOffice(QStringLiteral("DELETE FROM F0200 WHERE IMITNB = '4010'"));

    ASSERT_TRUE(DM->LoadItems()) << Home().Log().toStdString();

    EXPECT_EQ(LocalName(QStringLiteral("1005")), QStringLiteral("Joe's 라떼"));
    EXPECT_EQ(MemoryName(QStringLiteral("1005")), QStringLiteral("Joe's 라떼"));
    EXPECT_EQ(LocalName(QStringLiteral("1006")), QStringLiteral("카푸치노"));   // changed before that day
    EXPECT_EQ(LocalName(QStringLiteral("6001")), QStringLiteral("새 메뉴"));
    EXPECT_TRUE(InMemory(QStringLiteral("6001")));
    EXPECT_EQ(LocalName(QStringLiteral("6002")), QStringLiteral("미판매"));
    EXPECT_FALSE(InMemory(QStringLiteral("6002")));   // not offered at the terminal
    EXPECT_EQ(LocalName(QStringLiteral("6003")), QStringLiteral("단종"));
    EXPECT_FALSE(InMemory(QStringLiteral("6003")));   // out of use
    EXPECT_TRUE(InMemory(QStringLiteral("4010")));    // only a full download removes a deleted item
    EXPECT_EQ(LocalCount(QStringLiteral("F0200")), 49);
    EXPECT_EQ(DM->vtb_ITM.RecordCount(), 47);
}

// A later open that fetches every item again (all changed on the day of the
// last download) ends with the memory and the local table the first open
// made, cell for cell.
TEST_P(ItemLoaderTest, LaterOpenWithEveryItemChangedKeepsEveryCellOfTheFirst)
{
    Home().OnHeadOffice(QStringLiteral("UPDATE F0200 SET IMLADT = '2026-03-05 10:00:00'"));
    Home().OnHeadOffice(QStringLiteral("UPDATE F0200 SET IMSTGU = '' WHERE IMITNB = '1001'"));
    Home().OnHeadOffice(QStringLiteral("UPDATE F0200 SET IMSTGU = NULL WHERE IMITNB = '1002'"));
    ASSERT_TRUE(DM->LoadItems());
    const QStringList memory = MemoryCells();
    const QStringList local = LocalCells();
    ASSERT_EQ(DM->vtb_ITM.RecordCount(), 46);
    ASSERT_TRUE(DM->vtb_ITM.Locate(QStringLiteral("IMITNB"), QStringLiteral("1002")));
    EXPECT_EQ(DM->vtb_ITM.FieldByName(QStringLiteral("IMSTGU")).AsString(), QStringLiteral(" "));

    DM->DOWNDT = QStringLiteral("2026-03-05");
    ASSERT_TRUE(DM->LoadItems()) << Home().Log().toStdString();

    EXPECT_EQ(DM->vtb_ITM.RecordCount(), 46);
    EXPECT_EQ(MemoryCells(), memory);
    EXPECT_EQ(LocalCells(), local);
    EXPECT_TRUE(Home().Log().isEmpty()) << Home().Log().toStdString();
}

// Memory is filled from the local table while the head office answers; a
// row another terminal changes meanwhile, which the answer does not hold,
// still reaches memory: the load notices the other connection's commit and
// fills memory again.
TEST_P(ItemLoaderTest, AnotherTerminalsChangeDuringTheLoadReachesMemory)
{
    ASSERT_TRUE(DM->LoadItems());
    DM->DOWNDT = QStringLiteral("2026-03-06");   // after every change: the answer is empty
    QSqlDatabase other = Db().Open();
    ProgressRecorder progress;
    bool changed = false;
    progress.onSmlPos = [&](int position) {
        if (position == 0 || std::exchange(changed, true))   // once memory is being filled
            return;
        QSqlQuery q(other);
        EXPECT_TRUE(q.exec(QStringLiteral("UPDATE F0200 SET IMNAME = '다른 단말' WHERE IMITNB = '1001'")))
            << q.lastError().text().toStdString();
    };

    ASSERT_TRUE(DM->LoadItems()) << Home().Log().toStdString();

    ASSERT_TRUE(changed);
    EXPECT_EQ(MemoryName(QStringLiteral("1001")), QStringLiteral("다른 단말"));
    EXPECT_EQ(DM->vtb_ITM.RecordCount(), 46);
    EXPECT_TRUE(Home().Log().isEmpty()) << Home().Log().toStdString();
}

// The cells the loader left, in memory and in the local copy, kept from the
// time it read the answer whole and counted before each update, one file per
// engine: a faster way of loading must leave the same, after a full download,
// after a later open with changes and after one where nothing changed. With
// KV_WRITE_FIXTURES=1 the files are written anew instead of compared.
TEST_P(ItemLoaderTest, OnlineLoadsLeaveTheCellsTheyAlwaysLeft)
{
    HeadOfficeEdgeItems();
    Home().OnHeadOffice(QStringLiteral("UPDATE F0200 SET IMLADT = '2026-03-05 10:00:00' WHERE IMLADT < '2026-03-05'"));
    QStringList cells;
    ASSERT_TRUE(DM->LoadItems()) << Home().Log().toStdString();
    cells << AllCells(QStringLiteral("full download"));

    DM->DOWNDT = QStringLiteral("2026-03-05");
    Home().OnHeadOffice(QStringLiteral("UPDATE F0200 SET IMNAME = '새 이름', IMPRC1 = 1234.5 WHERE IMITNB = '1001'"));
    Home().OnHeadOffice(QStringLiteral("UPDATE F0200 SET IMPSFL = 0 WHERE IMITNB = '1002'"));
    Home().OnHeadOffice(QStringLiteral("UPDATE F0200 SET IMSTGU = NULL, IMDAMT = 0.12345 WHERE IMITNB = '8001'"));
    Home().OnHeadOffice(QStringLiteral("UPDATE F0200 SET IMLADT = '2026-03-04 10:00:00', IMNAME = '안 옴' "
                                       "WHERE IMITNB = '1003'"));
    ASSERT_TRUE(DM->LoadItems()) << Home().Log().toStdString();
    cells << AllCells(QStringLiteral("changes merged"));

    ASSERT_TRUE(DM->LoadItems()) << Home().Log().toStdString();
    cells << AllCells(QStringLiteral("nothing changed"));
    EXPECT_TRUE(Home().Log().isEmpty()) << Home().Log().toStdString();

    QFile file(SourcePath("/tests/localdb/item_cells_") + QString::fromStdString(GetParam()) + QStringLiteral(".txt"));
    if (qEnvironmentVariableIntValue("KV_WRITE_FIXTURES") == 1) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write((cells.join(u'\n') + u'\n').toUtf8());
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    QStringList kept = QString::fromUtf8(file.readAll()).split(u'\n');
    ASSERT_EQ(kept.takeLast(), QString());
    ASSERT_EQ(cells.size(), kept.size());
    QString heading;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (kept[i].startsWith(QLatin1String("== ")))
            heading = kept[i];
        ASSERT_EQ(cells[i], kept[i]) << heading.toStdString() << ", line " << i + 1;
    }
}

// The changed items are merged whole or not at all: a row the local table
// refuses half-way leaves the rows before it unmerged too, and the memory is
// rebuilt from the local table as it was.
TEST_P(ItemLoaderTest, FailureInTheMiddleOfAnIncrementalMergeKeepsTheOldLocalRows)
{
    ASSERT_TRUE(DM->LoadItems());
    const QStringList local = LocalCells();
    Local(QStringLiteral("CREATE UNIQUE INDEX F0200_TEST_BAR ON F0200 (IMBAR)"));
    Home().OnHeadOffice(QStringLiteral("UPDATE F0200 SET IMNAME = '새 이름', IMLADT = '2026-03-05 10:00:00'"));
    Home().OnHeadOffice(QStringLiteral("UPDATE F0200 SET IMBAR = '8800000001001' WHERE IMITNB = '3001'"));
    DM->DOWNDT = QStringLiteral("2026-03-05");

    EXPECT_TRUE(DM->LoadItems());

    ASSERT_EQ(LogLines().size(), 1);
    EXPECT_TRUE(LogLines().first().startsWith(QLatin1String("TDM.LoadItems Error:"))) << Home().Log().toStdString();
    EXPECT_EQ(LocalCells(), local);
    EXPECT_EQ(LocalName(QStringLiteral("1001")), QStringLiteral("아메리카노"));
    EXPECT_EQ(MemoryName(QStringLiteral("1001")), QStringLiteral("아메리카노"));
    EXPECT_EQ(DM->vtb_ITM.RecordCount(), 46);
}

TEST_P(ItemLoaderTest, FailureInTheMiddleOfAFullDownloadKeepsTheOldLocalRows)
{
    ASSERT_TRUE(DM->LoadItems());
    // A second item with the barcode of the first is refused by the local table half-way.
    Local(QStringLiteral("CREATE UNIQUE INDEX F0200_TEST_BAR ON F0200 (IMBAR)"));
    Home().OnHeadOffice(QStringLiteral("UPDATE F0200 SET IMNAME = '새 이름'"));
    Home().OnHeadOffice(QStringLiteral("UPDATE F0200 SET IMBAR = '8800000001001' WHERE IMITNB = '3001'"));

    EXPECT_FALSE(DM->LoadItems());

    EXPECT_TRUE(LogLines().first().startsWith(QLatin1String("TDM.LoadItems Error:"))) << Home().Log().toStdString();
    EXPECT_EQ(LocalCount(QStringLiteral("F0200")), 46);
    EXPECT_EQ(LocalName(QStringLiteral("1001")), QStringLiteral("아메리카노"));
    // What the offline twin then finds is the whole old table.
    ASSERT_TRUE(DM->Loc_LoadItems());
    EXPECT_EQ(DM->vtb_ITM.RecordCount(), 46);
    EXPECT_EQ(MemoryName(QStringLiteral("4010")), QStringLiteral("떡볶이"));
}

TEST_P(ItemLoaderTest, UnreachableHeadOfficeFailsTheFullDownloadAndChangesNothing)
{
    ASSERT_TRUE(DM->LoadItems());
    Home().headOffice.reset();

    EXPECT_FALSE(DM->LoadItems());

    ASSERT_EQ(LogLines().size(), 1);
    EXPECT_TRUE(LogLines().first().startsWith(QLatin1String("TDM.LoadItems Error:"))) << Home().Log().toStdString();
    EXPECT_EQ(DM->vtb_ITM.RecordCount(), 46);
    EXPECT_EQ(LocalCount(QStringLiteral("F0200")), 46);
}

TEST_P(ItemLoaderTest, UnreachableHeadOfficeInTheIncrementalPathRebuildsFromTheLocalTable)
{
    ASSERT_TRUE(DM->LoadItems());
    Local(QStringLiteral("UPDATE F0200 SET IMPSFL = 0 WHERE IMITNB = '1001'"));
    Home().headOffice.reset();
    DM->DOWNDT = QStringLiteral("2026-03-05");

    EXPECT_TRUE(DM->LoadItems());

    ASSERT_EQ(LogLines().size(), 1);
    EXPECT_TRUE(LogLines().first().startsWith(QLatin1String("TDM.LoadItems Error:"))) << Home().Log().toStdString();
    EXPECT_EQ(DM->vtb_ITM.RecordCount(), 45);
    EXPECT_FALSE(InMemory(QStringLiteral("1001")));
}

TEST_P(ItemLoaderTest, ClosedTableIsLeftAloneOnBothPaths)
{
    DM->vtb_ITM.Close();
    EXPECT_FALSE(DM->LoadItems());
    DM->DOWNDT = QStringLiteral("2026-03-05");
    EXPECT_FALSE(DM->LoadItems());
    EXPECT_EQ(LocalCount(QStringLiteral("F0200")), 0);
    EXPECT_TRUE(Home().Log().isEmpty());
}

KV_DATABASE_TEST_SUITE(ItemLoaderTest);

} // namespace
