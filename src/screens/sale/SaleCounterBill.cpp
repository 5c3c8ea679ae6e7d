// The bakery mode's counter bill and the order window's two shapes.
#include "screens/sale/u601_Sale.h"

#include "config/MyConfig.h"
#include "controls/TavroGrid.h"
#include "controls/TavroImgBtn.h"
#include "controls/TavroTrnBtn.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "screens/sale/SaleBillState.h"
#include "screens/sale/SaleFlags.h"
#include "platform/RowSet.h"

#include <QStackedWidget>

using namespace SaleBillState;

void TF601_Sale::lf_show_BakeryOrderWindow()
{
    tgd_SaleItems->resize(491, 261);
    Panel33->resize(493, 263);
    Image3->resize(Image3->width(), 265);
    Image3->show();
    PNN_TABLEMENU->hide();
    pgc_Amount->show();
    tib_Skl5->show();
    tib_Prc50->show();
    tib_Sst1->show();
    tib_Skl7->move(tib_Skl7->x(), 309 - Image3->y());
    pgc_Btns1->show();
    BTN_QTYCHANGE->SetCaption(QStringLiteral("수량/진동벨"));
    FitCaption(BTN_QTYCHANGE);
}

void TF601_Sale::lf_show_CafeOrderWindow()
{
    tgd_SaleItems->resize(496, 390);
    Panel33->resize(498, 480);
    Image3->resize(Image3->width(), 488);
    Image3->hide();
    // The table panel shows the table's totals: the counter's amounts would
    // lie over the bill's lower lines and under the panel.
    pgc_Amount->hide();
    PNN_TABLEMENU->setGeometry(6, 504, 527, PNN_TABLEMENU->height());
    PNN_TABLEMENU->show();
    PNN_TABLEMENU->raise();
    tib_Skl5->hide();
    tib_Prc50->hide();
    tib_Sst1->hide();
    tib_Skl7->move(tib_Skl7->x(), 440 - Image3->y());
    pgc_Btns1->hide();
    BTN_QTYCHANGE->SetCaption(QStringLiteral("수량/\r\n진동벨/\r\n코스수정"));
    FitCaption(BTN_QTYCHANGE);
}

void TF601_Sale::KeepCounterBill()
{
    // A part payment keeps its own rows (SaveSalePrt) with the bill's.
    if (!BakeryMode() || !CounterBill() || gbPartSst)
        return;
    // An emptied bill leaves nothing behind to be brought back after a crash.
    const bool kept = BillHasItems() ? DM->SaveSales() : DM->DelSales(0, qint8(gConfig.PosID.toInt()));
    if (!kept)
        UpdateLog(QStringLiteral("TF601_Sale.KeepCounterBill Error:the counter's bill was not kept"));
}

bool TF601_Sale::RestoreSaleData()
{
    try {
        if (DM->IsSaleItemData(0))
            return false;
        const int table = gConfig.PosID.toInt();
        const TRowSet order = DM->LocalQuery(
            QStringLiteral("SELECT MBR_PK, ITMCNT, RECVAMT FROM TBLMST WHERE FL_NO = 0 AND TBL_NO = :A_TBL"),
            {Param(QStringLiteral("A_TBL"), table)});
        if (order.IsEmpty())
            return false;
        // A bill of weighed lines alone has no whole item: its lines count.
        const TRowSet lines = DM->LocalQuery(
            QStringLiteral("SELECT COUNT(*) AS N FROM TBLDTL WHERE FL_NO = 0 AND TBL_NO = :A_TBL"),
            {Param(QStringLiteral("A_TBL"), table)});
        if (order.FieldByName(QStringLiteral("MBR_PK")).AsString().isEmpty()
            && order.FieldByName(QStringLiteral("ITMCNT")).AsInteger() == 0
            && order.FieldByName(QStringLiteral("RECVAMT")).AsCurrency() == Currency()
            && lines.FieldByName(QStringLiteral("N")).AsInteger() == 0)
            return false;
        return DM->LoadSales(0, qint8(table), 0);
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF601_Sale.RestoreSaleData Error:") + ErrorText(e));
        return false;
    }
}
