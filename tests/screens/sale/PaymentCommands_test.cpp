// The payment commands of the sale screen: complete with its cash and change
// rows, vouchers by barcode and by the voucher panel, gift certificates on
// the bill, prepayment and receivables, and the card sale recorded without
// an approval.
#include "SaleEndFixture.h"

#include "engine/BillTotals.h"
#include "shell/ui/StartUpWindows.h"
#include "staff/Login.h"
#include "support/LocalProcedures.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTest>
#include <QWindow>

namespace {

// Runs the sale screen's payment commands against a database and checks what ends up on the bill,
// in the stored sale and in front of the staff. A test sells items, then pays by scanning a code,
// tapping a button or calling tibMenuBtnClick. Windows that open on the way are answered from a
// queue filled beforehand. Rows() and Header() show the open bill, Sales() and Stored() the
// finished sales, Asked() the messages. The commands share the flag pbOnSst, which must be off
// again when they return.
class PaymentCommands : public SaleEndTest {
protected:
    void SetUp() override
    {
        SaleEndTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Adds one ordinary item and one gift certificate sold as an item; the certificate is what
        // separates the mixed bill from the certificate-only bill.
        Item({.code = "000009", .name = "단팥빵", .price = 1500, .large = "A09", .mid = "B09", .seq = 3});
        Item({.code = "700001", .name = "상품권5만", .price = 50000, .large = "A09", .mid = "B09", .seq = 4});
        // Voucher lookups go through these procedures. Two tests delete them again to make a
        // lookup impossible.
        InstallSiteProcedures(DM->LocalConnection());
        // Matches the company code in the rows that the tests insert for certificates and their
        // sales windows.
        gConfig.CompanyCode = QStringLiteral("9999");
    }

    void TearDown() override
    {
        // One test installs a login prompt outside the fixture object, so it is cleared here and
        // cannot answer for a later test.
        InstallTempLoginPrompt({});
        SaleEndTest::TearDown();
    }

    // An issued certificate in the local copy of F4400.
    void Issued(const QString& barcode, int amount, const QString& first, const QString& last, int used = 0)
    {
        // Static, so the sequence number keeps rising across calls and tests and no two inserted
        // certificates share one.
        static int seq = 0;
        LocalRows(QStringLiteral("INSERT INTO F4400 (TICMCD, TIBUUT, TIDATE, TIHATY, TISEQ, TIBAR, TIAMT, TISTDT, "
                                 "TIEDDT, TIEDFL) VALUES ('9999', '9999', '20260101', '004', :S, :B, :A, :F, :L, :U)"),
                  {Param(QStringLiteral("S"), ++seq), Param(QStringLiteral("B"), barcode),
                   Param(QStringLiteral("A"), amount), Param(QStringLiteral("F"), first),
                   Param(QStringLiteral("L"), last), Param(QStringLiteral("U"), used)});
    }

    // Puts the whole code in at once, unlike Type, which sends it through the edit's key handling
    // one character at a time.
    void Scan(const QString& code)
    {
        Sale().edt_CashBarCode->setText(code);
        Sale().edt_CashBarCode->clear();   // the scanner's Enter
    }

    // Typed key by key and ended by Enter, as a scanner or staff do.
    void Type(const QString &code) {
      for (const QChar c : code) {
        // The key is computed from the digit, '5' giving Key_0 + 5, so codes for Type must consist
        // of digits. sendEvent delivers at once, so the code has been handled by the time Type
        // returns.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_0 + c.digitValue(),
                      Qt::NoModifier, QString(c));
        QApplication::sendEvent(Sale().edt_CashBarCode, &key);
      }
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier,
                      QStringLiteral("\r"));
      QApplication::sendEvent(Sale().edt_CashBarCode, &enter);
    }

    TTavroImgBtn* Button(const char* name)
    {
        auto* b = Sale().findChild<TTavroImgBtn*>(QLatin1String(name));
        // The check reports a missing button but does not stop the test, so the caller still
        // receives the null pointer.
        EXPECT_NE(b, nullptr) << name;
        return b;
    }

    // Books a voucher row straight into the payment table, without the checks a scanned voucher
    // goes through. Tests use it to start from a partly paid bill.
    void BookReceived(int amount)
    {
        DM->UpsertSST(QStringLiteral("007"), QStringLiteral("1"), QString(), QStringLiteral("상품권"), QString(),
                      QString(), QString(), QString(), QString(), QString(), QString(), QString(), gConfig.CnUserID,
                      QStringLiteral("상품권"), Currency(amount), Currency(), 0, 1, 0, 0, 0, amount, 0, true, false);
    }

    QStringList Asked() { return ModalAnswers::AskedMessages(); }
};

