/*
 * Builds the keys from a table, keeps their captions in step with mode, shift and caps lock, and
 * turns touches into events for the focused field. A touch runs from keyDown through keyClicked
 * and ButtonClick to VKeyPress, which types what the caption reads at that moment, so the captions
 * are part of the state. Hangul letters pass through composer_ and sendComposition; other text
 * first calls commitComposition, so that everything arrives in order. typeJamo sets up
 * composingIn_ and its event filters together, and commitComposition takes them down together.
 */
#include "staff/ui/u403_keyboard.h"

#include "controls/TavroImgBtn.h"
#include "staff/ui/u403_keyboard_faces.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextCharFormat>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <optional>

TF403_keyboard* F403_keyboard = nullptr;

namespace {

// The longest rows hold 30 half units: 7 + 30 * 29 - 4 = 873, which leaves 7 pixels on the right.
// Five rows end at 6 + 4 * 54 + 50 = 272, which leaves 6 below.
constexpr int kWidth = 880;
constexpr int kHeight = 278;
// Keys sit on a grid of half units: a one-unit key is 54 pixels wide with 4
// between keys; rows are 50 pixels high, 4 apart.
constexpr int kHalfUnit = 29;
constexpr int kGap = 4;
constexpr int kLeft = 7;
constexpr int kTop = 6;
constexpr int kKeyHeight = 50;
constexpr int kRowStep = 54;

// Tags above 48 mark keys that do not type their caption. FaceOf, KindOf and VKeyPress rely on
// that limit, so a new character key needs a tag of 48 or less.
constexpr int kTagShift = 105;
constexpr int kTagCapsLock = 106;
constexpr int kTagSpace = 334;
constexpr int kTagMode = 335;
constexpr int kTagBackspace = 505;
constexpr int kTagClear = 102;
constexpr int kTagEnter = 104;

constexpr int kVkBackspace = 8;
constexpr int kVkEnter = 13;
constexpr int kVkShift = 16;
constexpr int kVkCapsLock = 20;
constexpr int kVkSpace = 32;
constexpr int kModeHangul = 999;    // HelpContext of the mode key while Hangul is active
constexpr int kModeEnglish = 998;

// This text is state as well as a label: isHangulMode and relabel compare the mode key's caption
// with it. The key names the layout it switches to.
const QString kLabelModeHangul = QStringLiteral("ABC");
const QString kLabelModeEnglish = QStringLiteral("한글");

// Letter keys: tags 1 to 26 in the order of a QWERTY keyboard.
constexpr char kLetters[] = "QWERTYUIOPASDFGHJKLZXCVBNM";

// The other character keys: tag, virtual key, label and shifted label.
struct TSymbolKey {
    int tag;
    int vk;
    char plain;
    char shifted;
};
constexpr TSymbolKey kSymbolKeys[] = {
    {28, 188, ',', '<'}, {29, 190, '.', '>'}, {30, 111, '/', '?'}, {31, 192, '`', '~'},
    {32, 49, '1', '!'},  {33, 50, '2', '@'},  {34, 51, '3', '#'},  {35, 52, '4', '$'},
    {36, 53, '5', '%'},  {37, 54, '6', '^'},  {38, 55, '7', '&'},  {39, 56, '8', '*'},
    {40, 57, '9', '('},  {41, 48, '0', ')'},  {42, 189, '-', '_'}, {43, 187, '=', '+'},
    {44, 219, '[', '{'}, {45, 221, ']', '}'}, {46, 220, '\\', '|'}, {47, 186, ';', ':'},
    {48, 222, '\'', '"'},
};

bool IsLetter(int tag) { return tag >= 1 && tag <= 26; }

const TSymbolKey* SymbolKey(int tag)
{
    for (const TSymbolKey& k : kSymbolKeys)
        if (k.tag == tag)
            return &k;
    return nullptr;
}

// Rows, top to bottom: each key's tag and width in half units; tag 0 is room.
struct TPlace {
    int tag;
    int halves;
};
const std::vector<std::vector<TPlace>>& Rows()
{
    // Built once, on the first call. The third row adds up to 27 half units (5 + 9 * 2 + 2 * 2)
    // and stays open on the right; the others fill 30.
    static const std::vector<std::vector<TPlace>> rows = [] {
        std::vector<std::vector<TPlace>> r(5);
        for (int tag = 31; tag <= 43; ++tag)
            r[0].push_back({tag, 2});
        r[0].push_back({kTagBackspace, 4});
        r[1].push_back({0, 3});
        for (int tag = 1; tag <= 10; ++tag)
            r[1].push_back({tag, 2});
        r[1].insert(r[1].end(), {{44, 2}, {45, 2}, {46, 3}});
        r[2].push_back({kTagCapsLock, 5});
        for (int tag = 11; tag <= 19; ++tag)
            r[2].push_back({tag, 2});
        r[2].insert(r[2].end(), {{47, 2}, {48, 2}});
        r[3].push_back({kTagShift, 5});
        for (int tag = 20; tag <= 26; ++tag)
            r[3].push_back({tag, 2});
        r[3].insert(r[3].end(), {{28, 2}, {29, 2}, {30, 2}, {kTagShift, 5}});
        r[4] = {{kTagClear, 4}, {kTagSpace, 16}, {kTagMode, 4}, {kTagEnter, 6}};
        return r;
    }();
    return rows;
}

// Faces: light character keys, grey function keys, a blue Enter; a lit
// shift or caps-lock key is amber.
constexpr TColor kFaceCharacter = 0xF4F4F4;
constexpr TColor kFaceFunction = 0xC8BEB4;
constexpr TColor kFaceEnter = 0xE8B878;
constexpr TColor kFaceLit = 0x60C8FF;

TKeySymbol SymbolOf(int tag)
{
    switch (tag) {
    case kTagShift: return TKeySymbol::Shift;
    case kTagCapsLock: return TKeySymbol::CapsLock;
    case kTagBackspace: return TKeySymbol::Backspace;
    default: return TKeySymbol::None;
    }
}

TColor FaceOf(int tag)
{
    if (tag == kTagEnter)
        return kFaceEnter;
    return tag <= 48 ? kFaceCharacter : kFaceFunction;
}

// "0" a character key (the shift keys too), "1" a function key, "2" an edit key.
QString KindOf(int tag)
{
    // Shift counts as a character key so that ButtonClick sends it through VKeyPress before
    // turning the shift on.
    if (tag <= 48 || tag == kTagShift)
        return QStringLiteral("0");
    return tag == kTagClear || tag == kTagEnter ? QStringLiteral("2") : QStringLiteral("1");
}

int VirtualKeyOf(int tag)
{
    // A letter's code is its capital's character code: tag 1 is 'Q', 81. Clear and the mode key
    // get 0 here; relabel later gives the mode key 999 or 998.
    if (IsLetter(tag))
        return kLetters[tag - 1];
    if (const TSymbolKey* symbol = SymbolKey(tag))
        return symbol->vk;
    switch (tag) {
    case kTagShift: return kVkShift;
    case kTagCapsLock: return kVkCapsLock;
    case kTagSpace: return kVkSpace;
    case kTagBackspace: return kVkBackspace;
    case kTagEnter: return kVkEnter;
    default: return 0;
    }
}

void SetFaces(TTavroImgBtn* key, TColor face)
{
    // The picture depends on the key's size and Tag, so both must be set before this runs.
    const TFacePictures faces = KeyFaces(key->size(), face, SymbolOf(key->Tag));
    key->SetPictureOver(faces.over);
    key->SetPictureDown(faces.down);
}

// A character's key for key events: Qt numbers the printable ASCII keys by
// the character (letters by the capital); other text travels as text only.
int QtKeyOf(QChar c)
{
    if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
        return c.toUpper().unicode();
    return Qt::Key_unknown;
}

// Labels of the function and edit keys: Hangul or English, and the space
// key's "Space" in the shifted Hangul layout.
std::optional<QString> FunctionLabel(int tag, bool hangul, bool shiftedHangul)
{
    switch (tag) {
    case kTagMode: return hangul ? kLabelModeHangul : kLabelModeEnglish;
    case kTagClear: return QStringLiteral("Clear");
    case kTagEnter: return hangul ? QStringLiteral("엔터") : QStringLiteral("Enter");
    // The empty text still counts as a label and wipes "Space" when the shift goes off; nullopt
    // would leave it standing.
    case kTagSpace: return shiftedHangul ? QStringLiteral("Space") : QString();
    default: return std::nullopt;
    }
}

QString HangulLabel(int tag, bool shifted)
{
    // The tag must be 1 to 26, which the callers check with IsLetter. The letter's case carries
    // the shift: tag 1 asks for the jamo of 'q', or of 'Q' when shifted.
    const QChar letter = QLatin1Char(kLetters[tag - 1]);
    return THangulComposer::JamoOfKey(shifted ? letter : letter.toLower());
}

QString EnglishLabel(int tag, bool capital)
{
    const QChar letter = QLatin1Char(kLetters[tag - 1]);
    return capital ? letter : letter.toLower();
}

constexpr Qt::WindowFlags kFloatingFlags =
    Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus;

// Every press in the application while a syllable is being composed.
const QString kPressWatch = QStringLiteral("pressWatch");
class TPressWatch : public QObject {
public:
    TPressWatch(QObject* parent, std::function<void(QObject*)> pressed)
        : QObject(parent), pressed_(std::move(pressed))
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            pressed_(watched);
        return false;
    }

private:
    std::function<void(QObject*)> pressed_;
};

}  // namespace

