// The member desk's other member commands on the head office and on the
// local database: the grade screen, the coupon re-issue, paying the bill,
// the points command's guards and the member-barcode messages.
#include "MemberDeskFixture.h"

#include "records/ManualPoints.h"
#include "screens/members/PrepayBill.h"
#include "screens/members/u628_CustClass.h"
#include "screens/members/u630_Coupon.h"
#include "screens/sale/dialogs/u627_Prepay.h"

#include "controls/TavroTrnBtn.h"
#include "staff/ui/u403_keyboard.h"

#include <QComboBox>
#include <QScopeGuard>
#include <QDateEdit>

namespace {

// Presses the member desk's real handlers and checks the messages shown, the bill in memory and
// the rows stored. The grade and coupon screens are mostly built directly after AttachMember; the
// other commands go through the desk, with Open and Attach before the press. Answers to modal
// windows are pushed into a live ModalAnswers::Script in the order the windows will appear,
// because a press does not return until they are answered. Rows the desk or a screen loads must be
// written before the member is attached. The PrepayBill test alone needs no fixture and works on a
// table in memory.
const QString kMember = QStringLiteral("00000077");

class MemberCommandsTest : public MemberDeskTest {
protected:
    void SetUp() override
    {
        MemberDeskTest::SetUp();
        // After a skip or a fatal failure in the base there may be nothing to work on, so the rest
        // is left out.
        if (IsSkipped() || HasFatalFailure())
            return;
        // With CbPoint on, the point commands ask for a login first;
        // CouponReissueAsksThePointRight switches it on for that purpose.
        gConfig.CbPoint = false;
        gConfig.CbSettle = false;
        gConfig.PmsKAUG = true;   // right 5
        gConfig.PmsSAUG = true;   // right 7
        gConfig.PmsGAUG = true;   // right 8
    }

    // Replaces the grade list at both stores with the first count names, coded 001, 002 and so on.
    // There are five names, so count may not be above 5.
    void Grades(int count)
    {
        static const char* const names[] = {"일반", "실버", "골드", "VIP", "VVIP"};
        for (QSqlDatabase db : {HeadDb(), LocalDb()}) {
            Exec(db, QStringLiteral("DELETE FROM F0011 WHERE CDGUCD = '16'"));
            for (int i = 0; i < count; ++i)
                Exec(db, QStringLiteral("INSERT INTO F0011 (CDCMCD, CDGUCD, CDSSCD, CDNAME, CDUSFL) VALUES ('9999', '16', ?, ?, 0)"),
                     {QStringLiteral("00%1").arg(i + 1), QString::fromUtf8(names[i])});
        }
    }

    // Puts the member on the bill without the desk, for the tests that build a screen themselves.
    void AttachMember(TPath path)
    {
        UsePath(path);
        ASSERT_TRUE(DM->FindCustomer(kMember, 3));
        ASSERT_TRUE(DM->SelectCustomer(kMember));
    }

