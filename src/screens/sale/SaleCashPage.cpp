/*
 * Turns typed amounts into payment rows and ends the sale once they cover the bill. Amounts come
 * from the edits through Typed or from the bill header through Header; BookCash and BookChange
 * both go through BookRow to DM->UpsertSST, and EndWhenCovered then checks the totals and calls
 * DoSale. Nothing is kept here between calls: the state lives in DM, gConfig, gbPartSst and the
 * screen, so rows have to be booked before EndWhenCovered is called.
 */
#include "screens/sale/SaleCashPage.h"

#include "config/MyConfig.h"
#include "controls/TavroGrid.h"
#include "controls/TavroImgBtn.h"
#include "engine/BillTotals.h"
#include "engine/uKV_DataModule.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "platform/SystemClock.h"
#include "platform/TextHelpers.h"
#include "screens/sale/SaleFlags.h"
#include "screens/sale/u601_Sale.h"

#include <QLineEdit>

namespace SaleCash {

Currency Typed(const QLineEdit* edit)
{
    return edit ? StrCmInt(edit->text()) : Currency();
}

Currency Header(const char* field)
{
    return DM->vtb_MST.FieldByName(QLatin1String(field)).AsCurrency();
}

Currency CashDue(const QLineEdit* toPay)
{
    const Currency typed = Typed(toPay);
    return typed > Currency() ? typed : RestToPay(*DM);
}

void BookRow(const QString& type, const QString& ssType, const QString& label, Currency amount)
{
    const bool counted = type != u"016";
    DM->UpsertSST(type, ssType, QString(), label, QString(), QString(), QString(), QString(), QString(), QString(),
                  QString(), QString(), gConfig.CnUserID, QString(), amount, Currency(), 0, 1, 0, 0, 0, 0, 0, counted,
                  false);
}

void BookCash(const QString& label, Currency amount)
{
    BookRow(QStringLiteral("001"), QStringLiteral("1"), label, amount);
}

// With CHAMT at 1,000, receiving 50,000 for 42,000 books a change row of 9,000. Without an amount
// to pay no change is booked.
void BookChange(Currency received, Currency toPay)
{
    // The bill keeps one change row: a second part's change adds to it.
    if (toPay > Currency() && received > toPay)
        BookRow(QStringLiteral("016"), QStringLiteral("1"), QStringLiteral("거스름돈"),
                Header("CHAMT") + received - toPay);
}

bool ChangeAccepted(Currency change)
{
    constexpr qint64 kLargestNoteChange = 1000000;
    if (change <= Currency(kLargestNoteChange))
        return true;
    return PosDialog(QStringLiteral("거스름돈이 %1원입니다. 받은금액이 맞습니까?").arg(IntCmStr(change)), dtYesNo)
           == mrYes;
}

QString SaleDate()
{
    const QDateTime day = gConfig.NextDayFlag == u'1' ? gConfig.StartDate : Clock().now();
    return day.toString(QStringLiteral("yyyyMMdd"));
}

QString Cashier()
{
    return gConfig.CnTempID.isEmpty() ? gConfig.CnUserID : gConfig.CnTempID;
}

QString SaleType()
{
    const QString type = DM->vtb_MST.FieldByName(QStringLiteral("SALETYPE")).AsString();
    return type.isEmpty() ? QStringLiteral("001") : type;
}

bool EndWhenCovered(TF601_Sale& sale)
{
    // Coverage is tested first, so DoSale is not started for a bill still open.
    if (!BillCovered(*DM) || !sale.DoSale(SaleType(), Cashier()))
        return false;
    if (!gbPartSst)
        sale.UpPushedBtn();
    return true;
}

void LeaveCardRest(TF601_Sale& sale)
{
    // Back on the complex window: a part payment goes on with the lines
    // still set aside, or they would leave the bill unpaid with this part.
    const bool part = gbPartSst;
    // Both part payment settings are copied before UpPushedBtn and written back after it, so the
    // order of these steps matters.
    const QString partMode = sale.part_accunt;
    sale.UpPushedBtn();
    if (part) {
        gbPartSst = true;
        sale.part_accunt = partMode;
        sale.tgd_SaleItems->SetDataSource(&DM->vtb_PRT);
    }
    sale.piLastPage = 0;
    // Undoes CardAmountInCash, which hid this key and disabled edt_TrimAmt.
    sale.btn_OKCash->show();
    sale.edt_TrimAmt->setEnabled(true);
}

} // namespace SaleCash
