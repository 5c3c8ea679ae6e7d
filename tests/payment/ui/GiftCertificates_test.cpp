// The gift certificate issue window and the stock book, working locally:
// barcodes kept as 12-digit texts, lists bounded by the bill, the checks of
// OK, and the stock book's inquiry.
#include "support/LocalTerminalTest.h"

#include "../../engine/LineEditsBill.h"
#include "payment/GiftCertificates.h"
#include "payment/ui/u602_GiftCardDelivery.h"
#include "payment/ui/u602_GiftCardInventory.h"
#include "platform/ModalAnswers.h"
#include "platform/ModalResult.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

namespace GC = GiftCertificates;

// Covers gift certificates from the barcode arithmetic up to the two windows. The issue tests sell
// certificates as bill lines, list barcodes into DM->VTB_F4400 through the window or straight
// through GC::Append, and check that the list never passes what the bill sells and that OK accepts
// it only when it agrees with the bill. The stock tests put three rows into F4400, fix the clock,
// and compare what Inquiry leaves in the window's DS_F4400 under different choices. Both fixtures
// store their data before the window is created.
TEST(GiftCertificateBarcodes, CountedUpAsTwelveDigitTexts)
{
    EXPECT_EQ(GC::Advance(QStringLiteral("000000000999"), 1), QStringLiteral("000000001000"));
    EXPECT_EQ(GC::Advance(QStringLiteral("012345678901"), 0), QStringLiteral("012345678901"));
    EXPECT_FALSE(GC::Advance(QStringLiteral("999999999999"), 1));
    EXPECT_FALSE(GC::Advance(QStringLiteral("12345"), 1));
    EXPECT_FALSE(GC::Advance(QStringLiteral("12345678901a"), 0));
    EXPECT_EQ(GC::CountBetween(QStringLiteral("100000000001"), QStringLiteral("100000000010")), 10);
    EXPECT_LE(GC::CountBetween(QStringLiteral("100000000010"), QStringLiteral("100000000001")), 0);
}

// Tests here start with an empty bill and one known barcode range; Sell decides how many
// certificates may be listed.
class GiftCertificateIssue : public LocalTerminalTest {
protected:
    void SetUp() override
    {
        LocalTerminalTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        gConfig.localyn = QStringLiteral("1");
        // One denomination of 10000 with barcodes 010000000001 to 010000000999. A barcode outside
        // this range counts as unknown.
        Local(QStringLiteral("INSERT INTO F0180 (F0180CMCD, F0180FAMT, F0180SEQ, F0180STBAR, F0180EDBAR) "
                             "VALUES (?, 10000, 1, '010000000001', '010000000999')"),
              {gConfig.CompanyCode});
        TVirtualTable& mst = DM->vtb_MST;
        mst.Append();
        mst.FieldByName("FL_NO").SetAsInteger(1);
        mst.FieldByName("TBL_NO").SetAsInteger(1);
        mst.Post();
        window = std::make_unique<TF602_GIFTCARDDELIVERY>();
        window->show();
    }
    void TearDown() override
    {
        // The window goes first, while the data module whose tables it shows is still set up.
        window.reset();
        LocalTerminalTest::TearDown();
    }

    // The default price equals the face value stored in SetUp, because OK counts certificates per
    // denomination against the bill's lines.
    void Sell(int qty, int price = 10000)
    {
        AddLine(*DM, {.idx = DM->vtb_DTL.RecordCount() + 1, .qty = double(qty), .price = price,
                      .code = QStringLiteral("700001")});
    }

    // Gives one text per listed certificate, barcode then amount, in table order. Record numbers
    // start at 1.
    QStringList Listed()
    {
        QStringList out;
        TVirtualTable& list = DM->VTB_F4400;
        for (int n = 1; n <= list.RecordCount(); ++n)
            out << list.RecordView(n).AsString("TIBAR") + ' ' + QString::number(list.RecordView(n).AsInteger("TIAMT"));
        return out;
    }

    std::unique_ptr<TF602_GIFTCARDDELIVERY> window;
};

