// The controls of the sale screen: regions, page controls and their pages,
// function buttons and the slide-out panels, at the window's pixel positions.
#include "screens/sale/u601_Sale.h"

#include "controls/TavroDBEdit.h"
#include "controls/TavroGrid.h"
#include "controls/TavroImgBtn.h"
#include "controls/TavroTrnBtn.h"
#include "controls/TavroWaitTable.h"
#include "controls/TouchPainting.h"
#include "engine/uKV_DataModule.h"
#include "records/SaleGuests.h"
#include "screens/sale/SaleFlags.h"
#include "screens/sale/SaleTopBar.h"

#include <QLabel>
#include <QStackedWidget>

namespace {

// These values are in blue, green, red order, the reverse of web colours: here blue is 5A, green
// 3A and red 1E. Written the other way round the bar would come out brown.
constexpr TColor kBarColour = 0x5A3A1E;      // top bar: dark blue
constexpr TColor kPanelColour = 0xF5EFE9;    // light panels
constexpr TColor kCommandFace = 0xE8D9C9;
constexpr TColor kPayFace = 0x3C8A2E;        // payment keys: green
// Builders store a field name under this property, and BindBillTables later finds the edits by it.
// An edit without the property stays unbound.
constexpr const char* kHeaderField = "headerField";   // the bill header field a totals edit shows

// The parent owns the result, so callers may drop the pointer. Positions are relative to that
// parent, and a later sibling is stacked above an earlier one where they overlap.
QWidget* Panel(QWidget* parent, const QString& name, QRect at, TColor colour)
{
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    w->setGeometry(at);
    // A plain child widget does not paint its own background, so without this the palette colour
    // set below would not show.
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, ToQColor(colour));
    w->setPalette(pal);
    return w;
}

// An empty name is allowed for fixed captions that nobody looks up. The text colour goes through
// the palette, so a font set afterwards by the caller does not disturb it.
QLabel* Label(QWidget* parent, const QString& name, const QString& text, QRect at,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter, QColor colour = Qt::black)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(at);
    l->setAlignment(align);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, colour);
    l->setPalette(pal);
    return l;
}

// Pages take their index from the order of the names, and other builders fetch them by that index,
// so reordering a list moves controls to another page.
QStackedWidget* Pages(QWidget* parent, const QString& name, QRect at, std::initializer_list<const char*> sheets)
{
    auto* pages = new QStackedWidget(parent);
    pages->setObjectName(name);
    pages->setGeometry(at);
    for (const char* sheet : sheets) {
        auto* page = new QWidget(pages);
        // The sheet's name becomes the object name, so a page can also be found by name and not
        // just by index.
        page->setObjectName(QLatin1String(sheet));
        pages->addWidget(page);
    }
    return pages;
}

}  // namespace

void TF601_Sale::FitCaption(TTouchButton* button)
{
    // Configured captions come as the settings hold them, often on one line:
    // the face shrinks until the longest line fits the button.
    const QStringList lines = TextLines(button->Caption());
    // Tries 11, 10, 9 and 8 points and stops at the first that fits. If even 8 is too large, the
    // font stays at 8 and the caption may be cut.
    QFont f = TouchFont(11, true);
    for (int points = 11; points > 7; --points) {
        SetFontPoints(f, points);
        const QSize need = MeasureLines(QFontMetrics(f), lines);
        // Leaves a margin of 6 pixels across and 4 down: on a key of 91 by 62 the text may take 85
        // by 58.
        if (need.width() <= button->width() - 6 && need.height() <= button->height() - 4)
            break;
    }
    button->setFont(f);
}

// Gives a key without a handler; the caller attaches one. Tag carries the command number, and a
// Tag of 0 with an empty caption makes a blank key to be filled in later.
TTavroImgBtn* TF601_Sale::CommandButton(QWidget* parent, const QString& name, int tag, const QString& caption,
                                        QRect at, TColor face)
{
    auto* b = new TTavroImgBtn(parent);
    b->setObjectName(name);
    b->setGeometry(at);
    b->Tag = tag;
    b->SetCaption(caption);
    b->SetColorForeground(face);
    b->setFont(TouchFont(11, true));
    // Must follow SetCaption and setGeometry, since it measures both. A caption changed later
    // needs another call, or it keeps the size chosen for the old text.
    FitCaption(b);
    return b;
}

