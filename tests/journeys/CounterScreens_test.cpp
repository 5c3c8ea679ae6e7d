// The windows the counter staff reach from the sale screen during a day, each
// pressed as they press it: Escape leaves a window at its first press, the
// store notice board opens on its notices, an item is registered from the
// counter, the card page starts from the bill it pays, and the guest count
// goes on from the head office's when the line goes down.
#include "Journey.h"

#include "platform/CodePage.h"

#include <QDate>
#include <QDeadlineTimer>

namespace {

QString Today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
}

class CounterScreens : public Journey {
protected:
    void SubMenu(const QString& key, const QString& caption)
    {
        till.Press(QStringLiteral("F601_Sale/TavroTrnBtn5"));
        ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/") + key, caption))
            << key.toStdString() << " reads " << till.Text(QStringLiteral("F601_Sale/") + key).toStdString();
        till.Press(QStringLiteral("F601_Sale/") + key);
    }

    void CashSale(const QString& item)
    {
        Ring(item);
        till.Press(QStringLiteral("F601_Sale/tib_Sst2"));   // 완  료
        till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
        ASSERT_FALSE(PrintedUntilCut().isEmpty()) << "no receipt";
    }

    // The count screen's pad: the drawer holds exactly what the screen
    // expects, note by note.
    void CountWhatIsHeld()
    {
        QString digits;
        for (const QChar c : till.Text(QStringLiteral("TF610_CountCash/Label3")))
            if (c.isDigit())
                digits += c;
        qint64 rest = digits.toLongLong();
        ASSERT_GT(rest, 0);
        for (const int face : {100000, 50000, 10000, 5000, 1000, 500, 100, 50, 10}) {
            if (const qint64 pieces = rest / face; pieces > 0)
                for (const QChar k : QString::number(pieces))
                    till.Press(QStringLiteral("TF610_CountCash/btn_Num") + k);
            rest %= face;
            till.Press(QStringLiteral("TF610_CountCash/btn_Next"));
        }
    }

    TRows Sessions()
    {
        return office.Rows(QStringLiteral("SELECT PLMAGU, PLYAMT FROM F4600 WHERE PLPOID = '99' ORDER BY PLDATE, PLSEQ"));
    }

    int GuestCount() { return till.Text(QStringLiteral("F601_Sale/lb_CustCount")).remove(u',').toInt(); }
};

// Each window with the field that has the focus when it opens: one Escape
// there closes it.
TEST_F(CounterScreens, EscapeClosesTheStockBookTheOrderBookAndTheChequeInquiryAtTheFirstPress)
{
    StartTill();
    LogIn();
    OpenSales();

    ASSERT_NO_FATAL_FAILURE(SubMenu(QStringLiteral("ttb_Sub2"), QStringLiteral("상품권수불부")));
    ASSERT_TRUE(till.Shows(QStringLiteral("F602_GIFTCARDINVENTORY")));
    till.Key(QStringLiteral("Escape"), QStringLiteral("F602_GIFTCARDINVENTORY/EDT_BARCODE"));
    EXPECT_TRUE(till.Gone(QStringLiteral("F602_GIFTCARDINVENTORY"), 5000)) << "상품권수불부 stays";

    till.Press(QStringLiteral("F601_Sale/TavroTrnBtn5"));
    till.Press(QStringLiteral("F601_Sale/ttb_Sub8"));   // 주문
    ASSERT_TRUE(till.Shows(QStringLiteral("F632_SuppOrder"))) << till.Windows().join(u", ").toStdString();
    till.Key(QStringLiteral("Escape"), QStringLiteral("F632_SuppOrder/edt_Deliveredsearch"));
    EXPECT_TRUE(till.Gone(QStringLiteral("F632_SuppOrder"), 5000)) << "the order book stays";

    // In the cheque inquiry a filled field is emptied first; an empty one closes.
    Ring(QStringLiteral("에스프레소"));
    till.Press(QStringLiteral("F601_Sale/tib_Sst1"));   // 현  금
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/pnl_Cash")));
    till.Press(QStringLiteral("F601_Sale/TavroImgBtn25"));   // 수표조회
    ASSERT_TRUE(till.Shows(QStringLiteral("F633_QueryCheck"))) << till.Windows().join(u", ").toStdString();
    till.Type(QStringLiteral("1234"), QStringLiteral("F633_QueryCheck/edt_Num1"));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F633_QueryCheck/edt_Num1"), QStringLiteral("1234")));
    till.Key(QStringLiteral("Escape"), QStringLiteral("F633_QueryCheck/edt_Num1"));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F633_QueryCheck/edt_Num1"), QString()));
    EXPECT_TRUE(till.Shows(QStringLiteral("F633_QueryCheck")));
    till.Key(QStringLiteral("Escape"), QStringLiteral("F633_QueryCheck/edt_Num1"));
    EXPECT_TRUE(till.Gone(QStringLiteral("F633_QueryCheck"), 5000)) << "수표조회 stays";
}

