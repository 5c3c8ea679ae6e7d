/*
 * Builds and runs the settlement dialog: two pages of captioned amounts, a row of action buttons,
 * and the closing run that counts the cash, prints the statement and can close the store. Each
 * opening goes through showEvent to FormShow, which picks head office or local once, reads one
 * settlement row and writes its columns into labels. Those labels are the working store: Figure
 * parses their text back, and the total, the printed sheets and the cash count take their amounts
 * from it. The period and the path found by FormShow are reused by ClosingRun, so FormShow has to
 * run first and runs again after a closing is stored.
 */
#include "screens/closing/u661_Settle.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/SystemClock.h"
#include "platform/TextHelpers.h"
#include "receipts/ClosingSheets.h"
#include "records/OpenTables.h"
#include "screens/backoffice/u663_FixDailyStock.h"
#include "screens/closing/SettleStore.h"
#include "screens/closing/u609_StartCash.h"
#include "screens/closing/u634_CheckList.h"
#include "screens/closing/u661_ReissueSett.h"
#include "screens/closing/u610_CountCash.h"
#include "screens/closing/u661_Settle_Magam.h"
#include "screens/closing/u665_CardMechu.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "controls/ModalSeam.h"
#include "shell/ui/u201_Main.h"
#include "shell/ui/u401_Dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>

#include <algorithm>
#include <exception>

TF661_Settle* F661_Settle = nullptr;

