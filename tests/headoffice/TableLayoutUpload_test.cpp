// The store's floor plan sent by a terminal's layout editor: the floor's
// rows replaced for the calling terminal's store only, all or nothing.
#include "HeadOfficeFixture.h"
#include "TableLayoutUpload.h"

#include <gtest/gtest.h>

namespace {

class TableLayoutUpload : public HeadOfficeTest {
protected:
    // Tiles are separated by line feeds and their fields by tabs: number, x, y, width, height,
    // type, name. Thus "0, 10, 20, 190, 175, 1, 창가석" is tile 0 at 10,20, sized 190 by 175, of type
    // 1. The optional floor counts and titles are left out here.
    httplib::Result Send(int floor, const QString& tiles)
    {
        return Post(Call(QStringLiteral("GP_SAVE_TBLCNF_POS"),
                         {P("@A_FLNO", "integer", floor), P("@A_TILES", "string", tiles)}));
    }
    // The condition is put into the SQL as it stands, so it must be a complete expression. It is
    // read as UTF-8 because some conditions hold Korean names.
    int Tiles(const char* where)
    {
        return Count(QStringLiteral("SELECT COUNT(*) FROM HO_TBLCNF WHERE %1").arg(QString::fromUtf8(where)));
    }
};

TEST_P(TableLayoutUpload, AFloorIsReplacedByTheTilesSentForTheCallersStoreOnly)
{
    // Two rows that must survive: one shares the floor but not the store, the other the store but
    // not the floor. A delete that forgets either condition removes one of them.
    ExecAll({"INSERT INTO HO_TBLCNF (TCCMCD, TCBUUT, TCFLNO, TCTBNO, TCNAME) VALUES ('9999', '9998', 0, 0, '남의')",
             "INSERT INTO HO_TBLCNF (TCCMCD, TCBUUT, TCFLNO, TCTBNO, TCNAME) VALUES ('9999', '9999', 1, 0, '2층')"});
    // More than two tiles must be there first; otherwise a count of two afterwards would not prove
    // that old tiles were removed.
    const int before = Tiles("TCCMCD = '9999' AND TCBUUT = '9999' AND TCFLNO = 0");
    ASSERT_GT(before, 2) << "the demo store's floor";
    auto sent = Send(0, QStringLiteral("0\t10\t20\t190\t175\t1\t창가석\n1\t215\t10\t150\t120\t0\t1번"));
    // The result converts to false when no response arrived, so the body is read only after that
    // test.
    ASSERT_EQ(Status(sent), 200) << (sent ? sent->body : "");
    // The first column of the answer's only checked row is the number of tiles stored.
    EXPECT_EQ(Answer(sent)["rows"].toArray()[0].toArray()[0].toInt(), 2);
    EXPECT_EQ(Tiles("TCCMCD = '9999' AND TCBUUT = '9999' AND TCFLNO = 0"), 2) << "the tiles left out are gone";
    // One condition over all fields at once, so two fields stored in each other's place make the
    // count 0.
    EXPECT_EQ(Tiles("TCBUUT = '9999' AND TCFLNO = 0 AND TCTBNO = 0 AND TCNAME = '창가석' AND TCPOSX = 10 "
                    "AND TCPOSY = 20 AND TCSIZX = 190 AND TCSIZY = 175 AND TCTYPE = 1"),
              1);
    EXPECT_EQ(Tiles("TCBUUT = '9998'"), 1) << "another store's plan stays";
    EXPECT_EQ(Tiles("TCBUUT = '9999' AND TCFLNO = 1"), 1) << "another floor stays";
}

TEST_P(TableLayoutUpload, AMalformedTileOrFloorStoresNothing)
{
    // Counts all floors of the store, so that a tile stored on a wrong floor is noticed as well.
    const int before = Tiles("TCBUUT = '9999'");
    // Each case breaks one rule. The second sends a good tile before the bad one, and the good one
    // must not stay behind. Tile 64 is refused because a floor holds 64 tables, numbered 0 to 63;
    // floor 20 is refused because floors run from 0 to 19.
    const struct {
        const char* what;
        int floor;
        QString tiles;
    } cases[] = {
        {"a missing field", 0, QStringLiteral("0\t10\t20\t190\t175\t1\n")},
        {"a text for a number", 0, QStringLiteral("0\t10\t20\t190\t175\t1\tA\n1\tx\t0\t1\t1\t0\tB")},
        {"a tile past the floor", 0, QStringLiteral("64\t10\t20\t190\t175\t0\tA")},
        {"a tile sent twice", 0, QStringLiteral("0\t1\t1\t1\t1\t0\tA\n0\t2\t2\t2\t2\t0\tB")},
        {"a name too long", 0, QStringLiteral("0\t1\t1\t1\t1\t0\t") + QString(51, u'가')},
        {"a floor past the last", 20, QStringLiteral("0\t1\t1\t1\t1\t0\tA")},
    };
    for (const auto& c : cases) {
        auto sent = Send(c.floor, c.tiles);
        EXPECT_NE(Status(sent), 200) << c.what;
        EXPECT_EQ(Tiles("TCBUUT = '9999'"), before) << c.what;
    }
}

// The floors' counts and titles go to every terminal of the store, so that
// they all lay out the tiles sent; a bad count changes nothing.
TEST_P(TableLayoutUpload, EveryTerminalOfTheStoreTakesTheFloorsCounts)
{
    AddOtherShops();
    // Gives the store one more terminal row, so that an update of the calling terminal alone would
    // be noticed.
    ExecAll({"INSERT INTO F0000 (SCCMCD, SCBUUT, SCPOID) VALUES ('9999', '9999', '13')"});
    // One number for each of the twenty floors: 13, 2 and eighteen zeros.
    const QString counts = QStringLiteral("13|2") + QStringLiteral("|0").repeated(18);
    // Only the table counts vary. The single tile sent along for floor 0 is valid, so a refusal
    // can come from the counts alone.
    auto send = [&](const QString& tables) {
        return Post(Call(QStringLiteral("GP_SAVE_TBLCNF_POS"),
                         {P("@A_FLNO", "integer", 0), P("@A_TILES", "string", QStringLiteral("0\t1\t1\t1\t1\t0\t1번")),
                          P("@A_LAYERS", "integer", 2), P("@A_TABLECOUNT", "string", tables),
                          P("@A_PACKCOUNT", "string", QStringLiteral("0|1")),
                          P("@A_LAYERTITLE", "string", QStringLiteral("1층|테라스"))}));
    };
    // A floor may have at most 64 tables, so 65 on the second floor refuses the whole call.
    auto refused = send(QStringLiteral("13|65"));
    EXPECT_NE(Status(refused), 200) << "more tables than a floor holds";
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM F0000 WHERE TableCount LIKE '13|%'")), 0);
    // Twelve is the demo floor's own number of tiles. Had the tile been stored before the counts
    // were checked and not rolled back, one would be left.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM HO_TBLCNF WHERE TCBUUT = '9999' AND TCFLNO = 0")), 12)
        << "nothing stored";

    auto sent = send(counts);
    ASSERT_EQ(Status(sent), 200) << (sent ? sent->body : "");
    // The rows holding all four new values are compared with all rows of the store, so the check
    // needs no fixed number of terminals.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM F0000 WHERE SCCMCD = '9999' AND SCBUUT = '9999' AND "
                                   "LayerCounter = 2 AND TableCount = '%1' AND PackCount = '0|1' AND "
                                   "LayerTitle = '1층|테라스'")
                        .arg(counts)),
              Count(QStringLiteral("SELECT COUNT(*) FROM F0000 WHERE SCCMCD = '9999' AND SCBUUT = '9999'")));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM F0000 WHERE SCBUUT <> '9999' AND TableCount = '%1'").arg(counts)), 0)
        << "other stores keep theirs";
}

