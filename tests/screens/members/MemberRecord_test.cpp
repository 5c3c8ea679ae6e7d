// The member record page: registering a member with family rows, the
// duplicate check, the input aids, the address search.
#include "MemberDeskFixture.h"

#include "screens/members/MemberInputs.h"
#include "screens/members/u635_SearchAddr.h"

#include <QComboBox>
#include <QRadioButton>
#include <QtTest/QTest>

namespace {

// Drives the record page the way staff do: StartNew opens an empty form, the test types into its
// fields, and Save presses the same button again to store it. Results are then read from the head
// office by SQL or by opening the desk once more.
class MemberRecordTest : public MemberDeskTest {
protected:
    void StartNew()
    {
        Open();
        Page(TF626_Member::pgCustInfo);
        ModalAnswers::Script script;
        // The button has two meanings: outside an edit it starts a new member, and during one,
        // also an edit begun with btn_EditCust, it saves.
        Click(desk->btn_NewCust);
        ASSERT_TRUE(desk->Editing());
    }

    // Fills one family row completely. Sex index 1 is stored as F, calendar index 0 as S and the
    // date as 20100304, which the registration test reads back.
    void Family(int row, const QString& relation, const QString& name, const QString& phone)
    {
        desk->cbx_Relt[row]->setCurrentText(relation);
        desk->edt_FaName[row]->setText(name);
        desk->cbx_FaSex[row]->setCurrentIndex(1);
        desk->cbx_Lunar[row]->setCurrentIndex(0);
        desk->dtp_FaBirth[row]->setDate(QDate(2010, 3, 4));
        desk->edt_FaPhone[row]->setText(phone);
    }

    // Saves, answering Yes; the messages shown.
    QStringList Save()
    {
        // The script belongs to this call, so the returned list holds the messages of this save
        // alone. One Yes is queued for the save question; a message beyond it is still listed, as
        // the failed family store shows.
        ModalAnswers::Script script;
        ModalAnswers::Push("PosDialog", mrYes);
        Click(desk->btn_NewCust);
        return ModalAnswers::AskedMessages();
    }

