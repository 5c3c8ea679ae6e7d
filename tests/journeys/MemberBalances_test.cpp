// A member's money at the counter as the head office keeps it: a prepayment
// deposit, a bill paid partly from the prepayment, a bill put on account and
// the receivable paid in, then a return of each; after every step the head
// office's balances, the sale screen's member panel and the member desk show
// the same figures, and a return's receipt prints what the member holds. And
// a gift certificate sold from the demo's issuing range pays one later bill.
#include "Journey.h"

#include "platform/CodePage.h"

#include <QRegularExpression>

namespace {

class MemberBalances : public Journey {
protected:
  // The demo member 김하늘 by her card, as the scanner types it.
  void AttachMember() {
    till.Type(QStringLiteral("9999000000017"),
              QStringLiteral("F601_Sale/tgd_SaleItems"));
    till.Key(QStringLiteral("Return"),
             QStringLiteral("F601_Sale/tgd_SaleItems"));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/lb_CustName"),
                               QStringLiteral("김하늘")));
  }

  // Prepayment and receivable as the head office keeps them.
  QString HeadOffice() {
    const TRows rows = office.Rows(QStringLiteral(
        "SELECT ABSJAN, ABMJAN FROM F0100 WHERE ABADNB = '00000001'"));
    return rows.isEmpty()
               ? QString()
               : QStringLiteral("%1/%2")
                     .arg(rows.first().value(QStringLiteral("ABSJAN")).toInt())
                     .arg(rows.first().value(QStringLiteral("ABMJAN")).toInt());
  }

  // After a step: the head office, the member panel of the next bill and
  // the member desk all show the prepayment and the receivable.
  void ExpectBalances(int prepay, int owed) {
    const QString both = QStringLiteral("%1/%2").arg(prepay).arg(owed);
    EXPECT_EQ(HeadOffice(), both);
    ASSERT_NO_FATAL_FAILURE(AttachMember());
    const QString prepayText = QString::number(prepay).replace(
        QRegularExpression(QStringLiteral("(\\d)(?=(\\d{3})+$)")),
        QStringLiteral("\\1,"));
    const QString owedText = QString::number(owed).replace(
        QRegularExpression(QStringLiteral("(\\d)(?=(\\d{3})+$)")),
        QStringLiteral("\\1,"));
    EXPECT_TRUE(
        till.ShowsText(QStringLiteral("F601_Sale/lb_CustPrepay"), prepayText))
        << "panel: "
        << till.Text(QStringLiteral("F601_Sale/lb_CustPrepay")).toStdString()
        << " for " << both.toStdString();
    EXPECT_TRUE(
        till.ShowsText(QStringLiteral("F601_Sale/lb_CustStock"), owedText))
        << "panel: "
        << till.Text(QStringLiteral("F601_Sale/lb_CustStock")).toStdString()
        << " for " << both.toStdString();
    till.Press(QStringLiteral("F601_Sale/tib_Prc50"));     // 고객 찾기
    till.Press(QStringLiteral("F601_Sale/TavroImgBtn20")); // 고객상세찾기
    ASSERT_TRUE(till.Shows(QStringLiteral("F626_Member")));
    EXPECT_TRUE(
        till.ShowsText(QStringLiteral("F626_Member/lb_CustPrepay"), prepayText))
        << "desk: "
        << till.Text(QStringLiteral("F626_Member/lb_CustPrepay")).toStdString();
    EXPECT_TRUE(
        till.ShowsText(QStringLiteral("F626_Member/lb_CustStock"), owedText))
        << "desk: "
        << till.Text(QStringLiteral("F626_Member/lb_CustStock")).toStdString();
    till.Press(QStringLiteral("F626_Member/TavroTrnBtn3")); // 닫 기
    ASSERT_TRUE(till.Gone(QStringLiteral("F626_Member")));
  }

  // Cash typed on the cash page's pad (1 and 0 keys), then OK.
  void PayCash(const char *const *keys, int count) {
    for (int i = 0; i < count; ++i)
      till.Press(QStringLiteral("F601_Sale/RbPanel6/") +
                 QLatin1String(keys[i]));
    till.Press(QStringLiteral("F601_Sale/RbPanel6/TavroImgBtn97"));
    till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
  }

  // The card page's 현금결제 for what is left, shown on the cash page, then OK.
  void RestInCash(const QString &rest) {
    till.Press(QStringLiteral("F601_Sale/TavroImgBtn27"));
    ASSERT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_RecvAmt"), rest))
        << till.Text(QStringLiteral("F601_Sale/edt_RecvAmt")).toStdString();
    till.Press(QStringLiteral("F601_Sale/RbPanel6/TavroImgBtn97"));
    till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
  }

  // The 선입 / 미수 window from the card page, one of its fields touched, OK.
  void Deduction(const QString &field, const QString &shows) {
    till.Press(QStringLiteral("F601_Sale/tib_Sst3"));
    ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/card_Cal")));
    till.Press(QStringLiteral("F601_Sale/TavroImgBtn128")); // 선입급/미수
    ASSERT_TRUE(till.Shows(QStringLiteral("F407_fiflmisu")))
        << till.Windows().join(u", ").toStdString();
    till.Press(QStringLiteral("F407_fiflmisu/") + field);
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F407_fiflmisu/") + field, shows))
        << till.Text(QStringLiteral("F407_fiflmisu/") + field).toStdString();
    till.Press(QStringLiteral("F407_fiflmisu/btn_Key501"));
    ASSERT_TRUE(till.Gone(QStringLiteral("F407_fiflmisu")));
  }

  // What a receipt line labelled so prints after its label.
  static QString LineOf(const QString &receipt, const QString &label) {
    for (const QString &line : receipt.split(QLatin1Char('\n'))) {
      const qsizetype at = line.indexOf(label);
      if (at >= 0)
        return line.mid(at + label.size()).trimmed();
    }
    return QStringLiteral("<none>");
  }

  int Stored() {
    return office.Count(QStringLiteral("F4100"), QStringLiteral("1 = 1"));
  }

  void WaitStored(int count) {
    Eventually([&] {
      const TRows rows =
          office.Rows(QStringLiteral("SELECT COUNT(*) AS N FROM F4100"));
      return rows.first().value(QStringLiteral("N")).toInt() >= count ? rows
                                                                      : TRows{};
    });
  }

  // 영수증/반품, the row of the list touched (newest first), 반품 answered
  // Yes; the receipt printed for it.
  QString ReturnSale(int number) {
    till.Press(QStringLiteral("F601_Sale/tib_Prc8"));
    EXPECT_TRUE(till.Shows(QStringLiteral("F608_Receipt")));
    // The list's order follows the sales' times: the rows are tried from
    // the top until 반품 names the sale.
    const QString wanted = QStringLiteral("매출번호 : %1,").arg(number);
    bool found = false;
    for (int row = 1; row <= 9 && !found; ++row) {
      till.Press(QStringLiteral("F608_Receipt/TavroGrid6"),
                 QPoint(100, 13 + 22 * row));
      till.Press(QStringLiteral("F608_Receipt/TavroImgBtn6"));
      EXPECT_TRUE(till.Shows(QStringLiteral("TF401_Dialog/lb_Message")));
      found =
          till.Text(QStringLiteral("TF401_Dialog/lb_Message")).contains(wanted);
      if (found)
        break;
      if (till.Shows(QStringLiteral("TF401_Dialog/btn_No"), 500))
        till.Press(QStringLiteral("TF401_Dialog/btn_No"));
      else
        Answer(QStringLiteral("확인"));
      EXPECT_TRUE(till.Gone(QStringLiteral("TF401_Dialog")));
    }
    EXPECT_TRUE(found) << "sale " << number;
    const int before = Stored();
    till.Press(QStringLiteral("TF401_Dialog/btn_Yes"));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"),
                               QStringLiteral("반품 처리가 완료되었습니다.")))
        << till.Text(QStringLiteral("TF401_Dialog/lb_Message")).toStdString();
    Answer(QStringLiteral("확인"));
    WaitStored(before + 1);
    const QByteArray printed = PrintedUntilCut();
    till.Press(QStringLiteral("F608_Receipt/TavroTrnBtn3")); // 닫 기
    EXPECT_TRUE(till.Gone(QStringLiteral("F608_Receipt")));
    return CodePage::fromCp949(printed);
  }
};

