/*
 * Shows the outcome of a point change by reading the fields of the points screen that opened it,
 * and returns the pressed button as the dialog's result. It has no show handler, so the caller has
 * to run FormShow before showing it, while the points screen still holds the entry, the old
 * balance and the direction.
 */
#include "screens/members/u629_PointCat1.h"

#include "controls/TavroImgBtn.h"
#include "platform/Log.h"
#include "screens/members/PointRates.h"
#include "screens/members/u629_ProcessPoint.h"
#include "platform/ModalResult.h"

#include <QLabel>
#include <QLineEdit>

namespace {

const QString kFont = QStringLiteral("NanumGothic");

// The label belongs to the parent widget, so callers may drop the returned pointer when the text
// never changes.
QLabel* Label(QWidget* parent, const QString& text, const QRect& place, int size = 13)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(place);
    l->setFont(QFont(kFont, size));
    return l;
}

} // namespace

// Without a parent of its own the dialog hangs under the points screen. The screen is kept as a
// plain pointer, so it has to outlive the dialog.
TF629_PointCat1::TF629_PointCat1(TF629_ProcessPoint* points, QWidget* parent)
    : QDialog(parent ? parent : points), points_(points)
{
    setObjectName(QStringLiteral("F629_PointCat1"));
    setWindowTitle(QStringLiteral("알림창"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(420, 300);
    setStyleSheet(QStringLiteral("QDialog#F629_PointCat1 { background: #e9eef5; }"));
    Label(this, QStringLiteral("알림창"), {20, 10, 300, 36}, 18);
    lab_alram1 = Label(this, QStringLiteral("홍길동"), {40, 60, 120, 30});
    lab_alram1->setObjectName(QStringLiteral("lab_alram1"));
    Label(this, QStringLiteral("님의 포인트를 변경하였습니다"), {160, 60, 240, 30});
    Label(this, QStringLiteral("▶이전 포인트:"), {40, 110, 140, 30});
    lab_alram2 = Label(this, QStringLiteral("1,111"), {180, 110, 150, 30});
    lab_alram2->setObjectName(QStringLiteral("lab_alram2"));
    lab_alram2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label(this, QStringLiteral("점"), {336, 110, 30, 30});
    Label(this, QStringLiteral("▶변경 포인트:"), {40, 150, 140, 30});
    lab_alram3 = Label(this, QStringLiteral("1,111"), {180, 150, 150, 30});
    lab_alram3->setObjectName(QStringLiteral("lab_alram3"));
    lab_alram3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label(this, QStringLiteral("점"), {336, 150, 30, 30});
    const auto button = [this](const char* name, const QString& caption, int x, int result) {
        auto* b = new TTavroImgBtn(this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(x, 220, 150, 56);
        b->SetCaption(caption);
        // The result is captured by value for each button, so one handler serves both. The press
        // is logged before done ends the dialog.
        b->OnClick = [this, b, result](TTouchControl*) {
            UpdateLog(QStringLiteral("TF629_PointCat1:") + b->Caption());
            done(result);
        };
        return b;
    };
    btn_Renew = button("btn_Renew", QStringLiteral("계 속"), 50, mrOk);
    btn_Ok = button("btn_Ok", QStringLiteral("확 인"), 220, mrCancel);
}

// Only reads from the points screen and writes nothing back; clearing the fields afterwards is the
// caller's task.
void TF629_PointCat1::FormShow()
{
    // Edit1 carries the direction: "1" for an increase, "2" for a decrease. With anything else the
    // labels stay as they are.
    const QString direction = points_->Edit1->text();
    if (direction != u"1" && direction != u"2")
        return;
    // With a balance of 1000 and 50 points, direction "2" gives 950 if Edit2 is empty. If Edit2
    // holds 940, then 940 is shown and the direction plays no part.
    const qint64 before = WholeNumber(points_->edt_Pointremainder->text());
    const qint64 points = WholeNumber(points_->edt_Jem->text());
    // The store's own figure when it answered one.
    const qint64 after = !points_->Edit2->text().isEmpty() ? WholeNumber(points_->Edit2->text())
                         : direction == u"1"                ? before + points
                                                             : before - points;
    lab_alram1->setText(points_->edt_Customerpoint->text());
    lab_alram2->setText(QString::number(before));
    lab_alram3->setText(QString::number(after));
}