TEST_P(GiftCertificateIssue, AFirstBarcodeAndACountListConsecutiveCertificatesOnce)
{
    Sell(3);
    // Starting at 9 makes the count of three cross a decimal place, 09, 10, 11, so the leading
    // zeros must survive the carry.
    window->EDT_BARCODE->setText(QStringLiteral("010000000009"));
    window->EDT_MESU->setText(QStringLiteral("3"));
    window->BTN_CONFIRMClick();
    // Barcodes already listed are not added again, so the sum stays at three times 10000.
    window->BTN_CONFIRMClick();   // again: nothing new
    EXPECT_EQ(Listed(), (QStringList{QStringLiteral("010000000009 10000"), QStringLiteral("010000000010 10000"),
                                     QStringLiteral("010000000011 10000")}));
    EXPECT_EQ(window->EDT_AMT->text(), QStringLiteral("10000"));
    EXPECT_EQ(window->edt_sum_amt->text(), QStringLiteral("30,000"));
    for (const QString& line : LogLines())
        EXPECT_FALSE(line.contains(QLatin1String("010000000009"))) << line.toStdString();
}

TEST_P(GiftCertificateIssue, ARangeListsItsCertificatesWithinWhatTheBillSells)
{
    // Ten sold is exactly the size of the first range, 01 to 10 with both ends counted, so it is
    // just allowed.
    Sell(10);
    window->EDT_BARCODE->setText(QStringLiteral("010000000001"));
    window->EDT_BARCODETO->setText(QStringLiteral("010000000010"));
    // The change handler is called directly, as the tests do with the other window events.
    window->EDT_BARCODETOChange();
    EXPECT_EQ(window->EDT_MESU->text(), QStringLiteral("10"));
    EXPECT_EQ(Listed().size(), 10);
    EXPECT_EQ(Listed().last(), QStringLiteral("010000000010 10000"));

    // An end below the start counts as no certificates. The ten listed before must go too, or the
    // list would not match the range shown.
    window->EDT_BARCODETO->setText(QStringLiteral("010000000000"));   // below the first
    window->EDT_BARCODETOChange();
    EXPECT_TRUE(Listed().isEmpty());

    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrOk);
    // This range means 900 certificates against ten sold. It is refused as a whole; the list is
    // not filled up to ten.
    window->EDT_BARCODETO->setText(QStringLiteral("010000000900"));   // a mistyped range
    window->EDT_BARCODETOChange();
    EXPECT_TRUE(Listed().isEmpty());
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              QStringList{QStringLiteral("판매한 상품권 매수보다 많습니다. 매수를 확인하여 주십시오.")});
}

TEST_P(GiftCertificateIssue, UnknownBarcodesAndTooManyCertificatesAreRefused)
{
    Sell(2);
    ModalAnswers::Script script;
    // Two answers, one for each refusal expected below, in the order they are asked.
    ModalAnswers::Push("PosDialog", mrOk);
    ModalAnswers::Push("PosDialog", mrOk);
    // Outside the stored range, so it fails the lookup before the count matters.
    window->EDT_BARCODE->setText(QStringLiteral("020000000001"));
    window->BTN_CONFIRMClick();
    window->EDT_BARCODE->setText(QStringLiteral("010000000001"));
    // A known barcode this time, but three are asked for and the bill sells two.
    window->EDT_MESU->setText(QStringLiteral("3"));
    window->BTN_CONFIRMClick();
    EXPECT_TRUE(Listed().isEmpty());
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              (QStringList{QStringLiteral("해당 상품권 정보가 정확하지 않습니다.본사 연락바랍니다."),
                           QStringLiteral("판매한 상품권 매수보다 많습니다. 매수를 확인하여 주십시오.")}));
}

TEST_P(GiftCertificateIssue, OkChecksTheListAgainstTheBill)
{
    Sell(2);
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrOk);
    ModalAnswers::Push("PosDialog", mrOk);
    // Nothing is listed yet, so the first OK asks for barcodes.
    window->TavroImgBtnMouseUp(501, QStringLiteral("확인"));
    // A line taken off the bill after its certificates were listed.
    GC::Append(DM->VTB_F4400, QStringLiteral("010000000001"), 3, 10000, QDate(2026, 12, 17));
    // Three are listed against two sold. The message names the denomination and the number the
    // bill needs, 2, not the surplus.
    window->TavroImgBtnMouseUp(501, QStringLiteral("확인"));
    // The result stays mrNone, so a refused OK leaves the window open for correction.
    EXPECT_EQ(window->result(), mrNone);
    EXPECT_EQ(ModalAnswers::AskedMessages(), (QStringList{QStringLiteral("상품권바코드를 입력바랍니다."),
                                                          QStringLiteral("10000 원 상품권 2 매를 입력바랍니다.")}));
}

