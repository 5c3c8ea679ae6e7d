// Page 2, first sub-page: sale options, bells, figures, the functions that
// ask for a login first, and where and how staff log in.
#include "config/MyConfig.h"
#include "config/ui/ConfigChoices.h"
#include "config/ui/ConfigForm.h"
#include "config/ui/ConfigPages.h"
#include "config/ui/u302_ConfigEnv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

using namespace ConfigChoices;

namespace {

// Makes check boxes sell_CheckBox1 to sell_CheckBox14 with tags 1 to 14 from the table order, and
// one more box without a tag. Inserting a row in the middle shifts the names and tags of the rows
// after it.
void SaleFlags(Tf302_ConfigEnv& s, TConfigForm& form)
{
    struct {
        const char* caption;
        bool* field;   // none: carries no setting
    } flags[] = {
        {"메뉴버튼 제품가격 표시", &gConfig.DispPrice},   {"메뉴버튼 재고수량 표시", &gConfig.DispCountStock},
        {"메뉴버튼 판매수량 표시", &gConfig.DispCountAmt}, {"Take Out 사용", &gConfig.takeoutflag},
        {"세트, 코스 구성품 안보이기", &gConfig.setcoursepreview}, {"이벤트모드(내역추가)", nullptr},
        {"중간정산/마감시 화폐권 적용", &gConfig.RecordCoins}, {"선입금 입금시 매출적용", &gConfig.PrepayInputFlag},
        {"미수 입금시 매출적용", &gConfig.MisuInputFlag},   {"선입금 사용시 포인트 적립", &gConfig.PtSaveOnPrepay},
        {"상품권 사용시 포인트 적립", &gConfig.PtSaveOnVoucher}, {"타지점 포인트 공유", &gConfig.SharePoint},
        {"쿠폰 사용시 포인트 미적립", &gConfig.PtSaveOnStock}, {"포인트 임의 사용불가", &gConfig.ptuseyn},
    };
    int tag = 1;
    for (const auto& f : flags) {
        const QByteArray name = "sell_CheckBox" + QByteArray::number(tag);
        QCheckBox* box = form.Check(name.constData(), QString::fromUtf8(f.caption), tag);
        s.CaptionBoxes.insert(tag, box);
        // The sixth row has no field: its box is made and registered, which keeps the numbering,
        // but no binding loads or saves it.
        if (f.field)
            s.Bindings.Flag(box, *f.field);
        ++tag;
    }
    // This box carries its own caption text, so it needs neither a tag nor an entry in
    // CaptionBoxes.
    auto* course = new QCheckBox(QStringLiteral("세트, 코스 구성품 인쇄하기"), form.Page());
    course->setObjectName(QStringLiteral("SetCoursePrt_Flag"));
    form.Line(course, 250);
    s.Bindings.Flag(course, gConfig.SetCoursePrt_Flag);
}

// A rounding unit: the entry whose text is the stored number; any other
// number leaves the list as it is, and no choice keeps the setting.
void RoundingUnit(Tf302_ConfigEnv& s, QComboBox* list, qint16& field)
{
    // A filled QComboBox starts on its first entry. Without this, a stored number that is not in
    // the list would be replaced by that first entry at the next save.
    list->setCurrentIndex(-1);
    s.Bindings.Add(
        [list, &field] {
            // The match is on the whole text: a stored 10 finds the entry "10" but not "100".
            // field is a reference into gConfig, so the bindings can use it after this function
            // has returned.
            const int i = list->findText(QString::number(field));
            if (i >= 0)
                list->setCurrentIndex(i);
        },
        [list, &field] {
            if (list->currentIndex() >= 0)
                field = qint16(list->currentText().toInt());
        });
}

// Lays out the bell range, the ratios, the validity terms and the rounding lists, and ties the
// cost method to the day on which sales after midnight are booked.
void Figures(Tf302_ConfigEnv& s, TConfigForm& form)
{
    // Both bell edits are kept in s so that the screen can reach them later. The second is placed
    // beside the first, so it is made directly after it.
    s.BellFirst = form.Edit("bell_Edit1", QStringLiteral("진 동 벨  번 호"));
    s.BellLast = form.EditBeside("bell_Edit2");
    s.Bindings.Whole(s.BellFirst, gConfig.startbell);
    s.Bindings.Whole(s.BellLast, gConfig.endbell);
    s.Bindings.Ratio(form.Edit("sell_Edit1", QStringLiteral("봉 사 료  비 율")), gConfig.TipRatio);
    s.Bindings.Ratio(form.Edit("sell_Edit2", QStringLiteral("최 대  캐 쉬 백")), gConfig.MaxOKRatio);
    s.Bindings.Ratio(form.Edit("sell_Edit3", QStringLiteral("고 정  캐 쉬 백")), gConfig.StaticOKRatio);
    s.Bindings.Whole(form.Edit("sell_Edit4", QStringLiteral("쿠폰  유효기간")), gConfig.CouponTerm);
    s.Bindings.Whole(form.Edit("sell_Edit5", QStringLiteral("할인권유효기간")), gConfig.DiscountTerm);
    s.Bindings.Whole(form.Edit("sell_Edit6", QStringLiteral("포인트유효기간")), gConfig.PointTerm);
    RoundingUnit(s, form.List("sell_ComboBox1", QStringLiteral("원단위자동절사"), RoundingUnits()),
                 gConfig.AutoCutPoint);
    RoundingUnit(s, form.List("sell_ComboBox2", QStringLiteral("포인트자동절사"), RoundingUnits()),
                 gConfig.Pointcut);
    QComboBox* cost = form.List("sell_ComboBox3", QStringLiteral("매출원가계산법"), {"계산법1", "계산법2"});
    QComboBox* nextDay = form.List("sell_ComboBox4", QStringLiteral("자정이후  매출"), {"전일반영", "당일반영"});
    // '1' loads as the first entry and any other character as the second. The save writes '1' or
    // '2', so a stored '0' comes back as '2'.
    s.Bindings.Add([nextDay] { nextDay->setCurrentIndex(gConfig.NextDayFlag == u'1' ? 0 : 1); },
                   [nextDay] {
                       if (nextDay->currentIndex() >= 0)
                           gConfig.NextDayFlag = nextDay->currentIndex() == 0 ? u'1' : u'2';
                   });
    // The first cost method books sales after midnight on the same day.
    QObject::connect(cost, &QComboBox::activated, cost, [nextDay](int i) {
        // Only the previous-day entry is moved on; a list without a choice stays empty. The change
        // reaches gConfig with the save, as setCurrentIndex alters just the control.
        if (i == 0 && nextDay->currentIndex() == 0)
            nextDay->setCurrentIndex(1);
    });
}

// Makes grd_CheckBox1 to grd_CheckBox12 with tags 101 to 112. The two arrays are matched by
// position: captions[k] describes fields[k], so an entry added or moved in one needs the same
// change in the other, and the loop's 12 has to follow.
void LoginFirst(Tf302_ConfigEnv& s, TConfigForm& form)
{
    bool* fields[] = {&gConfig.CbTaste,  &gConfig.CbRevice, &gConfig.CbExhaust, &gConfig.CbItemReturn,
                      &gConfig.CbConvert, &gConfig.CbRecount, &gConfig.CbCoupon, &gConfig.CbPoint,
                      &gConfig.CbSettle, &gConfig.CbSaleReturn, &gConfig.CbClosing, &gConfig.CbStatics};
    const char* captions[] = {"시식", "증정", "폐기", "제품반품", "테이블주문", "재계산",
                              "쿠폰발행", "포인트 변경", "결제", "결제 취소", "마감, 중간정산", "통계보기"};
    for (int k = 0; k < 12; ++k) {
        const QByteArray name = "grd_CheckBox" + QByteArray::number(k + 1);
        QCheckBox* box = form.Check(name.constData(), QString::fromUtf8(captions[k]), 101 + k);
        s.CaptionBoxes.insert(101 + k, box);
        s.Bindings.Flag(box, *fields[k]);
    }
}

void Login(Tf302_ConfigEnv& s, TConfigForm& form)
{
    QComboBox* place = form.List("login_ComboBox1", QStringLiteral("로그인 위치"), {"프로그램실행", "메뉴선택"});
    s.Bindings.Add(
        [place] {
            // The setting is text that counts from 1, the list from 0: "2" selects index 1. "0",
            // "3" and text that is not a number leave nothing chosen.
            const auto n = WholeNumber(gConfig.LoginPosition);
            place->setCurrentIndex(n && *n >= 1 && *n <= place->count() ? *n - 1 : -1);
        },
        [place] {
            // With no choice the stored text is kept, so a value the list could not show survives
            // a save.
            if (place->currentIndex() >= 0)
                gConfig.LoginPosition = QString::number(place->currentIndex() + 1);
        });
    s.Bindings.Choice(form.List("login_ComboBox2", QStringLiteral("로그인 모드"), {"없음", "바코드만", "바코드+PWD"}),
                      gConfig.LoginType);
}

} // namespace

// Fills three columns: the options, then the figures with the login lists under them, then the
// functions behind a login. OnCaption is set before the first check box is made and passes a
// caption's tag to the screen, which has the boxes under the same tags in CaptionBoxes.
void ConfigPages::Sale(Tf302_ConfigEnv& s, QWidget* page)
{
    TConfigForm form(page, 20, 10, 230, 0);
    form.OnCaption = [&s](int tag) { s.ToggleByCaption(tag); };
    form.Title(QStringLiteral("판매 옵션"));
    SaleFlags(s, form);
    form.Column(290, 10, 120, 110);
    form.Title(QStringLiteral("판매 설정"));
    Figures(s, form);
    form.Skip();
    form.Title(QStringLiteral("로그인"));
    Login(s, form);
    form.Column(640, 10, 200, 0);
    form.Title(QStringLiteral("로그인 후 사용"));
    LoginFirst(s, form);
}
