// The cheque list: its span on opening, an empty list until the search, the
// search on the path the terminal works on with the text matched as typed,
// registration numbers masked, the selected row's colours, Esc in the search
// field, paging, and the keyboard's enter not closing the window.
#include "screens/closing/u634_CheckList.h"

#include "shell/BusinessDayTest.h"
#include "platform/ModalAnswers.h"
#include "platform/ModalResult.h"
#include "platform/uKV_Common.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

namespace {

// Cheques are written straight into the database of a path, then the list window is opened,
// searched and read back by name. Cheque() fills the table, Show() opens the window and Names()
// walks its dataset after a press on the search button. The window works with the global CM, which
// SetUp() creates and TearDown() removes once the window is gone. Cases start on the local path
// and switch to the head office where they need it.
class ChequeList : public BusinessDayTest {
protected:
    void SetUp() override
    {
        BusinessDayTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        UsePath(TPath::Local);
        cm_ = std::make_unique<TCM>(gsHomeDir);
        // CM is a plain pointer to the object that cm_ owns, so the two have to be set and cleared
        // together.
        CM = cm_.get();
    }
    void TearDown() override
    {
        // The window goes first, while CM is still valid. CM is then cleared before its object is
        // freed, so it does not point to freed memory.
        dlg.reset();
        CM = nullptr;
        cm_.reset();
        BusinessDayTest::TearDown();
    }

    // The values are bound in column order, which differs from the parameter order: number goes to
    // CNSUNB before name goes to CNISEO, and date is used twice. The registration number is the
    // same for every cheque.
    void Cheque(TPath path, int seq, const QString& date, const QString& name, const QString& number, int amount,
                const QString& terminal = QStringLiteral("99"))
    {
        Exec(PathDb(path),
             QStringLiteral("INSERT INTO F4200 (CNCMCD, CNBUUT, CNPOID, CNSEQ, CNFLAG, CNDATE, CNAMT, CNSUNB, CNISEO, "
                            "CNJUMI, CNTEL, CNMEDATE, CNMENUMB) VALUES ('9999', '9999', ?, ?, 1, ?, ?, ?, ?, "
                            "'8001011234567', '010-1234-5678', ?, 0)"),
             {terminal, seq, date, amount, number, name, date});
    }
    void Show()
    {
        // The new window is built before the old one is released, so on a second call both exist
        // for a moment.
        dlg = std::make_unique<TF634_CheckList>();
        dlg->show();
    }
    void Press(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    QStringList Names()
    {
        QStringList names;
        // The walk leaves the dataset at its end, so a case has to call First() before it reads
        // single fields.
        for (dlg->asp_F4200.First(); !dlg->asp_F4200.Eof(); dlg->asp_F4200.Next())
            names << dlg->asp_F4200.FieldByName(QStringLiteral("CNISEO")).AsString();
        return names;
    }

    std::unique_ptr<TF634_CheckList> dlg;
    std::unique_ptr<TCM> cm_;
};

TEST_P(ChequeList, OpensOnTheLastDayAndStaysEmptyUntilTheSearch)
{
    // Stored before the window opens, so the empty list below shows that opening does not read,
    // not that there was nothing to find.
    Cheque(TPath::Local, 1, DayText(), QStringLiteral("홍길동"), QStringLiteral("12345678"), 100000);
    Show();
    const QString minute = QStringLiteral("yyyy-MM-dd hh:mm");
    // The span ends at the test clock's time and starts exactly one day earlier. The comparison
    // stops at minutes.
    EXPECT_EQ(dlg->date_Search2->dateTime().toString(minute), QStringLiteral("2013-05-02 10:20"));
    EXPECT_EQ(dlg->date_Search1->dateTime().toString(minute), QStringLiteral("2013-05-01 10:20"));
    EXPECT_FALSE(dlg->asp_F4200.Active());
    EXPECT_EQ(dlg->grid_Checksayounglist->Columns().Count(), 7);
    Press(dlg->btn_Down);   // nothing to page before the search
    EXPECT_FALSE(dlg->asp_F4200.Active());
    Press(dlg->btn_Checksearch);
    EXPECT_EQ(Names(), QStringList{QStringLiteral("홍길동")});
    EXPECT_TRUE(Home().Log().contains(QStringLiteral("TF634_CheckList:")));
}

TEST_P(ChequeList, SearchesThePathsChequesOfTheSpanWithRegistrationNumbersMasked)
{
    for (TPath path : {TPath::HeadOffice, TPath::Local}) {
        SCOPED_TRACE(PathName(path));
        UsePath(path);
        const QString yesterday = Day().addDays(-1).toString(QStringLiteral("yyyyMMdd"));
        Cheque(path, 1, yesterday, QStringLiteral("홍길동"), QStringLiteral("11110000"), 100000);
        Cheque(path, 2, DayText(), QStringLiteral("김영희"), QStringLiteral("22220000"), 500000);
        // Two cheques must stay out of the result: this one is five days old and outside the span,
        // and the next belongs to terminal 01. The two that remain come newest first.
        Cheque(path, 3, Day().addDays(-5).toString(QStringLiteral("yyyyMMdd")), QStringLiteral("오래됨"),
               QStringLiteral("33330000"), 100000);
        Cheque(path, 4, DayText(), QStringLiteral("다른 단말기"), QStringLiteral("44440000"), 100000, QStringLiteral("01"));
        Show();
        Press(dlg->btn_Checksearch);
        EXPECT_EQ(Names(), (QStringList{QStringLiteral("김영희"), QStringLiteral("홍길동")}));
        dlg->asp_F4200.First();
        // The first six of the thirteen digits stay readable and the other seven become asterisks.
        EXPECT_EQ(dlg->asp_F4200.FieldByName(QStringLiteral("CNJUMI")).AsString(), QStringLiteral("800101*******"));
        EXPECT_EQ(dlg->asp_F4200.FieldByName(QStringLiteral("CNAMT")).AsString(), QStringLiteral("500,000"));
        // The text is also looked for in the cheque number: 1111 is part of 11110000 and of no
        // other number stored here.
        dlg->edt_Checksayoungsearch->setText(QStringLiteral("1111"));
        Press(dlg->btn_Checksearch);
        EXPECT_EQ(Names(), QStringList{QStringLiteral("홍길동")});
        // Empties the table again, so the cheques of this pass cannot turn up in a later one.
        Exec(PathDb(path), QStringLiteral("DELETE FROM F4200"));
    }
}

TEST_P(ChequeList, TheSearchTextIsMatchedAsTypedNotAsAPattern)
{
    Cheque(TPath::Local, 1, DayText(), QStringLiteral("A_B"), QStringLiteral("1"), 100000);
    Cheque(TPath::Local, 2, DayText(), QStringLiteral("AxB"), QStringLiteral("2"), 100000);
    Cheque(TPath::Local, 3, DayText(), QStringLiteral("50%"), QStringLiteral("3"), 100000);
    Show();
    // As SQL patterns, "_" and "%" would each match all three names; taken literally, each finds
    // one. "A" finds two, with the later sequence number first because the dates are equal. The
    // text with quotes finds nothing, so it is handled as plain text and does not widen the
    // condition.
    const std::pair<const char*, QStringList> cases[] = {
        {"_", {QStringLiteral("A_B")}},
        {"%", {QStringLiteral("50%")}},
        {"A", {QStringLiteral("AxB"), QStringLiteral("A_B")}},
        {"' OR '1'='1", {}},
        {"\\", {}}};
    for (const auto& [text, names] : cases) {
        dlg->edt_Checksayoungsearch->setText(QString::fromUtf8(text));
        Press(dlg->btn_Checksearch);
        EXPECT_EQ(Names(), names) << text;
    }
}

TEST_P(ChequeList, AFailingSearchIsToldAndLogged)
{
    UsePath(TPath::HeadOffice);
    Show();
    // The window is opened while the head office still answers, so the failure belongs to the
    // search.
    StopHeadOffice();
    ModalAnswers::Script script;
    ModalAnswers::Push(QStringLiteral("PosDialog"), mrCancel);
    Press(dlg->btn_Checksearch);
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("수표 사용 내역을 읽지 못했습니다.")});
    EXPECT_TRUE(Home().Log().contains(QStringLiteral("TF634_CheckList.Search Error:")));
}

