#pragma once
// The line picker of a seat move: the source table's stored lines, all
// chosen at first; a touch on a row adds it to or takes it from the choice.
// ShowModal answers mrOk with the chosen lines' ITEM_IDX in
// gsl_ItemCodeList (in the list's order), mrCancel on 취소 or close.
#include <QDialog>
#include <QStringList>

class QTableWidget;
class TTavroImgBtn;
class TTavroTrnBtn;

class TF671_MoveTable : public QDialog {
    Q_OBJECT
public:
    explicit TF671_MoveTable(QWidget* parent = nullptr);
    ~TF671_MoveTable() override;

    qint8 gi_FlNo = 0, gi_TbNo = 0;   // the source table, set by the caller
    QStringList gsl_ItemCodeList;

    QTableWidget* tgd_TableItems;
    TTavroImgBtn* tib_SelectAll;
    TTavroImgBtn* TavroImgBtn2;   // 확  인
    TTavroImgBtn* TavroImgBtn1;   // 취  소
    TTavroTrnBtn* TavroTrnBtn1;   // close

    // The source's lines, all chosen; the caller runs it before each showing.
    void FormShow();

private:
    TTavroImgBtn* Button(const QString& name, const QString& caption, int x);
};

extern TF671_MoveTable* F671_MoveTable;
