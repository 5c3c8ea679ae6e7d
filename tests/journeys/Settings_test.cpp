// A manager at the settings screen: values changed on several pages, saved
// and found again at the next opening and at the head office; a command put
// in a function slot and seen on the sale screen; the restaurant's tiles
// sized, renamed, saved and seen on the table map.
#include "Journey.h"

#include "staff/StaffUsersPassword.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

namespace {

// Widget paths here are the window's name, a slash and the widget's name. Retype and Save put this
// prefix on themselves, so they take bare names such as "sell_Edit1", while calls made directly on
// the till need S + name.
const QString S = QStringLiteral("f302_ConfigEnv/");

// The fixture adds no state of its own: its helpers drive the till inherited from Journey. A test
// calls OpenSettings, presses a page's button, edits with Retype, stores with Save and leaves with
// CloseSettings. A fatal ASSERT or FAIL inside a helper returns from that helper alone, so a
// caller that must stop with it wraps the call in ASSERT_NO_FATAL_FAILURE.
class Settings : public Journey {
protected:
    // 환경설정 on the main menu, answering a login on the way.
    void OpenSettings()
    {
        till.Press(QStringLiteral("F201_Main/TavroTrnBtn6"));
        // Polling the topmost window covers both ways in, with a login and without one. The loop
        // also ends as soon as the till's process stops, so a crash does not cost the whole 30
        // seconds.
        const QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired() && till.Running()) {
            // With no window open, value(0) gives an empty string, which matches neither name, and
            // the loop simply looks again.
            const QString top = till.Windows().value(0);
            if (top == u"f302_ConfigEnv")
                return;
            if (top == u"TF501_Login") {
                till.Press(QStringLiteral("TF501_Login/edt_ID"));
                // The login is answered on its own on-screen keys, found by caption: "100" becomes
                // presses of text=1, text=0 and text=0.
                for (const QChar digit : QStringLiteral("100"))
                    till.Press(QStringLiteral("TF501_Login/text=") + digit);
                till.Press(QStringLiteral("TF501_Login/text=ENTER"));
                for (const QChar digit : QStringLiteral("1234"))
                    till.Press(QStringLiteral("TF501_Login/text=") + digit);
                till.Press(QStringLiteral("TF501_Login/text=확 인"));
            }
            QThread::msleep(50);
        }
        // The open windows go into the message because the loop can end on an unexpected one, and
        // their names tell where the till got stuck.
        FAIL() << "no settings screen; open: " << till.Windows().join(u", ").toStdString();
    }

    // An edit emptied and typed again.
    void Retype(const QString& edit, const QString& text)
    {
        till.Press(S + edit);
        // Backspace takes what stands before the cursor and Delete what stands after it, so the
        // edit is emptied wherever the press put the cursor, for up to 30 characters on either
        // side.
        for (int k = 0; k < 30; ++k) {
            till.Key(QStringLiteral("Backspace"), S + edit);
            till.Key(QStringLiteral("Delete"), S + edit);
        }
        till.Type(text, S + edit);
        // Reading the edit back catches a character that was dropped or changed on entry, before a
        // later check on the stored value fails for a less obvious reason.
        ASSERT_TRUE(till.ShowsText(S + edit, text)) << edit.toStdString() << ": " << till.Text(S + edit).toStdString();
    }

    // A page's save, answered yes; the message of where it went is returned.
    // Unless another message follows, the last dialog is gone afterwards.
    QString Save(const QString& button, bool anotherMessageFollows = false)
    {
        till.Press(S + button);
        // EXPECT rather than ASSERT, because GoogleTest's fatal assertions need a function
        // returning void and this one returns the message.
        EXPECT_TRUE(till.Shows(QStringLiteral("TF401_Dialog/btn_Yes")));
        till.Press(QStringLiteral("TF401_Dialog/btn_Yes"));
        const QDeadlineTimer deadline(10000);
        QString stored;
        // The question and the message that follows it appear in the same label, so the question
        // may still be read just after Yes. Its text is thrown away and the loop goes on until
        // something else shows. After 10 seconds without an answer the result is empty, and the
        // caller's comparison fails.
        while (!deadline.hasExpired() && stored.isEmpty()) {
            stored = till.Text(QStringLiteral("TF401_Dialog/lb_Message"));
            if (stored.contains(u"저장하시겠습니까"))
                stored.clear();
            QThread::msleep(30);
        }
        till.Press(QStringLiteral("TF401_Dialog/btn_OK"));
        // A following message uses the same dialog name, so waiting for the dialog to go would be
        // unreliable. With the flag set, the caller deals with that second message.
        if (!anotherMessageFollows)
            EXPECT_TRUE(till.Gone(QStringLiteral("TF401_Dialog")));
        return stored;
    }

