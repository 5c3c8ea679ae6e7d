// The card page (page 3 of pgc_SaleMenu): the card number of the swipe, the
// instalment months, the amounts of the card payment, the network's messages
// and the card keys. Every key raises TavroMouseUp; the numeric pad of the
// customer page is moved in when the page opens.
#include "screens/sale/u601_Sale.h"

#include "controls/TavroGrid.h"
#include "controls/TavroImgBtn.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>

namespace {

constexpr TColor kPageColour = 0xF5EFE9;
constexpr TColor kKeyFace = 0xE8D9C9;
constexpr TColor kApproveFace = 0x3C8A2E;

}  // namespace

// BuildCashPage has to run first: it creates editTap_, and installEventFilter with a null filter
// installs nothing, so taps on these edits would go unnoticed.
void TF601_Sale::BuildCardPage()
{
    const TMouseEvent up = [this](TTouchControl* s, Qt::MouseButton b, Qt::KeyboardModifiers k, int x, int y) {
        TavroMouseUp(s, b, k, x, y);
    };
    pnl_Card = new QWidget(tbs_CD);
    pnl_Card->setObjectName(QStringLiteral("pnl_Card"));
    pnl_Card->setGeometry(0, 0, 485, 723);
    pnl_Card->setAutoFillBackground(true);
    QPalette pal = pnl_Card->palette();
    pal.setColor(QPalette::Window, ToQColor(kPageColour));
    pnl_Card->setPalette(pal);

    auto caption = [&](const QString& text, QRect at) {
        auto* l = new QLabel(text, pnl_Card);
        l->setGeometry(at);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        l->setFont(TouchFont(11, true));
    };
    // One row of the page: caption and edit share y. With typed false the edit refuses keys, but
    // code can still fill it with setText.
    auto edit = [&](const QString& name, int tag, int y, const QString& title, bool typed) {
        caption(title, {8, y, 124, 40});
        auto* e = new QLineEdit(pnl_Card);
        e->setObjectName(name);
        // QLineEdit has no Tag of its own, so the number is kept as a dynamic property, which
        // EditTag reads back. It need not be unique: edt_SSTED, edt_CardAmt and edt_EXTED all
        // carry 1007.
        e->setProperty("Tag", tag);
        e->setGeometry(134, y, 192, 40);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setFont(TouchFont(14, true));
        e->setReadOnly(!typed);
        e->installEventFilter(editTap_);
        return e;
    };
    edt_CardInfo = edit(QStringLiteral("edt_CardInfo"), 1008, 8, QStringLiteral("카드번호"), true);
    edt_CardInfo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    caption(QStringLiteral("할부개월"), {8, 52, 124, 40});
    cbx_CardMonth = new QComboBox(pnl_Card);
    cbx_CardMonth->setObjectName(QStringLiteral("cbx_CardMonth"));
    cbx_CardMonth->setGeometry(134, 52, 192, 40);
    cbx_CardMonth->setFont(TouchFont(14, true));
    // CardMonths picks entries by position, so the order matters: index 2 is "03", 5 is "06" and
    // 11 is "12". An entry put in before these would make the month keys choose the wrong term.
    // The text itself goes to RequestApproval as the instalment months.
    cbx_CardMonth->addItems({"00", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "18", "24", "36",
                             "60", "80", "85"});
    const std::pair<int, const char*> months[] = {{-2, "일시불"}, {-3, "3개월"}, {-4, "6개월"}, {-5, "12개월"}};
    int column = 0;
    for (const auto& [tag, text] : months) {
        // Tag -4 gives the name tib_Month4 and, as the third key, x = 8 + 2 * 80 = 168; CardMonths
        // turns the same tag into 6 months.
        CommandButton(pnl_Card, QStringLiteral("tib_Month%1").arg(-tag), tag, QString::fromUtf8(text),
                      {8 + column * 80, 96, 78, 40}, kKeyFace);
        ++column;
    }
    edt_Point = edit(QStringLiteral("edt_Point"), 2001, 144, QStringLiteral("포인트 사용"), true);
    edt_CuttedAmt = edit(QStringLiteral("edt_CuttedAmt"), 2006, 188, QStringLiteral("절사 금액"), true);
    edt_SSTED = edit(QStringLiteral("edt_SSTED"), 1007, 232, QStringLiteral("적용후 결제금액"), false);
    edt_CardAmt = edit(QStringLiteral("edt_CardAmt"), 1007, 276, QStringLiteral("결제 진행금액"), true);
    edt_EXTED = edit(QStringLiteral("edt_EXTED"), 1007, 320, QStringLiteral("남은 결제금액"), false);
    EDT_DUTCH = edit(QStringLiteral("EDT_DUTCH"), 1040, 364, QStringLiteral("더치페이"), true);
    // Set before textChanged is connected, so edt_MoneyChange does not run while the page is still
    // being built.
    EDT_DUTCH->setText(QStringLiteral("0"));
    for (QLineEdit* e : {edt_Point, edt_CuttedAmt, edt_CardAmt, EDT_DUTCH})
        connect(e, &QLineEdit::textChanged, this, [this, e] { edt_MoneyChange(e); });
    // The frame of the amount being keyed turns red when its edit is tapped.
    const std::pair<QLineEdit*, const char*> frames[] = {
        {edt_Point, "Panel1111"}, {edt_CuttedAmt, "Panel186"}, {edt_CardAmt, "Panel69"}, {EDT_DUTCH, "Panel173"}};
    for (const auto& [framed, name] : frames) {
        auto* frame = new QWidget(pnl_Card);
        frame->setObjectName(QLatin1String(name));
        // Three pixels wider on each side: edt_Point at 134, 144 with 192 x 40 gets a frame at
        // 131, 141 with 198 x 46.
        frame->setGeometry(framed->geometry().adjusted(-3, -3, 3, 3));
        frame->setAttribute(Qt::WA_StyledBackground);
        // The frame is created after its edit and would otherwise lie on top, hiding it and taking
        // its taps.
        frame->stackUnder(framed);
    }
    // The activated signal is raised by the user's choice only, so setCurrentIndex in CardMonths
    // does not call cbx_CardMonthChange.
    connect(cbx_CardMonth, &QComboBox::activated, this, [this] { cbx_CardMonthChange(); });

    TavroImgBtn42 = CommandButton(pnl_Card, QStringLiteral("TavroImgBtn42"), 566, QStringLiteral("카드승인"),
                                  {334, 8, 147, 64}, kApproveFace);
    TavroImgBtn42->SetFontColor(clWhite);
    TavroImgBtn40 = CommandButton(pnl_Card, QStringLiteral("TavroImgBtn40"), 564, QStringLiteral("카드취소"),
                                  {334, 76, 147, 52}, kKeyFace);
    TavroImgBtn39 = CommandButton(pnl_Card, QStringLiteral("TavroImgBtn39"), 563, QStringLiteral("강제처리"),
                                  {334, 132, 147, 52}, kKeyFace);
    TavroImgBtn27 = CommandButton(pnl_Card, QStringLiteral("TavroImgBtn27"), 560, QStringLiteral("현금결제"),
                                  {334, 188, 147, 52}, kKeyFace);
    btn_Simple = CommandButton(pnl_Card, QStringLiteral("btn_Simple"), 561, QStringLiteral("간편출력"),
                               {334, 244, 147, 52}, kKeyFace);
    tib_DirSign = CommandButton(pnl_Card, QStringLiteral("tib_DirSign"), 562, QStringLiteral("직접서명"),
                                {334, 300, 147, 52}, kKeyFace);
    // Each toggle uses its own tag as group, 561 and 562, so neither releases the other, and with
    // all up allowed a group of one can be switched off again. CardRequest passes the state of
    // tib_DirSign on to RequestApproval.
    for (TTavroImgBtn* toggle : {btn_Simple, tib_DirSign}) {
        toggle->SetGroupIndex(toggle->Tag);
        toggle->SetAllowAllUp(true);
    }
    // Reaches every key made above, the month keys included. A key created after this loop would
    // need its handler set separately.
    for (TTavroImgBtn* b : pnl_Card->findChildren<TTavroImgBtn*>())
        b->OnMouseUp = up;

    // A part payment's amount and what remains of it, shown while one runs.
    const std::pair<const char*, const char*> partAmounts[] = {{"ed_paretImsi_amt", "부분결제 금액"},
                                                               {"ed_partremain_amt", "부분결제 남은금액"}};
    // The boxes land at 358 and 414 and end at 466, between tib_DirSign, which ends at 352, and
    // mmo_Card, which starts at 472.
    int partY = 358;
    for (const auto& [name, title] : partAmounts) {
        auto* box = new QWidget(pnl_Card);
        // No member keeps these widgets, so they are found by object name; the box lets caption
        // and edit be shown or hidden together.
        box->setObjectName(QLatin1String(name) + QStringLiteral("_box"));
        box->setGeometry(334, partY, 147, 52);
        auto* l = new QLabel(QString::fromUtf8(title), box);
        l->setGeometry(0, 0, 147, 20);
        l->setFont(TouchFont(10, true));
        auto* e = new QLineEdit(box);
        e->setObjectName(QLatin1String(name));
        e->setGeometry(0, 20, 147, 30);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setFont(TouchFont(12, true));
        e->setReadOnly(true);
        box->hide();
        partY += 56;
    }

    mmo_Card = new QPlainTextEdit(pnl_Card);
    mmo_Card->setObjectName(QStringLiteral("mmo_Card"));
    mmo_Card->setGeometry(334, 472, 147, 244);
    mmo_Card->setReadOnly(true);
}

