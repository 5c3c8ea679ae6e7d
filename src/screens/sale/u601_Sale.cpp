/*
 * Builds the till's sale window once, then takes it through repeated openings, resets and returns
 * to the item page. The constructor creates the controls and may run before DM exists; InitForm
 * later binds DM's tables and empties the bill. Showing the window then runs FormShow, which looks
 * for an interrupted order and picks the page from DM->ps_kyty. ClearAll empties the bill and
 * UpPushedBtn unwinds a payment, and both answer false before changing the screen when they are
 * refused. An application-wide event filter passes keys to the card input and restarts the idle
 * clock that the one-second timer reads.
 */
#include "screens/sale/u601_Sale.h"
#include "screens/sale/SaleTopBar.h"

#include "config/MyConfig.h"
#include "controls/TavroDBEdit.h"
#include "controls/TavroGrid.h"
#include "controls/TavroImgBtn.h"
#include "controls/TavroTrnBtn.h"
#include "engine/uKV_DataModule.h"
#include "platform/RowSet.h"
#include "records/SaleGuard.h"
#include "screens/sale/SaleBillState.h"
#include "screens/sale/SaleFlags.h"
#include "screens/sale/SaleRegistrationChoices.h"
#include "screens/sale/dialogs/u610_PrintOption.h"
#include "payment/ui/u407_Fiflmisu.h"
#include "payment/ui/u619_GIFTICON.h"
#include "platform/Log.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "platform/TextHelpers.h"
#include "platform/uKV_Common.h"
#include "records/SaleGuests.h"
#include "controls/ModalSeam.h"
#include "shell/ui/uQS10.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTimer>

#include <exception>
#include <memory>

// The payment hooks set in the constructor read this pointer when they are called, not when they
// are set, so they answer nullptr or false while it is empty.
TF601_Sale* F601_Sale = nullptr;

using namespace SaleBillState;

// The Build calls must come before the findChild loops at the end, because the control arrays are
// filled by object name and a name not built yet would leave a null entry.
TF601_Sale::TF601_Sale(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F601_Sale"));
    setWindowFlag(Qt::FramelessWindowHint);
    // The till's screen is 1024 x 768: the window fits it (the layout's
    // last few pixels on the right and at the bottom are blank).
    setFixedSize(1024, 768);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    QFont f = TouchFont(12, true);
    f.setFamilies({QStringLiteral("돋움체"), QStringLiteral("NanumGothicCoding"), QStringLiteral("NanumGothic")});
    // The pixel size replaces the size TouchFont set, so the text does not grow with the display's
    // DPI inside a window laid out in fixed pixels.
    f.setPixelSize(16);
    setFont(f);

    // Payment windows that read the sale screen reach it through these.
    TF407_fiflmisu::SaleCardAmount = []() -> const QLineEdit* {
        return F601_Sale ? F601_Sale->edt_CardAmt : nullptr;
    };
    TF619_GIFTICON::SaleRegistItem = [](const QString& code, int qty) {
        return F601_Sale && F601_Sale->RegistItems(code, QString(), qty);
    };

    BuildTopBar();
    BuildBillArea();
    BuildPages();
    BuildAmountPage();
    BuildFunctionButtons();
    BuildTableMenu();
    BuildSlidePanels();
    BuildBillGrid();
    BuildCustomerPage();

    // Only prepared here, not started. lastInput_ has to be running before the first tick, since
    // the elapsed time of an unstarted QElapsedTimer is undefined.
    tmr_idle = new QTimer(this);
    tmr_idle->setInterval(1000);
    connect(tmr_idle, &QTimer::timeout, this, [this] { tmr_idleTimer(); });
    lastInput_.start();
    // Installed on the application rather than on this window, so input in other windows of the
    // program also counts as activity and passes through eventFilter.
    qApp->installEventFilter(this);
    choices_ = std::make_unique<TSaleRegistrationChoices>(this);
    InstallItemRegistrationChoices(choices_.get());

    // FormCreate: the control arrays by name.
    for (int k = 0; k < 6; ++k)
        lbNotice[k] = findChild<QLabel*>(QStringLiteral("lb_Notice%1").arg(k + 1));
    // These names count from 0, while the notice labels above count from 1: lbNotice[0] is
    // lb_Notice1, but tib_prc[0] is tib_Prc0.
    for (int k = 0; k < 14; ++k)
        tib_prc[k] = findChild<TTavroImgBtn*>(QStringLiteral("tib_Prc%1").arg(k));
    for (int k = 0; k < 20; ++k)
        ttb_Sub[k] = findChild<TTavroImgBtn*>(QStringLiteral("ttb_Sub%1").arg(k));
    MatchMmoBtns();
    AttachSqlConsole(findChild<QLabel*>(QStringLiteral("Label74")));   // the sale-date label
}

