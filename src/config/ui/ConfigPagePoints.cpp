// Page 3: how points are earned and used.
#include "config/MyConfig.h"
#include "config/ui/ConfigChoices.h"
#include "config/ui/ConfigForm.h"
#include "config/ui/ConfigPages.h"
#include "config/ui/u302_ConfigEnv.h"

#include <QComboBox>
#include <QLineEdit>

using namespace ConfigChoices;

// Builds the left column from the mode list and the rates, then the right one from the whole
// amounts and three rows made singly. Each control is bound to its gConfig field as it is made.
void ConfigPages::Points(Tf302_ConfigEnv& s, QWidget* page)
{
    TConfigForm form(page, 40, 20, 150, 150);
    form.Title(QStringLiteral("포인트"));
    QComboBox* mode = form.List("PT_ComboBox1", QStringLiteral("포인트 적립 모드"), {"제품기준", "결제기준"});
    // The mode is read as a number: a character that is not a digit chooses nothing.
    s.Bindings.Add(
        [mode] {
            // '1' loads as index 1. '7' is a digit but lies past the two entries, so like 'x' it
            // gives -1 and the list shows no choice. The save passes the old character along with
            // the position.
            const int n = gConfig.PtMode.isDigit() ? gConfig.PtMode.digitValue() : -1;
            mode->setCurrentIndex(n < mode->count() ? n : -1);
        },
        [mode] { gConfig.PtMode = DigitOfPosition(mode->currentIndex(), gConfig.PtMode); });
    struct {
        const char* caption;
        float* field;
    } rates[] = {
        {"현   금    결   제", &gConfig.PtStoreCash},  {"현  금   영 수 증", &gConfig.cashbillrt},
        {"카   드    결   제", &gConfig.PtStoreCard},  {"포 인 트   결  제", &gConfig.PtStorePoint},
        {"쿠   폰    결   제", &gConfig.PtStoreCoupon},
    };
    QList<QLineEdit*> rateEdits;
    // One counter runs through both tables: the rates take PT_Edit1 to PT_Edit5, the whole amounts
    // PT_Edit6 to PT_Edit9. PT_Edit10 to PT_Edit12 are written out below, so another table row
    // would repeat one of those names unless they move up.
    int k = 1;
    for (const auto& r : rates) {
        const QByteArray name = "PT_Edit" + QByteArray::number(k++);
        QLineEdit* e = form.Edit(name.constData(), QString::fromUtf8(r.caption));
        s.Bindings.Ratio(e, *r.field);
        rateEdits << e;
    }
    // The payment rates apply only when points are earned by payment.
    QObject::connect(mode, &QComboBox::activated, mode, [rateEdits](int i) {
        // The handler works on its own copy of the list, because rateEdits is gone once this
        // function returns. Index 1 is the payment entry.
        for (QLineEdit* e : rateEdits)
            e->setEnabled(i == 1);
    });
    form.Column(480, 52, 150, 150);
    struct {
        const char* caption;
        qint32* field;
    } wholes[] = {
        {"적  립   최 소 금", &gConfig.PtLeastSett}, {"1 회  최 대 적 립", &gConfig.PtMaxStore},
        {"최   소    결   제", &gConfig.PtMinUse},   {"최  대   사 용 액", &gConfig.PtMaxUse},
    };
    for (const auto& w : wholes) {
        const QByteArray name = "PT_Edit" + QByteArray::number(k++);
        s.Bindings.Whole(form.Edit(name.constData(), QString::fromUtf8(w.caption)), *w.field);
    }
    s.Bindings.Ratio(form.Edit("PT_Edit10", QStringLiteral("최  대   사 용 율")), gConfig.PtMaxUseRatio);
    s.Bindings.Whole(form.Edit("PT_Edit11", QStringLiteral("사   용    단   위")), gConfig.ptUnit);
    s.Bindings.Ratio(form.Edit("PT_Edit12", QStringLiteral("점당 포인트 환산")), gConfig.PtChangeRatio, 1);
}