void TF601_Sale::BuildTopBar()
{
    // The other controls of the bar are children of this panel, so their coordinates count from
    // its corner and not from the window's.
    Image1 = Panel(this, QStringLiteral("Image1"), {1, 0, 1032, 43}, kBarColour);
    const QColor white = Qt::white;
    Label(Image1, QStringLiteral("lb_Title"), QStringLiteral("판매창"), {10, 4, 90, 35}, Qt::AlignVCenter, white)
        ->setFont(TouchFont(16, true));
    Label(Image1, QStringLiteral("lb_DateTitle"), QStringLiteral("현재일시:"), {100, 2, 80, 19}, Qt::AlignVCenter, white);
    lb_Date = Label(Image1, QStringLiteral("lb_Date"), QString(), {180, 2, 100, 19}, Qt::AlignVCenter, white);
    lb_Time = Label(Image1, QStringLiteral("lb_Time"), QString(), {282, 2, 80, 19}, Qt::AlignVCenter, white);
    Label(Image1, QStringLiteral("Label74"), QStringLiteral("매  출 일:"), {100, 22, 80, 19}, Qt::AlignVCenter, white);
    lb_SalDate = Label(Image1, QStringLiteral("lb_SalDate"), QString(), {180, 22, 100, 19}, Qt::AlignVCenter, white);
    lb_MngName = Label(Image1, QStringLiteral("lb_MngName"), QString(), {370, 2, 80, 38}, Qt::AlignVCenter, white);
    Label(Image1, QStringLiteral("lb_CustTitle"), QStringLiteral("객수"), {452, 2, 34, 38}, Qt::AlignVCenter, white);
    lb_CustCount = Label(Image1, QStringLiteral("lb_CustCount"), QString(), {486, 2, 50, 38},
                         Qt::AlignRight | Qt::AlignVCenter, white);
    // The ON and OFF marks share one rectangle, so one of them has to be hidden for the other to
    // be read. Neither is hidden here.
    img_Cn = Label(Image1, QStringLiteral("img_Cn"), QStringLiteral("● ON"), {540, 2, 52, 38}, Qt::AlignVCenter,
                   QColor(120, 230, 120));
    img_Cn2 = Label(Image1, QStringLiteral("img_Cn2"), QStringLiteral("● OFF"), {540, 2, 52, 38}, Qt::AlignVCenter,
                    QColor(240, 120, 120));
    Label72 = Label(Image1, QStringLiteral("Label72"), QString(), {594, 2, 40, 38}, Qt::AlignRight | Qt::AlignVCenter,
                    QColor(200, 200, 200));
    auto* weather = CommandButton(Image1, QStringLiteral("ttb_Weather"), 602, QStringLiteral("맑음"), {636, 4, 82, 35},
                                  kCommandFace);
    auto* notices = CommandButton(Image1, QStringLiteral("ttb_Alm"), 606, QStringLiteral("공지"), {894, 4, 40, 35},
                                  kCommandFace);
    // Both keys share one handler, which receives the pressed key as its argument.
    for (TTavroImgBtn* b : {weather, notices})
        b->OnClick = [this](TTouchControl* s) { ttbTopMenuClick(s); };
    btn_rowLineAdd = CommandButton(Image1, QStringLiteral("btn_rowLineAdd"), 602602, QStringLiteral("단추가"),
                                   {722, 4, 80, 35}, kCommandFace);
    // Starts hidden, and its place between the weather key and the kitchen key stays empty until
    // it is shown.
    btn_rowLineAdd->hide();
    btn_rowLineAdd->OnMouseUp = [](TTouchControl*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        SaleTopBar::LineMark();
    };
    auto* minimise = CommandButton(Image1, QStringLiteral("TavroTrnBtn4"), 604, QStringLiteral("_"), {938, 4, 30, 35},
                                   kCommandFace);
    minimise->OnClick = [this](TTouchControl* s) { ttbTopMenuClick(s); };
    tib_KichenSend = CommandButton(Image1, QStringLiteral("tib_KichenSend"), 601, QStringLiteral("주방전송"),
                                   {806, 4, 84, 35}, kCommandFace);
    // A group index makes the key stay down when pressed, and allowing all keys up lets a second
    // press release it, so a single key works as a switch.
    tib_KichenSend->SetGroupIndex(601);
    tib_KichenSend->SetAllowAllUp(true);
    tib_KichenSend->OnClick = [this](TTouchControl*) { CloseSubMenu(); };
    // The switch acts on release, apart from OnClick, which just closes the sub menu. Both
    // handlers are needed for one press.
    tib_KichenSend->OnMouseUp = [this](TTouchControl*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        SaleTopBar::KitchenSendSwitch(*tib_KichenSend);
    };
    // Built by hand because CommandButton makes another button type. Its caption keeps 12 points
    // and is not fitted to the face.
    TavroTrnBtn3 = new TTavroTrnBtn(Image1);
    TavroTrnBtn3->setObjectName(QStringLiteral("TavroTrnBtn3"));
    TavroTrnBtn3->setGeometry(970, 4, 50, 35);
    TavroTrnBtn3->Tag = 605;
    TavroTrnBtn3->SetCaption(QStringLiteral("닫  기"));
    // Blue 2B, green 39 and red C0 make a red key.
    TavroTrnBtn3->SetColorForeground(0x2B39C0);
    TavroTrnBtn3->setFont(TouchFont(12, true));
    TavroTrnBtn3->OnClick = [this](TTouchControl* s) { TavroTrnBtn3Click(s); };
}