namespace {

const QString kFontFamily = QStringLiteral("NanumGothic");
const QString kLogPrefix = QStringLiteral("TF661_Settle:");
const QColor kKeyFace(0x3d, 0x4b, 0x60);
const QColor kCloseFace(0x9a, 0x4a, 0x4a);
// Shared by the box height, the row offsets and the label heights. The longest table has 17 rows,
// so its box is 34 + 17 * 30 = 544 high and ends at 550 of the page's 600. 18 rows still fit, 19
// would be cut off.
constexpr int kRowHeight = 30;

// One line of a page. The label becomes the key in figures_, and kColumns and FormShow look it up
// by exactly that spelling, case included (lab_ and LAB_ both occur). A key that matches nothing
// is ignored by SetFigure, and the line then stays at "0".
struct TFigureDef {
    const char16_t* caption;
    const char* label;
};

// The first page, column by column.
const TFigureDef kSalesColumn[] = {
    {u"현금", "lab_Jn1"},         {u"현금 영수증", "lab_Jn2"},    {u"신용카드", "lab_Jn4"},
    {u"Backup단말기", "lab_Jn5"}, {u"통장 입금", "lab_Jn6"},      {u"*상품권 사용", "lab_Mc18"},
    {u"*선입금 사용", "lab_Mc17"}, {u"*미수 처리", "lab_Mc15"},   {u"+환전쿠폰(식권)", "lab_Jn27"},
    {u" -반환금(상,환전쿠폰)", "lab_Jn14"}, {u"순매출액", "lab_Jn25"}, {u"V.A.T", "lab_Jn26"},
    {u"실매출액", "lab_Jn30"},    {u"접대", "lab_Mc49"},          {u"객수", "lab_Jn21"},
    {u"객단가", "lab_Jn22"}};
// Several of these lines show the same column as a line of the cash column, for example sangcash,
// preibcash and misucash. Each needs its own label because figures_ holds one widget per key.
// LAB_MC27 is absent from kColumns, since FormShow adds it up from two columns.
const TFigureDef kTakingsColumn[] = {
    {u"+포인트 사용", "lab_Mc26"},     {u"+할인,서비스", "LAB_MC27"},   {u"+쿠폰사용", "LAB_MC67"},
    {u"+이벤트쿠폰사용", "LAB_MCl71"}, {u"+포인트카드사용", "LAB_POINTCARD"}, {u"+절사 금액", "lab_Jn15"},
    {u"*상품권 현금매출", "lab_Mc30"}, {u"*상품권통장매출", "lab_Mc77"}, {u"*상품권 카드매출", "lab_Mc80"},
    {u"*선입금현금매출", "lab_Jn3"},   {u"*선입금통장매출", "lab_Jn82"}, {u"*선입금카드매출", "lab_Jn85"},
    {u"*미수현금입금", "lab_Mc31"},    {u"*미수통장입금", "lab_Mc87"},  {u"*미수카드입금", "lab_Mc92"},
    {u"*주문계약금", "lab_Jn31"},      {u"총 매출액", "lab_Jn7"}};
// The sign in a caption is the sign its line has in the total lab_Jn16, so a changed sign has to
// be changed in the sum in FormShow too. The three unsigned lines at the top stay out of the sum,
// while lab_Jn14 from the first column and the hidden prereturn are subtracted in it.
const TFigureDef kCashColumn[] = {
    {u"테이블잔여결제", "lab_Jn23"},     {u"테이블잔여고객", "lab_Jn24"},   {u" 이전마감시제금", "lab_Jn67"},
    {u"+영업 준비금", "lab_Jn8"},        {u"+현금 매출(현금영수증)", "lab_Jn9"}, {u"+상품권 현금매출", "lab_Jn121"},
    {u"+선입금 현금매출", "lab_Jn128"},  {u"+미수 현금입금", "lab_Jn132"}, {u"+경비 입금", "lab_Jn10"},
    {u"- 경비 출금", "lab_Jn12"},        {u"+중간 입금", "lab_Jn11"},      {u"- 중간 출금", "lab_Jn13"},
    {u"- 중간정산과부족금", "lab_Jn17"}, {u"- 중간정산출금", "lab_Jn19"},  {u"+중간정산입금", "lab_Jn20"},
    {u"정산 총액", "lab_Jn16"}};
// The second page.
const TFigureDef kDetailLeft[] = {
    {u"경비 지출", "lab_EailyExpense"}, {u"경비 입금", "lab_EailyDeposit"}, {u"경비 총액", "lab_EailySum"},
    {u"반품 현금", "lab_Mc1"},  {u"타지점현금", "lab_Mc2"}, {u"반품 카드", "lab_Mc3"}, {u"단말기", "lab_Mc4"},
    {u"상품권", "lab_Mc5"},     {u"제휴쿠폰", "lab_Mc6"},   {u"통장 입금", "lab_Mc7"}, {u"미수 입금", "lab_Mc8"},
    {u"선입금", "lab_Mc9"},     {u"포인트", "lab_Mc10"},    {u"할인", "lab_Mc11"},     {u"제휴사 쿠폰", "lab_Mc12"},
    {u"자사 쿠폰", "lab_Mc13"}, {u"제품할인", "lab_Mc14"}};
const TFigureDef kDetailMiddle[] = {
    {u"포인트 적립", "lab_Mc16"}, {u"환경분담", "lab_Mc20"}, {u"주문", "lab_Mc21"},     {u"서비스", "lab_Mc22"},
    {u"시식", "lab_Mc23"},        {u"증정", "lab_Mc24"},     {u"폐기", "lab_Mc25"},     {u"캐쉬백 사용", "lab_Mc28"},
    {u"캐쉬백 적립", "lab_Mc29"}, {u"제품물대", "lab_Mc47"}, {u"KTF할인카드", "lab_Mc50"}, {u"기프티콘", "lab_Mc51"}};
const TFigureDef kDetailCounts[] = {
    {u"현금", "lab_Mc33"},        {u"현금 반품", "lab_Mc34"},  {u"타점현금반품", "lab_Mc35"}, {u"카드", "lab_Mc36"},
    {u"카드 반품", "lab_Mc37"},   {u"현금 영수증", "lab_Mc38"}, {u"통장 입금", "lab_Mc39"},  {u"통장 반품", "lab_Mc40"},
    {u"상품권 매출", "lab_Mc41"}, {u"상품권 반품", "lab_Mc42"}, {u"주문", "lab_Mc43"},       {u"주문 반품", "lab_Mc44"},
    {u"돈통 열림", "lab_Mc45"}};

// Labels filled straight from a column of the settlement row.
const std::pair<const char*, const char*> kColumns[] = {
    {"lab_Jn1", "cash"},       {"lab_Jn2", "CAYS"},       {"lab_Jn4", "CARD"},       {"lab_Jn5", "damm"},
    {"lab_Jn6", "toib"},       {"lab_Mc18", "KSAN"},      {"lab_Mc17", "KSUN"},      {"lab_Mc15", "WHME"},
    {"lab_Jn27", "KCOU"},      {"lab_Jn14", "namt"},      {"lab_Jn30", "SUME"},      {"lab_Mc49", "KJUB"},
    {"lab_Jn21", "CCUS"},      {"lab_Jn22", "ccda"},      {"lab_Mc26", "POSA"},      {"LAB_MC67", "HGIN"},
    {"LAB_MCl71", "HCOU"},     {"LAB_POINTCARD", "OKSA"}, {"lab_Jn15", "jskm"},      {"lab_Mc30", "sangcash"},
    {"lab_Mc77", "sangtoib"},  {"lab_Mc80", "sangCARD"},  {"lab_Jn3", "preibcash"},  {"lab_Jn82", "preibtoib"},
    {"lab_Jn85", "preibCARD"}, {"lab_Mc31", "misucash"},  {"lab_Mc87", "misutoib"},  {"lab_Mc92", "misuCARD"},
    {"lab_Jn31", "juke"},      {"lab_Jn7", "CHME"},       {"lab_Jn67", "befnsam"},   {"lab_Jn8", "yamt"},
    {"lab_Jn121", "sangcash"}, {"lab_Jn128", "preibcash"}, {"lab_Jn132", "misucash"}, {"lab_Jn10", "kyib"},
    {"lab_Jn12", "KYJI"},      {"lab_Jn11", "poib"},      {"lab_Jn13", "poch"},      {"lab_Jn17", "kabu"},
    {"lab_Jn19", "jsck"},      {"lab_Jn20", "jsik"},      {"lab_EailyExpense", "KYJI"}, {"lab_EailyDeposit", "kyib"},
    {"lab_Mc1", "BCAH"},       {"lab_Mc2", "btah"},       {"lab_Mc3", "BCAD"},       {"lab_Mc4", "BDAM"},
    {"lab_Mc5", "BSAN"},       {"lab_Mc6", "BJEH"},       {"lab_Mc7", "BTON"},       {"lab_Mc8", "BYOI"},
    {"lab_Mc9", "BSUN"},       {"lab_Mc10", "BPOI"},      {"lab_Mc11", "BHAL"},      {"lab_Mc12", "HCOU"},
    {"lab_Mc13", "HGIN"},      {"lab_Mc14", "HJEP"},      {"lab_Mc16", "KPOI"},      {"lab_Mc20", "KWHA"},
    {"lab_Mc21", "KJUM"},      {"lab_Mc22", "KSER"},      {"lab_Mc23", "KSIS"},      {"lab_Mc24", "KJUN"},
    {"lab_Mc25", "KPEG"},      {"lab_Mc28", "OKSA"},      {"lab_Mc29", "KOKJ"},      {"lab_Mc47", "JEML"},
    {"lab_Mc50", "KTDC"},      {"lab_Mc51", "GIFT"},      {"lab_Mc33", "CCAS"},      {"lab_Mc34", "CCBA"},
    {"lab_Mc35", "CTAJ"},      {"lab_Mc36", "CCAD"},      {"lab_Mc37", "CCDB"},      {"lab_Mc38", "CHYY"},
    {"lab_Mc39", "CTON"},      {"lab_Mc40", "CTNB"},      {"lab_Mc41", "CSAN"},      {"lab_Mc42", "CSAB"},
    {"lab_Mc43", "CJUM"},      {"lab_Mc44", "cjub"},      {"lab_Mc45", "cbcnt"}};

QPushButton* MakeButton(QWidget* parent, const QString& name, int tag, const QString& caption, const QColor& face,
                        const QRect& place)
{
    // The tag goes in here and is read back in btn_JmdmsyClick as the property "Tag", which is how
    // the bottom row's single handler tells its buttons apart.
    QPushButton* b = MakeDialogButton(parent, name, tag, face);
    b->setText(caption);
    b->setGeometry(place);
    b->setFont(QFont(kFontFamily, 13, QFont::Bold));
    return b;
}

QWidget* Column(QWidget* page, const QString& title, int x, int width, int rows)
{
    // The box is a plain label used as a frame. Its style sheet has no selector and so reaches its
    // children as well, which is why the heading and each figure set "border: none" for
    // themselves.
    auto* box = new QLabel(page);
    box->setGeometry(x, 6, width, 34 + rows * kRowHeight);
    box->setStyleSheet(QStringLiteral("background: white; border: 1px solid #b8c2d0; border-radius: 6px;"));
    auto* head = new QLabel(title, box);
    head->setGeometry(0, 2, width, 28);
    head->setAlignment(Qt::AlignCenter);
    head->setFont(QFont(kFontFamily, 12, QFont::Bold));
    head->setStyleSheet(QStringLiteral("border: none; color: #1f3350;"));
    return box;
}

} // namespace

