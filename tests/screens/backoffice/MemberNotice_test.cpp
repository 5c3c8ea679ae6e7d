// The staff notice board against the head-office stand-in: rights, posting
// to branches, replies, changes and deletions with the writer password that
// only the head office keeps, and the attachment name rule.
#include "screens/backoffice/u639_MemberNotice.h"

#include "screens/backoffice/BoardFiles.h"
#include "staff/ui/u403_keyboard.h"

#include "shell/BusinessDayTest.h"
#include "platform/ModalAnswers.h"
#include "platform/ModalResult.h"
#include "support/QStringPrinter.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest/QTest>

#include <iostream>

namespace {

// Works the notice board form with simulated mouse clicks and checks the result in the head-office
// tables F4503 (posts) and F4504 (one row per post and branch). A test first sets the user or the
// stored rows, then calls Open, picks a post with Touch or starts a new one, fills the editor and
// calls Save. Open comes after those changes because the board takes its rights and its list when
// it is shown.
class NoticeBoard : public BusinessDayTest {
protected:
    void SetUp() override
    {
        BusinessDayTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        UsePath(TPath::HeadOffice);
        // Adds two more branches, so that there are stores other than this one to choose as
        // targets.
        Exec(HeadDb(), QStringLiteral("INSERT INTO HO_STORE (STCMCD, STBUUT, StoreName) VALUES "
                                      "('9999', '0002', '이지점'), ('9999', '0003', '삼지점')"));
        gConfig.CnUserID = QStringLiteral("00000100");   // all rights in the demo
    }
    void TearDown() override
    {
        if (HasFailure())
            std::cerr << "The daily log:\n" << Home().Log().toStdString();
        // The board is a member and would otherwise live until the fixture is destroyed, after the
        // base TearDown.
        board.reset();
        BusinessDayTest::TearDown();
    }

    void Open()
    {
        board = std::make_unique<TF639_MemberNotice>();
        board->show();
    }

