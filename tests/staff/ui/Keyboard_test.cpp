// The on-screen keyboard: its keys and labels, Hangul and English typing into
// the focused field by touching the keys, shift, caps lock, the mode key,
// Clear, and its life beside the calling screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <memory>
#include <set>

#include "controls/TavroImgBtn.h"
#include "staff/ui/u403_keyboard.h"

namespace {

// The three strings run in parallel: index i belongs to tag i + 1, so tag 1 is ㅂ, ㅃ and q, and tag
// 4 is ㄱ, ㄲ and r. Shift changes seven of the Hangul letters, ㅂㅈㄷㄱㅅ and ㅐㅔ; the others stay the
// same.
const QString kHangulLetters = QString::fromUtf16(u"ㅂㅈㄷㄱㅅㅛㅕㅑㅐㅔㅁㄴㅇㄹㅎㅗㅓㅏㅣㅋㅌㅊㅍㅠㅜㅡ");
const QString kShiftedHangulLetters = QString::fromUtf16(u"ㅃㅉㄸㄲㅆㅛㅕㅑㅒㅖㅁㄴㅇㄹㅎㅗㅓㅏㅣㅋㅌㅊㅍㅠㅜㅡ");
const QString kQwerty = "qwertyuiopasdfghjklzxcvbnm";

// A screen with two edits, shown and active, and the keyboard bound to it.
class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        screen = std::make_unique<QDialog>();
        auto* layout = new QVBoxLayout(screen.get());
        edit = new QLineEdit(screen.get());
        other = new QLineEdit(screen.get());
        layout->addWidget(edit);
        layout->addWidget(other);
        screen->resize(400, 200);
        screen->show();
        screen->activateWindow();
        [[maybe_unused]] bool active = QTest::qWaitForWindowActive(screen.get());
        edit->setFocus();
        keyboard = std::make_unique<TF403_keyboard>();
        keyboard->move(70, 364);
        // The calling screen is set before show(), because showing the keyboard for a screen is
        // what puts it into the Hangul layout.
        keyboard->pCurrForm = screen.get();
        keyboard->CurrEdit = edit;
        keyboard->show();
        ASSERT_TRUE(settled(screen.get()));
    }

    // Lets the window system's pending activations run; true when `window`
    // is the active window in the end. The test platform activates every
    // window it shows, the keyboard too, which hands the activation back.
    static bool settled(QWidget* window)
    {
        // The rounds let queued activations arrive first. Otherwise the wait below could succeed
        // at once, while the keyboard's own activation is still pending and about to take the
        // window's place.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        return QTest::qWaitFor([&] { return QApplication::activeWindow() == window; });
    }

    void TearDown() override
    {
        // The keyboard goes first because it holds pointers to the screen and its edit. The edits
        // are children of the screen and are freed with it.
        keyboard.reset();
        screen.reset();
    }

    TTavroImgBtn* key(int tag) const
    {
        // A missing tag fails the test but doesn't stop it, and null is returned. touch() skips
        // null; callers that read the key directly need a tag that exists.
        TTavroImgBtn* k = keyboard->Key(tag);
        EXPECT_NE(k, nullptr) << tag;
        return k;
    }

    // The character key showing `caption`.
    TTavroImgBtn* keyShowing(const QString& caption) const
    {
        // Tags up to 48 are the character keys, which keeps captions such as Clear or 한글 out of
        // the search. The captions change with layout, shift and caps lock, so a key is found just
        // while it shows the wanted character.
        for (TTavroImgBtn* k : keyboard->btn_Kbd)
            if (k && k->Tag <= 48 && k->Caption() == caption)
                return k;
        ADD_FAILURE() << "no key shows " << caption.toStdString();
        return nullptr;
    }

    static void touch(TTavroImgBtn* k)
    {
        if (k)
            QTest::mouseClick(k, Qt::LeftButton, Qt::NoModifier, k->rect().center());
    }

    void touchTag(int tag) const { touch(key(tag)); }

    // Touches the keys that show these characters, one after the other.
    void touchCaptions(const QString& captions) const
    {
        // Each key is looked up right before its touch, so a caption changed by the touch before,
        // such as when a shift ends, already counts.
        for (const QChar c : captions)
            touch(keyShowing(QString(c)));
    }

    // The edits belong to the screen, so the plain pointers are valid as long as it lives.
    std::unique_ptr<QDialog> screen;
    QLineEdit* edit = nullptr;
    QLineEdit* other = nullptr;
    std::unique_ptr<TF403_keyboard> keyboard;
};

