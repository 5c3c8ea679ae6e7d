#include "screens/tables/u618_TblOrdList.h"

#include "controls/TileTexts.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/RowSet.h"
#include "platform/SystemClock.h"
#include "platform/TextHelpers.h"
#include "screens/sale/dialogs/DialogParts.h"
#include "shell/ModalResult.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

#include <exception>

namespace {

// The cooking option's short name (else its name) of the common codes "59".
QString CookOption(TDM& dm, const QString& code)
{
    TVirtualTable& codes = dm.vtb_CMCD;
    if (code.isEmpty() || !codes.Active())
        return {};
    for (int n = 1; n <= codes.RecordCount(); ++n) {
        const TRecordView row = codes.RecordView(n);
        if (row.AsString(QStringLiteral("CDGUCD")) == u"59" && row.AsString(QStringLiteral("CDSSCD")) == code) {
            const QString shortName = row.AsString(QStringLiteral("CDSNAM"));
            return TrimStr(shortName.isEmpty() ? row.AsString(QStringLiteral("CDNAME")) : shortName, 8);
        }
    }
    return {};
}

} // namespace

QList<TOrderListLine> TableOrderLines(TDM& dm, int floor, int table, int joinNo, const QDateTime& now)
{
    const QString which = joinNo == 0 ? QStringLiteral("M.FL_NO = :A_FL AND M.TBL_NO = :A_TB")
                                      : QStringLiteral("M.JOIN_NB = :A_JOIN");
    TProcParams params;
    if (joinNo == 0)
        params = {Param(QStringLiteral("A_FL"), floor), Param(QStringLiteral("A_TB"), table)};
    else
        params = {Param(QStringLiteral("A_JOIN"), joinNo)};
    TRowSet rows = dm.LocalQuery(
        QStringLiteral("SELECT D.FL_NO, D.TBL_NO, D.ORD_DT, D.ITEM_QTY, D.TTAMT, D.ITEM_NAME, D.COOKTYPE, D.CASHER, "
                       "C.TNAME, S.ABNAME FROM TBLDTL D JOIN TBLMST M ON M.FL_NO = D.FL_NO AND M.TBL_NO = D.TBL_NO "
                       "LEFT JOIN TBLCNF C ON C.FL_NO = D.FL_NO - 1 AND C.TBL_NO = D.TBL_NO - 1 "
                       "LEFT JOIN F0050 S ON S.UIADNB = D.CASHER WHERE ")
            + which + QStringLiteral(" ORDER BY D.FL_NO, D.TBL_NO, D.ITEM_SEQ"),
        params);
    QList<TOrderListLine> lines;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        auto field = [&rows](const char* column) { return rows.FieldByName(QLatin1String(column)); };
        TOrderListLine line;
        line.seq = int(lines.size()) + 1;
        line.tableName = field("TNAME").AsString();
        line.time = OrderTimeText(field("ORD_DT").AsDateTime(), now);
        line.name = field("ITEM_NAME").AsString();
        line.qty = field("ITEM_QTY").AsFloat();
        line.amount = field("TTAMT").AsCurrency();
        line.cookOption = CookOption(dm, field("COOKTYPE").AsString());
        line.orderedBy = field("CASHER").AsString().isEmpty() ? QString() : field("ABNAME").AsString();
        lines << line;
    }
    return lines;
}

TF618_TblOrdList::TF618_TblOrdList(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F618_TblOrdList"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(853, 441);
    MakeDialogBack(this);
    MakeDialogTitle(this, QStringLiteral("lb_Title"), QStringLiteral("테이블주문내역"), {20, 10, 300, 32});
    TavroTrnBtn1 = MakeCloseButton(this, QStringLiteral("TavroTrnBtn1"), -1, 805, 10);
    TavroTrnBtn1->OnClick = [this](TTouchControl*) {
        LogPress(this, QStringLiteral("닫기"));
        done(mrCancel);
    };
    auto* caption = new QLabel(QStringLiteral("총결제금액:"), this);
    caption->setGeometry(360, 14, 100, 28);
    lb_Total = new QLabel(this);
    lb_Total->setObjectName(QStringLiteral("lb_Total"));
    lb_Total->setGeometry(460, 14, 150, 28);
    grid = new QTableWidget(0, 8, this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setGeometry(10, 56, 833, 375);
    grid->setHorizontalHeaderLabels({QStringLiteral("No"), QStringLiteral("테이블명"), QStringLiteral("주문시간"),
                                     QStringLiteral("품    명"), QStringLiteral("수량"), QStringLiteral("금 액"),
                                     QStringLiteral("조리옵션"), QStringLiteral("주문자")});
    int column = 0;
    for (const int width : {30, 131, 132, 200, 42, 90, 90, 81})
        grid->setColumnWidth(column++, width);
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
}

void TF618_TblOrdList::FormShow()
{
    grid->setRowCount(0);
    lb_Total->clear();
    try {
        Currency total;
        for (const TOrderListLine& line : TableOrderLines(*DM, gi_FlNo, gi_TbNo, gi_joinnb, Clock().now())) {
            const int r = grid->rowCount();
            grid->insertRow(r);
            const QStringList texts{QString::number(line.seq), line.tableName, line.time, line.name,
                                    QString::number(line.qty), IntCmStr(line.amount), line.cookOption,
                                    line.orderedBy};
            for (int c = 0; c < texts.size(); ++c)
                grid->setItem(r, c, new QTableWidgetItem(texts[c]));
            total += line.amount;
        }
        lb_Total->setText(IntCmStr(total));
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF618_TblOrdList.FormShow Error:") + QString::fromUtf8(e.what()));
    }
}