TEST_P(PaymentCommands, CompleteBooksTheRestInCashAndTheChange)
{
    Sell({"000001", "000001", "000006"});   // 10,000
    BookReceived(3000);
    // Of 10,000 the voucher covers 3,000, so 7,000 is due in cash. The customer hands over 10,000,
    // which makes the change 3,000.
    Sale().edt_CashTTamt->setText(QStringLiteral("7,000"));
    Sale().edt_RecvAmt->setText(QStringLiteral("10,000"));
    Sale().tibMenuBtnClick(Sale().tib_Sst2);
    const int number = Stored("SELECT SHNUMB FROM F4100").FieldByName("SHNUMB").AsInteger();
    // The change has a row of its own, type 016, after the cash row. The cash row holds the 7,000
    // due and not the 10,000 received.
    EXPECT_EQ(StoredPayments(), (QStringList{QStringLiteral("%1 007 3000").arg(number),
                                             QStringLiteral("%1 001 7000").arg(number),
                                             QStringLiteral("%1 016 3000").arg(number)}))
        << Home().Log().toStdString();
    EXPECT_FALSE(Sale().pbOnSst);
}

TEST_P(PaymentCommands, ARefusedRightLeavesNoGuardSet)
{
    Sell({"000001"});
    gConfig.PmsKAUG = false;
    for (TTavroImgBtn* b : {Sale().tib_Sst1, Sale().tib_Sst2, Sale().tib_Sst3}) {
        // The three commands run in turn on one screen, so a flag left on by a refusal shows up at
        // the button that caused it.
        Sale().tibMenuBtnClick(b);
        EXPECT_FALSE(Sale().pbOnSst) << b->objectName().toStdString();
    }
    EXPECT_EQ(Sales(), QStringList{});
}

TEST_P(PaymentCommands, FixedVoucherIsBookedWithoutALookup)
{
    Sell({"000001", "000006"});
    // No lookup could answer: the procedures are gone.
    LocalRows(QStringLiteral("DELETE FROM KV_PROCEDURE"));
    Scan(QStringLiteral("99999999956"));
    // The name and value are right even though nothing could be looked up. The bill is 7,000, so
    // the voucher is 23,000 over; that is less than its own 30,000 and it is kept.
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("007 1 3만원상품권 30000 counted")});
    EXPECT_TRUE(Asked().isEmpty()) << Asked().join(u'|').toStdString();
}

TEST_P(PaymentCommands, IssuedCertificatesAndCoupons)
{
    // The first two certificates have the same amount and the same past period and differ only in
    // barcode. One is refused as out of date and the other accepted, so the number decides whether
    // the period counts. The third is marked as used.
    Issued(QStringLiteral("600000000022"), 3000, QStringLiteral("20250101"), QStringLiteral("20250131"));
    Issued(QStringLiteral("900000000022"), 3000, QStringLiteral("20250101"), QStringLiteral("20250131"));
    Issued(QStringLiteral("900000000033"), 5000, QStringLiteral("20260101"), QStringLiteral("20301231"), 1);
    Sell({"000001", "000006"});

    Scan(QStringLiteral("600000000022"));   // a coupon past its period
    EXPECT_EQ(Asked(), QStringList{QStringLiteral("사용할 수 없는 기간 입니다 ")});
    Scan(QStringLiteral("900000000022"));   // the same data as a gift voucher
    Scan(QStringLiteral("900000000022"));   // already on the bill: silently refused
    Scan(QStringLiteral("900000000033"));
    // This code was never issued, so it gets the general refusal and not the one for a used
    // voucher.
    Scan(QStringLiteral("900000000044"));
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("007 1 900000000022 3000 counted")});
    // Five scans give three messages: the accepted voucher and its repeat add none.
    EXPECT_EQ(Asked(), (QStringList{QStringLiteral("사용할 수 없는 기간 입니다 "),
                                    QStringLiteral("이미 사용한 상품권/쿠폰입니다."),
                                    QStringLiteral("사용할 수 없는 상품권/쿠폰입니다.(예: 반품/환불처리된 건)")}));
}

