/*
 * Shows the store's products from F0200 beside an entry panel and closes with a result that tells
 * the caller which action was chosen. Nothing here writes to the table: the entered values stay in
 * the widgets for the caller to read. The list is reloaded on each show, and the typed name
 * filters it as it changes. Ticking the blank option locks the entry panel and lifts the need for
 * a name when registering.
 */
#include "screens/sale/dialogs/u712_ItemReg.h"

#include "config/MyConfig.h"
#include "controls/TavroImgBtn.h"
#include "controls/TavroTrnBtn.h"
#include "controls/TouchPainting.h"
#include "engine/uKV_DataModule.h"
#include "platform/Log.h"
#include "platform/ProcParams.h"
#include "platform/RowSet.h"
#include "platform/TextHelpers.h"
#include "screens/sale/dialogs/DialogParts.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QTableWidget>

#include <exception>

namespace {

// Button tags, which ButtonClick turns into modal results: change gives mrOk, register mrYes,
// again mrRetry. The close tag has no case of its own and ends in the default branch as mrCancel.
enum : int { tagChange = 1, tagRegister = 2, tagAgain = 3, tagClose = -1 };

const QStringList kListColumns = {QStringLiteral("IMNAME"), QStringLiteral("IMPRC1"), QStringLiteral("IMPRC2"),
                                  QStringLiteral("imtprc"), QStringLiteral("IMPMKI"), QStringLiteral("imseq")};

}  // namespace