void TF601_Sale::BuildCardRowsGrid()
{
    // The card text is not shown: a card row's CARD_NO holds the number.
    TavroGrid4 = new TTavroGrid(card_Cal);
    TavroGrid4->setObjectName(QStringLiteral("TavroGrid4"));
    TavroGrid4->setGeometry(8, 200, 509, 174);
    // Rows are selected whole because CardCancelRow works on a record, not on a cell, and the
    // selection stays visible while another control has the focus.
    TavroGrid4->SetOptions(TTCustomDBGrid::dgTitles | TTCustomDBGrid::dgColLines | TTCustomDBGrid::dgRowLines
                           | TTCustomDBGrid::dgRowSelect | TTCustomDBGrid::dgAlwaysShowSelection);
    TavroGrid4->setFont(TouchFont(12));
    TDBGridColumns& columns = TavroGrid4->Columns();
    columns.Add(QStringLiteral("SEQ"), QStringLiteral("No"), 40);
    columns.Add(QStringLiteral("TYPE"), QStringLiteral("구분"), 60);
    columns.Add(QStringLiteral("APPROVAL_NO"), QStringLiteral("승인번호"), 130);
    columns.Add(QStringLiteral("QTY"), QStringLiteral("수량"), 60);
    columns.Add(QStringLiteral("AMOUNT"), QStringLiteral("금액"), 120);
}