TF403_keyboard::TF403_keyboard(QWidget* parent) : QWidget(parent, kFloatingFlags)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    resize(kWidth, kHeight);
    // The keys must exist before they are labelled. SetKeybord covers letters and function keys,
    // SSetKeybord tags 28 to 48, so a full set of captions takes both.
    buildKeys();
    SetKeybord(true);
    SSetKeybord(true);
    connect(qApp, &QApplication::focusChanged, this, &TF403_keyboard::focusChanged);
    // A press outside the keyboard and the field (a command reading the field)
    // finishes the syllable before the command runs.
    auto* pressWatch = new TPressWatch(this, [this](QObject* watched) {
        // An application-wide filter also sees objects that are not widgets; the cast drops them.
        // A text edit gets its presses on its viewport, which is not composingIn_ itself, so those
        // are handled here and not in eventFilter.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget != this && !isAncestorOf(widget) && widget != composingIn_ && !filtering_)
            commitComposition();
    });
    // typeJamo and commitComposition find the watch by this name among the direct children.
    pressWatch->setObjectName(kPressWatch);
    // A field focused before the keyboard was created is not reported by focusChanged, so it is
    // picked up here.
    if (QWidget* focus = QApplication::focusWidget(); focus && focus->window() != this)
        lastFocus_ = focus;
}

