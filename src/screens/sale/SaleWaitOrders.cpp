// Waiting orders: the counter parks the bill on one of eight waiting places
// (open orders of floor 101, tables 1 to 8), brings it back or adds the
// current lines to it; the waiting page (717) and its slip.
#include "screens/sale/u601_Sale.h"

#include "config/MyConfig.h"
#include "controls/TavroImgBtn.h"
#include "controls/TavroWaitTable.h"
#include "devices/PrintSpool.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/RowSet.h"
#include "platform/SystemClock.h"
#include "platform/TextHelpers.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "platform/uKV_Common.h"

#include <QLineEdit>
#include <QPainter>
#include <QStackedWidget>

namespace {

constexpr qint8 kWaitFloor = 101;
constexpr int kWaitPage = 7;
// The border colour is also the tile's state: SpreadTableData sets it, and tbl_WaitMouseUp takes a
// tile as occupied only when its border is kTaken.
constexpr TColor kFree = 13684944;      // light grey
constexpr TColor kTaken = 3696623;      // orange
constexpr TColor kTitleInUse = 1746682;
const QString kSlipOn = QStringLiteral("대기 영수증 발행");
const QString kSlipOff = QStringLiteral("대기 영수증 미발행");

QString ErrorText(const std::exception& e) { return QString::fromUtf8(e.what()); }

// The title's icon: a small slip, dark on a free tile, white on a taken one.
QPixmap SlipIcon(const QColor& ink)
{
    QPixmap icon(22, 22);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ink, 1.5));
    p.drawRoundedRect(QRectF(4.5, 2.5, 13, 17), 2, 2);
    for (int y : {7, 11, 15})
        p.drawLine(QPointF(7.5, y), QPointF(14.5, y));
    return icon;
}

// The sale screen's look of a waiting tile: big title and names, white body.
void StyleWaitTile(TTavroWaitTable& tile)
{
    tile.SetTitleHeight(35);
    tile.SetTitleFontSize(18);
    tile.SetNameFontSize(18);
    QFont f = tile.font();
    f.setFamilies({QStringLiteral("돋움체"), QStringLiteral("NanumGothicCoding"), QStringLiteral("NanumGothic")});
    tile.setFont(f);
    tile.SetColorBackground(clWhite);
    tile.SetColorBackUsing(clWhite);
    tile.SetColorBackSelect(clWhite);
    tile.SetColorTitleBack(clWhite);
    tile.SetColorTitleUsing(kTitleInUse);
    tile.SetColorTitleSelect(kTitleInUse);
    tile.SetColorBorder(kFree);
    tile.SetColorNameBox(kFree);
    tile.SetPictureBack(SlipIcon(QColor(64, 64, 64)));
    tile.SetPictureOn(SlipIcon(Qt::white));
}

QStringList WaitSlipLines(int aTblNo, const QDateTime& now, const QString& staff, TVirtualTable& lines,
                          Currency billAmount);

} // namespace