// These are tags, not positions in btn_Kbd. Two keys carry the shift tag, the first and the last
// of the fourth row.
constexpr int kShift = 105, kCaps = 106, kSpace = 334, kMode = 335, kBackspace = 505, kClear = 102, kEnter = 104;

TEST_F(KeyboardTest, HasTheRowsOfKeysWithTheirRoles)
{
    EXPECT_EQ(keyboard->size(), QSize(880, 278));
    // Tags of each row, left to right; rows top to bottom.
    const std::vector<std::vector<int>> rows = {
        {31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, kBackspace},
        {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 44, 45, 46},
        {kCaps, 11, 12, 13, 14, 15, 16, 17, 18, 19, 47, 48},
        {kShift, 20, 21, 22, 23, 24, 25, 26, 28, 29, 30, kShift},
        {kClear, kSpace, kMode, kEnter},
    };
    int number = 0;
    int lastY = -1;
    for (const std::vector<int>& row : rows) {
        int lastRight = -1;
        int y = -1;
        for (const int tag : row) {
            // number is the index from 0 when the key is fetched and the count from 1 when its
            // name is checked: btn_Kbd[0] is TavroImgBtn1.
            TTavroImgBtn* k = keyboard->btn_Kbd.at(number);
            ASSERT_NE(k, nullptr);
            ++number;
            EXPECT_EQ(k->objectName(), QString("TavroImgBtn%1").arg(number));
            EXPECT_EQ(k->Tag, tag);
            if (y < 0)
                y = k->y();
            EXPECT_EQ(k->y(), y) << tag;
            // right() is the last pixel column inside the key, so a greater x means no overlap,
            // though neighbours may touch.
            EXPECT_GT(k->x(), lastRight) << tag;   // left to right, apart
            lastRight = k->geometry().right();
            EXPECT_TRUE(keyboard->rect().contains(k->geometry())) << tag;
            EXPECT_EQ(k->focusPolicy(), Qt::NoFocus);
        }
        EXPECT_GT(y, lastY);
        lastY = y;
    }
    // The rows hold 14 + 13 + 12 + 12 + 4 = 55 keys at indexes 0 to 54. The slots after them are
    // null, which is why loops over btn_Kbd test each pointer.
    EXPECT_EQ(keyboard->btn_Kbd.at(55), nullptr);
    EXPECT_EQ(keyboard->btn_Kbd.at(56), nullptr);

    for (int tag = 1; tag <= 48; ++tag) {
        if (tag == 27)
            continue;   // no key has it
        EXPECT_EQ(key(tag)->Hint, "0") << tag;
    }
    EXPECT_EQ(key(kShift)->Hint, "0");
    for (const int tag : {kCaps, kSpace, kMode, kBackspace})
        EXPECT_EQ(key(tag)->Hint, "1") << tag;
    for (const int tag : {kClear, kEnter})
        EXPECT_EQ(key(tag)->Hint, "2") << tag;

    const QString qwerty = kQwerty.toUpper();
    // The code of a letter key is that of the capital letter whatever the layout shows: tag 1 has
    // 81, the code of Q.
    for (int tag = 1; tag <= 26; ++tag)
        EXPECT_EQ(key(tag)->HelpContext, qwerty[tag - 1].unicode()) << tag;
    // The codes are Windows virtual key codes: 49 is the 1 key, 188 the comma, 13 Enter. The slash
    // on tag 30 has 111, the divide key of the number pad.
    const std::pair<int, int> others[] = {{28, 188}, {29, 190}, {30, 111}, {31, 192}, {32, 49}, {40, 57},
                                          {41, 48},  {42, 189}, {43, 187}, {44, 219}, {45, 221}, {46, 220},
                                          {47, 186}, {48, 222}, {kSpace, 32}, {kBackspace, 8}, {kEnter, 13}};
    for (const auto& [tag, vk] : others)
        EXPECT_EQ(key(tag)->HelpContext, vk) << tag;
}