TF403_keyboard::~TF403_keyboard()
{
    if (F403_keyboard == this)
        F403_keyboard = nullptr;
}

void TF403_keyboard::buildKeys()
{
    int number = 0;
    int y = kTop;
    for (const std::vector<TPlace>& row : Rows()) {
        int x = kLeft;
        for (const TPlace& place : row) {
            if (place.tag != 0) {
                auto* key = new TTavroImgBtn(this);
                // Gaps take no number, so key N sits at index N - 1. The rows hold 55 keys, so the
                // last two of the 57 entries stay null and loops over btn_Kbd must test for that.
                key->setObjectName(QStringLiteral("TavroImgBtn%1").arg(++number));
                btn_Kbd.at(number - 1) = key;
                key->Tag = place.tag;
                key->Hint = KindOf(place.tag);
                key->HelpContext = VirtualKeyOf(place.tag);
                // The gap comes off the width while x moves on by the full step: a key of 2 halves
                // is 2 * 29 - 4 = 54 wide and the next starts 58 further on.
                key->setGeometry(x, y, place.halves * kHalfUnit - kGap, kKeyHeight);
                key->setFont(TouchFont(place.tag <= 48 ? 16 : 12, true));
                SetFaces(key, FaceOf(place.tag));
                key->OnMouseDown = [this](TTouchControl* sender, Qt::MouseButton, Qt::KeyboardModifiers, int,
                                          int) { keyDown(sender); };
                key->OnClick = [this](TTouchControl* sender) { keyClicked(sender); };
                key->OnMouseUp = [this](TTouchControl* sender, Qt::MouseButton, Qt::KeyboardModifiers, int,
                                        int) { keyUp(sender); };
            }
            x += place.halves * kHalfUnit;
        }
        y += kRowStep;
    }
}

