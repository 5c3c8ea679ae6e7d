// The discount and service page (page 5 of pgc_SaleMenu): the discount
// selection (a work copy of the lines chosen), the rate keys, the typed
// discount, service marks, and the pad's OK (apply) and cancel (release).
#include "screens/sale/u601_Sale.h"

#include "controls/TavroGrid.h"
#include "controls/TavroImgBtn.h"
#include "controls/TouchPainting.h"
#include "engine/uKV_DataModule.h"
#include "platform/TextHelpers.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>

namespace {

constexpr TColor kPageColour = 0xF5EFE9;
constexpr TColor kKeyFace = 0xE8D9C9;
constexpr TColor kRateFace = 0xF0E0C8;

bool Selected()
{
    return DM->vtb_DSV.Active() && !DM->vtb_DSV.IsEmpty();
}

// A typed money value; 0 when the text is no number. The money handler
// shows the amounts with thousands separators, which are no part of it.
Currency TypedMoney(const QLineEdit* edit)
{
    bool ok = false;
    const double value = edit ? QString(edit->text()).remove(u',').trimmed().toDouble(&ok) : 0;
    return ok ? Currency::fromDouble(value) : Currency();
}

} // namespace

void TF601_Sale::BuildDiscountPage()
{
    const TMouseEvent up = [this](TTouchControl* s, Qt::MouseButton b, Qt::KeyboardModifiers k, int x, int y) {
        TavroMouseUp(s, b, k, x, y);
    };
    auto* panel = new QWidget(tbs_DC);
    panel->setObjectName(QStringLiteral("pnl_DC"));
    panel->setGeometry(0, 0, 485, 723);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, ToQColor(kPageColour));
    panel->setPalette(pal);
    panel->lower();

    auto* grid = new TTavroGrid(panel);
    grid->setObjectName(QStringLiteral("TavroGrid1"));
    grid->setGeometry(4, 4, 477, 246);
    grid->SetOptions(TTCustomDBGrid::dgTitles | TTCustomDBGrid::dgColLines | TTCustomDBGrid::dgRowLines
                     | TTCustomDBGrid::dgRowSelect | TTCustomDBGrid::dgAlwaysShowSelection);
    grid->setFont(TouchFont(12));
    TDBGridColumns& columns = grid->Columns();
    columns.Add(QStringLiteral("ITEM_SEQ"), QStringLiteral("순"), 30);
    columns.Add(QStringLiteral("ITEM_NAME"), QStringLiteral("품    명"), 190);
    columns.Add(QStringLiteral("ITEM_QTY"), QStringLiteral("수량"), 50);
    columns.Add(QStringLiteral("CMT1"), QStringLiteral("구분"), 60);
    columns.Add(QStringLiteral("TTAMT"), QStringLiteral("합 계"), 100);
    grid->setProperty("saleTable", QStringLiteral("vtb_DSV"));

    struct Key {
        const char* name;
        int tag;
        const char* caption;
        QRect at;
        TColor face;
    };
    const Key keys[] = {
        {"TavroImgBtn51", 590, "▲ 1", {4, 256, 76, 58}, kKeyFace},
        {"TavroImgBtn52", 591, "▼ 1", {84, 256, 76, 58}, kKeyFace},
        {"TavroImgBtn85", 592, "▲", {164, 256, 76, 58}, kKeyFace},
        {"TavroImgBtn57", 593, "▼", {244, 256, 76, 58}, kKeyFace},
        {"tib_DcSlAll", 575, "전체선택/해제", {324, 256, 157, 58}, kKeyFace},
        {"tib_DC5", 594, "5%할인", {4, 320, 76, 56}, kRateFace},
        {"tib_DC10", 595, "10%할인", {84, 320, 76, 56}, kRateFace},
        {"tib_DC15", 596, "15%할인", {164, 320, 76, 56}, kRateFace},
        {"tib_DC20", 597, "20%할인", {244, 320, 76, 56}, kRateFace},
        {"tib_DC30", 5971, "30%할인", {324, 320, 76, 56}, kRateFace},
        {"tib_DC50", 5970, "50%할인", {404, 320, 77, 56}, kRateFace},
        {"tib_DCOn", 598, "할인적용", {4, 382, 116, 34}, kKeyFace},
        {"tib_DCOff", 599, "할인해제", {124, 382, 116, 34}, kKeyFace},
        {"tib_SVOn", 577, "서비스적용", {244, 382, 116, 34}, kKeyFace},
        {"tib_SVOff", 578, "서비스해제", {364, 382, 117, 34}, kKeyFace},
    };
    for (const Key& k : keys)
        CommandButton(panel, QLatin1String(k.name), k.tag, QString::fromUtf8(k.caption), k.at, k.face)->OnMouseUp = up;

    const std::tuple<const char*, int, const char*> edits[] = {
        {"edt_Ratio", 1009, "할인율(%)"}, {"edt_DcItem", 1010, "단가 할인"}, {"edt_DCAmount", 1011, "금액 할인"}};
    int y = 424;
    for (const auto& [name, tag, title] : edits) {
        auto* label = new QLabel(QString::fromUtf8(title), panel);
        label->setGeometry(4, y, 154, 24);
        auto* edit = new QLineEdit(QStringLiteral("0"), panel);
        edit->setObjectName(QLatin1String(name));
        edit->setProperty("Tag", tag);
        edit->setGeometry(4, y + 26, 154, 40);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        edit->setFont(TouchFont(14, true));
        edit->installEventFilter(editTap_);
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { edt_MoneyChange(edit); });
        y += 74;
    }
    pnl_NumPad_1->raise();
}

