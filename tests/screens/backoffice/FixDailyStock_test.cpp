// The stock count against the head-office stand-in on each engine: the three
// groupings, counting on the pad, the one-document save (asked, numbered by
// the head office, reported, the list cleared), the stored adjustments with
// their signs, a failed save, a second save of the same count, and the count
// sheet on a pseudo-terminal, also after the save.
#include "screens/backoffice/u663_FixDailyStock.h"

#include "devices/PrintSpool.h"
#include "devices/SerialTestDevices.h"
#include "engine/uKV_DataModule.h"
#include "shell/BusinessDayTest.h"
#include "platform/ModalAnswers.h"
#include "platform/ModalResult.h"
#include "support/QStringPrinter.h"

#include <QFile>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest/QTest>

#include <iostream>

namespace {

// Drives the stock count form through its own buttons and grid handlers and then reads the stored
// documents back from the head-office database. A test drills down to a list with OpenBread, types
// counts with Key, queues the answer to the save question and calls btn_OkClick. StoredLines turns
// the stored rows into short texts that can be compared as a whole.
class FixDailyStock : public BusinessDayTest {
protected:
    void SetUp() override
    {
        BusinessDayTest::SetUp();
        // A skip or fatal failure inside the base SetUp only ends that call, so it has to be
        // checked here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        gConfig.CnUserName = QStringLiteral("김점장");
        gConfig.StoreName = QStringLiteral("데모 한식당");
    }
    void TearDown() override
    {
        // Read before the base TearDown runs, and only for a failed test, so that a passing run
        // prints nothing.
        if (HasFailure())
            std::cerr << "The daily log:\n" << Home().Log().toStdString();
        BusinessDayTest::TearDown();
    }

    // The bread of the bakery (large class 003, middle class 005) on the list.
    void OpenBread(TF663_FixDailyStock& screen)
    {
        // The order matters: the grouping button fills the large classes and a click on one of
        // them fills the middle classes. Each Locate puts the cursor on the row that the cell
        // click handler, called directly, then works on.
        screen.BTN_POS->click();
        ASSERT_TRUE(screen.CDS_GRAND.Locate(QStringLiteral("gkid"), QStringLiteral("003")));
        screen.GRID_GRANDCellClick();
        ASSERT_TRUE(screen.CDS_MIDDLE.Locate(QStringLiteral("mkid"), QStringLiteral("005")));
        screen.GRID_MIDDLECellClick();
    }

    static void Key(TF663_FixDailyStock& screen, const QString& keys)
    {
        // Keys may hold only digits and a dot, because digitValue() is -1 for anything else and
        // would index outside the pad. "39.5" presses 3, 9, the dot and 5.
        for (QChar c : keys)
            (c == u'.' ? screen.btn_Dot : screen.btn_Pad[c.digitValue()])->click();
    }

    // Gives one text per stored line: month-number/line/item/DDQTY/DDSQTY/unit, for example
    // "201305-1/1/3001/2/2/EA". The quantities go through double so that 2 and 2.0000 both read
    // "2", whatever decimals the engine returns. The sort order makes the list comparable as a
    // whole.
    QStringList StoredLines()
    {
        QSqlQuery q(HeadDb());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT DDMONTH, DDNUMB, DDSEQ, DDITNB, DDQTY, DDSQTY, DDUNIT FROM F3201 "
                                          "ORDER BY DDNUMB, DDSEQ")));
        QStringList rows;
        while (q.next())
            rows << QStringLiteral("%1-%2/%3/%4/%5/%6/%7")
                        .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString())
                        .arg(q.value(4).toDouble())
                        .arg(q.value(5).toDouble())
                        .arg(q.value(6).toString());
        return rows;
    }
};

