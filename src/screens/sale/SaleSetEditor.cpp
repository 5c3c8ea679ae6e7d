/*
 * Turns part of the sale screen into an editor for set menus, with the bill itself serving as the
 * list of a group's components. Open builds the controls once and resets the state, and
 * ButtonClick then passes a button's Tag to RunTag. ChooseSet takes an item as the set and loads
 * its groups into vtb_SetGp, GroupClick puts one group's components on the bill, and SaveSet hands
 * groups and bill lines to TSetMenuStore. The steps share psSetCode, pbEditSet, the current
 * group's number and the tables in DM. Open must come first, since the rest looks the controls up
 * by name.
 */
#include "screens/sale/SaleSetEditor.h"

#include "config/MyConfig.h"
#include "controls/TavroGrid.h"
#include "controls/TavroImgBtn.h"
#include "engine/uKV_DataModule.h"
#include "localdb/SetMenuStore.h"
#include "platform/Log.h"
#include "platform/SystemClock.h"
#include "platform/TextHelpers.h"
#include "screens/sale/SaleCommands.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "staff/ui/u403_keyboard.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTimer>

#include <map>

namespace {

using TRun = TF601_Sale::TRun;

constexpr TColor kFace = 0xE8D9C9;
constexpr char kGroupProperty[] = "setEditorGroup";   // IDSEQ of the group on the bill; 0 none

// findChild searches all levels below the sale form and gives null for an unknown name. Callers
// use the result at once, so the control must already exist under exactly this object name.
template <class T>
T* Find(TF601_Sale& sale, const char* name)
{
    return sale.findChild<T*>(QLatin1String(name));
}

QLineEdit* Edit(TF601_Sale& sale, const char* name) { return Find<QLineEdit>(sale, name); }

// The tag set here decides which RunTag case the guide button runs next, so the hints form a
// chain: 1301 leads to 1302, 1302 to 1303, and 1303 sets tag 0, which has no case of its own.
void Guide(TF601_Sale& sale, const QString& text, int tag, const QString& caption)
{
    Find<QLabel>(sale, "lb_Guide")->setText(text);
    auto* guide = Find<TTavroImgBtn>(sale, "tib_GuideBtn");
    guide->Tag = tag;
    guide->SetCaption(caption);
}

TTavroImgBtn* Button(TF601_Sale& sale, QWidget* parent, const QString& name, int tag, const QString& caption, QRect at)
{
    auto* b = new TTavroImgBtn(parent);
    b->setObjectName(name);
    b->setGeometry(at);
    b->Tag = tag;
    b->SetCaption(caption);
    b->SetColorForeground(kFace);
    // The handler keeps a reference to the sale form, so the form must outlive the button. The
    // cast relies on the sender being this very button.
    b->OnClick = [&sale](TTouchControl* s) { SaleSetEditor::ButtonClick(sale, *static_cast<TTouchButton*>(s)); };
    return b;
}

// Declared ahead because the handlers connected in Build call them.
void FillMidCategories(TF601_Sale& sale);
void GroupClick(TF601_Sale& sale);

// A tap on a set edit: another edit becomes the current one with all its
// text chosen (what is typed next replaces it); the current one takes the
// focus back.
class TSetEditTap : public QObject {
public:
    // The form is the parent, so the filter is deleted with it. One filter object serves all the
    // edits.
    explicit TSetEditTap(TF601_Sale& sale) : QObject(&sale), sale_(sale) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The cast holds because Build installs this filter on QLineEdits only.
        if (event->type() == QEvent::MouseButtonRelease)
            Tapped(static_cast<QLineEdit*>(watched));
        // False lets the edit handle the release too, which is why Tapped has to put off choosing
        // the text.
        return false;
    }

private:
    void Tapped(QLineEdit* edit)
    {
        if (sale_.edt_Curr1 != edit) {
            sale_.edt_Curr1 = edit;
            edit->setFocus();
            // After the edit's own release, which would place the cursor.
            QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
        } else if (!edit->hasFocus()) {
            edit->setFocus();
        }
        UpdateLog(QStringLiteral("F601_Sale:") + edit->text());
    }