TTavroImgBtn* TF403_keyboard::Key(int tag) const
{
    for (TTavroImgBtn* key : btn_Kbd)
        if (key && key->Tag == tag)
            return key;
    return nullptr;
}

// ---- Layouts ----

template <class F>
void TF403_keyboard::relabel(F&& label)
{
    for (TTavroImgBtn* key : btn_Kbd) {
        if (!key)
            continue;
        const std::optional<QString> caption = label(key->Tag);
        if (!caption)
            continue;
        key->SetCaption(*caption);
        // The code follows the caption, so that isHangulMode, which reads the caption, and
        // switchMode, which reads the code, agree.
        if (key->Tag == kTagMode)
            key->HelpContext = *caption == kLabelModeHangul ? kModeHangul : kModeEnglish;
    }
}

bool TF403_keyboard::SetKeybord(bool aOption)
{
    relabel([&](int tag) -> std::optional<QString> {
        if (IsLetter(tag))
            return aOption ? HangulLabel(tag, false) : EnglishLabel(tag, false);
        return FunctionLabel(tag, aOption, false);
    });
    return true;
}

bool TF403_keyboard::LSetKeybord(bool LOption)
{
    relabel([&](int tag) -> std::optional<QString> {
        if (IsLetter(tag))
            return LOption ? HangulLabel(tag, true) : EnglishLabel(tag, true);
        return FunctionLabel(tag, LOption, LOption);
    });
    return true;
}

bool TF403_keyboard::CSetKeybord(bool COption)
{
    if (COption)
        return SetKeybord(true);
    relabel([&](int tag) -> std::optional<QString> {
        // Only the letters change here, so the mode key must already show the English state;
        // switchMode calls SetKeybord first for that reason.
        if (IsLetter(tag))
            return EnglishLabel(tag, true);
        return std::nullopt;
    });
    return true;
}

bool TF403_keyboard::SSetKeybord(bool SOption)
{
    relabel([&](int tag) -> std::optional<QString> {
        // Tag 32 reads '1', or '!' when SOption is false. The letter layouts leave these keys
        // alone, so SetisShiftON calls this beside them.
        if (const TSymbolKey* symbol = SymbolKey(tag))
            return QString(QLatin1Char(SOption ? symbol->plain : symbol->shifted));
        return std::nullopt;
    });
    return true;
}

bool TF403_keyboard::isHangulMode() const
{
    const TTavroImgBtn* mode = Key(kTagMode);
    return mode && mode->Caption() == kLabelModeHangul;
}

