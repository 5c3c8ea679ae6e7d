/*
 * Sets up a bare fixed-size window; the title precedes LogPress, which takes it as its text.
 */
#include "screens/sale/dialogs/u619_ADDPRICE.h"

#include "screens/sale/dialogs/DialogParts.h"

TF619_ADDPRICE::TF619_ADDPRICE(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F619_ADDPRICE"));
    setWindowTitle(QStringLiteral("코스선택"));
    setFixedSize(1024, 768);
    LogPress(this, windowTitle());
}
