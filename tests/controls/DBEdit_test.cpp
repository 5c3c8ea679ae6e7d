// The data edit: the shown text and the table's cursor, typing, Enter and
// Escape, leaving, refused characters, calculated fields, MaxLength, its own
// painting of right-aligned values and failures.
#include "GridTestUtil.h"

#include "../platform/TestLogFile.h"
#include "controls/TavroDBEdit.h"
#include "platform/ModalAnswers.h"
#include "platform/TextHelpers.h"

#include <QInputMethodEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace gridtest;

namespace {

// The item table plus a calculated AMOUNT = QTY * PRICE and a Float RATE.
void openBill(TVirtualTable& t, int rows)
{
    t.AddCalcField("AMOUNT", TFieldType::Currency, [](TVirtualTable& s) {
        return QVariant::fromValue(s.FieldByName("PRICE").AsCurrency() * s.FieldByName("QTY").AsInteger());
    });
    openItems(t, rows);
}

struct ShownEdit {
    ctl::Host host{QSize(420, 200)};
    TTavroDBEdit edit{host.get()};
    QLineEdit other{host.get()};

    ShownEdit(TVirtualTable* table, const QString& field)
    {
        edit.setObjectName("edt_Amount");
        edit.setFont(TouchFont(12, true));
        edit.setGeometry(10, 10, 200, 32);
        other.setGeometry(10, 60, 200, 32);
        edit.SetDataSource(table);
        edit.SetDataField(field);
        edit.show();
        other.show();
        host.window->activateWindow();
        [[maybe_unused]] bool active = QTest::qWaitForWindowActive(host.get());
    }
    void focus()
    {
        edit.setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
    }
    void leave()
    {
        other.setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
    QImage shot() { return ctl::shot(&edit); }
};

// Types text as key presses carrying it (QTest's key clicks know only ASCII).
void type(QWidget* w, const QString& text)
{
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(w, &press);
    }
}

} // namespace

TEST(DataEdit, ShowsTheCurrentRowAndFollowsTheCursor)
{
    TVirtualTable t;
    openBill(t, 3);
    ShownEdit e(&t, "NAME");
    EXPECT_EQ(e.edit.text(), "품목1");
    t.Next();
    EXPECT_EQ(e.edit.text(), "품목2");
    t.Last();
    t.Delete();
    EXPECT_EQ(e.edit.text(), "품목2");
    t.EmptyTable();
    EXPECT_EQ(e.edit.text(), "");
    t.Close();
    EXPECT_FALSE(e.edit.Field().has_value());
}

TEST(DataEdit, MoneyIsWholeWonWithSeparatorsAndRightAligned)
{
    TVirtualTable t;
    openBill(t, 2);
    t.Edit();
    t.FieldByName("PRICE").SetAsCurrency(Currency(1234567));
    t.Post();
    ShownEdit e(&t, "PRICE");
    EXPECT_EQ(e.edit.text(), "1,234,567");
    EXPECT_EQ(e.edit.Alignment(), taRightJustify);
    e.edit.SetDataField("NAME");
    EXPECT_EQ(e.edit.Alignment(), taLeftJustify);
}

TEST(DataEdit, ShowsTheDisplayTextOfACalculatedField)
{
    TVirtualTable t;
    openBill(t, 3);
    t.SetOnGetText("NAME", [](TField f) { return "[" + f.AsString() + "]"; });
    ShownEdit e(&t, "AMOUNT");
    t.Last();
    EXPECT_EQ(e.edit.text(), "9,000") << "QTY 3 x PRICE 3,000";
    ShownEdit named(&t, "NAME");
    EXPECT_EQ(named.edit.text(), "[품목3]");

    e.focus();
    EXPECT_TRUE(e.edit.isReadOnly()) << "a calculated field cannot be changed";
    QTest::keyClicks(&e.edit, "5");
    EXPECT_EQ(t.State(), TVirtualTable::TState::Browse);
    EXPECT_EQ(e.edit.text(), "9,000");
}

