// A day at the counter as the staff work it, on the demo shop with its sales
// history (90 days, as scripts/run starts it): the first start opens the day
// with its float, the manager sells, hands the drawer over to the cashier, who
// takes cash and a card; the manager logs in again from the main menu, finds
// the settlement holding what the day sold, runs the closing and closes the
// store; the next start opens a new session. Beside
// it: a bill rung up when the till dies comes back at the next start, and the
// take-out key follows its setting.
#include "Journey.h"

#include "platform/CodePage.h"

#include <QDate>
#include <QDeadlineTimer>

#include <tuple>
#include <utility>

namespace {

QString Today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
}

qint64 Won(const QString& text)
{
    QString digits;
    for (const QChar c : text)
        if (c.isDigit() || c == u'-')
            digits += c;
    return digits.toLongLong();
}

class CounterDay : public Journey {
protected:
    void SetUp() override
    {
        office.UseDemoSalesDays(90);
        Journey::SetUp();
    }

    void CashSale(const QString& item)
    {
        Ring(item);
        till.Press(QStringLiteral("F601_Sale/tib_Sst2"));   // 완  료
        till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
        ASSERT_FALSE(PrintedUntilCut().isEmpty()) << "no receipt";
    }

    void CardSale()
    {
        Ring(QStringLiteral("에스프레소"));
        Ring(QStringLiteral("콜드브루"));
        till.Type(QStringLiteral("9410123456789012=25121010000"), QStringLiteral("F601_Sale/tgd_SaleItems"));
        till.Key(QStringLiteral("Return"), QStringLiteral("F601_Sale/tgd_SaleItems"));
        ASSERT_TRUE(till.Shows(QStringLiteral("F605_Sign")));
        till.Press(QStringLiteral("F605_Sign/pnl_Sign"));
        till.Press(QStringLiteral("F605_Sign/TavroImgBtn1"));
        till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
        ASSERT_FALSE(PrintedUntilCut().isEmpty()) << "no receipt";
    }

    // The count screen's pad: the drawer holds exactly what the screen
    // expects, note by note ("다음" between the notes).
    void CountWhatIsHeld()
    {
        qint64 rest = Won(till.Text(QStringLiteral("TF610_CountCash/Label3")));
        ASSERT_GT(rest, 0);
        for (const int face : {100000, 50000, 10000, 5000, 1000, 500, 100, 50, 10}) {
            if (const qint64 pieces = rest / face; pieces > 0)
                for (const QChar k : QString::number(pieces))
                    till.Press(QStringLiteral("TF610_CountCash/btn_Num") + k);
            rest %= face;
            till.Press(QStringLiteral("TF610_CountCash/btn_Next"));
        }
    }

    // Questions answered with their first button until `window` is on top;
    // unlike AnswerUntil a login window is left to the journey.
    void YesUntil(const QString& window, QStringList* asked = nullptr)
    {
        const QDeadlineTimer deadline(60000);
        QString last;
        while (!deadline.hasExpired() && till.Running()) {
            const QString top = Top();
            if (top == window)
                return;
            if (top != last && top.startsWith(u"TF401_Dialog:")) {
                if (asked)
                    asked->append(top.mid(13));
                if (till.Shows(QStringLiteral("TF401_Dialog/btn_Yes"), 300))
                    till.Press(QStringLiteral("TF401_Dialog/btn_Yes"));
                else if (till.Shows(QStringLiteral("TF401_Dialog/btn_OK"), 300))
                    till.Press(QStringLiteral("TF401_Dialog/btn_OK"));
            }
            last = top;
            QThread::msleep(50);
        }
        FAIL() << "no " << window.toStdString() << "; open: " << till.Windows().join(u", ").toStdString();
    }

    TRows SessionRows()
    {
        return office.Rows(QStringLiteral("SELECT PLMAGU, PLYAMT FROM F4600 WHERE PLPOID = '99' AND PLDATE = ? "
                                          "ORDER BY PLSEQ"),
                           {Today()});
    }