    void CloseSettings()
    {
        till.Press(S + QStringLiteral("TavroImgBtn7"));
        // The window itself is awaited here, so its name is written without the slash that S
        // carries.
        ASSERT_TRUE(till.Gone(QStringLiteral("f302_ConfigEnv")));
    }

    QRect Geometry(const QString& path)
    {
        // Asks the running till for the widget and reads its geometry as x, y, width and height.
        const QJsonObject w = till.Request({{QStringLiteral("cmd"), QStringLiteral("find")},
                                            {QStringLiteral("path"), path}})
                                  .value(QStringLiteral("widget"))
                                  .toObject();
        const QJsonArray g = w.value(QStringLiteral("geometry")).toArray();
        // A widget that is not found gives missing array entries, which read as 0, so the result
        // is an empty rectangle and no failure. That is why the tests wait for a tile with Shows
        // before measuring it.
        return QRect(g.at(0).toInt(), g.at(1).toInt(), g.at(2).toInt(), g.at(3).toInt());
    }
};

// Edits on three pages and a function slot are all made before a single save, so that save has to
// carry values from pages no longer in view. They are then checked in the head office's row, on
// the reopened screen and on the sale screen.
TEST_F(Settings, ValuesAndAFunctionSlotAreSavedReopenedAndUsed)
{
    StartTill();
    LogIn();
    ASSERT_NO_FATAL_FAILURE(OpenSettings());

    till.Press(S + QStringLiteral("TavroTrnBtn2"));   // sale options
    Retype(QStringLiteral("sell_Edit1"), QStringLiteral("7.5"));
    till.Press(S + QStringLiteral("TavroTrnBtn8"));   // printing and messages
    Retype(QStringLiteral("bill_Edit3"), QStringLiteral("감사합니다"));
    till.Press(S + QStringLiteral("TavroTrnBtn3"));   // points
    Retype(QStringLiteral("PT_Edit12"), QStringLiteral("2"));

    // Sub slot 12 emptied, then given 세트설정 (812).
    till.Press(S + QStringLiteral("TavroTrnBtn5"));
    till.Press(S + QStringLiteral("TavroTrnBtn14"));
    till.Press(S + QStringLiteral("btn_SubBtn12"));
    // Seeing the slot empty first proves that the caption found afterwards was put there by this
    // test and was not left from before.
    EXPECT_TRUE(till.ShowsText(S + QStringLiteral("btn_SubBtn12"), QString()));
    till.Press(S + QStringLiteral("TavroTrnBtn14"));
    till.Press(S + QStringLiteral("btn_AllBtn7"));
    till.Press(S + QStringLiteral("btn_SubBtn12"));
    EXPECT_TRUE(till.ShowsText(S + QStringLiteral("btn_SubBtn12"), QStringLiteral("세트설정")));

    EXPECT_EQ(Save(QStringLiteral("TavroTrnBtn13")), QStringLiteral("환경설정을 본사와 이 포스에 저장했습니다."));
    CloseSettings();

    // The local variable has the same name as the fixture's member and is already in scope in its
    // own initializer, so this-> is needed to reach the member.
    const TRows office = this->office.Rows(QStringLiteral(
        "SELECT TIPRatio, PTChangeRatio, FBST12, FBSN12 FROM F0000 "
        "WHERE SCCMCD = '9999' AND SCBUUT = '9999' AND SCPOID = '99'"));
    ASSERT_EQ(office.size(), 1);
    // The result's keys are upper case, whatever case the SELECT uses for the column.
    EXPECT_DOUBLE_EQ(office[0].value(QStringLiteral("TIPRATIO")).toDouble(), 7.5);
    EXPECT_DOUBLE_EQ(office[0].value(QStringLiteral("PTCHANGERATIO")).toDouble(), 2);
    EXPECT_EQ(office[0].value(QStringLiteral("FBST12")).toInt(), 812);
    EXPECT_EQ(office[0].value(QStringLiteral("FBSN12")).toString(), QStringLiteral("세트설정"));

    ASSERT_NO_FATAL_FAILURE(OpenSettings());
    till.Press(S + QStringLiteral("TavroTrnBtn2"));
    // 7.5 was typed and 7.50 is expected, as 2 comes back as 2.00 below: the reopened page shows
    // the stored number formatted to two decimals, not the text as typed.
    EXPECT_TRUE(till.ShowsText(S + QStringLiteral("sell_Edit1"), QStringLiteral("7.50")));
    till.Press(S + QStringLiteral("TavroTrnBtn8"));
    EXPECT_TRUE(till.ShowsText(S + QStringLiteral("bill_Edit3"), QStringLiteral("감사합니다")));
    till.Press(S + QStringLiteral("TavroTrnBtn3"));
    EXPECT_TRUE(till.ShowsText(S + QStringLiteral("PT_Edit12"), QStringLiteral("2.00")));
    CloseSettings();

    // The sale screen's sub menu: slot 12 is its twelfth button.
    OpenSales();
    till.Press(QStringLiteral("F601_Sale/TavroTrnBtn5"));
    // The sale screen's button names count from 0, so slot 12 is ttb_Sub11.
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/ttb_Sub11"), QStringLiteral("세트설정")));
    EXPECT_TRUE(till.Log().contains(QStringLiteral("Tf302_ConfigEnv_New:저장")));
}

