// Event coupons: their validity by the event's rule, the row that records
// them, a fresh number for every slip, and the record made wherever the
// terminal works.
#include "engine/BillMembersFixture.h"

#include "records/EventCoupon.h"
#include "records/SaleBatchReceiver.h"

#include <stdexcept>

namespace {

struct TValidityCase {
    const char* what;
    TEventCouponRule rule;
    QDate today;
    const char* from;
    const char* to;
};

TEST(EventCouponValidity, ByTheRule)
{
    const QDate march15(2014, 3, 15);
    const QList<TValidityCase> cases{
        {"from tomorrow", {30, 0, "0", "", "", {}}, march15, "20140316", "20140414"},
        {"from tomorrow, no rule letter", {30, 0, "", "", "", {}}, march15, "20140316", "20140414"},
        {"from day ECSTDD", {31, 0, "1", "01", "", {}}, march15, "20140301", "20140331"},
        {"from day ECSTDD, one day", {1, 0, "1", "20", "", {}}, march15, "20140320", "20140320"},
        {"after day ECEDDD", {10, 0, "2", "", "10", {}}, march15, "20140311", "20140320"},
        {"after the month's last day", {5, 0, "2", "", "31", {}}, QDate(2014, 4, 2), "20140501", "20140505"},
        {"ECSTDD past the month's end", {3, 0, "1", "31", "", {}}, QDate(2014, 2, 10), "20140228", "20140302"},
        {"end day of ECSTDATE's month", {30, 5, "0", "", "", QDate(2014, 6, 20)}, march15, "20140316", "20140605"},
        {"end day with ECSTDD", {0, 25, "1", "01", "", QDate(2014, 4, 1)}, march15, "20140301", "20140425"},
        {"end day with ECEDDD", {0, 15, "2", "", "14", QDate(2014, 3, 1)}, march15, "20140315", "20140315"},
        {"end day past the month's end", {0, 31, "0", "", "", QDate(2014, 6, 1)}, march15, "20140316", "20140630"},
        {"over the year's end", {30, 0, "0", "", "", {}}, QDate(2014, 12, 20), "20141221", "20150119"},
    };
    for (const TValidityCase& c : cases) {
        const TCouponValidity v = EventCouponValidity(c.rule, c.today);
        EXPECT_EQ(v.from, c.from) << c.what;
        EXPECT_EQ(v.to, c.to) << c.what;
    }
}

TEST(EventCouponValidity, RulesThatGiveNoDateAreRefused)
{
    const QDate today(2014, 3, 15);
    const QList<TEventCouponRule> refused{
        {30, 0, "1", "", "", {}},             // no start day
        {30, 0, "1", "xx", "", {}},
        {30, 0, "1", "00", "", {}},
        {30, 0, "2", "", "32", {}},
        {30, 5, "0", "", "", {}},             // an end day without its month
    };
    for (const TEventCouponRule& r : refused)
        EXPECT_THROW(EventCouponValidity(r, today), std::invalid_argument)
            << r.startRule.toStdString() << ' ' << r.startDay.toStdString() << ' ' << r.cutDay.toStdString();
}

TEST(EventCouponRow, FifteenValuesAfterACaret)
{
    TEventCouponRow r;
    r.companyCode = "9999";
    r.storeCode = "9999";
    r.coupon = "12";
    r.memberKey = "";
    r.amount = 3000;
    r.saleBarcode = "9999991403150007";
    r.posId = "99";
    r.issueDate = "20140315";
    r.saleNumber = 7;
    r.uid = "O'Neil";
    r.validity = {"20140316", "20140414"};
    EXPECT_EQ(EventCouponRowText(r), "^'9999','9999','','12','',3000,'9999991403150007','99','20140315',7,"
                                     "'O''Neil','F601_Sale','005',20140316,20140414");
    // The receiver reads it as one row of 15 values.
    const QVector<QVector<TBatchValue>> rows = ParseGiftCertificateRows(EventCouponRowText(r));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].size(), kEventCouponRowValues);
}

