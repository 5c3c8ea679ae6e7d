// The manual points screen and its result dialog on the head office and on
// the local database: adding and taking by reason and by receipt, the balance
// the store computes, the refusals, the conversions and the size limits.
#include "MemberDeskFixture.h"

#include "records/ManualPoints.h"
#include "screens/members/u629_PointCat1.h"
#include "screens/members/u629_ProcessPoint.h"

#include <QComboBox>
#include <QPlainTextEdit>

namespace {

// Drives the points screen through its pad and buttons, then reads the balance, the points history
// and the receipt back from the database with plain SQL. OpenPoints loads the member and shows the
// screen for one path, Type enters digits, and btn_PointClick adds or takes. Answers to the result
// dialog are queued in a ModalAnswers::Script before the click, since the click runs the dialog to
// its end before it returns. The two tests that loop over both paths put the balance of 1200 back
// at both stores after a pass, so the second path starts alike.
const QString kMember = QStringLiteral("00000077");
// The digits match the row AddReceipt writes: date 20130502, then 99, then number 31 padded to six
// places.
const QString kReceipt = QStringLiteral("2013050299000031");

class ManualPointsTest : public MemberDeskTest {
protected:
    void SetUp() override
    {
        MemberDeskTest::SetUp();
        // A return inside the base SetUp leaves only that function, so a skip or a fatal failure
        // has to be tested again before the databases are touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        gConfig.CbPoint = false;
        gConfig.PmsSAUG = true;   // right 7
        gConfig.SharePoint = false;
        gConfig.PtMode = u'0';
        // Both stores start at 1200, so a balance expected by a test does not depend on the path
        // it opens.
        for (QSqlDatabase db : {HeadDb(), LocalDb()})
            Exec(db, QStringLiteral("UPDATE F0100 SET ABPJAN = 1200 WHERE ABADNB = '00000077'"));
    }

    void TearDown() override
    {
        // The screen goes first, while the fixture it was opened on still stands.
        points.reset();
        MemberDeskTest::TearDown();
    }

    // The screen on the bill of the test member, as its openers show it.
    void OpenPoints(TPath path)
    {
        UsePath(path);
        ASSERT_TRUE(DM->FindCustomer(kMember, 3));
        ASSERT_TRUE(DM->SelectCustomer(kMember));
        // The new screen replaces the one of an earlier pass, so a looping test never works on the
        // screen of the other path.
        points = std::make_unique<TF629_ProcessPoint>();
        points->FormShow();
    }

    // Types on the pad into an edit as staff do.
    void Type(QLineEdit* edit, const QString& digits)
    {
        // The pad writes into the current edit, so the target is set before any digit is pressed.
        points->MakeCurrent(edit);
        // With the old text selected, the first digit replaces it instead of being appended to it.
        edit->selectAll();
        // digitValue is the index of the pad button, so only the digits 0 to 9 may be passed; it
        // is -1 for a decimal point.
        for (QChar c : digits)
            points->PadDigit(points->digits[c.digitValue()]);
    }

    qint64 Balance(TPath path)
    {
        // Read from the store of the given path and not from the screen, so a figure that was
        // shown but not saved is noticed.
        return Scalar(PathDb(path), QStringLiteral("SELECT ABPJAN FROM F0100 WHERE ABADNB = '00000077'")).toLongLong();
    }

    // Passing QString() as the member makes a receipt nobody has been credited for yet. The date,
    // number and barcode are fixed, so the row must be deleted before the same receipt is added
    // again.
    void AddReceipt(TPath path, const QString& member, int receiptPoints)
    {
        Exec(PathDb(path),
             QStringLiteral("INSERT INTO F4100 (SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB, SHTIME, SHYBAR, SHAMT, SHADNB, SHJPOI) "
                            "VALUES ('9999', '9999', '99', '20130502', 31, '101500', ?, 8000, ?, ?)"),
             {kReceipt, member, receiptPoints});
    }

