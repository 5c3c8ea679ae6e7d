// The member desk's controls and where they sit.
#include "screens/members/u626_Member.h"

#include "controls/TavroImgBtn.h"
#include "controls/TavroTrnBtn.h"
#include "screens/members/MemberInputs.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>

namespace {

// Shared by the labels and edits built here. Combo boxes, date pickers and radio buttons are given
// no font and keep the one they inherit.
const QString kFont = QStringLiteral("NanumGothic");

// The label belongs to its parent, so callers can drop the returned pointer. They use it only to
// change something afterwards: a name, an alignment or hiding. Size 12 suits the captions beside
// fields; the desk title passes 20 and the family headings 11.
QLabel* Caption(QWidget* parent, const QString& text, const QRect& place, int size = 12)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(place);
    l->setFont(QFont(kFont, size, QFont::Bold));
    return l;
}

// Builds a read-only, row-selecting grid over one table. The grid is handed the table's address,
// not a copy of its rows, so a grid and the code that fills its table must refer to the same
// member. Each column is a field name, a heading and a width.
TTavroGrid* Grid(QWidget* parent, const char* name, const QRect& place, TVirtualTable& table,
                 std::initializer_list<std::tuple<const char*, const char*, int>> columns)
{
    auto* g = new TTavroGrid(parent);
    g->setObjectName(QLatin1String(name));
    g->setGeometry(place);
    g->SetOptions(TTCustomDBGrid::dgTitles | TTCustomDBGrid::dgColLines | TTCustomDBGrid::dgRowLines
                  | TTCustomDBGrid::dgRowSelect | TTCustomDBGrid::dgAlwaysShowSelection);
    g->SetReadOnly(true);
    // Field names are plain ASCII, but the headings are Korean and stored as UTF-8 bytes; reading
    // them as Latin-1 would garble them. A width of 0 keeps a field in the grid without showing
    // it, as the find page does with ABADNB.
    for (const auto& [field, title, width] : columns)
        g->Columns().Add(QString::fromLatin1(field), QString::fromUtf8(title), width);
    g->SetDataSource(&table);
    return g;
}

// Sets no date and no range. The family rows add their own lower limit afterwards; the period
// pickers of the history pages are left with the defaults.
QDateEdit* Picker(QWidget* parent, const char* name, const QRect& place)
{
    auto* d = new QDateEdit(parent);
    d->setObjectName(QLatin1String(name));
    d->setGeometry(place);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    return d;
}

} // namespace

// Attaches no handler: a button made here does nothing until the caller sets OnClick or OnMouseUp.
// The tag is what a shared handler switches on, so it has to be unique only among buttons with the
// same handler. 1001, for example, is the address search in one handler and the prepayment in
// another.
TTavroImgBtn* TF626_Member::Button(QWidget* parent, const char* name, const QString& caption, int tag,
                                   const QRect& place)
{
    auto* b = new TTavroImgBtn(parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(place);
    b->SetCaption(caption);
    b->Tag = tag;
    return b;
}

// A member rather than a free helper because the form installs itself as event filter: every edit
// made here passes its events through the form first. A QLineEdit created without this call would
// miss that handling.
QLineEdit* TF626_Member::Edit(QWidget* parent, const char* name, const QRect& place)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setGeometry(place);
    e->setFont(QFont(kFont, 13));
    e->installEventFilter(this);
    return e;
}