    // A pattern of the store in the pattern list and at both stores.
    void Pattern(int seq, const QString& text, int days, const QString& owner)
    {
        TVirtualTable& p = DM->vtb_PtnM;
        // The coupon screen filters this table, so the filter is taken off before a row is added.
        p.SetFiltered(false);
        p.Append();
        p.FieldByName(QStringLiteral("DPSEQ")).SetAsInteger(seq);
        p.FieldByName(QStringLiteral("DPBIGO")).SetAsString(text);
        p.FieldByName(QStringLiteral("DPLIDT")).SetAsInteger(days);
        p.FieldByName(QStringLiteral("DPADNB")).SetAsString(owner);
        p.Post();
        for (QSqlDatabase db : {HeadDb(), LocalDb()})
            Exec(db, QStringLiteral("INSERT INTO F0250 (DPCMCD, DPBUUT, DPSEQ, DPBIGO, DPDCRT, DPDAMT, DPLIDT, DPADNB) "
                                    "VALUES ('9999', '9999', ?, ?, 15, 0, ?, ?)"),
                 {seq, text, days, owner});
    }
};

struct GradeCase {
    int grades;
    std::vector<int> pressed;   // button numbers, 1-based
    // Tested through its first character, so it may be empty but not null.
    const char* stored;         // empty: refused
};

TEST_P(MemberCommandsTest, GradeButtonsAndTheStoredGrade)
{
    // With four grades the fifth button is blank and pressing it chooses nothing. Pressing 2 and
    // then 5 stores 005, so the last press counts. The third case is a single valid press.
    const GradeCase cases[] = {{4, {5}, ""}, {5, {2, 5}, "005"}, {4, {3}, "003"}};
    for (TPath path : {TPath::HeadOffice, TPath::Local}) {
        for (const GradeCase& c : cases) {
            SCOPED_TRACE(std::string(PathName(path)) + " " + std::to_string(c.grades) + " grades");
            Grades(c.grades);
            // The case before may have left 005 or 003, and the screen has to open on the first
            // grade again.
            for (QSqlDatabase db : {HeadDb(), LocalDb()})
                Exec(db, QStringLiteral("UPDATE F0100 SET ABGRAD = '001' WHERE ABADNB = '00000077'"));
            AttachMember(path);
            TF628_CustClass grade;
            ASSERT_TRUE(grade.FormShow());
            EXPECT_EQ(grade.edt_Customer->text(), QStringLiteral("박바다"));
            EXPECT_EQ(grade.edt_Level->text(), QStringLiteral("일반"));
            // The last grade has a caption and the button after it has none, so the captions end
            // exactly where the list does.
            EXPECT_EQ(grade.Customerlevel[c.grades - 1]->Caption().isEmpty(), false);
            if (c.grades < 10)
                EXPECT_TRUE(grade.Customerlevel[c.grades]->Caption().isEmpty());
            for (int n : c.pressed)
                grade.btn_CustomerlevelClick(grade.Customerlevel[n - 1]);
            ModalAnswers::Script script;
            // One answer serves either outcome: the question before storing, or the notice that no
            // grade is chosen.
            ModalAnswers::Push(QStringLiteral("PosDialog"), mrYes);
            grade.btn_AccountsClick();
            const QString stored = Scalar(PathDb(path), QStringLiteral("SELECT ABGRAD FROM F0100 WHERE ABADNB = '00000077'")).toString();
            if (*c.stored) {
                EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("고객님의 등급을 수정 하시겠습니까?")});
                EXPECT_EQ(stored, QString::fromLatin1(c.stored));
                EXPECT_EQ(grade.result(), mrOk);
            } else {
                EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("등급을 선택해 주세요")});
                // The refused press leaves the stored grade at the 001 set above.
                EXPECT_EQ(stored, QStringLiteral("001"));
            }
        }
    }
}