TEST_P(FixDailyStock, GroupingsListTheirClassesAndPatterns)
{
    ModalAnswers::Script script;
    TF663_FixDailyStock screen;
    screen.BTN_POS->click();
    EXPECT_EQ(screen.CDS_GRAND.RecordCount(), 5);
    screen.BTN_PRODUCT->click();
    ASSERT_EQ(screen.CDS_GRAND.RecordCount(), 1);
    EXPECT_EQ(screen.CDS_GRAND.FieldByName(QStringLiteral("GKID_NAME")).AsString(), QStringLiteral("제과 생산"));
    screen.GRID_GRANDCellClick();
    EXPECT_EQ(screen.CDS_MIDDLE.RecordCount(), 2);
    screen.BTN_PURCHASE->click();
    // The purchase grouping has no middle level. The middle list left over from the product
    // grouping must be closed, or it would belong to a class no longer shown.
    EXPECT_FALSE(screen.CDS_MIDDLE.Active());
    ASSERT_EQ(screen.CDS_GRAND.RecordCount(), 1);
    EXPECT_EQ(screen.CDS_GRAND.FieldByName(QStringLiteral("gubun")).AsString(), QStringLiteral("9"));
    // A pattern lists its items at once, in the pattern's order.
    screen.GRID_GRANDCellClick();
    EXPECT_EQ(screen.VIR_TABLE.RecordCount(), 4);
    EXPECT_EQ(screen.VIR_TABLE.FieldByName(QStringLiteral("ITNB_NAME")).AsString(), QStringLiteral("크루아상"));
    EXPECT_TRUE(LogLines().contains(QStringLiteral("TF663_FixDailyStock:발주패턴")));
}

// The stored sign is book stock minus count: 40 counted as 38 gives 2, counted as 42 gives -2,
// counted as 39.5 gives 0.5. A row counted at its book stock gets no line.
TEST_P(FixDailyStock, SavesOneDocumentOfTheAdjustedRowsWithTheirSigns)
{
    ModalAnswers::Script script;
    TF663_FixDailyStock screen;
    OpenBread(screen);
    ASSERT_EQ(screen.VIR_TABLE.RecordCount(), 7);
    EXPECT_EQ(screen.VIR_TABLE.FieldByName(QStringLiteral("JANGBU_JEGO")).AsFloat(), 40.0);
    // The count starts out equal to the book stock, so an untouched row has no difference to
    // store.
    EXPECT_EQ(screen.VIR_TABLE.FieldByName(QStringLiteral("SIL_JEGO")).AsFloat(), 40.0);
    Key(screen, QStringLiteral("38"));
    // Enter posts the typed count and moves on to the next row, which is why the following keys
    // need no grid click.
    screen.btn_Enter->click();
    EXPECT_EQ(screen.VIR_TABLE.RecNo(), 2);
    Key(screen, QStringLiteral("429"));
    screen.btn_Back->click();   // 42
    screen.btn_Enter->click();
    Key(screen, QStringLiteral("40"));   // counted at its book stock: no line
    screen.btn_Enter->click();
    Key(screen, QStringLiteral("39.5"));
    // Still being keyed when saved: the save posts it.
    ModalAnswers::Push("PosDialog", mrYes);
    EXPECT_TRUE(screen.btn_OkClick());
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              (QStringList{QStringLiteral("재고조정 3건을 저장하시겠습니까?"), QStringLiteral("재고조정이 저장되었습니다. (201305-1)")}));
    EXPECT_EQ(screen.VIR_TABLE.RecordCount(), 7);   // kept for the count sheet
    // Four rows were keyed but three are stored. Line numbers run 1, 2, 3 over items 3001, 3002
    // and 3004, so the row counted at book stock leaves no gap.
    EXPECT_EQ(StoredLines(), (QStringList{"201305-1/1/3001/2/2/EA", "201305-1/2/3002/-2/-2/EA",
                                          "201305-1/3/3004/0.5/0.5/EA"}));
    EXPECT_EQ(Scalar(HeadDb(), QStringLiteral("SELECT COUNT(*) FROM F3200")).toInt(), 1);
    // Joining the columns checks five header values in one comparison. In standard SQL a NULL in
    // one of them makes the whole text NULL, so a missing value fails as well.
    EXPECT_EQ(Scalar(HeadDb(), QStringLiteral("SELECT DHCHTY || DHKSGU || DHTXGU || DHWORK || DHPGID FROM F3200")).toString(),
              QStringLiteral("0060011KIM01F663_FixDailyStock"));

    // The book stock now is the count; a second document takes the next number.
    screen.GRID_MIDDLECellClick();
    EXPECT_EQ(screen.VIR_TABLE.FieldByName(QStringLiteral("JANGBU_JEGO")).AsFloat(), 38.0);
    Key(screen, QStringLiteral("37"));
    ModalAnswers::Push("PosDialog", mrYes);
    EXPECT_TRUE(screen.btn_OkClick());
    EXPECT_EQ(Scalar(HeadDb(), QStringLiteral("SELECT MAX(DHNUMB) FROM F3200")).toInt(), 2);
}

