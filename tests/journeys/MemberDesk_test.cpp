// The member desk reached from the past receipts ("고객정보" on a receipt of
// the demo member): the member's prepayment slip printed, a family row added
// to the member's record and stored at the head office.
#include "Journey.h"

#include "platform/CodePage.h"

namespace {

class MemberDesk : public Journey {};

TEST_F(MemberDesk, PrepaymentSlipAndAFamilyRowFromThePastReceipts)
{
    StartTill();
    LogIn();
    OpenSales();
    // A prepayment deposit of the demo member stored today by this terminal.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    office.Write(QStringLiteral("INSERT INTO F4100 (SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB, SHTIME, SHYBAR, SHPNTY, "
                                "SHAMT, SHADNB, SHSJAN) VALUES ('9999', '9999', '99', ?, 8001, '093000', ?, '002', 150000, "
                                "'00000001', 150000)"),
                 {today, today + QStringLiteral("998001")});
    office.Write(QStringLiteral("UPDATE F0100 SET ABSJAN = 150000 WHERE ABADNB = '00000001'"));
    till.Press(QStringLiteral("F601_Sale/tib_Prc8"));   // 영수증/반품
    ASSERT_TRUE(till.Shows(QStringLiteral("F608_Receipt")));
    till.Press(QStringLiteral("F608_Receipt/TavroImgBtn9"));   // 고객정보
    ASSERT_TRUE(till.Shows(QStringLiteral("F626_Member"))) << "고객정보 opens no member desk";
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F626_Member/lb_CustName"), QStringLiteral("김하늘")));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F626_Member/lb_CustPrepay"), QStringLiteral("150,000")));

    // The desk opens with the on-screen keyboard; the page keys lie clear of it.
    ASSERT_TRUE(till.Shows(QStringLiteral("TF403_keyboard")));
    const QRect keys = till.OnScreen(QStringLiteral("TF403_keyboard"));
    for (const char* key : {"TavroImgBtn11", "TavroImgBtn12"})
        EXPECT_FALSE(till.OnScreen(QStringLiteral("F626_Member/") + QLatin1String(key)).intersects(keys)) << key;
    till.Press(QStringLiteral("F626_Member/TavroImgBtn11"));   // 선수금내역
    till.Press(QStringLiteral("F626_Member/TavroImgBtn13"));   // 출 력
    const QByteArray slip = PrintedUntilCut();
    ExpectGolden(slip, QStringLiteral("member_prepay_slip"));
    // The store as the receipts name it: the receipt printed again from the list.
    till.Press(QStringLiteral("F626_Member/TavroTrnBtn3"));   // 닫 기
    ASSERT_TRUE(till.Gone(QStringLiteral("F626_Member")));
    till.Press(QStringLiteral("F608_Receipt/TavroImgBtn3"));   // 영수증재발행
    const QByteArray receipt = PrintedUntilCut();
    // The store's four lines: its name, the business number, owner and telephone, address.
    const QList<QByteArray> receiptLines = receipt.split('\n');
    int regNo = 0;
    while (regNo < receiptLines.size() && !receiptLines[regNo].contains("123-45-67890"))
        ++regNo;
    ASSERT_TRUE(regNo >= 1 && regNo + 2 < receiptLines.size()) << CodePage::fromCp949(receipt).toStdString();
    for (int i = regNo - 1; i <= regNo + 2; ++i)
        EXPECT_TRUE(slip.contains(receiptLines[i])) << CodePage::fromCp949(receiptLines[i]).toStdString() << "\n"
                                                   << CodePage::fromCp949(slip).toStdString();
    till.Press(QStringLiteral("F608_Receipt/TavroImgBtn9"));   // 고객정보
    ASSERT_TRUE(till.Shows(QStringLiteral("F626_Member")));

    till.Press(QStringLiteral("F626_Member/tib_EditCustInfo"));   // 고객정보 수정
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F626_Member/edt_CustName"), QStringLiteral("김하늘")));
    till.Press(QStringLiteral("F626_Member/btn_EditCust"));   // 수정
    till.Press(QStringLiteral("F626_Member/btn_Family"));     // 가족정보
    EXPECT_FALSE(till.OnScreen(QStringLiteral("F626_Member/edt_FaName1")).intersects(keys));
    till.Type(QStringLiteral("김다온"), QStringLiteral("F626_Member/edt_FaName1"));
    till.Press(QStringLiteral("F626_Member/btn_NewCust"));   // 저장
    Answer(QStringLiteral("확인"));   // 편집중인 내용을 저장하시겠습니까?
    const TRows family = Eventually([&] {
        return office.Rows(QStringLiteral("SELECT AFSEQ, AFSUNG FROM F0110 WHERE AFADNB = '00000001' AND AFSEQ = 1"));
    });
    ASSERT_EQ(family.size(), 1);
    EXPECT_EQ(family[0].value(QStringLiteral("AFSUNG")).toString(), QStringLiteral("김다온"));
    EXPECT_EQ(office.Count(QStringLiteral("F0110"), QStringLiteral("AFADNB = '00000001'")), 1);
    // Only the name was typed: no sex, calendar or birth date is made up.
    EXPECT_EQ(office.Count(QStringLiteral("F0110"), QStringLiteral("AFADNB = '00000001' AND AFSEX IS NULL AND "
                                                                   "AFYMGU1 IS NULL AND AFBIDT IS NULL")),
              1);
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F626_Member/btn_NewCust"), QStringLiteral("신규")));

    till.Press(QStringLiteral("F626_Member/TavroTrnBtn3"));   // 닫 기
    EXPECT_TRUE(till.Gone(QStringLiteral("F626_Member")));
    EXPECT_TRUE(till.Shows(QStringLiteral("F608_Receipt")));
    EXPECT_FALSE(till.Log().contains(QStringLiteral("김다온")));
}