    // Null until OpenPoints has run.
    std::unique_ptr<TF629_ProcessPoint> points;
};

TEST_P(ManualPointsTest, AddAndTakeByReasonChangeTheStoredBalance)
{
    for (TPath path : {TPath::HeadOffice, TPath::Local}) {
        SCOPED_TRACE(PathName(path));
        OpenPoints(path);
        EXPECT_EQ(points->edt_Customerpoint->text(), QStringLiteral("박바다"));
        EXPECT_EQ(points->edt_Pointremainder->text(), QStringLiteral("1200"));
        EXPECT_EQ(points->lab_WonPointSave->text(), QStringLiteral("5"));

        Type(points->edt_Jem, QStringLiteral("500"));
        points->cbxBigo->setCurrentIndex(4);   // 고객불만해소
        ModalAnswers::Script script;
        QStringList shown;
        // The callback runs while the dialog is up, the only time its labels can be read; they are
        // copied to shown and compared after the click.
        ModalAnswers::Push(QStringLiteral("TF629_PointCat1"), mrOk, [&](QObject* w) {
            auto* d = static_cast<TF629_PointCat1*>(w);
            shown << d->lab_alram1->text() << d->lab_alram2->text() << d->lab_alram3->text();
        });
        points->btn_PointClick(points->btn_Pointup);
        // Member, balance before and balance after: 1200 + 500 = 1700.
        EXPECT_EQ(shown, (QStringList{QStringLiteral("박바다"), QStringLiteral("1200"), QStringLiteral("1700")}));
        EXPECT_EQ(Balance(path), 1700);
        // "계 속": the next lookup shows the stored balance, the entry is empty
        EXPECT_EQ(points->edt_Pointremainder->text(), QStringLiteral("1700"));
        EXPECT_TRUE(points->edt_Jem->text().isEmpty());
        EXPECT_EQ(points->memo_Pointprco->toPlainText(), QStringLiteral("박바다님의 포인트가 500 증가하였습니다"));
        // The history row is joined into one string, so reason, points, TIHATY and TISUNG are
        // checked by a single comparison.
        EXPECT_EQ(Scalar(PathDb(path), QStringLiteral("SELECT TIBIGO || '/' || CAST(TINPOI AS VARCHAR(10)) || '/' || TIHATY "
                                                      "|| '/' || TISUNG FROM F4400 WHERE TIADNB = '00000077'")),
                  QStringLiteral("고객불만해소/500/002/KIM01"));
        if (path == TPath::HeadOffice)
            EXPECT_EQ(Balance(TPath::Local), 1700);   // the local copy follows

        // taking one point more than the balance is refused, the whole balance is not
        Type(points->edt_Jem, QStringLiteral("1701"));
        points->btn_PointClick(points->btn_Pointdown);
        EXPECT_EQ(ModalAnswers::AskedMessages().last(), QStringLiteral("잔여포인트가 0 이하는 될 수 없습니다!"));
        Type(points->edt_Jem, QStringLiteral("1700"));
        // mrCancel is the answer that closes the screen, where mrOk above kept it open for a
        // further entry. The dialog announces 1700 - 1700 = 0.
        ModalAnswers::Push(QStringLiteral("TF629_PointCat1"), mrCancel, [&](QObject* w) {
            auto* d = static_cast<TF629_PointCat1*>(w);
            EXPECT_EQ(d->lab_alram3->text(), QStringLiteral("0"));
        });
        points->btn_PointClick(points->btn_Pointdown);
        EXPECT_EQ(Balance(path), 0);
        EXPECT_EQ(points->result(), mrCancel);   // "확 인" closed the screen
        // A taking is stored as negative points, so MIN picks -1700 over the 500 of the earlier
        // adding.
        EXPECT_EQ(Scalar(PathDb(path), QStringLiteral("SELECT MIN(TINPOI) FROM F4400 WHERE TIADNB = '00000077'")).toInt(),
                  -1700);
        // The refusal of 1701 came up without a queued answer, so PosDialog entries are accepted
        // here. Any other window without an answer fails the test.
        for (const QString& missing : ModalAnswers::Missing())
            EXPECT_TRUE(missing.startsWith(QStringLiteral("PosDialog"))) << missing.toStdString();
        // The history is emptied and both balances are set back, because the head office pass has
        // changed the local copy too and the local pass expects 1200 on opening.
        Exec(PathDb(path), QStringLiteral("DELETE FROM F4400"));
        for (QSqlDatabase db : {HeadDb(), LocalDb()})
            Exec(db, QStringLiteral("UPDATE F0100 SET ABPJAN = 1200 WHERE ABADNB = '00000077'"));
    }
}

TEST_P(ManualPointsTest, AReceiptIsCreditedOnce)
{
    for (TPath path : {TPath::HeadOffice, TPath::Local}) {
        SCOPED_TRACE(PathName(path));
        AddReceipt(path, QString(), 80);
        // The head office pass also looks at the receipt in the local database, so the row has to
        // exist there as well.
        if (path == TPath::HeadOffice)
            AddReceipt(TPath::Local, QString(), 80);
        OpenPoints(path);
        points->edt_Barcode->setText(kReceipt);
        points->ReceiptLookup();
        EXPECT_EQ(points->edt_Wone->text(), QStringLiteral("8000"));
        // The points come from the receipt's own 80. Converting 8000 at the rate of 5 would have
        // given 400.
        EXPECT_EQ(points->edt_Jem->text(), QStringLiteral("80"));
        ModalAnswers::Script script;
        ModalAnswers::Push(QStringLiteral("TF629_PointCat1"), mrOk);
        points->btn_PointClick(points->btn_Pointup);
        EXPECT_EQ(Balance(path), 1280);
        // Crediting writes the member into the receipt, which had none before.
        EXPECT_EQ(Scalar(PathDb(path), QStringLiteral("SELECT SHADNB FROM F4100 WHERE SHYBAR = ?"), {kReceipt}).toString(),
                  kMember);
        if (path == TPath::HeadOffice)
            EXPECT_EQ(Scalar(LocalDb(), QStringLiteral("SELECT SHJPOI FROM F4100 WHERE SHYBAR = ?"), {kReceipt}).toInt(), 80);

        // the screen refuses to load it again, and so does the store
        points->edt_Barcode->setText(kReceipt);
        points->ReceiptLookup();
        EXPECT_EQ(ModalAnswers::AskedMessages().last(), QStringLiteral("이미 포인트 적립된 영수증입니다."));
        // The procedure is called directly to get past the screen's own check. OPTION 0 goes with
        // a receipt barcode here; the call in RefusalsStoreNothing has no barcode and passes
        // OPTION 1.
        const TProcParams again{Param(QStringLiteral("COMPCODE"), gConfig.CompanyCode),
                                Param(QStringLiteral("STORECODE"), gConfig.StoreCode),
                                Param(QStringLiteral("PosID"), gConfig.PosID), Param(QStringLiteral("edt_Jem"), 80.0),
                                Param(QStringLiteral("edt_Barcode"), kReceipt), Param(QStringLiteral("Edit4"), kMember),
                                Param(QStringLiteral("PGID"), QStringLiteral("F629_ProcessPoint")),
                                Param(QStringLiteral("OPTION"), 0)};
        // The call has to throw. ADD_FAILURE is reached only if it returns, and PointRefusal picks
        // the staff's message out of the database error text.
        try {
            path == TPath::HeadOffice ? DM->ServerProc(QString::fromLatin1(PointInsertProcedure), again)
                                      : DM->LocalProc(QString::fromLatin1(PointInsertLocalProcedure), again);
            ADD_FAILURE() << "a second credit was stored";
        } catch (const std::exception& e) {
            EXPECT_EQ(PointRefusal(QString::fromUtf8(e.what())), QStringLiteral("이미 포인트 적립된 영수증입니다."));
        }
        EXPECT_EQ(Balance(path), 1280);

        // taking by the receipt gives its points back
        points->edt_Barcode->setText(kReceipt);
        // ReceiptLookup would refuse the credited receipt, so barcode, member and points are
        // filled in by hand. 1280 - 80 brings the balance back to 1200 and the receipt's points to
        // 0.
        points->Edit3->setText(kMember);
        Type(points->edt_Jem, QStringLiteral("80"));
        ModalAnswers::Push(QStringLiteral("TF629_PointCat1"), mrOk);
        points->btn_PointClick(points->btn_Pointdown);
        EXPECT_EQ(Balance(path), 1200);
        EXPECT_EQ(Scalar(PathDb(path), QStringLiteral("SELECT SHJPOI FROM F4100 WHERE SHYBAR = ?"), {kReceipt}).toInt(), 0);
        for (QSqlDatabase db : {HeadDb(), LocalDb()}) {
            Exec(db, QStringLiteral("DELETE FROM F4100"));
            Exec(db, QStringLiteral("DELETE FROM F4400"));
            Exec(db, QStringLiteral("UPDATE F0100 SET ABPJAN = 1200 WHERE ABADNB = '00000077'"));
        }
    }
}

TEST_P(ManualPointsTest, RefusalsStoreNothing)
{
    OpenPoints(TPath::HeadOffice);
    ModalAnswers::Script script;
    // Nothing is entered and no reason is chosen, yet only the amount is asked for: that check
    // comes before the one for the reason.
    points->btn_PointClick(points->btn_Pointup);
    Type(points->edt_Jem, QStringLiteral("100"));
    points->btn_PointClick(points->btn_Pointup);   // no reason chosen
    gConfig.StoreCode = QStringLiteral("8888");
    // There is still no reason chosen, so this message shows that the store is compared before the
    // reason is.
    points->btn_PointClick(points->btn_Pointup);   // another store's member
    gConfig.StoreCode = QStringLiteral("9999");
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              (QStringList{QStringLiteral("증가 감소를 원하는 포인트 또는 결제금액을 넣어주세요."),
                           QStringLiteral("포인트 변경사유를 선택해주세요."),
                           QStringLiteral("증가 실패! 박바다님은 지점이 다릅니다.")}));
    EXPECT_EQ(Balance(TPath::HeadOffice), 1200);

