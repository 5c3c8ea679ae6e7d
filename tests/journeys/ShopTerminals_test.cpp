// A restaurant of two terminals, as `scripts/run shop` sets one up: the main
// terminal (11) with the kitchen printer (COM2) and a sub terminal (12), an
// order taker without one, sharing one local database on PostgreSQL and
// linked over TCP. A round ordered on the sub prints in the main terminal's
// kitchen; each map sees the other's tables busy, moved and paid.
#include "Journey.h"

#include "platform/CodePage.h"
#include "support/TestDatabase.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonObject>
#include <QTcpServer>

#include <iostream>
#include <memory>

namespace {

// The map refreshes its tables every 15 s; a change is seen by the next one.
constexpr int kRefreshMs = 25000;

class ShopTerminals : public Journey {
protected:
    void SetUp() override
    {
        TDbSettings server;
        if (!TestDatabase::ServerSettings(server)) {
            if (qgetenv("CI") == "true")
                FAIL() << "KV_TEST_PG names no PostgreSQL test server";
            GTEST_SKIP() << "KV_TEST_PG names no PostgreSQL test server: a shop's shared local database "
                            "needs one (scripts/test starts it)";
        }
        shared_ = std::make_unique<TestDatabase>("postgres");
        Journey::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(kitchen.valid());
        ASSERT_TRUE(subPrinter.valid());
        const QString linkPort = QString::number(FreePort());
        const TDbSettings& db = shared_->Settings();
        const auto installShopTill = [&](TillProcess& t, const QString& number, const QString& role) {
            t.Install(office.Port(), office.TerminalKey(), office.UpdatePublicKey(), number);
            t.InstallSetting(QStringLiteral("LinkRole"), role);
            t.InstallSetting(QStringLiteral("LinkAddress"), QStringLiteral("127.0.0.1"));
            t.InstallSetting(QStringLiteral("LinkPort"), linkPort);
            t.InstallSetting(QStringLiteral("LocalDbHost"), QStringLiteral("127.0.0.1,%1").arg(db.port));
            t.InstallSetting(QStringLiteral("LocalDbName"), db.databaseName);
            t.InstallSetting(QStringLiteral("LocalDbUser"), db.user);
            t.InstallSetting(QStringLiteral("LocalDbPassword"), db.password);
        };
        installShopTill(till, QStringLiteral("11"), QStringLiteral("2"));
        till.AssignPort(QStringLiteral("COM2"), kitchen.slave());
        installShopTill(sub, QStringLiteral("12"), QStringLiteral("1"));
        sub.AssignPort(QStringLiteral("COM1"), subPrinter.slave());
    }

    void TearDown() override
    {
        if (HasFailure() && sub.Running())
            std::cerr << "The sub terminal's log:\n" << sub.Log().toStdString() << "\n";
        Journey::TearDown();
        // The tills end before their shared database is dropped.
        sub.Kill();
        till.Kill();
        if (shared_ && connection_.isValid())
            shared_->Close(connection_);
        shared_.reset();
    }

    static int FreePort()
    {
        QTcpServer probe;
        return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 20307;
    }

    static QString Tile(int table) { return QStringLiteral("F604_Table/tile_1_") + QString::number(table); }

    // The tile's state on that terminal's map once it is `state` (0 free,
    // 1 in use), or its last state when the refresh does not bring it.
    static int TileState(TillProcess& t, int table, int state)
    {
        const QDeadlineTimer deadline(kRefreshMs);
        int seen = -1;
        do {
            const QJsonObject answer = t.Request({{QStringLiteral("cmd"), QStringLiteral("find")},
                                                  {QStringLiteral("path"), Tile(table)}});
            seen = answer.value(QStringLiteral("widget")).toObject().value(QStringLiteral("state")).toInt(-1);
            if (seen == state)
                return seen;
            QThread::msleep(200);
        } while (!deadline.hasExpired());
        return seen;
    }

    // The driven terminal's staff open the map.
    void OpenMap()
    {
        LogIn();
        OpenSales(QStringLiteral("100000"), QStringLiteral("F604_Table"));
    }

    // A dish of the meals (식사, 찌개/덮밥).
    void Meal(TillProcess& t, const QString& caption)
    {
        t.Press(QStringLiteral("F601_Sale/pnl_TypeA/text=식사"));
        t.Press(QStringLiteral("F601_Sale/pnl_TypeB/btn_MenuB1"));
        Ring(caption);
    }

    // The main terminal's kitchen printer once it has printed `text`.
    bool KitchenPrinted(const QString& text)
    {
        return KitchenCount(text, 1) >= 1;
    }

