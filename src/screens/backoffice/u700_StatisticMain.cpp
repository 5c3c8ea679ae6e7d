/*
 * Dispatches on the number held in a button's Tag property: the constructor numbers the report
 * buttons upward from tagFirstReport, and the click handler turns that number into a screen class.
 * The screen exists only inside Open, and no result comes back from it to the menu. The three
 * click handlers act first and write their log line afterwards, so a report's line appears once
 * that report has been closed.
 */
#include "screens/backoffice/u700_StatisticMain.h"

#include "platform/Log.h"
#include "screens/backoffice/BackOfficeTables.h"
#include "screens/backoffice/ItemSummaryReports.h"
#include "screens/backoffice/u701_SalePresent.h"
#include "screens/backoffice/u702_WeekTimeSale.h"
#include "screens/backoffice/u704_SETTLESUMMARY.h"
#include "screens/backoffice/u709_ReturnList.h"
#include "screens/backoffice/u710_CouponList.h"
#include "screens/backoffice/u711_RepotPrint.h"
#include "platform/ModalResult.h"
#include "controls/ModalSeam.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>


namespace {

const QString kFontFamily = QStringLiteral("NanumGothic");

template <class T>
void Open(QWidget* parent)
{
    // A local object gives each opening fresh controls and tables, with nothing carried over from
    // the last one. It is destroyed when this function ends, so ShowModal must not return before
    // the screen is closed.
    T screen(parent);
    ShowModal(&screen);
}

} // namespace

TF700_StatisticMain::TF700_StatisticMain(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F700_StatisticMain"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(1024, 768);
    setFont(QFont(kFontFamily, 12));
    setStyleSheet(QStringLiteral("QDialog { background: #f4f6fa; }"));
    auto* heading = new QLabel(QStringLiteral("통    계"), this);
    heading->setGeometry(0, 0, 1024, 60);
    heading->setAlignment(Qt::AlignCenter);
    heading->setFont(QFont(kFontFamily, 20, QFont::Bold));
    heading->setStyleSheet(QStringLiteral("background: #1f3350; color: white;"));

    // Two-line captions break with CR LF as the menu's buttons show them.
    const char16_t* captions[10] = {u" 매출 현황",          u" 요일/시간대별매출",   u" 분류별 매출집계",
                                    u" 매출 정산별집계",     u" 품목별 일별\r\n 매출집계", u" 분류별 요일별\r\n 매출집계",
                                    u" 품목별 월별\r\n 매출집계", u" 반품 내역서",        u" 쿠폰 발행",
                                    u" 리 포 트"};
    // Caption, Tag and case label go together by position: captions[4] becomes btn_BtnStatistic5
    // with Tag 501305, which the switch maps to TF705_ITEMOFDAYWEEKSUM. Its place is x 112, y 320,
    // the left of the third row. Reordering the captions without the cases would open a different
    // report from the one the button names.
    for (int i = 0; i < 10; ++i) {
        const QRect place(112 + (i % 2) * 410, 100 + (i / 2) * 110, 390, 90);
        QPushButton* b = MakeBackOfficeButton(this, QStringLiteral("btn_BtnStatistic%1").arg(i + 1),
                                              QString::fromUtf16(captions[i]), tagFirstReport + i, place);
        b->setFont(QFont(kFontFamily, 15, QFont::Bold));
        // The pointer is captured by value, so each handler keeps its own button after the loop
        // has moved on.
        connect(b, &QPushButton::clicked, this, [this, b] { btn_BtnStatisticClick(b); });
        btn_BtnStatistic[i] = b;
    }
    btn_Minimize = MakeBackOfficeButton(this, QStringLiteral("btn_Minimize"), QStringLiteral("▼최소화"), tagMinimize,
                                        {112, 670, 200, 70});
    connect(btn_Minimize, &QPushButton::clicked, this, [this] { btn_MinimizeClick(); });
    btnClose = MakeBackOfficeButton(this, QStringLiteral("btnClose"), QStringLiteral("닫 기"), tagClose,
                                    {712, 670, 200, 70});
    connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
}

void TF700_StatisticMain::btn_BtnStatisticClick(QPushButton* button)
{
    switch (button->property("Tag").toInt()) {
    case 501301: Open<TF701_SalePresent>(this); break;
    case 501302: Open<TF702_WeekTimeSale>(this); break;
    case 501303: Open<TF703_CLASSIFYSUMMARY>(this); break;
    case 501304: Open<TF704_SETTLESUMMARY>(this); break;
    case 501305: Open<TF705_ITEMOFDAYWEEKSUM>(this); break;
    case 501306: Open<TF707_ItemOfDayWeekSum>(this); break;
    case 501307: Open<TF708_ItemOfMonthSum>(this); break;
    case 501308: Open<TF709_ReturnList>(this); break;
    case 501309: Open<TF710_CouponList>(this); break;
    case 501310: Open<TF711_RepotPrint>(this); break;
    default: break;
    }
    UpdateLog(QStringLiteral("TF700_StatisticMain:") + button->text());
}

// The whole program goes to the task bar, not only the menu.
void TF700_StatisticMain::btn_MinimizeClick()
{
    // Qt lists hidden windows here too, and showMinimized() would bring those up in the task bar,
    // hence the visibility test.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            w->showMinimized();
    UpdateLog(QStringLiteral("TF700_StatisticMain:") + btn_Minimize->text());
}

void TF700_StatisticMain::btnCloseClick()
{
    done(mrCancel);
    // done() hides the dialog and sets its result but does not destroy the button, so the caption
    // can still be read here.
    UpdateLog(QStringLiteral("TF700_StatisticMain:") + btnClose->text());
}