TEST_P(GiftCertificateIssue, CancelEmptiesTheListAndCloseAsksFirst)
{
    Sell(2);
    window->EDT_BARCODE->setText(QStringLiteral("010000000001"));
    window->EDT_MESU->setText(QStringLiteral("2"));
    window->BTN_CONFIRMClick();
    ModalAnswers::Script script;
    // Answering no keeps the two certificates, yet the window still closes with mrCancel: the
    // question is about the list, not about closing.
    ModalAnswers::Push("PosDialog", mrNo);
    window->TavroTrnBtn3Click();
    EXPECT_EQ(window->result(), mrCancel);
    EXPECT_EQ(Listed().size(), 2);
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              QStringList{QStringLiteral("상품권처리 내역이 2 건 존재합니다. 삭제하시겠읍니까?")});
    // The cancel button empties the list, unlike the close above that was answered with no.
    window->TavroImgBtnMouseUp(502, QStringLiteral("취소"));
    EXPECT_TRUE(Listed().isEmpty());
}

TEST_P(GiftCertificateIssue, AnIssuedCertificateIsRefused)
{
    // Stores the second barcode as already issued. The first stays free, so the refusal has to
    // name the right one of the two.
    Local(QStringLiteral("INSERT INTO F4400 (TICMCD, TIBUUT, TIDATE, TIHATY, TISEQ, TIBAR, TIAMT, TIEDFL) "
                         "VALUES (?, ?, '20261201', '004', 1, '010000000002', 10000, 0)"),
          {gConfig.CompanyCode, gConfig.StoreCode});
    Sell(2);
    // Appending straight to the table passes by the window's own checks and leaves the finding to
    // OK.
    GC::Append(DM->VTB_F4400, QStringLiteral("010000000001"), 2, 10000, QDate(2026, 12, 17));
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrOk);
    window->TavroImgBtnMouseUp(501, QStringLiteral("확인"));
    EXPECT_EQ(ModalAnswers::AskedMessages(),
              QStringList{QStringLiteral("010000000002 바코드는 이미 출고된 상품권입니다. 상품수불부에서 확인바랍니다.")});
    EXPECT_EQ(window->result(), mrNone);
}

// The three rows differ in date and in state, so that each filter of the stock book picks a
// different set of them.
class GiftCertificateStock : public LocalTerminalTest {
protected:
    void SetUp() override
    {
        LocalTerminalTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        gConfig.localyn = QStringLiteral("1");
        // The columns are TISEQ, TIBAR, TICHDATE, TIEDFL and TIIBDATE. The insert below binds them
        // in another order, with TIEDFL ahead of TICHDATE.
        const char* rows[][5] = {{"1", "100000000001", "2026-12-01 00:00:00", "0", ""},
                                 {"2", "100000000002", "2026-12-01 00:00:00", "1", "2026-12-05 00:00:00"},
                                 {"3", "100000000003", "2026-11-20 00:00:00", "0", ""}};
        // An empty last column is bound as a typed null, not as an empty text, and leaves
        // TIGiftBar null as well.
        for (const auto& r : rows)
            Local(QStringLiteral("INSERT INTO F4400 (TICMCD, TIBUUT, TIDATE, TIHATY, TISEQ, TIBAR, TIAMT, TIEDFL, "
                                 "TICHDATE, TIIBDATE, TIYBAR, TIGiftBar) VALUES (?, ?, '20261201', '004', ?, ?, 10000, ?, "
                                 "?, ?, 'S1', ?)"),
                  {gConfig.CompanyCode, gConfig.StoreCode, QString::fromLatin1(r[0]).toInt(), QLatin1String(r[1]),
                   QString::fromLatin1(r[3]).toInt(), QLatin1String(r[2]),
                   *r[4] ? QVariant(QLatin1String(r[4])) : QVariant(QMetaType(QMetaType::QString)),
                   *r[4] ? QVariant(QStringLiteral("U1")) : QVariant(QMetaType(QMetaType::QString))});
        // The clock must be set before the window is created, since the window takes its opening
        // period from it.
        Home().clock.time = QDateTime(QDate(2026, 12, 17), QTime(10, 0));
        window = std::make_unique<TF602_GIFTCARDINVENTORY>();
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        LocalTerminalTest::TearDown();
    }

