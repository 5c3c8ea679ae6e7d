// The kitchen-memo page (page 6 of pgc_SaleMenu): the order's memos for the
// kitchen, a typed memo for the current line or the whole order, and the
// kitchen tickets sent again.
#include "screens/sale/u601_Sale.h"

#include "controls/TavroGrid.h"
#include "controls/TavroImgBtn.h"
#include "controls/TouchPainting.h"
#include "engine/uKV_DataModule.h"
#include "screens/kitchen/KitchenTickets.h"
#include "screens/sale/SaleTopBar.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"

#include <QEvent>
#include <QLineEdit>

namespace {

// Builds the memo page's grid, edit and keys, and carries out the commands of those keys.
// BuildMemoPage gives each command key a tag and sends its mouse-up to TavroMouseUp; MemoKey acts
// on the same tags, so the two must change together. They also meet through object names: MemoKey
// finds the edit and the 제품 선택 key by name and fails if BuildMemoPage has not run. The memos
// themselves live in DM->vtb_MMO.
constexpr TColor kKeyFace = 0xE8D9C9;
const QString kMemoHint = QStringLiteral("주방메모 입력");

// The memo edit is emptied whenever it takes the focus.
class TMemoEditEnter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            static_cast<QLineEdit*>(watched)->clear();
        // Returning false lets the edit handle the focus event itself as well; true would swallow
        // it and the edit would not go through its normal focus change.
        return false;
    }
};

} // namespace

void TF601_Sale::BuildMemoPage()
{
    const TMouseEvent up = [this](TTouchControl* s, Qt::MouseButton b, Qt::KeyboardModifiers k, int x, int y) {
        TavroMouseUp(s, b, k, x, y);
    };
    auto* panel = new QWidget(tbs_MM);
    panel->setObjectName(QStringLiteral("RbPanel12"));
    panel->setGeometry(0, 0, 485, 296);

    // The payment window already has a grid of this name: this one is the memos'.
    auto* grid = new TTavroGrid(panel);
    grid->setObjectName(QStringLiteral("TavroGrid4_Memo"));
    grid->setGeometry(4, 4, 420, 176);
    grid->SetOptions(TTCustomDBGrid::dgTitles | TTCustomDBGrid::dgColLines | TTCustomDBGrid::dgRowLines
                     | TTCustomDBGrid::dgRowSelect | TTCustomDBGrid::dgAlwaysShowSelection);
    grid->setFont(TouchFont(12));
    TDBGridColumns& columns = grid->Columns();
    columns.Add(QStringLiteral("SEQ"), QStringLiteral("No"), 40);
    columns.Add(QStringLiteral("MMO"), QStringLiteral("전송 내용"), 290);
    columns.Add(QStringLiteral("CMT"), QStringLiteral("분류"), 70);
    // Only the table's name is stored here, as a property; no data is bound in this method.
    grid->setProperty("saleTable", QStringLiteral("vtb_MMO"));

    auto* memo = new QLineEdit(kMemoHint, panel);
    memo->setObjectName(QStringLiteral("edt_CookeryMemo"));
    memo->setProperty("Tag", 1013);
    memo->setGeometry(4, 186, 252, 44);
    memo->setFont(TouchFont(13, true));
    memo->installEventFilter(new TMemoEditEnter(memo));

    const std::tuple<const char*, int, const char*, QRect> keys[] = {
        {"TavroImgBtn54", 584, "▲", {428, 4, 53, 86}},
        {"TavroImgBtn53", 585, "▼", {428, 94, 53, 86}},
        {"TavroImgBtn59", 583, "입  력", {328, 186, 153, 44}},
        {"tib_SelectItemMemo", 579, "제품 선택", {4, 236, 116, 54}},
        {"TavroImgBtn58", 582, "삭제", {124, 236, 116, 54}},
        {"tib_MMSlAll", 581, "전체삭제", {244, 236, 116, 54}},
        {"TavroImgBtn56", 580, "재전송", {364, 236, 117, 54}},
    };
    for (const auto& [name, tag, caption, at] : keys)
        CommandButton(panel, QLatin1String(name), tag, QString::fromUtf8(caption), at, kKeyFace)->OnMouseUp = up;
    // The memo is typed on the on-screen keyboard, which this switch shows.
    auto* keyboard = CommandButton(panel, QStringLiteral("btn_KeyBoard7"), 583, QStringLiteral("키보드"),
                                   {260, 186, 64, 44}, kKeyFace);
    keyboard->OnClick = [this, keyboard](TTouchControl*) { SaleTopBar::KeyboardSwitch(*this, *keyboard); };
    auto* target = findChild<TTavroImgBtn*>(QStringLiteral("tib_SelectItemMemo"));
    // A group with this one key and AllowAllUp makes it a toggle: one press puts it down, the next
    // lets it up. That down state is the only record of whether memos go to the chosen line.
    target->SetGroupIndex(2001);
    target->SetAllowAllUp(true);
}

TF601_Sale::TRun TF601_Sale::MemoKey(int tag, TTouchButton* key)
{
    TVirtualTable& memos = DM->vtb_MMO;
    const bool hasMemos = memos.Active() && !memos.IsEmpty();
    switch (tag) {
    case 579:
        key->SetCaption(key->Down() ? QStringLiteral("선택 안함") : QStringLiteral("제품 선택"));
        break;
    case 580:
        ResendKitchenTickets();
        break;
    case 581:
        if (hasMemos && PosDialog(QStringLiteral("전체 주방메모를 삭제하시겠습니까?"), dtYesNo) == mrYes)
            memos.EmptyTable();
        break;
    case 582:
        if (hasMemos)
            DM->DelCookMemo();
        break;
    case 583: {
        auto* memo = findChild<QLineEdit*>(QStringLiteral("edt_CookeryMemo"));
        const QString text = memo->text().trimmed();
        // The hint is real text in the edit, not a placeholder, so an edit that never had the
        // focus still holds it. It has to be refused here or it would be registered as a memo.
        if (text.isEmpty() || text == kMemoHint) {
            PosDialog(QStringLiteral("전달하고자 하는 주방메모를 입력해주세요."), dtOK, 2000);
            return TRun::Stopped;
        }
        auto* target = findChild<TTavroImgBtn*>(QStringLiteral("tib_SelectItemMemo"));
        // A typed memo has no code, so the first argument is empty; the quick memo buttons do the
        // reverse and pass a code with no text.
        DM->RegCookMemo(QString(), text, target->Down());
        break;
    }
    case 584:
    case 585:
        // The arrows move four records and stop at the ends. With 10 memos, ▲ from record 3 gives
        // max(1, -1) = 1 and ▼ from record 8 gives min(10, 12) = 10. With fewer than two records
        // there is nowhere to move.
        if (memos.Active() && memos.RecordCount() >= 2)
            memos.SetRecNo(tag == 584 ? std::max(1, memos.RecNo() - 4)
                                      : std::min(memos.RecordCount(), memos.RecNo() + 4));
        break;
    default:
        break;   // 576 and 586 to 589 have no command: the trail alone
    }
    return TRun::Done;
}