    // Asks the head office whichever path is in use, so a test on the local path has to query
    // PathDb instead.
    QString Head(const QString& sql) { return Scalar(HeadDb(), sql).toString(); }
};

TEST_P(MemberRecordTest, RegistersAMemberWithTwoFamilyRowsAndShowsThemAgain)
{
    StartNew();
    desk->edt_CustName->setText(QStringLiteral("이구름"));
    desk->edt_Mobile->setText(QStringLiteral("01098765432"));
    // Dashes are put in while the text is set, without leaving the field: 01098765432 becomes
    // 010-9876-5432, and the two-digit area code below gives 02-1234-5678.
    EXPECT_EQ(desk->edt_Mobile->text(), QStringLiteral("010-9876-5432"));
    desk->edt_Teli->setText(QStringLiteral("0212345678"));
    EXPECT_EQ(desk->edt_Teli->text(), QStringLiteral("02-1234-5678"));
    // The raw swipe stays in the field until Return, which cuts it down to the card number between
    // the semicolon and the equals sign.
    desk->edt_Card->setText(QStringLiteral(";1234567890123456=2512101?"));
    QTest::keyClick(desk->edt_Card, Qt::Key_Return);
    EXPECT_EQ(desk->edt_Card->text(), QStringLiteral("1234567890123456"));
    // Month and day are typed without a leading zero; they are padded when stored, so 1988, 7 and
    // 9 become 19880709.
    desk->edt_Birth_YYYY->setText(QStringLiteral("1988"));
    desk->edt_Birth_MM->setText(QStringLiteral("7"));
    desk->edt_Birth_DD->setText(QStringLiteral("9"));
    Family(0, QStringLiteral("자녀"), QStringLiteral("이하나"), QStringLiteral("01011112222"));
    Family(1, QStringLiteral("모"), QStringLiteral("최둘"), QStringLiteral("0311234567"));
    EXPECT_EQ(desk->edt_FaPhone[0]->text(), QStringLiteral("010-1111-2222"));

    // The save question alone: a family store that failed would have added a second message.
    EXPECT_EQ(Save(), QStringList{QStringLiteral("편집중인 내용을 저장하시겠습니까?")});
    EXPECT_FALSE(desk->Editing());
    // The fixture's 00000077, inserted directly, does not push the new number up to 78.
    EXPECT_EQ(BillMember(), QStringLiteral("00000002"));   // after the demo member
    // Joining the columns with || also proves that none of them is NULL, since one NULL would turn
    // the whole result NULL.
    EXPECT_EQ(Head("SELECT ABNAME || '/' || ABMOBI || '/' || ABTEL1 || '/' || ABCARD || '/' || ABBIDT FROM F0100 "
                   "WHERE ABADNB = '00000002'"),
              QStringLiteral("이구름/010-9876-5432/02-1234-5678/1234567890123456/19880709"));
    EXPECT_EQ(Head("SELECT COUNT(*) FROM F0110 WHERE AFADNB = '00000002'").toInt(), 2);
    EXPECT_EQ(Head("SELECT AFRELA || '/' || AFSUNG || '/' || AFSEX || '/' || AFBIDT || '/' || AFYMGU1 || '/' || AFMOBI "
                   "|| '/' || AFPGID FROM F0110 WHERE AFADNB = '00000002' AND AFSEQ = 1"),
              QStringLiteral("자녀/이하나/F/20100304/S/010-1111-2222/F626_Member"));
    // After the save the desk holds the sequence number under which each row was stored: 1 for row
    // 0 and 2 for row 1.
    EXPECT_EQ(desk->iaSeq[0], 1);
    EXPECT_EQ(desk->iaSeq[1], 2);

    // A second save replaces the rows instead of adding them again.
    {
        ModalAnswers::Script script;
        Click(desk->btn_EditCust);
    }
    // One changed name is enough to tell a replaced row from an untouched one, while the count of
    // two shows that nothing was added.
    desk->edt_FaName[1]->setText(QStringLiteral("최셋"));
    Save();
    EXPECT_EQ(Head("SELECT COUNT(*) FROM F0110 WHERE AFADNB = '00000002'").toInt(), 2);
    EXPECT_EQ(Head("SELECT AFSUNG FROM F0110 WHERE AFADNB = '00000002' AND AFSEQ = 2"), QStringLiteral("최셋"));

    // Opened again: the bill's member with the family.
    Close();
    // The bill still holds the new member, as Close does not clear it, so the desk finds the
    // record again without a search.
    Open();
    EXPECT_EQ(BillMember(), QStringLiteral("00000002"));
    Page(TF626_Member::pgCustInfo);
    EXPECT_EQ(desk->edt_CustName->text(), QStringLiteral("이구름"));
    EXPECT_EQ(desk->edt_FaName[0]->text(), QStringLiteral("이하나"));
    EXPECT_EQ(desk->cbx_Relt[0]->currentText(), QStringLiteral("자녀"));
    EXPECT_EQ(desk->edt_FaPhone[0]->text(), QStringLiteral("010-1111-2222"));
    EXPECT_EQ(desk->dtp_FaBirth[0]->date(), QDate(2010, 3, 4));
    EXPECT_EQ(desk->edt_FaName[1]->text(), QStringLiteral("최셋"));
    // The third row has nothing stored and has to come up blank, with no leftover from the form.
    EXPECT_EQ(desk->edt_FaName[2]->text(), QString());
    // Name and card number went through typing, saving and reloading, and neither may have reached
    // the log.
    EXPECT_FALSE(Home().Log().contains(QStringLiteral("이구름")));
    EXPECT_FALSE(Home().Log().contains(QStringLiteral("1234567890123456")));
}

// A new member's form offers no sex as chosen: saved untouched, none is
// stored and none shows again; the member takes the first grade, dated.
// Choosing 남자 stores "M".
TEST_P(MemberRecordTest, ANewMemberHasNoSexChosenAndTakesTheFirstGrade)
{
    StartNew();
    EXPECT_FALSE(desk->rb_Man->isChecked());
    EXPECT_FALSE(desk->rb_Woman->isChecked());
    desk->edt_CustName->setText(QStringLiteral("이구름"));
    Save();
    // ABSEX is wrapped in COALESCE because a NULL would otherwise swallow the grade and date
    // beside it. The result /001/8 reads as no sex, grade 001 and a grade date eight characters
    // long.
    EXPECT_EQ(Head("SELECT COALESCE(ABSEX, '') || '/' || ABGRAD || '/' || LENGTH(ABGADT) FROM F0100 "
                   "WHERE ABADNB = '00000002'"),
              QStringLiteral("/001/8"));
    Close();
    Open();
    Page(TF626_Member::pgCustInfo);
    // Checked again on a form filled from the stored row, where an empty sex must not turn into
    // one of the two choices.
    EXPECT_FALSE(desk->rb_Man->isChecked());
    EXPECT_FALSE(desk->rb_Woman->isChecked());

    {
        ModalAnswers::Script script;
        Click(desk->btn_EditCust);
    }
    // Choosing a sex later, in an edit of the stored member, has to replace the empty value.
    desk->rb_Man->setChecked(true);
    Save();
    EXPECT_EQ(Head("SELECT ABSEX FROM F0100 WHERE ABADNB = '00000002'"), QStringLiteral("M"));
}

// Sex, calendar and birth date nobody chose are stored empty and shown blank,
// also after the row is read back and saved again.
TEST_P(MemberRecordTest, BlankFamilyFieldsAreStoredEmptyAndShownBlank)
{
    StartNew();
    desk->edt_CustName->setText(QStringLiteral("한빈칸"));
    desk->edt_Mobile->setText(QStringLiteral("01055556666"));
    // Relation and name are enough for the row to be stored; the other family fields stay as the
    // new form offered them.
    desk->cbx_Relt[0]->setCurrentText(QStringLiteral("부"));
    desk->edt_FaName[0]->setText(QStringLiteral("한아빠"));
    Save();
    // Counts the row only while sex, calendar and birth date are all NULL. The same query runs
    // after both saves, so a default slipping in on the way through the form would bring it to 0.
    const QString blank = QStringLiteral("SELECT COUNT(*) FROM F0110 WHERE AFADNB = '00000002' AND AFSUNG = '한아빠' "
                                         "AND AFSEX IS NULL AND AFYMGU1 IS NULL AND AFBIDT IS NULL");
    EXPECT_EQ(Head(blank).toInt(), 1);

    Close();
    Open();
    Page(TF626_Member::pgCustInfo);
    ASSERT_EQ(desk->edt_FaName[0]->text(), QStringLiteral("한아빠"));
    // Index -1 is a combo box with nothing selected, which differs from showing its first entry.
    EXPECT_EQ(desk->cbx_FaSex[0]->currentIndex(), -1);
    EXPECT_EQ(desk->cbx_Lunar[0]->currentIndex(), -1);
    // A date edit holds some date even when it looks empty, so the blank is judged by the shown
    // text; trimming allows for a blank made of spaces.
    EXPECT_EQ(desk->dtp_FaBirth[0]->text().trimmed(), QString());
    {
        ModalAnswers::Script script;
        Click(desk->btn_EditCust);
    }
    // Changes a field other than the three blanks, so that the row is saved again with them as
    // they were read back.
    desk->edt_FaPhone[0]->setText(QStringLiteral("01077778888"));
    Save();
    EXPECT_EQ(Head(blank).toInt(), 1);
    // Counts without conditions, which rules out a second copy of the row that the narrower query
    // would not see.
    EXPECT_EQ(Head("SELECT COUNT(*) FROM F0110 WHERE AFADNB = '00000002'").toInt(), 1);
}

// An emptied name removes a stored row; an untouched empty row sends nothing.
TEST_P(MemberRecordTest, EmptiedFamilyNameRemovesTheRow)
{
    // The rows go straight into the head office's table, before the member is attached and the
    // page loads them.
    Exec(HeadDb(), QStringLiteral("INSERT INTO F0110 (AFCMCD, AFBUUT, AFADNB, AFSEQ, AFSUNG) VALUES "
                                  "('9999', '9999', '00000077', 1, '박하나'), ('9999', '9999', '00000077', 2, '박둘')"));
    Open();
    Attach(QStringLiteral("00000077"));
    Page(TF626_Member::pgCustInfo);
    EXPECT_EQ(desk->edt_FaName[1]->text(), QStringLiteral("박둘"));
    {
        ModalAnswers::Script script;
        Click(desk->btn_EditCust);
    }
    // Clearing the name is the whole deletion: the save drops the stored row.
    desk->edt_FaName[0]->clear();
    Save();
    EXPECT_EQ(Head("SELECT COUNT(*) FROM F0110 WHERE AFADNB = '00000077'").toInt(), 1);
    // After the save the remaining member has moved up, so the row on screen no longer matches its
    // place before the deletion.
    EXPECT_EQ(desk->edt_FaName[0]->text(), QStringLiteral("박둘"));
}

// The family lives at the head office: a failed store is told, the record stays.
TEST_P(MemberRecordTest, AFailedFamilyStoreIsTold)
{
    // On the local path the member is stored locally and the family at the head office, so one
    // save can succeed in one half and fail in the other.
    UsePath(TPath::Local);
    StartNew();
    desk->edt_CustName->setText(QStringLiteral("정바람"));
    Family(0, QStringLiteral("부"), QStringLiteral("정하나"), QString());
    // Stopped after the form is open and before the save, so that the family store is the step
    // that meets the missing connection.
    StopHeadOffice();
    const QStringList asked = Save();
    // The first message is the save question and the second the failure; checking the size first
    // keeps asked[1] within the list.
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[1].startsWith(QStringLiteral("고객정보는 저장되었으나 가족정보를 저장하지 못했습니다.")));
    // The member was stored all the same and is on the bill, under a local number that starts with
    // L.
    EXPECT_EQ(BillMember(), QStringLiteral("L0000001"));
    // Accepts the error either as a log line of its own or as part of a longer one.
    EXPECT_TRUE(LogLines().contains(QStringLiteral("TF626_Member.StoreFamilyInfo Error.")) ||
                Home().Log().contains(QStringLiteral("TF626_Member.StoreFamilyInfo Error.")));
}

