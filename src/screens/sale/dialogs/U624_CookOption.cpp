/*
 * Shows a small window of choice buttons and hands back the code of the one pressed. pbItemMode
 * picks what they offer (0 an item's cook states, 1 a set's components, otherwise staff), and in
 * the first two modes psItemCode names the item or set. They must be set before the window is
 * shown, because showEvent fills the buttons through SpreadBtns. A press writes the chosen code
 * over psItemCode and closes with mrOk. The window reads DM's shared tables and leaves filters on
 * some of them.
 */
#include "screens/sale/dialogs/U624_CookOption.h"

#include "config/MyConfig.h"
#include "controls/TavroBack.h"
#include "controls/TouchPictures.h"
#include "engine/uKV_DataModule.h"
#include "platform/CodePage.h"
#include "platform/RowSet.h"
#include "screens/sale/dialogs/DialogParts.h"
#include "platform/Log.h"
#include "platform/ModalResult.h"
#include "platform/TextHelpers.h"

#include <QLabel>
#include <QShowEvent>

#include <algorithm>
#include <exception>
#include <optional>

namespace {

const QString kCookStateGroup = QStringLiteral("59");
const QString kJobTitleGroup = QStringLiteral("14");

// The common code's name, or nullopt when the code is not in the group.
std::optional<QString> CodeName(const QString& group, const QString& code, bool shortName)
{
    TVirtualTable& codes = DM->vtb_CMCD;
    if (!codes.Locate(QStringLiteral("CDGUCD;CDSSCD"), QVariantList{group, code}))
        return std::nullopt;
    const QString name = codes.FieldByName(QStringLiteral("CDNAME")).AsString();
    if (!shortName)
        return name;
    const QString shortText = codes.FieldByName(QStringLiteral("CDSNAM")).AsString();
    return shortText.isEmpty() ? name : shortText;
}

} // namespace