    void Press(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Moves the cursor to the store first, because the click handler works on the current row. The
    // board must be open.
    void Choose(const QString& store)
    {
        ASSERT_TRUE(board->VIR_TABLE.Locate(QStringLiteral("BUUT"), store));
        board->grid_JijemAllCellClick();
    }

    void Fill(const QString& title, const QString& password)
    {
        board->EDT_WRITER->setText(QStringLiteral("김매니저"));
        board->EDT_PASSWORD->setText(password);
        board->edt_Title->setText(title);
        board->Memo1->setPlainText(QStringLiteral("내용입니다"));
    }

    // Presses save with every message answered; the messages shown.
    QStringList Save()
    {
        // The script belongs to this call, so the returned list holds only the messages of this
        // one press. The list is copied out before the script is destroyed. Three answers are
        // queued as a reserve; the saves tested here show one message each.
        ModalAnswers::Script script;
        for (int i = 0; i < 3; ++i)
            ModalAnswers::Push("PosDialog", mrOk);
        Press(board->btn_SAVE);
        return ModalAnswers::AskedMessages();
    }

    // Picks a post by its title and runs the grid's mouse handler, which loads it into the editor
    // and also confirms it as read for this store. The title has to be the one now on the list, so
    // a renamed post is found only by its new title.
    void Touch(const QString& title)
    {
        ASSERT_TRUE(board->cds_F4503_s.Locate(QStringLiteral("ori_title"), title));
        board->grid_MemberNotice1MouseUp();
    }

    // Returns the value as text, so counts are compared with strings such as "2".
    QString Stored(const QString& sql) { return Scalar(HeadDb(), sql).toString(); }

    // Null until Open is called; the helpers that press, fill or choose use it without a check.
    std::unique_ptr<TF639_MemberNotice> board;
};

TEST_P(NoticeBoard, ShowsThePostsOfTheStoreWithoutPasswords)
{
    Open();
    EXPECT_TRUE(board->CanRead && board->CanWrite && board->CanDelete);
    EXPECT_EQ(board->cds_F4503_s.RecordCount(), 2);
    EXPECT_EQ(board->cds_F4503_s.FieldByName(QStringLiteral("CBTITL")).AsString(), QStringLiteral("연말 영업시간"));
    // The list does not even carry the password column, so a hash cannot reach the screen through
    // it.
    EXPECT_FALSE(board->cds_F4503_s.HasField(QStringLiteral("cbpswd")));
    Touch(QStringLiteral("연말 영업시간"));
    EXPECT_TRUE(board->chk_magam->isChecked());
    EXPECT_EQ(board->EDT_WRITER->text(), QStringLiteral("김매니저"));
    // Touching the post wrote the read mark into this store's branch row.
    EXPECT_EQ(Stored(QStringLiteral("SELECT BCCHK FROM F4504 WHERE BCNUMB = 2 AND BCBUUT = '9999'")), QStringLiteral("V"));
}

// The board is written on with the on-screen keyboard, placed below it and
// typing into the writer; it goes with the board.
TEST_P(NoticeBoard, OpensWithTheKeyboardAndClosesIt) {
  TF403_keyboard keyboard;
  TF403_keyboard *saved = F403_keyboard;
  F403_keyboard = &keyboard;
  // The guard puts the global back on every way out of the test. It is declared after the
  // keyboard, so it runs before the keyboard is destroyed, and the board closed later in TearDown
  // no longer finds the local one.
  const auto restore = qScopeGuard([&] { F403_keyboard = saved; });
  Open();
  EXPECT_TRUE(keyboard.isVisible());
  EXPECT_EQ(keyboard.pos(), QPoint(7, 486));
  EXPECT_EQ(keyboard.CurrEdit, board->EDT_WRITER);
  board->done(mrCancel);
  EXPECT_FALSE(keyboard.isVisible());
}

TEST_P(NoticeBoard, ReadOnlyStaffAreRefusedEveryWrite)
{
    gConfig.CnUserID = QStringLiteral("00000200");
    Open();
    ModalAnswers::Script script;
    // One answer for each refusal. Delete is refused before its confirmation question, so each
    // button gives just one message.
    for (int i = 0; i < 3; ++i)
        ModalAnswers::Push("PosDialog", mrOk);
    Press(board->btn_NEW);
    Press(board->btn_CHANGE);
    Press(board->BTN_DELETE);
    EXPECT_EQ(ModalAnswers::AskedMessages(), (QStringList{QStringLiteral("신규 등록  권한이 없습니다."),
                                                          QStringLiteral("수정 권한이 없습니다."),
                                                          QStringLiteral("삭제 권한이 없습니다.")}));
}

TEST_P(NoticeBoard, NoRightsAtAll)
{
    gConfig.CnUserID = QStringLiteral("00000300");
    // The script has to start before Open here, since the refusal comes up while the board is
    // opening.
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrOk);
    Open();
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("직원 게시판 사용 권한이 없습니다.")});
    // The post list is never opened for a user without rights; hiding it would not be enough.
    EXPECT_FALSE(board->cds_F4503_s.Active());
}

// One case for the target list: the company and store logged in, the branches ticked, and the
// comma-separated text expected.
struct TTargetCase {
    const char* company;
    const char* store;
    QStringList chosen;
    const char* sent;
};

