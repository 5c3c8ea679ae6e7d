#include "screens/tables/u671_MoveTable.h"

#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/RowSet.h"
#include "platform/TextHelpers.h"
#include "screens/sale/dialogs/DialogParts.h"
#include "platform/ModalResult.h"

#include <QHeaderView>
#include <QTableWidget>

#include <exception>

TF671_MoveTable* F671_MoveTable = nullptr;

TF671_MoveTable::TF671_MoveTable(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F671_MoveTable"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(553, 515);
    MakeDialogBack(this);
    MakeDialogTitle(this, QStringLiteral("lb_Title"), QStringLiteral("테이블 내역선택"), {20, 12, 300, 32});
    TavroTrnBtn1 = MakeCloseButton(this, QStringLiteral("TavroTrnBtn1"), -1, 505, 10);
    TavroTrnBtn1->OnClick = [this](TTouchControl*) {
        LogPress(this, QStringLiteral("닫기"));
        done(mrCancel);
    };

    tgd_TableItems = new QTableWidget(0, 5, this);
    tgd_TableItems->setObjectName(QStringLiteral("tgd_TableItems"));
    tgd_TableItems->setGeometry(20, 56, 513, 370);
    tgd_TableItems->setHorizontalHeaderLabels(
        {QStringLiteral("No"), QStringLiteral("품    명"), QStringLiteral("수량"), QStringLiteral("합 계"), QString()});
    tgd_TableItems->setColumnWidth(0, 27);
    tgd_TableItems->setColumnWidth(1, 279);
    tgd_TableItems->setColumnWidth(2, 55);
    tgd_TableItems->setColumnWidth(3, 107);
    tgd_TableItems->setColumnHidden(4, true);   // ITEM_IDX
    tgd_TableItems->verticalHeader()->hide();
    tgd_TableItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tgd_TableItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A touch adds a row to the choice or takes it out.
    tgd_TableItems->setSelectionMode(QAbstractItemView::MultiSelection);

    tib_SelectAll = Button(QStringLiteral("tib_SelectAll"), QStringLiteral("선택해제"), 20);
    tib_SelectAll->OnClick = [this](TTouchControl*) {
        LogPress(this, tib_SelectAll->Caption());
        if (tgd_TableItems->selectionModel()->hasSelection()) {
            tgd_TableItems->clearSelection();
            tib_SelectAll->SetCaption(QStringLiteral("전체선택"));
        } else {
            tgd_TableItems->selectAll();
            tib_SelectAll->SetCaption(QStringLiteral("선택해제"));
        }
    };
    TavroImgBtn2 = Button(QStringLiteral("TavroImgBtn2"), QStringLiteral("확  인"), 250);
    TavroImgBtn2->OnClick = [this](TTouchControl*) {
        LogPress(this, TavroImgBtn2->Caption());
        gsl_ItemCodeList.clear();
        for (int r = 0; r < tgd_TableItems->rowCount(); ++r)
            if (tgd_TableItems->item(r, 0)->isSelected())
                gsl_ItemCodeList << tgd_TableItems->item(r, 4)->text();
        done(mrOk);
    };
    TavroImgBtn1 = Button(QStringLiteral("TavroImgBtn1"), QStringLiteral("취  소"), 390);
    TavroImgBtn1->OnClick = [this](TTouchControl*) {
        LogPress(this, TavroImgBtn1->Caption());
        done(mrCancel);
    };
}

TF671_MoveTable::~TF671_MoveTable()
{
    if (F671_MoveTable == this)
        F671_MoveTable = nullptr;
}

TTavroImgBtn* TF671_MoveTable::Button(const QString& name, const QString& caption, int x)
{
    auto* button = new TTavroImgBtn(this);
    button->setObjectName(name);
    const TFacePictures faces = DialogFaces(QSize(130, 60), TColor(0x8A5A2E));
    button->SetPictureOver(faces.over);
    button->SetPictureDown(faces.down);
    button->SetCaption(caption);
    button->SetFontColor(clWhite);
    button->move(x, 440);
    return button;
}

void TF671_MoveTable::FormShow()
{
    gsl_ItemCodeList.clear();
    tgd_TableItems->setRowCount(0);
    try {
        TRowSet lines = DM->LocalQuery(
            QStringLiteral("SELECT ITEM_IDX, ITEM_SEQ, ITEM_NAME, ITEM_QTY, TTAMT FROM TBLDTL "
                           "WHERE FL_NO = :A_FL AND TBL_NO = :A_TB ORDER BY ITEM_SEQ, ITEM_IDX"),
            {Param(QStringLiteral("A_FL"), int(gi_FlNo)), Param(QStringLiteral("A_TB"), int(gi_TbNo))});
        for (lines.First(); !lines.Eof(); lines.Next()) {
            const int r = tgd_TableItems->rowCount();
            tgd_TableItems->insertRow(r);
            auto field = [&lines](const char* column) { return lines.FieldByName(QLatin1String(column)); };
            const QStringList texts{field("ITEM_SEQ").AsString(), field("ITEM_NAME").AsString(),
                                    QString::number(field("ITEM_QTY").AsFloat()),
                                    IntCmStr(field("TTAMT").AsCurrency()), field("ITEM_IDX").AsString()};
            for (int c = 0; c < texts.size(); ++c)
                tgd_TableItems->setItem(r, c, new QTableWidgetItem(texts[c]));
        }
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF671_MoveTable.FormShow Error:") + QString::fromUtf8(e.what()));
    }
    tgd_TableItems->selectAll();
    tib_SelectAll->SetCaption(QStringLiteral("선택해제"));
}
