/*
 * Puts discount patterns and a member's own coupons on the bill and takes them off again. Each
 * show runs StoreCpnBtn, which fills three lists held in parallel arrays; ShowPage copies one page
 * of a list onto its buttons. A touch goes to DM->RegDcSales, directly or through ApplyCoupon, and
 * after a success DM->ApplyPtnDC must follow. The applied rows live in DM->vtb_DCM, which the
 * engine shares, so changes act at once: 적용 completes them and CancelChanges puts them back. Every
 * exit passes through done, which closes the member's coupon list.
 */
#include "screens/sale/dialogs/u670_Coupon.h"

#include "controls/TavroBack.h"
#include "controls/TavroDBEdit.h"
#include "controls/TavroGrid.h"
#include "controls/TouchPainting.h"
#include "engine/BillTotals.h"
#include "engine/DiscountPatternRows.h"
#include "engine/ProductCouponLinks.h"
#include "engine/uKV_DataModule.h"
#include "platform/CodePage.h"
#include "platform/Log.h"
#include "platform/RowSet.h"
#include "platform/TextHelpers.h"
#include "screens/sale/dialogs/DialogParts.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"

#include <QCoreApplication>
#include <QLabel>

#include <algorithm>
#include <exception>
#include <memory>

TF670_Coupon* F670_Coupon = nullptr;

namespace {

constexpr TColor kListFace = 0xF3E7DA;
constexpr TColor kKeyFace = 0xE8D9C9;

// Reads from the row the table currently stands on, so callers must position vtb_DCM first and
// fetch again after moving it.
TField Dcm(const char* field)
{
    return DM->vtb_DCM.FieldByName(QLatin1String(field));
}

int Pages(int count)
{
    // Rounds up: with 14 buttons, 14 entries give 1 page and 15 give 2 (15 / 14 = 1, remainder 1).
    // No entries give 0 pages.
    return count / TF670_Coupon::kButtons + (count % TF670_Coupon::kButtons != 0 ? 1 : 0);
}

QString CouponValue(const TRowSet& row)
{
    // A fixed amount wins over a rate. TIAMT 1000 gives "1,000"; with TIAMT zero, a TIDCRT of 10
    // gives "10%".
    const Currency amount = row.FieldByName(QStringLiteral("TIAMT")).AsCurrency();
    if (amount != Currency())
        return IntCmStr(amount);
    return IntCmStr(Currency::fromDouble(row.FieldByName(QStringLiteral("TIDCRT")).AsFloat())) + QStringLiteral("%");
}

} // namespace