TEST_P(MemberCommandsTest, CouponReissueSendsTheChosenPattern)
{
    // The clock is fixed because the first day of a coupon's validity is taken from it.
    Home().clock.time = QDateTime(QDate(2024, 1, 15), QTime(10, 0));
    Pattern(7, QStringLiteral("생일 쿠폰"), 30, QString());
    Pattern(8, QStringLiteral("가을 쿠폰"), 10, QString());
    // This pattern belongs to a member other than the one on the bill, so two of the three
    // patterns remain in the list.
    Pattern(9, QStringLiteral("회원 전용"), 5, QStringLiteral("90000001"));
    for (TPath path : {TPath::HeadOffice, TPath::Local}) {
        SCOPED_TRACE(PathName(path));
        for (QSqlDatabase db : {HeadDb(), LocalDb()}) {
            // Two reasons under group 57, so index 1 of the combo box stands for code 002.
            Exec(db, QStringLiteral("DELETE FROM F0011 WHERE CDGUCD = '57'"));
            Exec(db, QStringLiteral("INSERT INTO F0011 (CDCMCD, CDGUCD, CDSSCD, CDNAME, CDUSFL) VALUES "
                                    "('9999', '57', '001', '생일 축하', 0), ('9999', '57', '002', '불만 보상', 0)"));
        }
        AttachMember(path);
        {
            // The screen lives in a block of its own, so it is destroyed before the table's filter
            // is checked below.
            TF630_Coupon coupon;
            ASSERT_TRUE(coupon.FormShow());
            EXPECT_EQ(coupon.combo_Customerinformation->currentText(), QStringLiteral("박바다"));
            EXPECT_EQ(DM->vtb_PtnM.RecordCount(), 2);   // the member's own pattern is hidden
            EXPECT_EQ(coupon.combo_Sayu->count(), 2);
            ModalAnswers::Script script;
            // Edit5 holds the number of the chosen pattern. It has to agree with the row the list
            // stands on before anything has been clicked.
            EXPECT_EQ(coupon.Edit5->text(), DM->vtb_PtnM.FieldByName(QStringLiteral("DPSEQ")).AsString())
                << "the pattern shown chosen is chosen";
            DM->vtb_PtnM.First();
            // Moving the table's cursor does not choose a pattern; the mouse release does, and it
            // takes the row the cursor is on.
            coupon.grid_BalhengMouseUp();   // 생일 쿠폰
            coupon.Issue(coupon.btn_Me5);   // no reason
            EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("사유를 선택해 주세요")});
            DM->vtb_PtnM.Last();            // the list moved; the chosen pattern stays
            coupon.combo_Sayu->setCurrentIndex(1);
            // Sets two coupons for the next issue.
            coupon.Count(coupon.btn_Me2);
            // Five days before the clock's date, so the stored rows can show that TIDATE follows
            // this edit while the validity follows the clock.
            coupon.BDATE->setDate(QDate(2024, 1, 10));
            ModalAnswers::Push(QStringLiteral("PosDialog"), mrYes);
            // The first answer confirms the issue; the second closes the notice that reports it.
            ModalAnswers::Push(QStringLiteral("PosDialog"), mrCancel);
            coupon.Issue(coupon.btn_Me5);
            // The count falls back to 1 after an issue, which is why the second row below has 1
            // and not 2.
            EXPECT_EQ(coupon.edt_Mesu->text(), QStringLiteral("1"));
            // a second issue keeps the reason code
            coupon.SDATE->setDate(QDate(2024, 1, 20));
            ModalAnswers::Push(QStringLiteral("PosDialog"), mrYes);
            ModalAnswers::Push(QStringLiteral("PosDialog"), mrCancel);
            // Issued with btn_Me1, the row takes the date of SDATE: TIEDFL is 1 and TIMEDATE
            // 20240120. The issue with btn_Me5 leaves them at 0 and empty.
            coupon.Issue(coupon.btn_Me1);
            EXPECT_EQ(ModalAnswers::AskedMessages().last(), QStringLiteral("쿠폰이 재발행 되었습니다"));
        }
        EXPECT_FALSE(DM->vtb_PtnM.Filtered());   // the window took its filter with it
        QSqlQuery q(PathDb(path));
        // Ordering by TISEQ returns the rows in the order of the two issues; COALESCE gives the
        // row without a TIMEDATE an empty string.
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT TIDATE, TIHPSQ, TIRESA, TIMESU, TISTDT, TIEDDT, TIEDFL, "
                                          "COALESCE(TIMEDATE, ''), TIBIGO, TIDCRT FROM F4400 "
                                          "WHERE TIADNB = '00000077' ORDER BY TISEQ")));
        QStringList rows;
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < 10; ++i)
                row << q.value(i).toString();
            rows << row.join(u'|');
        }
        // Both rows carry pattern 7 although the cursor had moved to the last row. Its 30 days
        // from 15 January end on 14 February, and its 15 arrives in TIDCRT.
        EXPECT_EQ(rows, (QStringList{QStringLiteral("20240110|7|002|2|20240115|20240214|0||생일 쿠폰|15"),
                                     QStringLiteral("20240110|7|002|1|20240115|20240214|1|20240120|생일 쿠폰|15")}));
        Exec(PathDb(path), QStringLiteral("DELETE FROM F4400"));
    }
}

