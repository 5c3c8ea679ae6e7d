#include "screens/tables/u623_TblSettState.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/RowSet.h"
#include "platform/SystemClock.h"
#include "platform/TextHelpers.h"
#include "records/RowStore.h"
#include "screens/sale/dialogs/DialogParts.h"
#include "screens/tables/TableSettleFigures.h"
#include "platform/ModalResult.h"

#include <QLabel>

#include <algorithm>
#include <exception>

namespace {

const int kRowHeight = 30;

QLabel* Caption(QWidget* parent, const QString& text, int x, int y, int width)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(x, y, width, kRowHeight);
    return label;
}

} // namespace

TF623_TblSettState::TF623_TblSettState(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F623_TblSettState"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("테이블 매출내역"));
    // Tall enough for the last row of the lower lists (예상매출액).
    setFixedSize(955, 122 + kRows * kRowHeight + 16 + 30 + std::max<int>(kSalesRows, kPayRows) * kRowHeight + 12);
    MakeDialogBack(this);
    MakeDialogTitle(this, QStringLiteral("lb_Title"), QStringLiteral("테이블 매출내역"), {20, 10, 300, 32});
    TavroTrnBtn1 = MakeCloseButton(this, QStringLiteral("TavroTrnBtn1"), -1, 907, 10);
    TavroTrnBtn1->OnClick = [this](TTouchControl*) {
        LogPress(this, QStringLiteral("닫기"));
        done(mrCancel);
    };
    Caption(this, QStringLiteral("판매 시간대"), 20, 52, 100);
    lb_Period = Value(QStringLiteral("lb_Period"), 120, 52, 400);
    lb_Period->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    const QStringList rows{QStringLiteral("주문건수 /비율"), QStringLiteral("과  세  금  액"),
                           QStringLiteral("부    가    세"), QStringLiteral("총  매  출  액"),
                           QStringLiteral("제  품  할  인"), QStringLiteral("서    비    스"),
                           QStringLiteral("쿠  폰  할  인"), QStringLiteral("순  매  출  액"),
                           QStringLiteral("주  문  취  소")};
    const QStringList columns{QStringLiteral("계산 완료 내역"), QStringLiteral("식사중(보류 포함)"),
                              QStringLiteral("전   체")};
    const QStringList keys{QStringLiteral("Settled"), QStringLiteral("Open"), QStringLiteral("Total")};
    for (int c = 0; c < 3; ++c)
        Caption(this, columns[c], 200 + c * 250, 90, 240)->setAlignment(Qt::AlignCenter);
    for (int r = 0; r < kRows; ++r) {
        Caption(this, rows[r], 30, 122 + r * kRowHeight, 160);
        for (int c = 0; c < 3; ++c)
            lb_Grid[size_t(c)][size_t(r)] =
                Value(QStringLiteral("lb_%1%2").arg(keys[c]).arg(r), 200 + c * 250, 122 + r * kRowHeight, 240);
    }

    const QStringList sales{QStringLiteral("순  매  출  액"), QStringLiteral("결  제  금  액"),
                            QStringLiteral("기  타  결  제"), QStringLiteral("과  세  금  액"),
                            QStringLiteral("부    가    세"), QStringLiteral("면  세  금  액"),
                            QStringLiteral("개  점  시  재"), QStringLiteral("포스 개점 시재"),
                            QStringLiteral("예 상 매 출 액")};
    const QStringList pays{QStringLiteral("현           금"), QStringLiteral("카           드"),
                           QStringLiteral("통  장  입  금"), QStringLiteral("포 인 트 사 용"),
                           QStringLiteral("쿠  폰  사  용"), QStringLiteral("상 품 권 사 용"),
                           QStringLiteral("선 입 금 사 용"), QStringLiteral("미  수  처  리"),
                           QStringLiteral("제휴사쿠폰사용")};
    const int top = 122 + kRows * kRowHeight + 16;
    Caption(this, QStringLiteral("계산 완료 판매 내역"), 30, top, 300);
    Caption(this, QStringLiteral("계산 완료 결제 내역"), 500, top, 300);
    for (int r = 0; r < kSalesRows; ++r) {
        Caption(this, sales[r], 30, top + 30 + r * kRowHeight, 150);
        lb_Sales[size_t(r)] = Value(QStringLiteral("lb_Sales%1").arg(r), 180, top + 30 + r * kRowHeight, 240);
    }
    for (int r = 0; r < kPayRows; ++r) {
        Caption(this, pays[r], 500, top + 30 + r * kRowHeight, 150);
        lb_Pay[size_t(r)] = Value(QStringLiteral("lb_Pay%1").arg(r), 650, top + 30 + r * kRowHeight, 240);
    }
}

