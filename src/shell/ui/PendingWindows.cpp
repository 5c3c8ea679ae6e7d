#include "shell/ui/PendingWindows.h"

#include <QLabel>
#include <QLineEdit>

TF603_SubMonitor* F603_SubMonitor = nullptr;

PendingWindow::PendingWindow(QWidget* parent) : QDialog(parent)
{
    resize(1024, 768);
}

namespace {

QLineEdit* Field(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(QStringLiteral("0"), parent);
    edit->setObjectName(QLatin1String(name));
    edit->hide();
    return edit;
}

}  // namespace

TF602_GIFTCARDDELIVERY::TF602_GIFTCARDDELIVERY(QWidget* parent) : PendingWindow(parent), lb_name(new QLabel(this)) {}

TF607_POINTCARD::TF607_POINTCARD(QWidget* parent)
    : PendingWindow(parent), edt_Amount(Field(this, "edt_Amount")), edt_Balance(Field(this, "edt_Balance"))
{
}

TF407_fiflmisu::TF407_fiflmisu(QWidget* parent)
    : PendingWindow(parent),
      edt_billamt(Field(this, "edt_billamt")),
      edt_receamt(Field(this, "edt_receamt")),
      edt_Receamt1(Field(this, "edt_Receamt1")),
      edt_misuamt(Field(this, "edt_misuamt")),
      edt_pryAmt(Field(this, "edt_pryAmt")),
      edt_Change(Field(this, "edt_Change")),
      edt_Prepay_EX(Field(this, "edt_Prepay_EX")),
      edt_Prepay(Field(this, "edt_Prepay")),
      edt_Stock(Field(this, "edt_Stock")),
      edt_StockIn(Field(this, "edt_StockIn")),
      lb_cusNm(new QLabel(this))
{
}