TF601_Sale::~TF601_Sale()
{
    CloseItemBtns();
    // Uninstalled only while this window's object is still the installed one, so choices installed
    // by someone else since then stay in place. This must happen before choices_ is destroyed with
    // the members.
    if (&ItemRegistrationChoices() == choices_.get())
        InstallItemRegistrationChoices(nullptr);
    InstallRestStaysOpen(nullptr);
    // DM is tested because the window can exist without it. The hooks are emptied so that DM keeps
    // none of them once the window is gone.
    if (DM) {
        DM->SalePartMode = nullptr;
        DM->OnItemClear = nullptr;
    }
}

bool TF601_Sale::InitForm()
{
    try {
        // Comes first because the bill tables could not be bound in the constructor; the clearing
        // and the customer band below work on the bound bill.
        BindBillTables();
        DM->ItemClear(false, false);
        tde_CustomerInfoChange();
        pbOnSst = false;
        pbCashBill = false;
        CloseSubMenu();
        // CloseSubMenu shrinks only the panels marked open. These calls put every slide panel at
        // its starting place and collapse it whatever its mark says: height 0 for those that drop
        // down, width 0 for those that slide sideways.
        pnl_SubMenu->setGeometry(539, 107, pnl_SubMenu->width(), 0);
        pnl_Weather->setGeometry(740, 43, pnl_Weather->width(), 0);
        pnl_Sub1->setGeometry(539, 300, 0, pnl_Sub1->height());
        pnl_ConvertPoint->setGeometry(539, 112, 0, pnl_ConvertPoint->height());
        pnl_Notice->setGeometry(365, pnl_Notice->y(), pnl_Notice->width(), 0);
        pnl_TK->setGeometry(6, 140, 0, 199);
        pbSubMenu = pbWeather = pbSub1 = pbConvert = false;
        piLastPage = 0;
        gbPartSst = false;
        gbCashBill = false;
        lb_CustCount->setText(QString::number(gConfig.VisitorsToday));
        lb_MngName->setText(TrimStr(gConfig.CnUserName, 11));
        img_Cn->setVisible(gConfig.CnChkSerIn);
        img_Cn2->setVisible(!gConfig.CnChkSerIn);
        piPageA = piPageB = piPageI = piMmoPage = 0;
        psCardNo.clear();
        piFindCust = 0;
        pbEditSet = false;
        psSetCode.clear();
        pnl_EditItems->hide();
        if (BakeryMode())
            lf_show_BakeryOrderWindow();
        else
            lf_show_CafeOrderWindow();
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF601_Sale.InitForm Error:") + ErrorText(e));
        return false;
    }
}

bool TF601_Sale::ControlPages()
{
    try {
        for (QStackedWidget* pages : {pgc_SaleMenu, pgc_Amount, pgc_Btns1, pgc_Btns2})
            pages->setCurrentIndex(0);
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF601_Sale.ControlPages Error:") + ErrorText(e));
        return false;
    }
}

bool TF601_Sale::ClearAll(bool abDone)
{
    try {
        // A refusal leaves at once, so the card buffers, the split count and the guest labels
        // still match the bill that was kept.
        if (!DM->ItemClear(gbPartSst, abDone))
            return false;
        tde_CustomerInfoChange();
        psCardNo.clear();
        psCardNoTmp.clear();
        pi_dutch = 0;
        // An empty bill has no guests to show: a bare "0" would stand over
        // the totals until the next opening.
        pnn_cust_cnt1->clear();
        pnn_cust_cnt2->clear();
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF601_Sale.ClearAll Error:") + ErrorText(e));
        return false;
    }
}

