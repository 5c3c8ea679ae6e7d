#include "shell/ui/PendingWindows.h"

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

TF607_POINTCARD::TF607_POINTCARD(QWidget* parent)
    : PendingWindow(parent), edt_Amount(Field(this, "edt_Amount")), edt_Balance(Field(this, "edt_Balance"))
{
}