TEST(DataEdit, TypingEditsAndEnterPosts)
{
    TVirtualTable t;
    openBill(t, 3);
    int posts = 0;
    t.AfterPost = [&](TVirtualTable&) { ++posts; };
    ShownEdit e(&t, "PRICE");
    t.Next();
    e.focus();
    EXPECT_FALSE(e.edit.isReadOnly()) << "writable from the focus on, for Hangul composition";
    EXPECT_EQ(t.State(), TVirtualTable::TState::Browse);
    e.edit.selectAll();
    QTest::keyClicks(&e.edit, "15000");
    EXPECT_EQ(t.State(), TVirtualTable::TState::Edit) << "the first character puts the table into Edit";
    QTest::keyClick(&e.edit, Qt::Key_Return);
    EXPECT_EQ(t.State(), TVirtualTable::TState::Browse);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(t.FieldByName("PRICE").AsCurrency(), Currency(15000));
    EXPECT_EQ(e.edit.text(), "15,000");
    EXPECT_EQ(t.RecNo(), 2);

    QTest::keyClick(&e.edit, Qt::Key_Return);
    EXPECT_EQ(posts, 1) << "nothing changed, nothing posted";

    QTest::keyClicks(&e.edit, "5");
    e.leave(); // written, not posted
    e.focus();
    QTest::keyClick(&e.edit, Qt::Key_Return);
    EXPECT_EQ(posts, 2) << "Enter posts what this edit wrote before";
    EXPECT_EQ(t.FieldByName("PRICE").AsCurrency(), Currency(150005));

    t.Edit(); // someone else's pending edit
    QTest::keyClick(&e.edit, Qt::Key_Return);
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(t.State(), TVirtualTable::TState::Edit);
}

TEST(DataEdit, EscapeBringsTheStoredValueBack)
{
    TVirtualTable t;
    openBill(t, 2);
    ShownEdit e(&t, "NAME");
    e.focus();
    e.edit.end(false);
    QTest::keyClicks(&e.edit, "XYZ");
    EXPECT_EQ(e.edit.text(), "품목1XYZ");
    bool escapeSeen = false;
    e.edit.OnKeyPress = [&](TTavroDBEdit*, QChar& k) { escapeSeen = escapeSeen || k.unicode() == 27; };
    QTest::keyClick(&e.edit, Qt::Key_Escape);
    EXPECT_TRUE(escapeSeen);
    EXPECT_EQ(e.edit.text(), "품목1");
    EXPECT_EQ(e.edit.selectedText(), "품목1");
    e.leave();
    EXPECT_EQ(t.FieldByName("NAME").AsString(), "품목1") << "nothing written when leaving";
}

TEST(DataEdit, LeavingWritesIntoThePendingEdit)
{
    TVirtualTable t;
    openBill(t, 2);
    ShownEdit e(&t, "NAME");
    QStringList trail;
    e.edit.OnEnter = [&](TTavroDBEdit*) { trail << "enter"; };
    e.edit.OnExit = [&](TTavroDBEdit*) { trail << "exit " + t.FieldByName("NAME").AsString(); };
    e.focus();
    e.edit.selectAll();
    type(&e.edit, "새이름");
    e.leave();
    EXPECT_EQ(t.State(), TVirtualTable::TState::Edit) << "written, not posted";
    EXPECT_EQ(trail, QStringList({"enter", "exit 새이름"}));
    EXPECT_TRUE(e.edit.isReadOnly() == false) << "writable while the table edits";
    t.Post();
    EXPECT_EQ(t.RecordView(1).AsString("NAME"), "새이름");
    EXPECT_TRUE(e.edit.isReadOnly());
}

TEST(DataEdit, RefusedCharactersAreDropped)
{
    TVirtualTable t;
    openBill(t, 2);
    ShownEdit e(&t, "QTY");
    e.focus();
    e.edit.selectAll();
    type(&e.edit, "a가");
    EXPECT_EQ(e.edit.text(), "1") << "letters do not reach a number field";
    EXPECT_EQ(t.State(), TVirtualTable::TState::Browse);
    QTest::keyClicks(&e.edit, "-");
    EXPECT_EQ(t.State(), TVirtualTable::TState::Edit);

    QInputMethodEvent composed;
    composed.setCommitString("한");
    QCoreApplication::sendEvent(&e.edit, &composed);
    EXPECT_FALSE(e.edit.text().contains(u'한')) << "no Hangul in a number field";
}