void TF403_keyboard::lightKeys()
{
    // Both shift keys carry the same tag and Key() would find only the first, so the whole array
    // is walked.
    for (TTavroImgBtn* key : btn_Kbd) {
        if (key && key->Tag == kTagShift)
            SetFaces(key, FisShiftON ? kFaceLit : kFaceFunction);
        else if (key && key->Tag == kTagCapsLock)
            SetFaces(key, capsLock_ ? kFaceLit : kFaceFunction);
    }
}

void TF403_keyboard::SetisShiftON(bool value)
{
    // VKeyPress turns the shift off after each key; this return spares relabelling the keyboard
    // when it is off already.
    if (value == FisShiftON)
        return;
    FisShiftON = value;
    // The mode is read before the captions are rewritten and handed back to the layout routines,
    // so a shift never changes the language.
    const bool hangul = isHangulMode();
    if (value) {
        if (hangul)
            LSetKeybord(true);
        else if (capsLock_)
            SetKeybord(false);   // shift over caps lock gives small letters
        else
            LSetKeybord(false);
        SSetKeybord(false);
    } else {
        if (!hangul)
            capsLock_ ? LSetKeybord(false) : SetKeybord(false);
        else
            SetKeybord(true);
        SSetKeybord(true);
    }
    lightKeys();
}

void TF403_keyboard::CapsLockOn()
{
    if (capsLock_)
        return;
    // The shift is dropped under the old capsLock_ value, and the labels are then set for the new
    // one. In Hangul mode the letters do not change, only the key lights up; the capitals appear
    // once switchMode goes to English.
    SetisShiftON(false);
    capsLock_ = true;
    CSetKeybord(isHangulMode());
    lightKeys();
}

void TF403_keyboard::CapsLockOff()
{
    if (!capsLock_)
        return;
    SetisShiftON(false);
    capsLock_ = false;
    SetKeybord(isHangulMode());
    lightKeys();
}

// ---- Keys ----

void TF403_keyboard::keyDown(TTouchControl* key)
{
    FActiveBtn = qobject_cast<TTavroImgBtn*>(key);
}

void TF403_keyboard::keyClicked(TTouchControl* key)
{
    // A key acts only when the finger went down on it too.
    if (key == FActiveBtn)
        ButtonClick(FActiveBtn, FActiveBtn->HelpContext);
}

void TF403_keyboard::keyUp(TTouchControl*)
{
    // keyClicked compares with this pointer, so the click has to be raised before the mouse-up
    // handler clears it.
    FActiveBtn = nullptr;
}

void TF403_keyboard::ButtonClick(TTavroImgBtn* Control, int aKey)
{
    if (!Control)
        return;
    const QString& kind = Control->Hint;
    if (kind.isEmpty() || kind == QLatin1String("0")) {
        // For a shift key VKeyPress finds no character under code 16 and just turns the shift off,
        // so turning it on has to come second.
        VKeyPress(aKey);
        if (Control->Tag == kTagShift)
            SetisShiftON(true);
    } else if (kind == QLatin1String("1")) {
        switch (Control->Tag) {
        case kTagCapsLock: capsLock_ ? CapsLockOff() : CapsLockOn(); break;
        case kTagSpace: VKeyPress(kVkSpace); break;
        case kTagBackspace: VKeyPress(kVkBackspace); break;
        case kTagMode: switchMode(); break;
        default: break;
        }
    } else if (kind == QLatin1String("2")) {
        if (Control->Tag == kTagClear)
            clear();
        else if (Control->Tag == kTagEnter)
            VKeyPress(kVkEnter);
    }
}

void TF403_keyboard::VKeyPress(int KeyCode)
{
    TTavroImgBtn* key = nullptr;
    // Only tags up to 48 are searched, so space, Enter and backspace reach their own branches
    // below. The caption decides the text: code 49 types '1', or '!' while the shift is on.
    for (TTavroImgBtn* k : btn_Kbd)
        if (k && k->Tag <= 48 && k->HelpContext == KeyCode)
            key = k;
    if (key && IsLetter(key->Tag) && isHangulMode())
        typeJamo(key->Caption().at(0));
    else if (key)
        typeText(key->Caption());
    else if (KeyCode == kVkSpace)
        typeText(QStringLiteral(" "));
    else if (KeyCode == kVkEnter) {
        commitComposition();
        sendKey(target(), Qt::Key_Return, QStringLiteral("\r"), kVkEnter);
    } else if (KeyCode == kVkBackspace)
        backspace();
    // This comes after the typing because it rewrites the captions that were just read.
    SetisShiftON(false);
}

