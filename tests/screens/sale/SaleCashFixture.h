#pragma once
// The sale screen of SaleScreenTest with the cash page at hand: the pads'
// keys by Tag, a bill sold by item buttons, the cash page shown with its
// amounts, and the payment rows as text.
#include "SaleScreenTest.h"

#include "controls/TavroImgBtn.h"
#include "screens/sale/SaleFlags.h"
#include "platform/TextHelpers.h"

#include <QLineEdit>
#include <QStackedWidget>

class SaleCashTest : public SaleScreenTest {
protected:
    void SetUp() override
    {
        SaleScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        gConfig.CnUserID = QStringLiteral("0001");
        gConfig.CnTempID.clear();
        gConfig.CnChkSerIn = false;
        gbCashBill = false;
        gbPartSst = false;
    }

    // The key of `pad` (or of any panel) carrying `tag`.
    static TTavroImgBtn* Key(QWidget* pad, int tag)
    {
        for (TTavroImgBtn* b : pad->findChildren<TTavroImgBtn*>())
            if (b->Tag == tag)
                return b;
        ADD_FAILURE() << "no key with Tag " << tag << " on " << pad->objectName().toStdString();
        return nullptr;
    }

    void Press(QWidget* pad, int tag)
    {
        if (TTavroImgBtn* b = Key(pad, tag))
            Tap(b);
    }

    // Digits typed on a pad, one key each.
    void TypeOn(QWidget* pad, const QString& digits)
    {
        for (QChar c : digits)
            Press(pad, c.digitValue());
    }

    // Items by their buttons; one not on the page shown is registered by
    // its code, as a scanned barcode reaches it.
    void Sell(std::initializer_list<const char*> codes)
    {
        for (const char* code : codes) {
            if (TTavroMenuBtn* b = ItemButton(QLatin1String(code)))
                Tap(b);
            else
                ASSERT_TRUE(Sale().RegistItems(QLatin1String(code), QString(), 0)) << code;
        }
    }

    // The cash page with the amounts as the cashier leaves them: set while
    // the page is hidden, then shown.
    void ShowCashPage(int toPay, int received)
    {
        TF601_Sale& s = Sale();
        s.pgc_SaleMenu->setCurrentIndex(0);
        s.edt_CashTTamt->setText(IntCmStr(Currency(toPay)));
        s.edt_RecvAmt->setText(IntCmStr(Currency(received)));
        s.pgc_SaleMenu->setCurrentIndex(2);
    }

    // Each payment row as "TYPE SSTYPE label amount counted".
    static QStringList Rows()
    {
        QStringList out;
        TVirtualTable& t = DM->vtb_SST;
        for (int n = 1; n <= t.RecordCount(); ++n) {
            const TRecordView r = t.RecordView(n);
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(r.AsString("TYPE"), r.AsString("SSTYPE"), r.AsString("CARD_NO"))
                       .arg(r.AsCurrency("AMOUNT").wholeWon())
                       .arg(r.AsBoolean("COMPUT_ON") ? "counted" : "aside");
        }
        return out;
    }

    int Trail(const QString& line) { return int(LogLines().count(line)); }
};
