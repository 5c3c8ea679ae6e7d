/*
 * Edits the assignment of commands to the sale screen's buttons, using the buttons themselves as
 * the working copy: a slot's caption and Tag are its contents. Open() fills the catalogue and the
 * slots, presses then change the slots, and Store() writes them back to gConfig. Open() has to
 * come before Store(), or slots that were never loaded would overwrite the settings. Whether an
 * entry is in use is judged by caption, not by command number, and lf_control_MainButton() works
 * it out again after each change.
 */
#include "config/ui/FunctionButtonPage.h"

#include "config/MyConfig.h"
#include "config/ui/FunctionCatalogue.h"
#include "controls/TavroTrnBtn.h"
#include "platform/Log.h"
#include "platform/PosDialog.h"

#include <QLabel>

namespace {

// Catalogue and slots are in separate groups so that pressing a slot does not raise the catalogue
// entry chosen for it; the press handler finds that entry by its Down state.
constexpr int kCatalogueGroup = 1;
constexpr int kSlotGroup = 2;
constexpr int kDeleteGroup = 3;

// Raises a button while it is briefly in group 0, then restores its own group, so the raise is not
// made as a member of that group.
void Release(TTavroTrnBtn* b)
{
    const int group = b->GroupIndex();
    b->SetGroupIndex(0);
    b->SetDown(false);
    b->SetGroupIndex(group);
}

// Compares whole captions. An empty caption would match an empty slot, so callers rule that out
// first.
template <size_t N>
bool Holds(const std::array<TTavroTrnBtn*, N>& row, const QString& caption)
{
    for (const TTavroTrnBtn* s : row)
        if (s->Caption() == caption)
            return true;
    return false;
}

} // namespace

TFunctionButtonPage::TFunctionButtonPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pg_Function"));
    auto* title = new QLabel(QStringLiteral("메인 기능 버튼"), this);
    title->setGeometry(10, 5, 300, 24);
    // Two rows of seven: k = 8 is column 1 of row 1, which puts btn_MainBtn9 at x 122, y 88.
    for (int k = 0; k < 14; ++k)
        btn_MainBtn[size_t(k)] = Button(QStringLiteral("btn_MainBtn%1").arg(k + 1), kSlotGroup,
                                        QRect(10 + (k % 7) * 112, 30 + (k / 7) * 58, 108, 54));
    title = new QLabel(QStringLiteral("보조 기능 버튼"), this);
    title->setGeometry(10, 150, 300, 24);
    for (int k = 0; k < 20; ++k)
        btn_SubBtn[size_t(k)] = Button(QStringLiteral("btn_SubBtn%1").arg(k + 1), kSlotGroup,
                                       QRect(10 + (k % 10) * 98, 175 + (k / 10) * 50, 94, 46));
    title = new QLabel(QStringLiteral("기능 목록"), this);
    title->setGeometry(10, 285, 300, 24);
    for (int k = 0; k < 50; ++k)
        btn_AllBtn[size_t(k)] = Button(QStringLiteral("btn_AllBtn%1").arg(k + 1), kCatalogueGroup,
                                       QRect(10 + (k % 10) * 98, 310 + (k / 10) * 58, 94, 54));
    TavroTrnBtn14 = new TTavroTrnBtn(this);
    TavroTrnBtn14->setObjectName(QStringLiteral("TavroTrnBtn14"));
    TavroTrnBtn14->SetCaption(QStringLiteral("삭제"));
    TavroTrnBtn14->SetGroupIndex(kDeleteGroup);
    // Alone in its group, the delete button must be able to come up again, because its Down state
    // switches the mode both ways.
    TavroTrnBtn14->SetAllowAllUp(true);
    TavroTrnBtn14->setGeometry(800, 30, 100, 54);
    TavroTrnBtn14->OnMouseUp = [this](TTouchControl*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        TavroTrnBtn14MouseUp();
    };
}

// Slots and catalogue entries share one release handler, which tells them apart by mode and state.
TTavroTrnBtn* TFunctionButtonPage::Button(const QString& name, int group, const QRect& place)
{
    auto* b = new TTavroTrnBtn(this);
    b->setObjectName(name);
    b->SetGroupIndex(group);
    b->setGeometry(place);
    // On the release, after the button went down in its group.
    b->OnMouseUp = [this, b](TTouchControl*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        btn_MainBtn1MouseUp(b);
    };
    return b;
}

// Leaves delete mode and raises the delete button together, so the flag and the button agree. The
// colours come last because they compare the captions the three loads have just set.
void TFunctionButtonPage::Open()
{
    SetMode(false);
    Release(TavroTrnBtn14);
    LoadBtnMenu();
    LoadBtnLeftMenu();
    LoadBtnRightMenu();
    lf_control_MainButton();
}

