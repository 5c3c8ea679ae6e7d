// Members on the bill: the search by each kind, attaching a member to the
// bill header with its visit figures, detaching it, and the log.
#include "engine/BillMembersFixture.h"

#include "engine/BillMembers.h"
#include "platform/ModalAnswers.h"

namespace {

// Runs one set of members and one table of cases against both the local copy and the head office,
// so the two paths are held to the same results and the same order.
class MemberSearchTest : public BillMembersTest {
protected:
    // The same members wherever they are searched.
    QList<TTestMember> Members()
    {
        TTestMember a;
        a.adnb = "00000011";
        a.name = "김하늘";
        a.mobile = "010-1234-5678";
        a.tel = "02-555-0001";
        a.card = "7000000000011";
        a.bar = "700000000001";
        TTestMember b;
        b.adnb = "00000012";
        b.name = "김하나";
        b.mobile = "010-9999-5678";
        b.bar = "700000000002";
        // This member's mobile shares the digits 1234 with the first one's, so the case "1234"
        // returns one row or two depending on SharePoint alone.
        TTestMember c;
        c.adnb = "00000013";
        c.name = "박%수";
        c.mobile = "011-222-3333";
        TTestMember otherStore;
        otherStore.adnb = "00000014";
        otherStore.buut = "8888";
        otherStore.name = "이서준";
        otherStore.mobile = "010-1234-0000";
        otherStore.bar = "700000000004";
        // This member and the next repeat the first one's name and mobile. A search that dropped
        // the company condition or the out-of-use condition would return an extra row in the name
        // and number cases.
        TTestMember otherCompany;
        otherCompany.cmcd = "8888";
        otherCompany.adnb = "00000015";
        otherCompany.name = "김하늘";
        otherCompany.mobile = "010-1234-5678";
        TTestMember outOfUse;
        outOfUse.adnb = "00000016";
        outOfUse.name = "김하늘";
        outOfUse.mobile = "010-1234-5678";
        outOfUse.outOfUse = 1;
        return {a, b, c, otherStore, otherCompany, outOfUse};
    }

    struct TCase {
        int option;
        QString word;
        bool sharePoint;
        QStringList found;
    };