TF624_CookOption::TF624_CookOption(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F624_CookOption"));
    setWindowTitle(QStringLiteral("조리옵션"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(656, 187);
    TavroBack1 = MakeDialogBack(this);
    lb_Title = MakeDialogTitle(TavroBack1, QStringLiteral("lb_Title"), QString(), QRect(16, 10, 170, 36));
    lb_MenuCaption = new QLabel(QStringLiteral("메뉴명 : "), TavroBack1);
    lb_MenuCaption->setObjectName(QStringLiteral("lb_MenuCaption"));
    lb_MenuCaption->setGeometry(196, 10, 80, 36);
    lb_MenuCaption->setFont(TouchFont(12, true));
    lb_ItemName = new QLabel(TavroBack1);
    lb_ItemName->setObjectName(QStringLiteral("lb_ItemName"));
    lb_ItemName->setGeometry(276, 10, 300, 36);
    lb_ItemName->setFont(TouchFont(13, true));
    lb_ItemName->setStyleSheet(QStringLiteral("color: #2f6db5;"));
    TavroTrnBtn3 = MakeCloseButton(TavroBack1, QStringLiteral("TavroTrnBtn3"), 605, 606, 6);
    TavroTrnBtn3->OnClick = [this](TTouchControl* Sender) { TavroTrnBtn3Click(Sender); };

    const TFacePictures faces = RoundedFaces(QSize(85, 54), TColor(0x8A5A2E));
    for (int n = 1; n <= kButtons; ++n) {
        auto* button = new TKeywordTrnBtn(TavroBack1);
        button->setObjectName(QStringLiteral("btn_Opt%1").arg(n));
        button->Tag = 605;
        button->SetPictureOver(faces.over);
        button->SetPictureDown(faces.down);
        button->SetFontColor(clWhite);
        button->setFont(TouchFont(11, true));
        // Seven buttons to a row: n = 7 lands at x 556, y 62, and n = 8 starts the next row at x
        // 16, y 122. The fixed height of 187 holds two rows, the second ending at 176.
        button->move(16 + ((n - 1) % 7) * 90, 62 + ((n - 1) / 7) * 60);
        button->OnClick = [this](TTouchControl* Sender) { btn_Opt1Click(Sender); };
    }
    // Must follow the loop, since it finds the buttons by the names set there.
    InitBtns();
}

void TF624_CookOption::InitBtns()
{
    for (int i = 0; i < kButtons; ++i)
        btn_Opt[i] = TavroBack1->findChild<TKeywordTrnBtn*>(QStringLiteral("btn_Opt%1").arg(i + 1));
    pbItemMode = 0;
}

// Fills the buttons for the current mode. A standard exception is logged and returned as false;
// buttons filled before it keep their new content.
bool TF624_CookOption::SpreadBtns()
{
    try {
        switch (pbItemMode) {
        case 0:
            SpreadCookStates();
            break;
        case 1:
            SpreadComponents();
            break;
        default:
            SpreadStaff();
            break;
        }
        return true;
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF624_CookOption.SpreadBtns Error:") + QString::fromUtf8(e.what()));
        return false;
    }
}

// Button n is the item's n-th cook state; one missing from the codes stays empty.
void TF624_CookOption::SpreadCookStates()
{
    // A filter left on the code table could hide the rows that CodeName looks for.
    DM->vtb_CMCD.SetFiltered(false);
    TVirtualTable& states = DM->vtb_CKST;
    // The filter holds its own copy of the code, since it stays on after this method and
    // btn_Opt1Click overwrites psItemCode.
    const QString item = psItemCode;
    states.SetFilter([item](const TRecordView& row) { return row.AsString(QStringLiteral("IRITNB")) == item; });
    states.SetFiltered(true);
    states.First();
    for (TKeywordTrnBtn* button : btn_Opt) {
        std::optional<QString> name;
        QString code;
        if (!states.Eof()) {
            code = states.FieldByName(QStringLiteral("IRJORI")).AsString();
            name = CodeName(kCookStateGroup, code, true);
            states.Next();
        }
        // Name and code are set or cleared together: an empty caption marks a button that
        // btn_Opt1Click ignores.
        button->SetCaption(name ? SplitString(CodePage::toCp949(*name), 10) : QString());
        button->HelpKeyword = name ? code : QString();
    }
}

// The components found among the items fill the buttons from the first.
void TF624_CookOption::SpreadComponents()
{
    TVirtualTable& parts = DM->vtb_SetDtl;
    TVirtualTable& items = DM->vtb_ITM;
    const QString set = psItemCode;
    parts.SetFilter([set](const TRecordView& row) { return row.AsString(QStringLiteral("ISITNB")) == set; });
    parts.SetFiltered(true);
    // Components are looked up among all items, so a filter must not hide any; the bookmark is
    // taken before Locate moves the current row.
    items.SetFiltered(false);
    const TVirtualTable::TBookmark itemRow = items.GetBookmark();
    int placed = 0;
    for (parts.First(); !parts.Eof() && placed < kButtons; parts.Next()) {
        // A component missing from the items takes no button: with the second of three missing,
        // the first and third land on buttons 1 and 2.
        if (!items.Locate(QStringLiteral("IMITNB"), parts.FieldByName(QStringLiteral("ISGUCD")).AsString()))
            continue;
        QString name = items.FieldByName(QStringLiteral("IMSNAM")).AsString();
        if (name.isEmpty())
            name = items.FieldByName(QStringLiteral("IMNAME")).AsString();
        TKeywordTrnBtn* button = btn_Opt[placed++];
        button->SetCaption(TrimStr(name, 10) + QStringLiteral("\r\n(") +
                           IntCmStr(items.FieldByName(QStringLiteral("IMPRC1")).AsCurrency()) + u')');
        button->HelpKeyword = items.FieldByName(QStringLiteral("IMITNB")).AsString();
    }
    // Clears what an earlier showing left on the buttons not reached.
    for (int i = placed; i < kButtons; ++i) {
        btn_Opt[i]->SetCaption(QString());
        btn_Opt[i]->HelpKeyword.clear();
    }
    items.GotoBookmark(itemRow);   // the sale screen's item stays current
    DM->vtb_SetGrp.SetFiltered(false);
}

void TF624_CookOption::SpreadStaff()
{
    TRowSet staff = StaffList();
    staff.First();
    for (TKeywordTrnBtn* button : btn_Opt) {
        if (staff.Eof()) {
            button->SetCaption(QString());
            button->HelpKeyword.clear();
            button->Hint.clear();
            continue;
        }
        const QString name = staff.FieldByName(QStringLiteral("ABNAME")).AsString();
        const std::optional<QString> title =
            CodeName(kJobTitleGroup, staff.FieldByName(QStringLiteral("ABJIKK")).AsString(), false);
        button->SetCaption(TrimStr(name + title.value_or(QString()), 10));
        button->HelpKeyword = staff.FieldByName(QStringLiteral("ABADNB")).AsString();
        // The caption may be cut and carries the job title, so the plain name is kept in Hint for
        // btn_Opt1Click.
        button->Hint = name;
        staff.Next();
    }
    DM->vtb_SetGrp.SetFiltered(false);
}

TRowSet TF624_CookOption::StaffList()
{
    // The head office is asked first; if that call throws a standard exception, it is logged and
    // control falls through to the local table. An exception there reaches the handler in
    // SpreadBtns.
    if (DM->UseHeadOffice()) {
        try {
            return DM->ServerProc(QStringLiteral("GP_SELECT_F0100_POS_STAFF_LST"),
                                  {Param(QStringLiteral("@ABCMCD"), gConfig.CompanyCode),
                                   Param(QStringLiteral("@ABBUUT"), gConfig.StoreCode)});
        } catch (const std::exception& e) {
            UpdateLog(QStringLiteral("TF624_CookOption.StaffList Error:") + QString::fromUtf8(e.what()));
        }
    }
    // UIADNB is renamed ABADNB because SpreadStaff reads that column name from either source.
    return DM->LocalQuery(QStringLiteral("SELECT ABNAME, ABJIKK, UIADNB AS ABADNB FROM F0050 "
                                         "WHERE UICMCD = :A_CMCD AND UIBUUT = :A_BUUT ORDER BY UIADNB"),
                          {Param(QStringLiteral("@A_CMCD"), gConfig.CompanyCode),
                           Param(QStringLiteral("@A_BUUT"), gConfig.StoreCode)});
}

void TF624_CookOption::btn_Opt1Click(TTouchControl* Sender)
{
    auto* button = static_cast<TKeywordTrnBtn*>(Sender);
    LogPress(this, button->Caption());
    if (button->Caption().isEmpty())
        return;
    // psItemCode goes in as an item and comes out as the choice, so it has to be set again before
    // the next showing.
    psItemCode = button->HelpKeyword;
    if (pbItemMode == 2)
        psName = button->Hint;
    done(mrOk);
}

void TF624_CookOption::TavroTrnBtn3Click(TTouchControl* Sender)
{
    LogPress(this, static_cast<TTavroTrnBtn*>(Sender)->Caption());
    // Cancelling leaves psItemCode as it was.
    done(mrCancel);
}

void TF624_CookOption::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; the choices are then kept as they are.
    if (event->spontaneous())
        return;
    SpreadBtns();
    static const QString titles[] = {QStringLiteral("조리 상태"), QStringLiteral("구성품 선택"),
                                     QStringLiteral("직원 선택")};
    // Modes above 2 share the staff title, as they share the staff list in SpreadBtns.
    lb_Title->setText(titles[std::min<int>(pbItemMode, 2)]);
    lb_MenuCaption->setVisible(pbItemMode != 2);
    CentreOnOwner(this);
}