TEST_F(CounterScreens, TheStoreNoticeBoardOpensOnItsNotices)
{
    StartTill();
    LogIn();
    OpenSales();
    ASSERT_NO_FATAL_FAILURE(SubMenu(QStringLiteral("ttb_Sub4"), QStringLiteral("알림공지")));
    ASSERT_TRUE(till.Shows(QStringLiteral("F640_Notification")));
    // No 조회: the newest notice is there to be touched.
    till.Press(QStringLiteral("F640_Notification/grid_Notification1"), QPoint(100, 35));
    till.Press(QStringLiteral("F640_Notification/grid_Notification2"), QPoint(100, 35));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F640_Notification/edt_Title"), QStringLiteral("카드단말기 점검")))
        << till.Text(QStringLiteral("F640_Notification/edt_Title")).toStdString();
    till.Press(QStringLiteral("F640_Notification/btn_Close"));
    EXPECT_TRUE(till.Gone(QStringLiteral("F640_Notification")));
}

// The quick registration stores the item at the head office in the group on screen.
TEST_F(CounterScreens, AnItemIsRegisteredFromTheCounter)
{
    StartTill();
    LogIn();
    OpenSales();
    ASSERT_NO_FATAL_FAILURE(SubMenu(QStringLiteral("ttb_Sub5"), QStringLiteral("품목등록/수정")));
    ASSERT_TRUE(till.Shows(QStringLiteral("F665_ProductRegister"))) << till.Windows().join(u", ").toStdString();
    till.Press(QStringLiteral("F665_ProductRegister/edt_Name"));
    till.Type(QStringLiteral("쑥떡"), QStringLiteral("F665_ProductRegister/edt_Name"));
    till.Press(QStringLiteral("F665_ProductRegister/edt_Price"));
    till.Type(QStringLiteral("3500"), QStringLiteral("F665_ProductRegister/edt_Price"));
    till.Press(QStringLiteral("F665_ProductRegister/btn_Register"));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"), QStringLiteral("품목등록 하시겠습니까?")))
        << Top().toStdString();
    till.Press(QStringLiteral("TF401_Dialog/btn_Yes"));
    EXPECT_TRUE(till.Gone(QStringLiteral("F665_ProductRegister")));
    const TRows item = Eventually([this] {
        return office.Rows(QStringLiteral("SELECT IMPRC1, IMPGID FROM F0200 WHERE IMNAME = ?"), {QStringLiteral("쑥떡")});
    });
    ASSERT_EQ(item.size(), 1);
    EXPECT_EQ(item[0].value(QStringLiteral("IMPRC1")).toInt(), 3500);
    EXPECT_EQ(item[0].value(QStringLiteral("IMPGID")).toString(), QStringLiteral("F665_ProductRegister"));
}

