// The pages of the customer display, laid out for the chosen screen size.
#include "controls/TavroDBEdit.h"
#include "controls/TavroGrid.h"
#include "controls/TouchPainting.h"
#include "controls/display/RealTimeMarquee.h"
#include "controls/display/WeatherIcons.h"
#include "screens/display/u603_SubMonitor.h"

#include "config/MyConfig.h"
#include "engine/uKV_DataModule.h"

namespace {

// Dynamic property that carries a field name from the building of an edit to BindTables, so the
// pages can be built before any table is there.
constexpr char kField[] = "kvHeaderField";

QLabel* Caption(QWidget* parent, const QString& text, const QRect& r, int px, Qt::Alignment align = Qt::AlignVCenter | Qt::AlignLeft)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(r);
    QFont f = label->font();
    f.setPixelSize(px);
    f.setBold(true);
    label->setFont(f);
    label->setAlignment(align);
    return label;
}

QWidget* Panel(QWidget* parent, const char* name, const QRect& r, const QColor& colour)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setGeometry(r);
    // A plain child widget does not paint its palette's Window colour unless this is on; without
    // it the colour set below would not show.
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, colour);
    panel->setPalette(pal);
    return panel;
}

// One line of a value panel. The caption and unit hold Korean text and are read as UTF-8, the
// field is plain ASCII; an empty unit still gets its label, only without text.
struct TRowDef {
    const char* caption;
    const char* field;
    const char* unit;
};

} // namespace

// Builds one bill page and one media page for m_layout, which must be set before. The object names
// carry the layout, so '0' gives tbs_480V and tbs_480F. The pages are made without a parent and
// belong to the stack once added.
void TF603_SubMonitor::BuildPages()
{
    const QSize size = m_layout == '0' ? QSize(800, 480) : m_layout == '1' ? QSize(800, 600) : QSize(1024, 768);
    const QString suffix = m_layout == '0' ? QStringLiteral("480") : m_layout == '1' ? QStringLiteral("800")
                                                                                      : QStringLiteral("1024");
    pgc_SubMonitor = new QStackedWidget(this);
    pgc_SubMonitor->setObjectName(QStringLiteral("pgc_SubMonitor"));
    pgc_SubMonitor->setGeometry(QRect(QPoint(0, 0), size));
    tbs_V = BuildBillPage(size);
    tbs_V->setObjectName(QStringLiteral("tbs_") + suffix + QLatin1Char('V'));
    tbs_F = BuildMediaPage(size);
    tbs_F->setObjectName(QStringLiteral("tbs_") + suffix + QLatin1Char('F'));
    pgc_SubMonitor->addWidget(tbs_V);
    pgc_SubMonitor->addWidget(tbs_F);
}

