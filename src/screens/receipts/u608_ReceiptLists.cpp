// The past receipts screen's list and details: loading them, the search,
// the payment-kind filter, paging, selecting a sale and rendering it.
#include "screens/receipts/u608_Receipt.h"

#include "config/MyConfig.h"
#include "controls/TavroImgBtn.h"
#include "engine/uKV_DataModule.h"
#include "platform/SystemClock.h"
#include "receipts/ScreenText.h"
#include "receipts/PastSaleReceipt.h"
#include "screens/sale/SaleFlags.h"
#include "platform/Log.h"
#include "devices/PrintSpool.h"

#include "controls/TavroGrid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <stdexcept>

namespace {

using R = TDM::TPastSaleRole;
constexpr int kPageRows = 23;

QString ErrorText(const std::exception& e) { return QString::fromUtf8(e.what()); }

} // namespace

int TF608_Receipt::SearchOption(QString& word) const
{
    int option = 0;
    if (rb_Opt2->isChecked()) {
        option = 2;
    } else if (rb_Opt3->isChecked()) {
        option = 3;
    } else if (rb_Opt4->isChecked()) {
        option = 4;
    } else if (rb_Opt7->isChecked()) {
        option = 7;
    } else if (rb_Opt5->isChecked()) {
        bool whole = false;
        word.toLongLong(&whole);
        if (!whole)
            word = QStringLiteral("0");
        option = 5;
    } else if (rb_Opt1->isChecked()) {
        option = word.isEmpty() ? 0 : 1;
    }
    // A word of one or two characters lists the whole date (not for item names).
    if (option != 0 && option != 7 && word.size() < 3)
        option = 0;
    return option;
}

bool TF608_Receipt::OpenSaleList()
{
    try {
        TDM::TPastSaleSearch search;
        search.word = edt_CustName->text();
        search.option = SearchOption(search.word);
        search.date = edt_ScrDate->date().toString(QStringLiteral("yyyyMMdd"));
        if (edt_CustName->text().isEmpty() && CMB_TIME->currentIndex() > 0)
            search.hour = CMB_TIME->currentText().left(2);
        DM->OpenPastSaleList(search);
        TavroGrid6->SetDataSource(DM->ds_LoadSaleMst);
        return true;
    } catch (const std::exception&) {
        TavroGrid6->SetDataSource(DM->ds_LoadSaleMst);
        UpdateLog(QStringLiteral("TF608_Receipt.OpenSaleList Error."));
        return false;
    }
}

bool TF608_Receipt::OpenRows(int role, const char* logText, bool withMessage)
{
    try {
        DM->OpenPastSaleRows(R(role), DM->PastSaleKey());
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QString::fromUtf8(logText) + (withMessage ? ErrorText(e) : QString()));
        return false;
    }
}

bool TF608_Receipt::OpenSaleDtl() { return OpenRows(int(R::Dtl), "TF608_Receipt.OpenSaleDtl Error.", false); }
bool TF608_Receipt::OpenSaleSst() { return OpenRows(int(R::Sst), "TF608_Receipt.OpenSaleSst Error.", false); }
bool TF608_Receipt::OpenSaleOrd() { return OpenRows(int(R::Ord), "TF608_Receipt.OpenSaleOrd Error.", false); }
bool TF608_Receipt::OpenSaleMmo() { return OpenRows(int(R::Mmo), "TF608_Receipt.OpenSaleMmo:", true); }
bool TF608_Receipt::Openf4400() { return OpenRows(int(R::Dcm), "TF608_Receipt.Openf4400 Error.", false); }

// The details of the selected sale; the coupon rows only when asked.
bool TF608_Receipt::LoadDetails(bool coupons)
{
    bool ok = OpenSaleDtl();
    ok = OpenSaleSst() && ok;
    ok = OpenSaleOrd() && ok;
    ok = OpenSaleMmo() && ok;
    if (coupons)
        ok = Openf4400() && ok;
    return ok;
}

bool TF608_Receipt::SearChRcpt()
{
    try {
        OpenSaleList();
        LoadDetails(true);
        return PrintReceipt(0, false);
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF608_Receipt.SearChRcpt Error:") + ErrorText(e));
        return false;
    }
}

bool TF608_Receipt::ListHasRows()
{
    TVirtualTable& list = DM->PastSaleSet(R::Mst);
    return list.Active() && !list.IsEmpty();
}

bool TF608_Receipt::PrintReceipt(char aOption, bool abSimple)
{
    try {
        li_datasetNm_mst = &DM->PastSaleSet(R::Mst);
        li_datasetNm_Dtl = &DM->PastSaleSet(R::Dtl);
        li_datasetNm_sst = &DM->PastSaleSet(R::Sst);
        li_datasetNm_dcm = &DM->PastSaleSet(R::Dcm);
        li_datasetNm_ord = &DM->PastSaleSet(R::Ord);
        li_datasetNm_MMO = &DM->PastSaleSet(R::Mmo);
        if (!ListHasRows() || !li_datasetNm_Dtl->Active() || !li_datasetNm_sst->Active()) {
            if (aOption == 0)
                Memo1->clear();
            return false;
        }
        if (edt_ScrDate->date() == QDate(2010, 1, 4))
            edt_ScrDate->setDate(Clock().now().date());
        const TPastSaleSource sale{*li_datasetNm_mst, *li_datasetNm_Dtl, *li_datasetNm_sst, *li_datasetNm_dcm,
                                   *li_datasetNm_ord};
        const QStringList lines = PastReceiptLines(sale, aOption == 0, abSimple);
        if (aOption == 0) {
            Memo1->setPlainText(ScreenLines(lines).join(u'\n'));
            return true;
        }
        if (!gReceiptThread)
            throw std::runtime_error("no receipt printer");
        gReceiptThread->Count = gbCashBill ? gConfig.PcCashBill : qint8(1);
        gReceiptThread->StoreCaches(lines);
        gReceiptThread->Start();
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TDM.PrintReceipt Error:") + ErrorText(e));
        return false;
    }
}

void TF608_Receipt::RadioClick(QRadioButton* Sender)
{
    LogPress(Sender->text());
    DM->FilterPastSaleList(Sender->property("Tag").toInt());
    if (ListHasRows()) {
        LoadDetails(false);
        PrintReceipt(0, false);
    } else {
        Memo1->clear();
    }
}

void TF608_Receipt::TavroImgClick(TTouchControl* Sender)
{
    LogPress(static_cast<TTavroImgBtn*>(Sender)->Caption());
    TVirtualTable& list = DM->PastSaleSet(R::Mst);
    if (!list.Active() || list.RecordCount() <= kPageRows)
        return;
    const int step = Sender->Tag == 801 ? -kPageRows : kPageRows;
    list.SetRecNo(qBound(1, list.RecNo() + step, list.RecordCount()));
}

void TF608_Receipt::TavroGrid6MouseUp()
{
    LogPress(QString());
    LoadDetails(true);
    PrintReceipt(0, false);
}

void TF608_Receipt::CMB_TIMEClick()
{
    LogPress(CMB_TIME->currentText());
    SearChRcpt();
}