TEST_P(MemberRecordTest, ADuplicateBarcodeIsRefusedAndTheInputKept)
{
    for (TPath path : {TPath::HeadOffice, TPath::Local}) {
        SCOPED_TRACE(PathName(path));
        UsePath(path);
        StartNew();
        desk->edt_CustName->setText(QStringLiteral("홍중복"));
        // The barcode of the fixture's member, which both databases hold, so the check has to
        // refuse it on either path.
        desk->edt_BarCode->setText(QStringLiteral("7700000000001"));
        ModalAnswers::Script script;
        // Two answers in the order of the dialogs: Yes to saving, then OK to the refusal.
        ModalAnswers::Push("PosDialog", mrYes);
        ModalAnswers::Push("PosDialog", mrOk);
        Click(desk->btn_NewCust);
        EXPECT_EQ(ModalAnswers::AskedMessages().value(1), QStringLiteral("고객이 존재 합니다. 다시 확인 바랍니다..!"));
        EXPECT_TRUE(desk->Editing());
        EXPECT_EQ(desk->edt_CustName->text(), QStringLiteral("홍중복"));
        // Looked up by the new name, so the count shows that the refused record was not written in
        // the store in use.
        EXPECT_EQ(Scalar(PathDb(path), QStringLiteral("SELECT COUNT(*) FROM F0100 WHERE ABNAME = '홍중복'")).toInt(), 0);
        // The refused input is still being edited, so closing asks whether to give it up. Yes ends
        // the edit, and the next round's StartNew can begin a new member on the same desk.
        ModalAnswers::Push("PosDialog", mrYes);
        desk->TavroTrnBtn3Click();
    }
}