    TF601_Sale& sale_;
};

// The editor's controls, made on its first opening.
void Build(TF601_Sale& sale)
{
    // edt_SetTotal stands for the whole set of controls: once it exists, a later opening adds no
    // second copy of the controls and no second signal connection.
    if (Find<QLineEdit>(sale, "edt_SetTotal"))
        return;
    // Page 1 here, and page 2 of pgc_Btns1 and of pgc_Btns2 below, are the pages Open brings to
    // the front. The numbers have to stay the same in both places.
    QWidget* amounts = sale.pgc_Amount->widget(1);
    const struct {
        const char* title;
        const char* name;
        int tag;
    } rows[] = {{"총  합  계", "edt_SetTotal", 7001}, {"대분류선택", "cbx_TypeA", 0},  {"중분류선택", "cbx_TypeB", 0},
                {"세  트  명", "edt_SetItmName", 7002}, {"세트 가격", "edt_SetPrice", 7003},
                {"속한 세트", "edt_SubSetName", 7004},  {"생성 수량", "edt_SetQty", 7005}};
    auto* tap = new TSetEditTap(sale);
    int y = 4;
    // A row with tag 0 becomes a combo box, any other tag a line edit that keeps the tag as a
    // property. Rows are 36 pixels apart from y = 4, so the fifth, edt_SetPrice, sits at 4 + 4 *
    // 36 = 148.
    for (const auto& r : rows) {
        auto* title = new QLabel(QString::fromUtf8(r.title), amounts);
        title->setGeometry(4, y, 84, 32);
        QWidget* field;
        if (r.tag == 0) {
            auto* box = new QComboBox(amounts);
            field = box;
        } else {
            auto* edit = new QLineEdit(amounts);
            edit->setProperty("Tag", r.tag);
            edit->setAlignment(r.tag == 7002 || r.tag == 7004 ? Qt::AlignLeft : Qt::AlignRight);
            edit->installEventFilter(tap);
            field = edit;
        }
        field->setObjectName(QLatin1String(r.name));
        field->setGeometry(90, y, 164, 32);
        y += 36;
    }
    auto* codes = new QComboBox(amounts);   // the large categories' codes, in the names' order
    codes->setObjectName(QStringLiteral("cbx_TypeAn"));
    codes->hide();
    // The hidden code list must follow the name list before the middle categories are filled,
    // because FillMidCategories reads its code from there.
    QObject::connect(Find<QComboBox>(sale, "cbx_TypeA"), &QComboBox::currentIndexChanged, &sale, [&sale](int index) {
        Find<QComboBox>(sale, "cbx_TypeAn")->setCurrentIndex(index);
        FillMidCategories(sale);
    });

    QWidget* keys = sale.pgc_Btns1->widget(2);
    auto* grid = new TTavroGrid(keys);
    grid->setObjectName(QStringLiteral("TavroGrid7"));
    grid->setGeometry(0, 0, 281, 150);
    grid->SetOptions(TTCustomDBGrid::dgTitles | TTCustomDBGrid::dgColLines | TTCustomDBGrid::dgRowLines
                     | TTCustomDBGrid::dgRowSelect | TTCustomDBGrid::dgAlwaysShowSelection);
    grid->Columns().Add(QStringLiteral("IDGPNM"), QStringLiteral("세트&코스 그룹명"), 235);
    grid->SetDataSource(&DM->vtb_SetGp);
    grid->OnMouseUp = [&sale](TTCustomDBGrid*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { GroupClick(sale); };
    const struct {
        const char* name;
        int tag;
        const char* caption;
    } lower[] = {{"tib_SetPlus", 701, "+"},        {"tib_SetMinus", 702, "-"},     {"tib_SetClear", 703, "전체삭제"},
                 {"tib_SetDelete", 704, "삭제"},   {"tib_SetRemove", 1104, "세트삭제"}, {"tib_GroupRemove", 1108, "그룹삭제"},
                 {"tib_SetProduce", 1109, "입고"}, {"tib_SetUndo", 1110, "해체"},   {"tib_SetBakery", 1201, "세  트"},
                 {"tib_SetCafe", 1202, "코  스"}};
    int k = 0;
    for (const auto& b : lower) {
        // Three buttons to a row. For the fourth, k = 3 gives column 0 and row 1, so it stands at
        // x = 2, y = 154 + 58 = 212.
        Button(sale, keys, QLatin1String(b.name), b.tag, QString::fromUtf8(b.caption),
               {2 + (k % 3) * 93, 154 + (k / 3) * 58, 89, 54});
        ++k;
    }
    QWidget* saving = sale.pgc_Btns2->widget(2);
    const struct {
        const char* name;
        int tag;
        const char* caption;
    } upper[] = {{"tib_SetChoose", 1101, "세트선택"}, {"tib_SetAdd", 1102, "세트추가"}, {"tib_SetSave", 1103, "세트저장"},
                 {"tib_SetKeyboard", 1105, "키보드"}, {"tib_GroupAdd", 1106, "그룹추가"}, {"tib_GroupSave", 1107, "그룹저장"}};
    k = 0;
    for (const auto& b : upper) {
        // The same layout with other steps: tib_GroupAdd has k = 4, which gives column 1 and row
        // 1, so x = 88 and y = 66.
        Button(sale, saving, QLatin1String(b.name), b.tag, QString::fromUtf8(b.caption),
               {2 + (k % 3) * 86, 2 + (k / 3) * 64, 82, 60});
        ++k;
    }
    // The guide button is not made here but gets the same handler, so whatever tag Guide gives it
    // runs through RunTag like that of the other buttons.
    Find<TTavroImgBtn>(sale, "tib_GuideBtn")->OnClick = [&sale](TTouchControl* s) {
        SaleSetEditor::ButtonClick(sale, *static_cast<TTouchButton*>(s));
    };
}

// Lists the middle categories whose MKGKID equals the chosen large category's code. The list is
// emptied first, so with no code or a closed table it stays empty and does not show the previous
// category's names.
void FillMidCategories(TF601_Sale& sale)
{
    auto* names = Find<QComboBox>(sale, "cbx_TypeB");
    names->clear();
    const QString code = Find<QComboBox>(sale, "cbx_TypeAn")->currentText();
    if (code.isEmpty())
        return;
    TVirtualTable& mids = DM->vtb_ITK2;
    if (!mids.Active())
        return;
    // A filter left on could hide rows of the wanted category. It is lifted for the scan and then
    // put back as it was.
    const bool filtered = mids.Filtered();
    mids.SetFiltered(false);
    for (mids.First(); !mids.Eof(); mids.Next())
        if (mids.FieldByName(QStringLiteral("MKGKID")).AsString() == code)
            names->addItem(mids.FieldByName(QStringLiteral("MKNAME")).AsString());
    mids.SetFiltered(filtered);
}

void FillCategories(TF601_Sale& sale)
{
    auto* names = Find<QComboBox>(sale, "cbx_TypeA");
    auto* codes = Find<QComboBox>(sale, "cbx_TypeAn");
    // Adding the first name to an empty combo box makes it current and would fire the handler from
    // Build while the code list is still empty. With the signals blocked, the two indexes and the
    // middle categories have to be set by hand at the end.
    const QSignalBlocker quiet(names);
    names->clear();
    codes->clear();
    TVirtualTable& larges = DM->vtb_ITK1;
    if (larges.Active())
        for (larges.First(); !larges.Eof(); larges.Next()) {
            names->addItem(larges.FieldByName(QStringLiteral("GKNAME")).AsString());
            codes->addItem(larges.FieldByName(QStringLiteral("GKGKID")).AsString());
        }
    names->setCurrentIndex(names->count() > 0 ? 0 : -1);
    codes->setCurrentIndex(codes->count() > 0 ? 0 : -1);
    FillMidCategories(sale);
}

// A property that was never set reads as 0, which is also the value for no group.
int Group(TF601_Sale& sale) { return sale.property(kGroupProperty).toInt(); }
void SetGroup(TF601_Sale& sale, int seq) { sale.setProperty(kGroupProperty, seq); }

bool Yes(const QString& question) { return PosDialog(question, dtYesNo) == mrYes; }
void Tell(const QString& message) { PosDialog(message, dtInfo, 2000); }

// The components of the current group of vtb_SetGp become the bill's lines.
void GroupClick(TF601_Sale& sale)
{
    TVirtualTable& groups = DM->vtb_SetGp;
    if (!groups.Active() || groups.IsEmpty())
        return;
    const int seq = groups.FieldByName(QStringLiteral("IDSEQ")).AsInteger();
    SetGroup(sale, seq);
    Edit(sale, "edt_SubSetName")->setText(groups.FieldByName(QStringLiteral("IDGPNM")).AsString());
    // The old lines have to go first, since EditOnScreen later takes everything on the bill as the
    // content of the current group.
    DM->ItemClear(false, false);
    std::vector<std::pair<QString, double>> components;
    TVirtualTable& parts = DM->vtb_SetDtl;
    if (parts.Active()) {
        parts.SetFiltered(false);
        // Matching rows are gathered before anything is registered, so RegItemSales cannot disturb
        // this scan. A quantity below 1 is raised to 1: 0 and 0.5 both become 1, while 2.5 stays.
        for (parts.First(); !parts.Eof(); parts.Next())
            if (parts.FieldByName(QStringLiteral("ISITNB")).AsString() == sale.psSetCode
                && parts.FieldByName(QStringLiteral("ISSEQ")).AsInteger() == seq)
                components.emplace_back(parts.FieldByName(QStringLiteral("ISGUCD")).AsString(),
                                        qMax(1.0, parts.FieldByName(QStringLiteral("ISQTY")).AsFloat()));
    }
    // Straight onto the bill: the components are the set's contents, not a
    // sale, so no option, weight or cook question is asked for them.
    TVirtualTable& items = DM->vtb_ITM;
    // Locate has to find the item whatever category filter the sale screen left on the table.
    items.SetFiltered(false);
    for (const auto& [item, qty] : components) {
        if (!items.Locate(QStringLiteral("IMITNB"), item))
            continue;   // a component whose item is gone is left out
        auto field = [&items](const char* name) { return items.FieldByName(QLatin1String(name)); };
        DM->RegItemSales(item, field("IMNAME").AsString(), QString(), QString(), gConfig.CurrCasher,
                         field("IMPRC1").AsCurrency(), field("IMPRC2").AsCurrency(), field("IMPRC3").AsCurrency(),
                         Currency(), 0, qty, 0, 0, 0, 0, 0, true, true, false, false, false, false, false, false, true,
                         true, false, false, false, 0, 0, 0, 0);
    }
    UpdateLog(QStringLiteral("F601_Sale:세트&코스 그룹명"));
}

// The groups of the chosen set, for the group list.
void LoadGroups(const QString& code)
{
    // vtb_SetGp is a working copy of the set's rows in vtb_SetGrp. AddGroup and RemoveGroup change
    // only this copy, so their changes wait there until SaveSet passes them on.
    TVirtualTable& shown = DM->vtb_SetGp;
    if (!shown.Active())
        shown.Open();
    // Emptied before the source is checked, so a closed vtb_SetGrp leaves an empty list and not
    // the groups of the set chosen before.
    shown.EmptyTable();
    TVirtualTable& groups = DM->vtb_SetGrp;
    if (!groups.Active())
        return;
    groups.SetFiltered(false);
    for (groups.First(); !groups.Eof(); groups.Next()) {
        if (groups.FieldByName(QStringLiteral("IDITNB")).AsString() != code)
            continue;
        shown.Append();
        for (const char* f : {"IDSEQ", "IDITNB", "IDGPNM", "IDQTY", "IDNQTY", "IDHQTY"})
            shown.FieldByName(QLatin1String(f)).SetValue(groups.FieldByName(QLatin1String(f)).Value());
        shown.Post();
    }
    shown.First();
}

void AddGroup(TF601_Sale& sale)
{
    TVirtualTable& shown = DM->vtb_SetGp;
    // The new number is one above the highest in the list: 1, 2 and 5 give 6, and an empty list
    // gives 1. Gaps are not filled, but the number of a removed last group is used again.
    int next = 0;
    for (shown.First(); !shown.Eof(); shown.Next())
        next = qMax(next, shown.FieldByName(QStringLiteral("IDSEQ")).AsInteger());
    shown.Append();
    shown.FieldByName(QStringLiteral("IDSEQ")).SetAsInteger(next + 1);
    shown.FieldByName(QStringLiteral("IDITNB")).SetAsString(sale.psSetCode);
    shown.FieldByName(QStringLiteral("IDGPNM")).SetAsString(Edit(sale, "edt_SubSetName")->text());
    shown.FieldByName(QStringLiteral("IDQTY")).SetAsInteger(int(StrCmInt(Edit(sale, "edt_SetQty")->text()).wholeWon()));
    shown.FieldByName(QStringLiteral("IDNQTY")).SetAsInteger(0);
    shown.FieldByName(QStringLiteral("IDHQTY")).SetAsInteger(0);
    shown.Post();
    // The new group becomes the current one with an empty bill, so the items entered next are
    // saved as its components.
    SetGroup(sale, next + 1);
    DM->ItemClear(false, false);
}

// Gathers what is to be saved. All groups go in with number, name and quantity, but components
// only for the current group, because the bill shows just that one.
TSetMenuEdit EditOnScreen(TF601_Sale& sale)
{
    TSetMenuEdit edit;
    edit.code = sale.psSetCode;
    edit.name = Edit(sale, "edt_SetItmName")->text().trimmed();
    edit.price = StrCmInt(Edit(sale, "edt_SetPrice")->text());
    TVirtualTable& shown = DM->vtb_SetGp;
    // A group quantity of 0 or less goes into the edit as 1.
    for (shown.First(); !shown.Eof(); shown.Next())
        edit.groups.push_back({shown.FieldByName(QStringLiteral("IDSEQ")).AsInteger(),
                               shown.FieldByName(QStringLiteral("IDGPNM")).AsString(),
                               qMax(1, shown.FieldByName(QStringLiteral("IDQTY")).AsInteger())});
    edit.group = Group(sale);
    // The bill's lines, one component per item.
    std::map<QString, double> quantities;
    // The map sorts by item code, so this list keeps the order in which the items first appear on
    // the bill. Lines of A 2, B 1 and A 3 give A 5, then B 1.
    QStringList order;
    TVirtualTable& lines = DM->vtb_DTL;
    lines.SetFiltered(false);
    for (lines.First(); !lines.Eof(); lines.Next()) {
        const QString item = lines.FieldByName(QStringLiteral("ITEM_CODE")).AsString();
        if (!quantities.count(item))
            order << item;
        quantities[item] += lines.FieldByName(QStringLiteral("ITEM_QTY")).AsFloat();
    }
    // An item whose lines add up to zero or less is left out, for example A 1 and A -1.
    for (const QString& item : order)
        if (quantities[item] > 0)
            edit.components.push_back({item, quantities[item]});
    return edit;
}

void SaveSet(TF601_Sale& sale)
{
    // The name arrives trimmed, so one made of spaces counts as empty and is refused before the
    // store is touched.
    const TSetMenuEdit edit = EditOnScreen(sale);
    if (edit.name.isEmpty()) {
        Tell(QStringLiteral("세트명을 입력해주세요."));
        return;
    }
    // StoreItemsBtn runs only after a successful save. On failure the screen is left as it is, so
    // the cashier can try again without entering everything anew.
    if (TSetMenuStore(*DM, Clock().now()).Save(edit)) {
        Tell(QStringLiteral("세트가 저장되었습니다."));
        sale.StoreItemsBtn();
    } else {
        PosDialog(QStringLiteral("세트를 저장하지 못했습니다. 관리자에게 문의하세요."), dtOK, 3000);
    }
}

void RemoveSet(TF601_Sale& sale)
{
    if (sale.psSetCode.isEmpty()) {
        Tell(QStringLiteral("삭제할 세트를 먼저 골라주세요."));
        return;
    }
    // The screen is cleared only once the store has deleted the set, so a failure leaves groups
    // and bill in place. psSetCode is kept either way, so the set stays chosen and new groups can
    // be added to it.
    if (!TSetMenuStore(*DM, Clock().now()).Delete(sale.psSetCode)) {
        PosDialog(QStringLiteral("세트를 삭제하지 못했습니다. 관리자에게 문의하세요."), dtOK, 3000);
        return;
    }
    DM->vtb_SetGp.EmptyTable();
    SetGroup(sale, 0);
    DM->ItemClear(false, false);
    Tell(QStringLiteral("세트 구성이 삭제되었습니다."));
}

void RemoveGroup(TF601_Sale& sale)
{
    TVirtualTable& shown = DM->vtb_SetGp;
    if (shown.IsEmpty())
        return;
    // The number has to be compared before Delete, which takes away the row it is read from. The
    // bill is cleared only when it belongs to the group being removed; another group's components
    // stay on it.
    if (shown.FieldByName(QStringLiteral("IDSEQ")).AsInteger() == Group(sale)) {
        SetGroup(sale, 0);
        DM->ItemClear(false, false);
    }
    shown.Delete();
    Tell(QStringLiteral("그룹이 삭제되었습니다. '세트저장'을 누르면 반영됩니다."));
}

// Tells the cashier what is missing when no set is chosen, so callers can simply stop on false.
bool NeedSet(TF601_Sale& sale)
{
    if (!sale.psSetCode.isEmpty())
        return true;
    Tell(QStringLiteral("세트 선택 버튼을 누르시고 편집할 세트를 먼저 골라주세요."));
    return false;
}

// Runs one command by its tag: 701 to 704 work on the bill, the 1100s on the set, its groups and
// the keyboard, and 1301 to 1303 are the guide button's steps. An unknown tag, including the 0 of
// an ended guide, does nothing.
void RunTag(TF601_Sale& sale, int tag)
{
    switch (tag) {
    case 701:
    case 702:
        // The + button sends -2 and the - button -1, so the sign does not show the direction of
        // the change.
        if (DM->IsSaleItemData(2))
            DM->ItemModify(tag == 701 ? -2 : -1);
        break;
    case 703:
        // The order matters: the question is asked only when the first check passes, ClearAll runs
        // only after a yes, and the error appears only when ClearAll itself returns false.
        if (DM->IsSaleItemData(0) && Yes(QStringLiteral("등록된 제품 내역을 초기화 하시겠습니까?")) && !sale.ClearAll(true))
            PosDialog(QStringLiteral("전체 삭제중 에러가 발생했습니다. 관리자에게 문의하세요."), dtInfo, 5000);
        break;
    case 704:
        if (DM->IsSaleItemData(2) && !DM->ItemDelete())
            PosDialog(QStringLiteral("삭제중 에러가 발생했습니다. 관리자에게 문의하세요."), dtInfo, 5000);
        break;
    case 1101:
    case 1301:
        Guide(sale, QStringLiteral("편집할 세트를 골라주세요. 신규로 추가하시려면 신규추가 버튼을 눌러주세요."), 1302,
              QStringLiteral("신규 추가"));
        // An empty psSetCode together with pbEditSet is what ChooseSet waits for. From here on the
        // next item code passed to it becomes the set to edit.
        sale.psSetCode.clear();
        sale.pbEditSet = true;
        break;
    case 1302:
        Guide(sale,
              QStringLiteral("세트에 추가할 제품을 고르시고, 세트 제품의 가격과 명칭을 입력하신 후 '세트 저장' 버튼을 "
                             "눌러주세요."),
              1303, QStringLiteral("세트 저장"));
        // With pbEditSet off, ChooseSet takes no item as a set and the save button 1103 does
        // nothing.
        sale.pbEditSet = false;
        break;
    case 1303:
        Guide(sale, QString(), 0, QString());
        sale.pbEditSet = false;
        break;
    case 1102: {
        // A new set is a new item: it is made with the item registration
        // first, then chosen here.
        const QString name = Edit(sale, "edt_SetItmName")->text();
        // Editing needs both the mode and a chosen set. Only then is the cashier asked about
        // dropping the current work; otherwise a missing name ends the command.
        const bool editing = sale.pbEditSet && !sale.psSetCode.isEmpty();
        if (editing && !Yes(QStringLiteral("현재 세트 ") + name + QStringLiteral("를 편집중입니다. 무시하고 새 세트로 추가하시겠습니까?")))
            break;
        if (!editing && name.isEmpty()) {
            Tell(QStringLiteral("추가할 세트명을 추가해주세요."));
            break;
        }
        PosDialog(QStringLiteral("새 세트는 제품등록으로 세트 제품을 먼저 만든 후 '세트선택'으로 골라 편집해주세요."),
                  dtOK, 3000);
        break;
    }
    case 1103:
        // Outside edit mode the press is ignored without a message, because NeedSet is not
        // reached. The cashier is asked only when there is a set to save.
        if (sale.pbEditSet && NeedSet(sale) && Yes(QStringLiteral("편집중인 내역을 저장하시겠습니까?")))
            SaveSet(sale);
        break;
    case 1104:
        if (Yes(QStringLiteral("세트를 삭제하시겠습니까?")))
            RemoveSet(sale);
        break;
    case 1105:
        // show() does not wait, so the keyboard stays up while the cashier types, until the next
        // button press in ButtonClick closes it.
        if (F403_keyboard) {
            F403_keyboard->move(280, 290);
            F403_keyboard->pCurrForm = &sale;
            F403_keyboard->show();
        }
        break;
    case 1106: {
        if (!NeedSet(sale))
            break;
        const QString name = Edit(sale, "edt_SubSetName")->text().trimmed();
        if (name.isEmpty()) {
            Tell(QStringLiteral("추가할 그룹명을 속한 세트 칸에 입력해주세요."));
            break;
        }
        if (Yes(name + QStringLiteral(" 그룹을 추가하시겠습니까?")))
            AddGroup(sale);
        break;
    }
    case 1108: {
        TVirtualTable& shown = DM->vtb_SetGp;
        const QString name = shown.Active() && !shown.IsEmpty() ? shown.FieldByName(QStringLiteral("IDGPNM")).AsString()
                                                                : QString();
        if (Yes(QStringLiteral("선택된 세트 그룹의 세부 생산 및 판매내역이 삭제됩니다. ") + name
                + QStringLiteral(" 그룹을 삭제하시겠습니까?")))
            RemoveGroup(sale);
        break;
    }
    case 1109:
    case 1110:
        // Set stock is kept by the head office's stock books, not here.
        if (Yes(tag == 1109 ? QStringLiteral("임의세트를 생산/입고 하시겠습니까?")
                            : QStringLiteral("임의 세트가 판매/출고되셨습니까?")))
            PosDialog(QStringLiteral("임의세트의 생산/입고와 판매/출고는 이 단말기에서 처리하지 않습니다. "
                                     "본사 재고 화면에서 처리해주세요."),
                      dtOK, 3000);
        break;
    default:   // 1107, 1201, 1202: no command
        break;
    }
}

}  // namespace