TF670_Coupon::TF670_Coupon(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F670_Coupon"));
    setWindowTitle(QStringLiteral("제휴/할인쿠폰"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(1024, 556);
    TTavroBack* back = MakeDialogBack(this);
    MakeDialogTitle(back, QStringLiteral("lb_Title"), QStringLiteral("제휴/할인쿠폰"), QRect(16, 8, 300, 36));
    TavroTrnBtn3 = MakeCloseButton(back, QStringLiteral("TavroTrnBtn3"), 605, 972, 6);
    TavroTrnBtn3->OnClick = [this](TTouchControl* s) { TavroTrnBtn3Click(s); };

    TavroGrid1 = new TTavroGrid(back);
    TavroGrid1->setObjectName(QStringLiteral("TavroGrid1"));
    TavroGrid1->setGeometry(12, 52, 380, 330);
    TavroGrid1->SetOptions(TTCustomDBGrid::dgTitles | TTCustomDBGrid::dgColLines | TTCustomDBGrid::dgRowLines
                           | TTCustomDBGrid::dgRowSelect | TTCustomDBGrid::dgAlwaysShowSelection);
    TavroGrid1->setFont(TouchFont(12));
    TDBGridColumns& columns = TavroGrid1->Columns();
    columns.Add(QStringLiteral("SEQ"), QStringLiteral("No"), 36);
    columns.Add(QStringLiteral("DPBIGO"), QStringLiteral("품    명"), 190);
    columns.Add(QStringLiteral("DPCNT"), QStringLiteral("수량"), 50);
    columns.Add(QStringLiteral("DC_TOTAL"), QStringLiteral("합 계"), 90);

    auto total = [&](const QString& name, const QString& title, int y) {
        auto* label = new QLabel(title, back);
        label->setGeometry(12, y, 130, 36);
        label->setFont(TouchFont(12, true));
        auto* edit = new TTavroDBEdit(back);
        edit->setObjectName(name);
        edit->setGeometry(146, y, 246, 36);
        edit->SetReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        return edit;
    };
    TavroDBEdit1 = total(QStringLiteral("TavroDBEdit1"), QStringLiteral("할 인 합 계 :"), 390);
    TavroDBEdit2 = total(QStringLiteral("TavroDBEdit2"), QStringLiteral("결 제 합 계 :"), 430);

    // The Tag selects the case in TavroImgBtnClick, so the numbers here and there must agree.
    const std::tuple<const char*, int, const char*, QRect> commands[] = {
        {"TavroImgBtn706", 706, "▲", {396, 52, 40, 160}},
        {"TavroImgBtn707", 707, "▼", {396, 222, 40, 160}},
        {"TavroImgBtn501", 501, "+", {12, 474, 70, 70}},
        {"TavroImgBtn502", 502, "-", {86, 474, 70, 70}},
        {"TavroImgBtn503", 503, "삭제", {160, 474, 70, 70}},
        {"TavroImgBtn504", 504, "전체삭제", {234, 474, 70, 70}},
        {"TavroImgBtn505", 505, "적     용", {308, 474, 128, 34}},
        {"TavroImgBtn506", 506, "취     소", {308, 510, 128, 34}},
    };
    for (const auto& [name, tag, caption, at] : commands) {
        auto* b = new TTavroImgBtn(back);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(at);
        b->Tag = tag;
        b->SetCaption(QString::fromUtf8(caption));
        b->SetColorForeground(kKeyFace);
        b->setFont(TouchFont(11, true));
        b->OnClick = [this](TTouchControl* s) { TavroImgBtnClick(s); };
    }

    // The three lists, one above the other: 2 rows of 7.
    const char* const lists[] = {"btn_DcCpn", "btn_PyCpn", "btn_Coupon"};
    const char* const titles[] = {"할인", "제휴 (결제)", "소유 쿠폰"};
    TTavroImgBtn** lefts[] = {&btn_Left1, &btn_Left2, &btn_Left3};
    TTavroImgBtn** rights[] = {&btn_Right1, &btn_Right2, &btn_Right3};
    for (int list = 0; list < 3; ++list) {
        // The blocks start at y 48, 216 and 384. Each needs 26 pixels for its title and 2 x 68 for
        // the buttons, 162 in all, which leaves a gap of 6.
        const int top = 48 + list * 168;
        auto* title = new QLabel(QString::fromUtf8(titles[list]), back);
        title->setGeometry(448, top, 120, 24);
        title->setFont(TouchFont(12, true));
        if (list == 2) {
            lb_CustName = new QLabel(back);
            lb_CustName->setObjectName(QStringLiteral("lb_CustName"));
            lb_CustName->setGeometry(570, top, 300, 24);
            lb_CustName->setFont(TouchFont(12, true));
        }
        for (int k = 0; k < kButtons; ++k) {
            auto* b = new TTavroTrnBtn(back);
            // MatchBtns finds the buttons again by these names, numbered from 1, so a change of
            // name must be made in both places.
            b->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(lists[list])).arg(k + 1));
            b->setGeometry(448 + (k % 7) * 68, top + 26 + (k / 7) * 68, 66, 66);
            b->SetColorForeground(kListFace);
            b->setFont(TouchFont(9));
            if (list == 2) {
                // A member's coupon button works as a toggle. btn_CouponMouseUp reads Down() to
                // tell applying from taking back, so the button must stay down and also be able to
                // come up again.
                b->SetGroupIndex(1000);
                b->SetAllowAllUp(true);
                b->OnMouseUp = [this](TTouchControl* s, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
                    btn_CouponMouseUp(s);
                };
            } else {
                b->OnClick = [this](TTouchControl* s) { btn_DcCpnClick(s); };
            }
        }
        auto page = [&](const QString& name, const char* caption, int y) {
            auto* b = new TTavroImgBtn(back);
            b->setObjectName(name);
            b->setGeometry(928, y, 84, 66);
            b->SetCaption(QString::fromUtf8(caption));
            b->SetColorForeground(kKeyFace);
            b->setFont(TouchFont(11, true));
            // The arrows carry no Tag; PageClick recognises them by their pointers.
            b->OnClick = [this](TTouchControl* s) { PageClick(s); };
            return b;
        };
        *lefts[list] = page(QStringLiteral("btn_Left%1").arg(list + 1), "◀ 이전", top + 26);
        *rights[list] = page(QStringLiteral("btn_Right%1").arg(list + 1), "다음 ▶", top + 94);
    }
    // Must come after the loop, since it looks up the buttons created there.
    if (!MatchBtns())
        UpdateLog(QStringLiteral("MatchBtns Error"));
}

