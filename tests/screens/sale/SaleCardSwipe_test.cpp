// Card data through the keyboard wedge: a track on the bill opens the card
// page and asks the approval, other entries are no payment card, and Enter on
// the card field asks the approval for a whole track only. The test terminal
// has no card network routine, so every request is refused; what matters here
// is what reaches the request and what is left of the card data.
#include "SaleEndFixture.h"

#include "controls/TavroGrid.h"
#include "platform/ModalAnswers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>

namespace {

class SaleCardSwipe : public SaleEndTest {
protected:
    // The reader's keys into target, then Enter.
    static void Swipe(QWidget* target, const QString& track)
    {
        for (const QChar c : track) {
            QKeyEvent key(QEvent::KeyPress, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_unknown, Qt::NoModifier,
                          QString(c));
            QApplication::sendEvent(target, &key);
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(target, &enter);
    }

    int Requests() { return int(LogLines().filter(QStringLiteral("TDM.RequestApproval refused: kind 0")).size()); }

    void ExpectCardDataGone()
    {
        EXPECT_TRUE(Sale().psCardNo.isEmpty());
        EXPECT_TRUE(Sale().psCardNoTmp.isEmpty());
        EXPECT_TRUE(Sale().psTmpCard1.isEmpty());
        EXPECT_EQ(Sale().Card_dbchk, 0);
        for (const QString& line : LogLines())
            EXPECT_FALSE(line.contains(QStringLiteral("123456789012"))) << line.toStdString();
    }
};

TEST_P(SaleCardSwipe, ATrackOnTheBillOpensTheCardPageAndAsksTheApproval)
{
    ModalAnswers::Script script;
    Sell({"000006"});
    Swipe(Sale().tgd_SaleItems, QStringLiteral(";9410123456789012=25121010000?"));
    EXPECT_EQ(Sale().pgc_SaleMenu->currentIndex(), 3);
    EXPECT_EQ(Requests(), 1);
    EXPECT_TRUE(Sale().mmo_Card->toPlainText().contains(QStringLiteral("VAN")));
    EXPECT_TRUE(Rows().filter(QStringLiteral("003")).isEmpty()) << "refused: no card row";
    ExpectCardDataGone();
}

TEST_P(SaleCardSwipe, OtherEntriesAreNoPaymentCard)
{
    ModalAnswers::Script script;
    Sell({"000006"});
    for (const char* entry : {"941012345678901=25121010", "9410123456789012251210100"}) {   // 24 with "=", 25 without
        Swipe(Sale().tgd_SaleItems, QLatin1String(entry));
        EXPECT_NE(Sale().pgc_SaleMenu->currentIndex(), 3) << entry;
    }
    EXPECT_EQ(Requests(), 0);
    ExpectCardDataGone();
}

TEST_P(SaleCardSwipe, EnterOnTheCardFieldAsksForAWholeTrackOnly)
{
    ModalAnswers::Script script;
    Sell({"000006"});
    Tap(Sale().tib_Sst3);
    ASSERT_EQ(Sale().pgc_SaleMenu->currentIndex(), 3);
    Swipe(Sale().edt_CardInfo, QStringLiteral("9410123456789012"));
    EXPECT_EQ(Requests(), 0) << "a number without its track is no card read";
    EXPECT_TRUE(Sale().edt_CardInfo->text().isEmpty());

    Swipe(Sale().edt_CardInfo, QStringLiteral(";9410123456789012=25121010000?"));
    EXPECT_EQ(Requests(), 1);
    ExpectCardDataGone();
}

KV_DATABASE_TEST_SUITE(SaleCardSwipe);

} // namespace