// After a sale paid whole by card, the next bill's card page shows what that
// bill has settled (nothing), not what the last one had.
TEST_F(CounterScreens, TheCardPageStartsFromTheBillItPays)
{
    StartTill();
    LogIn();
    OpenSales();
    Ring(QStringLiteral("에스프레소"));
    Ring(QStringLiteral("콜드브루"));
    till.Type(QStringLiteral("9410123456789012=25121010000"), QStringLiteral("F601_Sale/tgd_SaleItems"));
    till.Key(QStringLiteral("Return"), QStringLiteral("F601_Sale/tgd_SaleItems"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F605_Sign")));
    till.Press(QStringLiteral("F605_Sign/pnl_Sign"));
    till.Press(QStringLiteral("F605_Sign/TavroImgBtn1"));
    till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
    ASSERT_FALSE(PrintedUntilCut().isEmpty()) << "no receipt";

    Ring(QStringLiteral("에스프레소"));
    till.Press(QStringLiteral("F601_Sale/tib_Sst3"));   // 카드/복합
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/pnl_Card")));
    EXPECT_EQ(till.Text(QStringLiteral("F601_Sale/edt_SSTED")), QStringLiteral("0")) << "적용후 결제금액";
    EXPECT_EQ(till.Text(QStringLiteral("F601_Sale/edt_CardAmt")), QStringLiteral("4,000"));
}

// The settlement screen prints its sheet; after the closing run and the close
// of the store the main menu opens the store again.
TEST_F(CounterScreens, TheSettlementSheetIsPrintedAndTheMainMenuOpensTheStoreAgain)
{
    StartTill();
    LogIn();
    OpenSales(QStringLiteral("50000"));
    ASSERT_NO_FATAL_FAILURE(CashSale(QStringLiteral("에스프레소")));   // 4,000
    CloseSales();

    till.Press(QStringLiteral("F201_Main/TavroTrnBtn3"));   // 정 산
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("TF661_Settle")));
    till.Press(QStringLiteral("TF661_Settle/btn_MechulPrint"));   // 출   력
    const QString sheet = CodePage::fromCp949(PrintedUntilCut());
    EXPECT_TRUE(sheet.contains(QStringLiteral("*** 정산 내역 ***"))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("4,000"))) << sheet.toStdString();

    till.Press(QStringLiteral("TF661_Settle/btn_Magam"));
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("TF610_CountCash")));
    ASSERT_NO_FATAL_FAILURE(CountWhatIsHeld());
    till.Press(QStringLiteral("TF610_CountCash/btn_OK"));
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("F201_Main")));
    ASSERT_TRUE(till.Shows(QStringLiteral("F201_Main/btn_OpenStore")));
    const qsizetype closed = Sessions().size();
    ASSERT_EQ(Sessions().last().value(QStringLiteral("PLMAGU")).toString(), QStringLiteral("2"));

    till.Press(QStringLiteral("F201_Main/btn_OpenStore"));   // 개 점
    QStringList asked;
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("TF405_Dialog"), &asked));
    EXPECT_TRUE(asked.join(u'\n').contains(QStringLiteral("개점 하시겠습니까?"))) << asked.join(u'\n').toStdString();
    till.Press(QStringLiteral("TF405_Dialog/TavroImg_today"));   // the business day: today
    // The date confirmed, the float is asked: the proposed one is taken.
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("TF609_StartCash"), &asked));
    EXPECT_TRUE(asked.join(u'\n').contains(QStringLiteral("개시일은"))) << asked.join(u'\n').toStdString();
    const QString proposed = till.Text(QStringLiteral("TF609_StartCash/edt_StartCash"));
    till.Press(QStringLiteral("TF609_StartCash/btn_OK"));
    ASSERT_TRUE(till.Gone(QStringLiteral("TF609_StartCash")));
    ASSERT_NO_FATAL_FAILURE(AnswerUntil(QStringLiteral("F201_Main"), &asked));
    ASSERT_TRUE(till.Shows(QStringLiteral("F201_Main/btn_CloseStore"))) << "the store is not open";
    const TRows sessions = Eventually([&] {
        const TRows rows = Sessions();
        return rows.size() > closed ? rows : TRows{};
    });
    ASSERT_EQ(sessions.size(), closed + 1) << asked.join(u'\n').toStdString();
    EXPECT_EQ(sessions.last().value(QStringLiteral("PLMAGU")).toString(), QStringLiteral("1"));
    EXPECT_EQ(sessions.last().value(QStringLiteral("PLYAMT")).toInt(), QString(proposed).remove(u',').toInt());
}