// The count stays on the screen after the save: the same count saved again
// books nothing; a row counted again books only the difference.
TEST_P(FixDailyStock, ASecondSaveBooksOnlyWhatWasCountedSince)
{
    ModalAnswers::Script script;
    TF663_FixDailyStock screen;
    OpenBread(screen);
    Key(screen, QStringLiteral("38"));
    screen.btn_Enter->click();
    ModalAnswers::Push("PosDialog", mrYes);
    ASSERT_TRUE(screen.btn_OkClick());
    // No answer is queued, because the save must stop before its question when nothing has changed
    // since the last one.
    EXPECT_FALSE(screen.btn_OkClick());
    EXPECT_EQ(ModalAnswers::AskedMessages().last(), QStringLiteral("이미 저장되었습니다."));
    EXPECT_EQ(StoredLines(), QStringList{"201305-1/1/3001/2/2/EA"});

    // Enter had moved the cursor on, so the test goes back to the first row and clicks it to count
    // it again.
    screen.VIR_TABLE.First();
    screen.GRID_STOCKCellClick();
    Key(screen, QStringLiteral("37"));
    screen.btn_Enter->click();
    ModalAnswers::Push("PosDialog", mrYes);
    ASSERT_TRUE(screen.btn_OkClick());
    // The saved report comes last in the list, so the question is the entry before it.
    EXPECT_EQ(ModalAnswers::AskedMessages().at(ModalAnswers::AskedMessages().size() - 2),
              QStringLiteral("재고조정 1건을 저장하시겠습니까?"));
    EXPECT_EQ(StoredLines(), (QStringList{"201305-1/1/3001/2/2/EA", "201305-2/1/3001/1/1/EA"}));
}

// Three ways to store nothing: no list is open, a list is open but no row differs, and a real
// difference is answered with No. The first two share a message and never reach the question.
TEST_P(FixDailyStock, NothingToStoreOrNoAnswerStoresNothing)
{
    ModalAnswers::Script script;
    TF663_FixDailyStock screen;
    EXPECT_FALSE(screen.btn_OkClick());
    OpenBread(screen);
    EXPECT_FALSE(screen.btn_OkClick());
    Key(screen, QStringLiteral("1"));
    ModalAnswers::Push("PosDialog", mrNo);
    EXPECT_FALSE(screen.btn_OkClick());
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              (QStringList{QStringLiteral("재고조정 건수가 한 건도 없읍니다."), QStringLiteral("재고조정 건수가 한 건도 없읍니다."),
                           QStringLiteral("재고조정 1건을 저장하시겠습니까?")}));
    EXPECT_EQ(screen.VIR_TABLE.RecordCount(), 7);
    EXPECT_EQ(Scalar(HeadDb(), QStringLiteral("SELECT COUNT(*) FROM F3200")).toInt(), 0);
}

TEST_P(FixDailyStock, AFailedSaveKeepsTheCountAndSaysSo)
{
    ModalAnswers::Script script;
    TF663_FixDailyStock screen;
    OpenBread(screen);
    Key(screen, QStringLiteral("5"));
    // Stopped only after the list is loaded and the count typed, so that the save is the step that
    // fails.
    StopHeadOffice();
    ModalAnswers::Push("PosDialog", mrYes);
    EXPECT_FALSE(screen.btn_OkClick());
    EXPECT_EQ(ModalAnswers::AskedMessages().last(), QStringLiteral("재고조정을 저장하지 못했습니다. 다시 시도해 주세요."));
    EXPECT_EQ(screen.VIR_TABLE.RecordCount(), 7);
    // The typed count was posted before the save failed: 40 - 5 = 35 is still on the row and can
    // be saved again.
    EXPECT_EQ(screen.VIR_TABLE.FieldByName(QStringLiteral("JOJUNG")).AsFloat(), 35.0);
    EXPECT_TRUE(Home().Log().contains(QStringLiteral("TF663_FixDailyStock.lp_save Error:")));
}