    // the store applies the rule itself: a member of store 8888, points not shared
    Exec(HeadDb(), QStringLiteral("UPDATE F0100 SET ABBUUT = '8888' WHERE ABADNB = '00000077'"));
    // The procedure is tested against the setting in the database; gConfig.SharePoint from SetUp
    // belongs to the terminal.
    Exec(HeadDb(), QStringLiteral("UPDATE F0000 SET SharePoint = 0"));
    try {
        DM->ServerProc(QString::fromLatin1(PointInsertProcedure),
                       {Param(QStringLiteral("COMPCODE"), gConfig.CompanyCode), Param(QStringLiteral("STORECODE"), gConfig.StoreCode),
                        Param(QStringLiteral("PosID"), gConfig.PosID), Param(QStringLiteral("edt_Jem"), 10.0),
                        Param(QStringLiteral("Edit4"), kMember), Param(QStringLiteral("OPTION"), 1)});
        ADD_FAILURE() << "another store's member got points";
    } catch (const std::exception& e) {
        EXPECT_EQ(PointRefusal(QString::fromUtf8(e.what())), QStringLiteral("증가 실패! 박바다님은 지점이 다릅니다."));
    }
    EXPECT_EQ(Balance(TPath::HeadOffice), 1200);
}

// A record that fails tells the staff and leaves the entry.
TEST_P(ManualPointsTest, AFailedRecordIsTold)
{
    OpenPoints(TPath::HeadOffice);
    Type(points->edt_Jem, QStringLiteral("100"));
    points->cbxBigo->setCurrentIndex(0);
    // Stopped only after the screen is open and filled in, because loading the member needs the
    // head office.
    StopHeadOffice();
    ModalAnswers::Script script;
    points->btn_PointClick(points->btn_Pointup);
    // Fatal, since last() must not be called on an empty list.
    ASSERT_FALSE(ModalAnswers::AskedMessages().isEmpty());
    EXPECT_TRUE(ModalAnswers::AskedMessages().last().startsWith(QStringLiteral("포인트가 저장되지 않았습니다.")));
    // A successful adding empties this edit and writes to the memo; after a failure the 100 stays
    // for another try and the memo stays blank.
    EXPECT_EQ(points->edt_Jem->text(), QStringLiteral("100"));
    EXPECT_TRUE(Home().Log().contains(QStringLiteral("F629_ProcessPoint.cds_F4400_i.증가 저장 Error:")));
    EXPECT_TRUE(points->memo_Pointprco->toPlainText().isEmpty());
}