// No text of the plan carries a character of code 0: a title or tile name
// with one is refused, and a title an earlier terminal stored with one
// (SQLite kept it) is repaired when the head office starts.
TEST_P(TableLayoutUpload, ACharacterOfCodeZeroIsRefusedAndOneStoredBeforeIsRepaired)
{
    // Kept as a QString, whose length counts the character; in a C string it would mark the end of
    // the text.
    const QString nul(QChar(0));
    // Everything else in this call is valid, so the last character of the title is the one reason
    // to refuse it.
    auto titled = Post(Call(QStringLiteral("GP_SAVE_TBLCNF_POS"),
                            {P("@A_FLNO", "integer", 0), P("@A_TILES", "string", QStringLiteral("0\t1\t1\t1\t1\t0\t1번")),
                             P("@A_LAYERS", "integer", 1), P("@A_TABLECOUNT", "string", QStringLiteral("1")),
                             P("@A_PACKCOUNT", "string", QStringLiteral("0")),
                             P("@A_LAYERTITLE", "string", QStringLiteral("1층||") + nul)}));
    EXPECT_NE(Status(titled), 200) << "a title ending in code 0";
    EXPECT_NE(Status(Send(0, QStringLiteral("0\t1\t1\t1\t1\t0\t창") + nul)), 200) << "a tile name with code 0";
    // No terminal has the table count '1' unless the refused call stored its settings after all.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM F0000 WHERE TableCount = '1'")), 0) << "nothing stored";

    if (Connection().driverName() != QLatin1String("QSQLITE"))
        return;   // PostgreSQL refuses such a text itself
    // The character is made from a blob inside SQL and written directly to the table, since the
    // procedure would refuse it.
    ExecAll({"UPDATE F0000 SET LayerTitle = '1층||' || CAST(X'00' AS TEXT) WHERE SCPOID = '11'"});
    // Proves that the damaged title is really there before the repair; without this the check for
    // 0 afterwards could pass for nothing.
    ASSERT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM F0000 WHERE instr(LayerTitle, CAST(X'00' AS TEXT)) > 0")), 1);
    QSqlDatabase db = Connection();
    RepairFloorTitles(db);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM F0000 WHERE instr(LayerTitle, CAST(X'00' AS TEXT)) > 0")), 0);
    // The repair takes away the one character and keeps the rest, the two bars of the untitled
    // floors included.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM F0000 WHERE SCPOID = '11' AND LayerTitle = '1층||'")), 1);
}

