// Quick product registration against the head-office stand-in on each
// engine: the item types, a name the store has already, a price that is no
// whole number, and the stored item with its defaults.
#include "screens/backoffice/u665_ProductRegister.h"

#include "shell/BusinessDayTest.h"
#include "platform/ModalAnswers.h"
#include "platform/ModalResult.h"
#include "staff/ui/u403_keyboard.h"
#include "support/QStringPrinter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

#include <iostream>

namespace {

// Fills in the product form, calls Register or clicks close, and checks the messages, the dialog
// result and the row in F0200. Open has to set the group codes before the form is shown; they come
// back as IMPGKI and IMPMKI of the stored item. Refused input must leave the form open and the
// table unchanged.
class ProductRegister : public BusinessDayTest {
protected:
    void TearDown() override
    {
        if (HasFailure())
            std::cerr << "The daily log:\n" << Home().Log().toStdString();
        BusinessDayTest::TearDown();
    }

    void Open(TF665_ProductRegister& screen)
    {
        screen.StrAName = QStringLiteral("003");
        screen.StrBName = QStringLiteral("005");
        screen.show();
    }
};

TEST_P(ProductRegister, StartsOnTheSecondItemTypeWithCodeOne)
{
    ModalAnswers::Script script;
    TF665_ProductRegister screen;
    Open(screen);
    EXPECT_EQ(screen.combo_Pummokyuheing->count(), 4);
    EXPECT_EQ(screen.combo_Pummokyuheing->currentText(), QStringLiteral("제품"));
    EXPECT_EQ(screen.Edit1, QStringLiteral("1"));
    // The signal is emitted by hand because Qt sends activated only for a user's choice, not for
    // setCurrentIndex. The code follows the index, 2 giving "2", while index 0 gives an empty
    // code.
    emit screen.combo_Pummokyuheing->activated(2);
    EXPECT_EQ(screen.Edit1, QStringLiteral("2"));
    emit screen.combo_Pummokyuheing->activated(0);   // "전체"
    EXPECT_EQ(screen.Edit1, QString());
}

TEST_P(ProductRegister, RefusesMissingInputAKnownNameAndAPriceThatIsNoWholeNumber)
{
    ModalAnswers::Script script;
    TF665_ProductRegister screen;
    Open(screen);
    // Each case breaks one rule and expects one message. The last has a valid price, so only the
    // known name can stop it; a fraction and a thousands comma are refused alike.
    const struct {
        const char16_t* name;
        const char16_t* price;
        const char16_t* message;
    } cases[] = {
        {u"", u"3000", u"제품명을 입력해 주세요!"},
        {u"쑥떡", u"", u"제품단가를 입력해 주세요!"},
        {u"쑥떡", u"3500.5", u"제품단가는 숫자(원 단위)로만 입력해 주세요!"},
        {u"쑥떡", u"3,500", u"제품단가는 숫자(원 단위)로만 입력해 주세요!"},
        {u"소금빵", u"3000", u"소금빵 제품은 이미 존재합니다. 제품을 확인하고 입력하시기 바랍니다."},
    };
    for (const auto& c : cases) {
        // Restarts the recording, so each case sees only its own message and not those of the
        // cases before it.
        ModalAnswers::Clear();
        ModalAnswers::Begin();
        screen.edt_Name->setText(QString::fromUtf16(c.name));
        screen.edt_Price->setText(QString::fromUtf16(c.price));
        EXPECT_FALSE(screen.Register());
        EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QString::fromUtf16(c.message)});
        EXPECT_EQ(screen.edt_Price->text(), QString::fromUtf16(c.price));   // kept for correction
        EXPECT_TRUE(screen.isVisible());
    }
    EXPECT_EQ(Scalar(HeadDb(), QStringLiteral("SELECT COUNT(*) FROM F0200 WHERE IMNAME = '쑥떡'")).toInt(), 0);
}