TF670_Coupon::~TF670_Coupon()
{
    if (F670_Coupon == this)
        F670_Coupon = nullptr;
}

bool TF670_Coupon::MatchBtns()
{
    for (int k = 0; k < kButtons; ++k) {
        btn_DcCpn[size_t(k)] = findChild<TTavroTrnBtn*>(QStringLiteral("btn_DcCpn%1").arg(k + 1));
        btn_PyCpn[size_t(k)] = findChild<TTavroTrnBtn*>(QStringLiteral("btn_PyCpn%1").arg(k + 1));
        // The array is spelled btn_CouPon but the object name btn_Coupon; findChild compares names
        // with case, so the spelling here must match the constructor's.
        btn_CouPon[size_t(k)] = findChild<TTavroTrnBtn*>(QStringLiteral("btn_Coupon%1").arg(k + 1));
        if (!btn_DcCpn[size_t(k)] || !btn_PyCpn[size_t(k)] || !btn_CouPon[size_t(k)])
            return false;
    }
    return true;
}

bool TF670_Coupon::StoreCpnBtn()
{
    // Tags are cleared along with captions because ShowPage takes a tag of 0 as an empty slot;
    // leftovers of the previous member would otherwise show up again.
    ps_dccpn_caption.fill(QString());
    ps_PyCpn_caption.fill(QString());
    ps_coupon_caption.fill(QString());
    ps_dccpn_tag.fill(0);
    ps_PyCpn_tag.fill(0);
    ps_coupon_tag.fill(0);
    ps_coupon_HelpContext.fill(0);
    cpi_Coupon.fill(TCpnInfo{});
    BtnsDownClear();
    pi_totpage_dc = pi_totpage_settle = 0;
    pi_totpage_self = 1;
    pi_currpage_dc = pi_currpage_settle = pi_currpage_self = 1;
    try {
        TVirtualTable& patterns = DM->vtb_PtnM;
        if (!patterns.Active())
            return false;
        int dc = 0;
        int py = 0;
        for (int n = 1; n <= patterns.RecordCount(); ++n) {
            const TRecordView row = patterns.RecordView(n);
            const QString kind = row.AsString(QStringLiteral("DPGUBN"));
            // The text is handed to SplitString in code page 949, where a Hangul syllable takes
            // two bytes and a Latin letter one.
            const QString caption = SplitString(CodePage::toCp949(row.AsString(QStringLiteral("DPBIGO"))), 9);
            const int seq = row.Value(QStringLiteral("DPSEQ")).toInt();
            // Kind 1 goes to the discount list, kinds 2 and 4 to the payment list, and other kinds
            // get no button. Patterns beyond kEntries are left out.
            if (kind == u"1" && dc < kEntries) {
                ps_dccpn_caption[size_t(dc)] = caption;
                // The index advances with the tag, after the caption, so both land in the same
                // slot.
                ps_dccpn_tag[size_t(dc++)] = seq;
            } else if ((kind == u"2" || kind == u"4") && py < kEntries) {
                ps_PyCpn_caption[size_t(py)] = caption;
                ps_PyCpn_tag[size_t(py++)] = seq;
            }
        }
        pi_totpage_dc = Pages(dc);
        pi_totpage_settle = Pages(py);

        // Without a member on the bill the coupon list is not requested at all. The call with true
        // is matched by the one with false in done.
        if (!DM->vtb_MST.FieldByName(QStringLiteral("MBR_PK")).AsString().isEmpty()
            && DM->GetCustCpn(3, true)) {
            // cds_Coupon takes precedence; asp_Coupon is read only when the first is not set.
            const std::shared_ptr<TRowSet> list = DM->cds_Coupon ? DM->cds_Coupon : DM->asp_Coupon;
            int own = 0;
            if (list) {
                TRowSet rows = *list;
                for (rows.First(); !rows.Eof() && own < kEntries; rows.Next()) {
                    const int pattern = rows.FieldByName(QStringLiteral("TIHPSQ")).AsInteger();
                    QString name = rows.FieldByName(QStringLiteral("TIBIGO")).AsString();
                    bool known = !name.isEmpty();
                    // A coupon without a name of its own borrows the name of its pattern. If
                    // neither exists, the button still appears, with a fixed text in place of name
                    // and value.
                    if (!known && patterns.Locate(QStringLiteral("DPSEQ"), pattern)) {
                        name = patterns.FieldByName(QStringLiteral("DPBIGO")).AsString();
                        known = true;
                    }
                    const QString date = rows.FieldByName(QStringLiteral("TIDATE")).AsString();
                    // A coupon "A" worth 1,000 becomes "A(1,000)", cut by SplitString, with its
                    // date on a second line.
                    ps_coupon_caption[size_t(own)] =
                        known ? SplitString(CodePage::toCp949(name + u'(' + CouponValue(rows) + u')'), 10)
                                    + QStringLiteral("\r\n") + date
                              : QStringLiteral("할인패턴없음");
                    ps_coupon_tag[size_t(own)] = pattern;
                    // The button keeps this index into cpi_Coupon, because the pattern number in
                    // its Tag cannot tell apart two coupons of the same pattern.
                    ps_coupon_HelpContext[size_t(own)] = own;
                    cpi_Coupon[size_t(own)] = {rows.FieldByName(QStringLiteral("TIBUUT")).AsString(), date,
                                               rows.FieldByName(QStringLiteral("TIHATY")).AsString(),
                                               rows.FieldByName(QStringLiteral("TISEQ")).AsInteger()};
                    ++own;
                }
            }
            // An empty list of own coupons still counts as one page, whereas the other two lists
            // can have none.
            pi_totpage_self = std::max(1, Pages(own));
        }
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF670_Coupon.StoreCpnBtn Error:") + QString::fromUtf8(e.what()));
    }
    // Also reached after a caught error, so the entries stored up to that point are shown.
    lf_display_dc(1);
    lf_display_settle(1);
    lf_display_self(1);
    return true;
}