// Divides the page into a left column of 42% (logo, weather, clip), a right column (bill lines
// above, totals and member below) and a strip along the bottom for the marquee. At 800x480 that is
// lw 336, rw 464 and body 444. The sizes are fixed here once and no layout object adjusts them
// later, so the parts must add up by themselves.
QWidget* TF603_SubMonitor::BuildBillPage(const QSize& size)
{
    auto* page = new QWidget;
    const int w = size.width(), h = size.height();
    // The text height follows the screen height: 480 gives 15 pixels, 600 gives 18 and 768 gives
    // 24.
    const int px = h / 32;
    const int strip = 36;
    const int lw = w * 42 / 100;
    const int rw = w - lw;
    const int body = h - strip;

    pnl_L = Panel(page, "pnl_L", {0, 0, lw, h * 22 / 100}, QColor(250, 250, 250));
    imgLogo = new QLabel(pnl_L);
    imgLogo->setGeometry(pnl_L->rect());
    imgLogo->setAlignment(Qt::AlignCenter);

    QWidget* weather = Panel(page, "pnl_Weather", {0, h * 22 / 100, lw, h * 20 / 100}, QColor(225, 240, 255));
    const int icon = weather->height() - 8;
    imgWeather = new QLabel(weather);
    imgWeather->setObjectName(QStringLiteral("imgWather"));
    imgWeather->setGeometry(4, 4, icon, icon);
    imgWeather->setScaledContents(true);
    // Stands until the first weather lookup sets the picture for the index it got.
    imgWeather->setPixmap(WeatherIcon(0));
    // The text starts 8 pixels right of the icon, which itself sits 4 from the edge, and has three
    // equal lines. At 800x480 the panel is 96 high, so icon is 88, tx 100, tw 232 and th 32.
    const int tx = icon + 12, tw = lw - tx - 4, th = weather->height() / 3;
    lblCondition = Caption(weather, QString(), {tx, 0, tw, th}, px);
    lblCondition->setObjectName(QStringLiteral("lblCondition"));
    Caption(weather, QStringLiteral("온도:"), {tx, th, tw / 3, th}, px);
    lblTemperC = Caption(weather, QString(), {tx + tw / 3, th, tw * 2 / 3, th}, px);
    lblTemperC->setObjectName(QStringLiteral("lblTemperC"));
    Caption(weather, QStringLiteral("습도:"), {tx, 2 * th, tw / 3, th}, px);
    lblHumidity = Caption(weather, QString(), {tx + tw / 3, 2 * th, tw * 2 / 3, th}, px);
    lblHumidity->setObjectName(QStringLiteral("lblHumidity"));

    // Equals the 22% of the logo plus the 20% of the weather panel; a change to one of these
    // shares has to be made here as well.
    const int mediaTop = h * 42 / 100;
    pnl_R = Panel(page, "pnl_R", {0, mediaTop, lw, body - mediaTop}, Qt::black);

    const int gridHeight = h * 52 / 100;
    tgd_Bill = new TTavroGrid(page);
    tgd_Bill->setObjectName(QStringLiteral("tgd_Bill"));
    tgd_Bill->setGeometry(lw, 0, rw, gridHeight);
    tgd_Bill->SetBorderStyle(TTCustomGrid::bsNone);
    tgd_Bill->SetScrollBars(TTCustomGrid::ssNone);
    tgd_Bill->setFocusPolicy(Qt::NoFocus);
    tgd_Bill->SetOptions(TTCustomDBGrid::dgTitles | TTCustomDBGrid::dgColLines | TTCustomDBGrid::dgRowLines);
    QFont gridFont = TouchFont(12);
    gridFont.setPixelSize(px * 8 / 10);
    tgd_Bill->setFont(gridFont);
    tgd_Bill->SetTitleFont(gridFont);
    // The column widths below add up to 20 units, so they fit the grid less 8 pixels. At rw 464 a
    // unit is 22 and the columns take 440. A new or wider column must take its units from the
    // others, since the grid has no scroll bars.
    const int unit = (rw - 8) / 20;
    TDBGridColumns& columns = tgd_Bill->Columns();
    columns.Add(QStringLiteral("ITEM_SEQ"), QStringLiteral("No"), unit * 2);
    columns.Add(QStringLiteral("ITEM_NAME"), QStringLiteral("품    명"), unit * 8);
    columns.Add(QStringLiteral("ITEM_PRICE"), QStringLiteral("가  격"), unit * 4);
    columns.Add(QStringLiteral("ITEM_QTY"), QStringLiteral("수량"), unit * 2);
    columns.Add(QStringLiteral("TTAMT"), QStringLiteral("합  계"), unit * 4);

    const QRect lower(lw, gridHeight, rw, body - gridHeight);
    BuildTotals(page, {lower.x(), lower.y(), lower.width() / 2, lower.height()});
    // The member panel takes what the totals left rather than a second half, so an odd width would
    // lose no pixel between them.
    BuildMember(page, {lower.x() + lower.width() / 2, lower.y(), lower.width() - lower.width() / 2, lower.height()});

    Rt_Marquee = new TRealTimeMarquee(page);
    Rt_Marquee->setObjectName(m_layout == '0'   ? QStringLiteral("Rt_Marquee3")
                              : m_layout == '1' ? QStringLiteral("Rt_Marquee2")
                                                : QStringLiteral("Rt_Marquee1"));
    // 30 pixels high with 3 above, which centres it in the 36 pixel strip.
    Rt_Marquee->setGeometry(4, h - strip + 3, w - 8, 30);
    Rt_Marquee->SetColor(Qt::white);
    QFont marqueeFont(QStringLiteral("굴림"));
    // The second family is used where the first is not installed, so the Korean text keeps a font
    // that can draw it.
    marqueeFont.setFamilies({QStringLiteral("굴림"), QStringLiteral("NanumGothic")});
    marqueeFont.setPixelSize(20);
    Rt_Marquee->SetFont(marqueeFont);
    Rt_Marquee->SetSpacing(5);
    // Active from the start though it has no items yet; btnApplyTextClick loads them.
    Rt_Marquee->SetActive(true);
    return page;
}

QWidget* TF603_SubMonitor::BuildMediaPage(const QSize& size)
{
    auto* page = new QWidget;
    pnl_F = Panel(page, "pnl_F", QRect(QPoint(0, 0), size), Qt::black);
    return page;
}