TEST_P(MemberRecordTest, AddressSearchFillsPostCodeAndAddress)
{
    StartNew();
    {
        // A search window of its own, outside the desk, for the two cases with nothing to find; it
        // is gone before the desk opens one.
        TF635_SearchAddr search;
        ModalAnswers::Script script;
        ModalAnswers::Push("PosDialog", mrOk);
        search.Search();   // no word: asked for one, nothing called
        EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("검색명을 넣어주세요")});
        search.grid_AddresslistMouseUp();   // before any search: nothing
        EXPECT_EQ(search.edt_Address1->text(), QString());
    }
    // Neither the empty search nor the touch on an empty list may have logged an error.
    EXPECT_TRUE(LogLines().filter(QStringLiteral("Error")).isEmpty());
    ModalAnswers::Script script;
    // The answer carries a function that acts as staff inside the search window, which the desk
    // opens itself and the test cannot reach otherwise. It has to be queued before AddressSearch
    // is called.
    ModalAnswers::Push("TF635_SearchAddr", mrOk, [](QObject* w) {
        auto* search = static_cast<TF635_SearchAddr*>(w);
        // A percent sign is a wildcard in an SQL LIKE. Passed on unescaped it would match the two
        // rows that the plain word finds below, so zero rows shows that it was taken literally.
        search->edt_Addresssearch->setText(QStringLiteral("별빛%"));
        search->Search();
        EXPECT_EQ(search->cds_F0001_s.RecordCount(), 0);   // matched as text, not as a pattern
        search->edt_Addresssearch->setText(QStringLiteral("별빛"));
        search->Search();
        ASSERT_EQ(search->cds_F0001_s.RecordCount(), 2);
        // Takes the address of the current row, after which the detail typed into edt_Address2
        // completes it.
        search->grid_AddresslistMouseUp();
        search->edt_Address2->setText(QStringLiteral("3층"));
    });
    desk->AddressSearch();
    EXPECT_EQ(desk->edt_ZipCode->text(), QStringLiteral("123-458"));
    // The chosen address and the typed detail are joined with one space.
    EXPECT_EQ(desk->edt_Address->text(), QStringLiteral("서울특별시 가람구 별빛동 3층"));
    desk->edt_CustName->setText(QStringLiteral("주소인"));
    // The script declared above is still in force and answers the save question, so this save does
    // not go through the Save helper.
    ModalAnswers::Push("PosDialog", mrYes);
    Click(desk->btn_NewCust);
    // The form shows 123-458, while the table holds the six digits without the dash.
    EXPECT_EQ(Head("SELECT ABZIP FROM F0100 WHERE ABNAME = '주소인'"), QStringLiteral("123458"));
}