QLabel* TF623_TblSettState::Value(const QString& name, int x, int y, int width)
{
    auto* label = new QLabel(this);
    label->setObjectName(name);
    label->setGeometry(x, y, width, kRowHeight);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

void TF623_TblSettState::FormShow()
{
    for (auto& column : lb_Grid)
        for (QLabel* label : column)
            label->setText(QStringLiteral("0"));
    for (QLabel* label : lb_Sales)
        label->setText(QStringLiteral("0"));
    for (QLabel* label : lb_Pay)
        label->setText(QStringLiteral("0"));
    try {
        const QDateTime now = Clock().now();
        const QDateTime start = gConfig.StartDate;
        lb_Period->setText(start.toString(QStringLiteral("yyyy-MM-dd")) + u' '
                           + start.toString(QStringLiteral("hh:mm:ss")) + QStringLiteral(" ~ ")
                           + now.toString(QStringLiteral("hh:mm:ss")));
        auto summary = [&](const QString& time) {
            return RowStoreCall(*DM, QStringLiteral("GP_SELECT_F4100_POSTableSalesSummary"),
                                 {Param(QStringLiteral("@a_cmcd"), gConfig.CompanyCode),
                                  Param(QStringLiteral("@a_buut"), gConfig.StoreCode),
                                  Param(QStringLiteral("@a_poid"), gConfig.PosID),
                                  Param(QStringLiteral("@a_date"), start.toString(QStringLiteral("yyyyMMdd"))),
                                  Param(QStringLiteral("@a_time"), time)});
        };
        const TSettledSales settled = TSettledSales::FromFirstRow(summary(start.toString(QStringLiteral("hhmmss"))));
        const std::array<QLabel*, kPayRows>& pay = lb_Pay;
        const std::array<Currency, kPayRows> payments{settled.cash,   settled.card,    settled.tongjang,
                                                      settled.point + settled.okuse,   settled.coupon,
                                                      settled.sangpum, settled.sunib,  settled.misu,
                                                      settled.jeheui};
        for (int r = 0; r < kPayRows; ++r)
            pay[size_t(r)]->setText(IntCmStr(payments[size_t(r)]));

        const TSalesColumn columns[3] = {SettledColumn(settled), OpenColumn(*DM), {}};
        const TSalesColumn total = TotalColumn(columns[0], columns[1]);
        for (int c = 0; c < 3; ++c) {
            const TSalesColumn& col = c == 2 ? total : columns[c];
            const int ratio = c == 2 ? 100 : RatioPercent(col.count, total.count);
            const std::array<Currency, kRows> values{Currency(), col.taxable, col.vat, col.gross, col.itemDiscount,
                                                     col.service, col.couponDiscount, col.net, col.cancelled};
            lb_Grid[size_t(c)][rCount]->setText(QString::number(col.count) + QStringLiteral(" / ")
                                                + QString::number(ratio) + u'%');
            for (int r = rTaxable; r < kRows; ++r)
                lb_Grid[size_t(c)][size_t(r)]->setText(IntCmStr(values[size_t(r)]));
        }

        const TRowSet day = summary(QString());
        if (!day.IsEmpty()) {
            const TSettledSales s = TSettledSales::FromFirstRow(day);
            const std::array<Currency, kSalesRows> values{NetOfVat(s.Paid()), s.Paid(), s.Other(), s.kamt,
                                                          VatOf(s.kamt), s.bamt, s.opensije, s.posopensije,
                                                          columns[1].net + NetOfVat(s.Paid())};
            for (int r = 0; r < kSalesRows; ++r)
                lb_Sales[size_t(r)]->setText(IntCmStr(values[size_t(r)]));
        }
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF623_TblSettState.FormShow Error:") + QString::fromUtf8(e.what()));
    }
}