    QString NewestSaleWorker()
    {
        const TRows rows = office.Rows(QStringLiteral("SELECT SHWORK FROM F4100 WHERE SHPOID = '99' AND SHDATE = ? "
                                                      "AND SHPGID <> 'DEMO' ORDER BY SHNUMB DESC LIMIT 1"),
                                       {Today()});
        return rows.isEmpty() ? QString() : rows[0].value(QStringLiteral("SHWORK")).toString();
    }
};

TEST_F(CounterDay, FloatSalesHandOverToTheCashierClosingCloseOfTheStoreAndTheNextOpening)
{
    // The demo history closed the store on the days before: the first start
    // asks the opening float.
    StartTill();
    LogIn();
    OpenSales(QStringLiteral("100000"));
    TRows sessions = SessionRows();
    ASSERT_EQ(sessions.size(), 1) << "the day was not opened with its float";
    EXPECT_EQ(sessions[0].value(QStringLiteral("PLMAGU")).toString(), QStringLiteral("1"));
    EXPECT_EQ(sessions[0].value(QStringLiteral("PLYAMT")).toInt(), 100000);
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/lb_MngName"), QStringLiteral("김매니저")));
    ASSERT_NO_FATAL_FAILURE(CashSale(QStringLiteral("에스프레소")));
    EXPECT_EQ(NewestSaleWorker(), QStringLiteral("00000100"));

    // The hand-over: the drawer counted, the middle settlement stored; a
    // cancelled login is told that selling needs one, then the cashier logs in.
    till.Press(QStringLiteral("F601_Sale/tib_Prc9"));   // 중간정산
    ASSERT_NO_FATAL_FAILURE(YesUntil(QStringLiteral("TF610_CountCash")));
    ASSERT_NO_FATAL_FAILURE(CountWhatIsHeld());
    till.Press(QStringLiteral("TF610_CountCash/btn_OK"));
    ASSERT_NO_FATAL_FAILURE(YesUntil(QStringLiteral("TF501_Login")));
    EXPECT_TRUE(PrintedUntilCut().contains(CodePage::toCp949(QStringLiteral("*** 중간 정산 내역서 ***"))));
    till.Press(QStringLiteral("TF501_Login/text=취 소"));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"),
                               QStringLiteral("판매를 계속할려면 로그인하셔야 합니다.")));
    ASSERT_TRUE(till.Shows(QStringLiteral("TF501_Login"), 15000)) << "the login is asked again";
    TypeLogin(QStringLiteral("TF501_Login"), QStringLiteral("200"), QStringLiteral("5678"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale")));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/lb_MngName"), QStringLiteral("이캐셔")))
        << "the top bar names the cashier: " << till.Text(QStringLiteral("F601_Sale/lb_MngName")).toStdString();

    // The cashier takes cash and a card.
    ASSERT_NO_FATAL_FAILURE(CashSale(QStringLiteral("콜드브루")));
    EXPECT_EQ(NewestSaleWorker(), QStringLiteral("00000200"));
    ASSERT_NO_FATAL_FAILURE(CardSale());
    EXPECT_EQ(NewestSaleWorker(), QStringLiteral("00000200"));
    const TRows card = office.Rows(QStringLiteral("SELECT SSAMT FROM F4102 WHERE SSPOID = '99' AND SSDATE = ? "
                                                  "AND SSKYTY = '003' AND SSNUMB = (SELECT MAX(SHNUMB) FROM F4100 "
                                                  "WHERE SHPOID = '99' AND SHDATE = ?)"),
                                   {Today(), Today()});
    ASSERT_EQ(card.size(), 1);
    EXPECT_EQ(card[0].value(QStringLiteral("SSAMT")).toInt(), 9000);
    CloseSales();

    // The cashier may not settle: the refusal, then the manager logs in from the main menu.
    till.Press(QStringLiteral("F201_Main/TavroTrnBtn3"));   // 정 산
    EXPECT_TRUE(till.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"), QStringLiteral("권한이 없습니다102.")));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"),
                               QStringLiteral("다른 직원으로 로그인하시겠습니까?"), 15000));
    till.Press(QStringLiteral("TF401_Dialog/btn_Yes"));
    ASSERT_TRUE(till.Shows(QStringLiteral("TF501_Login")));
    TypeLogin(QStringLiteral("TF501_Login"));
    ASSERT_NO_FATAL_FAILURE(YesUntil(QStringLiteral("TF661_Settle")));
    // The day's figures are what this day sold (the demo history ended with
    // yesterday's closing): 4,000 and 5,000 in cash, 9,000 by card, three
    // guests; the drawer holds the float and the cash.
    for (const auto& [label, figure] : {std::pair{"lab_Jn1", u"9,000"}, std::pair{"lab_Jn4", u"9,000"},
                                        std::pair{"lab_Jn30", u"18,000"}, std::pair{"lab_Jn21", u"3"},
                                        std::pair{"lab_Jn16", u"109,000"}})
        EXPECT_TRUE(till.ShowsText(QStringLiteral("TF661_Settle/") + QLatin1String(label), QString::fromUtf16(figure)))
            << label << ": " << till.Text(QStringLiteral("TF661_Settle/") + QLatin1String(label)).toStdString();

    // The closing run, its sheets, and the close of the store.
    till.Press(QStringLiteral("TF661_Settle/btn_Magam"));
    ASSERT_NO_FATAL_FAILURE(YesUntil(QStringLiteral("TF610_CountCash")));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("TF610_CountCash/Label3"), QStringLiteral("109,000")))
        << till.Text(QStringLiteral("TF610_CountCash/Label3")).toStdString();
    ASSERT_NO_FATAL_FAILURE(CountWhatIsHeld());
    till.Press(QStringLiteral("TF610_CountCash/btn_OK"));
    ASSERT_NO_FATAL_FAILURE(YesUntil(QStringLiteral("TF661_Settle_Magam")));
    till.Press(QStringLiteral("TF661_Settle_Magam/btn_JungMaFrom"));
    ASSERT_NO_FATAL_FAILURE(YesUntil(QStringLiteral("TF661_Settle")));
    EXPECT_TRUE(PrintedUntilCut().contains(CodePage::toCp949(QStringLiteral("*** 중간 정산 내역서 ***"))));
    EXPECT_TRUE(PrintedUntilCut().contains(CodePage::toCp949(QStringLiteral("*** 마감 정산 내역서 ***"))));
    till.Press(QStringLiteral("TF661_Settle/btnClose"));
    ASSERT_NO_FATAL_FAILURE(YesUntil(QStringLiteral("F201_Main")));
    till.Press(QStringLiteral("F201_Main/btn_CloseStore"));
    QStringList asked;
    const QDeadlineTimer deadline(30000);
    while (till.Running() && !deadline.hasExpired()) {
        const QString top = Top();
        if (top.startsWith(u"TF401_Dialog:") && !asked.contains(top)) {
            asked << top;
            if (till.Shows(QStringLiteral("TF401_Dialog/btn_Yes"), 300))
                till.Press(QStringLiteral("TF401_Dialog/btn_Yes"));
        }
        QThread::msleep(50);
    }
    EXPECT_FALSE(asked.join(u'\n').contains(QStringLiteral("정산이 되지 않았습니다"))) << asked.join(u'\n').toStdString();
    EXPECT_EQ(till.WaitForExit(), 0);
    sessions = SessionRows();
    QStringList kinds;
    for (const QVariantMap& row : sessions)
        kinds << row.value(QStringLiteral("PLMAGU")).toString();
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("4"), QStringLiteral("2")}));

    // The next start opens a new session with its float.
    StartTill();
    LogIn();
    OpenSales(QStringLiteral("50000"));
    sessions = SessionRows();
    ASSERT_EQ(sessions.size(), 5);
    EXPECT_EQ(sessions[4].value(QStringLiteral("PLMAGU")).toString(), QStringLiteral("1"));
    EXPECT_EQ(sessions[4].value(QStringLiteral("PLYAMT")).toInt(), 50000);
}