bool TF601_Sale::CloseSubMenu()
{
    auto collapseHeight = [](QWidget* w) { w->resize(w->width(), 0); };
    auto collapseWidth = [](QWidget* w) { w->resize(0, w->height()); };
    if (pbSubMenu) {
        pbSubMenu = false;
        collapseHeight(pnl_SubMenu);
    }
    if (pbWeather) {
        pbWeather = false;
        collapseHeight(pnl_Weather);
    }
    if (pbSub1) {
        pbSub1 = false;
        collapseWidth(pnl_Sub1);
    }
    if (pbConvert) {
        pbConvert = false;
        collapseWidth(pnl_ConvertPoint);
    }
    // The notice and voucher panels have no open flag, so their full size serves as one: 190 high
    // or 515 wide means open. Changing either opening size without changing the test here would
    // leave that panel standing open.
    if (pnl_Notice->height() == 190)
        collapseHeight(pnl_Notice);
    if (pnl_TK->width() == 515)
        collapseWidth(pnl_TK);
    return true;
}

// Works in two stages chosen by piLastPage. Below 1 it resets the whole payment and returns to the
// first pages; otherwise it only steps back to the card page and sets piLastPage to 0, so the next
// call does the full reset. From piLastPage 2 on page 4, the first call shows page 3 and the
// second shows page 0.
bool TF601_Sale::UpPushedBtn(int aiOption)
{
    try {
        if (piLastPage < 1) {
            // Only option 0 is stopped by a running part payment; a caller passing another value
            // gets past this check and ends the part payment below.
            if (gbPartSst && aiOption == 0) {
                PosDialog(QStringLiteral("부분결제가 진행중입니다.\r\n부분결제 취소를 눌러 주세요 !!"), dtOK);
                return false;
            }
            // Discount rows still pending need the cashier's consent before they are dropped. With
            // pb_FlagofCoupon set the return is refused without a question.
            if (DM->vtb_DSV.Active() && !DM->vtb_DSV.IsEmpty()) {
                if (pb_FlagofCoupon)
                    return false;
                if (PosDialog(QStringLiteral("할인 적용중이던 내용이 무시됩니다. 계속하시겠습니까?"), dtYesNo) != mrYes)
                    return false;
            }
            // Pushed mode buttons go up; every page returns to its first.
            for (QWidget* panel : {pnl_MenuCtl, pnl_MenuCtl2, pnl_SubMenu})
                for (TTouchButton* b : panel->findChildren<TTouchButton*>())
                    if (b->GroupIndex() >= 2001 && b->GroupIndex() <= 2007) {
                        // Group 0 also takes the button out of the 2001 to 2007 range, so later
                        // calls pass over it until a group is set again.
                        b->SetGroupIndex(0);
                        b->SetDown(false);
                    }
            // Has to be tested before the loop below puts pgc_Amount back to page 0, or an open
            // set editor would no longer be recognised and its set code would survive.
            if (pgc_Amount->currentIndex() == 1) {
                pnl_EditItems->hide();
                pbEditSet = false;
                psSetCode.clear();
            }
            for (QStackedWidget* pages : {pgc_Btns2, pgc_Btns1, pgc_Amount, pgc_SaleMenu})
                pages->setCurrentIndex(0);
            // The next payment starts with empty inputs: no buyer number,
            // approval number, message or amount of this one is left over.
            // The pages are hidden by now, so no amount handler books a row.
            for (QLineEdit* e : {edt_CashCust, edt_Dmno, edt_CardInfo})
                e->clear();
            for (const char* name : {"edt_CashBarCode", "edt_Tel", "edt_CardNo", "edt_Prepay1", "edt_Point"})
                if (auto* e = findChild<QLineEdit*>(QLatin1String(name)))
                    e->clear();
            for (QPlainTextEdit* memo : {mmo_Cash, mmo_Card})
                memo->clear();
            if (auto* memo = findChild<QPlainTextEdit*>(QStringLiteral("mmo_Part")))
                memo->clear();
            for (QLineEdit* e : {edt_TrimAmt, edt_CardAmt})
                e->setText(QStringLiteral("0"));
            for (const char* name : {"edt_Ratio", "edt_DcItem", "edt_DCAmount"})
                if (auto* e = findChild<QLineEdit*>(QLatin1String(name)))
                    e->setText(QStringLiteral("0"));
            cbx_CardMonth->setCurrentIndex(0);
            TavroDBEdit11->clear();
            card_Cal->hide();
        } else {
            if (pgc_SaleMenu->currentIndex() != 3) {
                // One pad is shared by several pages and moves to the page that needs it. Qt hides
                // a widget when its parent changes, hence the show() after the move.
                pnl_NumPad->setParent(pnl_Card);
                pnl_NumPad->move(7, 420);
                pnl_NumPad->show();
                pgc_SaleMenu->setCurrentIndex(3);
                // The rounding cut entered on the cash page is carried over to the card page's own
                // edit.
                edt_CuttedAmt->setText(edt_TrimAmt->text());
            }
            piLastPage = 0;
        }
        // Both stages end here: the part payment is over and the grid shows the bill's own lines
        // again. The grid gets the focus so that scanned and swiped keys reach the screen buffer
        // instead of a payment edit.
        pbCashBill = false;
        gbinternetcheck = true;
        gbPartSst = false;
        part_accunt.clear();
        tgd_SaleItems->SetDataSource(&DM->vtb_DTL);
        tgd_SaleItems->setFocus();
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF601_Sale.UpPushedBtn Error:") + ErrorText(e));
        return false;
    }
}