TEST_P(ProductRegister, StoresTheItemInTheShownGroupValidFor7300Days)
{
    ModalAnswers::Script script;
    TF665_ProductRegister screen;
    Open(screen);
    screen.edt_Name->setText(QStringLiteral("쑥떡"));
    screen.edt_Price->setText(QStringLiteral("3500"));
    ModalAnswers::Push("PosDialog", mrYes);
    EXPECT_TRUE(screen.Register());
    EXPECT_EQ(screen.result(), mrOk);
    EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{QStringLiteral("품목등록 하시겠습니까?")});
    QSqlQuery q(HeadDb());
    // The item number is selected last and left out of the comparison, since it is assigned during
    // the save; the test only asks that it is not empty.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT IMITTY, IMPGKI, IMPMKI, IMSTDT, IMEDDT, IMPRC1, IMPORT, IMLDAN, IMEDAN, "
                                      "IMIDGU, IMPSFL, IMFLAG, IMWORK, IMPGID, IMIQNM, IMITNB FROM F0200 "
                                      "WHERE IMNAME = '쑥떡'")));
    ASSERT_TRUE(q.next());
    QStringList values;
    for (int i = 0; i < 15; ++i)
        values << (i == 5 || i == 6 ? QString::number(q.value(i).toDouble()) : q.value(i).toString());
    // The end date is counted in days, not years: 7300 days after 20130502 is 20330427, five leap
    // days short of twenty full years.
    EXPECT_EQ(values, (QStringList{"1", "003", "005", "20130502", QDate(2013, 5, 2).addDays(7300).toString("yyyyMMdd"),
                                   "3500", "0", "EA", "EA", "D", "1", "0", "KIM01", "F665_ProductRegister",
                                   QStringLiteral("쑥떡")}));
    EXPECT_FALSE(q.value(15).toString().isEmpty());
    // A second row would mean the item was stored twice.
    EXPECT_FALSE(q.next());
}

TEST_P(ProductRegister, CloseAnswersNo)
{
    ModalAnswers::Script script;
    TF665_ProductRegister screen;
    Open(screen);
    screen.btnClose->click();
    EXPECT_EQ(screen.result(), mrNo);
    EXPECT_TRUE(LogLines().contains(QStringLiteral("TF665_ProductRegister:닫 기")));
}

// The sale screen places the form at 310 from its top; the keyboard shown with
// it leaves every field and button free and stays on a 1024 x 768 screen.
TEST_P(ProductRegister, TheKeyboardCoversNoFieldOrButton)
{
    ModalAnswers::Script script;
    TF403_keyboard keyboard;
    // The form uses the global keyboard, so a local one takes its place and the old pointer is put
    // back at the end, before the locals are destroyed.
    TF403_keyboard* saved = F403_keyboard;
    F403_keyboard = &keyboard;
    TF665_ProductRegister screen;
    screen.move(0, 310);
    Open(screen);
    // Checked first, because comparing places with a hidden keyboard would prove nothing.
    ASSERT_TRUE(keyboard.isVisible());
    const QRect keys(keyboard.pos(), keyboard.size());
    EXPECT_TRUE(QRect(0, 0, 1024, 768).contains(keys)) << keys.y() << "+" << keys.height();
    for (QWidget* w : screen.findChildren<QWidget*>()) {
        // Labels and plain containers may lie under the keyboard; only widgets that the user types
        // into or presses count.
        if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w) && !qobject_cast<QPushButton*>(w))
            continue;
        // Converted to screen coordinates, since a child's own position is relative to its parent
        // and the keyboard is a separate window.
        const QRect place(w->mapToGlobal(QPoint(0, 0)), w->size());
        EXPECT_FALSE(place.intersects(keys)) << w->objectName().toStdString() << " lies under the keyboard";
    }
    keyboard.close();
    F403_keyboard = saved;
}

KV_DATABASE_TEST_SUITE(ProductRegister);

} // namespace