    // Joins the fields of each row with blanks, so an empty field shows as two blanks in a row or
    // one at the end. Before an inquiry there may be no table, which counts as no rows.
    QStringList Shown()
    {
        QStringList out;
        TVirtualTable* t = window->DS_F4400;
        for (int n = 1; t && n <= t->RecordCount(); ++n) {
            const TRecordView r = t->RecordView(n);
            out << QStringList{r.AsString("TIBAR"), r.AsString("TICHDATE"), r.AsString("TIIBDATE"),
                               r.AsString("TIEDFL"), r.AsString("TIGIFTBAR"), r.AsString("TIYBAR")}
                       .join(' ');
        }
        return out;
    }

    std::unique_ptr<TF602_GIFTCARDINVENTORY> window;
};

TEST_P(GiftCertificateStock, OpensOnThisMonthWithoutAnInquiry)
{
    // From the first of the clock's month to the clock's day, 17 December.
    EXPECT_EQ(window->EDT_STDT->date(), QDate(2026, 12, 1));
    EXPECT_EQ(window->EDT_EDDT->date(), QDate(2026, 12, 17));
    EXPECT_TRUE(window->RDO_DATE[0]->isChecked());
    EXPECT_TRUE(window->RDO_EDFL[0]->isChecked());
    EXPECT_TRUE(Shown().isEmpty());
    window->Inquiry();
    // The row of 20 November lies outside the period. State 0 and 1 come back as words, and the
    // dates without their time.
    EXPECT_EQ(Shown(), (QStringList{QStringLiteral("100000000001 2026-12-01  진행중 S1 "),
                                    QStringLiteral("100000000002 2026-12-01 2026-12-05 완료 S1 U1")}));
    EXPECT_EQ(window->vCountChk->text(), QStringLiteral("2 건"));
}

TEST_P(GiftCertificateStock, ChoicesAndAScannedBarcodeNarrowTheList)
{
    // The third choice keeps only finished certificates, here the one with TIEDFL 1.
    window->RDO_EDFL[2]->setChecked(true);
    window->Inquiry();
    EXPECT_EQ(Shown().size(), 1);
    EXPECT_TRUE(Shown().value(0).startsWith(QLatin1String("100000000002")));

    window->RDO_EDFL[0]->setChecked(true);
    // The second date choice tests TIIBDATE. By TICHDATE no row falls between 5 and 17 December,
    // so the one row found shows that the other date is used.
    window->RDO_DATE[1]->setChecked(true);
    window->EDT_STDT->setDate(QDate(2026, 12, 5));
    window->Inquiry();
    EXPECT_EQ(Shown().size(), 1);

    window->RDO_DATE[0]->setChecked(true);
    // With the period from 1 November all three rows would match, so only the barcode can narrow
    // the list to one.
    window->EDT_STDT->setDate(QDate(2026, 11, 1));
    // A scan arrives key by key; the leading ; and closing ? are not kept in the barcode field.
    for (QChar c : QStringLiteral(";100000000003?"))
        window->ScannedKey(c);
    // The return key ends the scan and runs the inquiry by itself; the test makes no call to
    // Inquiry here.
    window->ScannedKey(u'\r');
    EXPECT_EQ(window->EDT_BARCODE->text(), QStringLiteral("100000000003"));
    EXPECT_EQ(Shown().size(), 1);
    EXPECT_TRUE(Shown().value(0).startsWith(QLatin1String("100000000003 2026-11-20")));
}

// Each fixture is a suite of its own and needs its own instantiation.
KV_DATABASE_TEST_SUITE(GiftCertificateIssue);
KV_DATABASE_TEST_SUITE(GiftCertificateStock);

} // namespace