// A certificate the store issued pays whatever its number begins with (the
// demo's range begins with 1, the till numbers its own from 1000); a code
// nobody issued is told, not passed over.
TEST_P(PaymentCommands,
       AnIssuedCertificateOfAnyNumberPaysAndAnUnknownCodeIsTold) {
  Issued(QStringLiteral("100000000010"), 3000, QStringLiteral("20260101"),
         QStringLiteral("20301231"));
  Issued(QStringLiteral("1000"), 2000, QStringLiteral("20260101"),
         QStringLiteral("20301231"));
  Sell({"000001", "000001", "000006"}); // 10,000
  // Goes through key presses and a real Enter, not Scan. The unknown code comes last, so the two
  // rows booked before it must be untouched by the refusal.
  Type(QStringLiteral("100000000010"));
  Type(QStringLiteral("1000"));
  Type(QStringLiteral("100000000099"));
  EXPECT_EQ(Rows(),
            (QStringList{QStringLiteral("007 1 100000000010 3000 counted"),
                         QStringLiteral("007 1 1000 2000 counted")}));
  EXPECT_EQ(Asked(),
            QStringList{QStringLiteral(
                "사용할 수 없는 상품권/쿠폰입니다.(예: 반품/환불처리된 건)")});
  // The edit must be empty even after a refused code, otherwise the next scan would be appended to
  // it.
  EXPECT_TRUE(Sale().edt_CashBarCode->text().isEmpty());
}

TEST_P(PaymentCommands, AFailedLookupBooksNothingAndSaysSo)
{
    Sell({"000001"});
    // Without the procedures the lookup fails outright, which is a different case from a lookup
    // that finds nothing and gets its own message.
    LocalRows(QStringLiteral("DELETE FROM KV_PROCEDURE"));
    Scan(QStringLiteral("900000000011"));
    EXPECT_EQ(Rows(), QStringList{});
    EXPECT_EQ(Asked(), QStringList{QStringLiteral("상품권을 조회하지 못했습니다. 잠시 후 다시 시도해 주세요.")});
    // The staff see a plain sentence; the name of the failing step goes to the log only.
    EXPECT_TRUE(LogLines().join(u'\n').contains(QStringLiteral("TF601_Sale.lf_process_voucher Error:")));
}

TEST_P(PaymentCommands, AVoucherPayingMoreThanIsDueIsTakenBack)
{
    Sell({"000006"});   // 4,000
    Scan(QStringLiteral("99999999994"));   // 10,000: 6,000 over, kept
    Scan(QStringLiteral("99999999994"));   // 10,000 more: 16,000 over, taken back
    // The limit is the value of one voucher: 6,000 over is within 10,000 and stays, 16,000 over is
    // beyond it and goes back. The total received has to return to 10,000 along with the row.
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("007 1 1만원상품권 10000 counted")});
    EXPECT_EQ(Header("RECVAMT"), Currency(10000));
    EXPECT_EQ(Asked(), QStringList{QStringLiteral("결제할 금액이 남아 있지 않아 상품권을 받을 수 없습니다.")})
        << "the staff are told why";
}