// Ticked branches come first in grid order, then the own store unless it is already ticked. Store
// 0005 with 0002 and 0003 ticked gives "0002,0003,0005", while store 0002 with the same ticks
// gives "0002,0003". Company 0035 gets 0001 added at the end.
TEST_P(NoticeBoard, TheTargetListOfASave)
{
    const TTargetCase cases[] = {
        {"9999", "0005", {QStringLiteral("0002"), QStringLiteral("0003")}, "0002,0003,0005"},
        {"9999", "0005", {}, "0005"},
        {"0035", "0005", {}, "0005,0001"},
        {"9999", "0002", {QStringLiteral("0002"), QStringLiteral("0003")}, "0002,0003"},
    };
    Open();
    for (const TTargetCase& c : cases) {
        SCOPED_TRACE(c.sent);
        gConfig.CompanyCode = QLatin1String(c.company);
        gConfig.StoreCode = QLatin1String(c.store);
        QVector<QVariantList> rows;
        for (const char* store : {"0002", "0003", "0005"})
            rows.append({QString(), QLatin1String(store), QString()});
        // The branch list is emptied and refilled for each case, so that no tick is carried over
        // from the one before.
        board->VIR_TABLE.Close();
        board->VIR_TABLE.Open();
        board->VIR_TABLE.EmptyTable();
        for (const QVariantList& r : rows) {
            board->VIR_TABLE.Append();
            board->VIR_TABLE.FieldByName(QStringLiteral("BUUT")).SetAsString(r[1].toString());
            board->VIR_TABLE.FieldByName(QStringLiteral("CHK")).SetAsString(
                c.chosen.contains(r[1].toString()) ? QStringLiteral("V") : QString());
            board->VIR_TABLE.Post();
        }
        EXPECT_EQ(board->TargetList(), QLatin1String(c.sent));
    }
    // The configuration is global and outlives this test, so the codes are set back.
    gConfig.CompanyCode = QStringLiteral("9999");
    gConfig.StoreCode = QStringLiteral("9999");
}

TEST_P(NoticeBoard, PostsToChosenBranchesWithAnEightCharacterPassword)
{
    Open();
    Press(board->btn_NEW);
    EXPECT_TRUE(board->btn_SAVE->isVisible());
    Choose(QStringLiteral("0002"));
    // Nine characters is one over the limit and is refused; the same form with eight is stored.
    // Only the password is typed again, so the refusal must have kept the rest of the input.
    Fill(QStringLiteral("새 공지"), QStringLiteral("123456789"));
    EXPECT_EQ(Save(), QStringList{QStringLiteral("비밀번호가 8자리를 초과했습니다.")});
    board->EDT_PASSWORD->setText(QStringLiteral("12345678"));
    EXPECT_EQ(Save(), QStringList{QStringLiteral("정상적으로 저장되었습니다.")});
    // One branch was ticked, yet two rows are stored: the ticked 0002 and the own store.
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM F4504 WHERE BCNUMB = 3")), QStringLiteral("2"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT CBADNB FROM F4503 WHERE CBNUMB = 3")), QStringLiteral("00000100"));
    // The password is stored as an Argon2 hash and not as typed.
    EXPECT_TRUE(Stored(QStringLiteral("SELECT CBPSWD FROM F4503 WHERE CBNUMB = 3")).startsWith(QLatin1String("$argon2")));
    EXPECT_FALSE(board->btn_SAVE->isVisible());
}

TEST_P(NoticeBoard, RepliesOnlyToFirstPosts)
{
    Open();
    Touch(QStringLiteral("12월 위생 점검 안내"));
    Press(board->BTN_REPLY);
    Fill(QStringLiteral("확인했습니다"), QStringLiteral("pw"));
    EXPECT_EQ(Save(), QStringList{QStringLiteral("정상적으로 저장되었습니다.")});
    EXPECT_EQ(board->seq, TF639_MemberNotice::kReplySeq);
    // A reply shares the number of its first post and takes the next sequence: the first post is
    // 0, this reply is 1.
    EXPECT_EQ(Stored(QStringLiteral("SELECT CBSEQ FROM F4503 WHERE CBNUMB = 1 AND CBTITL = '확인했습니다'")),
              QStringLiteral("1"));
    // The entry touched now is itself a reply, so a further reply to it must be refused.
    Touch(QStringLiteral("확인했습니다"));
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrOk);
    Press(board->BTN_REPLY);
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("처음 게시글에만 답글을 올릴 수 있습니다.")});
}