TEST_F(CounterDay, ABillRungUpWhenTheTillDiesComesBackAtTheNextStart)
{
    StartTill();
    LogIn();
    OpenSales();
    Ring(QStringLiteral("에스프레소"));
    Ring(QStringLiteral("콜드브루"));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_BILLAMT"), QStringLiteral("9,000")));
    till.Kill();
    const TRows kept = till.Rows(QStringLiteral("SELECT BILL_AMT FROM TBLMST WHERE FL_NO = 0 AND TBL_NO = 99"));
    ASSERT_EQ(kept.size(), 1) << "the counter's bill was not kept";
    EXPECT_EQ(kept[0].value(QStringLiteral("BILL_AMT")).toInt(), 9000);
    EXPECT_EQ(till.Count(QStringLiteral("TBLDTL"), QStringLiteral("FL_NO = 0 AND TBL_NO = 99")), 2);

    StartTill();
    LogIn();
    OpenSales();
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_BILLAMT"), QStringLiteral("9,000")))
        << "the bill did not come back";
    const int before = office.Count(QStringLiteral("F4100"));
    till.Press(QStringLiteral("F601_Sale/tib_Sst2"));
    till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
    ASSERT_FALSE(PrintedUntilCut().isEmpty()) << "no receipt";
    ASSERT_EQ(office.Count(QStringLiteral("F4100")), before + 1);
    const TRows sale = office.Rows(QStringLiteral("SELECT SHAMT FROM F4100 WHERE SHPOID = '99' AND SHPGID <> 'DEMO' "
                                                  "ORDER BY SHDATE DESC, SHNUMB DESC LIMIT 1"));
    ASSERT_EQ(sale.size(), 1);
    EXPECT_EQ(sale[0].value(QStringLiteral("SHAMT")).toInt(), 9000);
    // Sold: nothing is left to come back a second time.
    EXPECT_EQ(till.Count(QStringLiteral("TBLDTL"), QStringLiteral("FL_NO = 0 AND TBL_NO = 99")), 0);
}

