#pragma once
// The on-screen keyboard (880 x 278): keys of the two-set Hangul layout and
// of an English keyboard, with a one-shot shift and caps lock. It types into
// the field that has the focus on the calling screen and never takes the
// focus itself: Hangul is composed here (HangulComposer.h) and reaches the
// field as input-method events (the syllable being composed as preedit, the
// finished text as commit); other keys arrive as key events. A field that
// takes no input-method events gets the syllable retyped as key events.
//
// Use: floating - move it, set pCurrForm and show(); docked - DockInto(panel)
// (it fills the panel), set pCurrForm and show(). Floating, it becomes a tool
// window of pCurrForm's window, so that a modal screen does not shut its keys
// out. close() ends either way and makes it a window of its own again; hiding
// the calling screen (or the panel) closes it too, so that freeing a shown
// screen never frees the keyboard with it (a panel it is docked in must not
// be freed unshown). Showing with pCurrForm set turns the layout to Hangul.
// The keys go to the focused field also without pCurrForm. Created once at
// start-up (F403_keyboard).
//
// Each key's role is in its properties: Tag (which key), Hint ("0" a
// character key, "1" a function key, "2" an edit key), HelpContext (the
// Windows virtual-key code it stands for) and Caption. A character key types
// what its caption shows.
#include <QPointer>
#include <QWidget>

#include <array>

#include "staff/HangulComposer.h"

class QLineEdit;
class TTavroImgBtn;
class TTouchControl;

class TF403_keyboard : public QWidget {
    Q_OBJECT
public:
    explicit TF403_keyboard(QWidget* parent = nullptr);
    ~TF403_keyboard() override;

    // The keys named "TavroImgBtn1" to "TavroImgBtn57"; missing ones are null.
    std::array<TTavroImgBtn*, 57> btn_Kbd{};
    // The key under the finger that is down, if any.
    TTavroImgBtn* FActiveBtn = nullptr;

    // The screen the keys are for.
    QPointer<QWidget> pCurrForm;
    // What the Clear key empties: CurrEdit when the keys go to it, else
    // CurrMemo (a QTextEdit or QPlainTextEdit).
    QPointer<QLineEdit> CurrEdit;
    QPointer<QWidget> CurrMemo;

    // One-shot shift: every character typed turns it off.
    bool isShiftON() const { return FisShiftON; }
    void SetisShiftON(bool value);
    // Hangul is active while the mode key reads "ABC".
    bool isHangulMode() const;
    bool isCapsLock() const { return capsLock_; }

    // Layout routines: each sets the captions (and HelpContext) of its keys
    // by Tag. SetKeybord: true Hangul, false English small letters, each with
    // its function-key labels. LSetKeybord: true shifted Hangul, false English
    // capitals. CSetKeybord: true as SetKeybord(true), false English capitals
    // (letters only). SSetKeybord: true the plain labels of tags 28 to 48,
    // false the shifted ones. They return true.
    bool SetKeybord(bool aOption);
    bool LSetKeybord(bool LOption);
    bool CSetKeybord(bool COption);
    bool SSetKeybord(bool SOption);

    // Types the key of virtual-key code KeyCode as its caption shows it
    // (letters, digits, signs; 32 space, 13 Enter, 8 backspace), then turns
    // the shift off. A code without a key here types nothing.
    void VKeyPress(int KeyCode);
    // The action of a touched key; aKey is its HelpContext.
    void ButtonClick(TTavroImgBtn* Control, int aKey);
    // Caps lock on or off (each acts only when it changes the state) and relabel.
    void CapsLockOn();
    void CapsLockOff();

    // Docks the keyboard into `panel` until it is closed.
    void DockInto(QWidget* panel);
    // Floats the keyboard in the bottom left corner of `form`'s window and
    // shows it for `form`. A full-screen form that lays every field and
    // button clear of CornerOf(form) keeps them all reachable while it shows.
    void ShowInCorner(QWidget* form);
    // That corner in the window's own coordinates.
    static QRect CornerOf(const QWidget* form);

    // The first key with the tag, or null.
    TTavroImgBtn* Key(int tag) const;

    void setVisible(bool visible) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildKeys();
    void keyDown(TTouchControl* key);
    void keyClicked(TTouchControl* key);
    void keyUp(TTouchControl* key);

    // Sets the caption of each key that `label` names a text for.
    template <class F>
    void relabel(F&& label);
    void lightKeys();

    // Where the keys go: the focus widget, or the field that had the focus
    // last when no field of the application has it now.
    QWidget* target() const;
    void focusChanged(QWidget* old, QWidget* now);
    void watch(QWidget* host);

    void typeJamo(QChar jamo);
    void typeText(const QString& text);
    void backspace();
    void clear();
    void switchMode();
    // Finishes the syllable being composed into the field it was meant for.
    void commitComposition();
    // Shows the preedit in the field being composed in, after the commit.
    void sendComposition(const QString& commit, const QString& preedit);
    void sendKey(QWidget* field, int qtKey, const QString& text, int vk);

    bool FisShiftON = false;
    bool capsLock_ = false;
    THangulComposer composer_;
    QPointer<QWidget> lastFocus_;         // the field last focused outside the keyboard
    QPointer<QWidget> composingIn_;       // the field showing the preedit
    int retypedPreedit_ = 0;              // preedit characters typed as keys into it
    QPointer<QWidget> host_;              // the screen or panel whose hiding closes us
    QPointer<QWidget> dock_;              // the panel we are docked in
    bool filtering_ = false;              // our own events are passing the field's filter
};

extern TF403_keyboard* F403_keyboard;