// Runs at every show, not just the first, because the window is reused between orders.
void TF601_Sale::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TF601_Sale::FormShow()
{
    lb_SalDate->setText(gConfig.StartDate.toString(QStringLiteral("yyyy-MM-dd")));
    pbF621Started = false;
    tmpCashbtnChk = false;
    move(0, 0);
    // A sub terminal's rounds print in the main terminal's kitchen.
    const bool kitchen = gConfig.PrCookery || gConfig.CnTcpTp == 1;
    tib_KichenSend->SetDown(kitchen);
    tib_KichenSend->SetCaption(kitchen ? QStringLiteral("주방전송") : QStringLiteral("전송않음"));
    SaleTopBar::UpdateWeather(*this);
    gb_kprintflag = false;
    SpreadMmoBtns();
    tgd_SaleItems->setFocus();
    // Must run before the stored check, which looks at the bill just brought back. The finishing
    // DoSale is queued with a zero timer, so it starts from the event loop after this opening has
    // completed rather than in the middle of it.
    RestoreSaleData();
    // A bill that comes back stored already is finished, not offered again.
    if (!SaleGuard::Stored(*DM).isEmpty())
        QTimer::singleShot(0, this, [this] { DoSale(); });
    // InitForm clears this flag, so it is true here only when it was set between InitForm and the
    // showing. gbCashBill is set first so that command 731 already runs with it.
    if (pbCashBill) {
        gbCashBill = true;
        RunMenuCommand(731);
    }
    ShowHeaderPanels();

    // The word chooses the opening page in the café layout only; the button visibility at the end
    // of the method follows it in both layouts.
    const QString word = DM->ps_kyty;
    if (!BakeryMode()) {
        btn_rowLineAdd->setVisible(gConfig.PosMode == u'4');
        if (word == QLatin1String("cash")) {
            lf_showwindow_cash();
            edt_Curr1 = edt_CashCust;
            edt_CashCust->setFocus();
            edt_CashCust->selectAll();
            lf_show_CafeOrderWindow();
        } else if (word == QLatin1String("card")) {
            // A card payment uses the bakery layout even though this branch belongs to the café
            // mode, and so does a part payment.
            lf_show_BakeryOrderWindow();
            lf_showwindow_card();
            card_Cal->show();
            card_Cal->raise();
            edt_Curr1 = edt_CardInfo;
            edt_CardInfo->setFocus();
            edt_CardInfo->selectAll();
            pgc_Btns1->setCurrentIndex(1);
            pgc_Btns2->setCurrentIndex(1);
        } else if (word == QLatin1String("part")) {
            DM->DtlToPart(-1);
            if (auto* part = findChild<QWidget*>(QStringLiteral("pnl_Part"))) {
                pnl_NumPad->setParent(part);
                pnl_NumPad->move(163, 424);
                pnl_NumPad->show();
            }
            pgc_SaleMenu->setCurrentIndex(4);
            // Pending events are handled here, in the middle of the opening, so handlers can run
            // with page 4 already current but the layout not yet switched.
            QCoreApplication::processEvents();
            lf_show_BakeryOrderWindow();
        } else {
            if (word == QLatin1String("item")) {
                pgc_SaleMenu->setCurrentIndex(0);
            } else if (word == QLatin1String("customer")) {
                // The table map's member search: the customer page, phone first.
                RunMenuCommand(725);
                auto* phone = findChild<QLineEdit*>(QStringLiteral("edt_Tel"));
                if (auto* card = findChild<QLineEdit*>(QStringLiteral("edt_CardNo")))
                    card->clear();
                if (phone) {
                    phone->clear();
                    phone->setFocus();
                }
            }
            // Reached for "item", for "customer" and for an empty or unknown word, which leaves
            // the current menu page as it is.
            lf_show_CafeOrderWindow();
        }
    }
    const bool cash = word == QLatin1String("cash");
    // Card and part payments hide the whole function panel. Cash keeps it but hides the nine line
    // and order buttons below, leaving the discount and coupon buttons in use.
    PNN_FUNCTION->setVisible(word != QLatin1String("card") && word != QLatin1String("part"));
    for (TTavroImgBtn* b : {BTN_PLUS, BTN_MINUS, BTN_QTYCHANGE, BTN_ALLDELETE, BTN_DELETE, BTN_CUSTSEARCH,
                            BTN_KITCHENMEMO, BTN_ORDEREND, BTN_IMSI})
        b->setVisible(!cash);
    BTN_DISCOUNT->show();
    BTN_COUPON->show();
}