// Every group of the demo menu opens with its own items on its first page;
// the desserts page sells granola by its weight and the gift certificate.
TEST_F(CounterDay, TheDemoMenuGroupsOpenOnTheirItemsWithAWeighedItemAndAVoucher)
{
    StartTill();
    LogIn();
    OpenSales();
    // A group opens on its first sub-group (its first slot) and that one's
    // first page; the second slot holds the group's second sub-group.
    for (const auto& [group, first, item] : {std::tuple{u"음료", u"에이드", u"자몽에이드"},
                                             std::tuple{u"식사", u"찌개/덮밥", u"김치찌개"},
                                             std::tuple{u"베이커리", u"빵", u"크루아상"},
                                             std::tuple{u"세트", u"세트메뉴", u"브런치세트"}}) {
        till.Press(QStringLiteral("F601_Sale/pnl_TypeA/text=") + QString::fromUtf16(group));
        EXPECT_EQ(till.Text(QStringLiteral("F601_Sale/pnl_TypeB/btn_MenuB1")), QString::fromUtf16(first));
        EXPECT_EQ(till.Text(QStringLiteral("F601_Sale/pnl_Items/btn_Items1")), QString::fromUtf16(item))
            << "the first button of " << QString::fromUtf16(group).toStdString();
    }
    till.Press(QStringLiteral("F601_Sale/pnl_TypeA/text=베이커리"));
    till.Press(QStringLiteral("F601_Sale/pnl_TypeB/btn_MenuB2"));   // 케이크/디저트
    Ring(QStringLiteral("그래놀라"));
    till.Press(QStringLiteral("F613_Weight/edt_Unit2"));
    for (const QChar g : QStringLiteral("250"))
        till.Press(QStringLiteral("F613_Weight/pnl_NumPad/TavroImgBtn_") + g);
    till.Press(QStringLiteral("F613_Weight/pnl_NumPad/TavroImgBtn_501"));
    ASSERT_TRUE(till.Gone(QStringLiteral("F613_Weight")));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_BILLAMT"), QStringLiteral("7,500")));   // 0.25 kg x 30,000
    EXPECT_TRUE(till.Shows(QStringLiteral("F601_Sale/pnl_Items/text=상품권")));
    const int before = office.Count(QStringLiteral("F4101"));
    till.Press(QStringLiteral("F601_Sale/tib_Sst2"));
    till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
    ASSERT_FALSE(PrintedUntilCut().isEmpty()) << "no receipt";
    const TRows line = office.Rows(QStringLiteral("SELECT SDITNB, SDQTY, SDAMT FROM F4101 WHERE SDPOID = '99' AND SDDATE = ? "
                                                  "AND SDNUMB = (SELECT MAX(SHNUMB) FROM F4100 WHERE SHPOID = '99' "
                                                  "AND SHDATE = ?)"),
                                   {Today(), Today()});
    ASSERT_EQ(line.size(), 1);
    EXPECT_EQ(line[0].value(QStringLiteral("SDITNB")).toString(), QStringLiteral("3021"));
    EXPECT_DOUBLE_EQ(line[0].value(QStringLiteral("SDQTY")).toDouble(), 0.25);
    EXPECT_EQ(line[0].value(QStringLiteral("SDAMT")).toInt(), 7500);
    EXPECT_EQ(office.Count(QStringLiteral("F4101")), before + 1);
}

