// What a tap on a page edit does: the edit becomes the pads' current edit and
// gets the amount it suggests, the card page marks the amount being keyed;
// the buyer's number asked on the signature pad; the instalment box handing
// the focus back to the card number. The log gets edit texts, but never the
// buyer's or the card's number.
#include "screens/sale/u601_Sale.h"

#include "config/MyConfig.h"
#include "controls/TouchPainting.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/TextHelpers.h"
#include "payment/ui/u605_Sign.h"
#include "platform/PosDialog.h"

#include <QColor>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>

namespace {

constexpr TColor kChosenFrame = 255;          // red
constexpr TColor kOtherFrame = 16711680;      // blue

// The card page's frames around its four amount edits, by the edit's Tag.
struct TFrame {
    int tag;
    const char* name;
};
constexpr TFrame kFrames[] = {{2001, "Panel1111"}, {2006, "Panel186"}, {1007, "Panel69"}, {1040, "Panel173"}};

Currency Mst(const char* field)
{
    return DM->vtb_MST.FieldByName(QLatin1String(field)).AsCurrency();
}

Currency Typed(const QObject* screen, const char* name)
{
    const auto* edit = screen->findChild<QLineEdit*>(QLatin1String(name));
    return edit ? StrCmInt(edit->text()) : Currency();
}

// The most points the bill takes: the bill (and the receivable paid in with
// it) at the point ratio, cut down to the point unit and to the cut setting.
Currency UsablePoints(Currency bill)
{
    const double ratio = gConfig.PtChangeRatio;
    const qint64 won = bill.truncWon().wholeWon();
    const qint64 base = ratio > 0 && ratio != 1 ? qint64(std::trunc(double(won) * ratio)) : won;
    const qint64 unit = gConfig.ptUnit == 0 ? 1 : gConfig.ptUnit;
    qint64 points = base / unit * unit;
    if (gConfig.Pointcut >= 1) {
        const qint64 cut = qint64(gConfig.Pointcut) * 10;
        points = points / cut * cut;
    }
    return Currency(points);
}

void SetFrame(QWidget* frame, TColor colour)
{
    frame->setProperty("Color", QVariant::fromValue(qint64(colour)));
    frame->setStyleSheet(QStringLiteral("background: %1;").arg(ToQColor(colour).name()));
}

} // namespace

void TF601_Sale::edt_CardNoMouseUp(QLineEdit* edit)
{
    // The buyer's number is asked on the pad at each tap, also when the edit
    // is already the current one (a first request left unanswered).
    if (edt_Curr1 == edit && EditTag(edit) == 1005)
        edt_CashCustEnter();
    if (edt_Curr1 != edit) {
        edt_Curr1 = edit;
        const int tag = EditTag(edit);
        if (std::any_of(std::begin(kFrames), std::end(kFrames), [tag](const TFrame& f) { return f.tag == tag; }))
            for (const TFrame& f : kFrames)
                if (auto* frame = findChild<QWidget*>(QLatin1String(f.name)))
                    SetFrame(frame, f.tag == tag ? kChosenFrame : kOtherFrame);
        const Currency bill = Mst("BILL_AMT");
        switch (tag) {
        case 1005:
            edt_CashCustEnter();
            break;
        case 1007:
            lf_recompute_complex();
            break;
        case 1040:
            edt_MoneyChange(edit);
            break;
        case 2001:
            edit->setText(IntCmStr(UsablePoints(bill + Typed(this, "edt_Stock1"))));
            break;
        case 2002:
            edit->setText(IntCmStr(bill + Typed(this, "edt_Stock1")));
            break;
        case 2003:
            if (auto* booked = findChild<QLineEdit*>(QStringLiteral("edt_StockIn1")))
                booked->setText(QStringLiteral("0"));
            edit->setText(IntCmStr(Currency(std::abs(Mst("STOCK").wholeWon()))));
            break;
        case 2004:
            if (auto* paidIn = findChild<QLineEdit*>(QStringLiteral("edt_Stock1")))
                paidIn->setText(QStringLiteral("0"));
            edit->setText(IntCmStr(bill));
            break;
        default:
            break;
        }
        edit->setFocus();
        edit->selectAll();
    }
    const int tag = EditTag(edit);
    UpdateLog(QStringLiteral("F601_Sale:") + (tag == 1005 || tag == 1008 ? QString() : edit->text()));
}

void TF601_Sale::edt_CashCustEnter()
{
    try {
        if (gConfig.VANSignPort[gConfig.VANIndex].isEmpty()) {
            PosDialog(QStringLiteral("전자서명패드가 설정되지 않아 고객정보 입력을 요청 할 수 없습니다!"), dtOK, 1000);
            return;
        }
        if (!F605_Sign)
            return;
        // The number lands in the edit of the page that shows when it comes.
        QPointer<TF601_Sale> sale = this;
        F605_Sign->GetCustInfo(1, [sale](const QString& number) {
            if (!sale)
                return;
            switch (sale->pgc_SaleMenu->currentIndex()) {
            case 1:
                sale->edt_Tel->setText(number);
                break;
            case 2:
                sale->edt_CashCust->setText(number);
                break;
            case 3:
                sale->edt_CardInfo->setText(number);
                break;
            default:
                break;
            }
        });
        activateWindow();
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF601_Sale.edt_CashCustEnter Error:") + QString::fromUtf8(e.what()));
    }
}

// A following swipe lands in the card page's buffer.
void TF601_Sale::cbx_CardMonthChange()
{
    edt_CardInfo->setFocus();
}
