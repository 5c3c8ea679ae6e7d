/*
 * Turns Windows virtual-key codes into Qt key events for the window that has the focus. Presses
 * and releases take the same path: the code is looked up as a Qt key with text and modifiers, then
 * an event is queued for that window. No state is kept between calls, and the caller goes on
 * before the window has handled the event.
 */
#include "devices/SimulateKey.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>

#include <optional>

namespace {

struct TKey {
    int key;
    QString text;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// An empty result means the code has no key, and Send then posts nothing.
std::optional<TKey> KeyOf(quint8 vk)
{
    if (vk >= '0' && vk <= '9')
        return TKey{Qt::Key_0 + (vk - '0'), QString(QChar(vk))};
    if (vk >= 'A' && vk <= 'Z')
        return TKey{Qt::Key_A + (vk - 'A'), QString(QChar(vk))};
    // The keypad modifier sets these apart from the top-row digits: 65h gives Key_5 with the text
    // "5", as 35h does without the modifier.
    if (vk >= 0x60 && vk <= 0x69)
        return TKey{Qt::Key_0 + (vk - 0x60), QString(QChar('0' + (vk - 0x60))), Qt::KeypadModifier};
    // Function keys carry no text. 70h is F1, and 87h, 17h further on, is F24.
    if (vk >= 0x70 && vk <= 0x87)
        return TKey{Qt::Key_F1 + (vk - 0x70), QString()};

    struct TEntry {
        quint8 vk;
        Qt::Key key;
        const char* text;
        bool keypad;
    };
    static constexpr TEntry kOthers[] = {
        {0x08, Qt::Key_Backspace, "\b", false},   {0x09, Qt::Key_Tab, "\t", false},
        {0x0D, Qt::Key_Return, "\r", false},      {0x1B, Qt::Key_Escape, "\x1b", false},
        {0x20, Qt::Key_Space, " ", false},        {0x21, Qt::Key_PageUp, "", false},
        {0x22, Qt::Key_PageDown, "", false},      {0x23, Qt::Key_End, "", false},
        {0x24, Qt::Key_Home, "", false},          {0x25, Qt::Key_Left, "", false},
        {0x26, Qt::Key_Up, "", false},            {0x27, Qt::Key_Right, "", false},
        {0x28, Qt::Key_Down, "", false},          {0x2D, Qt::Key_Insert, "", false},
        {0x2E, Qt::Key_Delete, "", false},        {0x6A, Qt::Key_Asterisk, "*", true},
        {0x6B, Qt::Key_Plus, "+", true},          {0x6D, Qt::Key_Minus, "-", true},
        {0x6E, Qt::Key_Period, ".", true},        {0x6F, Qt::Key_Slash, "/", true},
        {0xBA, Qt::Key_Semicolon, ";", false},    {0xBB, Qt::Key_Equal, "=", false},
        {0xBC, Qt::Key_Comma, ",", false},        {0xBD, Qt::Key_Minus, "-", false},
        {0xBE, Qt::Key_Period, ".", false},       {0xBF, Qt::Key_Slash, "/", false},
        {0xC0, Qt::Key_QuoteLeft, "`", false},    {0xDB, Qt::Key_BracketLeft, "[", false},
        {0xDC, Qt::Key_Backslash, "\\", false},   {0xDD, Qt::Key_BracketRight, "]", false},
        {0xDE, Qt::Key_Apostrophe, "'", false},
    };
    // The keypad flag separates codes sharing a Qt key: 6Dh and BDh are both Key_Minus.
    for (const TEntry& e : kOthers)
        if (e.vk == vk)
            return TKey{e.key, QString::fromLatin1(e.text), e.keypad ? Qt::KeypadModifier : Qt::NoModifier};
    return std::nullopt;
}

void Send(QEvent::Type type, quint8 vk)
{
    const std::optional<TKey> key = KeyOf(vk);
    QWindow* window = QGuiApplication::focusWindow();
    if (!key || window == nullptr)
        return;
    // postEvent takes ownership of the event and deletes it after delivery, so it has to be
    // allocated on the heap.
    QCoreApplication::postEvent(window, new QKeyEvent(type, key->key, key->modifiers, 0, vk, 0, key->text));
}

}  // namespace

void SimulateKeyDown(quint8 VirtualKey)
{
    Send(QEvent::KeyPress, VirtualKey);
}

void SimulateKeyUp(quint8 VirtualKey)
{
    Send(QEvent::KeyRelease, VirtualKey);
}

void SimulateKey(quint8 VirtualKey)
{
    // Posted events keep their order, so the window gets the press before the release.
    SimulateKeyDown(VirtualKey);
    SimulateKeyUp(VirtualKey);
}
