#pragma once
// The restore dialog: the backed-up order lines of a table (or of its join)
// and "복구하기", which puts the table's backed-up lines that are not open
// back into its order. ShowModal answers mrCancel after the close button and
// after the restore.
#include "screens/tables/TableLinesDialog.h"

class TF604_TableRestore : public TTableLinesDialog {
    Q_OBJECT
public:
    explicit TF604_TableRestore(QWidget* parent = nullptr);

    qint16 gi_TbType = 0;   // the table's kind, for the order read back

protected:
    QString QuantityText(double qty) const override;
    void ActionClick() override;
};

// The dialog for one table, filled, shown modally and freed.
void ShowTableRestore(QWidget* parent, int floor, int table, int joinNo, int tableType);
