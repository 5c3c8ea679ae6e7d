// The maintenance screens as staff reach them: the head office's notices
// from the sale screen (the board and one notice, whose reading is recorded
// at the head office), the manual download and upload of the day's sales,
// the test screen's drawer pulse on LPT1, and the read-only SQL console
// behind the sale date's label with its export.
#include "Journey.h"
#include "staff/StaffUsersPassword.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

namespace {

class Maintenance : public Journey {
protected:
    // The manager's login that a maintenance screen asks for.
    void ManagerLogin(const QString& screen)
    {
        ASSERT_TRUE(till.Shows(QStringLiteral("TF501_Login"))) << till.Windows().join(u", ").toStdString();
        till.Press(QStringLiteral("TF501_Login/edt_ID"));
        for (const QChar digit : QStringLiteral("100"))
            till.Press(QStringLiteral("TF501_Login/text=") + digit);
        till.Press(QStringLiteral("TF501_Login/text=ENTER"));
        for (const QChar digit : QStringLiteral("1234"))
            till.Press(QStringLiteral("TF501_Login/text=") + digit);
        till.Press(QStringLiteral("TF501_Login/text=확 인"));
        ASSERT_TRUE(till.Shows(screen, 20000)) << till.Windows().join(u", ").toStdString();
    }

    // The message on screen, answered with 확인.
    QString Message()
    {
        if (!till.Shows(QStringLiteral("TF401_Dialog"), 30000))
            return {};
        const QString text = till.Text(QStringLiteral("TF401_Dialog/lb_Message"));
        Answer(QStringLiteral("확인"));
        EXPECT_TRUE(till.Gone(QStringLiteral("TF401_Dialog")));
        return text;
    }
};

TEST_F(Maintenance, TheNoticeBoardAndANoticeFromTheSaleScreen)
{
    StartTill();
    LogIn();
    OpenSales();
    till.Press(QStringLiteral("F601_Sale/TavroTrnBtn5"));   // the sub menu
    till.Press(QStringLiteral("F601_Sale/ttb_Sub4"));       // 알림공지
    ASSERT_TRUE(till.Shows(QStringLiteral("F640_Notification"))) << till.Log().toStdString();
    till.Press(QStringLiteral("F640_Notification/btn_Search"));
    till.Press(QStringLiteral("F640_Notification/grid_Notification1"), QPoint(100, 35));
    till.Press(QStringLiteral("F640_Notification/grid_Notification2"), QPoint(100, 35));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F640_Notification/edt_Title"), QStringLiteral("카드단말기 점검")))
        << till.Log().toStdString();
    till.Press(QStringLiteral("F640_Notification/btn_Close"));
    ASSERT_TRUE(till.Gone(QStringLiteral("F640_Notification")));

    till.Press(QStringLiteral("F601_Sale/ttb_Alm"));
    till.Press(QStringLiteral("F601_Sale/lb_Notice2"));   // "2. 신메뉴 교육"
    ASSERT_TRUE(till.Shows(QStringLiteral("F673_Notice"))) << till.Log().toStdString();
    EXPECT_TRUE(till.Text(QStringLiteral("F673_Notice/EmbeddedWB1")).contains(QStringLiteral("12월 20일 오후 3시")))
        << till.Text(QStringLiteral("F673_Notice/EmbeddedWB1")).toStdString();
    const TRows read = Eventually([this] {
        return office.Rows(QStringLiteral("SELECT NCNUMB FROM F4501 WHERE NCCMCD = '9999' AND NCBUUT = '9999'"));
    });
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read.first().value(QStringLiteral("NCNUMB")).toInt(), 2);
    till.Press(QStringLiteral("F673_Notice/TavroTrnBtn1"));
    EXPECT_TRUE(till.Gone(QStringLiteral("F673_Notice")));
}

TEST_F(Maintenance, TheDaysSalesComeDownAndGoUpAgain)
{
    StartTill();
    LogIn();
    OpenSales();
    Ring(QStringLiteral("에스프레소"));
    till.Press(QStringLiteral("F601_Sale/tib_Sst2"));
    till.Press(QStringLiteral("F621_TblCustInfo/btn_OK"));
    const TRows sold = Eventually([this] { return office.Rows(QStringLiteral("SELECT SHNUMB FROM F4100")); });
    ASSERT_FALSE(sold.isEmpty());
    CloseSales();

    till.Press(QStringLiteral("F201_Main/TavroTrnBtn9"));   // 자료다운
    ManagerLogin(QStringLiteral("F691ser_dn"));
    for (const char* box : {"chk_F4100", "chk_F4101", "chk_F4102"})
        till.Press(QStringLiteral("F691ser_dn/") + QLatin1String(box), QPoint(12, 20));   // on the box itself
    till.Press(QStringLiteral("F691ser_dn/btn_Addresscheck"));
    const QString down = Message();
    const int rows = office.Count(QStringLiteral("F4100")) + office.Count(QStringLiteral("F4101"))
                     + office.Count(QStringLiteral("F4102"));
    EXPECT_EQ(down.simplified(), QStringLiteral("자료다운 완료 받음 매출 %1건, 매출상세 %2건, 결제 %3건")
                                     .arg(sold.size())
                                     .arg(office.Count(QStringLiteral("F4101")))
                                     .arg(office.Count(QStringLiteral("F4102"))));

    till.Press(QStringLiteral("F691ser_dn/btn_Upload"));
    const QString done = Message();
    EXPECT_TRUE(done.startsWith(QStringLiteral("자료UP 완료"))) << done.toStdString();
    // The rows that came down go up again; the head office has each already.
    EXPECT_TRUE(done.contains(QStringLiteral("보냄 0건, 본사에 이미 있음 %1건").arg(rows))) << done.toStdString();
    EXPECT_TRUE(done.contains(QStringLiteral("실패 0건"))) << done.toStdString();
    EXPECT_EQ(office.Count(QStringLiteral("F4100")), sold.size());
    till.Press(QStringLiteral("F691ser_dn/btn_Close"));
    EXPECT_TRUE(till.Gone(QStringLiteral("F691ser_dn")));
}