void TFunctionButtonPage::LoadBtnMenu()
{
    const auto& catalogue = FunctionCatalogue();
    for (int k = 0; k < 50; ++k) {
        TTavroTrnBtn* b = btn_AllBtn[size_t(k)];
        Release(b);
        // The catalogue has 43 entries, so the last seven of the 50 buttons get an empty caption
        // and command 0. An entry past the fiftieth would have no button.
        b->SetCaption(k < catalogue.size() ? catalogue[k].caption : QString());
        b->Tag = k < catalogue.size() ? catalogue[k].command : 0;
    }
}

void TFunctionButtonPage::LoadBtnLeftMenu()
{
    for (int k = 0; k < 14; ++k) {
        btn_MainBtn[size_t(k)]->SetCaption(SettingText(gConfig.fbmn[k]));
        btn_MainBtn[size_t(k)]->Tag = gConfig.fbmt[k];
    }
}

void TFunctionButtonPage::LoadBtnRightMenu()
{
    for (int k = 0; k < 20; ++k) {
        btn_SubBtn[size_t(k)]->SetCaption(SettingText(gConfig.fbsn[k]));
        btn_SubBtn[size_t(k)]->Tag = gConfig.fbst[k];
    }
}

void TFunctionButtonPage::lf_control_MainButton()
{
    for (TTavroTrnBtn* b : btn_AllBtn) {
        const bool used = !b->Caption().isEmpty() && (Holds(btn_MainBtn, b->Caption()) || Holds(btn_SubBtn, b->Caption()));
        b->SetFontColor(used ? clBlue : clBlack);
        if (!used)
            continue;
        // Raises the slots that show a used entry, so a slot just filled does not stay down after
        // the press.
        for (TTavroTrnBtn* s : btn_MainBtn)
            if (s->Caption() == b->Caption())
                Release(s);
        for (TTavroTrnBtn* s : btn_SubBtn)
            if (s->Caption() == b->Caption())
                Release(s);
    }
}

// Caption and command are written together for each slot; an emptied one stores 0 and an empty
// caption.
void TFunctionButtonPage::Store() const
{
    for (int k = 0; k < 14; ++k) {
        gConfig.fbmt[k] = btn_MainBtn[size_t(k)]->Tag;
        gConfig.fbmn[k] = btn_MainBtn[size_t(k)]->Caption();
    }
    for (int k = 0; k < 20; ++k) {
        gConfig.fbst[k] = btn_SubBtn[size_t(k)]->Tag;
        gConfig.fbsn[k] = btn_SubBtn[size_t(k)]->Caption();
    }
}

bool TFunctionButtonPage::IsSlot(const TTavroTrnBtn* b) const
{
    return std::find(btn_MainBtn.begin(), btn_MainBtn.end(), b) != btn_MainBtn.end()
        || std::find(btn_SubBtn.begin(), btn_SubBtn.end(), b) != btn_SubBtn.end();
}

void TFunctionButtonPage::btn_MainBtn1MouseUp(TTavroTrnBtn* sender)
{
    if (deleteMode_) {
        if (!IsSlot(sender))
            return;
        // Logged before the caption is cleared, otherwise the entry would not say which function
        // was removed.
        UpdateLog(QStringLiteral("Tf302_ConfigEnv_New:") + sender->Caption());
        sender->SetCaption(QString());
        sender->Tag = 0;
        lf_control_MainButton();
        return;
    }
    // When a catalogue entry is pressed, it is itself the one that is down: a used one brings up
    // the message at once, and an unused one merely gets its own caption and Tag again.
    const auto chosen = std::find_if(btn_AllBtn.begin(), btn_AllBtn.end(), [](TTavroTrnBtn* b) { return b->Down(); });
    if (chosen == btn_AllBtn.end() || (*chosen)->Caption().isEmpty())
        return;
    const TTavroTrnBtn* entry = *chosen;
    if (Holds(btn_MainBtn, entry->Caption())) {
        PosDialog(QStringLiteral("이미 선택된 메인 기능 버튼입니다."), dtInfo, 3000);
        return;
    }
    if (Holds(btn_SubBtn, entry->Caption())) {
        PosDialog(QStringLiteral("이미 선택된 보조 기능 버튼입니다."), dtInfo, 3000);
        return;
    }
    UpdateLog(QStringLiteral("Tf302_ConfigEnv_New:") + sender->Caption());
    sender->SetCaption(entry->Caption());
    sender->Tag = entry->Tag;
    lf_control_MainButton();
}

void TFunctionButtonPage::SetMode(bool deleting)
{
    deleteMode_ = deleting;
    for (TTavroTrnBtn* b : btn_AllBtn) {
        // The chosen entry is raised before it is disabled, so a return to assign mode starts with
        // nothing chosen.
        if (deleting)
            Release(b);
        b->setEnabled(!deleting);
    }
}

void TFunctionButtonPage::TavroTrnBtn14MouseUp()
{
    UpdateLog(QStringLiteral("Tf302_ConfigEnv_New:") + TavroTrnBtn14->Caption());
    SetMode(TavroTrnBtn14->Down());
}