namespace {

template <class Buttons, class Captions, class Tags>
void ShowPage(Buttons& buttons, const Captions& captions, const Tags& tags, int page)
{
    for (int k = 0; k < TF670_Coupon::kButtons; ++k) {
        // Pages count from 1: with 14 buttons, button 3 on page 2 shows entry 17 (1 x 14 + 3).
        const int at = (page - 1) * TF670_Coupon::kButtons + k;
        // The range test comes first, so a page reaching past the arrays gives blank buttons
        // instead of a read beyond their end.
        const bool filled = at < TF670_Coupon::kEntries && tags[size_t(at)] != 0;
        buttons[size_t(k)]->SetCaption(filled ? captions[size_t(at)] : QString());
        buttons[size_t(k)]->Tag = filled ? tags[size_t(at)] : 0;
    }
}

} // namespace

void TF670_Coupon::lf_display_dc(int apage)
{
    ShowPage(btn_DcCpn, ps_dccpn_caption, ps_dccpn_tag, apage);
}

void TF670_Coupon::lf_display_settle(int apage)
{
    ShowPage(btn_PyCpn, ps_PyCpn_caption, ps_PyCpn_tag, apage);
}

void TF670_Coupon::lf_display_self(int apage)
{
    ShowPage(btn_CouPon, ps_coupon_caption, ps_coupon_tag, apage);
    // ShowPage does not handle this index, so it has to be moved along with every page change;
    // otherwise a button would apply the coupon of another page.
    for (int k = 0; k < kButtons; ++k) {
        const int at = (apage - 1) * kButtons + k;
        btn_CouPon[size_t(k)]->setProperty("HelpContext", at < kEntries ? ps_coupon_HelpContext[size_t(at)] : 0);
    }
}