// A mobile coupon's bill holds what its payment rows hold: a coupon worth
// more than its items is no change to hand out, one worth less leaves the rest
// to pay and the sale open.
TEST_P(PaymentCommands, AMobileCouponReceivesWhatItsRowHolds)
{
    struct Case {
        int coupon;
        Currency received;
        bool stored;
    };
    for (const Case& c : {Case{5000, Currency(5000), true}, Case{3000, Currency(3000), false}}) {
        SCOPED_TRACE(c.coupon);
        // The bill header is emptied for each coupon, so the second case starts without what the
        // first one left behind.
        DM->vtb_preMST.EmptyTable();
        const qsizetype before = Sales().size();
        // The callback plays the coupon window: it registers the item and books the coupon row
        // itself, so the bill is empty until the command runs. The amount is captured by value and
        // does not depend on the loop variable.
        ModalAnswers::Push("TF619_GIFTICON", mrOk, [this, amount = c.coupon](QObject*) {
            ASSERT_TRUE(Sale().RegistItems(QStringLiteral("000006"), QString(),
                                           0));   // 4,000
            ASSERT_TRUE(DM->UpsertSST("020", "1", "", "기프티콘", "20261216", "", "77001122", "", "", "", "", "",
                                      "0001", "", Currency(amount), Currency(), 0, 0, 0, 0, 0, 0, 0, true, false));
        });
        auto* command = Button("tib_Prc0");
        // The button is turned into the coupon command by its tag and caption; its position on the
        // screen plays no part.
        command->Tag = 821;
        command->SetCaption(QStringLiteral("기프티콘"));
        Sale().tibMenuBtnClick(command);
        if (c.stored) {
            ASSERT_EQ(Sales().size(), before + 1);
            // The highest number is the sale just stored; earlier sales may be in the table too.
            TRowSet header = Stored(QStringLiteral("SELECT SHAMT, SHBMNY, SHKSRM FROM F4100 WHERE "
                                                   "SHNUMB = (SELECT MAX(SHNUMB) FROM F4100)"));
            EXPECT_EQ(header.FieldByName("SHAMT").AsCurrency(), Currency(4000));
            EXPECT_EQ(header.FieldByName("SHBMNY").AsCurrency(), c.received) << "received is the coupon's row";
            EXPECT_EQ(header.FieldByName("SHKSRM").AsCurrency(), Currency()) << "no change on a coupon";
        } else {
            EXPECT_EQ(Sales().size(), before) << "the rest is still to pay";
            EXPECT_EQ(Header("RECVAMT"), c.received);
            // The item costs 4,000 and the coupon holds 3,000, which leaves 1,000 and keeps the
            // sale open.
            EXPECT_EQ(RestToPay(*DM), Currency(1000));
            // This case leaves an unfinished bill behind, so it is cleared by hand.
            DM->ItemClear(false, false);
        }
    }
}

// A voucher needed for the rest is kept after a cash part paid with a large
// note: the change handed back is no money kept.
TEST_P(PaymentCommands, AVoucherForTheRestAfterCashWithChangeIsKept)
{
    Sell({"000001", "000001", "000006"});   // 10,000
    ShowCashPage(4000, 50000);
    Tap(Sale().TavroImgBtn97);
    // A 50,000 note for a 4,000 share leaves 6,000 of the 10,000 to pay; the 46,000 handed back is
    // booked aside and not counted.
    ASSERT_EQ(RestToPay(*DM), Currency(6000));
    // Counted payments are now 14,000, which is 4,000 over and within the voucher's own 10,000.
    // Had the whole note been counted, the excess would be 50,000 and the voucher would go back.
    Scan(QStringLiteral("99999999994"));   // 10,000
    EXPECT_EQ(Rows(), (QStringList{"001 1 현금 4000 counted", "016 1 거스름돈 46000 aside",
                                   "007 1 1만원상품권 10000 counted"}));
    EXPECT_TRUE(Asked().isEmpty());
}

TEST_P(PaymentCommands, TheVoucherPanelBooksAVoucherAtItsPrice)
{
    Sell({"000001"});
    Sale().card_Cal->show();
    Tap(Button("tib_ChTK"));
    // The panel is opened and closed by its size: 515 wide when open and 0 when closed, which is
    // what the last check relies on.
    EXPECT_EQ(Sale().pnl_TK->width(), 515);
    EXPECT_EQ(Sale().pnl_TK->height(), 325);
    Tap(Sale().btn_TKS[0]);
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("007 1 상품권1만 10000 counted")});
    EXPECT_EQ(Sale().edt_SSTED->text(), QStringLiteral("10,000"));
    // The bill is only 3,000, so 10,000 overpays it. The remaining display stops at 0 and does not
    // go negative.
    EXPECT_EQ(Sale().edt_EXTED->text(), QStringLiteral("0"));
    EXPECT_TRUE(Home().Log().contains(QStringLiteral("F601_Sale:상품권1만")));
    Tap(Button("TavroImgBtn106"));
    EXPECT_EQ(Sale().pnl_TK->width(), 0);
}