// The family of the member is offered beside the member, offline too.
TEST_P(MemberCommandsTest, CouponReissueOffersTheFamilyOnBothPaths)
{
    // The rows go in with AFSEQ 2 before 1, so the expected list proves that the family is sorted
    // by AFSEQ and not by insertion. The member comes first.
    for (QSqlDatabase db : {HeadDb(), LocalDb()})
        Exec(db, QStringLiteral("INSERT INTO F0110 (AFCMCD, AFBUUT, AFADNB, AFSEQ, AFSUNG) VALUES "
                                "('9999', '9999', ?, 2, '박하늘'), ('9999', '9999', ?, 1, '박구름')"),
             {kMember, kMember});
    for (TPath path : {TPath::HeadOffice, TPath::Local}) {
        SCOPED_TRACE(PathName(path));
        AttachMember(path);
        TF630_Coupon coupon;
        ASSERT_TRUE(coupon.FormShow());
        QStringList offered;
        for (int i = 0; i < coupon.combo_Customerinformation->count(); ++i)
            offered << coupon.combo_Customerinformation->itemText(i);
        EXPECT_EQ(offered, (QStringList{QStringLiteral("박바다"), QStringLiteral("박구름"), QStringLiteral("박하늘")}));
    }
}

TEST_P(MemberCommandsTest, PayingNeedsItemsAndPointsNeedASavedRecord)
{
    Open();
    Attach(kMember);
    ModalAnswers::Script script;
    // btn_Spmmc_Click serves several buttons and decides by the one passed in: TavroImgBtn4 pays,
    // TavroImgBtn2 opens the points, TavroImgBtn1 takes a prepayment, TavroImgBtn8 and
    // TavroImgBtn17 send the barcode.
    desk->btn_Spmmc_Click(desk->TavroImgBtn4);
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("결제할 내역이 없습니다. 메뉴를 골라주세요.")});
    // A payment that goes through would close the desk; the refused one leaves it open.
    EXPECT_TRUE(desk->isVisible());

    Page(TF626_Member::pgCustInfo);
    Click(desk->btn_EditCust);   // 수정: the record is being edited
    desk->btn_Spmmc_Click(desk->TavroImgBtn2);
    EXPECT_EQ(ModalAnswers::AskedMessages().last(), QStringLiteral("고객정보를 저장후 포인트를 추가해주시기 바랍니다."));
    // The message alone is not enough: the points screen must not have been opened after it.
    EXPECT_FALSE(ModalAnswers::AskedWindows().contains(QStringLiteral("TF629_ProcessPoint")));
}

TEST_P(MemberCommandsTest, CouponReissueAsksThePointRight)
{
    Open();
    Attach(kMember);
    // Switched on after the member is attached, so the login is asked for by the coupon button and
    // by nothing before it.
    gConfig.CbPoint = true;
    ModalAnswers::Script script;
    desk->TavroTrnBtn1Click(desk->TavroTrnBtn1);   // the login is not given
    EXPECT_TRUE(ModalAnswers::AskedMessages().contains(QStringLiteral("로그인 해주세요.")));
    EXPECT_FALSE(ModalAnswers::AskedWindows().contains(QStringLiteral("TF630_Coupon")));
}

