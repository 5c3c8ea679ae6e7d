#include "screens/tables/u604_PopupMenu.h"

#include "config/MyConfig.h"
#include "controls/TavroTable.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/RowSet.h"
#include "platform/TextHelpers.h"
#include "screens/kitchen/KitchenTickets.h"
#include "screens/sale/SaleFlags.h"
#include "screens/sale/dialogs/DialogParts.h"
#include "screens/sale/u601_Sale.h"
#include "screens/tables/TableOrders.h"
#include "screens/tables/u604_TableRestore.h"
#include "screens/tables/u618_TblOrdList.h"
#include "screens/tables/u604_Table.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "controls/ModalSeam.h"

#include <QLabel>

#include <exception>

namespace {

const QString kJoin = QStringLiteral("테이블 묶음");
const QString kUnjoin = QStringLiteral("테이블 묶음 해제");

bool TableModes()
{
    return gConfig.PosMode == u'2' || gConfig.PosMode == u'4';
}

// The table's order into the bill; when it cannot be read staff are told
// and the bill is left empty.
bool LoadTableOrder(TDM& dm, int flno, int tblno, int type)
{
    if (dm.LoadSales(qint8(flno), qint8(tblno), qint8(type)))
        return true;
    PosDialog(QStringLiteral("테이블 주문내역을 읽지 못했습니다. 잠시 후 다시 시도해 주세요."), dtOK);
    dm.ItemClear(false, false);
    return false;
}

} // namespace

TF604_POPUPMENU::TF604_POPUPMENU(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F604_POPUPMENU"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(552, 481);
    MakeDialogBack(this);
    LBL_TABLENAME = MakeDialogTitle(this, QStringLiteral("LBL_TABLENAME"), QString(), {20, 10, 480, 30});
    LBL_CUSTNAME = new QLabel(this);
    LBL_CUSTNAME->setObjectName(QStringLiteral("LBL_CUSTNAME"));
    LBL_CUSTNAME->setGeometry(20, 44, 480, 26);
    TavroTrnBtn1 = MakeCloseButton(this, QStringLiteral("TavroTrnBtn1"), -1, 508, 10);
    TavroTrnBtn1->OnClick = [this](TTouchControl*) {
        DM->ps_kyty.clear();
        done(mrCancel);
    };
    BTN_CARD = Button(QStringLiteral("BTN_CARD"), QStringLiteral("카드/복합"), 0, 0);
    BTN_CARD->OnClick = [this](TTouchControl*) { Pay(QStringLiteral("card")); };
    BTN_CASH = Button(QStringLiteral("BTN_CASH"), QStringLiteral("현금"), 0, 1);
    BTN_CASH->OnClick = [this](TTouchControl*) {
        if (F601_Sale)
            F601_Sale->pbOnSst = false;
        Pay(QStringLiteral("cash"));
    };
    BTN_END = Button(QStringLiteral("BTN_END"), QStringLiteral("완료"), 0, 2);
    BTN_END->Tag = 732;   // the sale screen's command handler acts on it
    BTN_END->OnClick = [this](TTouchControl*) { BTN_ENDClick(); };
    BTN_PART = Button(QStringLiteral("BTN_PART"), QStringLiteral("부분결재"), 0, 3);
    BTN_PART->Tag = 13;
    BTN_PART->OnClick = [this](TTouchControl*) { BTN_PARTClick(); };
    BTN_ADD = Button(QStringLiteral("BTN_ADD"), QStringLiteral("매뉴추가/삭제"), 1, 0);
    BTN_ADD->OnClick = [this](TTouchControl*) { BTN_ADDClick(); };
    BTN_CUSTOMER = Button(QStringLiteral("BTN_CUSTOMER"), QStringLiteral("고객찾기"), 1, 3);
    BTN_CUSTOMER->OnClick = [this](TTouchControl*) { BTN_CUSTOMERClick(); };
    BTN_MOVE = Button(QStringLiteral("BTN_MOVE"), QStringLiteral("자리이동"), 1, 1);
    BTN_MOVE->OnClick = [this](TTouchControl*) { BTN_MOVEClick(); };
    BTN_JOINTABLE = Button(QStringLiteral("BTN_JOINTABLE"), kJoin, 1, 2);
    BTN_JOINTABLE->OnClick = [this](TTouchControl*) { BTN_JOINTABLEClick(); };
    btn_Bill = Button(QStringLiteral("btn_Bill"), QStringLiteral("계산서"), 2, 0);
    btn_Bill->OnClick = [this](TTouchControl*) { btn_BillClick(); };
    tib_Resend = Button(QStringLiteral("tib_Resend"), QStringLiteral("주방 재전송"), 2, 1);
    tib_Resend->OnClick = [this](TTouchControl*) { tib_ResendClick(); };
    BTN_ORDERCONTENT = Button(QStringLiteral("BTN_ORDERCONTENT"), QStringLiteral("테이블 주문 내역"), 2, 2);
    BTN_ORDERCONTENT->OnClick = [this](TTouchControl*) { BTN_ORDERCONTENTClick(); };
    BTN_DELETE = Button(QStringLiteral("BTN_DELETE"), QStringLiteral("테이블 삭제"), 2, 3);
    BTN_DELETE->OnClick = [this](TTouchControl*) { BTN_DELETEClick(); };
    // Under the others: lines lost from the open order come back from the
    // table's last saved copy.
    BTN_TableRestore = Button(QStringLiteral("BTN_TableRestore"), QStringLiteral("테이블 복구"), 0, 4);
    BTN_TableRestore->OnClick = [this](TTouchControl*) { BTN_TableRestoreClick(); };
}