// Builds the widgets only and reads no data. Every amount starts as "0" and the dates as dummy
// text until showEvent calls FormShow. The child widgets belong to the dialog through their
// parents, so the member pointers need no delete.
TF661_Settle::TF661_Settle(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TF661_Settle"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(1024, 768);
    setFont(QFont(kFontFamily, 11));

    auto* title = new QLabel(QStringLiteral("정산"), this);
    title->setGeometry(20, 10, 90, 40);
    title->setFont(QFont(kFontFamily, 20, QFont::Bold));
    title->setStyleSheet(QStringLiteral("color: white;"));
    const auto infoLabel = [this](const QString& name, const QString& text, const QRect& place) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        l->setGeometry(place);
        l->setFont(QFont(kFontFamily, 12, QFont::Bold));
        l->setStyleSheet(QStringLiteral("color: white;"));
        return l;
    };
    infoLabel(QStringLiteral("lb_MagamTitle"), QStringLiteral("영업 마감일"), {230, 8, 100, 22});
    // An impossible date as filler, which also shows the width the text needs. FormShow replaces
    // it.
    lab_magamdate = infoLabel(QStringLiteral("lab_magamdate"), QStringLiteral("2010-07-77"), {335, 8, 120, 22});
    infoLabel(QStringLiteral("lb_OpenTitle"), QStringLiteral("영업개시일시"), {230, 32, 100, 22});
    lab_YengepDateOpen = infoLabel(QStringLiteral("lab_YengepDateOpen"), QStringLiteral("2010-07-77 77시 77분"), {335, 32, 170, 22});
    infoLabel(QStringLiteral("lb_Tilde"), QStringLiteral("~"), {508, 32, 14, 22});
    lab_YengepDateClose = infoLabel(QStringLiteral("lab_YengepDateClose"), QStringLiteral("2010-07-77 77시 77분"), {525, 32, 170, 22});

    btn_JengSanForm = MakeButton(this, QStringLiteral("btn_JengSanForm"), 400, QStringLiteral("정산 내역"), kKeyFace, {700, 10, 100, 42});
    btn_MechulForm = MakeButton(this, QStringLiteral("btn_MechulForm"), 401, QStringLiteral("세부 내역"), kKeyFace, {805, 10, 100, 42});
    btnClose = MakeButton(this, QStringLiteral("btnClose"), 0, QStringLiteral("닫 기"), kCloseFace, {910, 10, 100, 42});
    for (QPushButton* b : {btn_JengSanForm, btn_MechulForm})
        b->setCheckable(true);
    connect(btn_JengSanForm, &QPushButton::clicked, this, [this] {
        ShowPage(0);
        UpdateLog(kLogPrefix + btn_JengSanForm->text());
    });
    connect(btn_MechulForm, &QPushButton::clicked, this, [this] {
        ShowPage(1);
        UpdateLog(kLogPrefix + btn_MechulForm->text());
    });
    connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
    // Shares tag 401 with btn_MechulForm. That does no harm, because the buttons of the top row
    // have their own handlers and do not pass through the dispatch by tag.
    btn_CardMechuForm = MakeButton(this, QStringLiteral("btn_CardMechuForm"), 401, QStringLiteral("카드 매출"), kKeyFace,
                                   {110, 10, 110, 42});
    connect(btn_CardMechuForm, &QPushButton::clicked, this, [this] {
        TF665_CardMechu report(this);
        // The global points at a dialog on the stack, so it may be set only while the modal call
        // runs and must be null again before the dialog is destroyed.
        F665_CardMechu = &report;
        ShowModal(&report);
        F665_CardMechu = nullptr;
        UpdateLog(kLogPrefix + btn_CardMechuForm->text());
    });

    pgc_Settle = new QStackedWidget(this);
    pgc_Settle->setObjectName(QStringLiteral("pgc_Settle"));
    pgc_Settle->setGeometry(10, 62, 1004, 600);
    auto* first = new QWidget(pgc_Settle);
    first->setObjectName(QStringLiteral("set_JengSanForm"));
    auto* second = new QWidget(pgc_Settle);
    second->setObjectName(QStringLiteral("set_MechulForm"));
    // The order of adding fixes the page numbers: 0 is the summary and 1 the detail. ShowPage and
    // the choice of the sheet to print both rely on it.
    pgc_Settle->addWidget(first);
    pgc_Settle->addWidget(second);

    // Fills one box from a table of any length, the row count being taken from the array itself.
    // Boxes are 326 wide and start at 0, 338 and 676, so the last one ends at 1002 of the 1004
    // available. Row i starts at 32 + i * 30, just below the heading.
    const auto column = [this](QWidget* page, const QString& heading, int x, const auto& defs) {
        const int rows = int(std::size(defs));
        QWidget* box = Column(page, heading, x, 326, rows);
        for (int i = 0; i < rows; ++i)
            AddFigure(box, QString::fromUtf16(defs[i].caption), QLatin1String(defs[i].label), 8, 32 + i * kRowHeight);
    };
    column(first, QStringLiteral("매  출  내  역"), 0, kSalesColumn);
    column(first, QStringLiteral("매  출  내  역"), 338, kTakingsColumn);
    column(first, QStringLiteral("금  전  유  동  상  황"), 676, kCashColumn);
    column(second, QStringLiteral("일일경비 / 반품 / 할인"), 0, kDetailLeft);
    column(second, QStringLiteral("기  타  세  부  내  역"), 338, kDetailMiddle);
    column(second, QStringLiteral("건  수  내  역"), 676, kDetailCounts);

    const struct {
        const char* name;
        int tag;
        const char16_t* caption;
    } bottom[] = {{"btn_JepumJengsanReprint", tagReprint, u"정산 재출력"}, {"btn_MechulPrint", tagPrint, u"출   력"},
                  {"btn_DangilJegoEdt", tagStock, u"당일 재고 수정"},      {"btn_Magam", tagClosing, u"마   감"},
                  {"btn_SupooSayongList", tagCheques, u"수표 사용 내역"},   {"btn_YengyepJunbiList", tagFloat, u"영업준비금 수정"}};
    // Six buttons of 158 with a step of 168 start at 14, so the last one covers 854 to 1012 of the
    // 1024 wide dialog. A seventh would need another step or width.
    int x = 14;
    for (const auto& b : bottom) {
        QPushButton* button = MakeButton(this, QLatin1String(b.name), b.tag, QString::fromUtf16(b.caption), kKeyFace,
                                         {x, 682, 158, 70});
        x += 168;
        connect(button, &QPushButton::clicked, this, [this, button] { btn_JmdmsyClick(button); });
        // Only these three buttons are kept as members; ClosingRun needs btn_Magam for the caption
        // in its log lines.
        if (b.tag == tagPrint)
            btn_MechulPrint = button;
        else if (b.tag == tagClosing)
            btn_Magam = button;
        else if (b.tag == tagFloat)
            btn_YengyepJunbiList = button;
    }
}