TEST_F(KeyboardTest, LabelsOfTheHangulAndEnglishLayouts)
{
    // Shown with a calling screen: the Hangul layout.
    ASSERT_TRUE(keyboard->isHangulMode());
    for (int tag = 1; tag <= 26; ++tag)
        EXPECT_EQ(key(tag)->Caption(), QString(kHangulLetters[tag - 1])) << tag;
    EXPECT_EQ(key(kMode)->Caption(), "ABC");
    EXPECT_EQ(key(kMode)->HelpContext, 999);
    EXPECT_EQ(key(kEnter)->Caption(), "엔터");
    EXPECT_EQ(key(kClear)->Caption(), "Clear");
    EXPECT_EQ(key(kSpace)->Caption(), "");

    // The argument picks the language, true for Hangul. LSetKeybord puts up the shifted letters
    // and the caption "Space"; SetKeybord goes back to the plain ones and leaves the space key
    // blank.
    EXPECT_TRUE(keyboard->LSetKeybord(true));
    for (int tag = 1; tag <= 26; ++tag)
        EXPECT_EQ(key(tag)->Caption(), QString(kShiftedHangulLetters[tag - 1])) << tag;
    EXPECT_EQ(key(kSpace)->Caption(), "Space");

    EXPECT_TRUE(keyboard->SetKeybord(false));
    for (int tag = 1; tag <= 26; ++tag)
        EXPECT_EQ(key(tag)->Caption(), QString(kQwerty[tag - 1])) << tag;
    EXPECT_EQ(key(kMode)->Caption(), "한글");
    EXPECT_EQ(key(kMode)->HelpContext, 998);
    EXPECT_EQ(key(kEnter)->Caption(), "Enter");
    EXPECT_EQ(key(kSpace)->Caption(), "");

    EXPECT_TRUE(keyboard->LSetKeybord(false));
    for (int tag = 1; tag <= 26; ++tag)
        EXPECT_EQ(key(tag)->Caption(), QString(kQwerty[tag - 1].toUpper())) << tag;

    // Caps lock's English capitals touch the letters only.
    keyboard->SetKeybord(true);
    // Called from the Hangul layout, this puts English capitals on the letters while the mode key
    // keeps "ABC". A full switch to English would have made it 한글.
    EXPECT_TRUE(keyboard->CSetKeybord(false));
    EXPECT_EQ(key(1)->Caption(), "Q");
    EXPECT_EQ(key(kMode)->Caption(), "ABC");
    EXPECT_TRUE(keyboard->CSetKeybord(true));
    EXPECT_EQ(key(1)->Caption(), "ㅂ");

    const char* plain = ",./`1234567890-=[]\\;'";
    const char* shifted = "<>?~!@#$%^&*()_+{}|:\"";
    // The sign strings and the tags run in parallel, 21 each: index 4 is 1, ! and tag 32. For
    // SSetKeybord the argument works the other way round from a shift flag: false shows the
    // shifted signs, true the plain ones.
    const int tags[] = {28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48};
    EXPECT_TRUE(keyboard->SSetKeybord(false));
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(key(tags[i])->Caption(), QString(QLatin1Char(shifted[i]))) << tags[i];
    EXPECT_TRUE(keyboard->SSetKeybord(true));
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(key(tags[i])->Caption(), QString(QLatin1Char(plain[i]))) << tags[i];
}

TEST_F(KeyboardTest, TypesHangulAndEnglishWithoutTakingTheFocus)
{
    // ㄴ and ㄱ can't form one final consonant, so the ㄱ ends 한 and begins 글. The space then
    // finishes 글 before it is typed itself.
    touchCaptions(QString::fromUtf16(u"ㅎㅏㄴㄱㅡㄹ"));
    touchTag(kSpace);
    touchTag(kMode);
    touchCaptions("ab");

    EXPECT_EQ(edit->text(), QString::fromUtf16(u"한글 ab"));
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(QApplication::activeWindow(), screen.get());
    EXPECT_FALSE(keyboard->isActiveWindow());
    EXPECT_TRUE(other->text().isEmpty());
}