// At the start-up login the cashier is picked from the staff list, changes
// the password on its pad and logs in with the new one; the head office
// keeps only the new password's hash.
TEST_F(CounterScreens, TheCashierIsPickedAndChangesThePasswordAtTheLogin)
{
    const auto hash = [this] {
        const TRows rows = office.Rows(QStringLiteral("SELECT UIPPAS FROM F0050 WHERE UIADNB LIKE '%200'"));
        return rows.size() == 1 ? rows[0].value(QStringLiteral("UIPPAS")).toString() : QString();
    };
    const QString before = hash();
    ASSERT_FALSE(before.isEmpty());
    StartTill();
    till.Press(QStringLiteral("TF501_MainLogin/btn_SelectUser"));
    ASSERT_TRUE(till.Shows(QStringLiteral("TF502_MngUsers"))) << till.Windows().join(u", ").toStdString();
    till.Press(QStringLiteral("TF502_MngUsers/text=이캐셔"));
    ASSERT_TRUE(till.Gone(QStringLiteral("TF502_MngUsers")));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("TF501_MainLogin/edt_ID"), QStringLiteral("200")))
        << till.Text(QStringLiteral("TF501_MainLogin/edt_ID")).toStdString();

    till.Press(QStringLiteral("TF501_MainLogin/btn_ChangePwd"));
    ASSERT_TRUE(till.Shows(QStringLiteral("TF502_MngUsers")));
    till.Press(QStringLiteral("TF502_MngUsers/edt_OldPWD"));
    for (const QString& entry : {QStringLiteral("5678"), QStringLiteral("4321"), QStringLiteral("4321")}) {
        for (const QChar digit : entry)
            till.Press(QStringLiteral("TF502_MngUsers/text=") + digit);
        till.Press(QStringLiteral("TF502_MngUsers/text=ENTER"));
    }
    till.Press(QStringLiteral("TF502_MngUsers/text=확 인"));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"), QStringLiteral("비밀번호가 변경되었습니다.")));
    ASSERT_TRUE(till.Gone(QStringLiteral("TF502_MngUsers"), 15000));
    const QString after = hash();
    EXPECT_NE(after, before);
    EXPECT_FALSE(after.contains(QStringLiteral("4321")));
    EXPECT_FALSE(till.Log().contains(QStringLiteral("4321")));

    ASSERT_TRUE(till.Gone(QStringLiteral("TF401_Dialog"), 15000));
    till.Press(QStringLiteral("TF501_MainLogin/edt_ID"));
    till.Press(QStringLiteral("TF501_MainLogin/text=CLR"));   // the picked id goes, typed again
    LogIn(QStringLiteral("200"), QStringLiteral("4321"));
}

