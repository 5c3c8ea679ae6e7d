#include "shell/ui/u201_Main.h"

#include "config/MyConfig.h"
#include "shell/Log.h"
#include "shell/uKV_Common.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

TF201_Main* F201_Main = nullptr;

TF201_Main::TF201_Main(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("F201_Main"));
    setWindowTitle(QStringLiteral("Kelvane POS"));
    resize(1024, 768);
    setStyleSheet(QStringLiteral("TF201_Main { background: #16213a; } QLabel { color: white; }"));

    lb_Title = new QLabel(QStringLiteral("Kelvane POS"), this);
    lb_Title->setObjectName(QStringLiteral("lb_Title"));
    lb_Title->setGeometry(0, 260, 1024, 80);
    lb_Title->setAlignment(Qt::AlignCenter);
    lb_Title->setStyleSheet(QStringLiteral("font-size: 48px; font-weight: bold;"));

    lb_State = new QLabel(this);
    lb_State->setObjectName(QStringLiteral("lb_State"));
    lb_State->setGeometry(0, 350, 1024, 40);
    lb_State->setAlignment(Qt::AlignCenter);
    lb_State->setStyleSheet(QStringLiteral("font-size: 18px; color: #b8c7e0;"));
    lb_State->setText(gConfig.CnChkSerIn ? QStringLiteral("본사 연결됨") : QStringLiteral("로컬 작업 중"));

    auto* exit = new QPushButton(QStringLiteral("종료"), this);
    exit->setObjectName(QStringLiteral("btn_Exit"));
    exit->setGeometry(862, 688, 140, 60);
    exit->setStyleSheet(QStringLiteral(
        "QPushButton { font-size: 20px; color: white; background: #c0392b; border-radius: 8px; }"
        "QPushButton:pressed { background: #922b21; }"));
    connect(exit, &QPushButton::clicked, this, [this] {
        UpdateLog(QStringLiteral("TF201_Main:종료"));
        close();
    });
}

void TF201_Main::closeEvent(QCloseEvent* e)
{
    FormClose();
    e->accept();
}

// Nothing is saved here: open orders, sales and counters are stored as they happen.
void TF201_Main::FormClose()
{
    if (!CM)
        return;
    CM->StopPrints();
    CM->ComPortsClose();
    try {
        CM->CloseTcpCS();
    } catch (...) {
        UpdateLog(QStringLiteral("Close Main Form Error."));
    }
}