// Finishes the waiting page. The eight tiles must already exist, since they are looked up by
// object name, tbl_Wait1 to tbl_Wait8. The two keys are created here and hold choices that
// tbl_WaitMouseUp reads when a tile is pressed.
void TF601_Sale::BuildWaitPage()
{
    for (int k = 0; k < 8; ++k) {
        auto* tile = findChild<TTavroWaitTable*>(QStringLiteral("tbl_Wait%1").arg(k + 1));
        tile->SetTableName(QStringLiteral(" 대기 - %1").arg(k + 1));
        StyleWaitTile(*tile);
        tile->OnMouseUp = [this](TTouchControl* s, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
            tbl_WaitMouseUp(s);
        };
    }
    tib_CancelWait = CommandButton(tbs_WT, QStringLiteral("tib_CancelWait"), 0, QStringLiteral("대기취소"),
                                   {16, 640, 214, 56}, 0xF0F0F0);
    tib_CancelWait->SetGroupIndex(1917);
    tib_CancelWait->SetAllowAllUp(true);
    tib_ReceiptWait = CommandButton(tbs_WT, QStringLiteral("tib_ReceiptWait"), 0, kSlipOff, {256, 640, 214, 56},
                                    0xF0F0F0);
    tib_ReceiptWait->SetGroupIndex(1918);
    tib_ReceiptWait->SetAllowAllUp(true);
    tib_ReceiptWait->OnMouseUp = [this](TTouchControl*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        // The caption, not the pressed look, holds the choice: with kSlipOff showing, on becomes
        // true, the key goes down and shows kSlipOn. The tile handler compares the same caption
        // before it prints.
        const bool on = tib_ReceiptWait->Caption() != kSlipOn;
        tib_ReceiptWait->SetDown(on);
        tib_ReceiptWait->SetCaption(on ? kSlipOn : kSlipOff);
        UpdateLog(QStringLiteral("F601_Sale:") + tib_ReceiptWait->Caption());
    };
}

TF601_Sale::TRun TF601_Sale::WaitingOrdersCommand(TTouchButton* button)
{
    // The key stays pressed while the page shows: in a group of its own the
    // dispatcher leaves the pages alone, so the next press comes back here.
    const bool open = pgc_SaleMenu->currentIndex() != kWaitPage;
    button->SetGroupIndex(open ? 2007 : 0);
    button->SetDown(open);
    if (!open) {
        pgc_SaleMenu->setCurrentIndex(0);
        return TRun::Done;
    }
    DM->DelSstNotApp();
    edt_CashTTamt->clear();
    edt_RecvAmt->clear();
    // Released at each opening, so a cancel choice left from the last visit cannot turn the next
    // tile press into a deletion.
    tib_CancelWait->SetDown(false);
    // The setting only switches the slip on; without it the key keeps the choice last made.
    if (gConfig.PrWaitSlip) {
        tib_ReceiptWait->SetDown(true);
        tib_ReceiptWait->SetCaption(kSlipOn);
    }
    SpreadTableData();
    pgc_SaleMenu->setCurrentIndex(kWaitPage);
    return TRun::Done;
}

// Acts on the pressed tile in this order: cancel when that key is down, park on a free place,
// bring back an occupied one when the counter has no lines, else merge the counter's lines into
// it. The paths that return early, on a refusal or failure, skip KeepCounterBill and the log line
// at the end.
void TF601_Sale::tbl_WaitMouseUp(TTouchControl* Sender)
{
    auto* tile = static_cast<TTavroWaitTable*>(Sender);
    const qint8 n = qint8(tile->TableNo);
    TVirtualTable& mst = DM->vtb_MST;
    const bool hasLines = DM->vtb_DTL.Active() && !DM->vtb_DTL.IsEmpty();
    if (tib_CancelWait->Down()) {
        if (PosDialog(QStringLiteral("대기중인 내역을 정말로 삭제하시겠습 니까?"), dtYesNo) == mrYes) {
            DM->DelSales(kWaitFloor, n);
            SpreadTableData();
        }
    } else if (tile->ColorBorder() != kTaken) {
        // The current bill's header already names this place although its tile is free, so it is
        // not parked there again; the tiles are read anew.
        if (mst.FieldByName("FL_NO").AsInteger() == kWaitFloor && mst.FieldByName("TBL_NO").AsInteger() == n) {
            PosDialog(QStringLiteral("이미 기록된 내역이 있습니다. 다른 대기 테이블을 이용해주세요."), dtOK, 2000);
            SpreadTableData();
            return;
        }
        if (!hasLines) {
            PosDialog(QStringLiteral("기록할 내역이 없습니다."), dtInfo);
            return;
        }
        // The slip is made from the counter's current lines. The result of PrintWaitRcpt is not
        // looked at, so a printer failure does not keep the bill from being parked.
        if (tib_ReceiptWait->Caption() == kSlipOn)
            PrintWaitRcpt(n);
        // A bill that could not be parked stays on the screen.
        if (!DM->SaveWaitTbl(kWaitFloor, n))
            return;
        tile->SetColorBorder(kTaken);
        UpPushedBtn();
        SpreadTableData();
    } else if (!hasLines) {
        if (!DM->LoadWaitTable(kWaitFloor, n))
            return;
        tile->SetTableState(0);
        UpPushedBtn();
        // The member is looked up only when the bill names one and CheckPing answers true;
        // otherwise the bill comes back without the lookup. CM is tested first because it may be
        // null.
        const QString member = mst.FieldByName("MBR_PK").AsString();
        if (!member.isEmpty() && CM && CM->CheckPing()) {
            DM->FindCustomer(member, 3);
            DM->SelectCustomer(member);
        }
        tde_CustomerInfoChange();
        SpreadTableData();
    } else {
        if (PosDialog(QStringLiteral("판매중인 내역이 있습니다 판매내역을 합치 시겠습니까?"), dtYesNo) != mrYes)
            return;
        // lf_maxno gives the highest ITEM_SEQ already stored at this place, read before the
        // counter's lines are merged in.
        if (!DM->SaveWaitTbl_Unit(kWaitFloor, n, qint8(lf_maxno(kWaitFloor, n))))
            return;
        UpPushedBtn();
        SpreadTableData();
    }
    KeepCounterBill();   // the counter's bill as it is now: parked, brought back or merged
    UpdateLog(QStringLiteral("F601_Sale:") + tile->TableName());
}