TEST_P(NoticeBoard, ChangesAndDeletesWithThePasswordTheHeadOfficeChecks)
{
    Open();
    Touch(QStringLiteral("연말 영업시간"));
    Press(board->btn_CHANGE);
    board->edt_Title->setText(QStringLiteral("연말 영업시간 변경"));
    board->EDT_PASSWORD->setText(QStringLiteral("wrong"));
    // The wrong password leaves the editor in change mode with the new title, so the next save
    // only needs the right password.
    EXPECT_EQ(Save(), QStringList{QStringLiteral("비밀번호가 다릅니다.")});
    board->EDT_PASSWORD->setText(QStringLiteral("demo1234"));
    EXPECT_EQ(Save(), QStringList{QStringLiteral("정상적으로 저장되었습니다.")});
    EXPECT_EQ(Stored(QStringLiteral("SELECT CBTITL FROM F4503 WHERE CBNUMB = 2")), QStringLiteral("연말 영업시간 변경"));

    Touch(QStringLiteral("연말 영업시간 변경"));
    // Loading a post clears the password field, so it has to be typed again for the next change or
    // deletion.
    EXPECT_TRUE(board->EDT_PASSWORD->text().isEmpty());
    board->EDT_PASSWORD->setText(QStringLiteral("demo1234"));
    {
        ModalAnswers::Script script;
        ModalAnswers::Push("PosDialog", mrNo);   // declined: nothing happens
        Press(board->BTN_DELETE);
    }
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM F4503 WHERE CBNUMB = 2")), QStringLiteral("1"));
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrYes);
    ModalAnswers::Push("PosDialog", mrOk);
    Press(board->BTN_DELETE);
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              (QStringList{QStringLiteral("정말로 삭제하시겠습니까?"), QStringLiteral("정상적으로 삭제되었습니다.")}));
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM F4503 WHERE CBNUMB = 2")), QStringLiteral("0"));
    // The branch rows must go with the post, or they would point to a post that no longer exists.
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM F4504 WHERE BCNUMB = 2")), QStringLiteral("0"));
    EXPECT_EQ(board->pi_option, int(TF639_MemberNotice::moDeleted));
    EXPECT_TRUE(board->edt_Title->text().isEmpty()) << "the deleted post stays in the editor";
    EXPECT_TRUE(board->Memo1->toPlainText().isEmpty());
}

TEST_P(NoticeBoard, OnlyTheAuthorChangesOrDeletes)
{
    // Hands the post to another staff member before the board loads its list.
    Exec(HeadDb(), QStringLiteral("UPDATE F4503 SET CBADNB = '00000200' WHERE CBNUMB = 1"));
    Open();
    Touch(QStringLiteral("12월 위생 점검 안내"));
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrOk);
    ModalAnswers::Push("PosDialog", mrOk);
    Press(board->btn_CHANGE);
    // The password is the right one, so the refusal comes from the author check alone. The
    // confirmation question is not asked either.
    board->EDT_PASSWORD->setText(QStringLiteral("demo1234"));
    Press(board->BTN_DELETE);
    EXPECT_EQ(ModalAnswers::AskedMessages(), (QStringList{QStringLiteral("글쓴이 본인만 수정할 수 있읍니다."),
                                                          QStringLiteral("글쓴이 본인만 삭제할 수 있읍니다.")}));
}