// Every floor saved raises the store's plan serial by one; a refused save
// does not.
TEST_P(TableLayoutUpload, EachSavedFloorRaisesTheStoresPlanSerial)
{
    // MAX over no rows is NULL, so a store that has never saved a floor reads as 0.
    const auto serial = [this] {
        return Count(QStringLiteral("SELECT COALESCE(MAX(TSSERIAL), 0) FROM HO_TBLCNF_STAMP "
                                    "WHERE TSCMCD = '9999' AND TSBUUT = '9999'"));
    };
    EXPECT_EQ(serial(), 0);
    // The first round saves floor 0 and expects 1, the second saves floor 1 and expects 2: the
    // serial belongs to the store, not to the floor.
    for (const int expected : {1, 2}) {
        auto sent = Send(expected - 1, QStringLiteral("0\t10\t20\t190\t175\t0\t창가"));
        ASSERT_EQ(Status(sent), 200) << (sent ? sent->body : "");
        // The new serial is the second column of the answer, after the number of tiles.
        EXPECT_EQ(Answer(sent)["rows"].toArray()[0].toArray()[1].toInt(), expected);
        EXPECT_EQ(serial(), expected);
    }
    auto refused = Send(0, QStringLiteral("0\tx"));
    EXPECT_NE(Status(refused), 200);
    EXPECT_EQ(serial(), 2) << "a refused save leaves the serial";
}

KV_DATABASE_TEST_SUITE(TableLayoutUpload);

} // namespace