TEST_F(KeyboardTest, TheSyllableBeingComposedIsPreeditUntilItIsFinished)
{
    // The second ㄴ can't join 안, so 안 is finished and 녀 begins. text() leaves out preedit text,
    // hence just 안 until the ㅇ completes 녕 and Enter finishes it.
    touchCaptions(QString::fromUtf16(u"ㅇㅏㄴㄴㅕ"));
    EXPECT_EQ(edit->text(), QString::fromUtf16(u"안"));   // 녀 is still composing
    touchCaptions(QString::fromUtf16(u"ㅇ"));
    touchTag(kEnter);                                      // Enter finishes it first
    EXPECT_EQ(edit->text(), QString::fromUtf16(u"안녕"));

    // Backspace takes the syllable apart before it deletes finished text.
    edit->clear();
    // The four letters make 닭. The backspaces leave 달 and then 다, and the ㄴ turns it into 단. Once
    // the space has finished 단, one backspace deletes the space and the next the whole syllable.
    touchCaptions(QString::fromUtf16(u"ㄷㅏㄹㄱ"));
    touchTag(kBackspace);
    touchTag(kBackspace);
    touchCaptions(QString::fromUtf16(u"ㄴ"));
    touchTag(kSpace);
    EXPECT_EQ(edit->text(), QString::fromUtf16(u"단 "));
    touchTag(kBackspace);
    touchTag(kBackspace);
    EXPECT_EQ(edit->text(), "");
}

TEST_F(KeyboardTest, OtherKeysFinishTheSyllableBeforeTheirCharacter)
{
    touchCaptions(QString::fromUtf16(u"ㄱㅏ"));
    touchTag(32);   // "1"
    touchCaptions(QString::fromUtf16(u"ㄴㅏ"));
    touchTag(kMode);   // switching to English finishes it too
    touchCaptions("x");
    EXPECT_EQ(edit->text(), QString::fromUtf16(u"가1나x"));
}

// A field that records what reaches it.
class RecordingField : public QWidget {
public:
    explicit RecordingField(bool inputMethod, QWidget* parent) : QWidget(parent)
    {
        // The attribute decides which path the keyboard takes: with it the field is sent
        // composition events, without it plain key presses.
        setAttribute(Qt::WA_InputMethodEnabled, inputMethod);
        setFocusPolicy(Qt::StrongFocus);
    }
    // Every composition event adds one entry to both lists, so the same index in preedits and
    // commits belongs to the same event.
    QStringList preedits;
    QStringList commits;
    QString typed;   // key texts applied, backspace deleting

protected:
    void inputMethodEvent(QInputMethodEvent* e) override
    {
        preedits << e->preeditString();
        commits << e->commitString();
        e->accept();
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Backspace)
            typed.chop(1);
        else
            typed += e->text();
    }
};

TEST_F(KeyboardTest, SendsTheComposingSyllableAsPreeditAndTheFinishedOneAsCommit)
{
    auto* field = new RecordingField(true, screen.get());
    field->show();
    field->setFocus();
    // Four letters and the backspace make five events. The fourth does two things at once: it
    // commits 한 and starts the preedit ㄱ. The backspace then empties the preedit, and the space
    // arrives as a key press, which is why it lands in typed.
    touchCaptions(QString::fromUtf16(u"ㅎㅏㄴㄱ"));
    touchTag(kBackspace);
    touchTag(kSpace);
    // The space finds nothing composed: it sends no composition of its own.
    EXPECT_EQ(field->preedits, QStringList({"ㅎ", "하", "한", "ㄱ", ""}));
    EXPECT_EQ(field->commits, QStringList({"", "", "", "한", ""}));
    EXPECT_EQ(field->typed, " ");
}