// Builds the top row. The search field reacts at each change of its text, while the inquiry button
// runs the search handler on a press; both work with the kind chosen in the combo box to their
// left.
void TF626_Member::BuildSearch()
{
    Label32 = Caption(this, QStringLiteral("고객상세찾기"), {20, 8, 200, 44}, 20);
    Label32->setObjectName(QStringLiteral("Label32"));
    CMB_GUBUN = new QComboBox(this);
    CMB_GUBUN->setObjectName(QStringLiteral("CMB_GUBUN"));
    CMB_GUBUN->setGeometry(230, 10, 130, 44);
    CMB_GUBUN->addItems({QStringLiteral("전화번호"), QStringLiteral("바코드"), QStringLiteral("카드번호"),
                         QStringLiteral("이름"), QStringLiteral("고객번호")});
    // activated is emitted only when a user picks an entry, even the current one again. Setting
    // the index from code does not run the handler.
    connect(CMB_GUBUN, &QComboBox::activated, this, [this] { CMB_GUBUNClick(); });
    edt_Tel = Edit(this, "edt_Tel", {366, 10, 330, 44});
    // QLineEdit has no Tag field as the touch buttons have, so the number is kept as a dynamic
    // property. It is read back by the exact name "Tag", and a misspelt name yields an invalid
    // value rather than a compile error.
    edt_Tel->setProperty("Tag", 1001);
    connect(edt_Tel, &QLineEdit::textChanged, this, [this] { edt_FindChange(); });
    BTN_INQUIRY = Button(this, "BTN_INQUIRY", QStringLiteral("조 회"), 603, {702, 10, 100, 44});
    BTN_INQUIRY->OnClick = [this](TTouchControl*) { BTN_INQUIRYClick(); };
    TavroTrnBtn3 = new TTavroTrnBtn(this);
    TavroTrnBtn3->setObjectName(QStringLiteral("TavroTrnBtn3"));
    TavroTrnBtn3->setGeometry(904, 8, 110, 44);
    TavroTrnBtn3->SetCaption(QStringLiteral("닫 기"));
    TavroTrnBtn3->Tag = 605;
    TavroTrnBtn3->OnClick = [this](TTouchControl*) { TavroTrnBtn3Click(); };
}

// Lays the member digest in two lines, y 62 and y 94, each 30 high. The second ends at 124, ten
// pixels above the pages at 134. Captions are fixed text and are not kept; the value labels start
// empty and are kept in members so that they can be refilled for another member.
void TF626_Member::BuildPanel()
{
    // Values are right-aligned so that figures end at the same edge whatever their length,
    // directly before a unit such as the one after the coupon count.
    const auto value = [this](const char* name, const QRect& place) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(place);
        l->setFont(QFont(kFont, 13, QFont::Bold));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    lb_CustName = value("lb_CustName", {20, 62, 160, 30});
    // Overrides the right alignment just set by the helper, since this label holds a name and not
    // a figure.
    lb_CustName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lb_CustClass = value("lb_CustClass", {20, 94, 160, 30});
    Caption(this, QStringLiteral("P"), {190, 62, 20, 30});
    lb_CustPoint = value("lb_CustPoint", {210, 62, 100, 30});
    Caption(this, QStringLiteral("쿠폰"), {320, 62, 40, 30});
    lb_CustCpnCnt = value("lb_CustCpnCnt", {360, 62, 60, 30});
    Caption(this, QStringLiteral("매"), {424, 62, 20, 30});
    Caption(this, QStringLiteral("선입"), {460, 62, 40, 30});
    lb_CustPrepay = value("lb_CustPrepay", {500, 62, 110, 30});
    Caption(this, QStringLiteral("미수"), {630, 62, 40, 30});
    lb_CustStock = value("lb_CustStock", {670, 62, 110, 30});
    Caption(this, QStringLiteral("구매수(액)"), {190, 94, 90, 30});
    lb_CustSdCnt = value("lb_CustSdCnt", {280, 94, 60, 30});
    lb_CustAmount = value("lb_CustAmount", {340, 94, 130, 30});
    Caption(this, QStringLiteral("최종방문"), {500, 94, 80, 30});
    lb_CustLastDate = value("lb_CustLastDate", {580, 94, 120, 30});
}