TEST_P(ManualPointsTest, ConversionsAndLimits)
{
    OpenPoints(TPath::Local);
    ModalAnswers::Script script;
    Type(points->edt_Wone, QStringLiteral("12345"));
    // 12345 x 5 / 100 = 617.25, cut to 617.
    EXPECT_EQ(points->edt_Jem->text(), QStringLiteral("617"));
    Type(points->edt_Jem, QStringLiteral("617"));
    // The reverse way starts from the whole points: 617 x 100 / 5 = 12340, so the 5 won lost by
    // the cut do not come back.
    EXPECT_EQ(points->edt_Wone->text(), QStringLiteral("12340"));
    Type(points->lab_WonPointSave, QStringLiteral("101"));
    Type(points->lab_WonPointSave, QStringLiteral("100"));
    // 101 is refused and 100 is accepted; at 100 the points equal the amount, still 12340.
    EXPECT_EQ(points->edt_Jem->text(), QStringLiteral("12340"));
    // a decimal rate counts
    points->MakeCurrent(points->lab_WonPointSave);
    // Set as text because Type can only press digits.
    points->lab_WonPointSave->setText(QStringLiteral("2.5"));
    Type(points->edt_Wone, QStringLiteral("12345"));
    // 12345 x 2.5 / 100 = 308.625. Rounding would give 309, so this case proves that fractions are
    // dropped.
    EXPECT_EQ(points->edt_Jem->text(), QStringLiteral("308"));
    // a ninth digit of the amount
    Type(points->lab_WonPointSave, QStringLiteral("0"));
    Type(points->edt_Wone, QStringLiteral("123456789"));
    // The eight digits 12345678 still fit; the ninth would pass the limit, and the edit is set to
    // the limit itself.
    EXPECT_EQ(points->edt_Wone->text(), QStringLiteral("99999999"));
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              (QStringList{QStringLiteral("적립율은 100까지만 가능합니다."), QStringLiteral("최대 99,999,999원 까지만 가능합니다")}));
    // the pad's Enter walks amount, points, barcode
    points->MakeCurrent(points->edt_Wone);
    points->PadEnter();
    // edt_Pointpoint points at the edit the pad writes to, so comparing pointers shows where Enter
    // has moved. The third Enter wraps round to the amount.
    EXPECT_EQ(points->edt_Pointpoint, points->edt_Jem);
    points->PadEnter();
    EXPECT_EQ(points->edt_Pointpoint, points->edt_Barcode);
    points->PadEnter();
    EXPECT_EQ(points->edt_Pointpoint, points->edt_Wone);
}

// TEST_P bodies run only for a suite that is instantiated with parameters, so new tests of this
// class need this line to stay.
KV_DATABASE_TEST_SUITE(ManualPointsTest);

} // namespace
