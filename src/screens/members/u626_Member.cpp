// The member desk's frame: opening and closing, the pages, the member panel
// and the log lines.
#include "screens/members/u626_Member.h"

#include "config/MyConfig.h"
#include "controls/TavroImgBtn.h"
#include "controls/TavroTrnBtn.h"
#include "engine/BillMembers.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/RowSet.h"
#include "platform/SystemClock.h"
#include "platform/TextHelpers.h"
#include "screens/sale/u601_Sale.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "staff/ui/u403_keyboard.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTimer>

#include <exception>

TF626_Member* F626_Member = nullptr;

namespace {

const QString kLogPrefix = QStringLiteral("TF626_Member:");

QString ErrorText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

TF626_Member::TF626_Member(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F626_Member"));
    setWindowTitle(QStringLiteral("고객상세찾기"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(1024, 768);
    setFont(QFont(QStringLiteral("NanumGothic"), 11));
    setStyleSheet(QStringLiteral("QDialog#F626_Member { background: #e9eef5; }"));
    BuildSearch();
    BuildPanel();
    BuildPages();
    BuildCommands();
    // A year back from the desk's creation; staff may change them.
    const QDate today = Clock().now().date();
    for (QDateEdit* d : {dtp_PrepaySt, dtp_StockSt})
        d->setDate(today.addDays(-365));
    for (QDateEdit* d : {dtp_PrepayEd, dtp_StockEd})
        d->setDate(today);
    // Searches run elsewhere (the sale screen's timer) show here as well.
    resultWatch_ = new QTimer(this);
    resultWatch_->setInterval(100);
    connect(resultWatch_, &QTimer::timeout, this, [this] { SyncSearchResult(); });
    if (!F626_Member)
        F626_Member = this;
}

TF626_Member::~TF626_Member()
{
    if (F626_Member == this)
        F626_Member = nullptr;
}

QString TF626_Member::BillMember() const
{
    if (!DM || !DM->vtb_MST.Active() || DM->vtb_MST.IsEmpty())
        return {};
    return DM->vtb_MST.FieldByName(QStringLiteral("MBR_PK")).AsString();
}

bool TF626_Member::Editing() const
{
    return btn_NewCust->Caption() != QStringLiteral("신규");
}

void TF626_Member::LogPress(const QString& caption)
{
    UpdateLog(kLogPrefix + caption);
}

// The control's name only: what staff typed (phones, names, card numbers)
// stays out of the log.
void TF626_Member::LogEdit(QLineEdit* edit)
{
    UpdateLog(kLogPrefix + edit->objectName());
}

void TF626_Member::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TF626_Member::FormShow()
{
    try {
        move(0, 0);
        if (F403_keyboard)
            F403_keyboard->ShowInCorner(this);
        ShowFamily(false);
        BTN_INQUIRY->hide();
        ShowPage(pgFind);
        OpenWithBillMember();
        edt_Tel->setFocus();
        edt_Curr = edt_Tel;
        if (F403_keyboard)
            F403_keyboard->CurrEdit = edt_Tel;
        sendcheck = 0;
        TavroImgBtn8->hide();
        TavroImgBtn17->hide();
        MakeNo_btn->hide();
        resultWatch_->start();
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF626_Member.FormShow Error:") + ErrorText(e));
    }
}

// A search made by the opener since the desk last closed (the past receipts
// look up the receipt's member) brings its current member; otherwise the
// bill keeps its own member, found again by number, and an old result left
// open never puts its member on a new bill.
void TF626_Member::OpenWithBillMember()
{
    const QString kept = BillMember();
    const std::shared_ptr<TRowSet>& found = DM->UseHeadOffice() ? DM->cds_FindCust : DM->asp_findcust;
    const bool fresh = found && !found->IsEmpty() && found != resultAtClose_.lock();
    const QString chosen =
        fresh ? (found->Eof() ? QString() : found->FieldByName(QStringLiteral("ABADNB")).AsString()) : QString();
    InitMember();
    if (!chosen.isEmpty()) {
        SyncSearchResult();
        AttachFromResult(chosen);
    } else if (!kept.isEmpty()) {
        DM->FindCustomer(kept, 3);
        SyncSearchResult();
        AttachFromResult(kept);
    } else {
        SyncSearchResult();
    }
}

void TF626_Member::AttachFromResult(const QString& key)
{
    if (key.isEmpty() || !DM->SelectCustomer(key))
        return;
    ds_FindCust.Locate(QStringLiteral("ABADNB"), key);
    SpreadCustDigest();
    if (F601_Sale)
        F601_Sale->tde_CustomerInfoChange();
}

bool TF626_Member::InitMember()
{
    try {
        DM->ClearCustomer();
        SpreadCustDigest();
        edt_Tel->clear();
        edt_Curr = edt_Tel;
        edt_Tel->setFocus();
        ClearRecord();
        BTN_INQUIRY->setVisible(CMB_GUBUN->currentText() == QStringLiteral("이름"));
        ClearFamily();
        DisableEdit();
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF626_Member.InitMember Error.") + ErrorText(e));
        return false;
    }
}

bool TF626_Member::SpreadCustDigest()
{
    try {
        const QString key = BillMember();
        if (key.isEmpty()) {
            for (QLabel* l : {lb_CustName, lb_CustClass, lb_CustLastDate})
                l->clear();
            for (QLabel* l : {lb_CustPoint, lb_CustCpnCnt, lb_CustPrepay, lb_CustSdCnt, lb_CustStock})
                l->setText(QStringLiteral("0"));
            lb_CustAmount->setText(QStringLiteral("(0)"));
            return true;
        }
        const auto f = [](const char* name) { return DM->vtb_MST.FieldByName(QString::fromLatin1(name)); };
        const QString name = f("MBR_NM").AsString();
        lb_CustName->setText(name.isEmpty() ? f("MBR_CD").AsString() : name);
        lb_CustClass->clear();
        lb_CustPoint->setText(IntCmStr(Currency(qint64(f("POINT").AsInteger()))));
        lb_CustCpnCnt->setText(IntCmStr(Currency(qint64(f("CPN_CNT").AsInteger()))));
        lb_CustPrepay->setText(IntCmStr(f("PREPAY").AsCurrency()));
        lb_CustSdCnt->setText(IntCmStr(Currency(qint64(f("SD_CNT").AsInteger()))));
        lb_CustAmount->setText(u'(' + IntCmStr(f("SD_AMOUNT").AsCurrency()) + u')');
        const QDateTime last = f("SD_LAST").AsDateTime();
        lb_CustLastDate->setText(last.isValid() && last > QDateTime(QDate(1950, 1, 1), QTime(0, 0))
                                     ? last.toString(QStringLiteral("yyyy-MM-dd"))
                                     : QString());
        lb_CustStock->setText(IntCmStr(f("STOCK").AsCurrency()));
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF626_Member.SpreadCustDigest Error.") + ErrorText(e));
        return false;
    }
}

void TF626_Member::ShowPage(int page)
{
    pgc_Member->setCurrentIndex(page);
    for (TTavroImgBtn* b : pageButtons)
        b->SetDown(b->Tag == page);
}

void TF626_Member::ShowFamily(bool shown)
{
    wg_Family->setVisible(shown);
    wg_CustFields->setVisible(!shown);
    btn_Family->SetCaption(shown ? QStringLiteral("고객정보") : QStringLiteral("가족정보"));
}

void TF626_Member::TavroImgBtnMouseUp(TTouchControl* Sender)
{
    auto* button = static_cast<TTavroImgBtn*>(Sender);
    const int page = button->Tag;
    try {
        if (pgc_Member->currentIndex() == pgCustInfo && page != pgCustInfo && Editing()) {
            if (PosDialog(QStringLiteral("현재 편집중인 내역을 무시하시겠습니까?"), dtYesNo) != mrYes) {
                ShowPage(pgCustInfo);
                return;
            }
            btn_NewCust->SetCaption(QStringLiteral("신규"));
            btn_EditCust->SetCaption(QStringLiteral("수정"));
            const QString key = BillMember();
            if (!key.isEmpty() && DM->cds_FindCust && !DM->cds_FindCust->IsEmpty() && DM->SelectCustomer(key)) {
                SpreadCustDigest();
            } else {
                DM->ClearCustomer();
                InitMember();
            }
            DisableEdit();
        }
        ShowPage(page);
        LoadPage(page);
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF626_Member.TavroImgBtnMouseUp Error:") + ErrorText(e));
    }
    LogPress(button->Caption());
}

void TF626_Member::LoadPage(int page)
{
    if (page == pgFind) {
        TavroImgBtn8->hide();
        TavroImgBtn17->hide();
        return;
    }
    if (page == pgCustInfo) {
        const std::shared_ptr<TRowSet>& found = DM->UseHeadOffice() ? DM->cds_FindCust : DM->asp_findcust;
        if (!found || found->IsEmpty() || !ds_FindCust.Active() || ds_FindCust.IsEmpty())
            return;
        const QString key = ds_FindCust.FieldByName(QStringLiteral("ABADNB")).AsString();
        InitMember();
        AttachFromResult(key);
        FillFamilyInfo();
        edt_Curr = edt_CustName;
        FillCustInfo();
        MakeNo_btn->hide();
        // The chain that sends member barcodes by message offers the send
        // (or the re-send) of the barcode the member has.
        if (gConfig.CompanyCode == u"0035")
          chksendsms();
        return;
    }
    TavroImgBtn8->hide();
    TavroImgBtn17->hide();
    const QString key = BillMember();
    if (key.isEmpty())
        return;
    switch (page) {
    case pgPoint:
        DM->OpenPTHistory(key);
        FillPointHistory();
        break;
    case pgSaleStatus:
        if (LoadSales())
            LoadSaleDtl();
        break;
    case pgCoupon:
        lf_inquiry_coupon(gConfig.CompanyCode, key);
        break;
    case pgPrepay:
        LoadPrepayHistory();
        break;
    case pgStock:
        LoadStockHistory();
        break;
    default:
        break;
    }
}

void TF626_Member::TavroImgBtn19Click()
{
    LogPress(TavroImgBtn19->Caption());
    done(mrOk);
}

void TF626_Member::TavroTrnBtn3Click()
{
  const bool typing = F403_keyboard && F403_keyboard->isVisible();
  if (typing)
    F403_keyboard->close();
  LogPress(TavroTrnBtn3->Caption());
  done(5);
  // Staff who keep their edit keep the keyboard to type it with.
  if (typing && isVisible())
    F403_keyboard->ShowInCorner(this);
}

// Closing with an edit under way asks first: staff who keep the edit stay
// on the desk with it (the member is not taken off the bill).
void TF626_Member::done(int result)
{
    if (result != 1 && result != 8 && !CancelEdit())
        return;
    FormClose();
    QDialog::done(result == QDialog::Rejected ? 5 : result);
}

void TF626_Member::FormClose()
{
    resultWatch_->stop();
    for (TVirtualTable* t : {&ds_PrePay, &ds_Stock})
        t->Close();
    for (TVirtualTable* t : {&DM->cds_LoadSaleMst, &DM->cds_LoadSaleDtl, &DM->asp_LoadSaleMst, &DM->asp_LoadSaleDtl})
        t->Close();
    DM->GetCustCpn(0, false);
    if (F403_keyboard && F403_keyboard->isVisible())
        F403_keyboard->close();
    // The result stays open; the next opening tells a new search from it.
    resultAtClose_ = DM->UseHeadOffice() ? DM->cds_FindCust : DM->asp_findcust;
}

bool TF626_Member::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && event->type() == QEvent::MouseButtonRelease) {
        edt_Curr = edit;
        if (F403_keyboard)
            F403_keyboard->CurrEdit = edit;
        if (edit == edt_Tel)
            edt_Tel->selectAll();
        LogEdit(edit);
    } else if (edit && event->type() == QEvent::FocusOut) {
        edt_Curr = nullptr;
    } else if (edit && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            edit->clear();
            return true;
        }
        if (key->key() == Qt::Key_F24) {
            FocusNext(edit);
            return true;
        }
        const bool typed = !key->text().isEmpty() && (key->text().at(0).isPrint() || key->key() == Qt::Key_Return
                                                        || key->key() == Qt::Key_Enter);
        if (edit == edt_Tel && typed && edt_Tel->text().size() >= 12) {
            SearchAsBarcode();
            return true;
        }
        if (edit == edt_Tel && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            RunSearchNow();
            return true;
        }
        if (edit == edt_Card && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            CardKeyPress();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