TEST(DataEdit, HangulCompositionEditsATextField)
{
    TVirtualTable t;
    openBill(t, 1);
    ShownEdit e(&t, "NAME");
    e.focus();
    e.edit.selectAll();
    QInputMethodEvent composed;
    composed.setCommitString("한글");
    QCoreApplication::sendEvent(&e.edit, &composed);
    EXPECT_EQ(e.edit.text(), "한글");
    EXPECT_EQ(t.State(), TVirtualTable::TState::Edit);
    QTest::keyClick(&e.edit, Qt::Key_Enter);
    EXPECT_EQ(t.FieldByName("NAME").AsString(), "한글");
}

TEST(DataEdit, CharacterAboveTheTypedRangeDoesNotEdit)
{
    TVirtualTable t;
    openBill(t, 1);
    ShownEdit e(&t, "NAME");
    e.focus();
    QKeyEvent high(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(0xF900)));
    QCoreApplication::sendEvent(&e.edit, &high);
    EXPECT_EQ(t.State(), TVirtualTable::TState::Browse);
    QTest::keyClick(&e.edit, Qt::Key_Backspace);
    EXPECT_EQ(t.State(), TVirtualTable::TState::Edit) << "Backspace edits";
}

TEST(DataEdit, DeleteKeyEdits)
{
    TVirtualTable t;
    openBill(t, 1);
    ShownEdit e(&t, "QTY");
    e.focus();
    e.edit.home(false);
    QTest::keyClick(&e.edit, Qt::Key_Delete);
    EXPECT_EQ(t.State(), TVirtualTable::TState::Edit);
    EXPECT_EQ(e.edit.text(), "");
}

TEST(DataEdit, ReadOnlyLinkKeepsTheTableStill)
{
    TVirtualTable t;
    openBill(t, 1);
    ShownEdit e(&t, "NAME");
    e.edit.SetReadOnly(true);
    e.focus();
    EXPECT_TRUE(e.edit.isReadOnly());
    QTest::keyClicks(&e.edit, "x");
    EXPECT_EQ(t.State(), TVirtualTable::TState::Browse);
    EXPECT_EQ(e.edit.text(), "품목1");
}

TEST(DataEdit, FailedWriteAtExitKeepsTheFocus)
{
    TTestLogFile log;
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrOk);
    TVirtualTable t;
    openBill(t, 1);
    ShownEdit e(&t, "QTY");
    e.focus();
    e.edit.selectAll();
    QTest::keyClicks(&e.edit, "1-2"); // accepted characters, no number
    e.leave();
    EXPECT_TRUE(e.edit.hasFocus());
    EXPECT_EQ(e.edit.selectedText(), "1-2");
    EXPECT_EQ(ModalAnswers::AskedMessages().size(), 1);
    EXPECT_TRUE(log.text().contains("TTavroDBEdit.UpdateRecord Error:"));
}

TEST(DataEdit, RefusedPostKeepsTheText)
{
    TTestLogFile log;
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrOk);
    TVirtualTable t;
    openBill(t, 1);
    t.BeforePost = [](TVirtualTable& s) {
        if (s.FieldByName("QTY").AsInteger() > 100)
            throw std::runtime_error("수량 초과");
    };
    ShownEdit e(&t, "QTY");
    e.focus();
    e.edit.selectAll();
    QTest::keyClicks(&e.edit, "500");
    QTest::keyClick(&e.edit, Qt::Key_Return);
    EXPECT_EQ(t.State(), TVirtualTable::TState::Edit);
    EXPECT_EQ(e.edit.text(), "500");
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{"수량 초과"});
}

TEST(DataEdit, ChangeEventOnEveryNewValue)
{
    TVirtualTable t;
    openBill(t, 3);
    ShownEdit e(&t, "PRICE");
    QStringList seen;
    e.edit.OnChange = [&](TTavroDBEdit* s) { seen << s->text(); };
    t.Next();
    t.Next();
    EXPECT_EQ(seen, QStringList({"2,000", "3,000"}));
}

