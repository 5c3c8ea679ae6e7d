// The seam through which tests answer modal windows and PosDialog.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>

#include "platform/ModalAnswers.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "controls/ModalSeam.h"
#include "shell/ui/u401_Dialog.h"

namespace {

// Checks the two ways ShowModal can go, and that PosDialog follows the scripted one. A pushed
// answer is applied to the window, which then returns its result without being shown; with no
// scripting the window runs its real modal loop. The probe counts its showings to tell the two
// apart. The queue is shared by the whole program, so the fixture clears it around each test.
class TF999_Probe : public QDialog {
    Q_OBJECT
public:
    TF999_Probe() { edit = new QLineEdit(this); }
    QLineEdit* edit;
    int shown = 0;

protected:
    void showEvent(QShowEvent* e) override
    {
        ++shown;
        QDialog::showEvent(e);
    }
};

class ModalSeamTest : public ::testing::Test {
protected:
    void SetUp() override { ModalAnswers::Clear(); }
    void TearDown() override { ModalAnswers::Clear(); }
};

// Push alone is enough to switch scripting on. The function fills the window before ShowModal
// returns, as the staff would have done.
TEST_F(ModalSeamTest, ScriptedAnswerFillsTheWindowAndReturnsWithoutShowing)
{
    TF999_Probe probe;
    ModalAnswers::Push("TF999_Probe", mrOk, [](QObject* w) {
        static_cast<TF999_Probe*>(w)->edit->setText("50000");
    });
    EXPECT_EQ(ShowModal(&probe), mrOk);
    EXPECT_EQ(probe.edit->text(), "50000");
    EXPECT_EQ(probe.result(), mrOk);
    EXPECT_EQ(probe.shown, 0);
    EXPECT_EQ(ModalAnswers::AskedWindows(), QStringList{"TF999_Probe"});
    EXPECT_TRUE(ModalAnswers::Missing().isEmpty());
}

TEST_F(ModalSeamTest, WithoutScriptingTheWindowRunsItsModalLoop)
{
    TF999_Probe probe;
    // Fires once the modal loop runs; without it ShowModal would wait for ever.
    QTimer::singleShot(0, &probe, [&] { probe.done(mrYes); });
    EXPECT_EQ(ShowModal(&probe), mrYes);
    EXPECT_EQ(probe.shown, 1);
}

// Under a script, an unanswered window gets mrCancel instead of hanging the test. The answer meant
// for another window stays pending.
TEST_F(ModalSeamTest, MissingAnswerGivesCancelAndIsReported)
{
    ModalAnswers::Script script;
    ModalAnswers::Push("TF000_Other", mrOk);
    TF999_Probe probe;
    EXPECT_EQ(ShowModal(&probe), mrCancel);
    EXPECT_EQ(probe.shown, 0);
    EXPECT_EQ(ModalAnswers::Missing(), QStringList{"TF999_Probe"});
    EXPECT_EQ(ModalAnswers::Pending(), 1);
}

TEST_F(ModalSeamTest, PosDialogAnsweredByTheSeamShowsNothingAndRecordsTheMessage)
{
    TF401_Dialog dialog;
    InstallPosDialogWindow(&dialog);
    bool everShown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] { everShown |= dialog.isVisible(); });
    watch.start(1);

    ModalAnswers::Push("PosDialog", mrYes, [](QObject* w) {
        static_cast<TF401_Dialog*>(w)->DtPicker->setDate(QDate(2024, 5, 6));
    });
    EXPECT_EQ(PosDialog("위 날짜로 정산을  진행합니다. ", dtstart), mrYes);
    EXPECT_EQ(F401_Dialog->DtPicker->date(), QDate(2024, 5, 6));

    // Lets the watch timer fire and anything posted for later run, so a delayed showing would be
    // noticed too.
    QCoreApplication::processEvents();
    EXPECT_FALSE(everShown);
    ASSERT_EQ(ModalAnswers::AskedDialogs().size(), 1);
    EXPECT_EQ(ModalAnswers::AskedDialogs()[0].message, "위 날짜로 정산을  진행합니다. ");
    EXPECT_EQ(ModalAnswers::AskedDialogs()[0].kind, dtstart);
}

} // namespace

#include "ModalSeam_test.moc"
