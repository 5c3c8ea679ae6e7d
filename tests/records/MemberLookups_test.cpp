// Member look-ups around a sale: recording a member, member cards, the card
// check and the point history, at the head office and in the local twins.
#include "engine/BillMembersFixture.h"

namespace {

// Tests that cover both sides start offline on the local tables and call StartOnline() partway,
// after which the same DM calls go to the head office. Resetting Home().headOffice while online
// then makes a call fail, which shows what each look-up returns and logs on an error.
class MemberLookupsTest : public BillMembersTest {
protected:
    // A new member with only a card barcode and card number, as a scan makes it.
    QString NewCardMember(const QString& code)
    {
        // The empty first argument asks for a new member, whose number the call returns. The code
        // goes into both the seventh and the twelfth place, as a scan gives just one code for the
        // two.
        return DM->StoreCustInfo("", "", "", "", "", "", code, "", "", "", "", code, "", "", "", "");
    }

    QString LocalMemberValue(const QString& adnb, const QString& column)
    {
        // The column name is an identifier and has to be put into the SQL text, while the member
        // number is bound as a value. Pass only fixed column names here.
        TRowSet rows = LocalRows(QStringLiteral("SELECT %1 AS V FROM F0100 WHERE ABADNB = :A").arg(column),
                                 {Param("A", adnb)});
        return rows.IsEmpty() ? QStringLiteral("<none>") : rows.FieldByName("V").AsString();
    }

    // Gives the first column of the first row, so the query should select one value. An exception
    // becomes a test failure and an empty string, and the test runs on.
    QString HeadOfficeValue(const QString& sql)
    {
        try {
            const TRowSet rows = DM->ServerQuery(sql, {});
            return rows.IsEmpty() ? QStringLiteral("<none>") : rows.Value(0, rows.Columns().value(0)).toString();
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            return {};
        }
    }