TEST_P(ChequeList, EscEmptiesTheSearchAndEnterDoesNotClose)
{
    Show();
    dlg->edt_Checksayoungsearch->setText(QStringLiteral("홍"));
    // Esc normally closes a Qt dialog. In the search field it clears the text instead, and the
    // window stays open without starting a search.
    QTest::keyClick(dlg->edt_Checksayoungsearch, Qt::Key_Escape);
    EXPECT_EQ(dlg->edt_Checksayoungsearch->text(), QString());
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(dlg->asp_F4200.Active());
    QTest::keyClick(dlg->edt_Checksayoungsearch, Qt::Key_Return);
    // An accepting result, as the Enter key would give, must not close the window. The close
    // button below still does.
    dlg->done(mrOk);
    EXPECT_TRUE(dlg->isVisible());
    Press(dlg->btnClose);
    EXPECT_FALSE(dlg->isVisible());
}

TEST_P(ChequeList, SelectedRowsShowInOrangeWithBlackTextAndPageByTen)
{
    // Twenty-five rows leave room for a full page step: from record 1 down to 11, and back up to
    // 1.
    for (int seq = 1; seq <= 25; ++seq)
        Cheque(TPath::Local, seq, DayText(), QStringLiteral("이서인%1").arg(seq), QString::number(seq), 100000);
    Show();
    EXPECT_EQ(dlg->grid_Checksayounglist->ColorSelectedCell(), 1746682);
    EXPECT_EQ(dlg->grid_Checksayounglist->ColorSelectedFont(), clBlack);
    Press(dlg->btn_Checksearch);
    // The search leaves the first row current, which is the starting point for the paging below.
    ASSERT_EQ(dlg->asp_F4200.RecNo(), 1);
    Press(dlg->btn_Down);
    EXPECT_EQ(dlg->asp_F4200.RecNo(), 11);
    Press(dlg->btn_Up);
    EXPECT_EQ(dlg->asp_F4200.RecNo(), 1);
}

KV_DATABASE_TEST_SUITE(ChequeList);

} // namespace