    void RunCases()
    {
        // The expected lists are in result order: 00000012 comes before 00000011 because 김하나 sorts
        // before 김하늘. With SharePoint on, this store's members come first and the name order
        // applies after that.
        const QList<TCase> cases{
            {0, "7000000000011", false, {"00000011"}},              // card number
            {0, "700000000002", false, {"00000012"}},               // card barcode
            {0, "70000000000", false, {}},                          // a part of a card finds nobody
            {1, "5678", false, {"00000012", "00000011"}},           // by name within this store
            {1, "1234-5678", false, {"00000011"}},                  // dashes ignored
            {1, "5550001", false, {"00000011"}},                    // the telephone too
            {1, "1234", false, {"00000011"}},                       // the other store's member hidden
            {1, "1234", true, {"00000011", "00000014"}},            // shown after this store's
            {2, "김하", false, {"00000012", "00000011"}},
            {2, "%", false, {"00000013"}},                          // a typed % is a character
            {2, "_", false, {}},
            {2, "x' OR '1'='1", false, {}},                         // text, not SQL
            {3, "00000012", false, {"00000012"}},
            {3, "0000001", false, {}},
            {3, "", false, {}},
            {4, "00000012", false, {}},                             // no such kind
        };
        for (const TCase& c : cases) {
            gConfig.SharePoint = c.sharePoint;
            // Finding nobody still returns true; false is kept for a search that failed. The cases
            // with an empty expected list rely on this.
            ASSERT_TRUE(DM->FindCustomer(c.word, c.option)) << Home().Log().toStdString();
            EXPECT_EQ(Found(), c.found) << "kind " << c.option << " word " << c.word.toStdString()
                                        << (c.sharePoint ? " shared" : "");
        }
    }
};

TEST_P(MemberSearchTest, EachKindLocally)
{
    for (const TTestMember& m : Members())
        AddLocal(m);
    RunCases();
    // The head office's row set has to stay unopened, which shows the rows came from the local
    // path.
    EXPECT_FALSE(DM->cds_FindCust);
    EXPECT_TRUE(LogLines().isEmpty()) << Home().Log().toStdString();   // the trail is the head office's
}

TEST_P(MemberSearchTest, EachKindAtTheHeadOffice)
{
    StartOnline();
    Home().OnHeadOffice("DELETE FROM F0100");   // the demo member is also a 김하늘
    for (const TTestMember& m : Members())
        AddAtHeadOffice(m);
    // The local copy gets just the second member, so a search that went there by mistake would
    // miss 00000011 and 00000013 and fail the cases.
    AddLocal(Members()[1]);   // the local copy is not asked
    RunCases();
    EXPECT_FALSE(DM->asp_findcust);
}

TEST_P(MemberSearchTest, HeadOfficeTrailShowsNoMember)
{
    StartOnline();
    AddAtHeadOffice(Members()[0]);

    // The word is typed without dashes while the member is stored as 010-1234-5678, so it matches
    // on digits alone. The trail then writes it in dashed form with the last four digits masked.
    ASSERT_TRUE(DM->FindCustomer("01012345678", 1));

    EXPECT_EQ(LogLines(), (QStringList{"cds_FindCust Close", "COMPCODE  9999", "STORECODE 9999",
                                       "SEARCHWD 010-1234-****", "OPTION  1", "이름   김**  0000****", "건수1",
                                       "끝"}));
    const QString log = Home().Log();
    // The last four digits are looked for on their own as well, since a log holding just the tail
    // of the number would pass the check for the whole number.
    for (const char* secret : {"김하늘", "00000011", "01012345678", "5678"})
        EXPECT_FALSE(log.contains(QString::fromUtf8(secret))) << secret;
}

TEST_P(MemberSearchTest, HeadOfficeTrailWithoutRows)
{
    StartOnline();
    ASSERT_TRUE(DM->FindCustomer("홍길동", 2));
    EXPECT_EQ(Found(), QStringList{});
    // Without a row the name line is still written, with blanks where the masked name and number
    // would stand, and the count is 0.
    EXPECT_TRUE(LogLines().contains("이름     ")) << Home().Log().toStdString();
    EXPECT_TRUE(LogLines().contains("건수0"));
    EXPECT_FALSE(Home().Log().contains("홍길동"));
}

TEST_P(MemberSearchTest, FailureTellsTheStaffAndOpensTheLocalDatabaseAgain)
{
    AddLocal(Members()[0]);
    // A search has to succeed first, so that there is an open result for the failing one to close.
    // Removing the procedure's row from KV_PROCEDURE is what makes the next local search fail.
    ASSERT_TRUE(DM->FindCustomer("00000011", 3));
    Local("DELETE FROM KV_PROCEDURE WHERE PROC_NAME = 'GP_SELECT_F0100_FINDCUSTOMER_LOCAL'");

    ModalAnswers::Script script;
    // The answer is queued before the search, because the dialog is raised inside FindCustomer().
    ModalAnswers::Push("PosDialog", mrCancel);
    EXPECT_FALSE(DM->FindCustomer("00000011", 3));

    ASSERT_EQ(ModalAnswers::AskedDialogs().size(), 1);
    EXPECT_EQ(ModalAnswers::AskedDialogs()[0].message, "장애발생.. 다시조회하세요");
    EXPECT_EQ(ModalAnswers::AskedDialogs()[0].kind, dtInfo);
    EXPECT_EQ(ModalAnswers::AskedDialogs()[0].delay, 2000);
    ASSERT_FALSE(LogLines().isEmpty());
    EXPECT_TRUE(LogLines()[0].startsWith("TDM.FindCustomer Error:")) << LogLines()[0].toStdString();
    EXPECT_EQ(Found(), QStringList{"closed"});   // the earlier result went with the failed search
    // After the failure the connection is open for the next search, but the member found earlier
    // can no longer be attached: SelectCustomer() needs an open result.
    EXPECT_TRUE(DM->LocalConnection().isOpen());
    EXPECT_FALSE(DM->SelectCustomer("00000011"));
}

KV_DATABASE_TEST_SUITE(MemberSearchTest);

// SelectCustomer() takes the member out of the last search's rows, so these tests search first and
// then attach. The checks read the header row, which holds both the copied fields and the sums its
// posting derives.
class SelectCustomerTest : public BillMembersTest {
protected:
    TTestMember Sky()
    {
        TTestMember m;
        m.adnb = "00000021";
        m.name = "정하늘";
        m.mobile = "010-2222-3333";
        m.tel = "02-333-4444";
        m.card = "7000000000021";
        m.birth = "19900102";
        m.grade = "002";
        m.points = 1200;
        m.prepay = 5000;
        m.receivable = 3000;
        m.pointRate = 2.5;
        return m;
    }