TEST_F(MemberBalances, EveryMovementReachesTheHeadOffice) {
  office.Write(QStringLiteral(
      "UPDATE F0100 SET ABSJAN = 0, ABMJAN = 1500 WHERE ABADNB = '00000001'"));
  StartTill();
  LogIn();
  OpenSales();

  // 1: a deposit of 10,000 in cash.
  ASSERT_NO_FATAL_FAILURE(AttachMember());
  till.Press(QStringLiteral("F601_Sale/tib_Prc50"));     // 고객 찾기
  till.Press(QStringLiteral("F601_Sale/TavroImgBtn21")); // 선수금
  AnswerUntil(QStringLiteral("F627_Prepay"));
  for (const char *key : {"1", "0", "0", "0", "0"})
    till.Press(QStringLiteral("F627_Prepay/TavroImgBtn_") + QLatin1String(key));
  till.Press(QStringLiteral("F627_Prepay/TavroImgBtn19")); // 현 금
  ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/pnl_Cash")));
  const char *const tenThousand[] = {"TavroImgBtn91", "TavroImgBtn35",
                                     "TavroImgBtn35", "TavroImgBtn35",
                                     "TavroImgBtn35"};
  PayCash(tenThousand, 5);
  WaitStored(1);
  PrintedUntilCut();
  ExpectBalances(10000, 1500);

  // 2: 14,000 paid with the 10,000 of prepayment and 4,000 in cash.
  Ring(QStringLiteral("에스프레소"));
  Ring(QStringLiteral("콜드브루"));
  Ring(QStringLiteral("디카페인 아메리카노"));
  ASSERT_NO_FATAL_FAILURE(
      Deduction(QStringLiteral("edt_Prepay"), QStringLiteral("10,000")));
  ASSERT_NO_FATAL_FAILURE(RestInCash(QStringLiteral("4,000")));
  WaitStored(2);
  PrintedUntilCut();
  ExpectBalances(0, 1500);

  // 3: 5,000 put on account.
  Ring(QStringLiteral("콜드브루"));
  ASSERT_NO_FATAL_FAILURE(
      Deduction(QStringLiteral("edt_StockIn"), QStringLiteral("5,000")));
  till.Press(QStringLiteral(
      "F601_Sale/TavroImgBtn19")); // the card page's 확인: nothing is left
  if (till.Shows(QStringLiteral("F621_TblCustInfo"), 5000))
    till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
  WaitStored(3);
  PrintedUntilCut();
  ExpectBalances(0, 6500);

  // 4: the 6,500 owed paid in with a bill of 4,000, all in cash.
  Ring(QStringLiteral("에스프레소"));
  ASSERT_NO_FATAL_FAILURE(
      Deduction(QStringLiteral("edt_Stock"), QStringLiteral("6,500")));
  ASSERT_NO_FATAL_FAILURE(RestInCash(QStringLiteral("10,500")));
  WaitStored(4);
  PrintedUntilCut();
  ExpectBalances(0, 0);
  const TRows kinds = office.Rows(
      QStringLiteral("SELECT SSNUMB, SSKYTY, SSAMT FROM F4102 WHERE SSKYTY IN "
                     "('008', '009', '014') ORDER BY SSNUMB"));
  ASSERT_EQ(kinds.size(), 3);
  EXPECT_EQ(kinds[0].value(QStringLiteral("SSAMT")).toInt(), 10000);
  EXPECT_EQ(kinds[1].value(QStringLiteral("SSAMT")).toInt(), 5000);
  EXPECT_EQ(kinds[2].value(QStringLiteral("SSAMT")).toInt(), 6500);

  // The returns, newest first; each receipt prints what the member holds then.
  QString receipt = ReturnSale(4);
  EXPECT_EQ(LineOf(receipt, QStringLiteral("미수  잔액 :")),
            QStringLiteral("6,500"))
      << receipt.toStdString();
  ExpectBalances(0, 6500);
  receipt = ReturnSale(3);
  EXPECT_EQ(LineOf(receipt, QStringLiteral("미수  잔액 :")),
            QStringLiteral("1,500"))
      << receipt.toStdString();
  ExpectBalances(0, 1500);
}