// Creates the caption and the amount beside it, and registers the amount under its name. A second
// figure with the same name would replace the first in figures_, and the first label would then
// never be updated. The "0" it starts with lets Figure parse it before the first load.
QLabel* TF661_Settle::AddFigure(QWidget* box, const QString& caption, const QString& name, int x, int y)
{
    auto* c = new QLabel(caption, box);
    c->setGeometry(x, y, 170, kRowHeight - 2);
    c->setFont(QFont(kFontFamily, 11));
    c->setStyleSheet(QStringLiteral("border: none; color: #1f3350;"));
    auto* v = new QLabel(QStringLiteral("0"), box);
    v->setObjectName(name);
    v->setGeometry(x + 172, y, 138, kRowHeight - 2);
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    v->setFont(QFont(kFontFamily, 12, QFont::Bold));
    v->setStyleSheet(QStringLiteral("border: none; color: #10243e;"));
    figures_.insert(name, v);
    return v;
}

// Writes the amount as formatted text, and this text is the only copy kept of it. Unknown labels
// are skipped without a log line.
void TF661_Settle::SetFigure(const QString& label, Currency value)
{
    if (QLabel* l = figures_.value(label))
        l->setText(IntCmStr(value));
}

// Gives an amount by name, whether it is on the screen or not: a label is parsed back from its
// text, otherwise hidden_ is asked, and a name found in neither gives the default value. IntCmStr
// and StrCmInt therefore have to undo each other, or the sums and sheets built from here would
// differ from the row.
Currency TF661_Settle::Figure(const QString& label) const
{
    if (const QLabel* l = figures_.value(label))
        return StrCmInt(l->text());
    return hidden_.value(label);
}

