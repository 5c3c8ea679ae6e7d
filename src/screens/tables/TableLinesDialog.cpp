/*
 * Reads order lines with one joined query and shows them in a dialog with a total. The caller sets
 * gi_FlNo, gi_TbNo and gi_joinnb, then runs FormShow, which gets the lines from TableOrderLines
 * and writes them into the grid. The line source given at construction decides which pair of
 * tables is read. A derived class supplies the quantity format and the action button's work. The
 * grid has no scroll bars, so the two arrow buttons move the current row through Page.
 */
#include "screens/tables/TableLinesDialog.h"

#include "controls/TileTexts.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/RowSet.h"
#include "platform/SystemClock.h"
#include "platform/TextHelpers.h"
#include "screens/sale/dialogs/DialogParts.h"
#include "platform/ModalResult.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

#include <algorithm>
#include <exception>

namespace {

// The cooking option's short name (else its name) of the common codes "59".
QString CookOption(TDM& dm, const QString& code)
{
    TVirtualTable& codes = dm.vtb_CMCD;
    // Without loaded codes the option is left blank, and the order line itself is still listed.
    if (code.isEmpty() || !codes.Active())
        return {};
    // Records are counted from 1, so the last one is RecordCount() itself. The first match wins.
    for (int n = 1; n <= codes.RecordCount(); ++n) {
        const TRecordView row = codes.RecordView(n);
        if (row.AsString(QStringLiteral("CDGUCD")) == u"59" && row.AsString(QStringLiteral("CDSSCD")) == code) {
            const QString shortName = row.AsString(QStringLiteral("CDSNAM"));
            return TrimStr(shortName.isEmpty() ? row.AsString(QStringLiteral("CDNAME")) : shortName, 8);
        }
    }
    return {};
}

// The face pictures are drawn at the size of place, while the button itself is only moved to its
// top left corner. The parent owns the button.
TTavroImgBtn* ListButton(QWidget* parent, const QString& name, const QString& caption, int tag, const QRect& place)
{
    auto* button = new TTavroImgBtn(parent);
    button->setObjectName(name);
    const TFacePictures faces = DialogFaces(place.size(), TColor(0x8A5A2E));
    button->SetPictureOver(faces.over);
    button->SetPictureDown(faces.down);
    button->SetCaption(caption);
    button->SetFontColor(clWhite);
    button->move(place.topLeft());
    button->Tag = tag;
    return button;
}

} // namespace

