// The table layout editor: default grids, stored tiles, the side panel,
// floors and dragging, and what reaches TBLCNF.
#include "ConfigEnvTest.h"

namespace {

class TableLayout : public ConfigEnvTest {
protected:
    void SetUp() override
    {
        ConfigEnvTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        gConfig.LayerCount = 2;
        gConfig.LayerTitle[0] = QStringLiteral("홀");
        gConfig.LayerTitle[1] = QStringLiteral("룸");
        gConfig.TableCount[0] = 4;
        gConfig.PackCount[0] = 2;
        gConfig.TableCount[1] = 1;
        gConfig.PackCount[1] = 0;
    }

    TTableLayoutPage& Page() { return *Screen().Layout; }

    QStringList Names()
    {
        QStringList names;
        for (TTavroTable* t : Page().Tiles())
            names << t->TableName();
        return names;
    }

    int Rows(int floor) { return LocalCount(QStringLiteral("TBLCNF"), QStringLiteral("FL_NO = %1").arg(floor)); }

    void Side(int tag) { Page().SideButton(tag); }
};

TEST_P(TableLayout, AFloorWithoutStoredTilesShowsTheGridWithDefaultNames)
{
    Open();
    EXPECT_EQ(Names(), (QStringList{"TABLE-1", "TABLE-2", "TABLE-3", "TABLE-4", "PACK-1", "PACK-2"}));
    EXPECT_EQ(Page().Tiles()[4]->TableType(), 2);
    EXPECT_EQ(Page().TBS_Edit3->text(), QStringLiteral("4"));
    EXPECT_EQ(Page().TBS_Edit4->text(), QStringLiteral("2"));
    EXPECT_EQ(Page().TBS_Edit2->text(), QStringLiteral("홀"));
    EXPECT_EQ(Page().Floor_Btn[0]->Caption(), QStringLiteral("홀"));
    EXPECT_TRUE(Page().Floor_Btn[0]->Down());
    EXPECT_FALSE(Page().Floor_Btn[2]->isEnabled());
}

TEST_P(TableLayout, StoredTilesArePlacedAndASaveWritesTheFloor)
{
    Local(QStringLiteral("INSERT INTO TBLCNF (FL_NO, TBL_NO, TNAME, POSX, POSY, SIZEX, SIZEY, TYPE) "
                         "VALUES (0, 1, '창가', 40, 50, 120, 90, 1)"));
    Open();
    TTavroTable* tile = Page().Tiles()[1];
    EXPECT_EQ(tile->TableName(), QStringLiteral("창가"));
    EXPECT_EQ(tile->geometry(), QRect(40, 50, 120, 90));
    EXPECT_EQ(tile->TableType(), 1);

    Press(tile);   // the current tile
    EXPECT_EQ(Page().TBS_Edit5->text(), QStringLiteral("창가"));
    Side(501);
    Side(507);
    Page().TBS_Edit5->setText(QStringLiteral("창가석"));
    Side(525);
    Save();
    EXPECT_EQ(Rows(0), 6);
    const TRowSet row = LocalRows(QStringLiteral("SELECT TNAME, POSX, SIZEX, SIZEY, TYPE FROM TBLCNF WHERE FL_NO = 0 AND TBL_NO = 1"));
    ASSERT_EQ(row.RowCount(), 1);
    EXPECT_EQ(row.Value(0, QStringLiteral("TNAME")).toString(), QStringLiteral("창가석"));
    EXPECT_EQ(row.Value(0, QStringLiteral("SIZEX")).toInt(), 130);
    EXPECT_EQ(row.Value(0, QStringLiteral("SIZEY")).toInt(), 95);
    EXPECT_EQ(row.Value(0, QStringLiteral("TYPE")).toInt(), 1);
    EXPECT_EQ(Rows(1), 0) << "only the current floor is stored";
    EXPECT_FALSE(Page().Changed());

    // Fewer tables: the tiles that stay keep their names and places; the
    // rows of the higher numbers stay stored.
    Page().TBS_Edit3->setText(QStringLiteral("1"));
    Side(523);
    EXPECT_EQ(Names(), (QStringList{"TABLE-1", "PACK-1", "PACK-2"}));
    EXPECT_TRUE(Page().Changed());
    Save();
    EXPECT_EQ(Rows(0), 6);
    EXPECT_EQ(gConfig.TableCount[0], 1);
}

// One table more: every tile keeps its name, place and shape; only the new
// one is added, named by default.
TEST_P(TableLayout, AddingATableKeepsTheFloorPlan)
{
    Local(QStringLiteral("INSERT INTO TBLCNF (FL_NO, TBL_NO, TNAME, POSX, POSY, SIZEX, SIZEY, TYPE) "
                         "VALUES (0, 1, '창가', 40, 50, 120, 90, 1)"));
    Open();
    Page().TBS_Edit3->setText(QStringLiteral("5"));
    Side(523);
    EXPECT_EQ(Names(), (QStringList{"TABLE-1", "창가", "TABLE-3", "TABLE-4", "Table - 5", "PACK-1", "PACK-2"}));
    EXPECT_EQ(Page().Tiles()[1]->geometry(), QRect(40, 50, 120, 90));
    EXPECT_EQ(Page().Tiles()[1]->TableType(), 1);
    EXPECT_EQ(Page().Tiles()[5]->TableType(), 2);
    Save();
    EXPECT_EQ(Rows(0), 7);
    EXPECT_EQ(LocalRows(QStringLiteral("SELECT TNAME FROM TBLCNF WHERE FL_NO = 0 AND TBL_NO = 1")).Value(0, QStringLiteral("TNAME")).toString(),
              QStringLiteral("창가"));
}

TEST_P(TableLayout, CountsAboveSixtyThreeAreCut)
{
    Open();
    Page().TBS_Edit4->setText(QStringLiteral("5"));
    Side(524);
    Page().TBS_Edit3->setText(QStringLiteral("60"));
    ModalAnswers::Push("PosDialog", mrCancel);
    Side(523);
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("최대 테이블 수량을 초과했습니다.")});
    EXPECT_EQ(Page().TBS_Edit3->text(), QStringLiteral("58"));
    EXPECT_EQ(gConfig.TableCount[0], 58);
    EXPECT_EQ(Page().Tiles().size(), 63);
}