// The re-issue screen opens without the keyboard beside it; the desk gets
// its keyboard back after it.
TEST_P(MemberCommandsTest, CouponReissuePutsTheKeyboardAwayWhileItShows) {
  TF403_keyboard keyboard;
  TF403_keyboard *saved = F403_keyboard;
  F403_keyboard = &keyboard;
  // Declared after the keyboard, so it runs before the keyboard is destroyed and the global never
  // points at a dead object.
  const auto restore = qScopeGuard([&] { F403_keyboard = saved; });
  Open();
  Attach(kMember);
  // Fatal, because a keyboard that was hidden from the start would make the check inside the
  // callback meaningless.
  ASSERT_TRUE(keyboard.isVisible());
  gConfig.CbPoint = false;
  ModalAnswers::Script script;
  // Starts as true, so the test cannot pass on a callback that never ran.
  bool keyboardBeside = true;
  // Visibility is read while the coupon window is up, since the desk shows the keyboard again
  // before the press returns.
  ModalAnswers::Push(QStringLiteral("TF630_Coupon"), mrCancel,
                     [&](QObject *) { keyboardBeside = keyboard.isVisible(); });
  desk->TavroTrnBtn1Click(desk->TavroTrnBtn1);
  ASSERT_TRUE(
      ModalAnswers::AskedWindows().contains(QStringLiteral("TF630_Coupon")));
  EXPECT_FALSE(keyboardBeside);
  EXPECT_TRUE(keyboard.isVisible());
}

TEST_P(MemberCommandsTest, APrepaymentMakesAPrepaymentBill)
{
    Open();
    Attach(kMember);
    // One empty detail row is enough to count as a chosen menu item.
    DM->vtb_DTL.Append();
    DM->vtb_DTL.Post();
    ModalAnswers::Script script;
    desk->btn_Spmmc_Click(desk->TavroImgBtn1);
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              QStringList{QStringLiteral("선수금은 메뉴가 선택되지 않은 상태에서 사용 가능합니다.")});
    EXPECT_FALSE(ModalAnswers::AskedWindows().contains(QStringLiteral("TF627_Prepay")));
    // With the row gone, the same button goes on to the prepayment window.
    DM->vtb_DTL.Delete();

    ModalAnswers::Push(QStringLiteral("TF627_Prepay"), mrOk, [](QObject* w) {
        auto* prepay = static_cast<TF627_Prepay*>(w);
        // The thousands separator is part of the test: the text has to be read as 10000.
        prepay->edt_Amount->setText(QStringLiteral("10,000"));
        prepay->piPreOption = 2;
    });
    desk->btn_Spmmc_Click(desk->TavroImgBtn1);
    // The desk closes with result 8 and hands on the option chosen in the prepayment window.
    EXPECT_EQ(desk->result(), 8);
    EXPECT_EQ(desk->piSstOption, 2);
    const auto bill = [](const char* f) { return DM->vtb_MST.FieldByName(QString::fromLatin1(f)); };
    // 10000 / 1.1 = 9090.9, cut to 9090, and the tax is the remaining 910, so the two parts add up
    // to the amount paid.
    EXPECT_EQ(bill("TTAMT").AsCurrency(), Currency(9090));
    EXPECT_EQ(bill("VTAMT").AsCurrency(), Currency(910));
    EXPECT_EQ(bill("SALETYPE").AsString(), QStringLiteral("002"));
    EXPECT_EQ(bill("BILL_AMT").AsCurrency(), Currency(10000)) << "the header's recalculation keeps the amount to pay";
    // Posting the header once more makes it recalculate. The bill has no items to add up, and the
    // amount to pay must still be 10000.
    DM->vtb_MST.Edit();
    DM->vtb_MST.Post();
    EXPECT_EQ(bill("BILL_AMT").AsCurrency(), Currency(10000));
}

// The message requests the head office recorded, as
// "member|mobile|sender|barcode|kind|waiting".
QStringList MessageRequests(QSqlDatabase db)
{
    QSqlQuery q(db);
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT MRADNB, MRTOHP, MRFROMHP, MRBAR, MRMSGTYPE, MRSTAT FROM HO_MMS_REQUEST "
                                      "ORDER BY MRSEQ")));
    QStringList rows;
    while (q.next())
        rows << QStringLiteral("%1|%2|%3|%4|%5|%6")
                    .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                         q.value(4).toString())
                    .arg(q.value(5).toInt());
    return rows;
}