// The stand-in stores all of a document or none of it.
TEST_P(FixDailyStock, AMalformedLineStoresNoHalfDocument)
{
    // Calls the procedure directly, past the screen. A_LINES holds one line per row with item,
    // unit and quantity split by tabs. The first line is well formed and the second has a quantity
    // that is no number, so a row stored before the error would show up in the counts below.
    const TProcParams params = {Param(QStringLiteral("A_CMCD"), QStringLiteral("9999")),
                                Param(QStringLiteral("A_BUUT"), QStringLiteral("9999")),
                                Param(QStringLiteral("A_DATE"), QStringLiteral("20130502")),
                                Param(QStringLiteral("A_WORK"), QStringLiteral("KIM01")),
                                Param(QStringLiteral("A_PGID"), QStringLiteral("F663_FixDailyStock")),
                                Param(QStringLiteral("A_LINES"), QStringLiteral("3001\tEA\t2.0000\n3002\tEA\t1;DROP"))};
    EXPECT_THROW(DM->ServerProc(QStringLiteral("GP_INSERT_F3200_FixDailyStock"), params), std::exception);
    EXPECT_EQ(Scalar(HeadDb(), QStringLiteral("SELECT COUNT(*) FROM F3200")).toInt(), 0);
    EXPECT_EQ(Scalar(HeadDb(), QStringLiteral("SELECT COUNT(*) FROM F3201")).toInt(), 0);
}

TEST_P(FixDailyStock, PrintsThePatternCountSheet)
{
    ModalAnswers::Script script;
    TF663_FixDailyStock screen;
    // Without a list the print is refused with a message, before a printer is needed.
    EXPECT_FALSE(screen.BTN_PRINTClick());
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("인쇄할 데이타가 존재하지 않읍니다.")});
    screen.BTN_PURCHASE->click();
    screen.GRID_GRANDCellClick();

    Pty printer;
    ASSERT_TRUE(printer.valid());
    PortAssignment port(QStringLiteral("COM7"), printer.slave());
    TMyPrintThread thread(QStringLiteral("COM7"), 9600, true);
    // The global is pointed at a local thread object for this test, so it must be put back before
    // the function ends, or it would dangle.
    TMyPrintThread* const saved = gReceiptThread;
    gReceiptThread = &thread;
    screen.BTN_PRINT->click();
    // The hex escape ends before the letter i, which is no hex digit, so the text starts with two
    // separate bytes.
    const QByteArray cut("\x1bi\r\n");
    // Printing runs on another thread, so the test polls for up to 10 seconds, reading the
    // terminal on each try, until the closing bytes have arrived.
    EXPECT_TRUE(QTest::qWaitFor([&] { printer.readAvailable(); return printer.received().contains(cut); }, 10000));
    gReceiptThread = saved;
    thread.Stop();

    QFile golden(SourcePath("/tests/screens/backoffice/golden/stock_count_sheet.prn"));
    // With the variable set the run rewrites the expected file from the received bytes and returns
    // before any comparison.
    if (qEnvironmentVariableIsSet("KV_UPDATE_GOLDEN")) {
        ASSERT_TRUE(golden.open(QIODevice::WriteOnly));
        golden.write(printer.received());
        return;
    }
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << "KV_UPDATE_GOLDEN=1 writes it";
    EXPECT_EQ(printer.received(), golden.readAll());
    EXPECT_TRUE(LogLines().contains(QStringLiteral("TF663_FixDailyStock:인쇄")));
}

// TEST_P bodies run only through an instantiation of their suite, so the fixture has to be named
// here.
KV_DATABASE_TEST_SUITE(FixDailyStock);

} // namespace