TTavroImgBtn* TF604_POPUPMENU::Button(const QString& name, const QString& caption, int column, int row)
{
    auto* button = new TTavroImgBtn(this);
    button->setObjectName(name);
    const TFacePictures faces = DialogFaces(QSize(165, 65), TColor(0x8A5A2E));
    button->SetPictureOver(faces.over);
    button->SetPictureDown(faces.down);
    button->SetCaption(caption);
    button->SetFontColor(clWhite);
    button->move(20 + column * 175, 90 + row * 75);
    return button;
}

void TF604_POPUPMENU::FormShow()
{
    DM->ps_menuname.clear();
    LBL_TABLENAME->setText(ps_tablename);
    LBL_CUSTNAME->clear();
    BTN_JOINTABLE->SetCaption(kJoin);
    BTN_PART->setVisible(TableModes());
    try {
        const TOpenOrderHeader header = OpenOrderHeader(*DM, pi_flno, pi_tblno);
        if (header.found) {
            if (header.join)
                BTN_JOINTABLE->SetCaption(kUnjoin);
            LBL_TABLENAME->setText(QStringLiteral(" ● ") + ps_tablename);
            LBL_CUSTNAME->setText(QStringLiteral(" ● ") + IntCmStr(Currency(header.billAmount))
                                  + QStringLiteral("원 ● ") + header.memberName);
        }
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF604_POPUPMENU.FormShow Error:") + QString::fromUtf8(e.what()));
    }
}

bool TF604_POPUPMENU::LoadForPayment()
{
    TDM& dm = *DM;
    const TOpenOrderHeader header = OpenOrderHeader(dm, pi_flno, pi_tblno);
    bool loaded;
    if (header.found && header.join) {
        loaded = lf_settle_jointable();
        if (dm.pi_settle_join == 0) {
            dm.pi_joinnb = 0;
            return false;
        }
    } else {
        dm.vtb_DTL.EmptyTable();
        loaded = dm.LoadSales(qint8(pi_flno), qint8(pi_tblno), qint8(pi_tabletype));
    }
    if (!loaded) {
        PosDialog(QStringLiteral("테이블 주문내역을 읽지 못했습니다. 잠시 후 다시 시도해 주세요."), dtOK);
        dm.ItemClear(false, false);
        return false;
    }
    TakeTableCustomer();
    return true;
}

void TF604_POPUPMENU::TakeTableCustomer()
{
    TDM& dm = *DM;
    const QString member = dm.vtb_MST.FieldByName(QStringLiteral("MBR_PK")).AsString();
    if (!member.isEmpty() && dm.FindCustomer(member, 3))
        dm.SelectCustomer(member);
    if (F601_Sale)
        F601_Sale->tde_CustomerInfoChange();
}