void TF661_Settle::ShowPage(int index)
{
    pgc_Settle->setCurrentIndex(index);
    // Both buttons are set on each call because a click on a checkable button toggles it first.
    // Pressing the button of the page already shown would otherwise leave it unchecked.
    btn_JengSanForm->setChecked(index == 0);
    btn_MechulForm->setChecked(index == 1);
}

// Loads the screen afresh: page, path, dates, then the amounts. The order within the amounts
// matters, since later lines read earlier ones back through Figure. Called on opening and again by
// ClosingRun once a closing is stored.
void TF661_Settle::FormShow()
{
    ShowPage(0);
    // Decided here for the whole visit. The reading, the cash count, the reading back and the
    // products for the print all use this value, so they stay on one side even if the connection
    // changes in between.
    headOffice_ = SettleStore::SettlePath();
    lab_magamdate->setText(gConfig.StartDate.toString(QStringLiteral("yyyy-MM-dd")));
    try {
        const TRowSet rows = SettleStore::ReadFigures(headOffice_);
        // With no row an empty one is used, so the loop below still runs and overwrites amounts
        // left from an earlier load.
        const TSettleRow row = rows.IsEmpty() ? TSettleRow() : TSettleRow::FromRowSet(rows, 0);
        periodStart_ = row.start;
        // A day still open ends now.
        periodEnd_ = row.end.isValid() ? row.end : Clock().now();
        lab_YengepDateOpen->setText(periodStart_.toString(QStringLiteral("yyyy-MM-dd hh시 mm분")));
        lab_YengepDateClose->setText(periodEnd_.toString(QStringLiteral("yyyy-MM-dd hh시 mm분")));
        // Has to run before the lines below. It puts the stored kabu into lab_Jn17, which is then
        // overwritten with the sign turned: 95,000 counted against 100,000 held is stored as
        // -5,000 and shown as 5,000.
        for (const auto& [label, column] : kColumns)
            SetFigure(QLatin1String(label), row[QLatin1String(column)]);
        // Product discount and service in one line here; the second page shows the two apart, as
        // lab_Mc14 and lab_Mc22.
        SetFigure(QStringLiteral("LAB_MC27"), row["HJEP"] + row["KSER"]);
        // The middle settlements store their over/short as counted less hold;
        // the line subtracts, so it shows hold less counted.
        SetFigure(QStringLiteral("lab_Jn17"), -row["kabu"]);
        // Net sales are the real sales / 1.1 cut to whole won; VAT the rest.
        SetFigure(QStringLiteral("lab_Jn25"), (row["SUME"] * 10 / 11).truncWon());
        // Taken as the rest and not as a tenth, so that net and VAT always add up to the sales.
        // Sales of 10,000 give 9,090 net (9,090.9 cut) and 910 VAT. It reads lab_Jn25 back, so
        // that label must be set first.
        SetFigure(QStringLiteral("lab_Jn26"), row["SUME"] - Figure(QStringLiteral("lab_Jn25")));
        // Cash sales with and without a cash receipt, as both end up in the drawer: 50,000 and
        // 30,000 show 80,000.
        SetFigure(QStringLiteral("lab_Jn9"), row["cash"] + row["CAYS"]);
        // Deposits less expenses, so it goes negative when more was spent: 20,000 in and 50,000
        // out show -30,000. The total does not read this line but takes the two parts from
        // lab_Jn10 and lab_Jn12.
        SetFigure(QStringLiteral("lab_EailySum"), row["kyib"] - row["KYJI"]);
        // The unpaid tables come from a separate read and not from the settlement row. They are
        // shown for information and do not enter the total.
        const SettleStore::TOpenTables open = SettleStore::ReadOpenTables();
        SetFigure(QStringLiteral("lab_Jn23"), open.amount);
        SetFigure(QStringLiteral("lab_Jn24"), open.guests);
        // Has no label on either page, so it is kept in hidden_. It must be stored before the
        // total below, which fetches it by name like a shown figure; otherwise the total would use
        // the value of the previous load.
        hidden_.insert(QStringLiteral("prereturn"), row["prereturn"]);
        // Looks up the parts of the total. With a float of 100,000, cash sales of 80,000, expenses
        // of 10,000, a shortage of 5,000, prepayment refunds of 5,000 and the rest zero, the total
        // is 160,000.
        const auto f = [this](const char* label) { return Figure(QLatin1String(label)); };
        // The prepayment refunds paid out in cash leave the drawer: the total
        // is the cash it should hold, as the hold amount and the closing say.
        SetFigure(QStringLiteral("lab_Jn16"), f("lab_Jn8") + f("lab_Jn9") + f("lab_Jn10") + f("lab_Jn11") + f("lab_Jn121")
                                                  + f("lab_Jn128") + f("lab_Jn132") - f("lab_Jn12") - f("lab_Jn13")
                                                  - f("lab_Jn14") - f("lab_Jn17") - f("lab_Jn19") + f("lab_Jn20")
                                                  - f("prereturn"));
        // Also without a label; Figure hands it out under this name to the sheets and the cash
        // count if they ask for it. It is no part of the total.
        hidden_.insert(QStringLiteral("josu"), row["josu"]);
    } catch (const std::exception& e) {
        UpdateLog((headOffice_ ? QStringLiteral("F661_Settle.cds_F4600_s FormShow Search Error.")
                               : QStringLiteral("F661_Settle.asp_F4600_s FormShow Search Error."))
                  + QString::fromUtf8(e.what()));
    }
}