void TF601_Sale::BuildBillArea()
{
    Panel1 = Panel(this, QStringLiteral("Panel1"), {7, 48, 527, 58}, kPanelColour);
    const QFont bandFont = TouchFont(10, true);
    // Makes one value label with an optional title before it. With an empty title the first
    // rectangle is ignored, which is why those calls pass {}.
    auto band = [&](const char* name, const QString& title, QRect at, QRect value) {
        if (!title.isEmpty())
            Label(Panel1, QString(), title, at)->setFont(bandFont);
        QLabel* l = Label(Panel1, QLatin1String(name), QString(), value, Qt::AlignRight | Qt::AlignVCenter);
        l->setFont(bandFont);
        return l;
    };
    lb_CustClass = band("lb_CustClass", QString(), {}, {4, 2, 96, 26});
    // The helper aligns values to the right for figures; the class and the name are text and are
    // set back to the left.
    lb_CustClass->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lb_CustName = band("lb_CustName", QString(), {}, {102, 2, 130, 26});
    lb_CustName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lb_CustPoint = band("lb_CustPoint", QStringLiteral("P"), {236, 2, 14, 26}, {250, 2, 70, 26});
    lb_CustCpnCnt = band("lb_CustCpnCnt", QStringLiteral("쿠폰"), {326, 2, 34, 26}, {360, 2, 30, 26});
    // A fixed unit standing right after the coupon count, which ends at x 390. No pointer is kept
    // because its text does not change.
    Label(Panel1, QString(), QStringLiteral("매"), {392, 2, 18, 26})->setFont(bandFont);
    lb_CustPrepay = band("lb_CustPrepay", QStringLiteral("선입"), {414, 2, 34, 26}, {448, 2, 74, 26});
    lb_CustSdCnt = band("lb_CustSdCnt", QStringLiteral("구매수(액)"), {4, 30, 80, 26}, {84, 30, 36, 26});
    lb_CustAmount = band("lb_CustAmount", QString(), {}, {120, 30, 84, 26});
    lb_CustLastDate = band("lb_CustLastDate", QStringLiteral("최종방문"), {210, 30, 64, 26}, {274, 30, 96, 26});
    lb_CustStock = band("lb_CustStock", QStringLiteral("미수"), {376, 30, 34, 26}, {410, 30, 112, 26});
    tde_CustomerInfo = new TTavroDBEdit(Panel1);
    tde_CustomerInfo->setObjectName(QStringLiteral("tde_CustomerInfo"));
    // Never meant to be seen: the edit serves as a listener. Bound to MBR_PK of the bill header,
    // its text changes with the bill's member, and that signal refreshes the member's details.
    tde_CustomerInfo->hide();
    tde_CustomerInfo->setProperty(kHeaderField, QStringLiteral("MBR_PK"));
    // Connected before BindBillTables gives the edit its table, so the first member key that
    // arrives is noticed too.
    connect(tde_CustomerInfo, &QLineEdit::textChanged, this, [this] { tde_CustomerInfoChange(); });
    Panel33 = Panel(this, QStringLiteral("Panel33"), {7, 109, 493, 263}, 0xC1C1C1);
    Image3 = Panel(this, QStringLiteral("Image3"), {504, 111, 30, 265}, kPanelColour);
    TavroTrnBtn5 = CommandButton(Image3, QStringLiteral("TavroTrnBtn5"), 603, QStringLiteral("≡"), {1, 2, 28, 40},
                                 kCommandFace);
    TavroTrnBtn5->OnClick = [this](TTouchControl* s) { ttbTopMenuClick(s); };
    tib_Skl6 = CommandButton(Image3, QStringLiteral("tib_Skl6"), 706, QStringLiteral("▲"), {1, 60, 28, 60},
                             kCommandFace);
    tib_Skl7 = CommandButton(Image3, QStringLiteral("tib_Skl7"), 707, QStringLiteral("▼"), {1, 198, 28, 60},
                             kCommandFace);
    // The arrows go to the command dispatcher like the function keys, while the key above them
    // belongs to the top menu's handler.
    for (TTavroImgBtn* b : {tib_Skl6, tib_Skl7})
        b->OnClick = [this](TTouchControl* s) { tibMenuBtnClick(s); };
}