// The voucher rows as "TYPE name xQTY amount", with the settled and
// remaining displays of the card page.
QStringList VoucherRows()
{
    QStringList out;
    TVirtualTable& t = DM->vtb_SST;
    // Records are counted from 1. All payment rows are listed, not just vouchers, so a cash row
    // appears in the result as well.
    for (int n = 1; n <= t.RecordCount(); ++n) {
        const TRecordView r = t.RecordView(n);
        out << QStringLiteral("%1 %2 x%3 %4")
                   .arg(r.AsString("TYPE"), r.AsString("CARD_NO"))
                   .arg(r.AsInteger("QTY"))
                   .arg(r.AsCurrency("AMOUNT").wholeWon());
    }
    return out;
}

// "+" and "-" of the voucher panel and of the voucher tab: one voucher more
// or less on the voucher row chosen in the payment grid.
TEST_P(PaymentCommands, TheVoucherCountKeys)
{
    struct Case {
        const char* name;
        std::vector<const char*> items;
        bool cashChosen;   // a cash row of 1,000 booked after the voucher and chosen
        std::vector<const char*> keys;
        QStringList rows;
        const char* settled;     // nullptr: the displays stay as they were
        const char* remaining;
        int received;
        bool refused = false;   // the staff are told the voucher goes back
    };
    // Item 000001 costs 3,000 and 000006 costs 4,000, so five and two make 23,000, and two and one
    // make 10,000.
    const std::vector<const char*> bill23000{"000001", "000001", "000001", "000001", "000001", "000006", "000006"};
    const std::vector<const char*> bill10000{"000001", "000001", "000006"};
    // The limit is again one voucher's value. On 10,000 a second voucher is exactly 10,000 over
    // and stays; on 4,000 it would be 16,000 over and goes back. Taking the last voucher off
    // removes the row instead of leaving a count of zero. In the cash case the received total is
    // 10,000 plus 1,000.
    const Case cases[] = {
        {"one more under the bill",
         bill23000,
         false,
         {"tib_TKPlus"},
         {"007 상품권1만 x2 20000"},
         "20,000",
         "3,000",
         20000},
        {"one more from the tab",
         bill23000,
         false,
         {"tib_TKPlus1", "tib_TKPlus1"},
         {"007 상품권1만 x3 30000"},
         "30,000",
         "0",
         30000},
        {"exactly one voucher over is kept",
         bill10000,
         false,
         {"tib_TKPlus"},
         {"007 상품권1만 x2 20000"},
         "20,000",
         "0",
         20000},
        {"more than one voucher over goes back",
         {"000006"},
         false,
         {"tib_TKPlus"},
         {"007 상품권1만 x1 10000"},
         "10,000",
         "0",
         10000,
         true},
        {"one more then one less",
         bill23000,
         false,
         {"tib_TKPlus", "tib_TKMinus1"},
         {"007 상품권1만 x1 10000"},
         "10,000",
         "13,000",
         10000},
        {"the last one less removes the row", bill23000, false, {"tib_TKMinus"}, {}, "0", "23,000", 0},
        // A cash row chosen: the keys change nothing, not even the displays.
        {"a cash row is no voucher",
         bill23000,
         true,
         {"tib_TKPlus", "tib_TKMinus1"},
         {"007 상품권1만 x1 10000", "001 현금 x1 1000"},
         nullptr,
         nullptr,
         11000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one screen, so the previous bill has to go before the next items are
        // registered.
        ASSERT_TRUE(DM->ItemClear(false, false));
        for (const char* item : c.items)
            ASSERT_TRUE(Sale().RegistItems(QLatin1String(item), QString(), 0)) << item;
        Sale().card_Cal->show();
        Sale().lf_showwindow_card();
        // The button tapped next is on the second tab, so that page has to be in front first.
        Sale().pgc_Btns2->setCurrentIndex(1);
        Tap(Button("tib_ChTK1"));
        ASSERT_EQ(Sale().pnl_TK->width(), 515);
        Tap(Sale().btn_TKS[0]);
        if (c.cashChosen)
            DM->UpsertSST(QStringLiteral("001"), QStringLiteral("1"), QString(), QStringLiteral("현금"), QString(),
                          QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                          gConfig.CnUserID, QString(), Currency(1000), Currency(), 0, 1, 0, 0, 0, 0, 0, true, false);
        // The log and the messages grow through the whole test, so their lengths are noted here
        // and only what the keys add is compared.
        const int before = int(LogLines().size());
        const qsizetype askedBefore = Asked().size();
        // A null entry in the case means unchanged, so the text is read here, before the keys are
        // pressed.
        const QString settled = c.settled ? QString::fromUtf8(c.settled) : Sale().edt_SSTED->text();
        const QString remaining = c.remaining ? QString::fromUtf8(c.remaining) : Sale().edt_EXTED->text();
        for (const char* key : c.keys)
            Tap(Button(key));
        EXPECT_EQ(VoucherRows(), c.rows);
        EXPECT_EQ(Sale().edt_SSTED->text(), settled);
        EXPECT_EQ(Sale().edt_EXTED->text(), remaining);
        EXPECT_EQ(Header("RECVAMT"), Currency(c.received));
        // Every press leaves its trail, the cash row's too.
        const QStringList trail = LogLines().mid(before).filter(QRegularExpression(QStringLiteral("^F601_Sale:[+-]$")));
        EXPECT_EQ(trail.size(), int(c.keys.size()));
        EXPECT_EQ(Asked().mid(askedBefore),
                  c.refused ? QStringList{QStringLiteral("결제할 금액이 남아 있지 않아 상품권을 받을 "
                                                         "수 없습니다.")}
                            : QStringList{});
        // Closes the panel, so that the next case opens it from its closed state.
        Tap(Button("TavroImgBtn106"));
    }
}

// Two kinds of voucher row are not counted by the keys: a numbered
// certificate (one of its kind; taking it back is fine) and the voucher of a
// discount pattern, which counts in its pattern.
TEST_P(PaymentCommands, TheVoucherCountKeysLeaveCertificatesAndPatternsAlone)
{
    Issued(QStringLiteral("900000000022"), 3000, QStringLiteral("20250101"), QStringLiteral("20301231"));
    // The bill of 13,000 is well above the certificate, so the refusal that follows cannot come
    // from overpaying.
    Sell({"000001", "000001", "000001", "000006"});   // 13,000
    Sale().lf_showwindow_card();
    Scan(QStringLiteral("900000000022"));
    Tap(Button("tib_TKPlus"));
    EXPECT_EQ(VoucherRows(), QStringList{QStringLiteral("007 900000000022 x1 3000")});
    EXPECT_EQ(Asked(), QStringList{QStringLiteral("번호가 있는 상품권은 한 장씩 바코드로 받아 주세요.")});
    // A refused press on a certificate leaves no trail line, unlike a press on a cash row.
    EXPECT_EQ(Trail(QStringLiteral("F601_Sale:+")), 0);

    DM->UpsertSST(QStringLiteral("007"), QStringLiteral("1"), QString(), QStringLiteral("봄맞이"), QString(), QString(),
                  QString(), QString(), QString(), QString(), QString(), QString(), gConfig.CnUserID, QString(),
                  Currency(2000), Currency(), 0, 1, 0, 0, 0, 4, 0, true, false);
    // Both directions are refused for this row, whereas a certificate can still be taken back with
    // the minus key. That makes two messages, one per key.
    for (const char* key : {"tib_TKPlus", "tib_TKMinus"})
        Tap(Button(key));
    EXPECT_EQ(VoucherRows(), (QStringList{QStringLiteral("007 900000000022 x1 3000"),
                                          QStringLiteral("007 봄맞이 x1 2000")}));
    EXPECT_EQ(Asked().mid(1), (QStringList{QStringLiteral("이 상품권은 수량을 바꿀 수 없습니다."),
                                           QStringLiteral("이 상품권은 수량을 바꿀 수 없습니다.")}));

    // The keys work on the current payment row. The pattern's voucher was booked last, so the
    // certificate has to be made current again.
    ASSERT_TRUE(DM->vtb_SST.Locate(QStringLiteral("BARCODE"), QStringLiteral("900000000022")));
    Tap(Button("tib_TKMinus1"));   // the certificate taken back
    EXPECT_EQ(VoucherRows(), QStringList{QStringLiteral("007 봄맞이 x1 2000")});
    // 13,000 less the 2,000 that is left. The display has to follow the removal of the row.
    EXPECT_EQ(Sale().edt_EXTED->text(), QStringLiteral("11,000"));
    // Only the certificate's removal is counted; the earlier minus on the pattern's voucher was
    // refused and left no line.
    EXPECT_EQ(Trail(QStringLiteral("F601_Sale:-")), 1);
}

TEST_P(PaymentCommands, CertificatesAndGoodsDoNotMix)
{
    Sell({"700001", "000006"});
    // The check gives 9 for a mixed bill, 1 for an ordinary one and 2 for one that opens the issue
    // window. The command must stop at 9 before anything is booked.
    EXPECT_EQ(Sale().lf_Check_GiftCard(), 9);
    Sale().tibMenuBtnClick(Sale().tib_Sst1);
    EXPECT_EQ(Asked(), QStringList{QStringLiteral("상품권과 일반제품을 함께 판매할 수 없습니다.")});
    EXPECT_FALSE(Sale().pbOnSst);
}

TEST_P(PaymentCommands, CertificatesOnlyOpenTheIssueWindowWhereTheCompanySellsThem)
{
    Sell({"700001"});
    EXPECT_EQ(Sale().lf_Check_GiftCard(), 1);   // no sales window: an ordinary bill
    // The row carries the test's company code and the amount 50,000, the same as the item's price.
    // With it in place the same bill changes from 1 to 2.
    LocalRows(QStringLiteral("INSERT INTO F0180 (F0180CMCD, F0180FAMT, F0180SEQ, F0180STBAR, F0180EDBAR) "
                             "VALUES ('9999', 50000, 1, '700000000001', '700000000999')"));
    EXPECT_EQ(Sale().lf_Check_GiftCard(), 2);
    // Starts with a dash so that the empty check below means something: it passes only if the
    // callback ran and copied an empty customer name.
    QString customer = QStringLiteral("-");
    ModalAnswers::Push(QStringLiteral("TF602_GIFTCARDDELIVERY"), mrOk, [&](QObject* w) {
        customer = static_cast<TF602_GIFTCARDDELIVERY*>(w)->lb_name->text();
    });
    Sale().tibMenuBtnClick(Sale().tib_Sst3);
    EXPECT_TRUE(ModalAnswers::Missing().isEmpty());
    EXPECT_TRUE(customer.isEmpty());
    // The bill is marked with its own sale type, but confirming the issue window here has not
    // stored a sale yet.
    EXPECT_EQ(DM->vtb_MST.FieldByName("SALETYPE").AsString(), QStringLiteral("023"));
    EXPECT_EQ(Sales(), QStringList{});
}

TEST_P(PaymentCommands, PrepaymentAndReceivablesWriteTheirRowsInOrder)
{
    Sell({"000001", "000006"});   // 7,000
    // The entry window opens only with a customer, and takes the name from this label.
    Sale().findChild<QLabel*>(QStringLiteral("lb_CustName"))->setText(QStringLiteral("김고객"));
    Sale().lf_showwindow_card();
    ModalAnswers::Push(QStringLiteral("TF407_fiflmisu"), mrOk, [](QObject* w) {
        auto* entry = static_cast<TF407_fiflmisu*>(w);
        EXPECT_EQ(entry->edt_billamt->text(), QStringLiteral("7,000"));
        EXPECT_EQ(entry->lb_cusNm->text(), QStringLiteral("김고객"));
        // Sets the first amount to zero and gives the other three different values, so each row
        // can be traced to its edit. A zero amount produces no row.
        entry->edt_Receamt1->setText(QStringLiteral("0"));
        entry->edt_Prepay->setText(QStringLiteral("1,000"));
        entry->edt_Stock->setText(QStringLiteral("2,000"));
        entry->edt_StockIn->setText(QStringLiteral("3,000"));
    });
    Tap(Button("TavroImgBtn128"));
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("008 1 선입금 1000 counted"),
                                   QStringLiteral("014 1 미수입금 2000 counted"),
                                   QStringLiteral("009 1 미수처리 3000 counted")}));
    EXPECT_EQ(gConfig.ptStatue_stock, QStringLiteral("미수처리"));
}

