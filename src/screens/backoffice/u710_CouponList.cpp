/*
 * Lists issued coupons in two steps: the search button reads a count for the filters, and touching
 * that count reads the coupons themselves into the lower grid. Both reads build their parameters
 * in one place, so count and list answer the same question as long as the filters stay put. The
 * issue reason is held as a code beside its combo, and each fresh showing resets it together with
 * the dates.
 */
#include "screens/backoffice/u710_CouponList.h"

#include "platform/SystemClock.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

TF710_CouponList::TF710_CouponList(QWidget* parent)
    : TReportFrame(QStringLiteral("TF710_CouponList"), QStringLiteral("쿠 폰 발 행"), parent)
{
    AddDates({20, 62});
    const auto list = [this](const QString& caption, const QString& name, int x) {
        auto* label = new QLabel(caption, this);
        label->setGeometry(x, 62, 90, 34);
        label->setAlignment(Qt::AlignCenter);
        auto* combo = new QComboBox(this);
        combo->setObjectName(name);
        combo->setGeometry(x + 92, 62, 130, 34);
        return combo;
    };
    combo_Sayu = list(QStringLiteral("발행 사유"), QStringLiteral("combo_Sayu"), 340);
    // activated fires for a user's choice, not for setCurrentIndex, so code that moves the combo
    // must set reason_ itself. An index outside reasons_ yields an empty code.
    connect(combo_Sayu, &QComboBox::activated, this, [this](int index) { reason_ = reasons_.value(index); });
    com_Yoanro = list(QStringLiteral("완료 유무"), QStringLiteral("com_Yoanro"), 570);
    com_Yoanro->addItems({QStringLiteral("전체"), QStringLiteral("진행"), QStringLiteral("완료")});
    btn_PummokYoilsearch = AddButton(QStringLiteral("btn_PummokYoilsearch"), QStringLiteral("조 회"), 0,
                                     {884, 58, 130, 42}, [this] { CouponSearch(); });
    grid_CouponList1 = AddGrid(QStringLiteral("grid_CouponList1"), {20, 110, 300, 70}, cds_F4400_CouponSummary,
                               {{"mesu", u"매  수", 280, true}});
    grid_CouponList1->OnCellClick = [this](TColumn&) { grid_CouponList1CellClick(); };
    grid_CouponList2 = AddGrid(QStringLiteral("grid_CouponList2"), {20, 190, 930, 500}, cds_F4400_CouponLIst,
                               {{"nalja", u"발행일", 100}, {"amt", u"할인금액", 90, true},
                                {"dcrt", u"할인율", 60, false, true}, {"mesu", u"매 수", 60, false, true},
                                {"adnb_name", u"고객명", 100, false, true}, {"basa_name", u"발행사유", 110, false, true},
                                {"resa_name", u"재발행사유", 110, false, true},
                                {"discount_name", u"할인명", 120, false, true}, {"folf", u"강제유무", 70, false, true},
                                {"edfl", u"완료유무", 70, false, true}});
    AddPaging(grid_CouponList2, cds_F4400_CouponLIst, 25, {960, 190, 54, 240}, {960, 450, 54, 240});
}

void TF710_CouponList::showEvent(QShowEvent* event)
{
    TReportFrame::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore after minimising; leaving
    // here keeps the filters the user has set.
    if (event->spontaneous())
        return;
    const QDate today = Clock().now().date();
    // From the first of the month to today: shown on the 17th, the range is the 1st to the 17th.
    SetDates(QDate(today.year(), today.month(), 1), today);
    FillCodeList(combo_Sayu, reasons_, QStringLiteral("46"));
    // Nothing is selected after the fill, so the code is cleared by hand to match.
    combo_Sayu->setCurrentIndex(-1);
    reason_.clear();
}

// Completion: "진행" open ("0"), "완료" used ("1"), "전체" all ("").
TProcParams TF710_CouponList::Filters() const
{
    // Index 0 and -1 (no choice) both end in the empty value.
    const int done = com_Yoanro->currentIndex();
    TProcParams params = Identity("a_cmcd", "a_buut");
    params << Param(QStringLiteral("a_stdt"), FirstDate()) << Param(QStringLiteral("a_eddt"), LastDate())
           << Param(QStringLiteral("a_basa"), reason_)
           << Param(QStringLiteral("a_edfl"), done == 1 ? QStringLiteral("0") : done == 2 ? QStringLiteral("1") : QString());
    return params;
}

void TF710_CouponList::CouponSearch()
{
    Read(cds_F4400_CouponSummary, QStringLiteral("GP_SELECT_F4400_CouponSummary"), Filters());
}

void TF710_CouponList::grid_CouponList1CellClick()
{
    // The filters are read afresh here, so a date changed since the count was read already applies
    // to this list.
    Read(cds_F4400_CouponLIst, QStringLiteral("GP_SELECT_F4400_CouponLIst"), Filters());
}