void TF601_Sale::BuildPages()
{
    // The page controls must exist before BuildAmountPage and BuildFunctionButtons run, as both
    // fetch page 0 from them.
    pgc_SaleMenu = Pages(this, QStringLiteral("pgc_SaleMenu"), {538, 44, 485, 723},
                         {"tbs_Itm", "tbs_Cust", "tbs_CS", "tbs_CD", "tbs_PT", "tbs_DC", "tbs_MM", "tbs_WT"});
    // The order must match the names given just above, because the pointers are filled by index:
    // entry 6 is tbs_MM in both lists. A new page has to be added to both lists and to the loop's
    // count of 8.
    QWidget** sheets[] = {&tbs_Itm, &tbs_Cust, &tbs_CS, &tbs_CD, &tbs_PT, &tbs_DC, &tbs_MM, &tbs_WT};
    for (int i = 0; i < 8; ++i)
        *sheets[i] = pgc_SaleMenu->widget(i);
    pgc_Amount = Pages(this, QStringLiteral("pgc_Amount"), {1, 378, 260, 262}, {"tbs_Amount", "tbs_SetEdit"});
    pgc_Btns1 = Pages(this, QStringLiteral("pgc_Btns1"), {260, 378, 281, 389}, {"tbs_Btns1", "tbs_Deduct", "tbs_SetBtns"});
    pgc_Btns2 = Pages(this, QStringLiteral("pgc_Btns2"), {4, 635, 260, 131}, {"tbs_Btns2", "tbs_TKBtns", "tbs_SetSave"});
    // Called after the loop above, since this builder uses tbs_Itm as a parent and would otherwise
    // get an unset pointer.
    BuildItemPage();
    BuildCashPage();
    BuildCardPage();
    BuildNumPads();
    BuildPartPage();
    BuildDiscountPage();
    BuildMemoPage();
    BuildDeductionPage();

    // Kitchen memo page: 21 memo buttons, 3 per row.
    for (int k = 0; k < 21; ++k)
        CommandButton(tbs_MM, QStringLiteral("btn_Memo%1").arg(k + 1), k, QString(),
                      {4 + (k % 3) * 160, 300 + (k / 3) * 56, 156, 52}, 0xF0F0F0);
    // Waiting orders: eight tiles, 2 per row.
    for (int k = 0; k < 8; ++k) {
        auto* tile = new TTavroWaitTable(tbs_WT);
        tile->setObjectName(QStringLiteral("tbl_Wait%1").arg(k + 1));
        // Columns are 240 apart and rows 157. The eighth tile, k = 7, stands at x 256 and y 479
        // and ends at 630, inside the page's 723.
        tile->setGeometry(16 + (k % 2) * 240, 8 + (k / 2) * 157, 214, 151);
    }
    BuildWaitPage();
}

void TF601_Sale::BuildItemPage()
{
    // Both type panels begin with no height and so show nothing, which leaves the whole page to
    // pnl_Items. Whoever opens one has to give it a height, and its inner panel one as well.
    pnl_TypeA = Panel(tbs_Itm, QStringLiteral("pnl_TypeA"), {0, 3, 485, 0}, 0xF2E6DA);
    pnl_DistA = Panel(pnl_TypeA, QStringLiteral("pnl_DistA"), {0, 0, 485, 0}, 0x9C7A5A);
    pnl_TypeB = Panel(tbs_Itm, QStringLiteral("pnl_TypeB"), {0, 3, 485, 0}, 0xF7EEE6);
    pnl_DistB = Panel(pnl_TypeB, QStringLiteral("pnl_DistB"), {0, 0, 485, 0}, 0x9C7A5A);
    // Starts at the same top edge as the type panels and lies above them, being created last. Its
    // top or its stacking has to change once a type panel is to be seen.
    pnl_Items = Panel(tbs_Itm, QStringLiteral("pnl_Items"), {0, 3, 485, 707}, clWhite);
}

void TF601_Sale::BuildAmountPage()
{
    // Page 0 was made in BuildPages as a bare widget, so it gets here the background fill that
    // Panel gives its own widgets.
    QWidget* page = pgc_Amount->widget(0);
    page->setAutoFillBackground(true);
    QPalette pal = page->palette();
    pal.setColor(QPalette::Window, ToQColor(kPanelColour));
    page->setPalette(pal);
    pnn_table_name1 = Label(page, QStringLiteral("pnn_table_name1"), QString(), {4, 2, 90, 26});
    pnn_cust_cnt1 = Label(page, QStringLiteral("pnn_cust_cnt1"), QString(), {96, 2, 60, 26});
    pnn_casher_name1 = Label(page, QStringLiteral("pnn_casher_name1"), QString(), {158, 2, 98, 26});
    // Each row holds the address of a member pointer, so the loop can create the edit and store it
    // in the right member. A null address is not allowed here.
    struct Row {
        TTavroDBEdit** edit;
        const char* name;
        const char* title;
        const char* field;
    };
    const Row rows[] = {
        {&edt_SLAMT, "edt_SLAMT", "합       계", "SLAMT"},
        {&TavroDBEdit2, "TavroDBEdit2", "미수/공제계", "DCSUM"},
        {&edt_TTAMT, "edt_TTAMT", "공 급 가 액", "TTAMT"},
        {&edt_VTAMT, "edt_VTAMT", "세       액", "VTAMT"},
        {&edt_BILLAMT, "edt_BILLAMT", "결 제 금 액", "BILL_AMT"},
        {&TavroDBEdit6, "TavroDBEdit6", "받 은 금 액", "RECVAMT"},
        {&edt_CHANGE, "edt_CHANGE", "거 스 름 돈", "CHANGE"},
    };
    // Seven rows at steps of 32 run from y 32 to a last row at 224, which ends at 254 of the
    // page's 262. An eighth row would not fit.
    int y = 32;
    for (const Row& r : rows) {
        Label(page, QString(), QString::fromUtf8(r.title), {4, y, 100, 30});
        auto* edit = new TTavroDBEdit(page);
        edit->setObjectName(QLatin1String(r.name));
        edit->setGeometry(106, y, 150, 30);
        edit->SetReadOnly(true);
        // A touch on a total must not take the keyboard focus away from the control that is
        // receiving input.
        edit->setFocusPolicy(Qt::NoFocus);
        // Just notes the field. The edit stays empty until BindBillTables connects it to the bill
        // header.
        edit->setProperty(kHeaderField, QLatin1String(r.field));
        // The amount to pay is the one total picked out in colour.
        if (QLatin1String(r.field) == QLatin1String("BILL_AMT"))
            edit->SetFontColor(clRed);
        *r.edit = edit;
        y += 32;
    }
}