TEST_P(PaymentCommands, PrepaymentNeedsACustomer)
{
    Sell({"000001"});
    // No answer is queued for the entry window, since the command must stop at the message before
    // opening it.
    Tap(Button("TavroImgBtn128"));
    EXPECT_EQ(Asked(), QStringList{QStringLiteral("선입,미수는 고객대상을 선택하셔야 합니다.")});
    EXPECT_EQ(Rows(), QStringList{});
}

TEST_P(PaymentCommands, CardSaleWithoutApprovalNeedsTheManagerAndRecordsTheRestDue)
{
    Sell({"000006"});
    // The login succeeds both times; what changes between the two attempts is the right in
    // PmsMAUG. This shows that logging in alone is not enough.
    InstallTempLoginPrompt([] { return int(mrOk); });
    gConfig.PmsMAUG = false;
    auto* command = Button("tib_Prc0");
    command->Tag = 834;
    command->SetCaption(QStringLiteral("카드매출"));
    Sale().tibMenuBtnClick(command);
    EXPECT_EQ(Sales(), QStringList{});
    EXPECT_EQ(Asked(), QStringList{QStringLiteral("권한이 없습니다14.")});
    EXPECT_EQ(Trail(QStringLiteral("F601_Sale:카드매출")), 0);

    gConfig.PmsMAUG = true;
    // With 1,000 already received on a bill of 4,000, the card row must hold the remaining 3,000
    // and not the full price.
    BookReceived(1000);
    Sale().tibMenuBtnClick(command);
    ASSERT_EQ(Sales().size(), 1) << Home().Log().toStdString();
    // Collected by payment type, so the comparison does not depend on the order in which the
    // database returns the rows.
    QMap<QString, int> paid;
    TRowSet rows = Stored(QStringLiteral("SELECT SSKYTY, SSAMT FROM F4102"));
    for (rows.First(); !rows.Eof(); rows.Next())
        paid[rows.FieldByName("SSKYTY").AsString()] = int(rows.FieldByName("SSAMT").AsCurrency().wholeWon());
    EXPECT_EQ(paid, (QMap<QString, int>{{QStringLiteral("007"), 1000}, {QStringLiteral("003"), 3000}}));
    EXPECT_EQ(Trail(QStringLiteral("F601_Sale:카드매출")), 1);
}