TEST_P(TableLayout, FloorNamesAndFloorCounts)
{
    Open();
    Page().TBS_Edit2->setText(QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    Side(522);
    EXPECT_EQ(gConfig.LayerTitle[0], QStringLiteral("ABCDEFGHIJKLMNO"));
    EXPECT_EQ(Page().Floor_Btn[0]->Caption(), QStringLiteral("ABCDEFGHIJKLMNO"));
    Page().TBS_Edit2->setText(QStringLiteral("가나다라마바사아"));
    Side(522);
    EXPECT_EQ(gConfig.LayerTitle[0], QStringLiteral("가나다라마바사아"));

    for (const char* refused : {"21", "-1"}) {
        ModalAnswers::Clear();
        ModalAnswers::Push("PosDialog", mrCancel);
        Page().TBL_Edit1->setText(QLatin1String(refused));
        Side(521);
        EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("층수는 0부터 20까지 입력할 수 있습니다.")});
        EXPECT_EQ(gConfig.LayerCount, 2) << refused;
        EXPECT_EQ(Page().TBL_Edit1->text(), QStringLiteral("2"));
    }
    Page().TBL_Edit1->setText(QStringLiteral("3"));
    Side(521);
    EXPECT_EQ(gConfig.LayerCount, 3);
    EXPECT_TRUE(Page().Floor_Btn[2]->isEnabled());
}

TEST_P(TableLayout, EightFloorsTakeTwoFloorPages)
{
    gConfig.LayerCount = 8;
    for (int f = 0; f < 8; ++f)
        gConfig.LayerTitle[f] = QStringLiteral("%1층").arg(f + 1);
    Open();
    Press(Page().FloorRight_Btn);
    EXPECT_EQ(Page().FloorPage(), 1);
    EXPECT_EQ(Page().CurrentFloor(), 6);
    EXPECT_EQ(Page().Floor_Btn[0]->Caption(), QStringLiteral("7층"));
    EXPECT_EQ(Page().Floor_Btn[1]->Caption(), QStringLiteral("8층"));
    for (int b = 2; b < 6; ++b)
        EXPECT_FALSE(Page().Floor_Btn[size_t(b)]->isEnabled()) << b;
    Press(Page().FloorRight_Btn);
    EXPECT_EQ(Page().FloorPage(), 1) << "no third page";
    Press(Page().Floor_Btn[1]);
    EXPECT_EQ(Page().CurrentFloor(), 7);
    Press(Page().FloorLeft_Btn);
    EXPECT_EQ(Page().FloorPage(), 0);
    EXPECT_EQ(Page().CurrentFloor(), 1);
    EXPECT_TRUE(Page().Floor_Btn[1]->Down());
}