// The table name, the guest count and the cashier on the bill panels.
void TF601_Sale::ShowHeaderPanels()
{
    QString tableName;
    const int floor = DM->vtb_MST.FieldByName(QStringLiteral("FL_NO")).AsInteger();
    const int table = DM->vtb_MST.FieldByName(QStringLiteral("TBL_NO")).AsInteger();
    try {
        // The bill counts floors and tables from 1 and TBLCNF from 0: floor 1, table 5 on the bill
        // is looked up as FL_NO 0, TBL_NO 4. A bill without a table gives -1 and normally finds no
        // row.
        const TRowSet row = DM->LocalQuery(
            QStringLiteral("SELECT TNAME FROM TBLCNF WHERE FL_NO = :A_FL AND TBL_NO = :A_TB"),
            {Param(QStringLiteral("A_FL"), floor - 1), Param(QStringLiteral("A_TB"), table - 1)});
        if (!row.IsEmpty())
            tableName = row.FieldByName(QStringLiteral("TNAME")).AsString();
    } catch (const std::exception&) {
        // no layout table: the bill has no table name
    }
    // The three guest counts are shown as one sum: 2, 1 and 0 give "3명".
    const int guests = DM->vtb_MST.FieldByName(QStringLiteral("CUST_CNT")).AsInteger()
                     + DM->vtb_MST.FieldByName(QStringLiteral("CUST_CNT2")).AsInteger()
                     + DM->vtb_MST.FieldByName(QStringLiteral("CUST_CNT3")).AsInteger();
    const QString count = QString::number(guests) + QStringLiteral("명");
    // Compares with the text the cashier label still holds, so it must be read before the labels
    // are rewritten. It is false only when both are equal, for instance both empty; then a count
    // of 0 or an empty cashier name is not written and the labels keep their text.
    const bool usual = tableName != pnn_casher_name->text();
    pnn_table_name->setText(tableName);
    pnn_table_name1->setText(tableName);
    if (usual || guests != 0)
        for (QLabel* l : {pnn_cust_cnt, pnn_cust_cnt1, pnn_cust_cnt2})
            l->setText(count);
    if (usual || !gConfig.CurrCasherName.isEmpty())
        for (QLabel* l : {pnn_casher_name, pnn_casher_name1})
            l->setText(gConfig.CurrCasherName);
}

bool TF601_Sale::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // Restarted before the swipe check, so a key that the card input swallows still counts as
        // activity. Returning true stops the key from reaching the watched widget; mouse and touch
        // events are only noted and go on.
        lastInput_.restart();
        if (CardSwipeKey(watched, static_cast<QKeyEvent*>(event)))
            return true;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::TouchBegin:
        lastInput_.restart();
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void TF601_Sale::tmr_idleTimer()
{
    // Stopped during the tick so that a slow one, or one that runs its own event loop, is not
    // entered a second time. The next tick comes a full interval after this one ends. Idle time is
    // passed in whole seconds, rounded down: 2999 ms counts as 2.
    tmr_idle->stop();
    SaleTopBar::IdleTick(*this, lastInput_.elapsed() / 1000);
    tmr_idle->start();
}
