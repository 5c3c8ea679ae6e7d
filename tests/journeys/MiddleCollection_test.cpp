// Cash taken out of the drawer and put in during the day, its slip, the
// settlement counting it, and the settlement rows looked back at: the day
// re-settled, its closing statement printed again, and the cheque list.
#include "Journey.h"

#include "platform/CodePage.h"

namespace {

class MiddleCollection : public Journey {
protected:
    void Pad(const QString& digits)
    {
        for (const QChar d : digits)
            till.Press(QStringLiteral("TF675_MiddleCollectDeposit/btn_Num") + d);
    }
};

TEST_F(MiddleCollection, CollectDepositSettleReSettleAndReprint)
{
    StartTill();
    LogIn();
    OpenSales(QStringLiteral("100000"));
    Ring(QStringLiteral("에스프레소"));   // 4,000 in cash
    till.Press(QStringLiteral("F601_Sale/tib_Sst2"));
    till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
    ASSERT_FALSE(PrintedUntilCut().isEmpty()) << "no receipt";

    // 회수/입금: 30,000 out, 5,000 in.
    till.Press(QStringLiteral("F601_Sale/tib_Prc10"));
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("TF675_MiddleCollectDeposit")));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("TF675_MiddleCollectDeposit/edt_BouMoney"), QStringLiteral("104,000")));
    Pad(QStringLiteral("30000"));
    till.Press(QStringLiteral("TF675_MiddleCollectDeposit/btn_Switch"));
    Pad(QStringLiteral("5000"));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("TF675_MiddleCollectDeposit/edt_CollectDepositMoney"),
                               QStringLiteral("79,000")));
    till.Press(QStringLiteral("TF675_MiddleCollectDeposit/btn_OK"));
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("F601_Sale")));
    ExpectGolden(PrintedUntilCut(), QStringLiteral("middle_collect_slip"));
    const TRows entries = Eventually(
        [&] { return office.Rows(QStringLiteral("SELECT DEGUBN, DEAMT FROM F6200 WHERE DEPOID = '99' ORDER BY DESEQ")); });
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].value(QStringLiteral("DEGUBN")).toString(), QStringLiteral("3"));
    EXPECT_EQ(entries[0].value(QStringLiteral("DEAMT")).toInt(), 30000);
    EXPECT_EQ(entries[1].value(QStringLiteral("DEGUBN")).toString(), QStringLiteral("4"));
    EXPECT_EQ(entries[1].value(QStringLiteral("DEAMT")).toInt(), 5000);
    CloseSales();

    // The settlement screen counts both.
    till.Press(QStringLiteral("F201_Main/TavroTrnBtn3"));   // 정 산
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("TF661_Settle")));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("TF661_Settle/lab_Jn13"), QStringLiteral("30,000")));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("TF661_Settle/lab_Jn11"), QStringLiteral("5,000")));

    // 정산 재출력: the day's opening row; re-settling leaves a closing row
    // with the collection and the deposit in it.
    till.Press(QStringLiteral("TF661_Settle/btn_JepumJengsanReprint"));
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("TF661_ReissueSett")));
    till.Press(QStringLiteral("TF661_ReissueSett/BTN_RESETTLE"));
    QStringList asked;
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("TF661_ReissueSett"), &asked));
    const TRows closing = Eventually(
        [&] { return office.Rows(QStringLiteral("SELECT * FROM F4600 WHERE PLMAGU = '4'")); });
    ASSERT_EQ(closing.size(), 1) << asked.join(u'\n').toStdString();
    EXPECT_EQ(closing[0].value(QStringLiteral("PLPOCH")).toInt(), 30000);
    EXPECT_EQ(closing[0].value(QStringLiteral("PLPOIB")).toInt(), 5000);
    EXPECT_EQ(closing[0].value(QStringLiteral("PLCASH")).toInt(), 4000);
    EXPECT_EQ(closing[0].value(QStringLiteral("PLYAMT")).toInt(), 100000);
    EXPECT_TRUE(till.Log().contains(QStringLiteral("TF661_ReissueSett.BTN_RESETTLEClick: ")));
    // "재정산 처리되었습니다." closes by itself; the list is read again after it.
    EXPECT_TRUE(till.Gone(QStringLiteral("TF401_Dialog"), 15000));

    // The closing row (the list's second) printed again.
    till.Press(QStringLiteral("TF661_ReissueSett/grd_inquiry"), QPoint(100, 60));   // the second row
    till.Press(QStringLiteral("TF661_ReissueSett/btn_Exactprint1"));
    const QByteArray reprint = PrintedUntilCut();
    EXPECT_TRUE(reprint.contains(CodePage::toCp949(QStringLiteral("*** 마감 정산 재출력 ***"))));
    EXPECT_TRUE(reprint.contains(CodePage::toCp949(QStringLiteral("-중간출금") + QString(27, u' ') + QStringLiteral("30,000"))));
    till.Press(QStringLiteral("TF661_ReissueSett/btnClose"));
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("TF661_Settle")));

    // 수표 사용 내역: searched, the list stays open.
    till.Press(QStringLiteral("TF661_Settle/btn_SupooSayongList"));
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("TF634_CheckList")));
    till.Press(QStringLiteral("TF634_CheckList/btn_Checksearch"));
    EXPECT_TRUE(till.Shows(QStringLiteral("TF634_CheckList/grid_Checksayounglist")));
    till.Press(QStringLiteral("TF634_CheckList/btnClose"));
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("TF661_Settle")));
}

} // namespace