// A card reader's Shift left down (as the window system reports keys) is let
// go by the card command once the bill has something to pay; on an empty bill
// the command stops first and the state stays as it was.
TEST_P(PaymentCommands, TheCardCommandLetsAHeldShiftGo)
{
    // The key events go to the native window and not to a widget, because that route updates the
    // modifier state that Qt keeps for the application. The screen must have a window handle for
    // this.
    QWindow* window = Sale().windowHandle();
    ASSERT_NE(window, nullptr);
    const auto holdShift = [window] {
        QTest::keyPress(window, Qt::Key_Shift, Qt::ShiftModifier);
        return bool(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier);
    };

    // Asserted and not just expected: if Shift did not register as held, the checks after it would
    // prove nothing.
    ASSERT_TRUE(holdShift());
    Sale().tibMenuBtnClick(Sale().tib_Sst3);
    EXPECT_TRUE(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) << "empty bill: stopped before";
    EXPECT_EQ(Trail(QStringLiteral(" 2q")), 0);

    Sell({"000001"});
    // The empty bill left Shift down; it is pressed again so that this half does not depend on the
    // first one.
    ASSERT_TRUE(holdShift());
    Sale().tibMenuBtnClick(Sale().tib_Sst3);
    EXPECT_FALSE(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier);
    EXPECT_EQ(Trail(QStringLiteral(" 2q")), 1);
    EXPECT_TRUE(Sale().card_Cal->isVisible());
    // The card page is open and waiting, and the flag is already off, so another payment command
    // can be started from here.
    EXPECT_FALSE(Sale().pbOnSst);
    QTest::keyRelease(window, Qt::Key_Shift);   // nothing held for the next test
}

} // namespace

KV_DATABASE_TEST_SUITE(PaymentCommands);