void TF601_Sale::BindBillTables()
{
    // Searches the whole window at any depth, so the totals of the amount page, the table menu and
    // the payment window are found alike. Edits created after this call are missed unless it runs
    // again.
    for (TTavroDBEdit* edit : findChildren<TTavroDBEdit*>()) {
        const QString field = edit->property(kHeaderField).toString();
        // Edits that already show the header table are passed over, so a repeated call does no
        // harm and binds just the new ones.
        if (!field.isEmpty() && edit->DataSource() != &DM->vtb_MST) {
            edit->SetDataSource(&DM->vtb_MST);
            edit->SetDataField(field);
        }
    }
    // Set only while the grid has no table. OnItemClear below sets it again without this test.
    if (tgd_SaleItems->DataSource() == nullptr)
        tgd_SaleItems->SetDataSource(&DM->vtb_DTL);
    // The grids of the part, discount, memo and deductions pages name their table.
    for (TTavroGrid* grid : findChildren<TTavroGrid*>()) {
        // The property is an agreement with the page builders: a grid that does not carry it keeps
        // whatever source it has.
        const QString table = grid->property("saleTable").toString();
        if (table.isEmpty() || grid->DataSource() != nullptr)
            continue;
        // The last case catches every name but the three tested, so a new table needs its own
        // branch here or its grid will show the memo table.
        grid->SetDataSource(table == u"vtb_PRT"   ? &DM->vtb_PRT
                            : table == u"vtb_DSV" ? &DM->vtb_DSV
                            : table == u"vtb_SST" ? &DM->vtb_SST
                                                  : &DM->vtb_MMO);
    }
    // Passes a callback and not a value, so the data module sees the state at the moment it asks.
    // It captures this window and may be called only while the window exists.
    DM->SalePartMode = [this] { return part_accunt; };
    // The lines set aside (vtb_PRT) are the rest of a part-paid bill.
    InstallRestStaysOpen([] { return gbPartSst || (DM && DM->vtb_PRT.Active() && !DM->vtb_PRT.IsEmpty()); });
    // Lets the data module tell the window that a bill was cleared. Like the callback above, it
    // depends on this window being alive.
    DM->OnItemClear = [this](bool linesGrid) {
        // The flag says whether the lines grid must be attached to its table again. The two
        // amounts below are cleared in either case.
        if (linesGrid)
            tgd_SaleItems->SetDataSource(&DM->vtb_DTL);
        // The cash page's amounts belong to the bill left, paid or not: the
        // next bill's complete key must find no money received for it.
        edt_RecvAmt->clear();
        edt_CashTTamt->clear();
    };
}