void TF403_keyboard::switchMode()
{
    commitComposition();
    SetisShiftON(false);
    // SetisShiftON keeps the mode, so the code still names the old layout: 998 means English is
    // active and the change is to Hangul.
    const bool toHangul = Key(kTagMode)->HelpContext == kModeEnglish;
    SetKeybord(toHangul);
    // SetKeybord(false) gives small letters, so a caps lock that is still on has to be applied
    // over it.
    if (capsLock_)
        CSetKeybord(toHangul);
}

void TF403_keyboard::clear()
{
    // What is being composed goes with the rest of the text.
    if (composer_.IsComposing()) {
        // Reset drops the syllable, the empty sendComposition takes its preedit out of the field,
        // and commitComposition then ends the composition.
        composer_.Reset();
        sendComposition(QString(), QString());
        commitComposition();
    }
    QWidget* field = target();
    if (CurrEdit && CurrEdit == field)
        CurrEdit->clear();
    else if (auto* edit = qobject_cast<QTextEdit*>(CurrMemo.data()))
        edit->clear();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(CurrMemo.data()))
        plain->clear();
    sendKey(field, Qt::Key_Backspace, QStringLiteral("\b"), kVkBackspace);
    sendKey(field, Qt::Key_Backspace, QStringLiteral("\b"), kVkBackspace);
}

// ---- Typing into the field ----

QWidget* TF403_keyboard::target() const
{
    // Focus on the keyboard itself is passed over. The result may be null, which sendKey accepts
    // by doing nothing.
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus != this && !isAncestorOf(focus))
        return focus;
    if (lastFocus_ && lastFocus_->isVisible() && lastFocus_->isEnabled())
        return lastFocus_;
    return nullptr;
}

void TF403_keyboard::focusChanged(QWidget*, QWidget* now)
{
    // A null `now` means no widget of the application has the focus; lastFocus_ is kept so that
    // target() can still find the field.
    if (!now || now == this || isAncestorOf(now))
        return;
    if (composingIn_ && composingIn_ != now)
        commitComposition();
    lastFocus_ = now;
}

void TF403_keyboard::typeJamo(QChar jamo)
{
    QWidget* field = target();
    // A syllable belongs to one field: if the keys now go elsewhere, it is finished where it
    // began.
    if (composingIn_ != field)
        commitComposition();
    const THangulComposer::TStep step = composer_.Input(jamo);
    // The filters go on with the first jamo, so presses are watched only during a composition.
    // composingIn_ must be set before sendComposition, which does nothing without it.
    if (field && !composingIn_) {
        composingIn_ = field;
        retypedPreedit_ = 0;
        field->installEventFilter(this);
        qApp->installEventFilter(findChild<QObject*>(kPressWatch, Qt::FindDirectChildrenOnly));
    }
    sendComposition(step.commit, step.preedit);
}

void TF403_keyboard::typeText(const QString& text)
{
    // Finishing the syllable first keeps the order: a '1' typed during 한 lands after it. The
    // target is looked up afterwards because the commit runs the field's handlers, which may move
    // the focus.
    commitComposition();
    QWidget* field = target();
    for (const QChar c : text)
        sendKey(field, QtKeyOf(c), QString(c), 0);
}