TEST_F(KeyboardTest, AFieldWithoutInputMethodGetsTheSyllableRetyped)
{
    auto* field = new RecordingField(false, screen.get());
    field->show();
    field->setFocus();
    // With no preedit to replace, a growing syllable is deleted by a backspace key and typed again
    // in its new form: ㅎ, 하, 한. This works because the field deletes one character for each
    // backspace.
    touchCaptions(QString::fromUtf16(u"ㅎㅏㄴㄱㅡㄹ"));
    EXPECT_EQ(field->typed, QString::fromUtf16(u"한글"));
    touchTag(kBackspace);
    EXPECT_EQ(field->typed, QString::fromUtf16(u"한그"));
    touchTag(kSpace);
    // The space has finished 그, so these two backspaces act as ordinary deletions: the first takes
    // the space, the second the whole syllable.
    touchTag(kBackspace);
    touchTag(kBackspace);
    EXPECT_EQ(field->typed, QString::fromUtf16(u"한"));
    EXPECT_TRUE(field->preedits.isEmpty());
}

TEST_F(KeyboardTest, MovingTheFocusFinishesTheSyllableInItsOwnField)
{
    touchCaptions(QString::fromUtf16(u"ㅎㅏ"));
    // The focus change must finish 하 in the field it was begun in. If the composition lived on, ㄴ
    // would join it and 한 would appear in the wrong place.
    other->setFocus();
    touchCaptions(QString::fromUtf16(u"ㄴㅏ"));
    EXPECT_EQ(edit->text(), QString::fromUtf16(u"하"));
    touchTag(kSpace);
    EXPECT_EQ(other->text(), QString::fromUtf16(u"나 "));

    // A click into the field finishes the syllable before the cursor moves.
    touchCaptions(QString::fromUtf16(u"ㄷㅏ"));
    // The click at x = 2 puts the cursor near the start of the text. If 다 were finished after that
    // move, it would land in front of 나 instead of behind the space.
    QTest::mouseClick(other, Qt::LeftButton, Qt::NoModifier, QPoint(2, other->height() / 2));
    EXPECT_EQ(other->text(), QString::fromUtf16(u"나 다"));
}

// A screen's command that reads the field on its press (a button that takes
// no focus) reads the syllable still being composed as typed.
TEST_F(KeyboardTest, APressOnTheScreenFinishesTheSyllableBeforeTheCommandReadsTheField)
{
    auto* command = new TTavroImgBtn(screen.get());
    command->setGeometry(300, 150, 80, 40);
    QString read;
    // This button takes no focus, so no focus change can finish the syllable. The press itself has
    // to do it before OnClick reads the edit.
    command->OnClick = [&](TTouchControl*) { read = edit->text(); };
    command->show();
    // The last ㅎ follows a ㄴ, with which it could form the final ㄶ. The vowel after it makes it
    // the first letter of 히, so 천 is finished without it.
    touchCaptions(QString::fromUtf16(u"ㅊㅓㄴㅊㅓㄴㅎㅣ"));
    ASSERT_EQ(edit->text(), QString::fromUtf16(u"천천")) << "히 is still composing";
    touch(command);
    EXPECT_EQ(read, QString::fromUtf16(u"천천히"));
    // The keyboard's own keys go on composing.
    touchCaptions(QString::fromUtf16(u"ㄱㅏ"));
    EXPECT_EQ(edit->text(), QString::fromUtf16(u"천천히"));
}

TEST_F(KeyboardTest, ShiftLastsOneKey)
{
    touchTag(kShift);
    EXPECT_TRUE(keyboard->isShiftON());
    EXPECT_EQ(key(4)->Caption(), "ㄲ");
    EXPECT_EQ(key(32)->Caption(), "!");
    EXPECT_EQ(key(kSpace)->Caption(), "Space");
    touchCaptions("ㄲ");
    EXPECT_FALSE(keyboard->isShiftON());
    EXPECT_EQ(key(4)->Caption(), "ㄱ");
    EXPECT_EQ(key(32)->Caption(), "1");
    EXPECT_EQ(key(kSpace)->Caption(), "");
    // The ㅏ joins the ㄲ typed under shift to make 까, so the end of the shift does not end the
    // composition. After that the same key gives ! with shift and 1 without.
    touchCaptions(QString::fromUtf16(u"ㅏ"));
    touchTag(kShift);
    touchTag(32);
    touchTag(32);
    EXPECT_EQ(edit->text(), QString::fromUtf16(u"까!1"));

    // The right shift key is a shift key too.
    touch(keyboard->btn_Kbd.at(14 + 13 + 12 + 11));   // the last key of the fourth row
    EXPECT_TRUE(keyboard->isShiftON());
}