// A certificate sold from the demo's issuing range (100000000001 to
// 100000000999) pays a later bill once; the second time it is refused with
// a message.
TEST_F(MemberBalances, ACertificateFromTheDemoRangePaysOnce) {
  // The demo's certificate item on the bakery's bread page for this shop.
  office.Write(QStringLiteral("UPDATE F0200 SET IMPGKI = '003', IMPMKI = '005' "
                              "WHERE IMITNB = '700001'"));
  StartTill();
  LogIn();
  OpenSales();
  till.Press(QStringLiteral("F601_Sale/pnl_TypeA/text=베이커리"));
  till.Press(QStringLiteral("F601_Sale/pnl_TypeB/text=빵"));
  Ring(QStringLiteral("상품권"));
  till.Press(QStringLiteral("F601_Sale/tib_Sst2"));
  ASSERT_TRUE(till.Shows(QStringLiteral("F602_GIFTCARDDELIVERY")))
      << till.Windows().join(u", ").toStdString();
  till.Type(QStringLiteral("100000000010"),
            QStringLiteral("F602_GIFTCARDDELIVERY/EDT_BARCODE"));
  till.Key(QStringLiteral("Return"),
           QStringLiteral("F602_GIFTCARDDELIVERY/EDT_BARCODE"));
  till.Press(QStringLiteral("F602_GIFTCARDDELIVERY/btn_Key501")); // 확인
  ASSERT_TRUE(till.Gone(QStringLiteral("F602_GIFTCARDDELIVERY")))
      << till.Log().toStdString();
  till.Press(QStringLiteral("F601_Sale/tib_Sst2")); // paid in cash
  if (till.Shows(QStringLiteral("F621_TblCustInfo"), 5000))
    till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
  WaitStored(1);
  ASSERT_EQ(
      office.Count(
          QStringLiteral("F4400"),
          QStringLiteral("TIBAR = '100000000010' AND COALESCE(TIEDFL, 0) = 0")),
      1);

  // A later bill of 10,000 paid with it.
  till.Press(QStringLiteral("F601_Sale/pnl_TypeA/text=커피"));
  Ring(QStringLiteral("콜드브루"));
  Ring(QStringLiteral("콜드브루"));
  till.Press(QStringLiteral("F601_Sale/tib_Sst3"));
  ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/card_Cal")));
  till.Press(QStringLiteral("F601_Sale/tib_ChTK"));
  ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/edt_CashBarCode")));
  till.Type(QStringLiteral("100000000010"),
            QStringLiteral("F601_Sale/edt_CashBarCode"));
  till.Key(QStringLiteral("Return"),
           QStringLiteral("F601_Sale/edt_CashBarCode"));
  EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_SSTED"),
                             QStringLiteral("10,000")))
      << till.Text(QStringLiteral("F601_Sale/edt_SSTED")).toStdString();
  till.Press(
      QStringLiteral("F601_Sale/TavroImgBtn106")); // the voucher panel's 확인
  till.Press(QStringLiteral(
      "F601_Sale/TavroImgBtn19")); // the card page's 확인: nothing is left
  if (till.Shows(QStringLiteral("F621_TblCustInfo"), 5000))
    till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
  WaitStored(2);
  EXPECT_EQ(office.Count(QStringLiteral("F4102"),
                         QStringLiteral("SSKYTY = '007' AND SSAMT = 10000")),
            1);
  EXPECT_EQ(
      office.Count(QStringLiteral("F4400"),
                   QStringLiteral("TIBAR = '100000000010' AND TIEDFL = 1")),
      1)
      << "the certificate is used up by the bill it paid";

  // The next bill cannot be paid with it again.
  Ring(QStringLiteral("콜드브루"));
  till.Press(QStringLiteral("F601_Sale/tib_Sst3"));
  ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/card_Cal")));
  till.Press(QStringLiteral("F601_Sale/tib_ChTK"));
  ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/edt_CashBarCode")));
  till.Type(QStringLiteral("100000000010"),
            QStringLiteral("F601_Sale/edt_CashBarCode"));
  till.Key(QStringLiteral("Return"),
           QStringLiteral("F601_Sale/edt_CashBarCode"));
  EXPECT_TRUE(till.ShowsText(QStringLiteral("TF401_Dialog/lb_Message"),
                             QStringLiteral("이미 사용한 상품권/쿠폰입니다.")))
      << till.Text(QStringLiteral("TF401_Dialog/lb_Message")).toStdString();
  EXPECT_EQ(
      office.Count(QStringLiteral("F4102"), QStringLiteral("SSKYTY = '007'")),
      1);
}

} // namespace