TF712_ItemReg::TF712_ItemReg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F712_ItemReg"));
    setWindowTitle(QStringLiteral("제 품 등 록"));
    setWindowFlag(Qt::FramelessWindowHint);
    setFixedSize(874, 604);
    MakeDialogBack(this);
    MakeDialogTitle(this, QStringLiteral("lb_Title"), QStringLiteral("제 품 등 록"), {16, 8, 300, 36});
    for (const char* name : {"TavroTrnBtn1", "TavroTrnBtn2"}) {
        TTavroTrnBtn* close = MakeCloseButton(this, QLatin1String(name), tagClose, 826, 6);
        close->OnClick = [this](TTouchControl* s) { ButtonClick(s); };
        if (QLatin1String(name) == QLatin1String("TavroTrnBtn2"))
            close->hide();   // the second close of the keyboard panel; the panel is not offered
    }

    ado_item = new QTableWidget(this);
    ado_item->setObjectName(QStringLiteral("ado_item"));
    ado_item->setGeometry(12, 52, 430, 540);
    ado_item->setColumnCount(4);
    ado_item->setHorizontalHeaderLabels({QStringLiteral("제품명"), QStringLiteral("판매1"), QStringLiteral("판매2"),
                                         QStringLiteral("Take Out")});
    ado_item->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // The grid is for looking up only; values are entered in the panel on the right.
    ado_item->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ado_item->verticalHeader()->hide();

    RbPanel5 = new QWidget(this);
    RbPanel5->setObjectName(QStringLiteral("RbPanel5"));
    RbPanel5->setGeometry(452, 52, 410, 400);
    RbPanel5->setAutoFillBackground(true);
    const QFont font = TouchFont(12, true);
    auto label = [&](QWidget* parent, const QString& name, const QString& text, QRect at) {
        auto* l = new QLabel(text, parent);
        l->setObjectName(name);
        l->setGeometry(at);
        l->setFont(font);
        return l;
    };
    // Makes one entry field of the panel. Row 0 sits at y 8 and each further row 46 lower, the
    // same step the titles below use, so field and title stay level.
    auto edit = [&](const QString& name, int row, bool digits) {
        auto* e = new QLineEdit(RbPanel5);
        e->setObjectName(name);
        e->setGeometry(130, 8 + row * 46, 200, 38);
        e->setFont(font);
        if (digits) {
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Accepts up to ten digits, each optionally followed by one comma, so "12,500" can be
            // typed, as can an empty text; a leading comma is refused. Comma positions are not
            // checked and the commas stay in the text, so code reading the amount has to allow for
            // them. The field is the validator's parent and deletes it.
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("(?:[0-9],?){0,10}")), e));
        }
        return e;
    };
    const char* titles[] = {"제   품    명", "판매1금액", "판매2금액", "Take Out", "1Kg   금액"};
    for (int row = 0; row < 5; ++row)
        label(RbPanel5, QString(), QString::fromUtf8(titles[row]), {8, 8 + row * 46, 118, 38});
    ed_item = edit(QStringLiteral("ed_item"), 0, false);
    edt_imprc1 = edit(QStringLiteral("edt_imprc1"), 1, true);
    edt_imprc2 = edit(QStringLiteral("edt_imprc2"), 2, true);
    edt_tppc = edit(QStringLiteral("edt_tppc"), 3, true);
    edt_imyprc1 = edit(QStringLiteral("edt_imyprc1"), 4, true);
    auto check = [&](const QString& name, const QString& text, QRect at) {
        auto* c = new QCheckBox(text, RbPanel5);
        c->setObjectName(name);
        c->setGeometry(at);
        c->setFont(font);
        return c;
    };
    chk_sale = check(QStringLiteral("chk_sale"), QStringLiteral("할인적용"), {8, 240, 180, 36});
    chk_kitprt = check(QStringLiteral("chk_kitprt"), QStringLiteral("주방프린터"), {8, 282, 180, 36});
    cmb_conprt = new QComboBox(RbPanel5);
    cmb_conprt->setObjectName(QStringLiteral("cmb_conprt"));
    cmb_conprt->setGeometry(200, 282, 130, 36);
    // The blank first entry means no printer is picked, and it makes the index equal the number:
    // index 3 is "prt3".
    cmb_conprt->addItem(QString());
    for (int p = 1; p <= 10; ++p)
        cmb_conprt->addItem(QStringLiteral("prt%1").arg(p));
    chk_usegbn = check(QStringLiteral("chk_usegbn"), QStringLiteral("사용유무"), {200, 240, 180, 36});
    chk_Counter = check(QStringLiteral("chk_Counter"), QStringLiteral("카운터프린터"), {8, 324, 180, 36});
    label(RbPanel5, QString(), QStringLiteral("포인트적립율"), {200, 324, 110, 36});
    edt_pointsave = new QLineEdit(RbPanel5);
    edt_pointsave->setObjectName(QStringLiteral("edt_pointsave"));
    edt_pointsave->setGeometry(310, 324, 60, 36);
    edt_pointsave->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Takes digits only, three at most, and may also be left empty.
    edt_pointsave->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")),
                                                                edt_pointsave));
    label(RbPanel5, QString(), QStringLiteral("%"), {374, 324, 24, 36});
    edt_pointsave->setText(QStringLiteral("0"));

    ck_space = new QCheckBox(QStringLiteral("공백추가"), this);
    ck_space->setObjectName(QStringLiteral("ck_space"));
    ck_space->setGeometry(460, 460, 200, 36);
    ck_space->setFont(font);
    connect(ck_space, &QCheckBox::toggled, this, [this] { ck_spaceClick(); });
    // Called once by hand because toggled fires only on a change; this gives the panel its white,
    // enabled look for the unticked start.
    ck_spaceClick();

    // All three action buttons share one handler, which tells them apart by Tag.
    auto button = [&](const QString& name, int tag, const QString& caption, QRect at) {
        auto* b = new TTavroImgBtn(this);
        b->setObjectName(name);
        b->setGeometry(at);
        b->Tag = tag;
        b->SetCaption(caption);
        b->SetColorForeground(0xE8D9C9);
        b->setFont(TouchFont(13, true));
        b->OnClick = [this](TTouchControl* s) { ButtonClick(s); };
        return b;
    };
    btn_Addresscheck = button(QStringLiteral("btn_Addresscheck"), tagChange, QStringLiteral("수  정"), {452, 520, 132, 70});
    btn_Deliver = button(QStringLiteral("btn_Deliver"), tagAgain, QStringLiteral("재 등  록"), {590, 520, 132, 70});
    btn_Shopcall = button(QStringLiteral("btn_Shopcall"), tagRegister, QStringLiteral("등록완료"), {728, 520, 132, 70});
    // Connected once every widget exists, since the handler uses both ed_item and the grid.
    connect(ed_item, &QLineEdit::textChanged, this, [this] { ed_itemChange(); });
}