// Deleting a first post takes the author's own replies along; a reply of
// other staff stays, with its branches.
TEST_P(NoticeBoard, DeletingAFirstPostKeepsTheRepliesOfOtherStaff)
{
    // Adds two replies to post 1, the first by the logged-in user and the second by someone else,
    // each with a branch row. Their stored password is just 'x', so the author's reply is removed
    // without its own password matching the typed one.
    for (const auto& [seq, staff] : {std::pair{1, "00000100"}, std::pair{2, "00000200"}}) {
        Exec(HeadDb(), QStringLiteral("INSERT INTO F4503 (CBCMCD, CBNUMB, CBSEQ, CBBUUT, CBADNB, CBTITL, CBCONT, CBWRER, "
                                      "CBPSWD, CBGUBN, CBROUTE, CBDATE, CBWORK, CBPGID) VALUES ('9999', 1, %1, '9999', "
                                      "'%2', '답글 %1', '내용', '직원', 'x', '1', '', '20261216', '%2', 'F639')")
                                  .arg(seq)
                                  .arg(QLatin1String(staff)));
        Exec(HeadDb(), QStringLiteral("INSERT INTO F4504 (BCCMCD, BCNUMB, BCSEQ, BCBUUT, BCCHK) VALUES "
                                      "('9999', 1, %1, '9999', '')")
                                  .arg(seq));
    }
    Open();
    Touch(QStringLiteral("12월 위생 점검 안내"));
    board->EDT_PASSWORD->setText(QStringLiteral("demo1234"));
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrYes);
    ModalAnswers::Push("PosDialog", mrOk);
    Press(board->BTN_DELETE);
    EXPECT_EQ(ModalAnswers::AskedMessages().last(), QStringLiteral("정상적으로 삭제되었습니다."));
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM F4503 WHERE CBNUMB = 1 AND CBSEQ IN (0, 1)")),
              QStringLiteral("0"))
        << "the first post and its author's reply go";
    // A single row is left under this number, so its author shows which reply survived.
    EXPECT_EQ(Stored(QStringLiteral("SELECT CBADNB FROM F4503 WHERE CBNUMB = 1")), QStringLiteral("00000200"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM F4504 WHERE BCNUMB = 1 AND BCSEQ = 2")), QStringLiteral("1"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM F4504 WHERE BCNUMB = 1 AND BCSEQ <> 2")), QStringLiteral("0"));
}

// A change of a post keeps the branches' read confirmations.
TEST_P(NoticeBoard, AChangeKeepsTheBranchesReadConfirmations)
{
    Open();
    Touch(QStringLiteral("연말 영업시간"));   // this store confirms reading it
    const QString confirmed = QStringLiteral("SELECT BCCHK FROM F4504 WHERE BCNUMB = 2 AND BCBUUT = '9999'");
    ASSERT_EQ(Stored(confirmed), QStringLiteral("V"));
    // The time is kept for comparison, because deleting and rebuilding the branch rows during a
    // change would lose it along with the mark.
    const QString when = Stored(QStringLiteral("SELECT BCCNDT FROM F4504 WHERE BCNUMB = 2 AND BCBUUT = '9999'"));
    ASSERT_FALSE(when.isEmpty());
    Press(board->btn_CHANGE);
    board->edt_Title->setText(QStringLiteral("연말 영업시간 (수정)"));
    board->EDT_PASSWORD->setText(QStringLiteral("demo1234"));
    EXPECT_EQ(Save(), QStringList{QStringLiteral("정상적으로 저장되었습니다.")});
    EXPECT_EQ(Stored(QStringLiteral("SELECT CBTITL FROM F4503 WHERE CBNUMB = 2")), QStringLiteral("연말 영업시간 (수정)"));
    EXPECT_EQ(Stored(confirmed), QStringLiteral("V"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT BCCNDT FROM F4504 WHERE BCNUMB = 2 AND BCBUUT = '9999'")), when);
    // Guards against the change adding a second branch row for the same store.
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM F4504 WHERE BCNUMB = 2 AND BCBUUT = '9999'")),
              QStringLiteral("1"));
}

// A plain TEST, since the name rule is a free function that needs neither the board nor a
// database.
TEST(NoticeBoardAttachment, AcceptsOnePlainFileName)
{
    for (const char* good : {"menu.pdf", "12월 공지.html", "price.xlsx"})
        EXPECT_TRUE(IsPlainFileName(QString::fromUtf8(good))) << good;
    // Refused are the empty name, both kinds of slash, the parent folder, a colon, a query and
    // percent escapes. Inner spaces, Korean letters and a normal extension are accepted above.
    for (const char* bad : {"", "../secret", "a/b.pdf", "https:x", "..", "a\\b", "x?y=1", "%2e%2e"})
        EXPECT_FALSE(IsPlainFileName(QString::fromUtf8(bad))) << bad;
}

KV_DATABASE_TEST_SUITE(NoticeBoard);

}  // namespace