TEST_P(TableLayout, DraggedTilesFollowThePointerAndUnsavedMovesAreKeptOnNo)
{
    Open();
    TTavroTable* tile = Page().Tiles()[0];
    const QPoint start = tile->pos();
    QTest::mousePress(tile, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(40, 30), tile->mapToGlobal(QPointF(40, 30)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tile, &move);
    QTest::mouseRelease(tile, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(tile->pos(), start + QPoint(30, 20));
    EXPECT_TRUE(Page().Changed());
    EXPECT_EQ(tile->TableState(), 2) << "shown selected";

    ModalAnswers::Push("PosDialog", mrNo);
    Press(Page().Floor_Btn[1]);
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              QStringList{QStringLiteral("테이블 변경 내역이 있습니다. 변경내역을 무시하고 계속 진행하시겠습니까?")});
    EXPECT_EQ(Page().CurrentFloor(), 0);
    EXPECT_TRUE(Page().Floor_Btn[0]->Down());
    EXPECT_FALSE(Page().Floor_Btn[1]->Down());
    EXPECT_EQ(Page().Tiles()[0]->pos(), start + QPoint(30, 20));

    ModalAnswers::Push("PosDialog", mrYes);
    Press(Page().Floor_Btn[1]);
    EXPECT_EQ(Page().CurrentFloor(), 1);
    EXPECT_EQ(Names(), QStringList{"TABLE-1"});
    EXPECT_TRUE(PressLines().contains(QStringLiteral("Tf302_ConfigEnv_New:룸")));
    EXPECT_TRUE(PressLines().contains(QStringLiteral("Tf302_ConfigEnv_New:TABLE-1")));
}

TEST_P(TableLayout, AligningAndSizing)
{
    Open();
    const auto& tiles = Page().Tiles();
    tiles[0]->move(10, 10);
    tiles[3]->move(20, 300);   // below tile 0, a little to the right
    Press(tiles[3]);
    Side(502);
    EXPECT_EQ(tiles[3]->size(), QSize(380, 191));
    Side(510);
    for (TTavroTable* t : tiles)
        EXPECT_EQ(t->size(), QSize(380, 191));
    Side(508);
    EXPECT_EQ(tiles[3]->x(), 10) << "the band's topmost tile gives the left edge";
    Side(503);
    EXPECT_EQ(tiles[3]->size(), QSize(393, 198));
    EXPECT_TRUE(Page().Changed());
}

TEST_P(TableLayout, ASaveThatCannotStoreTheTilesSaysSo)
{
    Open();
    Local(QStringLiteral("DROP TABLE TBLCNF"));
    ModalAnswers::Push("PosDialog", mrCancel);
    EXPECT_FALSE(Page().SaveTableConfig(false));
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              QStringList{QStringLiteral("테이블 배치를 저장하지 못했습니다. 로컬 데이터베이스를 확인해 주세요.")});
    EXPECT_TRUE(LogLines().join(u'\n').contains(QStringLiteral("TableLayoutStore.Save Error:")));
}

// The head office does not answer: the floor stays stored here, and the
// staff hear that the store's other terminals do not have it.
TEST_P(TableLayout, AFloorTheHeadOfficeDoesNotTakeIsKeptHereAndSaidSo)
{
    Open();
    ModalAnswers::Push("PosDialog", mrCancel);
    EXPECT_TRUE(Page().SaveTableConfig(true));
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              QStringList{QStringLiteral("테이블 배치를 본사에 보내지 못했습니다. 이 포스에만 저장되었습니다.")});
    EXPECT_TRUE(LogLines().join(u'\n').contains(QStringLiteral("TableLayoutStore.Send Error:")));
    EXPECT_FALSE(Page().Changed());
}

} // namespace

KV_DATABASE_TEST_SUITE(TableLayout);