// A number generated for a member without a barcode, sent, then re-sent for
// 100 points: each press records one request to the member's stored mobile
// from the company's sender number.
TEST_P(MemberCommandsTest, BarcodeMessagesAreRecordedForTheMembersStoredMobile)
{
    // Set before the member is attached so that the desk loads it. The 50 points are too few for
    // the re-send tried further down.
    Exec(HeadDb(), QStringLiteral("UPDATE F0100 SET ABBAR = NULL, ABPJAN = 50 WHERE ABADNB = '00000077'"));
    Open();
    Attach(kMember);
    Page(TF626_Member::pgCustInfo);
    ASSERT_TRUE(desk->edt_BarCode->text().isEmpty());
    desk->barNo = QStringLiteral("2");   // as 수정 leaves them for a member without a barcode
    desk->adnbNo = kMember;
    Click(desk->MakeNo_btn);
    // The generated number ends with the member number 00000077.
    EXPECT_EQ(desk->edt_BarCode->text(), QStringLiteral("8999900000077"));
    EXPECT_EQ(BillMember(), kMember);
    // sendcheck is 1 while a generated barcode waits to be sent and goes to 0 once it has been.
    EXPECT_EQ(desk->sendcheck, 1);
    EXPECT_FALSE(desk->TavroImgBtn8->isHidden()) << "the send button";
    // This choice is what puts the U into the recorded request.
    desk->cp_ComboBox2->setCurrentIndex(1);   // 스마트폰

    // A mobile of nine digits is refused; nothing is recorded.
    ModalAnswers::Script script;
    desk->edt_Mobile->setText(QStringLiteral("010-123-456"));
    ModalAnswers::Push(QStringLiteral("PosDialog"), mrYes);
    // Two windows are expected: the question whether to send, then the refusal.
    ModalAnswers::Push(QStringLiteral("PosDialog"), mrOk);
    desk->btn_Spmmc_Click(desk->TavroImgBtn8);
    EXPECT_EQ(ModalAnswers::AskedMessages().last(), QStringLiteral("핸드폰 번호를 확인해주세요."));
    EXPECT_TRUE(MessageRequests(HeadDb()).isEmpty());

    // Sent: the stored mobile, not the edit's text, and the sender number.
    desk->edt_Mobile->setText(QStringLiteral("010-9999-0000"));
    ModalAnswers::Push(QStringLiteral("PosDialog"), mrYes);
    desk->btn_Spmmc_Click(desk->TavroImgBtn8);
    EXPECT_EQ(MessageRequests(HeadDb()),
              QStringList{QStringLiteral("00000077|010-1234-5678|02-0000-9999|8999900000077|U|0")});
    EXPECT_EQ(desk->sendcheck, 0);
    EXPECT_TRUE(desk->TavroImgBtn8->isHidden());
    EXPECT_FALSE(desk->TavroImgBtn17->isHidden()) << "the re-send button";

    // A re-send below 100 points is refused.
    ModalAnswers::Push(QStringLiteral("PosDialog"), mrYes);
    ModalAnswers::Push(QStringLiteral("PosDialog"), mrYes);   // the first request still waits
    // Three windows in turn: the warning that points are charged, the question because an earlier
    // request still waits, and the refusal at 50 points.
    ModalAnswers::Push(QStringLiteral("PosDialog"), mrOk);
    desk->btn_Spmmc_Click(desk->TavroImgBtn17);
    EXPECT_EQ(ModalAnswers::AskedMessages().last(), QStringLiteral("포인트가 100점 이상일 때만 재전송할 수 있습니다."));
    EXPECT_EQ(MessageRequests(HeadDb()).size(), 1);

    // With 300 points: re-sent, 100 points charged.
    Exec(HeadDb(), QStringLiteral("UPDATE F0100 SET ABPJAN = 300 WHERE ABADNB = '00000077'"));
    // The balance was changed behind the desk's back, so the member is found and selected again to
    // bring the 300 into memory.
    ASSERT_TRUE(DM->FindCustomer(kMember, 3));
    ASSERT_TRUE(DM->SelectCustomer(kMember));
    ModalAnswers::Push(QStringLiteral("PosDialog"), mrYes);
    ModalAnswers::Push(QStringLiteral("PosDialog"), mrYes);
    desk->btn_Spmmc_Click(desk->TavroImgBtn17);
    // Only the last two messages are compared, as the script still holds those of the earlier
    // presses.
    EXPECT_EQ(ModalAnswers::AskedMessages().mid(ModalAnswers::AskedMessages().size() - 2),
              (QStringList{QStringLiteral("고객바코드를 전송하시겠습니까?\r전송시 고객포인트가 차감됩니다"),
                           QStringLiteral("전요청건을 발송처리중입니다.\r고객바코드를 전송하시겠습니까?")}));
    EXPECT_EQ(MessageRequests(HeadDb()).size(), 2);
    EXPECT_EQ(MessageRequests(HeadDb()).value(1), QStringLiteral("00000077|010-1234-5678|02-0000-9999|8999900000077|U|0"));
    // 300 - 100 = 200, with the charge recorded as -100 in the history. The refused re-send left
    // no row there, as the query would otherwise not be certain of this one.
    EXPECT_EQ(Scalar(HeadDb(), QStringLiteral("SELECT ABPJAN FROM F0100 WHERE ABADNB = '00000077'")).toInt(), 200);
    EXPECT_EQ(Scalar(HeadDb(), QStringLiteral("SELECT TINPOI FROM F4400 WHERE TIADNB = '00000077'")).toInt(), -100);
    EXPECT_EQ(desk->lb_CustPoint->text(), QStringLiteral("200"));
    EXPECT_TRUE(ModalAnswers::Missing().isEmpty()) << ModalAnswers::Missing().join('\n').toStdString();
}