// An event of the store gives a 1,000-won coupon for a sale of 5,000 or more
// of its items: the coupon slip follows the receipt and the coupon is
// recorded at the head office.
TEST_F(CounterScreens, AnEventCouponIsIssuedWithAQualifyingSale)
{
    office.Write(QStringLiteral("UPDATE F0200 SET IMEVFL = 1 WHERE IMNAME IN ('에스프레소', '콜드브루')"));
    office.Write(QStringLiteral("INSERT INTO F4410 (EVCMCD, EVBUUT, EVSEQ, EVSTDT, EVEDDT, EVSTTM, EVEDTM, EVLMTAMT, "
                                "EVFIXAMT, EVTERM, EVPERCNT, EVTERMGBN, EVMEMO) VALUES ('9999', '9999', 1, '20200101', "
                                "'20991231', '0000', '2359', 5000, 1000, 30, 0, '3', '다음 방문 할인')"));
    const int before = office.Count(QStringLiteral("F4400"));
    StartTill();
    LogIn();
    OpenSales();
    Ring(QStringLiteral("에스프레소"));
    Ring(QStringLiteral("콜드브루"));   // 9,000
    till.Press(QStringLiteral("F601_Sale/tib_Sst2"));
    till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
    const QString printed = CodePage::fromCp949(PrintedUntilCut() + PrintedUntilCut());
    EXPECT_TRUE(printed.contains(QStringLiteral("이벤트 쿠폰"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("1,000"))) << printed.toStdString();
    const TRows issued = Eventually([&] {
        return office.Count(QStringLiteral("F4400")) > before
                   ? office.Rows(QStringLiteral("SELECT * FROM F4400 ORDER BY ROWID DESC LIMIT 1"))
                   : TRows{};
    });
    ASSERT_EQ(issued.size(), 1) << "no coupon recorded";
    EXPECT_EQ(office.Count(QStringLiteral("F4400")), before + 1);
    const QVariantMap& coupon = issued[0];
    EXPECT_EQ(coupon.value(QStringLiteral("TIHATY")).toString(), QStringLiteral("005"));
    EXPECT_EQ(coupon.value(QStringLiteral("TIAMT")).toInt(), 1000);
    // Valid from tomorrow for 30 days, tied to the sale that earned it.
    const QDate today = QDate::currentDate();
    EXPECT_EQ(coupon.value(QStringLiteral("TISTDT")).toString(), today.addDays(1).toString(QStringLiteral("yyyyMMdd")));
    EXPECT_EQ(coupon.value(QStringLiteral("TIEDDT")).toString(), today.addDays(30).toString(QStringLiteral("yyyyMMdd")));
    EXPECT_TRUE(coupon.value(QStringLiteral("TIYBAR")).toString().endsWith(
        today.toString(QStringLiteral("yyMMdd")) + QStringLiteral("0001")))
        << coupon.value(QStringLiteral("TIYBAR")).toString().toStdString();
}

// 객수 counts the terminal's sales of the day: offline it goes on from the
// head office's count with the sales kept for upload, and back online the
// head office's count agrees.
TEST_F(CounterScreens, TheGuestCountGoesOnWhenTheHeadOfficeIsGone)
{
    StartTill();
    LogIn();
    OpenSales();
    ASSERT_NO_FATAL_FAILURE(CashSale(QStringLiteral("에스프레소")));
    ASSERT_NO_FATAL_FAILURE(CashSale(QStringLiteral("콜드브루")));
    const int online = office.Count(QStringLiteral("F4100"), QStringLiteral("SHPOID = '99' AND SHDATE = '%1'").arg(Today()));
    ASSERT_EQ(online, 2);
    EXPECT_EQ(GuestCount(), online);

    office.Stop();
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/img_Cn2"), 90000)) << "the till did not see the line go";
    ASSERT_NO_FATAL_FAILURE(CashSale(QStringLiteral("에스프레소")));
    ASSERT_EQ(till.Count(QStringLiteral("TBLSALELOG"), QStringLiteral("TLOK IS NULL")), 1) << "not kept for upload";
    EXPECT_EQ(GuestCount(), online + 1);

    ASSERT_TRUE(office.Start()) << office.Error().toStdString();
    ASSERT_EQ(Eventually([this] {
                  return office.Rows(QStringLiteral("SELECT SHNUMB FROM F4100 WHERE SHNUMB >= 5001"));
              }, 60000).size(), 1);
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/img_Cn"), 90000));
    ASSERT_NO_FATAL_FAILURE(CashSale(QStringLiteral("콜드브루")));
    EXPECT_EQ(GuestCount(), online + 2);
}

} // namespace