void TF403_keyboard::backspace()
{
    // An open syllable is shortened in the composer and the field only gets the new preedit. Once
    // nothing is left, the composition ends and the next backspace goes out as a key.
    if (composer_.Backspace()) {
        sendComposition(QString(), composer_.Preedit());
        if (!composer_.IsComposing())
            commitComposition();
        return;
    }
    sendKey(target(), Qt::Key_Backspace, QStringLiteral("\b"), kVkBackspace);
}

void TF403_keyboard::commitComposition()
{
    const QString text = composer_.Commit();
    if (!composingIn_)
        return;
    if (!text.isEmpty())
        sendComposition(text, QString());
    // Delivering the commit can delete the field or, through focusChanged, end the composition
    // from within; the pointer is then null.
    if (composingIn_) {
        composingIn_->removeEventFilter(this);
        composingIn_ = nullptr;
    }
    qApp->removeEventFilter(findChild<QObject*>(kPressWatch, Qt::FindDirectChildrenOnly));
    retypedPreedit_ = 0;
}

void TF403_keyboard::sendComposition(const QString& commit, const QString& preedit)
{
    QWidget* field = composingIn_;
    if (!field)
        return;
    // The flag keeps eventFilter and the press watch from taking these events for the user's own;
    // a retyped key press would otherwise commit the syllable while it is being sent.
    filtering_ = true;
    if (field->testAttribute(Qt::WA_InputMethodEnabled)) {
        QList<QInputMethodEvent::Attribute> attributes;
        if (!preedit.isEmpty()) {
            QTextCharFormat underline;
            underline.setFontUnderline(true);
            attributes << QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, 0, preedit.size(), underline)
                       << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, preedit.size(), 1, QVariant());
        }
        QInputMethodEvent event(preedit, attributes);
        // The commit text takes the old preedit's place before the new preedit appears, so one
        // event can finish a syllable and begin the next.
        event.setCommitString(commit);
        QCoreApplication::sendEvent(field, &event);
    } else {
        // No input method here: the syllable is typed, and retyped as it grows.
        QPointer<QWidget> guard(field);
        for (; retypedPreedit_ > 0 && guard; --retypedPreedit_)
            sendKey(field, Qt::Key_Backspace, QStringLiteral("\b"), kVkBackspace);
        for (const QChar c : commit + preedit)
            if (guard)
                sendKey(field, Qt::Key_unknown, QString(c), 0);
        // Only the preedit counts as replaceable. Committing 한 with preedit 가 types two characters
        // but stores 1, so the next call deletes just 가.
        retypedPreedit_ = preedit.size();
    }
    filtering_ = false;
}

void TF403_keyboard::sendKey(QWidget* field, int qtKey, const QString& text, int vk)
{
    if (!field)
        return;
    // Restored rather than cleared, because sendComposition calls this in a loop and needs the
    // flag set until it ends.
    const bool wasFiltering = filtering_;
    filtering_ = true;
    QPointer<QWidget> guard(field);
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, 0, quint32(vk), 0, text);
    QCoreApplication::sendEvent(field, &press);
    // The press may delete the field, as when Enter closes its screen, so the release is sent only
    // if it still exists.
    if (guard) {
        QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, 0, quint32(vk), 0, text);
        QCoreApplication::sendEvent(field, &release);
    }
    filtering_ = wasFiltering;
}

// ---- Showing, docking, closing ----

void TF403_keyboard::DockInto(QWidget* panel)
{
    if (!panel)
        return;
    // dock_ must be set before the keyboard is shown, or setVisible would make it a floating
    // window. Changing the parent hides a widget, so show() has to follow.
    dock_ = panel;
    setParent(panel, Qt::Widget);
    setGeometry(panel->rect());
    watch(panel);
}

QRect TF403_keyboard::CornerOf(const QWidget* form)
{
    const QWidget* window = form->window();
    // In a window 768 pixels high this rectangle starts at (0, 490).
    return {0, window->height() - kHeight, kWidth, kHeight};
}