bool TF670_Coupon::ApplyCoupon(int aPtnSeq, int aOption, int aSeq, const QString& aBuut, const QString& aDate,
                               const QString& aHaty)
{
    // A positive aOption adds the discount and a negative one takes it back. Of the results only 0
    // means it was registered.
    const qint8 result = DM->RegDcSales(aPtnSeq, aOption, aSeq, aBuut, aDate, aHaty);
    QString message;
    switch (result) {
    case 0:
        // Has to run before GaveNothing, which judges by the DC_TOTAL of the applied row.
        DM->ApplyPtnDC();
        if (!GaveNothing(aPtnSeq, aSeq, aHaty))
            return true;
        // A discount that finds no line to take from is not kept: a member's
        // coupon would be spent for nothing.
        DM->RegDcSales(aPtnSeq, -aOption, aSeq, aBuut, aDate, aHaty);
        // Run a second time so that the bill no longer reflects the row just taken back.
        DM->ApplyPtnDC();
        message = QStringLiteral("할인 대상 제품이 없어 할인되지 않았습니다.");
        break;
    case 1: message = QStringLiteral("처리되지 않았습니다. 관리자에게 문의하세요."); break;
    case -2: message = QStringLiteral("중복 사용이 불가능한 쿠폰입니다."); break;
    case -3: message = QStringLiteral("중복사용 불가능한 쿠폰이 이미 등록되어 있습니다."); break;
    case -6: message = QStringLiteral("할인 받지 않은 제품 구매금액이 부족합니다."); break;
    case -7: message = QStringLiteral("구매 금액이 부족합니다."); break;
    case -10: message = QStringLiteral("쿠폰 처리 에라."); break;
    // Any other result is refused without a message; the caller sees the same false.
    default: return false;
    }
    PosDialog(message, dtInfo, 2000);
    return false;
}

bool TF670_Coupon::GaveNothing(int aPtnSeq, int aSeq, const QString& aHaty)
{
    TVirtualTable& applied = DM->vtb_DCM;
    // A filter could hide the row that is looked for. It stays off afterwards.
    applied.SetFiltered(false);
    // The three fields together identify one applied discount. If no such row is found, the
    // discount does not count as having failed and is kept.
    if (!applied.Locate(QStringLiteral("DPSEQ;TIHATY;TISEQ"), QVariantList{aPtnSeq, aHaty, aSeq}))
        return false;
    // Only patterns of the line kind are judged; for other kinds a total of zero is accepted.
    return applied.FieldByName(QStringLiteral("DPGUBN")).AsString() == DiscountPatternRows::kLineKind
        && applied.FieldByName(QStringLiteral("DC_TOTAL")).AsCurrency() == Currency();
}

namespace {

// A member's coupon button shows up again (it is down while its coupon is on the bill).
void Release(TTouchButton* button)
{
    // The button leaves its group before it is raised and rejoins it afterwards, so that it is a
    // toggle again for the next touch.
    button->SetGroupIndex(0);
    button->SetDown(false);
    button->SetGroupIndex(1000);
}

} // namespace

void TF670_Coupon::BtnsDownClear()
{
    for (TTavroTrnBtn* b : btn_CouPon) {
        // MatchBtns stores a null for a name it does not find, hence the test.
        if (b)
            Release(b);
    }
}

void TF670_Coupon::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The grid and the two totals are bound on the first show only and stay bound for later ones.
    if (TavroGrid1->DataSource() == nullptr) {
        TavroGrid1->SetDataSource(&DM->vtb_DCM);
        TavroDBEdit1->SetDataSource(&DM->vtb_MST);
        TavroDBEdit1->SetDataField(QStringLiteral("PTNSUM"));
        TavroDBEdit2->SetDataSource(&DM->vtb_MST);
        TavroDBEdit2->SetDataField(QStringLiteral("RECVAMT"));
    }
    StoreCpnBtn();
    if (auto* all = findChild<TTavroImgBtn*>(QStringLiteral("TavroImgBtn504")))
        all->SetCaption(QStringLiteral("전체\r\n삭제"));
    const QString member = DM->vtb_MST.FieldByName(QStringLiteral("MBR_NM")).AsString();
    lb_CustName->setText(member.isEmpty() ? QString() : u'(' + member + QStringLiteral("님)"));
    // Puts the window in the lower right corner of a 1024 x 768 screen: at its size of 1024 x 556
    // that is x 0, y 212.
    move(1024 - width(), 768 - height());
}

void TF670_Coupon::btn_DcCpnClick(TTouchControl* Sender)
{
    auto* button = static_cast<TTouchButton*>(Sender);
    // A pattern from these two lists is no member's coupon, so sequence 0 and empty coupon details
    // go along. Each touch adds one more.
    ApplyCoupon(button->Tag, 1, 0, QString(), QString(), QString());
    LogPress(this, button->Caption());
}

