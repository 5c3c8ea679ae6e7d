#include "screens/tables/u622_TblSettInfo.h"

#include "config/MyConfig.h"
#include "controls/TavroImgBtn.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/RowSet.h"
#include "platform/TextHelpers.h"
#include "records/RowStore.h"
#include "screens/sale/dialogs/DialogParts.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"

#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

#include <algorithm>
#include <exception>

namespace {

QLabel* Figure(QWidget* parent, const QString& caption, const QString& name, int x)
{
    auto* title = new QLabel(caption, parent);
    title->setGeometry(x, 56, 80, 30);
    auto* value = new QLabel(parent);
    value->setObjectName(name);
    value->setGeometry(x + 80, 56, 130, 30);
    return value;
}

TTavroImgBtn* PageButton(QWidget* parent, const QString& name, const QString& caption, int tag, int y)
{
    auto* button = new TTavroImgBtn(parent);
    button->setObjectName(name);
    const TFacePictures faces = DialogFaces(QSize(53, 200), TColor(0x8A5A2E));
    button->SetPictureOver(faces.over);
    button->SetPictureDown(faces.down);
    button->SetCaption(caption);
    button->SetFontColor(clWhite);
    button->move(905, y);
    button->Tag = tag;
    return button;
}

} // namespace

TF622_TblSettInfo::TF622_TblSettInfo(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F622_TblSettInfo"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("테이블 계산내역"));
    setFixedSize(970, 560);
    MakeDialogBack(this);
    MakeDialogTitle(this, QStringLiteral("lb_Title"), QStringLiteral("테이블 계산내역"), {20, 10, 300, 32});
    TavroTrnBtn1 = MakeCloseButton(this, QStringLiteral("TavroTrnBtn1"), -1, 922, 10);
    TavroTrnBtn1->OnClick = [this](TTouchControl*) {
        LogPress(this, QStringLiteral("닫기"));
        done(mrCancel);
    };
    lb_Order = Figure(this, QStringLiteral("총주문"), QStringLiteral("lb_Order"), 20);
    lb_PerTable = Figure(this, QStringLiteral("테이블단가"), QStringLiteral("lb_PerTable"), 240);
    lb_Guests = Figure(this, QStringLiteral("총고객수"), QStringLiteral("lb_Guests"), 460);
    lb_PerGuest = Figure(this, QStringLiteral("객단가"), QStringLiteral("lb_PerGuest"), 680);
    grid = new QTableWidget(0, 7, this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setGeometry(10, 96, 885, 454);
    grid->setHorizontalHeaderLabels({QStringLiteral("결제 시간"), QStringLiteral("테이블 번호"),
                                     QStringLiteral("고객명"), QStringLiteral("식사 시간"),
                                     QStringLiteral("결제 금액"), QStringLiteral("결제 형태"),
                                     QStringLiteral("담당자")});
    int column = 0;
    for (const int width : {110, 130, 130, 130, 130, 130, 120})
        grid->setColumnWidth(column++, width);
    grid->verticalHeader()->hide();
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    btn_Up = PageButton(this, QStringLiteral("btn_Up"), QStringLiteral("▲"), 706, 96);
    btn_Up->OnClick = [this](TTouchControl*) { Page(-19); };
    btn_Down = PageButton(this, QStringLiteral("btn_Down"), QStringLiteral("▼"), 707, 350);
    btn_Down->OnClick = [this](TTouchControl*) { Page(19); };
}

void TF622_TblSettInfo::FormShow()
{
    for (QLabel* figure : {lb_Order, lb_PerTable, lb_Guests, lb_PerGuest})
        figure->setText(QStringLiteral("0"));
    grid->setRowCount(0);
    try {
        // The business day's bills: after midnight the day goes on.
        TRowSet bills = RowStoreCall(
            *DM, QStringLiteral("GP_SELECT_F4100_TblSettInfoList"),
            {Param(QStringLiteral("@COMPCODE"), gConfig.CompanyCode),
             Param(QStringLiteral("@STORECODE"), gConfig.StoreCode),
             Param(QStringLiteral("@DATE"), gConfig.StartDate.toString(QStringLiteral("yyyyMMdd"))),
             Param(QStringLiteral("@PosID"), gConfig.PosID)});
        TRowSet names = DM->LocalQuery(QStringLiteral("SELECT FL_NO, TBL_NO, TNAME FROM TBLCNF"), {});
        QHash<int, QString> tableNames;   // 0-based floor * 64 + table
        for (names.First(); !names.Eof(); names.Next())
            tableNames.insert(names.FieldByName(QStringLiteral("FL_NO")).AsInteger() * 64
                                  + names.FieldByName(QStringLiteral("TBL_NO")).AsInteger(),
                              names.FieldByName(QStringLiteral("TNAME")).AsString());
        TSettledBillFigures figures;
        QList<QStringList> rows;
        for (bills.First(); !bills.Eof(); bills.Next()) {
            auto text = [&bills](const char* column) { return bills.FieldByName(QLatin1String(column)).AsString(); };
            const Currency amount = bills.FieldByName(QStringLiteral("SHAMT")).AsCurrency();
            if (!figures.Add(amount, bills.FieldByName(QStringLiteral("cntsum")).AsInteger()))
                continue;
            const int floor = bills.FieldByName(QStringLiteral("shflr")).AsInteger();
            const int table = bills.FieldByName(QStringLiteral("shtanb")).AsInteger();
            rows << QStringList{text("shtime"),
                                tableNames.value((floor - 1) * 64 + table - 1),
                                text("adnb_name"),
                                text("SHentt"),
                                IntCmStr(amount),
                                text("cdname"),
                                text("sskusr_name")};
            lb_Order->setText(figures.OrderText());
            lb_PerTable->setText(figures.PerBillText());
            lb_Guests->setText(figures.GuestText());
            lb_PerGuest->setText(figures.PerGuestText());
        }
        std::stable_sort(rows.begin(), rows.end(),
                         [](const QStringList& a, const QStringList& b) { return a[0] < b[0]; });
        for (const QStringList& texts : rows) {
            const int r = grid->rowCount();
            grid->insertRow(r);
            for (int c = 0; c < texts.size(); ++c) {
                auto* item = new QTableWidgetItem(texts[c]);
                if (c == 4)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                grid->setItem(r, c, item);
            }
        }
        if (grid->rowCount() > 0)
            grid->setCurrentCell(0, 0);
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF622_TblSettInfo.FormShow Error:") + QString::fromUtf8(e.what()));
        PosDialog(QStringLiteral("테이블 계산내역을 읽지 못했습니다."), dtOK);
    }
}

void TF622_TblSettInfo::Page(int rows)
{
    LogPress(this, rows < 0 ? btn_Up->Caption() : btn_Down->Caption());
    grid->setFocus();
    if (grid->rowCount() == 0)
        return;
    grid->setCurrentCell(std::clamp(std::max(grid->currentRow(), 0) + rows, 0, grid->rowCount() - 1), 0);
}