TEST_F(Settings, TilesSizedAndRenamedShowOnTheTableMap)
{
    // The terminal's number has to be set before the till starts. As number 11 its sales open on
    // the table map, F604_Table, which the end of this test needs.
    till.Install(office.Port(), office.TerminalKey(), office.UpdatePublicKey(), QStringLiteral("11"));
    StartTill();
    LogIn();
    ASSERT_NO_FATAL_FAILURE(OpenSettings());
    till.Press(S + QStringLiteral("TavroTrnBtn4"));
    ASSERT_TRUE(till.Shows(S + QStringLiteral("tile_3")));
    // Both rectangles are taken before any edit, since the checks below are worked out from them.
    const QRect before = Geometry(S + QStringLiteral("tile_3"));
    const QRect panel = Geometry(S + QStringLiteral("pnl_Layout"));
    till.Press(S + QStringLiteral("tile_3"));
    for (int k = 0; k < 4; ++k)
        till.Press(S + QStringLiteral("TBS_Btn507"));   // 5 pixels wider each
    till.Press(S + QStringLiteral("TBS_Btn506"));       // 5 pixels taller
    Retype(QStringLiteral("TBS_Edit5"), QStringLiteral("창가석"));
    till.Press(S + QStringLiteral("TBS_Btn525"));
    EXPECT_EQ(Save(QStringLiteral("TavroTrnBtn12")), QStringLiteral("환경설정을 본사와 이 포스에 저장했습니다."));
    CloseSettings();

    // Tiles count from 1 and the stored tables from 0: tile_3 is TBL_NO 2. Floors differ in the
    // same way, so FL_NO 0 is the 1 in the map's tile_1_3.
    const TRows rows = till.Rows(QStringLiteral("SELECT TNAME, POSX, POSY, SIZEX, SIZEY FROM TBLCNF WHERE FL_NO = 0 AND TBL_NO = 2"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].value(QStringLiteral("TNAME")).toString(), QStringLiteral("창가석"));
    // Four presses of 5 pixels make the 20, and the single press on the other button makes the 5
    // in height.
    EXPECT_EQ(rows[0].value(QStringLiteral("SIZEX")).toInt(), before.width() + 20);
    EXPECT_EQ(rows[0].value(QStringLiteral("SIZEY")).toInt(), before.height() + 5);

    OpenSales(QStringLiteral("100000"), QStringLiteral("F604_Table"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F604_Table/tile_1_3")));
    const QRect onMap = Geometry(QStringLiteral("F604_Table/tile_1_3"));
    // The map draws the tile at its stored pixel size, without scaling.
    EXPECT_EQ(onMap.size(), QSize(before.width() + 20, before.height() + 5));
    // Positions are stored relative to the layout panel. With a tile at (130, 90) and the panel at
    // (100, 50), POSX is 30 and POSY is 40. Comparing with the position before the edit also shows
    // that resizing leaves the top left corner where it was.
    EXPECT_EQ(QPoint(rows[0].value(QStringLiteral("POSX")).toInt(), rows[0].value(QStringLiteral("POSY")).toInt()),
              before.topLeft() - panel.topLeft());
}

// One more table on the floor: the twelve tiles keep their names and places,
// the new one comes at the end, the map shows thirteen and the head office
// keeps the same floor plan for the store's other terminals.
TEST_F(Settings, ATableAddedKeepsTheFloorAsItWas)
{
    till.Install(office.Port(), office.TerminalKey(), office.UpdatePublicKey(), QStringLiteral("11"));
    StartTill();
    LogIn();
    ASSERT_NO_FATAL_FAILURE(OpenSettings());
    till.Press(S + QStringLiteral("TavroTrnBtn4"));
    ASSERT_TRUE(till.Shows(S + QStringLiteral("tile_12")));
    const QRect fifth = Geometry(S + QStringLiteral("tile_5"));
    const QString fifthName = till.Text(S + QStringLiteral("tile_5"));
    // Without this check a thirteenth tile that was there from the start would pass for the added
    // one. The wait is short because nothing is expected to appear.
    EXPECT_FALSE(till.Shows(S + QStringLiteral("tile_13"), 300));
    Retype(QStringLiteral("TBS_Edit3"), QStringLiteral("13"));
    till.Press(S + QStringLiteral("TBS_Btn523"));
    ASSERT_TRUE(till.Shows(S + QStringLiteral("tile_13"))) << "the added table";
    EXPECT_EQ(Geometry(S + QStringLiteral("tile_5")), fifth) << "a table that stays keeps its place";
    EXPECT_EQ(till.Text(S + QStringLiteral("tile_5")), fifthName);
    EXPECT_EQ(Save(QStringLiteral("TavroTrnBtn12")), QStringLiteral("환경설정을 본사와 이 포스에 저장했습니다."));
    CloseSettings();

    const TRows rows = till.Rows(QStringLiteral("SELECT TBL_NO, TNAME FROM TBLCNF WHERE FL_NO = 0 ORDER BY TBL_NO"));
    ASSERT_EQ(rows.size(), 13);
    // Rows come in table order, so row k belongs to tile k + 1: k = 4 must be named 5번. The loop
    // stops at the twelve old tables; the new one's name is only compared between the two
    // databases below.
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(rows[k].value(QStringLiteral("TNAME")).toString(), QStringLiteral("%1번").arg(k + 1)) << k;
    // The store's floor plan at the head office, which its other terminals start from, is the same.
    const TRows office13 = office.Rows(QStringLiteral("SELECT TCTBNO, TCNAME, TCPOSX, TCPOSY FROM HO_TBLCNF WHERE "
                                                      "TCCMCD = '9999' AND TCBUUT = '9999' AND TCFLNO = 0 ORDER BY TCTBNO"));
    ASSERT_EQ(office13.size(), 13);
    EXPECT_EQ(office13[4].value(QStringLiteral("TCNAME")).toString(), QStringLiteral("5번"));
    EXPECT_EQ(office13[12].value(QStringLiteral("TCNAME")).toString(), rows[12].value(QStringLiteral("TNAME")).toString());
    const TRows counts = office.Rows(QStringLiteral("SELECT SCPOID, TableCount FROM F0000 WHERE SCCMCD = '9999' AND "
                                                    "SCBUUT = '9999' ORDER BY SCPOID"));
    // With only this terminal's row, the loop below would pass without showing that the plan
    // reached another terminal.
    ASSERT_GE(counts.size(), 2) << "the store's counter terminal and this one";
    // The bar belongs to the prefix compared, so that a count such as 130 does not pass for 13.
    for (const QVariantMap& terminal : counts)
        EXPECT_TRUE(terminal.value(QStringLiteral("TABLECOUNT")).toString().startsWith(QStringLiteral("13|")))
            << terminal.value(QStringLiteral("SCPOID")).toString().toStdString() << " lays out the same tables: "
            << terminal.value(QStringLiteral("TABLECOUNT")).toString().toStdString();

    OpenSales(QStringLiteral("100000"), QStringLiteral("F604_Table"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F604_Table/tile_1_13"))) << "the map shows the added table";
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F604_Table/lb_TT_Total"), QStringLiteral("13")));
}

// The system page opens only behind the administrator password: a wrong one
// is refused and leaves the page shown before; the right one opens it, and a
// value saved there reaches the head office.
TEST_F(Settings, TheSystemPageOpensBehindTheAdministratorPasswordAndSaves)
{
    // Only the hash goes into the settings, and it has to be there before the till starts.
    till.InstallSetting(QStringLiteral("AdminPasswordHash"), HashPassword(QStringLiteral("9090")));
    StartTill();
    LogIn();
    ASSERT_NO_FATAL_FAILURE(OpenSettings());
    till.Press(S + QStringLiteral("TavroTrnBtn6"));   // 시스템
    ASSERT_TRUE(till.Shows(QStringLiteral("TF401_TavroPassword")));
    till.Type(QStringLiteral("1111"), QStringLiteral("TF401_TavroPassword/Tavro_Edit1"));
    till.Press(QStringLiteral("TF401_TavroPassword/Tavro_OK"));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"),
                               QStringLiteral("올바른 관리자 비밀번호를 입력바랍니다.")));
    // No button is pressed for the refusal: the message is expected to go by itself and leave the
    // password window to be cancelled.
    EXPECT_TRUE(till.Gone(QStringLiteral("TF401_Dialog")));
    till.Press(QStringLiteral("TF401_TavroPassword/Tavro_Cancel"));
    ASSERT_TRUE(till.Gone(QStringLiteral("TF401_TavroPassword")));
    // The edit stands for the whole page here. It gets a full second to appear, so a page that
    // opens late is caught too.
    EXPECT_FALSE(till.Shows(S + QStringLiteral("FDV_Edit1"), 1000)) << "the page opened without its password";

    till.Press(S + QStringLiteral("TavroTrnBtn6"));
    ASSERT_TRUE(till.Shows(QStringLiteral("TF401_TavroPassword")));
    till.Type(QStringLiteral("9090"), QStringLiteral("TF401_TavroPassword/Tavro_Edit1"));
    till.Press(QStringLiteral("TF401_TavroPassword/Tavro_OK"));
    ASSERT_TRUE(till.Shows(S + QStringLiteral("FDV_Edit1")));
    Retype(QStringLiteral("FDV_Edit1"), QStringLiteral("1234567890"));
    EXPECT_EQ(Save(QStringLiteral("TavroTrnBtn11"), true), QStringLiteral("환경설정을 본사와 이 포스에 저장했습니다."));
    CloseSettings();
    const TRows stored = office.Rows(QStringLiteral("SELECT CASHBILLNO FROM F0000 WHERE SCPOID = '99'"));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].value(QStringLiteral("CASHBILLNO")).toString(), QStringLiteral("1234567890"));
    // The typed password must not reach the till's log. The other values entered here, 1111 and
    // 1234567890, do not contain 9090, so a match could not come from them.
    EXPECT_FALSE(till.Log().contains(QStringLiteral("9090")));
}