// Redraws the eight tiles from the stored orders. Standard exceptions are logged and go no
// further, so a press handler carries on after a failed read.
bool TF601_Sale::SpreadTableData()
{
    try {
        for (TTavroWaitTable* tile : tbl_Wait) {
            if (!tile)
                continue;
            // Every tile is reset first because the query returns occupied places only; without
            // this, a place just emptied would keep its old name, amount and colour.
            tile->SetTableCustName(QString());
            tile->SetItemName(QString());
            tile->SetBillAmount(Currency());
            tile->SetEnterTime(QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
            tile->SetColorBorder(kFree);
        }
        const TRowSet orders = DM->LocalQuery(
            QStringLiteral("SELECT TBL_NO, MBR_NM, BILL_AMT, SALE_SDT FROM TBLMST WHERE FL_NO = :A_FL "
                           "AND TBL_NO BETWEEN 1 AND 8"),
            {Param(QStringLiteral("A_FL"), int(kWaitFloor))});
        TRowSet walk = orders;
        for (walk.First(); !walk.Eof(); walk.Next()) {
            // The query limits TBL_NO to 1 to 8, so table - 1 stays within 0 to 7: table 3 fills
            // tbl_Wait[2].
            const int table = walk.FieldByName(QStringLiteral("TBL_NO")).AsInteger();
            TTavroWaitTable* tile = tbl_Wait[size_t(table - 1)];
            if (!tile)
                continue;
            tile->SetTableCustName(walk.FieldByName(QStringLiteral("MBR_NM")).AsString());
            tile->SetBillAmount(walk.FieldByName(QStringLiteral("BILL_AMT")).AsCurrency());
            tile->SetEnterTime(walk.FieldByName(QStringLiteral("SALE_SDT")).AsDateTime());
            tile->SetColorBorder(kTaken);
            // The first line by ITEM_IDX stands for the whole order: its name is trimmed with a
            // limit of 12 and followed by " 외" (and others). An order without lines gets an empty
            // name.
            const TRowSet first = DM->LocalQuery(
                QStringLiteral("SELECT ITEM_NAME FROM TBLDTL WHERE FL_NO = :A_FL AND TBL_NO = :A_TBL ORDER BY ITEM_IDX"),
                {Param(QStringLiteral("A_FL"), int(kWaitFloor)), Param(QStringLiteral("A_TBL"), table)});
            tile->SetItemName(first.IsEmpty()
                                  ? QString()
                                  : TrimStr(first.FieldByName(QStringLiteral("ITEM_NAME")).AsString(), 12)
                                        + QStringLiteral(" 외"));
        }
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF601_Sale.SpreadTableData Error:") + ErrorText(e));
    }
    return false;
}

namespace {

// Lays the slip out 42 columns wide. An item row is name, blank, quantity, blank, amount: 25 + 1 +
// 5 + 1 + 10 = 42, so widening one column means narrowing another.
QStringList WaitSlipLines(int aTblNo, const QDateTime& now, const QString& staff, TVirtualTable& lines,
                          Currency billAmount)
{
    const QString rule = QString(42, u'=');
    const QString thin = QString(42, u'-');
    QStringList out{strPadC(QStringLiteral("*** 대기 영수증 ***"), 42), QStringLiteral(" "),
                    QStringLiteral("    테  이  블  : %1").arg(aTblNo),
                    QStringLiteral("    기 록 시 각 : ") + now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                    QStringLiteral("    담  당  자  : ") + staff, rule,
                    QStringLiteral("      메 뉴 명             수량       금액"), thin};
    // Record numbers start at 1, hence the loop up to and including RecordCount. The quantity is
    // cut to a whole number: 2.5 prints as 2.
    for (int n = 1; n <= lines.RecordCount(); ++n) {
        const TRecordView line = lines.RecordView(n);
        out << strPadR(line.AsString(QStringLiteral("ITEM_NAME")), 25) + u' '
                   + strPadL(IntCmStr(Currency(qint64(line.AsFloat(QStringLiteral("ITEM_QTY"))))), 5) + u' '
                   + strPadL(IntCmStr(line.AsCurrency(QStringLiteral("TTAMT"))), 10);
    }
    out << thin << QStringLiteral("합계금액                      ") + strPadL(IntCmStr(billAmount), 12) << rule
        << QStringLiteral("**        감   사   합  니  다.         **");
    return out;
}

} // namespace

// Prints the counter's lines as they stand. False means that there were no lines or that an error
// occurred; a missing printer thread is thrown and caught here, so it ends in the log and not at
// the caller.
bool TF601_Sale::PrintWaitRcpt(int aTblNo)
{
    try {
        TVirtualTable& lines = DM->vtb_DTL;
        if (!lines.Active() || lines.IsEmpty())
            return false;
        if (!gReceiptThread)
            throw std::runtime_error("no receipt printer");
        gReceiptThread->Count = gConfig.PcWaitSlip;
        gReceiptThread->StoreCaches(WaitSlipLines(aTblNo, Clock().now(), gConfig.CnUserName, lines,
                                                  DM->vtb_MST.FieldByName("BILL_AMT").AsCurrency()));
        gReceiptThread->Start();
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF601_Sale.PrintWaitRcpt Error:") + ErrorText(e));
        return false;
    }
}

// Finds the highest ITEM_SEQ at a place. MAX over no rows still yields one row holding NULL, so
// the null test is what turns an empty place into 0; lines numbered 1 to 3 give 3.
int TF601_Sale::lf_maxno(int aFlNo, int aTblNo)
{
    const TRowSet rows = DM->LocalQuery(
        QStringLiteral("SELECT MAX(ITEM_SEQ) AS MAXNO FROM TBLDTL WHERE FL_NO = :A_FL AND TBL_NO = :A_TBL"),
        {Param(QStringLiteral("A_FL"), aFlNo), Param(QStringLiteral("A_TBL"), aTblNo)});
    return rows.IsEmpty() || rows.FieldByName(QStringLiteral("MAXNO")).IsNull()
             ? 0
             : rows.FieldByName(QStringLiteral("MAXNO")).AsInteger();
}