TEST(EventCouponRow, SaleNumberOfTheReceiptBarcode)
{
    EXPECT_EQ(SaleNumberOfBarcode(ReceiptBarcode("9999", "99", "20140315", 7)), 7);
    EXPECT_EQ(SaleNumberOfBarcode("9999991403158123"), 8123);
    EXPECT_EQ(SaleNumberOfBarcode(""), 0);
    EXPECT_EQ(SaleNumberOfBarcode("99999914031500"), 0);
    EXPECT_EQ(SaleNumberOfBarcode("999999140315000A"), 0);
}

class EventCouponTest : public BillMembersTest {
protected:
    void SetUp() override
    {
        BillMembersTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        RegisterSaleBatchReceiver();   // the local twin of the gift-certificate procedure
        Home().clock.time = QDateTime(QDate(2014, 3, 15), QTime(21, 30));
        gConfig.StartDate = QDateTime(QDate(2014, 3, 14), QTime(0, 0));
        gConfig.NextDayFlag = u'2';
        TVirtualTable& rules = DM->vtb_evt_coupon;
        rules.Append();
        rules.FieldByName("ECCMCD").SetAsString("9999");
        rules.FieldByName("ECTERM").SetAsInteger(30);
        rules.FieldByName("ECTERM2").SetAsInteger(0);
        rules.FieldByName("ETERMGBN").SetAsString("0");
        rules.FieldByName("ECAMT").SetAsInteger(3000);
        rules.Post();
        DM->vtb_MST.Edit();
        DM->vtb_MST.FieldByName("MBR_PK").SetAsString("00000061");
        DM->vtb_MST.FieldByName("SALE_NO").SetAsString("9999991403150007");
        DM->vtb_MST.Post();
    }

    QString Coupon() { return DM->vtb_evt_coupon.FieldByName("ECBAR").AsString(); }
    int Amount() { return DM->vtb_evt_coupon.FieldByName("ECAMT").AsInteger(); }

    static QString CouponColumns()
    {
        return "SELECT TICMCD, TIBUUT, TIDATE, TIHATY, TIBAR, TIADNB, TIAMT, TIYBAR, TIPOID, TIMEDATE, TIMENUMB, "
               "TICHDA, TIPGID, TISTDT, TIEDDT FROM F4400 WHERE TIHATY = '005' AND TIPGID = 'F601_Sale' "
               "ORDER BY TISEQ";   // the demo's own coupon is none of these
    }

    static QStringList Rows(TRowSet rows)
    {
        QStringList out;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            QStringList values;
            for (const QString& c : rows.Columns())
                values << rows.FieldByName(c).AsString();
            out << values.join(u' ');
        }
        return out;
    }

    QStringList HeadOfficeCoupons()
    {
        try {
            return Rows(DM->ServerQuery(CouponColumns(), {}));
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            return {};
        }
    }

    QStringList LocalCoupons() { return Rows(LocalRows(CouponColumns())); }

    // What a slip of this test records, issued on issueDate.
    static QString Recorded(const QString& coupon, const QString& issueDate)
    {
        return QStringLiteral("9999 9999 %2 005 %1 00000061 3000 9999991403150007 99 %2 7 1001 F601_Sale 20140316 20140414")
            .arg(coupon, issueDate);
    }

    // One slip as the slip printer makes it.
    void IssueSlip(int amount)
    {
        DM->vtb_evt_coupon.Edit();
        DM->vtb_evt_coupon.FieldByName("ECAMT").SetAsInteger(amount);
        DM->vtb_evt_coupon.Post();
        ASSERT_TRUE(DM->evt_barcode_create()) << Home().Log().toStdString();
        DM->lf_process_giftcard(amount);
    }
};