// Stacks one line for each entry of rows: caption, read-only edit, unit. The edits are left
// unbound here and only carry their field name, which BindTables reads later.
void TF603_SubMonitor::BuildTotals(QWidget* page, const QRect& area)
{
    QWidget* panel = Panel(page, "pnl_Totals", area, QColor(240, 244, 250));
    const TRowDef rows[] = {
        {"물 품 가 액", "SLAMT", "원"},    {"할인/서비스", "DCAMT", "원"}, {"공 급 가 액", "TTAMT", "원"},
        {"세       액", "VTAMT", "원"},    {"결 제 금 액", "BILL_AMT", "원"}, {"받 은 금 액", "RECVAMT", "원"},
        {"거 스 름 돈", "CHANGE", "원"},
    };
    // The 7 is the number of entries in rows and must change with it, or the last lines run out of
    // the panel. A height of 195 gives lines of 27, and the 6 pixels left over stay empty at the
    // bottom.
    const int rowHeight = area.height() / 7;
    // Text takes 45% of the line, so 27 gives 12 pixels; 11 is the lower limit for low panels.
    const int px = std::max(11, rowHeight * 45 / 100);
    // The caption gets 42% and the edit 44%; the unit label takes the rest less a gap of 2. A
    // width of 232 gives 97, 102 and 31.
    const int cw = area.width() * 42 / 100, ew = area.width() * 44 / 100;
    int y = 0;
    for (const TRowDef& r : rows) {
        Caption(panel, QString::fromUtf8(r.caption), {4, y, cw - 4, rowHeight}, px);
        auto* edit = new TTavroDBEdit(panel);
        edit->setObjectName(QStringLiteral("edt_") + QLatin1String(r.field));
        edit->setGeometry(cw, y + 1, ew, rowHeight - 2);
        edit->SetReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setProperty(kField, QLatin1String(r.field));
        if (QLatin1String(r.field) == QLatin1String("BILL_AMT"))
            edit->SetFontColor(clRed);
        Caption(panel, QString::fromUtf8(r.unit), {cw + ew + 2, y, area.width() - cw - ew - 2, rowHeight}, px);
        y += rowHeight;
    }
}

// Lays out its lines as BuildTotals does, with the same shares, so the two panels side by side
// keep their rows level. Both get the same height, and both have seven entries.
void TF603_SubMonitor::BuildMember(QWidget* page, const QRect& area)
{
    pnl_Member = Panel(page, "pnl_Member", area, QColor(250, 245, 235));
    const TRowDef rows[] = {
        {"고 객 정 보", "MBR_PK", ""},    {"현재 포인트", "POINT", "점"}, {"사용 포인트", "PTAMT", "점"},
        {"적립 포인트", "PTSUM", "점"},   {"최종 포인트", "PTEXT", "점"}, {"보 유 쿠 폰", "CPN_CNT", "장"},
        {"선입금 잔액", "PREPAY", "원"},
    };
    const int rowHeight = area.height() / 7;
    const int px = std::max(11, rowHeight * 45 / 100);
    const int cw = area.width() * 42 / 100, ew = area.width() * 44 / 100;
    int y = 0;
    for (const TRowDef& r : rows) {
        Caption(pnl_Member, QString::fromUtf8(r.caption), {4, y, cw - 4, rowHeight}, px);
        auto* edit = new TTavroDBEdit(pnl_Member);
        edit->setObjectName(QStringLiteral("edt_") + QLatin1String(r.field));
        edit->setGeometry(cw, y + 1, ew, rowHeight - 2);
        edit->SetReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setProperty(kField, QLatin1String(r.field));
        // This edit is remembered because its field is not settled by the table above: BindTables
        // chooses between the member's name and key. The others are found by type alone.
        if (QLatin1String(r.field) == QLatin1String("MBR_PK")) {
            edt_CustName = edit;
            edit->setObjectName(QStringLiteral("edt_CustName"));
        }
        Caption(pnl_Member, QString::fromUtf8(r.unit), {cw + ew + 2, y, area.width() - cw - ew - 2, rowHeight}, px);
        y += rowHeight;
    }
    // The panel is built and bound even when hidden, so edt_CustName is set in either case.
    pnl_Member->setVisible(gConfig.SubLogoMode != QLatin1Char('3'));
}

// Joins the controls to the sale tables: the grid to the detail table, the edits to the master
// table. It has to run after BuildPages, as it needs the grid, the edits and their kField
// property. Without DM the controls stay unbound and the display still works as a media player.
void TF603_SubMonitor::BindTables()
{
    if (!DM)
        return;
    tgd_Bill->SetDataSource(&DM->vtb_DTL);
    // The search goes through all levels below the window, so it reaches the edits of both panels;
    // a TTavroDBEdit added anywhere on the pages needs a kField property too, or it is bound to an
    // empty field name.
    for (TTavroDBEdit* edit : findChildren<TTavroDBEdit*>()) {
        QString field = edit->property(kField).toString();
        if (edit == edt_CustName)
            field = gConfig.SubDispCustName ? QStringLiteral("MBR_NM") : QStringLiteral("MBR_PK");
        edit->SetDataSource(&DM->vtb_MST);
        edit->SetDataField(field);
    }
}