bool TF604_POPUPMENU::lf_settle_jointable()
{
    TDM& dm = *DM;
    const int answer = PosDialog(
        QStringLiteral("현재 테이블과 묶여있는 테이블이 있습니다. 묶인 테이블을 함께 결제하시겠습니까?"), dtjoin);
    if (answer == mrYes) {
        const TOpenOrderHeader header = OpenOrderHeader(dm, pi_flno, pi_tblno);
        // The table the staff paid from is loaded last: the bill (and its
        // sale) keeps that table's header and number.
        TRowSet joined = dm.LocalQuery(
            QStringLiteral("SELECT FL_NO, TBL_NO, TBL_TYPE, CUST_CNT, CUST_CNT2, CUST_CNT3 FROM TBLMST "
                           "WHERE JOIN_NB = :A_JOIN ORDER BY CASE WHEN FL_NO = :A_FL AND TBL_NO = :A_TB THEN 1 "
                           "ELSE 0 END, FL_NO, TBL_NO"),
            {Param(QStringLiteral("A_JOIN"), header.joinNo), Param(QStringLiteral("A_FL"), pi_flno),
             Param(QStringLiteral("A_TB"), pi_tblno)});
        bool loaded = true;
        if (!joined.IsEmpty()) {
            dm.vtb_DTL.EmptyTable();
            // Each load takes the header of its table; the bill counts the
            // guests of every joined table.
            const QStringList counts = {QStringLiteral("CUST_CNT"), QStringLiteral("CUST_CNT2"),
                                        QStringLiteral("CUST_CNT3")};
            QList<int> guests(counts.size(), 0);
            for (joined.First(); !joined.Eof() && loaded; joined.Next()) {
                loaded = dm.LoadSales(qint8(joined.FieldByName(QStringLiteral("FL_NO")).AsInteger()),
                                      qint8(joined.FieldByName(QStringLiteral("TBL_NO")).AsInteger()),
                                      qint8(joined.FieldByName(QStringLiteral("TBL_TYPE")).AsInteger()));
                for (int i = 0; i < counts.size(); ++i)
                    guests[i] += joined.FieldByName(counts[i]).AsInteger();
            }
            if (loaded) {
                dm.vtb_MST.Edit();
                for (int i = 0; i < counts.size(); ++i)
                    dm.vtb_MST.FieldByName(counts[i]).SetAsInteger(guests[i]);
                dm.vtb_MST.Post();
            }
            dm.vtb_DTLAfterPost();
            dm.pi_settle_join = 1;
        }
        gConfig.SectionOn = false;
        return loaded;
    }
    if (answer == mrOk) {
        dm.vtb_DTL.EmptyTable();
        dm.pi_settle_join = 2;
        gConfig.SectionOn = false;
        return dm.LoadSales(qint8(pi_flno), qint8(pi_tblno), qint8(pi_tabletype));
    }
    dm.pi_settle_join = 0;
    return true;
}

void TF604_POPUPMENU::Pay(const QString& page)
{
    TDM& dm = *DM;
    UpdateLog(QStringLiteral("TF604_POPUPMENU:") + (page == u"card" ? BTN_CARD : BTN_CASH)->Caption());
    if (LoadForPayment()) {
        if (TableModes()) {
            dm.ps_kyty = page;
            if (F601_Sale && ShowModal(F601_Sale) != 6)
                dm.ItemClear(false, false);   // not paid: the stored order stays as it was
        } else {
            dm.ps_kyty = QStringLiteral("item_") + page;
        }
    }
    if (dm.ps_kyty != u"item_card" && dm.ps_kyty != u"item_cash")
        dm.pi_settle_join = 0;
    dm.pi_joinnb = 0;
    map->LoadTableState();
    done(mrOk);
}

void TF604_POPUPMENU::BTN_ENDClick()
{
    TDM& dm = *DM;
    UpdateLog(QStringLiteral("TF604_POPUPMENU:") + BTN_END->Caption());
    gb_kprintflag = false;
    dm.ps_kyty = QStringLiteral("cash");
    if (LoadForPayment() && F601_Sale)
        F601_Sale->tibMenuBtnClick(BTN_END);
    map->LoadTableState();
    dm.pi_joinnb = 0;
    dm.pi_settle_join = 0;
    done(mrOk);
}