TEST_P(EventCouponTest, RecordedAtTheHeadOfficeWithItsValidity)
{
    StartOnline();
    IssueSlip(3000);
    EXPECT_EQ(Coupon(), "1");
    EXPECT_EQ(HeadOfficeCoupons(), QStringList{Recorded("1", "20140315")});
    EXPECT_EQ(LocalCoupons(), QStringList{});
    EXPECT_EQ(Amount(), 3000);

    IssueSlip(3000);
    EXPECT_EQ(HeadOfficeCoupons(), (QStringList{Recorded("1", "20140315"), Recorded("2", "20140315")}));
    EXPECT_EQ(DM->vtb_evt_coupon.State(), TVirtualTable::TState::Browse);
}

TEST_P(EventCouponTest, TheLogShowsNeitherTheMemberNorTheNumber)
{
    StartOnline();
    Home().OnHeadOffice("INSERT INTO F0190 (BNCMCD, BNBARGR, BNYEAR, BNNUMB) VALUES ('9999', '6', '2014', 123455)");
    IssueSlip(3000);
    ASSERT_EQ(Coupon(), "123456");
    EXPECT_EQ(LogLines(), QStringList{"^'9999','9999','','12****','0000****',3000,'9999991403150007','99','20140315',"
                                      "7,'1001','F601_Sale','005',20140316,20140414"});
    EXPECT_FALSE(Home().Log().contains("00000061"));
    EXPECT_FALSE(Home().Log().contains("123456"));
}

TEST_P(EventCouponTest, IssueDateIsTheBusinessDateWhenBookedToIt)
{
    StartOnline();
    gConfig.NextDayFlag = u'1';
    IssueSlip(3000);
    // Issued on the business date; valid from the calendar day after today.
    EXPECT_EQ(HeadOfficeCoupons(), QStringList{Recorded("1", "20140314")});
}

TEST_P(EventCouponTest, WithoutMemberTheMemberIsAnEmptyText)
{
    StartOnline();
    ASSERT_TRUE(DM->ClearCustomer());
    IssueSlip(3000);
    TRowSet rows = DM->ServerQuery("SELECT TIADNB, TIHPSQ FROM F4400 WHERE TIHATY = '005' AND TIPGID = 'F601_Sale'", {});
    ASSERT_EQ(rows.RowCount(), 1);
    EXPECT_FALSE(rows.FieldByName("TIADNB").IsNull());
    EXPECT_EQ(rows.FieldByName("TIADNB").AsString(), "");
    EXPECT_TRUE(rows.FieldByName("TIHPSQ").IsNull());   // no certificate's row number
}

TEST_P(EventCouponTest, RecordedLocallyWhenWorkingLocally)
{
    StartOnline();
    gConfig.localyn = "1";
    IssueSlip(3000);
    EXPECT_EQ(LocalCoupons(), QStringList{Recorded("1", "20140315")});
    EXPECT_EQ(HeadOfficeCoupons(), QStringList{});
}

// Offline the number was drawn while the head office answered; the coupon
// printed with it is still recorded, locally, to go up later.
TEST_P(EventCouponTest, RecordedLocallyOffline)
{
    StartOnline();
    ASSERT_TRUE(DM->evt_barcode_create());
    gConfig.CnChkSerIn = false;
    DM->lf_process_giftcard(5000);
    EXPECT_EQ(LocalCoupons(), QStringList{Recorded("1", "20140315")});
    EXPECT_EQ(Amount(), 5000);
    EXPECT_EQ(HeadOfficeCoupons(), QStringList{});
}

TEST_P(EventCouponTest, RecordedLocallyWhenTheHeadOfficeRefuses)
{
    StartOnline();
    Home().OnHeadOffice("CREATE TRIGGER refuse_coupon BEFORE INSERT ON F4400 BEGIN SELECT RAISE(ABORT, 'refused'); END");
    IssueSlip(3000);
    EXPECT_EQ(LocalCoupons(), QStringList{Recorded("1", "20140315")});
    EXPECT_EQ(HeadOfficeCoupons(), QStringList{});
    ASSERT_EQ(LogLines().size(), 2);
    EXPECT_TRUE(LogLines()[1].startsWith("TDM.lf_process_giftcard Error:")) << LogLines()[1].toStdString();
}

