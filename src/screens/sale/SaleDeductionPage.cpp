// The deductions page beside the card page (tbs_Deduct, page 1 of
// pgc_Btns1): the cut, points, prepayment used, receivable paid in and put on
// account, each booked by the amount handler as it changes, and the bill's
// payment rows; and the card page's key that brings it in front of the
// complex payment window. The prepayment-and-receivables window books
// through the same ApplyDeduction.
#include "screens/sale/u601_Sale.h"
#include "screens/sale/SaleDeductions.h"

#include "controls/TavroGrid.h"
#include "controls/TavroImgBtn.h"
#include "controls/TouchPainting.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/TextHelpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStackedWidget>

namespace {

constexpr TColor kPageColour = 0xF5EFE9;

const char* EditOf(TDeduction kind)
{
    switch (kind) {
    case TDeduction::Prepay:
        return "edt_Prepay1";
    case TDeduction::PaidIn:
        return "edt_Stock1";
    case TDeduction::OnAccount:
        break;
    }
    return "edt_StockIn1";
}

} // namespace

void TF601_Sale::BuildDeductionPage()
{
    QWidget* page = pgc_Btns1->widget(1);
    page->setAutoFillBackground(true);
    QPalette pal = page->palette();
    pal.setColor(QPalette::Window, ToQColor(kPageColour));
    page->setPalette(pal);
    struct TRow {
        const char* name;
        int tag;
        const char* title;
    };
    const TRow rows[] = {{"edt_CuttedAmt1", 2006, "절사금액"},
                         {"edt_Point1", 2001, "포인트사용"},
                         {"edt_Prepay1", 2002, "선입금사용"},
                         {"edt_Stock1", 2003, "미수입금"},
                         {"edt_StockIn1", 2004, "미수처리"}};
    int y = 4;
    for (const TRow& r : rows) {
        auto* title = new QLabel(QString::fromUtf8(r.title), page);
        title->setGeometry(4, y, 100, 38);
        title->setFont(TouchFont(11, true));
        auto* e = new QLineEdit(page);
        e->setObjectName(QLatin1String(r.name));
        e->setProperty("Tag", r.tag);
        e->setGeometry(106, y, 171, 38);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setFont(TouchFont(14, true));
        e->setText(QStringLiteral("0"));
        e->installEventFilter(editTap_);
        connect(e, &QLineEdit::textChanged, this, [this, e] { edt_MoneyChange(e); });
        y += 42;
    }
    // Kinds and amounts only: a card row's CARD_NO holds the number.
    auto* grid = new TTavroGrid(page);
    grid->setObjectName(QStringLiteral("TavroGrid_Deduct"));
    grid->setGeometry(4, y + 4, 273, 385 - y - 4);
    grid->SetOptions(TTCustomDBGrid::dgTitles | TTCustomDBGrid::dgColLines | TTCustomDBGrid::dgRowLines
                     | TTCustomDBGrid::dgRowSelect);
    grid->setFont(TouchFont(11));
    TDBGridColumns& columns = grid->Columns();
    columns.Add(QStringLiteral("SEQ"), QStringLiteral("No"), 40);
    columns.Add(QStringLiteral("TYPE"), QStringLiteral("구분"), 60);
    columns.Add(QStringLiteral("AMOUNT"), QStringLiteral("금액"), 150);
    grid->setProperty("saleTable", QStringLiteral("vtb_SST"));

    // The complex payment window covers the page: this key of the card page
    // puts the one or the other in front.
    TTavroImgBtn* swap = CommandButton(pnl_Card, QStringLiteral("tib_Deduct"), 0, QStringLiteral("선입/미수 공제"),
                                       {334, 356, 147, 60}, 0xE8D9C9);
    swap->OnClick = [this](TTouchControl*) {
        if (card_Cal->isVisible()) {
            card_Cal->hide();
            pgc_Btns1->setCurrentIndex(1);
            pgc_Btns1->raise();
        } else {
            card_Cal->show();
            card_Cal->raise();
        }
        UpdateLog(QStringLiteral("F601_Sale:선입/미수 공제"));
    };
}

void ShowBookedDeductions(QWidget* saleScreen)
{
    const std::pair<const char*, TDeduction> kinds[] = {
        {"008", TDeduction::Prepay}, {"014", TDeduction::PaidIn}, {"009", TDeduction::OnAccount}};
    TVirtualTable& rows = DM->vtb_SST;
    for (const auto& [type, kind] : kinds) {
        Currency booked;
        if (rows.Active())
            for (int n = 1; n <= rows.RecordCount(); ++n)
                if (rows.RecordView(n).AsString(QStringLiteral("TYPE")) == QLatin1String(type))
                    booked += rows.RecordView(n).AsCurrency(QStringLiteral("AMOUNT"));
        if (auto* edit = saleScreen->findChild<QLineEdit*>(QLatin1String(EditOf(kind)))) {
            const QSignalBlocker quiet(edit);
            edit->setText(IntCmStr(booked));
        }
    }
}

void TF601_Sale::ApplyDeduction(TDeduction kind, Currency amount)
{
    if (auto* edit = findChild<QLineEdit*>(QLatin1String(EditOf(kind)))) {
        const QSignalBlocker quiet(edit);
        edit->setText(IntCmStr(amount));
    }
    BookDeduction(*DM, kind, amount);
}