// Reads the business date of this terminal again before leaving, so that gConfig follows a date
// changed in the table while the dialog was open. Without a row, or after a failed query, the date
// in memory stays, and the dialog closes in each case.
void TF661_Settle::btnCloseClick()
{
    try {
        const TRowSet row = DM->LocalQuery(QStringLiteral("SELECT STARTDATE FROM STARTDATE "
                                                          "WHERE CNCMCD = :A_CMCD AND CNBUUT = :A_BUUT AND CNPOID = :A_POID"),
                                           {Param(QStringLiteral("A_CMCD"), gConfig.CompanyCode),
                                            Param(QStringLiteral("A_BUUT"), gConfig.StoreCode),
                                            Param(QStringLiteral("A_POID"), gConfig.PosID)});
        if (!row.IsEmpty())
            gConfig.StartDate = row.FieldByName(QStringLiteral("STARTDATE")).AsDateTime();
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF661_Settle.btnCloseClick Error:") + QString::fromUtf8(e.what()));
    }
    done(mrCancel);
    UpdateLog(kLogPrefix + btnClose->text());
}

// One handler for the whole bottom row, chosen by tag. The opened screens live on the stack for
// the length of their modal call. An exception from any branch ends here with a log line and a
// message, and the settlement dialog stays open.
void TF661_Settle::btn_JmdmsyClick(QPushButton* sender)
{
    const int tag = sender->property("Tag").toInt();
    try {
        if (tag == tagPrint) {
            // The sheets fetch their amounts through this function, so the print carries what is
            // on the screen without another read. The visible page decides which sheet: page 0
            // gives the summary, page 1 the detail.
            const SettlementSheet::TFigure figure = [this](const QString& label) { return Figure(label); };
            SettleStore::PrintSheet(pgc_Settle->currentIndex() == 0
                                        ? SettlementSheet::Summary(SettleStore::SheetHead(), figure)
                                        : SettlementSheet::Detail(SettleStore::SheetHead(), figure));
        } else if (tag == tagReprint) {
            TF661_ReissueSett screen(this);
            ShowModal(&screen);
        } else if (tag == tagCheques) {
            TF634_CheckList screen(this);
            ShowModal(&screen);
        } else if (tag == tagFloat) {
            TF609_StartCash screen(this);
            ShowModal(&screen);
        } else if (tag == tagStock) {
            TF663_FixDailyStock screen(this);
            ShowModal(&screen);
        } else if (tag == tagClosing) {
            ClosingRun();
            return;   // the run writes its own log line
        } else if (tag == -1) {
            done(mrCancel);
        }
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF661_Settle.btn_JmdmsyClick Error:") + QString::fromUtf8(e.what()));
        PosDialog(QStringLiteral("처리 중 오류가 발생했습니다.") + u'\r' + QString::fromUtf8(e.what()), dtOK);
    }
    UpdateLog(kLogPrefix + sender->text());
}