void TF403_keyboard::ShowInCorner(QWidget* form)
{
    QWidget* window = form->window();
    move(window->mapToGlobal(CornerOf(form).topLeft()));
    // Set before show(), because setVisible takes the owner window and the starting layout from
    // it.
    pCurrForm = form;
    show();
}

void TF403_keyboard::watch(QWidget* host)
{
    if (host_ == host)
        return;
    if (host_)
        host_->removeEventFilter(this);
    host_ = host;
    if (host_)
        host_->installEventFilter(this);
}

void TF403_keyboard::setVisible(bool visible)
{
    // Only a change from hidden counts; a further show() keeps the layout the user has chosen.
    if (visible && isHidden()) {
        if (!dock_) {
            // A tool window of the calling screen: a modal screen would
            // otherwise shut the keys out.
            QWidget* owner = pCurrForm ? pCurrForm->window() : nullptr;
            if (parentWidget() != owner) {
                const QPoint at = pos();
                setParent(owner, kFloatingFlags);
                move(at);
            }
            watch(owner);
        }
        if (pCurrForm) {
            // This call returns early when the shift is already off, so SetKeybord is needed as
            // well to bring Hangul back.
            SetisShiftON(false);
            SetKeybord(true);
        }
    }
    QWidget::setVisible(visible);
}

void TF403_keyboard::closeEvent(QCloseEvent* event)
{
    // The syllable goes out while its field is still known, and the host's filter comes off before
    // the parent changes, so a later hide of that host no longer reaches us.
    commitComposition();
    watch(nullptr);
    pCurrForm = nullptr;
    dock_ = nullptr;
    if (parentWidget()) {
        // While docked, pos() is relative to the panel and no use as a screen position, so (0, 0)
        // is taken instead.
        const QPoint at = isWindow() ? pos() : QPoint();
        setParent(nullptr, kFloatingFlags);
        move(at);
    }
    QWidget::closeEvent(event);
}

void TF403_keyboard::changeEvent(QEvent* event)
{
    // A window system that activates us anyway gets the activation handed
    // back, so that the field keeps its focus.
    if (event->type() == QEvent::ActivationChange && isWindow() && isActiveWindow()) {
        QWidget* field = lastFocus_ ? lastFocus_.data() : pCurrForm.data();
        if (field && field->window()->isVisible())
            field->window()->activateWindow();
    }
    QWidget::changeEvent(event);
}

void TF403_keyboard::hideEvent(QHideEvent* event)
{
    commitComposition();
    QWidget::hideEvent(event);
}

bool TF403_keyboard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == host_) {
        if (event->type() == QEvent::Hide)
            close();
        else if (event->type() == QEvent::Resize && watched == dock_)
            setGeometry(dock_->rect());
        else if ((event->type() == QEvent::Show || event->type() == QEvent::WindowActivate) && isWindow())
            // Without a window manager a screen shown after us covers us:
            // the keys come back on top once it is up.
            QTimer::singleShot(0, this, [this] {
                if (isVisible())
                    raise();
            });
    }
    if (watched == composingIn_ && !filtering_) {
        // The field is about to move its cursor, lose the focus or take a
        // key of its own: the syllable is finished first.
        switch (event->type()) {
        case QEvent::FocusAboutToChange:
        case QEvent::FocusOut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::Hide:
            commitComposition();
            break;
        default:
            break;
        }
    }
    // The event is not swallowed: the field still gets its key or press, after the finished
    // syllable.
    return QWidget::eventFilter(watched, event);
}

void TF403_keyboard::paintEvent(QPaintEvent*)
{
    // The background follows the current size, but the keys keep the places buildKeys gave them,
    // so a larger panel shows more background and not larger keys.
    QPainter p(this);
    QLinearGradient back(0, 0, 0, height());
    back.setColorAt(0, QColor(74, 80, 92));
    back.setColorAt(1, QColor(42, 46, 54));
    p.fillRect(rect(), back);
}