void TF601_Sale::BuildFunctionButtons()
{
    // Keys are laid on a panel over page 0 of each page control. The two panels are also what the
    // wiring loop below searches.
    pnl_MenuCtl = Panel(pgc_Btns1->widget(0), QStringLiteral("pnl_MenuCtl"), {0, 0, 281, 389}, kPanelColour);
    pnl_MenuCtl2 = Panel(pgc_Btns2->widget(0), QStringLiteral("pnl_MenuCtl2"), {0, 0, 260, 131}, kPanelColour);
    // Three columns 93 apart and rows 64 apart. Row 2, column 1 gives x 95 and y 130, and row 5
    // ends at y 384 of the panel's 389.
    auto cell = [](int row, int col) { return QRect(2 + col * 93, 2 + row * 64, 91, 62); };
    tib_Skl1 = CommandButton(pnl_MenuCtl, QStringLiteral("tib_Skl1"), 701, QStringLiteral("+"), cell(0, 0), kCommandFace);
    tib_Skl2 = CommandButton(pnl_MenuCtl, QStringLiteral("tib_Skl2"), 702, QStringLiteral("-"), cell(0, 1), kCommandFace);
    // The line break splits the caption in two, and FitCaption measures the longer line instead of
    // the whole text.
    tib_Skl5 = CommandButton(pnl_MenuCtl, QStringLiteral("tib_Skl5"), 705, QStringLiteral("수량/진동벨\r\n코스수정"),
                             cell(0, 2), kCommandFace);
    tib_Skl3 = CommandButton(pnl_MenuCtl, QStringLiteral("tib_Skl3"), 703, QStringLiteral("전체삭제"), cell(1, 0),
                             kCommandFace);
    tib_Skl4 = CommandButton(pnl_MenuCtl, QStringLiteral("tib_Skl4"), 704, QStringLiteral("삭제"), cell(1, 1), kCommandFace);
    // Named like the configurable keys, but with a fixed caption and command of its own.
    tib_Prc50 = CommandButton(pnl_MenuCtl, QStringLiteral("tib_Prc50"), 725, QStringLiteral("고객 찾기"), cell(1, 2),
                              kCommandFace);
    // Slots and button numbers are paired by index: entry 4 puts tib_Prc7 at row 3, column 1. The
    // eight slots leave row 4, column 2 free for tib_table.
    const int mainSlots[8][2] = {{2, 0}, {2, 1}, {2, 2}, {3, 0}, {3, 1}, {3, 2}, {4, 0}, {4, 1}};
    const int mainButtons[8] = {0, 1, 2, 3, 7, 8, 12, 13};
    for (int i = 0; i < 8; ++i)
        CommandButton(pnl_MenuCtl, QStringLiteral("tib_Prc%1").arg(mainButtons[i]), 0, QString(),
                      cell(mainSlots[i][0], mainSlots[i][1]), kCommandFace);
    // The numbers missing from the main panel. Both lists together give tib_Prc0 to tib_Prc13 once
    // each, and a number in both would make two keys with one name. Entry 4 is tib_Prc10 at x 88
    // and y 66.
    const int subButtons[6] = {4, 5, 6, 9, 10, 11};
    for (int i = 0; i < 6; ++i)
        CommandButton(pnl_MenuCtl2, QStringLiteral("tib_Prc%1").arg(subButtons[i]), 0, QString(),
                      {2 + (i % 3) * 86, 2 + (i / 3) * 64, 84, 62}, kCommandFace);
    tib_table = CommandButton(pnl_MenuCtl, QStringLiteral("tib_table"), 726, QStringLiteral("테이블주문"), cell(4, 2),
                              kCommandFace);
    tib_Sst1 = CommandButton(pnl_MenuCtl, QStringLiteral("tib_Sst1"), 731, QStringLiteral("현  금"), cell(5, 0), kPayFace);
    tib_Sst2 = CommandButton(pnl_MenuCtl, QStringLiteral("tib_Sst2"), 732, QStringLiteral("완  료"), cell(5, 1), kPayFace);
    tib_Sst3 = CommandButton(pnl_MenuCtl, QStringLiteral("tib_Sst3"), 733, QStringLiteral("카드/복합"), cell(5, 2),
                             kPayFace);
    // The payment keys have a dark face, so the caption turns white to stay readable.
    for (TTavroImgBtn* b : {tib_Sst1, tib_Sst2, tib_Sst3})
        b->SetFontColor(clWhite);
    // Runs after the keys of both panels are made. A key added to either panel below this loop
    // would get no handler.
    for (QWidget* panel : {pnl_MenuCtl, pnl_MenuCtl2})
        for (TTavroImgBtn* b : panel->findChildren<TTavroImgBtn*>())
            if (b != tib_Sst2)
                b->OnClick = [this](TTouchControl* s) { tibMenuBtnClick(s); };
    // Where the key carries no command (Tag 0 on the order terminals), the
    // dispatcher only logs the press, as it does for its neighbours.
    tib_Sst2->OnMouseUp = [this](TTouchControl* s, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        // Tag is read at each press and not when the screen is built, so a later change of the
        // key's command takes effect without new wiring.
        if (static_cast<TTouchButton*>(s)->Tag == 732)
            tib_Sst2MouseUp(s);
        else
            tibMenuBtnClick(s);
    };
}