// The head office goes down while the download screen is open: the message
// names the tables that did not come down, never "자료다운 완료".
TEST_F(Maintenance, ADownloadWithTheHeadOfficeStoppedNamesWhatFailed)
{
    StartTill();
    LogIn();
    till.Press(QStringLiteral("F201_Main/TavroTrnBtn9"));   // 자료다운
    ManagerLogin(QStringLiteral("F691ser_dn"));
    office.Stop();
    for (const char* box : {"chk_F4100", "chk_F4101", "chk_F4102"})
        till.Press(QStringLiteral("F691ser_dn/") + QLatin1String(box), QPoint(12, 20));   // on the box itself
    till.Press(QStringLiteral("F691ser_dn/btn_Addresscheck"));
    EXPECT_EQ(Message(), QStringLiteral("자료다운 실패: 매출, 매출상세, 결제"));
    EXPECT_EQ(till.Count(QStringLiteral("F4100")), 0);
    EXPECT_TRUE(till.Log().contains(QStringLiteral("TDM.F4100DNLoad Error:"))) << till.Log().toStdString();
    till.Press(QStringLiteral("F691ser_dn/btn_Close"));
    EXPECT_TRUE(till.Gone(QStringLiteral("F691ser_dn")));
}

TEST_F(Maintenance, TheTestScreenPulsesTheDrawerOnLpt1)
{
    const QString drawer = till.Home() + QStringLiteral("/lp0");
    till.AssignPort(QStringLiteral("LPT1"), drawer);
    StartTill();
    LogIn();
    till.Press(QStringLiteral("F201_Main/Label1"));
    ManagerLogin(QStringLiteral("F999_TableTest"));
    till.Press(QStringLiteral("F999_TableTest/Button2"));   // 돈통열기
    // The port file appears before the pulse is written into it: wait for the bytes, not the file.
    const QByteArray pulse = QByteArray::fromHex("0d0a1b70304050");
    QByteArray written;
    const QDeadlineTimer deadline(10000);
    do {
        QFile file(drawer);
        if (file.open(QIODevice::ReadOnly))
            written = file.readAll();
        if (written.size() >= pulse.size())
            break;
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    EXPECT_EQ(written, pulse) << till.Log().toStdString();
    till.Press(QStringLiteral("F999_TableTest/btn_Close"));
    EXPECT_TRUE(till.Gone(QStringLiteral("F999_TableTest")));
}

TEST_F(Maintenance, TheSqlConsoleRunsASelectAndExportsIt)
{
    till.InstallSetting(QStringLiteral("ConsoleCodeHash"), HashPassword(QStringLiteral("7788")));
    StartTill();
    LogIn();
    OpenSales();
    till.Press(QStringLiteral("F601_Sale/Label74"));   // 매  출 일:
    ManagerLogin(QStringLiteral("TfrmMyInputBox"));
    till.Type(QStringLiteral("7788"), QStringLiteral("TfrmMyInputBox/edPassword"));
    till.Press(QStringLiteral("TfrmMyInputBox/btn_OK"));
    ASSERT_TRUE(till.Shows(QStringLiteral("frmQS10"))) << till.Windows().join(u", ").toStdString();

    till.Type(QStringLiteral("SELECT IMNAME, IMPRC1 FROM F0200 WHERE IMITNB IN ('1003', '700001') ORDER BY IMITNB"),
              QStringLiteral("frmQS10/mm_sql"));
    till.Key(QStringLiteral("F5"), QStringLiteral("frmQS10/mm_sql"));
    EXPECT_TRUE(till.ShowsText(QStringLiteral("frmQS10/lb_Count"), QStringLiteral("총 2 건")))
        << till.Text(QStringLiteral("frmQS10/lb_Count")).toStdString();

    // The file name's extension becomes .xls; the dots before it stay.
    const QString chosen = till.Home() + QStringLiteral("/menu.prices.txt");
    till.Press(QStringLiteral("frmQS10/btn_Export"));
    till.Type(chosen, QStringLiteral("QFileDialog/fileNameEdit"));
    till.Key(QStringLiteral("Return"), QStringLiteral("QFileDialog/fileNameEdit"));
    QFile file(till.Home() + QStringLiteral("/menu.prices.xls"));
    const QDeadlineTimer deadline(10000);
    while (!file.exists() && !deadline.hasExpired())
        QThread::msleep(50);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << till.Windows().join(u", ").toStdString();
    const QString table = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(table.startsWith(QStringLiteral("<table"))) << table.toStdString();
    for (const char* cell : {"콜드브루", "5,000", "상품권 1만원", "10,000"})
        EXPECT_TRUE(table.contains(QStringLiteral("%1</td>").arg(QString::fromUtf8(cell)))) << cell << "\n" << table.toStdString();
    EXPECT_TRUE(till.Log().contains(QStringLiteral("TfrmQS10: opened")));
    till.Press(QStringLiteral("frmQS10/btn_Close"));
    EXPECT_TRUE(till.Gone(QStringLiteral("frmQS10")));
}

}  // namespace