TEST_P(EventCouponTest, NoRecordWithoutAFreshNumber)
{
    StartOnline();
    // Nothing drawn yet: the row's number is not one of the head office's.
    DM->vtb_evt_coupon.Edit();
    DM->vtb_evt_coupon.FieldByName("ECBAR").SetAsString("77");
    DM->vtb_evt_coupon.Post();
    EXPECT_THROW(DM->lf_process_giftcard(3000), std::exception);

    // A number is recorded once.
    IssueSlip(3000);
    EXPECT_THROW(DM->lf_process_giftcard(3000), std::exception);
    EXPECT_EQ(HeadOfficeCoupons(), QStringList{Recorded("1", "20140315")});
    EXPECT_EQ(LocalCoupons(), QStringList{});
}

TEST_P(EventCouponTest, AFailedDrawLeavesNoNumberToPrint)
{
    StartOnline();
    IssueSlip(3000);
    ASSERT_EQ(Coupon(), "1");
    Home().headOffice.reset();
    QFile::remove(gsLogFile);

    EXPECT_FALSE(DM->evt_barcode_create());
    EXPECT_EQ(Coupon(), "");
    EXPECT_EQ(DM->vtb_evt_coupon.State(), TVirtualTable::TState::Browse);
    ASSERT_EQ(LogLines().size(), 1);
    EXPECT_TRUE(LogLines()[0].startsWith("TDM.evt_barcode_create Error:"));
    // The previous number is not recorded a second time either.
    EXPECT_THROW(DM->lf_process_giftcard(3000), std::exception);
    EXPECT_EQ(LocalCoupons(), QStringList{});
}

TEST_P(EventCouponTest, ARuleWithoutValidDaysRecordsNothing)
{
    StartOnline();
    DM->vtb_evt_coupon.Edit();
    DM->vtb_evt_coupon.FieldByName("ETERMGBN").SetAsString("1");
    DM->vtb_evt_coupon.FieldByName("ECSTDD").SetAsString("");
    DM->vtb_evt_coupon.Post();
    ASSERT_TRUE(DM->evt_barcode_create());
    EXPECT_THROW(DM->lf_process_giftcard(3000), std::invalid_argument);
    EXPECT_EQ(HeadOfficeCoupons(), QStringList{});
    EXPECT_EQ(LocalCoupons(), QStringList{});
}

TEST_P(EventCouponTest, TheReceiverTakesOnlyTheCouponsForm)
{
    const QString good = "^'9999','9999','','5','',3000,'','99','20140315',0,'1001','F601_Sale','005',20140316,20140414";
    const QStringList refused{
        "^'9999','9999','','5','',3000,'','99','20140315',0,'1001','F601_Sale','005','20140316',20140414",
        "^'9999','9999','','5','',3000,'','99','20140315',0,'1001','F601_Sale','005',20140316,20140230",
        "^'9999','9999','x','5','',3000,'','99','20140315',0,'1001','F601_Sale','005',20140316,20140414",
        "^'9999','9999',1,'5','',3000,'','99','20140315',0,'1001','F601_Sale','005',20140316,20140414",
        "^'9999','9999','','5','',3000,'','99','20140315',0,'1001','F601_Sale','005',20140316",
        good + "^'9999','9999','','6','',3000,'','99','20140315',0,'1001','F601_Sale','005',20140316,2014041",
    };
    for (const QString& text : refused) {
        EXPECT_THROW(DM->LocalProc("GP_INSERT_F4400_POS_GiftCardDelivery_ALL_local", {Param("@a_para", text)}),
                     std::exception)
            << text.toStdString();
        EXPECT_EQ(LocalCount("F4400"), 0) << text.toStdString();
    }
    DM->LocalProc("GP_INSERT_F4400_POS_GiftCardDelivery_ALL_local", {Param("@a_para", good)});
    EXPECT_EQ(LocalCount("F4400", "TIHATY = '005' AND TISTDT = '20140316' AND TIEDDT = '20140414'"), 1);
}

KV_DATABASE_TEST_SUITE(EventCouponTest);

} // namespace