    // How often the main terminal's kitchen printer has printed `text`, once
    // that is `times` or after a wait for it.
    int KitchenCount(const QString& text, int times)
    {
        const QByteArray wanted = CodePage::toCp949(text);
        const QDeadlineTimer deadline(20000);
        for (;;) {
            kitchen.readAvailable();
            const int seen = int(kitchen.received().count(wanted));
            if (seen >= times || deadline.hasExpired())
                return seen;
            QThread::msleep(20);
        }
    }

    // The sub seats table 3 with two guests and sends a round of 김치찌개.
    void SubOrdersAtTable3()
    {
        Drive(sub);
        sub.Press(Tile(3));
        ASSERT_TRUE(sub.Shows(QStringLiteral("F621_TblCustInfo/edt_People")));
        sub.Press(QStringLiteral("F621_TblCustInfo/edt_People"));
        sub.Type(QStringLiteral("2"), QStringLiteral("F621_TblCustInfo/edt_People"));
        sub.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
        ASSERT_TRUE(sub.Shows(QStringLiteral("F601_Sale")));
        Meal(sub, QStringLiteral("김치찌개"));
        sub.Press(QStringLiteral("F601_Sale/TavroTrnBtn3"));
        sub.Press(QStringLiteral("F610_PRINTOPTION/BTN_YES"));
        ASSERT_TRUE(sub.Gone(QStringLiteral("F601_Sale")));
    }

    // The main terminal moves the whole order of one table to another.
    void MainMoves(int from, int to)
    {
        Drive(till);
        till.Press(Tile(from));
        till.Press(QStringLiteral("F604_POPUPMENU/BTN_MOVE"));
        ASSERT_TRUE(till.ShowsText(QStringLiteral("F604_Table/lb_State"), QStringLiteral("대상 테이블을 선택해주세요.")));
        till.Press(Tile(to));
        ASSERT_TRUE(till.Shows(QStringLiteral("F671_MoveTable/tgd_TableItems")));
        till.Press(QStringLiteral("F671_MoveTable/TavroImgBtn2"));
        ASSERT_TRUE(till.Gone(QStringLiteral("F671_MoveTable")));
    }

    // The open orders of the shared local database.
    TRows Shared(const QString& sql)
    {
        if (!connection_.isOpen())
            connection_ = shared_->Open(DbAccess::ReadOnly);
        return RunRows(connection_, sql);
    }

    std::unique_ptr<TestDatabase> shared_;
    QSqlDatabase connection_;
    TillProcess sub;
    Pty kitchen;
    Pty subPrinter;
};

TEST_F(ShopTerminals, AnOrderOnTheSubPrintsInTheMainKitchenAndBothMapsAgree)
{
    // The main terminal first: it makes the shared database's tables.
    StartTill();
    ASSERT_NO_FATAL_FAILURE(OpenMap());
    ASSERT_TRUE(sub.Start());
    Drive(sub);
    ASSERT_NO_FATAL_FAILURE(OpenMap());

    // A round ordered on the sub at table 3 is printed in the main kitchen.
    ASSERT_NO_FATAL_FAILURE(SubOrdersAtTable3());
    EXPECT_TRUE(KitchenPrinted(QStringLiteral("김치찌개"))) << "the sub's round in the main kitchen";
    EXPECT_TRUE(sub.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"), QStringLiteral("정상적으로 처리되었습니다.")))
        << sub.Log().toStdString();
    const TRows opened = Eventually([this] {
        return Shared(QStringLiteral("SELECT TBL_NO, CUST_CNT FROM TBLMST WHERE FL_NO = 1"));
    });
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().value(QStringLiteral("TBL_NO")).toInt(), 3);

    // The main terminal's map shows table 3 busy within its refresh.
    EXPECT_EQ(TileState(till, 3, 1), 1) << "the sub's table on the main terminal's map";

    // The main terminal moves the whole table to table 8; the sub sees it.
    ASSERT_NO_FATAL_FAILURE(MainMoves(3, 8));
    const TRows moved = Eventually([this] {
        const TRows rows = Shared(QStringLiteral("SELECT TBL_NO FROM TBLMST WHERE FL_NO = 1"));
        return rows.size() == 1 && rows.first().value(QStringLiteral("TBL_NO")).toInt() == 8 ? rows : TRows{};
    });
    ASSERT_EQ(moved.size(), 1) << "the whole table at 8";
    EXPECT_TRUE(KitchenPrinted(QStringLiteral("자리이동"))) << "the seat-move slip in the kitchen";
    EXPECT_EQ(TileState(sub, 8, 1), 1) << "the moved table on the sub's map";
    EXPECT_EQ(TileState(sub, 3, 0), 0) << "the table left free on the sub's map";

    // The sub takes the money for table 8 in cash; the main map sees it free.
    Drive(sub);
    sub.Press(Tile(8));
    sub.Press(QStringLiteral("F604_POPUPMENU/BTN_END"));
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("F604_Table")));
    const TRows sales = Eventually([this] { return office.Rows(QStringLiteral("SELECT SHPOID, SHAMT FROM F4100")); });
    ASSERT_EQ(sales.size(), 1);
    EXPECT_EQ(sales.first().value(QStringLiteral("SHPOID")).toString(), QStringLiteral("12"));
    EXPECT_EQ(sales.first().value(QStringLiteral("SHAMT")).toInt(), 8000);
    const TRows cleared = Eventually([this] {
        return Shared(QStringLiteral("SELECT COUNT(*) AS N FROM TBLMST")).value(0).value(QStringLiteral("N")).toInt() == 0
                   ? TRows{QVariantMap{{QStringLiteral("free"), true}}}
                   : TRows{};
    });
    EXPECT_FALSE(cleared.isEmpty()) << "the paid table's open order stays in the shared database";
    EXPECT_EQ(TileState(till, 8, 0), 0) << "the paid table free on the main terminal's map";
}