// Plain functions with no desk and no database, hence TEST without the fixture.
TEST(MemberInputs, SwipesPostCodesAndCodes)
{
    EXPECT_EQ(CardFromSwipe(QStringLiteral(";1234567890123456=2512101?")), QStringLiteral("1234567890123456"));
    // A swipe framed by question marks is cut to its digits just like one with a semicolon and an
    // equals sign.
    EXPECT_EQ(CardFromSwipe(QStringLiteral("?9410123412341234?")), QStringLiteral("9410123412341234"));
    EXPECT_EQ(CardFromSwipe(QStringLiteral(";123;")), QStringLiteral(";123;"));   // five or fewer: as typed
    EXPECT_EQ(ZipShown(QStringLiteral("123456")), QStringLiteral("123-456"));
    // An empty post code stays empty instead of being shown as a lone dash.
    EXPECT_EQ(ZipShown(QString()), QString());
    EXPECT_EQ(ZipStored(QStringLiteral("123-456")), QStringLiteral("123456"));
    // Code to index and back gives the same code, so a stored carrier survives being shown and
    // saved.
    EXPECT_EQ(CarrierCode(CarrierIndex(QStringLiteral("6"))), QStringLiteral("6"));
    // An unknown code still gives a valid index, that of the entry 모름, so it can be used on the
    // list of names directly.
    EXPECT_EQ(CarrierNames()[CarrierIndex(QStringLiteral("x"))], QStringLiteral("모름"));
    // Index -1, a combo box with no selection, is stored as an empty code.
    EXPECT_EQ(CarrierCode(-1), QString());
    EXPECT_EQ(PhoneKindCode(PhoneKindIndex(QStringLiteral("U"))), QStringLiteral("U"));
    // An unknown kind does not come back as it was: it falls to B.
    EXPECT_EQ(PhoneKindCode(PhoneKindIndex(QStringLiteral("?"))), QStringLiteral("B"));
    // Dates are split with dashes or without, and the month keeps its leading zero.
    EXPECT_EQ(DateParts(QStringLiteral("1990-03-15")).month, QStringLiteral("03"));
    EXPECT_EQ(DateParts(QStringLiteral("19900315")).day, QStringLiteral("15"));
    // Text that is no date gives empty parts.
    EXPECT_EQ(DateParts(QStringLiteral("x")).year, QString());
}

KV_DATABASE_TEST_SUITE(MemberRecordTest);

} // namespace