    static QString CardSql(int seq, const QString& bar, const QString& adnb = {})
    {
        // Without a member number CBADNB becomes a bare NULL, an issued card nobody holds yet. The
        // last two values are filled in by one arg call, so a percent sign in the first is not
        // taken for a placeholder of the second.
        return QStringLiteral("INSERT INTO F0170 (CBCMCD, CBSEQ, CBADNB, CBBAR) VALUES ('9999', %1, %2, %3)")
            .arg(seq)
            .arg(adnb.isEmpty() ? QStringLiteral("NULL") : Quoted(adnb), Quoted(bar));
    }
};

TEST_P(MemberLookupsTest, StoreCustInfoRecordsNewAndKnownMembersLocally)
{
    // Offline the numbers are an L and seven digits counted up: this member gets L0000001 and the
    // card-only one after it L0000002.
    const QString first = DM->StoreCustInfo("", "정하늘", "100-011", "서울 중구 2", "02-111-2222", "010-3333-4444",
                                            "7000000000031", "F", "19900102", "S", "002", "700000000003",
                                            "20200505", "L", "1", "2");
    ASSERT_EQ(first, "L0000001") << Home().Log().toStdString();
    EXPECT_EQ(NewCardMember("700000000009"), "L0000002");
    EXPECT_EQ(LocalMemberValue(first, "ABNAME"), "정하늘");
    EXPECT_EQ(LocalMemberValue(first, "ABZIP"), "100011");   // without its dash
    EXPECT_EQ(LocalMemberValue(first, "ABBUUT"), "9999");
    EXPECT_EQ(LocalMemberValue(first, "ABBIDT"), "19900102");
    EXPECT_EQ(LocalMemberValue(first, "ABWEDT"), "20200505");
    EXPECT_EQ(LocalMemberValue(first, "ABYMGU2"), "L");
    EXPECT_EQ(LocalMemberValue(first, "ABMSGTYPE"), "1");
    EXPECT_EQ(LocalMemberValue(first, "ABNETID"), "2");
    EXPECT_EQ(LocalMemberValue(first, "ABGRAD"), "002");
    EXPECT_EQ(LocalMemberValue(first, "LOCAL_UPDATEGBN"), "I");   // goes up later

    // Known member: details replaced, the grade kept when none is sent.
    EXPECT_EQ(DM->StoreCustInfo(first, "정하늘", "", "부산", "", "010-5555-6666", "7000000000031", "F", "19900102", "S",
                                "", "700000000003", "", "", "", ""),
              first);
    EXPECT_EQ(LocalMemberValue(first, "ABADDR"), "부산");
    EXPECT_EQ(LocalMemberValue(first, "ABMOBI"), "010-5555-6666");
    EXPECT_EQ(LocalMemberValue(first, "ABGRAD"), "002");
    // The row was never sent up, so changing it leaves the mark of a new row in place.
    EXPECT_EQ(LocalMemberValue(first, "LOCAL_UPDATEGBN"), "I");
    // Still the two members made above: the second save of the first one replaced its row and
    // added none.
    EXPECT_EQ(LocalCount("F0100"), 2);
    EXPECT_TRUE(LogLines().isEmpty()) << Home().Log().toStdString();
}

TEST_P(MemberLookupsTest, StoreCustInfoOfAnUnknownNumberRecordsNothing)
{
    // A number that is given but not found is refused, not taken as a new member: the result is
    // empty, no row is written and one error line is logged.
    EXPECT_EQ(DM->StoreCustInfo("99999999", "누구", "", "", "", "", "", "", "", "", "", "", "", "", "", ""), "");
    EXPECT_EQ(LocalCount("F0100"), 0);
    ASSERT_EQ(LogLines().size(), 1);
    EXPECT_TRUE(LogLines()[0].startsWith("TDM.StoreCustInfo Error:"));
}

TEST_P(MemberLookupsTest, StoreCustInfoAtTheHeadOfficeNumbersAfterTheDemoMember)
{
    StartOnline();
    // The card has to be there before the member is stored, since storing the member is what fills
    // in the card's CBADNB.
    Home().OnHeadOffice(CardSql(2, "700000000005"));
    const QString adnb = NewCardMember("700000000005");
    // At the head office the numbers are eight digits without the L. The demo member is 00000001,
    // so the next two are 00000002 and 00000003.
    ASSERT_EQ(adnb, "00000002") << Home().Log().toStdString();
    EXPECT_EQ(NewCardMember("700000000006"), "00000003");
    EXPECT_EQ(HeadOfficeValue("SELECT ABBAR FROM F0100 WHERE ABADNB = '00000002'"), "700000000005");
    // The issued card went to the new member.
    EXPECT_EQ(HeadOfficeValue("SELECT CBADNB FROM F0170 WHERE CBSEQ = 2"), "00000002");
    // Online the member is written at the head office alone, with no local copy.
    EXPECT_EQ(LocalCount("F0100"), 0);
}

TEST_P(MemberLookupsTest, FindCustBarKnowsTheIssuedCards)
{
    Local(CardSql(1, "700000000001"));
    // This row has the same CBSEQ as the card above but another CBCMCD, so only the company tells
    // the two apart.
    Local("INSERT INTO F0170 (CBCMCD, CBSEQ, CBBAR) VALUES ('8888', 1, '700000000002')");
    EXPECT_TRUE(DM->FindCustBar("700000000001"));
    EXPECT_FALSE(DM->FindCustBar("700000000002"));   // another company's
    // One digit short of the issued card: the whole code must match, not just its beginning.
    EXPECT_FALSE(DM->FindCustBar("70000000000"));
    // The quote must stay part of the code looked for; were it to end the literal, OR 1=1 would
    // match every card.
    EXPECT_FALSE(DM->FindCustBar("' OR 1=1 --"));

    StartOnline();
    EXPECT_TRUE(DM->FindCustBar("9999000000017"));   // the demo card
    EXPECT_FALSE(DM->FindCustBar("700000000001"));   // only in the local copy
    EXPECT_TRUE(LogLines().isEmpty());

    Home().headOffice.reset();
    // A failed look-up answers false just as an unknown card does, and only the log line tells
    // them apart.
    EXPECT_FALSE(DM->FindCustBar("9999000000017"));
    ASSERT_EQ(LogLines().size(), 1);
    EXPECT_TRUE(LogLines()[0].startsWith("TDM.FindCustBar Error:"));
}

TEST_P(MemberLookupsTest, CardCheckAsksForTheBarcodeThenTheCardNumber)
{
    TTestMember held;
    held.adnb = "00000041";
    held.bar = "700000000041";
    held.card = "9410000000000041";
    struct TCase {
        QString bar, card, member;
        bool counted;
    };
    // The last field is the expected answer: true when somebody other than the given member holds
    // the barcode or the card number. The same cases run against both databases, so the local SQL
    // and the head office procedure have to agree.
    const QList<TCase> cases{
        {"700000000041", "", "", true},                     // the barcode is held
        {"700000000099", "9410000000000041", "", true},     // not the barcode, but the card number
        {"700000000099", "9410000000000099", "", false},
        {"", "", "", false},
        {"700000000041", "9410000000000041", "00000041", false},   // the member's own
        {"700000000041", "", "00000042", true},
    };
    AddLocal(held);
    for (const TCase& c : cases)
        EXPECT_EQ(DM->FindCustBar_chk(c.bar, c.card, c.member), c.counted)
            << "local " << c.bar.toStdString() << ' ' << c.card.toStdString() << ' ' << c.member.toStdString();

    StartOnline();
    AddAtHeadOffice(held);
    // With the local member gone, a true answer below can only come from the head office.
    Local("DELETE FROM F0100");
    for (const TCase& c : cases)
        EXPECT_EQ(DM->FindCustBar_chk(c.bar, c.card, c.member), c.counted)
            << "head office " << c.bar.toStdString() << ' ' << c.card.toStdString() << ' ' << c.member.toStdString();
    EXPECT_TRUE(LogLines().isEmpty()) << Home().Log().toStdString();

    // A check that fails refuses.
    Home().headOffice.reset();
    // Nobody holds these codes, and the third case above gives false for them, so the true here
    // comes from the failure alone. FindCustBar goes the other way and answers false.
    EXPECT_TRUE(DM->FindCustBar_chk("700000000099", "9410000000000099", ""));
    ASSERT_EQ(LogLines().size(), 1);
    EXPECT_TRUE(LogLines()[0].startsWith("TDM.FindCustBar_chk Error:"));
}

TEST_P(MemberLookupsTest, PointHistoryOfTheMember)
{
    Local(SaleSql("00000051", 1, "20240301", 10000, 100));
    Local(SaleSql("00000051", 2, "20240302", 5000, 0));   // neither earned nor used: not shown
    Local(SaleSql("00000051", 3, "20240303", 4000, 40));
    // A payment line of kind 005 on sale 3; its 1000 shows up as SSAMT in that sale's history row.
    Local("INSERT INTO F4102 (SSCMCD, SSBUUT, SSPOID, SSDATE, SSNUMB, SSSEQ, SSKYTY, SSAMT) "
          "VALUES ('9999', '9999', '99', '20240303', 3, 1, '005', 1000)");
    // Another member's sale, which must stay out of the list.
    Local(SaleSql("00000052", 4, "20240303", 4000, 40));

    ASSERT_TRUE(DM->OpenPTHistory("00000051")) << Home().Log().toStdString();
    ASSERT_TRUE(DM->asp_PTHist);
    EXPECT_FALSE(DM->cds_PTHist);
    const TRowSet& rows = *DM->asp_PTHist;
    // Of the member's three sales, 3 and 1 remain, the newest first.
    ASSERT_EQ(rows.RowCount(), 2);
    EXPECT_EQ(rows.Value(0, "SHDATE").toString(), "20240303");
    EXPECT_EQ(rows.Value(0, "SSAMT").toInt(), 1000);
    EXPECT_EQ(rows.Value(0, "SHJPOI").toInt(), 40);
    EXPECT_EQ(rows.Value(1, "SHDATE").toString(), "20240301");
    EXPECT_EQ(rows.Value(1, "SSAMT").toInt(), 0);
    // The local list has the store code in CMNAME, where the head office below gives the store's
    // name.
    EXPECT_EQ(rows.Value(1, "CMNAME").toString(), "9999");

    StartOnline();
    Home().OnHeadOffice(SaleSql("00000001", 1, "20240301", 10000, 100));
    ASSERT_TRUE(DM->OpenPTHistory("00000001"));
    // Offline the rows are in asp_PTHist and online in cds_PTHist; the one not in use is emptied,
    // so a caller can tell the source by which is set.
    EXPECT_FALSE(DM->asp_PTHist);
    ASSERT_TRUE(DM->cds_PTHist);
    ASSERT_EQ(DM->cds_PTHist->RowCount(), 1);
    EXPECT_EQ(DM->cds_PTHist->Value(0, "CMNAME").toString(), "데모 한식당");
    EXPECT_EQ(DM->cds_PTHist->Value(0, "CUNAME").toString(), "김하늘");

    Home().headOffice.reset();
    EXPECT_FALSE(DM->OpenPTHistory("00000001"));
    // The rows of the earlier successful call are dropped too, so a failure does not leave an old
    // history on show.
    EXPECT_FALSE(DM->cds_PTHist);
    ASSERT_EQ(LogLines().size(), 1);
    EXPECT_TRUE(LogLines()[0].startsWith("TDM.OpenPTHistory Error:"));
}

// The sale screen's member card: the first scan of an issued card that no
// member holds makes a member of it and attaches it; the next scan finds it.
TEST_P(MemberLookupsTest, FirstScanOfAnIssuedCardMakesAMemberTheNextFindsIt)
{
    StartOnline();
    // Counted beforehand, so the check at the end does not depend on how many members the schema
    // brings along.
    const int members = HeadOfficeValue("SELECT COUNT(*) FROM F0100").toInt();
    const QString code = "700000000077";
    Home().OnHeadOffice(CardSql(7, code));

    ASSERT_TRUE(DM->FindCustBar(code));
    // Finding nobody is still a success: the call returns true and the list of found members is
    // empty.
    ASSERT_TRUE(DM->FindCustomer(code, 0));
    EXPECT_EQ(Found(), QStringList{});
    const QString adnb = NewCardMember(code);
    ASSERT_FALSE(adnb.isEmpty()) << Home().Log().toStdString();
    // Kind 3 searches by member number, where kind 0 above searched by the scanned code.
    ASSERT_TRUE(DM->FindCustomer(adnb, 3));
    ASSERT_TRUE(DM->SelectCustomer(adnb));
    EXPECT_EQ(Header("MBR_PK").AsString(), adnb);
    EXPECT_EQ(Header("MBR_CD").AsString(), code);

    // Takes the member off the bill, so the second scan starts without one, as the next sale
    // would.
    ASSERT_TRUE(DM->ClearCustomer());
    ASSERT_TRUE(DM->FindCustBar(code));
    ASSERT_TRUE(DM->FindCustomer(code, 0));
    EXPECT_EQ(Found(), QStringList{adnb});
    EXPECT_EQ(HeadOfficeValue("SELECT COUNT(*) FROM F0100").toInt(), members + 1) << "one member made, once";
}

KV_DATABASE_TEST_SUITE(MemberLookupsTest);

} // namespace