// The member's address found in the address book and kept with the record.
TEST_F(MemberDesk, AnAddressFoundInTheAddressBookIsStoredWithTheMember)
{
    StartTill();
    LogIn();
    OpenSales();
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    office.Write(QStringLiteral("INSERT INTO F4100 (SHCMCD, SHBUUT, SHPOID, SHDATE, SHNUMB, SHTIME, SHYBAR, SHPNTY, "
                                "SHAMT, SHADNB) VALUES ('9999', '9999', '99', ?, 8001, '093000', ?, '001', 4000, "
                                "'00000001')"),
                 {today, today + QStringLiteral("998001")});
    till.Press(QStringLiteral("F601_Sale/tib_Prc8"));   // 영수증/반품
    ASSERT_TRUE(till.Shows(QStringLiteral("F608_Receipt")));
    till.Press(QStringLiteral("F608_Receipt/TavroImgBtn9"));   // 고객정보
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F626_Member/lb_CustName"), QStringLiteral("김하늘")));
    till.Press(QStringLiteral("F626_Member/tib_EditCustInfo"));   // 고객정보 수정
    till.Press(QStringLiteral("F626_Member/btn_EditCust"));       // 수정
    till.Press(QStringLiteral("F626_Member/TavroImgBtn75"));      // 주소검색
    ASSERT_TRUE(till.Shows(QStringLiteral("F635_SearchAddr"))) << till.Windows().join(u", ").toStdString();
    till.Type(QStringLiteral("별빛초"), QStringLiteral("F635_SearchAddr/edt_Addresssearch"));
    till.Press(QStringLiteral("F635_SearchAddr/btn_Addrsearch"));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F635_SearchAddr/grid_Addresslist"),
                               QStringLiteral("123459|서울특별시 가람구 별빛동 별빛초등학교")))
        << till.Text(QStringLiteral("F635_SearchAddr/grid_Addresslist")).toStdString();
    till.Press(QStringLiteral("F635_SearchAddr/grid_Addresslist"), QPoint(200, 35));
    till.Type(QStringLiteral("3층"), QStringLiteral("F635_SearchAddr/edt_Address2"));
    till.Press(QStringLiteral("F635_SearchAddr/BTN_OK"));   // 적용
    ASSERT_TRUE(till.Gone(QStringLiteral("F635_SearchAddr")));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F626_Member/edt_Address"),
                               QStringLiteral("서울특별시 가람구 별빛동 별빛초등학교 3층")))
        << till.Text(QStringLiteral("F626_Member/edt_Address")).toStdString();
    till.Press(QStringLiteral("F626_Member/btn_NewCust"));   // 저장
    Answer(QStringLiteral("확인"));
    const TRows member = Eventually([&] {
        return office.Rows(QStringLiteral("SELECT ABZIP, ABADDR FROM F0100 WHERE ABADNB = '00000001' "
                                          "AND ABADDR LIKE '%별빛초등학교%'"));
    });
    ASSERT_EQ(member.size(), 1);
    EXPECT_EQ(member[0].value(QStringLiteral("ABZIP")).toString(), QStringLiteral("123459"));
    EXPECT_EQ(member[0].value(QStringLiteral("ABADDR")).toString(), QStringLiteral("서울특별시 가람구 별빛동 별빛초등학교 3층"));
}

}  // namespace