    // Found by number in the local copy.
    void FindLocally(const TTestMember& m)
    {
        AddLocal(m);
        ASSERT_TRUE(DM->FindCustomer(m.adnb, 3));
        ASSERT_EQ(Found(), QStringList{m.adnb});
    }
};

TEST_P(SelectCustomerTest, AttachesTheMemberWithVisitFiguresAndSumsTheHeader)
{
    Local(GradeSql("002", "우수"));
    // The member's two sales give SD_AMOUNT 10000 + 5000 = 15000, SD_CNT 2 and SD_LAST 2024-03-05.
    // The sale of 00000099 is both later and of another amount, so counting it would show in all
    // three fields.
    Local(SaleSql("00000021", 1, "20240301", 10000));
    Local(SaleSql("00000021", 2, "20240305", 5000));
    Local(SaleSql("00000099", 3, "20240306", 7000));   // someone else's
    // Of the four rows, CPN_CNT counts the two that are of kind 005 and unused.
    Local(CouponSql("00000021", 1, "005", false));
    Local(CouponSql("00000021", 2, "005", false));
    Local(CouponSql("00000021", 3, "005", true));      // used
    Local(CouponSql("00000021", 4, "004", false));     // a gift certificate
    FindLocally(Sky());

    ASSERT_TRUE(DM->SelectCustomer("00000021")) << Home().Log().toStdString();

    EXPECT_EQ(Header("MBR_PK").AsString(), "00000021");
    EXPECT_EQ(Header("MBR_NM").AsString(), "정하늘");
    EXPECT_EQ(Header("MBR_CD").AsString(), "7000000000021");
    EXPECT_EQ(Header("CCLASS").AsString(), "");
    EXPECT_EQ(Header("STORECODE").AsString(), "9999");
    EXPECT_EQ(Header("FAV_STORE").AsString(), "9999");
    EXPECT_EQ(Header("BIRTHDAY").AsDateTime(), QDateTime(QDate(1990, 1, 2), QTime(0, 0)));
    EXPECT_EQ(Header("MARRY_DT").AsDateTime(), QDateTime(QDate(1900, 1, 1), QTime(0, 0)));   // none given
    // STOCK takes the member's receivable (ABMJAN) and PREPAY the prepaid balance (ABSJAN). The
    // two amounts differ, so swapping the columns would be noticed.
    EXPECT_EQ(Header("STOCK").AsCurrency(), Currency(3000));
    EXPECT_EQ(Header("PREPAY").AsCurrency(), Currency(5000));
    EXPECT_EQ(Header("POINT").AsInteger(), 1200);
    EXPECT_EQ(Header("PHONE").AsString(), "010-2222-3333");
    EXPECT_EQ(Header("TEL").AsString(), "02-333-4444");
    EXPECT_EQ(Header("ADDRESS").AsString(), "서울 중구 1");
    EXPECT_DOUBLE_EQ(Header("PSRT").AsFloat(), 2.5);
    EXPECT_EQ(Header("GRAD_NAME").AsString(), "우수");
    EXPECT_EQ(Header("CPN_CNT").AsInteger(), 2);
    EXPECT_EQ(Header("SD_AMOUNT").AsCurrency(), Currency(15000));
    EXPECT_EQ(Header("SD_CNT").AsInteger(), 2);
    EXPECT_EQ(Header("SD_LAST").AsDateTime(), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    // The header's posting derived the member's balances after the sale.
    EXPECT_EQ(Header("PPEXT").AsCurrency(), Currency(5000));
    EXPECT_EQ(Header("STEXT").AsCurrency(), Currency(3000));
    EXPECT_EQ(Header("PTEXT").AsCurrency(), Currency(1200));
    // The attached member has been posted; a row left in edit state would not have had its sums
    // derived.
    EXPECT_EQ(DM->vtb_MST.State(), TVirtualTable::TState::Browse);
}

TEST_P(SelectCustomerTest, MemberWithoutVisitsOrBirthday)
{
    TTestMember m = Sky();
    m.birth = "";
    m.grade = "";
    FindLocally(m);

    ASSERT_TRUE(DM->SelectCustomer("00000021"));

    EXPECT_EQ(Header("CPN_CNT").AsInteger(), 0);
    EXPECT_EQ(Header("SD_AMOUNT").AsCurrency(), Currency());
    EXPECT_EQ(Header("SD_CNT").AsInteger(), 0);
    // A member without sales gets zero sums but a null last visit, whereas an empty birthday
    // becomes 1900-01-01. Code reading these dates has to expect both forms of "none".
    EXPECT_TRUE(Header("SD_LAST").IsNull());
    EXPECT_EQ(Header("BIRTHDAY").AsDateTime(), QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    EXPECT_EQ(Header("GRAD_NAME").AsString(), "");
}

TEST_P(SelectCustomerTest, RefusedMembersLeaveTheBillAsItWas)
{
    TTestMember otherStore = Sky();
    otherStore.adnb = "00000022";
    otherStore.buut = "8888";
    AddLocal(otherStore);
    FindLocally(Sky());
    // A member is attached first, so the refusals below have something on the bill that they could
    // wrongly overwrite.
    ASSERT_TRUE(DM->SelectCustomer("00000021"));

    // Not in the last search.
    EXPECT_FALSE(DM->SelectCustomer("00000099"));
    EXPECT_EQ(Header("MBR_PK").AsString(), "00000021");
    // Found by the procedure but of another store, without SharePoint.
    ASSERT_TRUE(DM->FindCustomer("010-2222-3333", 1));
    EXPECT_EQ(Found(), QStringList{"00000021"});
    EXPECT_FALSE(DM->SelectCustomer("00000022"));
    EXPECT_EQ(Header("MBR_PK").AsString(), "00000021");
    // A search that found nobody.
    ASSERT_TRUE(DM->FindCustomer("없는사람", 2));
    EXPECT_FALSE(DM->SelectCustomer("00000021"));
    // A refusal is an ordinary outcome, reported by the return value alone and not logged.
    EXPECT_TRUE(LogLines().isEmpty()) << Home().Log().toStdString();
}

TEST_P(SelectCustomerTest, TheSearchOfTheOtherPathIsNotUsed)
{
    FindLocally(Sky());
    StartOnline();   // now the head office serves, and nothing was searched there
    // The local result is still there from FindLocally(), but with the head office serving, its
    // own row set is the one looked at, and that has not been opened.
    EXPECT_FALSE(DM->SelectCustomer("00000021"));
    EXPECT_EQ(Header("MBR_PK").AsString(), "");
}

TEST_P(SelectCustomerTest, AtTheHeadOffice)
{
    StartOnline();
    // The sale and the grade go to the head office alone, so the visit figures and the grade name
    // below must have been read there too.
    Home().OnHeadOffice(SaleSql("00000001", 1, "20240301", 8000));
    Home().OnHeadOffice(GradeSql("001", "일반"));
    Home().OnHeadOffice("UPDATE F0100 SET ABGRAD = '001' WHERE ABADNB = '00000001'");
    // The demo member.
    ASSERT_TRUE(DM->FindCustomer("9999000000017", 0));
    ASSERT_EQ(Found(), QStringList{"00000001"});
    ASSERT_TRUE(DM->SelectCustomer("00000001")) << Home().Log().toStdString();
    EXPECT_EQ(Header("MBR_NM").AsString(), "김하늘");
    EXPECT_EQ(Header("MBR_CD").AsString(), "9999000000017");   // the barcode, the card number being empty
    EXPECT_EQ(Header("GRAD_NAME").AsString(), "일반");
    EXPECT_EQ(Header("SD_CNT").AsInteger(), 1);
    EXPECT_EQ(Header("SD_AMOUNT").AsCurrency(), Currency(8000));
    // Attaching, like searching, must keep the member's name out of the log.
    EXPECT_FALSE(Home().Log().contains("김하늘"));
}

TEST_P(SelectCustomerTest, ClearKeepsGradeCouponsAndVisitsAndSumsTheHeader)
{
    Local(GradeSql("002", "우수"));
    Local(SaleSql("00000021", 1, "20240301", 10000));
    Local(CouponSql("00000021", 1, "005", false));
    FindLocally(Sky());
    ASSERT_TRUE(DM->SelectCustomer("00000021"));

    // Clearing works on the header row and takes no member number. It empties the identity and
    // balance fields and posts the row again.
    ASSERT_TRUE(DM->ClearCustomer());

    for (const char* emptied : {"MBR_PK", "MBR_NM", "MBR_CD", "CCLASS", "STORECODE", "FAV_STORE", "PHONE", "TEL",
                                "ADDRESS"})
        EXPECT_EQ(Header(emptied).AsString(), "") << emptied;
    // Cleared dates become null, unlike the 1900-01-01 that attaching a member without a date
    // writes.
    EXPECT_TRUE(Header("BIRTHDAY").IsNull());
    EXPECT_TRUE(Header("MARRY_DT").IsNull());
    EXPECT_EQ(Header("STOCK").AsCurrency(), Currency());
    EXPECT_EQ(Header("PREPAY").AsCurrency(), Currency());
    EXPECT_EQ(Header("POINT").AsInteger(), 0);
    EXPECT_DOUBLE_EQ(Header("PSRT").AsFloat(), 0);
    // Kept.
    EXPECT_EQ(Header("GRAD_NAME").AsString(), "우수");
    EXPECT_EQ(Header("CPN_CNT").AsInteger(), 1);
    EXPECT_EQ(Header("SD_CNT").AsInteger(), 1);
    EXPECT_EQ(Header("SD_AMOUNT").AsCurrency(), Currency(10000));
    EXPECT_EQ(Header("SD_LAST").AsDateTime(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    // Re-summed: no balances of a member any more.
    EXPECT_EQ(Header("PPEXT").AsCurrency(), Currency());
    EXPECT_EQ(Header("STEXT").AsCurrency(), Currency());
    EXPECT_EQ(Header("PTEXT").AsCurrency(), Currency());
}

TEST_P(SelectCustomerTest, WithoutHeaderRow)
{
    FindLocally(Sky());
    // The member is found before the header is emptied, so the refusal can only come from the
    // missing row. Both calls return false without logging an error.
    DM->vtb_MST.EmptyTable();
    EXPECT_FALSE(DM->SelectCustomer("00000021"));
    EXPECT_FALSE(DM->ClearCustomer());
    EXPECT_TRUE(LogLines().isEmpty());
}

KV_DATABASE_TEST_SUITE(SelectCustomerTest);

TEST(MemberMasks, NamesAndNumbers)
{
    // The first character stays and each further one becomes a star, so a name of one character
    // comes out unchanged.
    EXPECT_EQ(MaskedMemberName("김하늘"), "김**");
    EXPECT_EQ(MaskedMemberName("A"), "A");
    EXPECT_EQ(MaskedMemberName(""), "");
    TCM cm;
    // MaskedMemberKey() works through the global CM. The local object must be taken out of it
    // again before this function returns, or CM would point at a dead object.
    TCM* saved = CM;
    CM = &cm;
    // The last four characters are starred. Eight digits keep their form, while eleven are first
    // split like a mobile number, 010-1234-5678.
    EXPECT_EQ(MaskedMemberKey("00000011"), "0000****");
    EXPECT_EQ(MaskedMemberKey("01012345678"), "010-1234-****");
    EXPECT_EQ(MaskedMemberKey(""), "");
    CM = nullptr;
    // Without a CM no pattern can be applied, so the whole key is starred, one star for each of
    // the eight characters, and nothing is shown in clear.
    EXPECT_EQ(MaskedMemberKey("00000011"), "********");
    CM = saved;
}

} // namespace