void TF601_Sale::BuildTableMenu()
{
    // Repeats the totals and the main commands in one panel at the lower left, over the amount and
    // function areas, which is why it is hidden at the end.
    PNN_TABLEMENU = Panel(this, QStringLiteral("PNN_TABLEMENU"), {6, 504, 527, 262}, kPanelColour);
    pnn_table_name = Label(PNN_TABLEMENU, QStringLiteral("pnn_table_name"), QString(), {4, 2, 90, 26});
    pnn_cust_cnt = Label(PNN_TABLEMENU, QStringLiteral("pnn_cust_cnt"), QString(), {96, 2, 60, 26});
    pnn_casher_name = Label(PNN_TABLEMENU, QStringLiteral("pnn_casher_name"), QString(), {158, 2, 100, 26});
    // The same seven header fields as on the amount page. Both sets are bound to the same table,
    // so they show equal values with no copying between them.
    const std::pair<const char*, const char*> rows[] = {
        {"합          계", "SLAMT"}, {"미수/공제계", "DCSUM"}, {"공 급  가 액", "TTAMT"}, {"세          액", "VTAMT"},
        {"결 제  금 액", "BILL_AMT"}, {"받 은  금 액", "RECVAMT"}, {"거 스 름  돈", "CHANGE"}};
    int y = 32;
    for (const auto& [title, field] : rows) {
        Label(PNN_TABLEMENU, QString(), QString::fromUtf8(title), {4, y, 104, 30});
        auto* edit = new TTavroDBEdit(PNN_TABLEMENU);
        // Named after its field, as in pnn_SLAMT. No member points to these edits, so they are
        // reached by name or through the binding property.
        edit->setObjectName(QStringLiteral("pnn_") + QLatin1String(field));
        edit->setGeometry(108, y, 150, 30);
        edit->SetReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setProperty(kHeaderField, QLatin1String(field));
        y += 32;
    }
    PNN_FUNCTION = Panel(PNN_TABLEMENU, QStringLiteral("PNN_FUNCTION"), {262, 0, 265, 262}, kPanelColour);
    // Pairs the address of a member pointer with its key's data, so that the loop below can both
    // create the key and store it.
    struct Key {
        TTavroImgBtn** button;
        const char* name;
        int tag;
        const char* caption;
    };
    // The commands are the ones the function keys use, such as 701 for plus and 704 for delete, so
    // the same dispatcher serves both panels. The order here decides each key's cell.
    const Key keys[] = {
        {&BTN_PLUS, "BTN_PLUS", 701, "+"},
        {&BTN_MINUS, "BTN_MINUS", 702, "-"},
        {&BTN_ALLDELETE, "BTN_ALLDELETE", 703, "전체삭제"},
        {&BTN_DELETE, "BTN_DELETE", 704, "삭제"},
        {&BTN_QTYCHANGE, "BTN_QTYCHANGE", 705, ""},
        {&BTN_KITCHENMEMO, "BTN_KITCHENMEMO", 723, "주방메모"},
        {&BTN_CUSTSEARCH, "BTN_CUSTSEARCH", 725, "고객찾기"},
        {&BTN_DISCOUNT, "BTN_DISCOUNT", 722, "할인/서비스"},
        {&BTN_COUPON, "BTN_COUPON", 712, "쿠폰"},
        {&BTN_IMSI, "BTN_IMSI", 802, "임의등록"},
        {&BTN_ORDEREND, "BTN_ORDEREND", 724, "주문완료"},
    };
    // Eleven keys in rows of three fill cells 0 to 10: the last, i = 10, lands at column 1 of row
    // 3, x 89 and y 194. The count has to be changed along with the list.
    for (int i = 0; i < 11; ++i) {
        const Key& k = keys[i];
        *k.button = CommandButton(PNN_FUNCTION, QLatin1String(k.name), k.tag, QString::fromUtf8(k.caption),
                                  {2 + (i % 3) * 87, 2 + (i / 3) * 64, 85, 62}, kCommandFace);
        (*k.button)->OnClick = [this](TTouchControl* s) { tibMenuBtnClick(s); };
    }
    // Takes the twelfth cell, x 176 and y 194. It stands outside the list because it has a handler
    // of its own, although its Tag of 733 is that of the main card key.
    tib_Sst3_sub = CommandButton(PNN_FUNCTION, QStringLiteral("tib_Sst3_sub"), 733, QStringLiteral("카드/복합"),
                                 {2 + 2 * 87, 2 + 3 * 64, 85, 62}, kPayFace);
    tib_Sst3_sub->SetFontColor(clWhite);
    tib_Sst3_sub->OnClick = [this](TTouchControl* s) { tib_Sst3_subClick(s); };
    PNN_TABLEMENU->hide();
}