// Confirm, count and store, read the stored rows back from where they were
// stored, print, refresh, and offer to close the store.
void TF661_Settle::ClosingRun()
{
    const auto logPress = [this] { UpdateLog(kLogPrefix + btn_Magam->text()); };
    // Taken once, so that the day and the time in the question belong to the same moment. It is
    // also the fallback for a period that FormShow could not set.
    const QDateTime now = Clock().now();
    if (PosDialog(QStringLiteral("현재시간 ") + now.toString(QStringLiteral("dd일")) + u' '
                      + now.toString(QStringLiteral("hh시 mm분")) + u' ' + QStringLiteral("기준으로 판매를 마감 하시겠습니까?"),
                  dtmagam)
            != mrYes
        || !ConfirmOpenTables(*DM, QStringLiteral("결제되지 않은 테이블을 두고 마감하시겠습니까?"))) {
        logPress();
        return;
    }
    // Gets all it needs from this dialog before it is shown: mode, period, path and the access to
    // the figures. The function captures this dialog and reads the labels at the moment of the
    // call, so the figures must not be reloaded while the count is open.
    TF610_CountCash count(this);
    F610_CountCash = &count;
    count.piMode = TF610_CountCash::modeClosing;
    count.pdtPeriodStart = periodStart_.isValid() ? periodStart_ : now;
    count.pdtPeriodEnd = periodEnd_.isValid() ? periodEnd_ : now;
    count.pbHeadOffice = headOffice_;
    count.pFigure = [this](const QString& label) { return Figure(label); };
    const int counted = ShowModal(&count);
    F610_CountCash = nullptr;
    // Anything but mrOk ends the run here, before the rows are read back or anything is printed.
    if (counted != mrOk) {
        logPress();
        return;
    }
    // Stored here while the terminal should work with the head office: the
    // staff hear where the day's closing is kept.
    if (!headOffice_ && gConfig.localyn != u"1")
        PosDialog(QStringLiteral("본사에 연결되지 않아 마감 자료를 이 POS에 저장했습니다."), dtOK);

    // Read from the edits of the count dialog, which is closed but still exists until this method
    // returns. Both amounts are passed on to the print.
    const Currency nextFloat = StrCmInt(count.edt_NextAmt->text());
    const Currency countedTotal = StrCmInt(count.edt_TotalAmount->text());
    QVector<TSettleRow> rows;
    // The closing is already stored at this point, so a failed read must not look like a failed
    // closing: the staff are sent to the reprint screen, and the figures are still refreshed.
    try {
        rows = SettleStore::ReadClosingRows(headOffice_);
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF661_Settle.ClosingRun Error:") + QString::fromUtf8(e.what()));
        PosDialog(QStringLiteral("마감은 저장되었으나 마감 정산지를 읽지 못했습니다. 정산 재출력으로 다시 출력해 주세요."), dtOK);
        FormShow();
        logPress();
        return;
    }
    // Rows of kind 5 next to the closing bring up a further dialog. If it ends with mrOk, the run
    // stops after a refresh, without the print and the question below; if it is left in another
    // way, the run goes on as though there were no such rows.
    const bool withMiddle = std::any_of(rows.begin(), rows.end(), [](const TSettleRow& r) { return r.kind == u"5"; });
    if (withMiddle) {
        TF661_Settle_Magam choice(rows, nextFloat, countedTotal, headOffice_, this);
        if (ShowModal(&choice) == mrOk) {
            FormShow();
            return;
        }
    }
    PrintClosing(rows, nextFloat, countedTotal);
    FormShow();
    if (PosDialog(QStringLiteral("마감 되었습니다\r폐점을 진행하시겠습니까?"), dtclose) == mrYes) {
        // The store is switched first and the dialog closed second, because btnCloseClick reads
        // the business date again and should find the one valid after the switch. Without a main
        // window only the closing of the dialog remains.
        if (F201_Main)
            F201_Main->OpenStore(true);
        btnCloseClick();
    }
}