TEST(PrepayBill, DepositAndRefund)
{
    TVirtualTable mst;
    // The fields have to be added before Open.
    for (const char* name : {"FL_NO", "TBL_NO"})
        mst.AddField(QString::fromLatin1(name), TFieldType::Integer);
    for (const char* name : {"SLAMT", "TTAMT", "VTAMT", "RCVAMT2", "BILL_AMT", "PREPAY"})
        mst.AddField(QString::fromLatin1(name), TFieldType::Currency);
    mst.AddField(QStringLiteral("SALETYPE"), TFieldType::String, 3);
    mst.Open();
    mst.Append();
    // The prepaid balance before the call; it has to be posted for PrepayBill to start from it.
    mst.FieldByName(QStringLiteral("PREPAY")).SetAsCurrency(Currency(25000));
    mst.Post();
    // Option 2 is a deposit: 25000 + 10000 = 35000, sale type 002. The last argument ends up in
    // TBL_NO.
    PrepayBill(mst, 2, Currency(10000), 99);
    EXPECT_EQ(mst.FieldByName(QStringLiteral("TTAMT")).AsCurrency(), Currency(9090));
    EXPECT_EQ(mst.FieldByName(QStringLiteral("VTAMT")).AsCurrency(), Currency(910));
    EXPECT_EQ(mst.FieldByName(QStringLiteral("PREPAY")).AsCurrency(), Currency(35000));
    EXPECT_EQ(mst.FieldByName(QStringLiteral("SALETYPE")).AsString(), QStringLiteral("002"));
    EXPECT_EQ(mst.FieldByName(QStringLiteral("TBL_NO")).AsInteger(), 99);
    // Option 1 is a refund: 35000 - 35000 = 0, sale type 017. The bill's amount stays positive, so
    // the sale type is what tells the direction.
    PrepayBill(mst, 1, Currency(35000), 99);
    EXPECT_EQ(mst.FieldByName(QStringLiteral("PREPAY")).AsCurrency(), Currency());
    EXPECT_EQ(mst.FieldByName(QStringLiteral("SALETYPE")).AsString(), QStringLiteral("017"));
    EXPECT_EQ(mst.FieldByName(QStringLiteral("BILL_AMT")).AsCurrency(), Currency(35000));
}

