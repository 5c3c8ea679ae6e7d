// A sale is stored once whatever stops the till: killed right after a card
// sale was stored, while its amounts are still on screen and before its bill
// was released, the till comes back, does not store the bill again and does
// not offer it again.
#include "CardSteps.h"

#include <QDeadlineTimer>
#include <QThread>

#include <csignal>
#include <thread>

namespace {

class StoredOnce : public CardJourney {
protected:
    int Sales() { return office.Count(QStringLiteral("F4100"), QStringLiteral("SHPOID = '99' AND SHPGID <> 'DEMO'")); }
};

TEST_F(StoredOnce, AKillAfterCompleteStoresTheSaleOnce)
{
    StartTill();
    LogIn();
    OpenSales();
    RingThreeItems();
    SwipeOnSaleScreen(kTrack);
    ASSERT_TRUE(till.Shows(QStringLiteral("F605_Sign"))) << "no signature window; open: "
                                                         << till.Windows().join(u", ").toStdString();
    till.Press(QStringLiteral("F605_Sign/pnl_Sign"));   // the customer's pen
    const int before = Sales();

    // The signature's 확인 completes the sale; the till is killed from beside
    // the press the moment its receipt starts (the sale stored), while the
    // bill is still held.
    const QString receiptLine = QStringLiteral("TDM.PrintReceipt");
    const qsizetype receiptsBefore = till.Log().count(receiptLine);
    const qint64 pid = till.Pid();
    std::thread killer([&] {
        const QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired() && till.Log().count(receiptLine) == receiptsBefore)
            QThread::msleep(2);
        ::kill(pid_t(pid), SIGKILL);
    });
    till.Request({{QStringLiteral("cmd"), QStringLiteral("click")},
                  {QStringLiteral("path"), QStringLiteral("F605_Sign/TavroImgBtn1")}});
    killer.join();
    till.Kill();
    ASSERT_EQ(Sales(), before + 1) << till.Log().toStdString();
    ASSERT_EQ(till.Count(QStringLiteral("TBLMST"), QStringLiteral("FL_NO = 0 AND TBL_NO = 99")), 1)
        << "the kill came after the bill was released";

    StartTill();
    LogIn();
    till.Press(QStringLiteral("F201_Main/TavroTrnBtn2"));   // 영업
    const QDeadlineTimer deadline(60000);
    QString top;
    while (!deadline.hasExpired() && till.Running()) {
        top = Top();
        if (top.contains(QStringLiteral("이미 기록된 매출입니다")))
            break;
        if (top.startsWith(QStringLiteral("TF401_Dialog:"))
            && (top.contains(QStringLiteral("개점 되지 않았습니다")) || top.contains(QStringLiteral("개시일은"))))
            till.Press(QStringLiteral("TF401_Dialog/btn_Yes"));
        else if (top == QStringLiteral("TF405_Dialog"))
            till.Press(QStringLiteral("TF405_Dialog/TavroImg_today"));
        QThread::msleep(50);
    }
    ASSERT_TRUE(top.contains(QStringLiteral("이미 기록된 매출입니다"))) << "the stored bill came back unnoticed: "
                                                                 << top.toStdString();
    Answer(QStringLiteral("확인"));

    // What was left is done: the receipt, the bill released; nothing stored again.
    const QByteArray receipt = PrintedUntilCut();
    EXPECT_TRUE(receipt.contains(QByteArray("14,000"))) << "no receipt of the stored sale";
    EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_BILLAMT"), QStringLiteral("0"))) << "the bill is offered again";
    EXPECT_EQ(till.Count(QStringLiteral("TBLMST"), QStringLiteral("FL_NO = 0 AND TBL_NO = 99")), 0);
    EXPECT_EQ(till.Count(QStringLiteral("TBLSST"), QStringLiteral("FL_NO = 0 AND TBL_NO = 99")), 0);
    EXPECT_EQ(Sales(), before + 1);
    EXPECT_EQ(StoredPayments(), (QMap<QString, int>{{QStringLiteral("003"), 14000}}));
}

} // namespace