QList<TOrderListLine> TableOrderLines(TDM& dm, int floor, int table, int joinNo, const QDateTime& now,
                                      TLineSource source)
{
    const bool backup = source == TLineSource::Backup;
    const QString lineTable = backup ? QStringLiteral("TBLDTL_BACKUP") : QStringLiteral("TBLDTL");
    const QString headerTable = backup ? QStringLiteral("TBLMST_BACKUP") : QStringLiteral("TBLMST");
    // The condition and the parameters below are chosen by the same test of joinNo, because the
    // names bound must be those in the text. With a join number, floor and table are ignored.
    const QString which = joinNo == 0 ? QStringLiteral("M.FL_NO = :A_FL AND M.TBL_NO = :A_TB")
                                      : QStringLiteral("M.JOIN_NB = :A_JOIN");
    TProcParams params;
    if (joinNo == 0)
        params = {Param(QStringLiteral("A_FL"), floor), Param(QStringLiteral("A_TB"), table)};
    else
        params = {Param(QStringLiteral("A_JOIN"), joinNo)};
    // TBLCNF counts floors and tables from 0 and the order tables from 1, hence the - 1: floor 1,
    // table 3 finds its name at FL_NO 0, TBL_NO 2. The left joins keep a line whose table has no
    // layout row or whose CASHER has no F0050 row; the inner join drops lines without a header
    // row.
    TRowSet rows = dm.LocalQuery(
        QStringLiteral("SELECT D.FL_NO, D.TBL_NO, D.ORD_DT, D.ITEM_QTY, D.TTAMT, D.ITEM_NAME, D.COOKTYPE, D.CASHER, "
                       "C.TNAME, S.ABNAME FROM %1 D JOIN %2 M ON M.FL_NO = D.FL_NO AND M.TBL_NO = D.TBL_NO "
                       "LEFT JOIN TBLCNF C ON C.FL_NO = D.FL_NO - 1 AND C.TBL_NO = D.TBL_NO - 1 "
                       "LEFT JOIN F0050 S ON S.UIADNB = D.CASHER WHERE ")
                .arg(lineTable, headerTable)
            + which + QStringLiteral(" ORDER BY D.FL_NO, D.TBL_NO, D.ITEM_SEQ"),
        params);
    QList<TOrderListLine> lines;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        auto field = [&rows](const char* column) { return rows.FieldByName(QLatin1String(column)); };
        TOrderListLine line;
        // Numbers the whole list from 1 across all tables of a join; it is not ITEM_SEQ, which
        // only sorts.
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

// Builds the fixed window once and reads no data; the grid stays empty until FormShow runs. The
// child widgets belong to the dialog through their parent.
TTableLinesDialog::TTableLinesDialog(QWidget* parent, TLineSource source, const QString& action)
    : QDialog(parent), source_(source)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("테이블 주문내역"));
    setFixedSize(853, 441);
    MakeDialogBack(this);
    MakeDialogTitle(this, QStringLiteral("lb_Title"), QStringLiteral("테이블주문내역"), {20, 10, 300, 32});
    TavroTrnBtn1 = MakeCloseButton(this, QStringLiteral("TavroTrnBtn1"), -1, 805, 10);
    TavroTrnBtn1->OnClick = [this](TTouchControl*) {
        LogPress(this, QStringLiteral("닫기"));
        done(mrCancel);
    };
    auto* caption = new QLabel(QStringLiteral("총결제금액:"), this);
    caption->setGeometry(340, 14, 100, 28);
    lb_Total = new QLabel(this);
    lb_Total->setObjectName(QStringLiteral("lb_Total"));
    lb_Total->setGeometry(440, 14, 150, 28);
    lb_Total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    btn_Action = ListButton(this, QStringLiteral("btn_Action"), action, 0, {640, 8, 140, 40});
    // ActionClick is pure virtual here, so it is called from the click handler, when the derived
    // object is complete, and not from this constructor.
    btn_Action->OnClick = [this](TTouchControl*) { ActionClick(); };
    grid = new QTableWidget(0, 8, this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setGeometry(10, 56, 770, 375);
    // The order of these headings must match the order of the texts that FormShow puts in each
    // row.
    grid->setHorizontalHeaderLabels({QStringLiteral("No"), QStringLiteral("테이블명"), QStringLiteral("주문시간"),
                                     QStringLiteral("품    명"), QStringLiteral("수량"), QStringLiteral("금 액"),
                                     QStringLiteral("조리옵션"), QStringLiteral("주문자")});
    int column = 0;
    for (const int width : {30, 131, 132, 200, 42, 90, 90, 81})
        grid->setColumnWidth(column++, width);
    grid->verticalHeader()->hide();
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The two arrow buttons span the grid's height: 56 to 236 and 251 to 431, where the grid also
    // ends.
    btn_Up = ListButton(this, QStringLiteral("btn_Up"), QStringLiteral("▲"), 706, {790, 56, 53, 180});
    btn_Up->OnClick = [this](TTouchControl*) { Page(-10); };
    btn_Down = ListButton(this, QStringLiteral("btn_Down"), QStringLiteral("▼"), 707, {790, 251, 53, 180});
    btn_Down->OnClick = [this](TTouchControl*) { Page(10); };
}

void TTableLinesDialog::FormShow()
{
    // Cleared before the query, so a failed read cannot leave the previous table's lines or total
    // on show.
    grid->setRowCount(0);
    lb_Total->clear();
    try {
        Currency total;
        // The full list is read before the first row is inserted, so a database failure leaves the
        // grid empty.
        for (const TOrderListLine& line :
             TableOrderLines(*DM, gi_FlNo, gi_TbNo, gi_joinnb, Clock().now(), source_)) {
            const int r = grid->rowCount();
            grid->insertRow(r);
            const QStringList texts{QString::number(line.seq), line.tableName, line.time, line.name,
                                    QuantityText(line.qty), IntCmStr(line.amount), line.cookOption,
                                    line.orderedBy};
            for (int c = 0; c < texts.size(); ++c) {
                auto* item = new QTableWidgetItem(texts[c]);
                // Number, quantity and amount are right-aligned.
                if (c == 0 || c == 4 || c == 5)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                grid->setItem(r, c, item);
            }
            total += line.amount;
        }
        // Starts on the first line, so that the first press of an arrow counts from there.
        if (grid->rowCount() > 0)
            grid->setCurrentCell(0, 0);
        // Written only after the last row, so an exception on the way leaves the label blank,
        // while an empty list still gets a total.
        lb_Total->setText(IntCmStr(total));
    } catch (const std::exception& e) {
        // metaObject() is virtual, so the log can name the derived dialog's class.
        UpdateLog(QString::fromLatin1(metaObject()->className()) + QStringLiteral(".FormShow Error:")
                  + QString::fromUtf8(e.what()));
    }
}

void TTableLinesDialog::Page(int rows)
{
    LogPress(this, rows < 0 ? btn_Up->Caption() : btn_Down->Caption());
    grid->setFocus();
    // With no rows the upper bound below would be -1, under the lower bound 0, which std::clamp
    // does not allow.
    if (grid->rowCount() == 0)
        return;
    // A current row of -1, meaning none, counts as 0. With 25 rows, paging down goes 0, 10, 20,
    // 24, and paging up from row 4 stops at 0. Making the cell current also scrolls it into view.
    const int row = std::clamp(std::max(grid->currentRow(), 0) + rows, 0, grid->rowCount() - 1);
    grid->setCurrentCell(row, 0);
}