// A barcode generated while editing and not sent yet is offered for sending
// at the save (the chain whose company code asks it); No saves without it.
TEST_P(MemberCommandsTest, SavingAGeneratedBarcodeNotSentAsksToSendIt)
{
    // Without a stored barcode the desk lets one be generated.
    Exec(HeadDb(), QStringLiteral("UPDATE F0100 SET ABBAR = NULL WHERE ABADNB = '00000077'"));
    Open();
    Attach(kMember);
    Page(TF626_Member::pgCustInfo);
    ModalAnswers::Script script;
    Click(desk->btn_EditCust);
    ASSERT_TRUE(desk->Editing());
    Click(desk->MakeNo_btn);
    ASSERT_EQ(desk->sendcheck, 1);
    const QString company = gConfig.CompanyCode;
    const auto restore = qScopeGuard([&] { gConfig.CompanyCode = company; });
    // Changed only now, after the member has been loaded and the barcode generated under the
    // terminal's own company. The guard above puts the old code back even if an assertion leaves
    // the test early.
    gConfig.CompanyCode = QStringLiteral("0035");
    ModalAnswers::Push(QStringLiteral("PosDialog"), mrYes);   // save?
    ModalAnswers::Push(QStringLiteral("PosDialog"), mrNo);    // send the barcode?
    // While a record is being edited this button saves it.
    Click(desk->btn_NewCust);   // 저장
    EXPECT_TRUE(ModalAnswers::AskedMessages().contains(QStringLiteral("고객바코드 전송을 하지 않았습니다.\r전송 하시겠습니까?")))
        << ModalAnswers::AskedMessages().join(u'|').toStdString();
    EXPECT_TRUE(MessageRequests(HeadDb()).isEmpty()) << "No sends nothing";
    // Still 1, so declining does not mark the barcode as sent.
    EXPECT_EQ(desk->sendcheck, 1);
}

// An existing member of the chain that sends barcodes by message: loading
// the record asks the head office for the barcode's message state (which
// shows the send or the re-send button); another chain's record asks
// nothing. The stand-in answers only the terminal's own company, so the ask
// is seen here by its refusal in the log.
TEST_P(MemberCommandsTest,
       AMembersRecordOfTheMessageChainAsksItsBarcodesMessageState) {
  // The barcode is already stored, so the desk has something to ask about when it loads the
  // record.
  Exec(HeadDb(), QStringLiteral("UPDATE F0100 SET ABBAR = '8999900000077' "
                                "WHERE ABADNB = '00000077'"));
  Open();
  Attach(kMember);
  // Emptied after attaching, so a match can only come from loading the page.
  ClearLog();
  Page(TF626_Member::pgCustInfo);
  ASSERT_EQ(desk->edt_BarCode->text(), QStringLiteral("8999900000077"));
  const QString asked =
      QStringLiteral("TF626_Member.TavroImgBtnMouseUp Error:");
  EXPECT_FALSE(Home().Log().contains(asked)) << "no message chain, no ask";

  const QString company = gConfig.CompanyCode;
  const auto restore = qScopeGuard([&] { gConfig.CompanyCode = company; });
  gConfig.CompanyCode = QStringLiteral("0035");
  // The page is left and entered again because the record is loaded on entering it, this time
  // under the other company code.
  Page(TF626_Member::pgFind);
  Page(TF626_Member::pgCustInfo);
  EXPECT_TRUE(Home().Log().contains(asked)) << Home().Log().toStdString();
}

// Covers the TEST_P cases only; the plain PrepayBill test runs without it.
KV_DATABASE_TEST_SUITE(MemberCommandsTest);

} // namespace
