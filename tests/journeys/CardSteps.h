#pragma once
// The staff's steps of a card payment at the counter, shared by the card
// journeys: three items rung, the card swiped on the sale screen or read on
// the card page, the signature, part card and the rest in cash, and the
// searches that prove no card data was kept or printed in the clear.
#include "Journey.h"

#include <QDir>
#include <QFile>

class CardJourney : public Journey {
protected:
    static inline const QString kCard = QStringLiteral("9410123456789012");
    static inline const QString kTrack = kCard + QStringLiteral("=25121010000");
    static inline const QString kRefusedCard = QStringLiteral("4000000000000002");
    static inline const QString kRefusedTrack = kRefusedCard + QStringLiteral("=25121010000");
    // The one form every stored and printed copy of kCard takes.
    static inline const QString kMasked = QStringLiteral("9410-1234-****-9012");

    // 에스프레소 4,000 + 콜드브루 5,000 + 디카페인 아메리카노 5,000.
    void RingThreeItems()
    {
        Ring(QStringLiteral("에스프레소"));
        Ring(QStringLiteral("콜드브루"));
        Ring(QStringLiteral("디카페인 아메리카노"));
        EXPECT_TRUE(till.ShowsText(QStringLiteral("F601_Sale/edt_BILLAMT"), QStringLiteral("14,000")));
    }

    // The track swiped on the sale screen.
    void SwipeOnSaleScreen(const QString& track)
    {
        till.Type(track, QStringLiteral("F601_Sale/tgd_SaleItems"));
        till.Key(QStringLiteral("Return"), QStringLiteral("F601_Sale/tgd_SaleItems"));
    }

    // The customer signs on the signature window and it is confirmed.
    void Sign()
    {
        ASSERT_TRUE(till.Shows(QStringLiteral("F605_Sign"))) << "no signature window; open: "
                                                             << till.Windows().join(u", ").toStdString();
        till.Press(QStringLiteral("F605_Sign/pnl_Sign"));       // the customer's pen
        till.Press(QStringLiteral("F605_Sign/TavroImgBtn1"));   // 확인
    }

    void OpenCardPage()
    {
        till.Press(QStringLiteral("F601_Sale/tib_Sst3"));
        ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/pnl_Card"))) << "카드/복합 opens no card page";
    }

    // The card read on the card page with the signature taken directly.
    void ReadOnCardPage(const QString& track)
    {
        till.Press(QStringLiteral("F601_Sale/tib_DirSign"));
        till.Type(track, QStringLiteral("F601_Sale/edt_CardInfo"));
        till.Key(QStringLiteral("Return"), QStringLiteral("F601_Sale/edt_CardInfo"));
    }

    // The card amount typed on the card page's pad.
    void CardAmount(const QString& digits)
    {
        till.Press(QStringLiteral("F601_Sale/edt_CardAmt"));
        for (const QChar d : digits)
            till.Press(QStringLiteral("F601_Sale/pnl_Card/TavroImgBtn%1").arg(5 + d.digitValue()));
    }

    void ConfirmGuests() { till.Press(QStringLiteral("F621_TblCustInfo/btn_OK")); }

    // 현금결제: the card amount goes to the cash page, whose OK takes it and ends the sale.
    void RestInCash()
    {
        till.Press(QStringLiteral("F601_Sale/pnl_Card/TavroImgBtn27"));
        ASSERT_TRUE(till.Shows(QStringLiteral("F601_Sale/pnl_Cash"))) << "현금결제 opens no cash page";
        till.Press(QStringLiteral("F601_Sale/RbPanel6/TavroImgBtn97"));
        ConfirmGuests();
    }

    // No card number of the journey in the till's log.
    void ExpectNoCardNumberLogged()
    {
        const QString log = till.Log();
        EXPECT_FALSE(log.contains(kCard)) << "a card number in the log";
        EXPECT_FALSE(log.contains(kRefusedCard)) << "a card number in the log";
    }

    // No full card number, track or expiry after "=" anywhere the shop keeps
    // or prints: the logs, the till's and the head office's database files
    // (with their journals), the signature pictures and what was printed.
    void ExpectNoCardDataKept(const QByteArray& printed)
    {
        const QList<QByteArray> secrets{kCard.toLatin1(), kRefusedCard.toLatin1(), "=2512", "=25121010000"};
        QStringList files;
        for (const QString& folder : {till.Home(), till.Home() + QStringLiteral("/log"),
                                      till.Home() + QStringLiteral("/sign"), office.Folder()})
            for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files))
                files << f.filePath();
        for (const QString& path : files) {
            if (path.endsWith(u".dll") || path.endsWith(u".so"))
                continue;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = file.readAll();
            for (const QByteArray& secret : secrets)
                EXPECT_FALSE(bytes.contains(secret)) << secret.constData() << " in " << path.toStdString();
        }
        for (const QByteArray& secret : secrets)
            EXPECT_FALSE(printed.contains(secret)) << secret.constData() << " printed";
        EXPECT_FALSE(till.Log().contains(kCard));
    }
};