// Creates the seven sheets and their buttons first, then fills the sheets, because the fill
// methods fetch their parent with widget(index). The three arrays run in parallel, and their order
// must match the pg constants used as indexes here and in BuildHistoryPages. Moving an entry in
// one array alone would open the wrong page or put controls on the wrong sheet.
void TF626_Member::BuildPages()
{
    static const char* const names[] = {"tib_CustFind", "tib_EditCustInfo", "tib_Point", "TavroImgBtn9",
                                        "TavroImgBtn10", "TavroImgBtn11",   "TavroImgBtn12"};
    static const char* const captions[] = {"고객찾기", "고객정보 수정", "포인트현황", "제품구매현황",
                                           "쿠폰현황", "선수금내역",    "미수금내역"};
    static const char* const sheets[] = {"tbs_FindCust", "tbs_CustInfo", "tbs_Point", "tbs_SaleStatus",
                                         "tbs_Coupon",   "tbs_Preapy",   "tbs_Stock"};
    pgc_Member = new QStackedWidget(this);
    pgc_Member->setObjectName(QStringLiteral("pgc_Member"));
    // The pages, the page buttons and the commands lie above the on-screen
    // keyboard's corner (y 490 on) or right of it.
    pgc_Member->setGeometry(132, 134, 760, 350);
    for (int page = 0; page < 7; ++page) {
        auto* sheet = new QWidget(pgc_Member);
        sheet->setObjectName(QLatin1String(sheets[page]));
        pgc_Member->addWidget(sheet);
        // The tag is the page index itself. Buttons step by 50: page 0 sits at y 134 and page 6 at
        // 434, ending at 480, so one more button at this step would run past the keyboard's edge
        // at 490.
        TTavroImgBtn* b = Button(this, names[page], QString::fromUtf8(captions[page]), page, {10, 134 + page * 50, 114, 46});
        b->SetGroupIndex(1);
        b->OnMouseUp = [this](TTouchControl* s, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { TavroImgBtnMouseUp(s); };
        pageButtons[page] = b;
    }
    BuildFindPage(pgc_Member->widget(pgFind));
    // The record page shows the member's fields or the family rows, one at
    // a time, under the same commands.
    QWidget* record = pgc_Member->widget(pgCustInfo);
    // Both containers must exist before BuildRecordPage adds the commands to the same parent. Qt
    // stacks later siblings on top; if this full-size widget came last, it would cover the
    // commands and take their clicks.
    wg_CustFields = new QWidget(record);
    wg_CustFields->setObjectName(QStringLiteral("wg_CustFields"));
    wg_CustFields->setGeometry(0, 0, 760, 350);
    wg_Family = new QWidget(record);
    wg_Family->setObjectName(QStringLiteral("wg_Family"));
    // Starts at 112 because the second row of commands ends at 106 (56 + 50). The commands
    // therefore stay visible and usable while the family rows are shown.
    wg_Family->setGeometry(0, 112, 760, 238);
    wg_Family->hide();
    BuildRecordPage(record);
    BuildFamily(wg_Family);
    BuildHistoryPages();
}

// Fills the find page with the result grid and its two scroll buttons. The last column, ABADNB,
// has no heading and no width, but it must stay: PayBill reads that field of the current row to
// select the member before a card payment.
void TF626_Member::BuildFindPage(QWidget* page)
{
    tgd_FindMember = Grid(page, "tgd_FindMember", {0, 0, 690, 340}, ds_FindCust,
                          {{"ABCARD", "고객코드", 110}, {"ABNAME", "고객명", 80}, {"ABPJAN", "포인트", 60},
                           {"ABGADT", "가입일", 80}, {"ABGRAD", "고객등급", 60}, {"ABTEL1", "전화번호", 100},
                           {"ABMOBI", "핸드폰", 110}, {"ABADDR", "주소", 160}, {"ABADNB", "", 0}});
    tgd_FindMember->OnMouseUp = [this](TTCustomDBGrid*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        tgd_FindMemberMouseUp();
    };
    tib_Skl6 = Button(page, "tib_Skl6", QStringLiteral("▲"), 401, {696, 0, 60, 166});
    tib_Skl7 = Button(page, "tib_Skl7", QStringLiteral("▼"), 402, {696, 174, 60, 166});
    for (TTavroImgBtn* b : {tib_Skl6, tib_Skl7})
        b->OnClick = [this](TTouchControl* s) { tib_Scrolls(s); };
}

// Uses two parents on purpose. Controls placed on wg_CustFields disappear with it when the family
// rows are shown; the four placed on the record sheet stay in both views. A new control belongs to
// one or the other according to whether it should survive that switch.
void TF626_Member::BuildRecordPage(QWidget* record)
{
    QWidget* page = wg_CustFields;
    // Puts a 90-wide caption at x and the edit 92 to the right of it, so the second column, at
    // 270, has its edits at 362. The return value has to be stored by the caller, since the
    // handlers reach the fields through the members.
    const auto row = [&](const QString& label, int x, int y, int w, const char* name, int tag) {
        Caption(page, label, {x, y, 90, 36});
        QLineEdit* e = Edit(page, name, {x + 92, y, w, 36});
        e->setProperty("Tag", tag);
        return e;
    };
    edt_BarCode = row(QStringLiteral("바코드번호"), 0, 0, 170, "edt_BarCode", 3001);
    edt_Card = row(QStringLiteral("카드번호"), 270, 0, 170, "edt_Card", 3002);
    edt_CustName = row(QStringLiteral("고  객  명"), 0, 42, 170, "edt_CustName", 3003);
    edt_Class = row(QString(), 270, 42, 60, "edt_Class", 3004);
    edt_ZipCode = row(QStringLiteral("우편  번호"), 0, 84, 100, "edt_ZipCode", 3005);
    edt_Address = row(QStringLiteral("주      소"), 0, 126, 440, "edt_Address", 3006);
    edt_Mobile = row(QStringLiteral("휴대  전화"), 0, 168, 170, "edt_Mobile", 3007);
    edt_Teli = row(QStringLiteral("전화  번호"), 270, 168, 170, "edt_Teli", 3008);
    // textChanged also fires when code sets the text, so BarCodeChange runs for a number filled in
    // by MakeBarcodeNumber as well as for one typed or scanned.
    connect(edt_BarCode, &QLineEdit::textChanged, this, [this] { BarCodeChange(); });
    for (QLineEdit* phone : {edt_Mobile, edt_Teli})
        connect(phone, &QLineEdit::textChanged, this, [this, phone] { FaPhoneChange(phone); });
    cp_ComboBox1 = new QComboBox(page);
    cp_ComboBox1->setObjectName(QStringLiteral("cp_ComboBox1"));
    cp_ComboBox1->setGeometry(540, 168, 90, 36);
    cp_ComboBox1->addItems(CarrierNames());
    cp_ComboBox2 = new QComboBox(page);
    cp_ComboBox2->setObjectName(QStringLiteral("cp_ComboBox2"));
    cp_ComboBox2->setGeometry(636, 168, 110, 36);
    cp_ComboBox2->addItems(PhoneKindNames());

    // Builds one date as three edits and a solar/lunar pair. The members are passed by address
    // because the controls are created in here and have to end up in the form's own pointers. The
    // length limits of 4, 2 and 2 bound the digits typed but do not check that they form a date.
    const auto date = [&](const QString& label, int y, const char* yy, const char* mm, const char* dd, QLineEdit** a,
                          QLineEdit** b, QLineEdit** c, QRadioButton** solar, QRadioButton** lunar) {
        Caption(page, label, {0, y, 90, 36});
        *a = Edit(page, yy, {92, y, 70, 36});
        *b = Edit(page, mm, {166, y, 44, 36});
        *c = Edit(page, dd, {214, y, 44, 36});
        (*a)->setMaxLength(4);
        (*b)->setMaxLength(2);
        (*c)->setMaxLength(2);
        // Radio buttons exclude each other among the children of one parent. Each pair gets its
        // own container; placed straight on the page, the birth, anniversary and sex buttons would
        // form one group with a single choice among all six.
        auto* group = new QWidget(page);
        group->setGeometry(264, y, 140, 36);
        *solar = new QRadioButton(QStringLiteral("양력"), group);
        (*solar)->setGeometry(0, 0, 70, 36);
        *lunar = new QRadioButton(QStringLiteral("음력"), group);
        (*lunar)->setGeometry(70, 0, 70, 36);
    };
    date(QStringLiteral("생년  월일"), 210, "edt_Birth_YYYY", "edt_Birth_MM", "edt_Birth_DD", &edt_Birth_YYYY,
         &edt_Birth_MM, &edt_Birth_DD, &rb_solar, &rb_lunar);
    date(QStringLiteral("기  념  일"), 252, "edt_wedding_YYYY", "edt_wedding_MM", "edt_wedding_DD", &edt_wedding_YYYY,
         &edt_wedding_MM, &edt_wedding_DD, &rb_wed_solar, &rb_wed_lunar);
    rb_solar->setObjectName(QStringLiteral("rb_solar"));
    rb_lunar->setObjectName(QStringLiteral("rb_lunar"));
    auto* sex = new QWidget(page);
    sex->setGeometry(540, 210, 200, 36);
    rb_Man = new QRadioButton(QStringLiteral("남자"), sex);
    rb_Man->setObjectName(QStringLiteral("rb_Man"));
    rb_Man->setGeometry(0, 0, 80, 36);
    rb_Woman = new QRadioButton(QStringLiteral("여자"), sex);
    rb_Woman->setObjectName(QStringLiteral("rb_Woman"));
    rb_Woman->setGeometry(80, 0, 80, 36);

    // Parented to the record sheet, like the other commands at its right edge, while the address
    // search below goes on the fields page because it serves only the field beside it.
    btn_NewCust = Button(record, "btn_NewCust", QStringLiteral("신규"), 1002, {540, 0, 100, 50});
    btn_EditCust = Button(record, "btn_EditCust", QStringLiteral("수정"), 1003, {646, 0, 100, 50});
    TavroImgBtn75 = Button(page, "TavroImgBtn75", QStringLiteral("주소검색"), 1001, {200, 84, 110, 36});
    MakeNo_btn = Button(record, "MakeNo_btn", QStringLiteral("번호생성"), 1010, {540, 56, 100, 50});
    MakeNo_btn->hide();
    btn_Family = Button(record, "btn_Family", QStringLiteral("가족정보"), 0, {646, 56, 100, 50});
    btn_Family->OnClick = [this](TTouchControl*) {
        LogPress(btn_Family->Caption());
        // isHidden tells whether the widget itself was hidden, whatever the state of its parents,
        // so each press flips between the two views. It starts out true, because BuildPages hides
        // the family rows, and the first press shows them.
        ShowFamily(wg_Family->isHidden());
    };
    for (TTavroImgBtn* b : {btn_NewCust, btn_EditCust, TavroImgBtn75, MakeNo_btn})
        b->OnClick = [this](TTouchControl* s) { TavroImgBtnClick(s); };
}

// Builds six rows of six controls, the columns taken from xs and ws. Every row keeps a flag in
// baEdt that its controls set when they change. Rows step by 35 from y 28, so the last starts at
// 203 and ends at 235, just inside the container's 238.
void TF626_Member::BuildFamily(QWidget* page)
{
    static const char* const headers[] = {"관 계", "성 명", "성별", "생 년 월 일", "음양", "전 화 번 호"};
    static const int xs[] = {0, 110, 240, 320, 470, 550};
    static const int ws[] = {104, 124, 74, 144, 74, 190};
    for (int c = 0; c < 6; ++c)
        Caption(page, QString::fromUtf8(headers[c]), {xs[c], 0, ws[c], 26}, 11)->setAlignment(Qt::AlignCenter);
    for (int row = 0; row < 6; ++row) {
        const int y = 28 + row * 35;
        // Object names count from 1 while the arrays, the Tag and baEdt count from 0: cbx_Relt1 is
        // row 0.
        const QString n = QString::number(row + 1);
        const auto combo = [&](const QString& base, int c, const QStringList& items) {
            auto* b = new QComboBox(page);
            b->setObjectName(base + n);
            b->setGeometry(xs[c], y, ws[c], 32);
            b->addItems(items);
            b->setProperty("Tag", row);
            // Connected after addItems on purpose. The first item added to an empty combo box
            // moves its index from -1 to 0 and emits this signal, which would mark every row as
            // edited while the screen is being built.
            connect(b, &QComboBox::currentIndexChanged, this, [this, row] { baEdt[row] = true; });
            return b;
        };
        cbx_Relt[row] = combo(QStringLiteral("cbx_Relt"), 0,
                              {QStringLiteral("조부"), QStringLiteral("조모"), QStringLiteral("부"), QStringLiteral("모"),
                               QStringLiteral("자녀"), QStringLiteral("여친")});
        edt_FaName[row] = Edit(page, "", {xs[1], y, ws[1], 32});
        edt_FaName[row]->setObjectName(QStringLiteral("edt_FaName") + n);
        // Unlike the other signals this one can also clear the flag: emptying the name unmarks the
        // row, even if its combos or date were changed before. A later change to one of those
        // marks it again.
        connect(edt_FaName[row], &QLineEdit::textChanged, this,
                [this, row](const QString& text) { baEdt[row] = !text.isEmpty(); });
        cbx_FaSex[row] = combo(QStringLiteral("cbx_FaSex"), 2, {QStringLiteral("남"), QStringLiteral("여")});
        dtp_FaBirth[row] = Picker(page, "", {xs[3], y, ws[3], 32});
        dtp_FaBirth[row]->setObjectName(QStringLiteral("dtp_FaBirth") + n);
        // The blank special text is shown only while the date equals this minimum, so 1900-01-01
        // is the value that means an empty birth date. Code that clears or tests the field has to
        // use the same date.
        dtp_FaBirth[row]->setMinimumDate(QDate(1900, 1, 1));
        dtp_FaBirth[row]->setSpecialValueText(QStringLiteral(" "));   // the lowest date: no birth date
        // Like textChanged, dateChanged does not tell a user's change from one made by code, so
        // filling the rows from stored data sets the flags too.
        connect(dtp_FaBirth[row], &QDateEdit::dateChanged, this, [this, row] { baEdt[row] = true; });
        cbx_Lunar[row] = combo(QStringLiteral("cbx_Lunar"), 4, {QStringLiteral("양"), QStringLiteral("음")});
        edt_FaPhone[row] = Edit(page, "", {xs[5], y, ws[5], 32});
        edt_FaPhone[row]->setObjectName(QStringLiteral("edt_FaPhone") + n);
        QLineEdit* phone = edt_FaPhone[row];
        connect(phone, &QLineEdit::textChanged, this, [this, phone] { FaPhoneChange(phone); });
    }
}

// Fills the five history sheets: points, sales with their detail, coupons, prepayments and
// receivables. The local helpers cover what repeats, namely the scroll pairs and the search
// period.
void TF626_Member::BuildHistoryPages()
{
    // Adds an up button at the given place and a down button of the same size 8 below it, both
    // wired to HistoryScroll with tags 1 and 2. The height is chosen to match the grid: 96 + 8 +
    // 96 gives the 200 of the sales grid, 61 + 8 + 61 the 130 of its detail.
    const auto scrolls = [this](QWidget* page, const char* up, const char* down, const QRect& first) {
        for (auto [name, tag, place] : {std::tuple{up, 1, first}, std::tuple{down, 2, first.translated(0, first.height() + 8)}}) {
            TTavroImgBtn* b = Button(page, name, tag == 1 ? QStringLiteral("▲") : QStringLiteral("▼"), tag, place);
            b->OnClick = [this](TTouchControl* s) { HistoryScroll(s); };
        }
    };
    QWidget* points = pgc_Member->widget(pgPoint);
    TavroGrid1 = Grid(points, "TavroGrid1", {0, 0, 690, 340}, ds_PTHist,
                      {{"CMNAME", "지점명", 110}, {"SHDATE", "발행일자", 90}, {"SHTIME", "발행시각", 80},
                       {"CUNAME", "고객명", 90}, {"SSAMT", "사용포인트", 100}, {"SHJPOI", "적립포인트", 100},
                       {"SHPJAN", "잔여포인트", 100}});
    scrolls(points, "TavroImgBtn49", "TavroImgBtn50", {696, 0, 60, 166});

    QWidget* sales = pgc_Member->widget(pgSaleStatus);
    TavroGrid2 = Grid(sales, "TavroGrid2", {0, 0, 690, 200}, DS_SALESTATUS,
                      {{"sale_date", "구매일시", 150}, {"buut_name", "구매지점", 140}, {"tot_mechul", "구매금액", 120},
                       {"kyty_name", "결제", 110}, {"SHJPOI", "적립액", 100}});
    // The lower grid depends on the row chosen here, so its lines are loaded again at each release
    // of the mouse on the upper one.
    TavroGrid2->OnMouseUp = [this](TTCustomDBGrid*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        LoadSaleDtl();
        LogPress(QStringLiteral("TavroGrid2"));
    };
    scrolls(sales, "TavroImgBtn53", "TavroImgBtn54", {696, 0, 60, 96});
    TavroGrid3 = Grid(sales, "TavroGrid3", {0, 210, 690, 130}, DS_DETAIL,
                      {{"SDSEQ", "No", 50}, {"itnb_name", "품    명", 260}, {"SDPRC1", "단가", 110},
                       {"SDQTY", "수량", 80}, {"TOT_MECHUL", "합 계", 130}});
    scrolls(sales, "TavroImgBtn52", "TavroImgBtn51", {696, 210, 60, 61});

    QWidget* coupons = pgc_Member->widget(pgCoupon);
    TavroGrid4 = Grid(coupons, "TavroGrid4", {0, 0, 690, 300}, ds_coupon,
                      {{"NALJA", "발행일", 84}, {"BUUT_NAME", "발행지점", 90}, {"coupon_name", "쿠폰종류", 110},
                       {"TIMESU", "매수", 44}, {"DCRATE", "할인(%,원)", 76}, {"SA_NALJA", "사용일", 84},
                       {"SA_BUUT_NAME", "사용지점", 80}, {"SHAMT", "결제금액", 70}, {"TISUNG", "관계", 50}});
    scrolls(coupons, "TavroImgBtn6", "TavroImgBtn55", {696, 0, 60, 146});
    TavroTrnBtn1 = new TTavroTrnBtn(coupons);
    TavroTrnBtn2 = new TTavroTrnBtn(coupons);
    // The tuples copy the two pointers, so both buttons must be created before this loop;
    // otherwise it would work on the old pointer values.
    for (auto [b, name, caption, tag, x] : {std::tuple{TavroTrnBtn1, "TavroTrnBtn1", "쿠폰재발행", 1230, 0},
                                            std::tuple{TavroTrnBtn2, "TavroTrnBtn2", "강제사용", 1231, 130}}) {
        b->setObjectName(QLatin1String(name));
        b->setGeometry(x, 306, 120, 44);
        b->SetCaption(QString::fromUtf8(caption));
        b->Tag = tag;
        b->OnClick = [this](TTouchControl* s) { TavroTrnBtn1Click(s); };
    }
    Caption(coupons, QStringLiteral("쿠폰 삭제 사유"), {270, 306, 120, 44})->hide();
    edt_CouponIssue = Edit(coupons, "edt_CouponIssue", {390, 306, 100, 44});
    edt_CouponIssue->setProperty("Tag", 1203);
    edt_CouponIssue->setMaxLength(6);
    edt_CouponIssue->hide();

    // Shared by the prepayment and receivable pages. The print button's tag is the find tag plus
    // 2, so 1004 gives 1006 and 1005 gives 1007. The four stay distinct in TavroImgBtnClick, which
    // also receives 1001, 1002, 1003 and 1010 from the record page; a new tag there must avoid all
    // of these.
    const auto period = [this](QWidget* page, const char* st, const char* ed, QDateEdit** from, QDateEdit** to,
                               const char* find, const char* print, int findTag, TTavroImgBtn** findButton,
                               TTavroImgBtn** printButton) {
        Caption(page, QStringLiteral("검색기간 : "), {0, 0, 100, 40});
        *from = Picker(page, st, {100, 0, 140, 40});
        Caption(page, QStringLiteral("~"), {246, 0, 20, 40});
        *to = Picker(page, ed, {266, 0, 140, 40});
        *findButton = Button(page, find, QStringLiteral("조 회"), findTag, {420, 0, 100, 40});
        *printButton = Button(page, print, QStringLiteral("출 력"), findTag + 2, {526, 0, 100, 40});
        for (TTavroImgBtn* b : {*findButton, *printButton})
            b->OnClick = [this](TTouchControl* s) { TavroImgBtnClick(s); };
    };
    QWidget* prepay = pgc_Member->widget(pgPrepay);
    period(prepay, "dtp_PrepaySt", "dtp_PrepayEd", &dtp_PrepaySt, &dtp_PrepayEd, "TavroImgBtn15", "TavroImgBtn13", 1004,
           &TavroImgBtn15, &TavroImgBtn13);
    TavroGrid5 = Grid(prepay, "TavroGrid5", {0, 46, 690, 294}, ds_PrePay,
                      {{"SHDATE", "사용일", 90}, {"SHTIME", "사용시간", 80}, {"CMNAME", "지점명", 110},
                       {"INAMT", "입금 금액", 100}, {"OUTAMT", "출금 금액", 100}, {"SHSJAN", "잔여 금액", 110},
                       {"gubun", "구분", 80}});
    // This page's pair has no action.
    Button(prepay, "TavroImgBtn57", QStringLiteral("▲"), 1, {696, 46, 60, 140});
    Button(prepay, "TavroImgBtn56", QStringLiteral("▼"), 2, {696, 194, 60, 140});

    QWidget* stock = pgc_Member->widget(pgStock);
    period(stock, "dtp_StockSt", "dtp_StockEd", &dtp_StockSt, &dtp_StockEd, "TavroImgBtn16", "TavroImgBtn14", 1005,
           &TavroImgBtn16, &TavroImgBtn14);
    TavroGrid6 = Grid(stock, "TavroGrid6", {0, 46, 690, 294}, ds_Stock,
                      {{"SHDATE", "사용일", 90}, {"SHTIME", "사용시간", 80}, {"CMNAME", "지점명", 110},
                       {"RBAMT", "미수 금액", 100}, {"SSAMT", "미수 입금", 100}, {"SHMJAN", "미수 잔액", 110},
                       {"CMT", "구분", 80}});
    scrolls(stock, "TavroImgBtn59", "TavroImgBtn58", {696, 46, 60, 140});
}

// Builds the right-hand column in steps of 66. The first two buttons have handlers of their own
// and a tag of 0; the others share btn_Spmmc_Click, which tells them apart by tag alone.
void TF626_Member::BuildCommands()
{
    TavroImgBtn18 = Button(this, "TavroImgBtn18", QStringLiteral("영수증출력"), 0, {904, 134, 110, 60});
    TavroImgBtn18->OnClick = [this](TTouchControl*) { TavroImgBtn18Click(); };
    TavroImgBtn19 = Button(this, "TavroImgBtn19", QStringLiteral("고객찾기저장"), 0, {904, 200, 110, 60});
    TavroImgBtn19->OnClick = [this](TTouchControl*) { TavroImgBtn19Click(); };
    TavroImgBtn1 = Button(this, "TavroImgBtn1", QStringLiteral("선수금"), 1001, {904, 266, 110, 60});
    TavroImgBtn2 = Button(this, "TavroImgBtn2", QStringLiteral("포인트"), 1002, {904, 332, 110, 60});
    TavroImgBtn3 = Button(this, "TavroImgBtn3", QStringLiteral("고객등급"), 1003, {904, 398, 110, 60});
    TavroImgBtn4 = Button(this, "TavroImgBtn4", QStringLiteral("현금결제"), 1004, {904, 464, 110, 60});
    TavroImgBtn5 = Button(this, "TavroImgBtn5", QStringLiteral("카드결제"), 1005, {904, 530, 110, 60});
    TavroImgBtn8 = Button(this, "TavroImgBtn8", QStringLiteral("바코드전송"), 1010, {904, 596, 110, 60});
    // Takes the same place as the first-send button, because only one of the two applies at a
    // time. Both start hidden, and chksendsms decides which one appears.
    TavroImgBtn17 = Button(this, "TavroImgBtn17", QStringLiteral("바코드재전송"), 1011, {904, 596, 110, 60});
    for (TTavroImgBtn* b : {TavroImgBtn1, TavroImgBtn2, TavroImgBtn3, TavroImgBtn4, TavroImgBtn5, TavroImgBtn8, TavroImgBtn17})
        b->OnClick = [this](TTouchControl* s) { btn_Spmmc_Click(s); };
    TavroImgBtn8->hide();
    TavroImgBtn17->hide();
}