TF601_Sale::TRun TF601_Sale::DiscountKey(int tag)
{
    TDM& dm = *DM;
    switch (tag) {
    case 575:
        if (dm.IsSaleItemData(2))
            dm.DtlToDsv(-1);
        else
            dm.DsvToDtl(-1, false, false);
        break;
    case 590: dm.DsvToDtl(1, false, false); break;
    case 591: dm.DtlToDsv(1); break;
    case 592: dm.DsvToDtl(0, false, false); break;
    case 593: dm.DtlToDsv(0); break;
    case 594: case 595: case 596: case 597: case 5971: case 5970: {
        const int rate = tag == 594 ? 5 : tag == 595 ? 10 : tag == 596 ? 15 : tag == 597 ? 20 : tag == 5971 ? 30 : 50;
        if (auto* ratio = findChild<QLineEdit*>(QStringLiteral("edt_Ratio")))
            ratio->setText(QString::number(rate));
        DiscountBySelection(Currency(), Currency(), rate);
        UpPushedBtn();
        if (tag == 594)
            edt_MoneyChange(edt_CardAmt);
        else
            VoucherRefresh();
        break;
    }
    case 598:
        DiscountBySelection(TypedMoney(findChild<QLineEdit*>(QStringLiteral("edt_DcItem"))),
                            TypedMoney(findChild<QLineEdit*>(QStringLiteral("edt_DCAmount"))),
                            TypedMoney(findChild<QLineEdit*>(QStringLiteral("edt_Ratio"))).toDouble());
        UpPushedBtn();
        VoucherRefresh();
        break;
    case 599:
        if (auto* ratio = findChild<QLineEdit*>(QStringLiteral("edt_Ratio")))
            ratio->setText(QStringLiteral("0"));
        if (Selected()) {
            dm.DiscountItems(Currency(), Currency(), 0, false);
            dm.DsvToDtl(-1, false, false);
        } else {
            dm.DiscountItems(Currency(), Currency(), 0, true);
        }
        UpPushedBtn();
        break;
    case 577:
        dm.ServiceItems(true, false);
        if (Selected())
            dm.DsvToDtl(-1, false, true);
        break;
    case 578:
        dm.ServiceItems(false, true);
        if (Selected())
            dm.DsvToDtl(-1, false, false);
        break;
    default:
        break;
    }
    return TRun::Done;
}

void TF601_Sale::DiscountBySelection(Currency unit, Currency amount, double rate)
{
    if (Selected()) {
        DM->DiscountItems(unit, amount, rate, false);
        DM->DsvToDtl(-1, true, false);
    } else {
        DM->DiscountItems(unit, amount, rate, true);
    }
}

void TF601_Sale::DiscountTyped()
{
    DM->DiscountItems(TypedMoney(findChild<QLineEdit*>(QStringLiteral("edt_DcItem"))),
                      TypedMoney(findChild<QLineEdit*>(QStringLiteral("edt_DCAmount"))),
                      TypedMoney(findChild<QLineEdit*>(QStringLiteral("edt_Ratio"))).toDouble(), false);
}

void TF601_Sale::VoucherRefresh()
{
    TVirtualTable& rows = DM->vtb_SST;
    if (!rows.Active())
        return;
    for (int n = 1; n <= rows.RecordCount(); ++n)
        if (rows.RecordView(n).AsString(QStringLiteral("TYPE")) == u"007") {
            // As if the card amount were tapped: it becomes the current edit
            // and the amounts are worked out again.
            edt_Curr1 = edt_CardAmt;
            edt_CardAmt->setFocus();
            edt_CardAmt->selectAll();
            edt_MoneyChange(edt_CardAmt);
            lf_recompute_complex();
            return;
        }
}

TF601_Sale::TRun TF601_Sale::DiscountOkKey()
{
    auto* amount = findChild<QLineEdit*>(QStringLiteral("edt_DCAmount"));
    auto* ratio = findChild<QLineEdit*>(QStringLiteral("edt_Ratio"));
    DiscountBySelection(TypedMoney(findChild<QLineEdit*>(QStringLiteral("edt_DcItem"))), StrCmInt(amount->text()),
                        double(StrCmInt(ratio->text()).wholeWon()));
    if (piLastPage == 0)
        pgc_SaleMenu->setCurrentIndex(0);
    UpPushedBtn();
    VoucherRefresh();
    tib_CashRequest->show();
    return TRun::Done;
}

TF601_Sale::TRun TF601_Sale::DiscountCancelKey()
{
    if (Selected() && PosDialog(QStringLiteral("할인 적용중이던 내용이 무시됩니다. 계속하시겠습니까?"), dtYesNo) != mrYes)
        return TRun::Stopped;
    DM->DiscountItems(Currency(), Currency(), 0, true);
    if (Selected())
        DM->DsvToDtl(-1, false, false);
    UpPushedBtn();
    return TRun::Done;
}