// 주방 재전송 on the sub prints the table's round again in the main kitchen;
// a table the main terminal no longer holds is answered as a failure, and the
// sub's staff are never told it went well.
TEST_F(ShopTerminals, TheSubsKitchenResendPrintsInTheMainKitchenAndARefusalIsTold)
{
    StartTill();
    ASSERT_NO_FATAL_FAILURE(OpenMap());
    ASSERT_TRUE(sub.Start());
    Drive(sub);
    ASSERT_NO_FATAL_FAILURE(OpenMap());
    ASSERT_NO_FATAL_FAILURE(SubOrdersAtTable3());
    ASSERT_EQ(KitchenCount(QStringLiteral("김치찌개"), 1), 1) << "the round in the main kitchen";
    ASSERT_TRUE(sub.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"), QStringLiteral("정상적으로 처리되었습니다.")));
    ASSERT_TRUE(sub.Gone(QStringLiteral("TF401_Dialog")));

    // Sent again from the table's pop-up on the sub.
    sub.Press(Tile(3));
    sub.Press(QStringLiteral("F604_POPUPMENU/tib_Resend"));
    EXPECT_EQ(KitchenCount(QStringLiteral("김치찌개"), 2), 2) << "the resent round in the main kitchen";
    EXPECT_TRUE(sub.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"), QStringLiteral("정상적으로 처리되었습니다.")))
        << sub.Log().toStdString();
    ASSERT_TRUE(sub.Gone(QStringLiteral("TF401_Dialog")));

    // The sub's pop-up is open on table 3 while the main terminal moves the
    // order away: the resend names a table the main terminal cannot print.
    sub.Press(Tile(3));
    ASSERT_TRUE(sub.Shows(QStringLiteral("F604_POPUPMENU/tib_Resend")));
    ASSERT_NO_FATAL_FAILURE(MainMoves(3, 8));
    ASSERT_TRUE(KitchenPrinted(QStringLiteral("자리이동")));
    Drive(sub);
    sub.Press(QStringLiteral("F604_POPUPMENU/tib_Resend"));
    EXPECT_TRUE(sub.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"),
                              QStringLiteral("주방 영수증 출력 중 에러가 발생했습니다. 메인포스를 확인해주세요.")))
        << sub.Log().toStdString();
    EXPECT_NE(sub.Text(QStringLiteral("TF401_Dialog/lb_Message")), QStringLiteral("정상적으로 처리되었습니다."));
    EXPECT_EQ(KitchenCount(QStringLiteral("김치찌개"), 3), 2) << "nothing printed for the empty table";
    EXPECT_TRUE(till.Log().contains(QStringLiteral("no order of table 1-3"))) << till.Log().toStdString();
}

// A sub's round prints in the main kitchen as a new order; after the main
// terminal moved the table, 주방 재전송 on the sub prints the moved order again,
// titled as a resend, and the sub is told it went through.
TEST_F(ShopTerminals, AfterASeatMoveTheSubsResendPrintsTheOrderAndOnlyTheResendSaysSo)
{
    StartTill();
    ASSERT_NO_FATAL_FAILURE(OpenMap());
    ASSERT_TRUE(sub.Start());
    Drive(sub);
    ASSERT_NO_FATAL_FAILURE(OpenMap());
    ASSERT_NO_FATAL_FAILURE(SubOrdersAtTable3());
    ASSERT_EQ(KitchenCount(QStringLiteral("김치찌개"), 1), 1);
    EXPECT_EQ(KitchenCount(QStringLiteral("[주방 주문서]"), 1), 1) << "a new round prints as a new order";
    EXPECT_EQ(KitchenCount(QStringLiteral("(재전송)"), 0), 0);
    ASSERT_TRUE(sub.Gone(QStringLiteral("TF401_Dialog")));

    ASSERT_NO_FATAL_FAILURE(MainMoves(3, 8));
    ASSERT_TRUE(KitchenPrinted(QStringLiteral("자리이동")));
    ASSERT_EQ(TileState(sub, 8, 1), 1);
    Drive(sub);
    sub.Press(Tile(8));
    sub.Press(QStringLiteral("F604_POPUPMENU/tib_Resend"));
    EXPECT_EQ(KitchenCount(QStringLiteral("김치찌개"), 2), 2) << "the moved order printed again";
    EXPECT_EQ(KitchenCount(QStringLiteral("[주방 주문서(재전송)]"), 1), 1);
    EXPECT_TRUE(sub.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"), QStringLiteral("정상적으로 처리되었습니다.")))
        << till.Log().toStdString();
}

// A table the main terminal adds to the floor plan shows on the running sub
// without a restart, and the settings rows stay readable on PostgreSQL: the
// next Sales press on each copies them without an error.
TEST_F(ShopTerminals, ATableAddedOnTheMainShowsOnTheRunningSubAndTheSettingsStayReadable)
{
    StartTill();
    ASSERT_NO_FATAL_FAILURE(OpenMap());
    ASSERT_TRUE(sub.Start());
    Drive(sub);
    ASSERT_NO_FATAL_FAILURE(OpenMap());
    ASSERT_FALSE(sub.Shows(QStringLiteral("F604_Table/tile_1_13"), 300));

    // The main terminal's layout editor: one more table, saved.
    Drive(till);
    till.Press(QStringLiteral("F604_Table/TavroTrnBtn1"));
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("F201_Main")));
    till.Press(QStringLiteral("F201_Main/TavroTrnBtn6"));   // 환경 설정
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("f302_ConfigEnv")));
    const QString page = QStringLiteral("f302_ConfigEnv/");
    till.Press(page + QStringLiteral("TavroTrnBtn4"));
    ASSERT_TRUE(till.Shows(page + QStringLiteral("tile_12")));
    till.Press(page + QStringLiteral("TBS_Edit3"));
    for (int k = 0; k < 4; ++k)
        till.Key(QStringLiteral("Backspace"), page + QStringLiteral("TBS_Edit3"));
    till.Type(QStringLiteral("13"), page + QStringLiteral("TBS_Edit3"));
    ASSERT_TRUE(till.ShowsText(page + QStringLiteral("TBS_Edit3"), QStringLiteral("13")));
    till.Press(page + QStringLiteral("TBS_Btn523"));
    ASSERT_TRUE(till.Shows(page + QStringLiteral("tile_13")));
    // Saved: the question answered yes, then where it went told.
    till.Press(page + QStringLiteral("TavroTrnBtn12"));
    ASSERT_TRUE(till.Shows(QStringLiteral("TF401_Dialog/btn_Yes")));
    till.Press(QStringLiteral("TF401_Dialog/btn_Yes"));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"),
                               QStringLiteral("환경설정을 본사와 이 포스에 저장했습니다."), 20000));
    till.Press(QStringLiteral("TF401_Dialog/btn_OK"));
    ASSERT_TRUE(till.Gone(QStringLiteral("TF401_Dialog")));
    till.Press(page + QStringLiteral("TavroImgBtn7"));
    ASSERT_TRUE(till.Gone(QStringLiteral("f302_ConfigEnv")));
    EXPECT_EQ(Shared(QStringLiteral("SELECT COUNT(*) AS N FROM TBLCNF WHERE FL_NO = 0")).value(0).value(QStringLiteral("N")).toInt(),
              13);

    // The sub's map lays the new table out within its refresh.
    EXPECT_TRUE(sub.Shows(QStringLiteral("F604_Table/tile_1_13"), kRefreshMs)) << sub.Log().toStdString();
    EXPECT_TRUE(sub.ShowsText(QStringLiteral("F604_Table/lb_TT_Total"), QStringLiteral("13"), kRefreshMs));

    // The stand-in's settings rows hold no character a database refuses, and
    // each terminal's next Sales copies them without an error.
    for (const QVariantMap& row : office.Rows(QStringLiteral("SELECT LayerTitle FROM F0000 WHERE SCCMCD = '9999'")))
        EXPECT_FALSE(row.value(QStringLiteral("LAYERTITLE")).toString().contains(QChar(0)));
    Drive(till);
    OpenSales(QStringLiteral("100000"), QStringLiteral("F604_Table"));
    Drive(sub);
    sub.Press(QStringLiteral("F604_Table/TavroTrnBtn1"));
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("F201_Main")));
    OpenSales(QStringLiteral("100000"), QStringLiteral("F604_Table"));
    EXPECT_FALSE(till.Log().contains(QStringLiteral("Loc_Loadf0000 Error"))) << till.Log().toStdString();
    EXPECT_FALSE(sub.Log().contains(QStringLiteral("Loc_Loadf0000 Error"))) << sub.Log().toStdString();
}

}  // namespace