// The demo's option group charges its larger cup; closing the option window
// sells the drink plain.
TEST_F(CounterDay, TheSizeUpOptionChargesItsCupAndADrinkSellsWithoutIt)
{
    StartTill();
    LogIn();
    OpenSales();
    Ring(QStringLiteral("아메리카노"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F672_ChooseM")));
    EXPECT_EQ(till.Text(QStringLiteral("F672_ChooseM/btn_Grp1")), QStringLiteral("사이즈업 이벤트"));
    till.Press(QStringLiteral("F672_ChooseM/btn_Grp1"));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_BILLAMT"), QStringLiteral("5,000")));
    Ring(QStringLiteral("아메리카노"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F672_ChooseM")));
    till.Press(QStringLiteral("F672_ChooseM/TavroTrnBtn3"));   // closed without an option
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_BILLAMT"), QStringLiteral("9,500")));
    till.Press(QStringLiteral("F601_Sale/tib_Sst2"));
    till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
    ASSERT_FALSE(PrintedUntilCut().isEmpty()) << "no receipt";
    const TRows lines = office.Rows(QStringLiteral("SELECT SDITNB, SDAMT FROM F4101 WHERE SDPOID = '99' AND SDDATE = ? AND SDNUMB = "
                                                   "(SELECT MAX(SHNUMB) FROM F4100 WHERE SHPOID = '99' AND SHDATE = ?)"),
                                    {Today(), Today()});
    int total = 0, sizeUp = 0;
    for (const QVariantMap& line : lines) {
        total += line.value(QStringLiteral("SDAMT")).toInt();
        if (line.value(QStringLiteral("SDITNB")).toString() == u"9010")
            sizeUp += line.value(QStringLiteral("SDAMT")).toInt();
    }
    EXPECT_EQ(total, 9500);
    EXPECT_EQ(sizeUp, 500);
}

// The take-out key (the fifth of the main row in the demo settings) follows
// "Take Out 사용": hidden while it is off; on, a line switched to take-out
// sells at the item's take-out price.
TEST_F(CounterDay, TakeOutFollowsItsSetting)
{
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "take-out on" : "take-out off");
        office.Write(QStringLiteral("UPDATE F0000 SET takeoutflag = ? WHERE SCPOID = '99'"), {on ? 1 : 0});
        StartTill();
        LogIn();
        OpenSales();
        Ring(QStringLiteral("에스프레소"));
        ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_BILLAMT"), QStringLiteral("4,000")));
        EXPECT_EQ(till.Text(QStringLiteral("F601_Sale/tib_Prc4")), on ? QStringLiteral("Take Out") : QString());
        till.Press(QStringLiteral("F601_Sale/tib_Prc4"));
        EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_BILLAMT"), on ? QStringLiteral("3,500") : QStringLiteral("4,000")));
        till.Press(QStringLiteral("F601_Sale/tib_Sst2"));
        till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
        ASSERT_FALSE(PrintedUntilCut().isEmpty()) << "no receipt";
        const TRows line = office.Rows(QStringLiteral("SELECT SDAMT FROM F4101 WHERE SDPOID = '99' AND SDDATE = ? AND SDNUMB = "
                                                      "(SELECT MAX(SHNUMB) FROM F4100 WHERE SHPOID = '99' AND SHDATE = ?)"),
                                       {Today(), Today()});
        ASSERT_EQ(line.size(), 1);
        EXPECT_EQ(line[0].value(QStringLiteral("SDAMT")).toInt(), on ? 3500 : 4000);
        CloseSales();
        ExitTill();
    }
}

} // namespace