TEST_F(KeyboardTest, CapsLockInEnglishShowsCapitalsAndShiftGivesSmallLettersForOneKey)
{
    touchTag(kMode);
    touchTag(kCaps);
    EXPECT_TRUE(keyboard->isCapsLock());
    for (int tag = 1; tag <= 26; ++tag)
        EXPECT_EQ(key(tag)->Caption(), QString(kQwerty[tag - 1].toUpper())) << tag;
    touchCaptions("AB");
    touchTag(kShift);
    // Under caps lock, shift turns the letters back to small ones but still gives the shifted
    // signs: tag 41 shows ) for one key and then 0 again, because caps lock does not touch the
    // digits.
    EXPECT_EQ(key(1)->Caption(), "q");
    EXPECT_EQ(key(41)->Caption(), ")");
    touchCaptions("c");
    EXPECT_EQ(key(1)->Caption(), "Q");
    EXPECT_EQ(key(41)->Caption(), "0");
    touchTag(kCaps);
    EXPECT_FALSE(keyboard->isCapsLock());
    EXPECT_EQ(key(1)->Caption(), "q");
    touchCaptions("d");
    touchTag(kShift);
    touchCaptions("E");
    touchCaptions("f");
    EXPECT_EQ(edit->text(), "ABcdEf");
}

TEST_F(KeyboardTest, CapsLockKeepsTheHangulLayout)
{
    touchTag(kCaps);
    EXPECT_TRUE(keyboard->isCapsLock());
    // Caps lock must not double the consonants: the key still shows ㄱ and not ㄲ. The state is kept
    // all the same, and the capitals appear as soon as the mode key switches to English.
    EXPECT_EQ(key(4)->Caption(), "ㄱ");
    touchCaptions(QString::fromUtf16(u"ㄱㅏ"));
    touchTag(kMode);   // into English, caps lock still on
    EXPECT_EQ(key(1)->Caption(), "Q");
    touchCaptions("Q");
    touchTag(kMode);
    EXPECT_EQ(key(1)->Caption(), "ㅂ");
    EXPECT_EQ(edit->text(), QString::fromUtf16(u"가Q"));
}

TEST_F(KeyboardTest, TheModeKeySwitchesBetweenHangulAndEnglish)
{
    ASSERT_EQ(key(kMode)->Caption(), "ABC");
    touchTag(kMode);
    EXPECT_FALSE(keyboard->isHangulMode());
    EXPECT_EQ(key(kMode)->Caption(), "한글");
    EXPECT_EQ(key(1)->Caption(), "q");
    touchTag(kMode);
    EXPECT_TRUE(keyboard->isHangulMode());
    EXPECT_EQ(key(kMode)->Caption(), "ABC");
    EXPECT_EQ(key(1)->Caption(), "ㅂ");

    // Showing for a screen turns back to Hangul.
    touchTag(kMode);
    // Closing clears pCurrForm, so the screen has to be set again before the next show().
    keyboard->close();
    keyboard->pCurrForm = screen.get();
    keyboard->show();
    EXPECT_TRUE(keyboard->isHangulMode());
}

TEST_F(KeyboardTest, EveryCharacterKeyTypesWhatItShows)
{
    // In English each touch gives its character at once, whereas Hangul letters would join into
    // syllables and the text could not be compared key by key.
    touchTag(kMode);
    QString expected;
    for (int tag = 1; tag <= 48; ++tag) {
        if (tag == 27)
            continue;
        // The caption is read before the touch, since a touch under shift ends the shift and
        // changes the captions back. Tag 27 has no key, so 47 keys give 94 characters.
        expected += key(tag)->Caption();
        touchTag(tag);
        touchTag(kShift);
        expected += key(tag)->Caption();
        touchTag(tag);
    }
    EXPECT_EQ(edit->text(), expected);
    EXPECT_EQ(expected.size(), 47 * 2);
}