void TF604_POPUPMENU::BTN_PARTClick()
{
    TDM& dm = *DM;
    UpdateLog(QStringLiteral("TF604_POPUPMENU:") + BTN_PART->Caption());
    dm.ItemClear(false, false);
    dm.ps_kyty = QStringLiteral("part");
    try {
        if (OpenOrderHeader(dm, pi_flno, pi_tblno).join) {
            PosDialog(QStringLiteral("테이블 묶음일 때는 부분 결재할 수 없습니다."), dtInfo, 2000);
            done(mrOk);
            return;
        }
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF604_POPUPMENU.BTN_PARTClick Error:") + QString::fromUtf8(e.what()));
        done(mrOk);
        return;
    }
    dm.vtb_DTL.EmptyTable();
    if (!LoadTableOrder(dm, pi_flno, pi_tblno, pi_tabletype)) {
        done(mrOk);
        return;
    }
    TakeTableCustomer();
    if (F601_Sale)
        ShowModal(F601_Sale);
    // Left unpaid (a paid part clears the bill and keeps the rest at the
    // table itself): the lines, set aside or not, are the table's order again.
    const bool setAside = dm.vtb_PRT.Active() && !dm.vtb_PRT.IsEmpty();
    if (setAside || !dm.vtb_DTL.IsEmpty()) {
        bool kept = true;
        if (setAside)
            for (dm.vtb_PRT.First(); kept && !dm.vtb_PRT.IsEmpty(); dm.vtb_PRT.First())
                kept = dm.PartToDtl(0);
        if (kept && dm.SaveSales() && dm.SaveSalePrt())
            dm.ItemClear(false, false);
        else
            PosDialog(QStringLiteral("남은 주문 내역을 테이블에 저장하지 못했습니다. 다시 시도해 주세요."), dtOK);
    }
    dm.pi_joinnb = 0;
    dm.pi_settle_join = 0;
    map->LoadTableState();
    done(mrOk);
}

void TF604_POPUPMENU::BTN_ADDClick()
{
    UpdateLog(QStringLiteral("TF604_POPUPMENU:") + BTN_ADD->Caption());
    DM->ps_kyty.clear();
    DM->vtb_DTL.EmptyTable();
    map->ProcessOrder(qint16(pi_flno), qint16(pi_tblno), qint16(pi_tabletype));
    DM->pi_joinnb = 0;
    done(mrOk);
}

void TF604_POPUPMENU::BTN_CUSTOMERClick()
{
    TDM& dm = *DM;
    UpdateLog(QStringLiteral("TF604_POPUPMENU:") + BTN_CUSTOMER->Caption());
    dm.ps_kyty.clear();
    dm.ItemClear(false, false);
    dm.vtb_DTL.EmptyTable();
    if (!LoadTableOrder(dm, pi_flno, pi_tblno, pi_tabletype)) {
        done(mrOk);
        return;
    }
    dm.ps_kyty = QStringLiteral("customer");
    const bool open = TableHasOrder(dm, pi_flno, pi_tblno);
    if (open) {
        const QString member = dm.vtb_MST.FieldByName(QStringLiteral("MBR_PK")).AsString();
        if (!member.isEmpty() && dm.FindCustomer(member, 3))
            dm.SelectCustomer(member);
    }
    if (F601_Sale) {
        F601_Sale->tde_CustomerInfoChange();
        ShowModal(F601_Sale);
    }
    try {
        if (open)
            SaveTableMember(dm, pi_flno, pi_tblno);
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF604_POPUPMENU.BTN_CUSTOMERClick Error:") + QString::fromUtf8(e.what()));
        PosDialog(QStringLiteral("테이블에 고객을 저장하지 못했습니다. 다시 시도해 주세요."), dtOK);
    }
    dm.ItemClear(false, false);
    map->LoadTableState();
    dm.pi_joinnb = 0;
    dm.ps_menuname = QStringLiteral("고객찾기");
    done(mrOk);
}

void TF604_POPUPMENU::BTN_MOVEClick()
{
    UpdateLog(QStringLiteral("TF604_POPUPMENU:") + BTN_MOVE->Caption());
    DM->ps_kyty.clear();
    DM->ps_menuname = QStringLiteral("자리이동");
    map->StartMove(qint16(pi_flno), qint16(pi_tblno));
    DM->pi_joinnb = 0;
    done(mrOk);
}

void TF604_POPUPMENU::BTN_JOINTABLEClick()
{
    UpdateLog(QStringLiteral("TF604_POPUPMENU:") + BTN_JOINTABLE->Caption());
    DM->ps_kyty.clear();
    DM->ps_menuname = BTN_JOINTABLE->Caption();
    done(mrOk);
}

void TF604_POPUPMENU::btn_BillClick()
{
    UpdateLog(QStringLiteral("TF604_POPUPMENU:") + btn_Bill->Caption());
    DM->ps_kyty.clear();
    if (!PrintTableBill(pi_flno, pi_tblno))
        PosDialog(QStringLiteral("계산서를 출력하지 못했습니다. 프린터를 확인해주세요."), dtInfo);
    DM->pi_joinnb = 0;
    done(mrOk);
}

void TF604_POPUPMENU::tib_ResendClick()
{
    UpdateLog(QStringLiteral("TF604_POPUPMENU:") + tib_Resend->Caption());
    DM->ps_kyty.clear();
    // A sub terminal's request tells its own outcome; here a failure is told.
    if (!ResendSavedTickets(pi_flno, pi_tblno) && gConfig.CnTcpTp != 1)
        PosDialog(QStringLiteral("주방 주문서를 다시 보내지 못했습니다. 주방 프린터를 확인해주세요."), dtInfo);
    DM->pi_joinnb = 0;
    done(mrOk);
}