// The link between the shop's terminals on the system page: a port that is
// no port is refused in Korean and nothing is written; a good address and
// port reach the ini file and are shown at the next opening.
TEST_F(Settings, TheLinksAddressAndPortAreCheckedAndKeptInTheIniFile)
{
    till.InstallSetting(QStringLiteral("AdminPasswordHash"), HashPassword(QStringLiteral("9090")));
    StartTill();
    LogIn();
    // The file is read afresh at each call, so the value is what the till has written by then.
    // Sections are ignored and the first line starting with the key and "=" wins: "TPT=20400"
    // gives "20400" for TPT. A missing key gives an empty string, a missing file the marker text,
    // so the two can be told apart in a failure.
    const auto iniValue = [this](const QString& key) {
        QFile ini(till.Home() + QStringLiteral("/KV_ROVPos.ini"));
        if (!ini.open(QIODevice::ReadOnly))
            return QStringLiteral("(no ini file)");
        for (const QByteArray& line : ini.readAll().split('\n')) {
            const QString text = QString::fromUtf8(line).trimmed();
            if (text.startsWith(key + u'='))
                return text.mid(key.size() + 1);
        }
        return QString();
    };
    const QString portBefore = iniValue(QStringLiteral("TPT"));
    // Each opening of the page asks for the password again, also within the same run, so both
    // visits go through this lambda. Its assertions leave only the lambda, hence the
    // ASSERT_NO_FATAL_FAILURE around each call.
    const auto openSystemPage = [this] {
        ASSERT_NO_FATAL_FAILURE(OpenSettings());
        till.Press(S + QStringLiteral("TavroTrnBtn6"));
        ASSERT_TRUE(till.Shows(QStringLiteral("TF401_TavroPassword")));
        till.Type(QStringLiteral("9090"), QStringLiteral("TF401_TavroPassword/Tavro_Edit1"));
        till.Press(QStringLiteral("TF401_TavroPassword/Tavro_OK"));
        ASSERT_TRUE(till.Shows(S + QStringLiteral("FDL_Edit2")));
    };
    ASSERT_NO_FATAL_FAILURE(openSystemPage());
    // The page must start from the port in the ini file; otherwise the comparisons with portBefore
    // would say nothing about what the page edits.
    EXPECT_EQ(till.Text(S + QStringLiteral("FDL_Edit2")), portBefore);

    // 70000 is a number above the highest port, 65535. 20a07 fails as text, although it starts
    // with digits that would make a valid port by themselves.
    for (const QString& bad : {QStringLiteral("70000"), QStringLiteral("20a07")}) {
        ASSERT_NO_FATAL_FAILURE(Retype(QStringLiteral("FDL_Edit2"), bad));
        // Save is not used here, because it expects the yes or no question and a refused port
        // brings the error message in its place.
        till.Press(S + QStringLiteral("TavroTrnBtn11"));
        EXPECT_TRUE(till.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"),
                                   QStringLiteral("연결 포트는 1부터 65535까지의 숫자로 입력해 주세요.")))
            << bad.toStdString();
        till.Press(QStringLiteral("TF401_Dialog/btn_OK"));
        ASSERT_TRUE(till.Gone(QStringLiteral("TF401_Dialog")));
        EXPECT_EQ(iniValue(QStringLiteral("TPT")), portBefore) << "nothing written for " << bad.toStdString();
    }

    ASSERT_NO_FATAL_FAILURE(Retype(QStringLiteral("FDL_Edit1"), QStringLiteral("192.168.10.20")));
    ASSERT_NO_FATAL_FAILURE(Retype(QStringLiteral("FDL_Edit2"), QStringLiteral("20400")));
    EXPECT_EQ(Save(QStringLiteral("TavroTrnBtn11"), true), QStringLiteral("환경설정을 본사와 이 포스에 저장했습니다."));
    // This is the second message that Save was told about: the first reports the settings stored,
    // this one the link, and it is closed here.
    EXPECT_TRUE(till.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"),
                               QStringLiteral("매장 연결 설정을 저장했습니다. 프로그램을 다시 시작하면 적용됩니다.")));
    till.Press(QStringLiteral("TF401_Dialog/btn_OK"));
    ASSERT_TRUE(till.Gone(QStringLiteral("TF401_Dialog")));
    EXPECT_EQ(iniValue(QStringLiteral("TIP")), QStringLiteral("192.168.10.20"));
    EXPECT_EQ(iniValue(QStringLiteral("TPT")), QStringLiteral("20400"));
    CloseSettings();

    // The till has not been restarted, so this shows that the page takes up the new values at
    // once, even though the message says they apply after a restart.
    ASSERT_NO_FATAL_FAILURE(openSystemPage());
    EXPECT_EQ(till.Text(S + QStringLiteral("FDL_Edit1")), QStringLiteral("192.168.10.20"));
    EXPECT_EQ(till.Text(S + QStringLiteral("FDL_Edit2")), QStringLiteral("20400"));
    CloseSettings();
}

} // namespace