// Prints the rows of kind 4 that belong to the current business date and passes over the others.
// The date comes from gConfig, so this has to run before btnCloseClick may load a new one.
void TF661_Settle::PrintClosing(const QVector<TSettleRow>& rows, Currency nextFloat, Currency countedTotal)
{
    const QString date = gConfig.StartDate.toString(QStringLiteral("yyyyMMdd"));
    for (const TSettleRow& row : rows) {
        if (row.kind != u"4" || row.date != date)
            continue;
        // Caught for each row, so a printer or read failure on one statement is told and the next
        // is still tried. The stored closing is not touched by it.
        try {
            QVector<TProductRow> products;
            // The product list is read only when the setting asks for it, over the row's own
            // period and not the one on the screen. When it is off, the sheet gets a null pointer
            // in place of an empty list.
            if (gConfig.ItnbPrtYN != u"0")
                products = SettleStore::ReadProducts(headOffice_, row.start, row.end);
            SettleStore::PrintSheet(ClosingSheet::Closing(row, SettleStore::SheetHead(), nextFloat, countedTotal,
                                                          gConfig.ItnbPrtYN != u"0" ? &products : nullptr));
        } catch (const std::exception& e) {
            UpdateLog(QStringLiteral("TF661_Settle.PrintClosing Error:") + QString::fromUtf8(e.what()));
            PosDialog(QStringLiteral("마감 정산지를 출력하지 못했습니다.") + u'\r' + QString::fromUtf8(e.what()), dtOK);
        }
    }
}

void TF661_Settle::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window
    // returns. They do not reload the figures; only a real opening does.
    if (!event->spontaneous())
        FormShow();
}

void TF661_Settle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xe9, 0xee, 0xf4));
    // The dark band behind the top row. The title and date labels are white and would hardly be
    // readable without it; the pages start just below, at 62.
    p.fillRect(QRect(0, 0, width(), 60), QColor(0x2c, 0x3e, 0x57));
}