void TF604_POPUPMENU::BTN_ORDERCONTENTClick()
{
    UpdateLog(QStringLiteral("TF604_POPUPMENU:") + BTN_ORDERCONTENT->Caption());
    DM->ps_kyty.clear();
    TF618_TblOrdList list(this);
    list.gi_FlNo = qint16(pi_flno);
    list.gi_TbNo = qint16(pi_tblno);
    list.gi_joinnb = qint16(pi_joinno);
    list.FormShow();
    ShowModal(&list);
    DM->pi_joinnb = 0;
    done(mrOk);
}

void TF604_POPUPMENU::BTN_TableRestoreClick()
{
    UpdateLog(QStringLiteral("TF604_POPUPMENU:") + BTN_TableRestore->Caption());
    DM->ps_kyty.clear();
    ShowTableRestore(this, pi_flno, pi_tblno, pi_joinno, pi_tabletype);
    DM->pi_joinnb = 0;
    map->LoadTableState();
    done(mrOk);
}

// A part-paid table is deleted only when the staff confirm it, judged by the
// table's stored payment rows and by the parts of its order already paid;
// deleting asks for the same right as the sale screen's guarded commands.
void TF604_POPUPMENU::BTN_DELETEClick()
{
    TDM& dm = *DM;
    dm.ps_kyty.clear();
    try {
        const TRowSet name = dm.LocalQuery(
            QStringLiteral("SELECT TNAME FROM TBLCNF WHERE FL_NO = :A_FL AND TBL_NO = :A_TB"),
            {Param(QStringLiteral("A_FL"), pi_flno - 1), Param(QStringLiteral("A_TB"), pi_tblno - 1)});
        const QString table = name.IsEmpty() ? ps_tablename : name.FieldByName(QStringLiteral("TNAME")).AsString();
        if (PosDialog(table + QStringLiteral(" 테이블 내역을 삭제하시겠습니까? 삭제하시면 모든 정보가 없어집니다."),
                      dtYesNo)
            != mrYes) {
            done(mrOk);
            return;
        }
        if ((gbPartSst || TableHasPayments(dm, pi_flno, pi_tblno) || TableHasPartSales(dm, pi_flno, pi_tblno))
            && PosDialog(QStringLiteral("현재 부분결제 진행중입니다. 부분결제로 남은 항목을 포함한 현재 등록된 메뉴 및 "
                                        "결제 내역을 모두 삭제하시겠습니까?"),
                         dtYesNo)
                   != mrYes) {
            done(mrOk);
            return;
        }
        const bool allowed = dm.CheckLogin(5, gConfig.CbSettle);
        dm.UnCheckLogin();
        if (!allowed) {
            done(mrOk);
            return;
        }
        gbPartSst = false;
        if (F601_Sale && !F601_Sale->ClearAll(true))
            PosDialog(QStringLiteral("전체 삭제중 에러가 발생했습니다. 관리자에게 문의하세요."), dtInfo, 5000);
        if (!dm.DelSales(qint8(pi_flno), qint8(pi_tblno))) {
            PosDialog(QStringLiteral("테이블 내역을 삭제하지 못했습니다. 다시 시도해 주세요."), dtOK);
        } else {
            UpdateLog(QStringLiteral("TF604_POPUPMENU.BTN_DELETEClick==>") + gConfig.CnUserName
                      + QStringLiteral(" 이(가) ") + table + QStringLiteral(" 을 삭제했읍니다."));
        }
        map->LoadTableState();
        dm.pi_joinnb = 0;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF604_POPUPMENU.BTN_DELETEClick Error:") + QString::fromUtf8(e.what()));
    }
    done(mrOk);
}

bool gf_process_popupmenu(TF604_Table& map, TTavroTable& tile)
{
    gbPartSst = false;
    TF604_POPUPMENU popup(&map);
    popup.map = &map;
    popup.pi_flno = tile.TableFN;
    popup.pi_tblno = tile.TableNo;
    popup.pi_tabletype = tile.TableType();
    popup.ps_tablename = tile.TableName();
    popup.pi_joinno = tile.JoinNo;
    popup.FormShow();
    ShowModal(&popup);
    if (DM->ps_kyty == u"item_card" || DM->ps_kyty == u"item_cash")
        map.done(1);
    return false;
}