void TF670_Coupon::btn_CouponMouseUp(TTouchControl* Sender)
{
    auto* button = static_cast<TTouchButton*>(Sender);
    // An empty button goes down when touched like any other and must be raised again.
    if (button->Tag == 0) {
        Release(button);
        return;
    }
    const int at = button->property("HelpContext").toInt();
    const TCpnInfo& coupon = cpi_Coupon[size_t(std::clamp(at, 0, kEntries - 1))];
    // By now the button has changed state: down means the coupon was just chosen, up that it is
    // being taken back.
    if (button->Down()) {
        // A coupon that takes nothing off says why and is not spent.
        if (!ApplyCoupon(button->Tag, 1, coupon.iSeq, coupon.sBuut, coupon.sDate, coupon.sHati))
            Release(button);
    } else if (DM->RegDcSales(button->Tag, -1, coupon.iSeq, coupon.sBuut, coupon.sDate, coupon.sHati) == 0) {
        // Runs only if taking the coupon back was accepted; other results pass without a message.
        DM->ApplyPtnDC();
    }
    UpdateLog(QStringLiteral("TF670_Coupon.btn_CouponMouseUp:") + button->Caption());
}

void TF670_Coupon::PageClick(TTouchControl* Sender)
{
    auto* button = static_cast<TTouchButton*>(Sender);
    struct List {
        TTavroImgBtn* left;
        TTavroImgBtn* right;
        int* page;
        int total;
        void (TF670_Coupon::*show)(int);
    };
    // The current page is held by pointer because it is changed below, while the total is only
    // read.
    const List lists[] = {{btn_Left1, btn_Right1, &pi_currpage_dc, pi_totpage_dc, &TF670_Coupon::lf_display_dc},
                          {btn_Left2, btn_Right2, &pi_currpage_settle, pi_totpage_settle,
                           &TF670_Coupon::lf_display_settle},
                          {btn_Left3, btn_Right3, &pi_currpage_self, pi_totpage_self,
                           &TF670_Coupon::lf_display_self}};
    for (const List& list : lists) {
        if (button != list.left && button != list.right)
            continue;
        // Paging stops at both ends. On page 1 of 2, left gives 0 and is ignored, and right gives
        // 2. With a total of 0 neither arrow does anything.
        const int next = *list.page + (button == list.left ? -1 : 1);
        if (next < 1 || next > list.total)
            return;
        *list.page = next;
        (this->*list.show)(next);
        LogPress(this, button->Caption());
    }
}

void TF670_Coupon::TavroImgBtnClick(TTouchControl* Sender)
{
    auto* button = static_cast<TTouchButton*>(Sender);
    TVirtualTable& applied = DM->vtb_DCM;
    if (!applied.Active())
        return;
    const bool rows = !applied.IsEmpty();
    switch (button->Tag) {
    case 501:
    case 502:
        if (!rows)
            return;
        // Plus and minus repeat or take back the discount of the current grid row, so its own key
        // and coupon fields are passed on.
        if (DM->RegDcSales(Dcm("DPSEQ").AsInteger(), button->Tag == 501 ? 1 : -1, Dcm("TISEQ").AsInteger(),
                           Dcm("TIBUUT").AsString(), Dcm("TIDATE").AsString(), Dcm("TIHATY").AsString())
            == 0)
            DM->ApplyPtnDC();
        break;
    case 503:
        if (!rows)
            return;
        // ApplyPtnDC runs only after a successful deletion; a failure is reported instead.
        if (DM->DelDcSales())
            DM->ApplyPtnDC();
        else
            PosDialog(QStringLiteral("할인 내역 삭제 중 에러가 발생했습니다. 관리자에게 문의하세요."), dtInfo, 3000);
        break;
    case 504:
        if (!rows)
            return;
        if (PosDialog(QStringLiteral("할인 내역을 삭제하시겠습니까?"), dtYesNo) == mrYes) {
            // All rows go at once, without a RegDcSales call for each; the single ApplyPtnDC
            // afterwards brings the bill into line.
            applied.EmptyTable();
            DM->ApplyPtnDC();
        }
        break;
    case 505: {
        // The money kept counts, never the change handed back with it.
        if (NetReceived(*DM) > DM->vtb_MST.FieldByName(QStringLiteral("BILL_AMT")).AsCurrency()) {
            // With 10,000 already received, discounts that bring the bill down to 8,000 are
            // refused, while a bill of exactly 10,000 passes. The window stays open so that
            // discounts can be removed.
            PosDialog(QStringLiteral("할인금액이  결재금액보다 큽니다."), dtInfo, 2000);
            return;
        }
        for (applied.First(); !applied.Eof(); applied.Next()) {
            // Rows that already carry a TIHATY keep it; only empty ones are filled in.
            if (!Dcm("TIHATY").AsString().isEmpty())
                continue;
            applied.Edit();
            Dcm("TIHATY").SetAsString(QStringLiteral("003"));
            applied.Post();
        }
        // Coupons given on the selected lines stay with those lines.
        if (!ProductCouponLinks::Confirm(*DM))
            PosDialog(QStringLiteral("쿠폰 처리 에라."), dtInfo, 2000);
        LogPress(this, button->Caption());
        done(mrOk);
        return;
    }
    case 506:
        // With no discount rows this button does nothing; the close button still leaves the window
        // then.
        if (!rows)
            return;
        if (CancelChanges()) {
            LogPress(this, button->Caption());
            done(mrCancel);
        }
        // Returns past the common log line below, since a completed cancel has already been
        // logged. If the user declines, the window stays open.
        return;
    default:
        break;
    }
    LogPress(this, button->Caption());
}