TEST_F(KeyboardTest, ClearEmptiesTheEditAndSendsTwoBackspaces)
{
    struct BackspaceCounter : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Backspace)
                ++count;
            // Returning false lets the backspaces go on to the edit; the filter just counts them.
            return false;
        }
    } counter;
    edit->setText("abc");
    touchCaptions(QString::fromUtf16(u"ㄱㅏ"));
    // The filter goes in after the typing, so that the count covers the key presses of Clear and
    // nothing earlier.
    edit->installEventFilter(&counter);
    touchTag(kClear);
    EXPECT_EQ(edit->text(), "");
    EXPECT_EQ(counter.count, 2);
    touchTag(kSpace);
    EXPECT_EQ(edit->text(), " ");   // nothing composed was left over

    // The focus elsewhere: the memo is emptied.
    QPlainTextEdit memo(screen.get());
    memo.setPlainText("memo");
    keyboard->CurrMemo = &memo;
    other->setText("xyz");
    other->setFocus();
    touchTag(kClear);
    EXPECT_EQ(memo.toPlainText(), "");
    EXPECT_EQ(edit->text(), " ");
    // The two backspaces go to the focused field, wherever that is. setText leaves the cursor at
    // the end, so xyz loses z and y. The memo is emptied directly, and the first edit keeps its
    // space.
    EXPECT_EQ(other->text(), "x");
    edit->removeEventFilter(&counter);
}

TEST_F(KeyboardTest, EnterReachesTheField)
{
    int returns = 0;
    QObject::connect(edit, &QLineEdit::returnPressed, [&] { ++returns; });
    // A lone consonant is a composition too. Enter must finish it as ㄱ and still reach the field,
    // and do so once.
    touchCaptions(QString::fromUtf16(u"ㄱ"));
    touchTag(kEnter);
    EXPECT_EQ(returns, 1);
    EXPECT_EQ(edit->text(), "ㄱ");
}

TEST_F(KeyboardTest, VKeyPressTypesTheKeyOfAVirtualKeyCodeAndEndsTheShift)
{
    keyboard->VKeyPress('Q');   // ㅂ in the Hangul layout
    // K is the eighteenth letter of the row string, which is ㅏ in Hangul, so Q and K compose 바.
    keyboard->VKeyPress('K');
    keyboard->SetisShiftON(true);
    keyboard->VKeyPress(16);    // a code without a key types nothing, and the shift ends
    EXPECT_FALSE(keyboard->isShiftON());
    EXPECT_EQ(key(1)->Caption(), "ㅂ");
    // 49 finishes 바 and types 1, 32 adds a space, 8 removes it again and 222 types the apostrophe.
    keyboard->VKeyPress(49);
    keyboard->VKeyPress(32);
    keyboard->VKeyPress(8);
    keyboard->VKeyPress(222);
    EXPECT_EQ(edit->text(), QString::fromUtf16(u"바1'"));
}

TEST_F(KeyboardTest, AFingerThatLeavesOnAnotherKeyTypesNothing)
{
    TTavroImgBtn* from = keyShowing("ㅂ");
    TTavroImgBtn* to = keyShowing("ㅈ");
    QTest::mousePress(from, Qt::LeftButton, Qt::NoModifier, from->rect().center());
    EXPECT_EQ(keyboard->FActiveBtn, from);
    // The release is sent to the pressed key, which keeps the mouse until then. The position is
    // the centre of the other key, converted into the coordinates of the first.
    QTest::mouseRelease(from, Qt::LeftButton, Qt::NoModifier, from->mapFrom(keyboard.get(), to->geometry().center()));
    EXPECT_EQ(keyboard->FActiveBtn, nullptr);
    // The space would finish and show a ㅂ or ㅈ left composing, so a lone space proves that neither
    // was typed.
    touchTag(kSpace);
    EXPECT_EQ(edit->text(), " ");
}