// Rebuilds the grid from the products of the configured company and store. A database error is not
// caught here but passes to showEvent, which logs it, and the dialog still opens.
void TF712_ItemReg::LoadItems()
{
    // Dropping the rows also deletes their items, which the table owns, so repeated shows don't
    // pile up rows.
    ado_item->setRowCount(0);
    TRowSet rows = DM->LocalQuery(
        QStringLiteral("SELECT IMNAME, IMSNAM, IMPRC1, IMPRC2, imtprc, IMHJFL, IMPORT, IMJUFL, IMUSFL, IMPSFL, IMJUPR, "
                       "imseq, IMPMKI FROM F0200 WHERE IMCMCD = :A_CMCD AND IMBUUT = :A_BUUT ORDER BY IMPMKI, imseq"),
        {Param(QStringLiteral("@A_CMCD"), gConfig.CompanyCode), Param(QStringLiteral("@A_BUUT"), gConfig.StoreCode)});
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const int row = ado_item->rowCount();
        ado_item->insertRow(row);
        ado_item->setItem(row, 0, new QTableWidgetItem(rows.FieldByName(QStringLiteral("IMNAME")).AsString()));
        // Column 0 holds the name; the three amounts follow in columns 1 to 3, so the order of the
        // field names in the loop must match the header labels.
        int column = 1;
        for (const char* money : {"IMPRC1", "IMPRC2", "imtprc"})
            ado_item->setItem(row, column++,
                              new QTableWidgetItem(IntCmStr(rows.FieldByName(QLatin1String(money)).AsCurrency())));
    }
    // New rows start visible, while a name may still stand in ed_item from an earlier show, so the
    // filter is applied again.
    ed_itemChange();
}

// Keeps only rows whose name equals the typed text in full, with case and spaces counting. While
// "Col" is typed a product "Cola" is hidden, and it comes back with the last letter. An empty
// field shows the whole list.
void TF712_ItemReg::ed_itemChange()
{
    // The typed name is compared as a plain value, never as a pattern.
    const QString name = ed_item->text();
    for (int row = 0; row < ado_item->rowCount(); ++row)
        ado_item->setRowHidden(row, !name.isEmpty() && ado_item->item(row, 0)->text() != name);
}

void TF712_ItemReg::ck_spaceClick()
{
    const bool blank = ck_space->isChecked();
    // Disabling the panel disables every field in it but keeps what was entered, so unticking
    // brings the values back for editing.
    RbPanel5->setEnabled(!blank);
    QPalette pal = RbPanel5->palette();
    // Setting the role without a colour group covers the disabled group as well; otherwise the
    // darker colour would not show on the panel just disabled.
    pal.setColor(QPalette::Window, blank ? pal.color(QPalette::Shadow) : QColor(Qt::white));
    RbPanel5->setPalette(pal);
}

void TF712_ItemReg::ButtonClick(TTouchControl* Sender)
{
    // Cast to the common button class because the sender may be a close button or one of the
    // action buttons.
    auto* button = static_cast<TTouchButton*>(Sender);
    LogPress(this, button->Caption());
    switch (button->Tag) {
    case tagChange:
        // The question is asked only when the in-use box is unticked, since the product then
        // disappears. Any answer but mrYes leaves the dialog open with its entries untouched.
        if (chk_usegbn->isChecked() || PosDialog(QStringLiteral("제품이 사라집니다..!!"), dtYesNo) == mrYes)
            done(mrOk);
        return;
    case tagRegister:
    case tagAgain:
        // A name of spaces alone counts as missing, unless the blank option is ticked. The
        // trimming serves this test only; the field keeps its text as typed.
        if (ed_item->text().trimmed().isEmpty() && !ck_space->isChecked()) {
            PosDialog(QStringLiteral("제품명을 입력하세요..."), dtInfo, 2000);
            ed_item->setFocus();
            return;
        }
        // Both results pass the same check; mrRetry lets the caller tell the register-again button
        // from plain registering.
        done(button->Tag == tagRegister ? mrYes : mrRetry);
        return;
    default:
        done(mrCancel);
    }
}

void TF712_ItemReg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // A failed load must not stop the show: the error is logged and the grid keeps the rows read
    // so far.
    try {
        LoadItems();
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF712_ItemReg.FormShow Error:") + QString::fromUtf8(e.what()));
    }
    // Centres the window on the point 512, 384, the middle of a 1024 by 768 screen: at 874 by 604
    // its corner lands on 75, 82.
    move(512 - width() / 2, 384 - height() / 2);
    ed_item->setFocus();
}
