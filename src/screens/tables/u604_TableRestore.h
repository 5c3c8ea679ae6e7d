#pragma once
// The restore dialog: the backed-up order lines of a table (or of its join)
// and "복구하기", which copies the table's backed-up lines back into its
// open order. ShowModal answers mrCancel after the close button and after
// the restore.
#include "screens/tables/TableLinesDialog.h"

class TDM;

// Copies every backed-up line of the table (floor, table) into TBLDTL as it
// stands, all or nothing; only this table, also when it is joined. False,
// logged as "TF604_TableRestore 복구 Error:", when nothing was copied.
bool RestoreTableLines(TDM& dm, int floor, int table);

class TF604_TableRestore : public TTableLinesDialog {
    Q_OBJECT
public:
    explicit TF604_TableRestore(QWidget* parent = nullptr);

protected:
    QString QuantityText(double qty) const override;
    void ActionClick() override;
};