TEST_F(KeyboardTest, WorksBesideAModalScreenAndLeavesItWhenItCloses)
{
    auto dialog = std::make_unique<QDialog>();
    auto* field = new QLineEdit(dialog.get());
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    field->setFocus();
    // The keyboard is still bound to the fixture's screen. It is closed and shown again for the
    // dialog, so that it belongs to the modal window instead of being shut out by it.
    keyboard->close();
    keyboard->move(70, 364);
    keyboard->pCurrForm = dialog.get();
    keyboard->show();
    ASSERT_TRUE(settled(dialog.get()));
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(keyboard->pos(), QPoint(70, 364));
    EXPECT_TRUE(keyboard->isWindow());

    // Touches come from the window system here, where a modal window shuts
    // out every window that is not its own.
    QWindow* window = keyboard->windowHandle();
    ASSERT_NE(window, nullptr);
    const auto touchInWindow = [&](TTavroImgBtn* k) {
        ASSERT_NE(k, nullptr);
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, k->mapTo(keyboard.get(), k->rect().center()));
    };
    for (const QChar c : QString::fromUtf16(u"ㄱㅣㅁ"))
        touchInWindow(keyShowing(QString(c)));
    // The mode key finishes 김 before the layout changes, so the k follows it as a separate
    // character.
    touchInWindow(key(kMode));
    touchInWindow(keyShowing("k"));
    EXPECT_EQ(field->text(), QString::fromUtf16(u"김k"));

    // A QPointer turns null when its object is deleted. Qt deletes child widgets with their
    // parent, so the keyboard has to leave the dialog before that happens.
    QPointer<TF403_keyboard> alive(keyboard.get());
    dialog.reset();   // freeing the screen closes the keyboard, and keeps it
    ASSERT_TRUE(alive);
    EXPECT_FALSE(keyboard->isVisible());
    EXPECT_EQ(keyboard->parentWidget(), nullptr);
    EXPECT_EQ(keyboard->pCurrForm, nullptr);
}

TEST_F(KeyboardTest, DocksIntoAPanelAndFillsIt)
{
    // Closing ends the life as a separate window first; only then is the keyboard put into the
    // panel and bound to the screen again.
    keyboard->close();
    auto* panel = new QWidget(screen.get());
    panel->setGeometry(0, 0, 900, 300);
    panel->show();
    keyboard->DockInto(panel);
    keyboard->pCurrForm = screen.get();
    keyboard->show();
    EXPECT_EQ(keyboard->parentWidget(), panel);
    EXPECT_FALSE(keyboard->isWindow());
    EXPECT_EQ(keyboard->geometry(), panel->rect());
    // No call to the keyboard follows the resize: it has to follow the panel's size by itself.
    panel->resize(950, 320);
    EXPECT_EQ(keyboard->geometry(), QRect(0, 0, 950, 320));

    edit->setFocus();
    touchCaptions(QString::fromUtf16(u"ㄴㅏ"));
    touchTag(kSpace);
    EXPECT_EQ(edit->text(), QString::fromUtf16(u"나 "));
    EXPECT_EQ(QApplication::focusWidget(), edit);

    QPointer<TF403_keyboard> alive(keyboard.get());
    // Hiding the screen must take the keyboard out of the panel, otherwise deleting the panel
    // below would delete the keyboard with it, and the fixture would free it a second time.
    screen->hide();
    ASSERT_TRUE(alive);
    EXPECT_EQ(keyboard->parentWidget(), nullptr);
    delete panel;
    EXPECT_TRUE(alive);
}

TEST_F(KeyboardTest, ClosingFinishesTheSyllable)
{
    touchCaptions(QString::fromUtf16(u"ㅁㅏㄹ"));
    // No space or Enter was touched, so 말 is still preedit here. close() has to commit it while
    // the keyboard still knows its field, and then let go of the screen.
    keyboard->close();
    EXPECT_EQ(edit->text(), QString::fromUtf16(u"말"));
    EXPECT_EQ(keyboard->pCurrForm, nullptr);
}

}  // namespace