void TF601_Sale::BuildSlidePanels()
{
    // Slide-out panels start with one side at 0 and their contents at full size. The panel clips
    // its children, so opening it is a matter of resizing the panel alone.
    pnl_SubMenu = Panel(this, QStringLiteral("pnl_SubMenu"), {539, 107, 480, 0}, kPanelColour);
    QWidget* sub2 = Panel(pnl_SubMenu, QStringLiteral("pnl_SubMenu2"), {0, 0, 480, 256}, kPanelColour);
    // Twenty blank keys, five in a row. The last, k = 19, stands at x 382 and y 191 and ends at
    // 252, inside the inner panel's 256. Names count from 0 here, unlike the memo keys.
    for (int k = 0; k < 20; ++k)
        CommandButton(sub2, QStringLiteral("ttb_Sub%1").arg(k), 0, QString(),
                      {2 + (k % 5) * 95, 2 + (k / 5) * 63, 93, 61}, kCommandFace)
            ->OnClick = [this](TTouchControl* s) { tibMenuBtnClick(s); };
    // Hangs from the lower edge of the top bar at y 43 and opens downwards.
    pnl_Weather = Panel(this, QStringLiteral("pnl_Weather"), {740, 43, 280, 0}, kPanelColour);
    // The position in this list becomes the key's Tag and the end of its name, so a changed order
    // gives a weather another number.
    const char* const weathers[9] = {"맑음", "구름조금", "구름많음", "흐림", "흐리고비", "비", "소나기", "눈", "눈비"};
    for (int k = 0; k < 9; ++k)
        CommandButton(pnl_Weather, QStringLiteral("ttb_Weather%1").arg(k), k, QString::fromUtf8(weathers[k]),
                      {4 + (k % 3) * 92, 4 + (k / 3) * 152, 88, 148}, kCommandFace)
            ->OnClick = [this](TTouchControl* s) { SaleTopBar::WeatherClick(*this, *static_cast<TTouchButton*>(s)); };
    // Has its height but no width, so it opens sideways, as do the point conversion and pnl_TK
    // panels.
    pnl_Sub1 = Panel(this, QStringLiteral("pnl_Sub1"), {539, 300, 0, 70}, kPanelColour);
    pnl_ConvertPoint = Panel(this, QStringLiteral("pnl_ConvertPoint"), {539, 112, 0, 200}, kPanelColour);
    // Needs pnl_ConvertPoint, so it has to follow the line that creates it.
    BuildConvertPointPanel();
    pnl_Notice = Panel(this, QStringLiteral("pnl_Notice"), {365, 43, 420, 0}, kPanelColour);
    // Six empty lines, 30 apart, named from 1. The last begins at y 156, so the panel needs a
    // height of at least 184 to show them in full.
    for (int k = 0; k < 6; ++k)
        Label(pnl_Notice, QStringLiteral("lb_Notice%1").arg(k + 1), QString(), {8, 6 + k * 30, 404, 28});
    // The full height of 199 holds three rows of four keys: the last key ends at x 508 and y 192,
    // so the panel must open to at least 508.
    pnl_TK = Panel(this, QStringLiteral("pnl_TK"), {6, 140, 0, 199}, kPanelColour);
    for (int k = 0; k < 12; ++k)
        CommandButton(pnl_TK, QStringLiteral("btn_TK%1").arg(k + 1), 0, QString(),
                      {4 + (k % 4) * 127, 4 + (k / 4) * 64, 123, 60}, 0xF0F0F0);
    // Lies over the upper part of the bill area and has its full size from the start, so it is
    // shown and hidden rather than slid open.
    pnl_EditItems = Panel(this, QStringLiteral("pnl_EditItems"), {8, 112, 490, 100}, 0xE6FFFF);
    CommandButton(pnl_EditItems, QStringLiteral("tib_GuideBtn"), 1301, QStringLiteral("세트 선택"), {6, 6, 100, 60},
                  kCommandFace);
    Label(pnl_EditItems, QStringLiteral("lb_Guide"),
          QStringLiteral("세트를 편집하시려면 '세트 선택' 버튼을 누르시고 편집할 제품을 선택해주세요."),
          {112, 6, 372, 88})
        ->setWordWrap(true);
    pnl_EditItems->hide();
    // The payment window is a panel inside this window and not a dialog of its own, so it opens
    // and closes by showing and hiding.
    card_Cal = Panel(this, QStringLiteral("card_Cal"), {8, 112, 525, 381}, kPanelColour);
    pnn_cust_cnt2 = Label(card_Cal, QStringLiteral("pnn_cust_cnt2"), QString(), {8, 4, 100, 26});
    // The complex payment window's totals, bound to the bill header.
    const std::pair<const char*, const char*> totals[] = {
        {"결제       합계", "SLAMT"}, {"미수 /공제합계", "DCSUM"}, {"결제       금액", "BILL_AMT"}};
    // Three rows at steps of 52 stand at y 40, 92 and 144, taller than the totals elsewhere to
    // suit the larger font.
    int y = 40;
    for (const auto& [title, field] : totals) {
        Label(card_Cal, QString(), QString::fromUtf8(title), {12, y, 120, 44})->setFont(TouchFont(12, true));
        auto* edit = new TTavroDBEdit(card_Cal);
        edit->setGeometry(132, y, 168, 44);
        edit->SetReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setFont(TouchFont(16, true));
        // These edits have neither a name nor a member pointer. This property is how
        // BindBillTables knows which field each one shows.
        edit->setProperty(kHeaderField, QLatin1String(field));
        y += 52;
    }
    BuildCardRowsGrid();
    BuildComplexButtons();
    BuildSaleTypePanel();
    // Hidden once its contents are in place, so that it does not cover the bill when the sale
    // screen first appears.
    card_Cal->hide();
}