namespace SaleSetEditor {

TF601_Sale::TRun Open(TF601_Sale& sale)
{
    // Checked before anything is built or reset, so a refusal leaves the sale screen untouched.
    if (!SaleCommands::MayChangeItems())
        return TRun::Stopped;
    Build(sale);
    if (sale.pgc_SaleMenu->currentIndex() != 0)
        sale.pgc_SaleMenu->setCurrentIndex(0);
    sale.pgc_Amount->setCurrentIndex(1);
    sale.pgc_Btns1->setCurrentIndex(2);
    sale.pgc_Btns2->setCurrentIndex(2);
    sale.edt_Curr1 = Edit(sale, "edt_SetTotal");
    FillCategories(sale);
    // A bill with lines offers its total as both set total and set price; without lines both start
    // at 0. ChooseSet later replaces the price with the item's own.
    const QString total = DM->vtb_DTL.Active() && !DM->vtb_DTL.IsEmpty()
        ? IntCmStr(DM->vtb_MST.FieldByName(QStringLiteral("BILL_AMT")).AsCurrency())
        : QStringLiteral("0");
    Edit(sale, "edt_SetTotal")->setText(total);
    Edit(sale, "edt_SetPrice")->setText(total);
    Edit(sale, "edt_SetQty")->setText(QStringLiteral("1"));
    if (!DM->vtb_SetGp.Active())
        DM->vtb_SetGp.Open();
    // The editor opens with no groups, no set and the mode off, so nothing from an earlier opening
    // can be saved by mistake. A set has to be picked through 1101 or the guide button first.
    DM->vtb_SetGp.EmptyTable();
    SetGroup(sale, 0);
    sale.psSetCode.clear();
    sale.pbEditSet = false;
    // The two buttons only show the mode: '0' lights tib_SetBakery, '2' or '4' lights tib_SetCafe,
    // and any other value lights neither.
    const bool bakery = gConfig.PosMode == u'0';
    Find<TTavroImgBtn>(sale, "tib_SetBakery")->SetDown(bakery);
    Find<TTavroImgBtn>(sale, "tib_SetCafe")->SetDown(gConfig.PosMode == u'2' || gConfig.PosMode == u'4');
    Guide(sale, QStringLiteral("세트를 편집하시려면 '세트 선택' 버튼을 누르시고 편집할 제품을 선택해주세요."), 1301,
          QStringLiteral("세트 선택"));
    sale.pnl_EditItems->show();
    sale.pnl_EditItems->raise();
    return TRun::Done;
}

// Errors derived from std::exception end here with a log entry and a message, because Qt's event
// loop, which calls the handlers, must not have exceptions thrown through it.
void ButtonClick(TF601_Sale& sale, TTouchButton& button)
{
    try {
        if (F403_keyboard && F403_keyboard->isVisible()) {
            F403_keyboard->close();
            if (button.Tag == 1105)
                return;   // a second press only closes it
        }
        // Read before the command runs, since Guide may give the guide button a new caption. The
        // log then names the button as it was when pressed.
        const QString caption = button.Caption();
        RunTag(sale, button.Tag);
        UpdateLog(QStringLiteral("F601_Sale:") + caption);
    } catch (const std::exception& e) {
        UpdateLog(QStringLiteral("TF601_Sale.tibSetBtnClick Error:") + QString::fromUtf8(e.what()));
        PosDialog(QStringLiteral("세트 편집 중 오류가 발생했습니다."), dtOK, 2000);
    }
}

// Takes an item as the set to edit and returns true only if it did so. Once a set is chosen,
// psSetCode is no longer empty and further codes get false until 1101 or 1301 clears it.
bool ChooseSet(TF601_Sale& sale, const QString& code)
{
    if (sale.pgc_Amount->currentIndex() != 1 || !sale.pbEditSet || !sale.psSetCode.isEmpty() || code.isEmpty())
        return false;
    TVirtualTable& items = DM->vtb_ITM;
    items.SetFiltered(false);
    if (!items.Locate(QStringLiteral("IMITNB"), code))
        return false;
    Edit(sale, "edt_SetItmName")->setText(items.FieldByName(QStringLiteral("IMNAME")).AsString());
    Edit(sale, "edt_SetPrice")->setText(IntCmStr(items.FieldByName(QStringLiteral("IMPRC1")).AsCurrency()));
    sale.psSetCode = code;
    // Lines entered before belong to no group of this set, so the bill is cleared and no group is
    // current. Components appear only after a tap on a group.
    DM->ItemClear(false, false);
    SetGroup(sale, 0);
    LoadGroups(code);
    // Only the text is replaced; the guide button keeps the tag and caption it had.
    Find<QLabel>(sale, "lb_Guide")->setText(
        QStringLiteral("그룹을 누르시면 구성 제품이 표시됩니다. 제품을 더하거나 빼신 후 '세트저장' 버튼을 눌러주세요."));
    return true;
}

}  // namespace SaleSetEditor