bool TF670_Coupon::CancelChanges()
{
    TVirtualTable& applied = DM->vtb_DCM;
    bool changed = false;
    for (int n = 1; n <= applied.RecordCount() && !changed; ++n) {
        const TRecordView row = applied.RecordView(n);
        // A row counts as changed if its DPCNT differs from the DPOCNT kept beside it, or if DPON
        // is not set. One such row is enough to ask.
        changed = row.Value(QStringLiteral("DPCNT")).toInt() != row.Value(QStringLiteral("DPOCNT")).toInt()
               || !row.Value(QStringLiteral("DPON")).toBool();
    }
    if (!changed)
        return true;
    // Any answer but Yes gives false, and both callers then keep the window open with the
    // discounts untouched.
    if (PosDialog(QStringLiteral("변경된 내역이 있습니다. 변경된 내역을 취소하시겠습니까?"), dtYesNo) != mrYes)
        return false;
    applied.First();
    while (!applied.Eof()) {
        if (!Dcm("DPON").AsBoolean()) {
            // Deleting moves the table on to the following row, so Next is left out here; calling
            // it would skip that row.
            applied.Delete();
            continue;
        }
        applied.Edit();
        // A row with DPOCNT 2 that was raised to 3 goes back to 2.
        Dcm("DPCNT").SetAsInteger(Dcm("DPOCNT").AsInteger());
        applied.Post();
        applied.Next();
    }
    // PTNDC is zeroed before DsvToDtl runs, and ApplyPtnDC comes last so that it works from the
    // restored rows.
    TVirtualTable& selection = DM->vtb_DSV;
    if (selection.Active())
        for (selection.First(); !selection.Eof(); selection.Next()) {
            selection.Edit();
            selection.FieldByName(QStringLiteral("PTNDC")).SetAsCurrency(Currency());
            selection.Post();
        }
    DM->DsvToDtl(-1, true, false);
    DM->ApplyPtnDC();
    return true;
}

void TF670_Coupon::TavroTrnBtn3Click(TTouchControl* Sender)
{
    // CancelChanges also gives true when nothing was changed, so an untouched window closes
    // without a question.
    if (!CancelChanges())
        return;
    LogPress(this, static_cast<TTouchButton*>(Sender)->Caption());
    done(mrCancel);
}

void TF670_Coupon::reject()
{
    // QDialog calls this for the Escape key, among others. Going through the close button's
    // handler makes sure that changes are asked about there as well.
    TavroTrnBtn3Click(TavroTrnBtn3);
}

void TF670_Coupon::done(int result)
{
    // Pending screen updates run before the member's coupon list closes.
    hide();
    QCoreApplication::processEvents();
    // Closes the list that StoreCpnBtn may have opened; it is called whether or not a member was
    // on the bill.
    DM->GetCustCpn(3, false);
    BtnsDownClear();
    // Comes last because it sets the result the caller receives and ends the modal loop; the
    // clean-up has to be finished by then.
    QDialog::done(result);
}