TEST(DataEdit, MaxLengthFollowsTheStringField)
{
    TVirtualTable t;
    openBill(t, 1);
    ShownEdit e(&t, "NAME");
    EXPECT_EQ(e.edit.MaxLength(), 20);
    e.edit.SetDataField("CODE");
    EXPECT_EQ(e.edit.MaxLength(), 6) << "20 was the old field's size, so it was reset";
    e.edit.SetMaxLength(4);
    e.edit.SetDataField("NAME");
    EXPECT_EQ(e.edit.MaxLength(), 4) << "a length of its own stays";
    e.edit.SetDataField("QTY");
    EXPECT_EQ(e.edit.MaxLength(), 4);
}

TEST(DataEdit, UnknownFieldIsAnErrorNamingTheEdit)
{
    TVirtualTable t;
    openBill(t, 1);
    ShownEdit e(&t, "NAME");
    try {
        e.edit.SetDataField("NOPE");
        FAIL() << "no error";
    } catch (const std::invalid_argument& err) {
        EXPECT_STREQ(err.what(), "edt_Amount: Field 'NOPE' not found");
    }
    EXPECT_EQ(e.edit.text(), "");
}

TEST(DataEdit, TableGoneLeavesAnEmptyEdit)
{
    auto t = std::make_unique<TVirtualTable>();
    openBill(*t, 1);
    ShownEdit e(t.get(), "NAME");
    t.reset();
    EXPECT_EQ(e.edit.DataSource(), nullptr);
    e.focus();
    QTest::keyClicks(&e.edit, "x");
    e.leave();
}

TEST(DataEdit, DisabledAmountKeepsItsColourAndAlignment)
{
    TVirtualTable t;
    openBill(t, 1);
    ShownEdit e(&t, "PRICE");
    e.edit.SetBorderStyle(TTCustomGrid::bsNone);
    e.edit.SetFontColor(clRed);
    e.edit.setEnabled(false);
    const QImage img = e.shot();
    const QRect ink = ctl::nonBackgroundBox(img, Qt::white, img.rect());
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GT(ink.left(), img.width() / 2) << "right-aligned";
    EXPECT_GE(ink.right(), img.width() - 8);
    EXPECT_TRUE(near(darkest(img, img.rect()), clRed, 40)) << "red stays red";

    ShownEdit text(&t, "NAME");
    text.edit.SetBorderStyle(TTCustomGrid::bsNone);
    text.edit.SetFontColor(clRed);
    text.edit.setEnabled(false);
    const QImage plain = text.shot();
    const QRect left = ctl::nonBackgroundBox(plain, Qt::white, plain.rect());
    ASSERT_FALSE(left.isEmpty());
    EXPECT_LT(left.left(), 10) << "the plain edit paints text fields, left-aligned";
    const QColor core = darkest(plain, plain.rect());
    EXPECT_LT(std::abs(core.red() - core.green()), 30) << "and greys them when disabled";
}

TEST(DataEdit, PasswordCharHidesTheOwnPainting)
{
    TVirtualTable t;
    openBill(t, 1);
    ShownEdit shown(&t, "PRICE");
    ShownEdit hidden(&t, "PRICE");
    hidden.edit.SetPasswordChar(u'*');
    EXPECT_EQ(hidden.edit.text(), "1,000");
    EXPECT_NE(shown.shot(), hidden.shot());
    EXPECT_EQ(hidden.edit.echoMode(), QLineEdit::Password);
}

TEST(DataEdit, ClickAndTouchRaiseOnClick)
{
    TVirtualTable t;
    openBill(t, 1);
    ShownEdit e(&t, "PRICE");
    int clicks = 0;
    e.edit.OnClick = [&](TTavroDBEdit*) { ++clicks; };
    QTest::mouseClick(&e.edit, Qt::LeftButton, {}, QPoint(20, 10));
    ctl::touchTap(&e.edit, QPoint(30, 10));
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 2);
}
