// PosDialog as the core sees it, and the scripted answers that tests give it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <thread>

#include "platform/ModalAnswers.h"
#include "platform/ModalResult.h"
#include "platform/PosDialog.h"
#include "platform/TestLogFile.h"

namespace {

// Stands in for the screens' dialog: answers with a fixed result and remembers each call.
class FakeDialogHandler : public IPosDialogHandler {
public:
    // Keeps the calling thread as well, so that a test can tell where the handler ran.
    struct Call {
        QString message;
        TPosDlgType kind;
        int delay;
        QThread* thread;
    };
    int answer = mrYes;
    // Only its address matters: it is what a fill function should be handed as the dialog's
    // window.
    QObject window;
    QList<Call> calls;

    int PosDialog(const QString& AMessage, TPosDlgType ADlgFlag, int ADelay) override
    {
        calls.append({AMessage, ADlgFlag, ADelay, QThread::currentThread()});
        return answer;
    }
    QObject* DialogObject() override { return &window; }
};

class PosDialogCoreTest : public ::testing::Test {
protected:
    void SetUp() override { ModalAnswers::Clear(); }
    void TearDown() override
    {
        // Handlers are local to the test bodies, so the global pointer must not be kept for the
        // next test.
        SetPosDialogHandler(nullptr);
        ModalAnswers::Clear();
    }
};

TEST_F(PosDialogCoreTest, WithoutHandlerLogsTheMessageAndAnswersCancel)
{
    TTestLogFile log;
    // With nobody to show the dialog the caller still gets an answer, the refusing one, and the
    // log is the only trace of the message.
    EXPECT_EQ(PosDialog("카드 승인 실패", dtOK), mrCancel);
    EXPECT_TRUE(log.text().contains("PosDialog: 카드 승인 실패")) << qPrintable(log.text());
}

TEST_F(PosDialogCoreTest, HandlerGetsMessageKindAndDelay)
{
    FakeDialogHandler handler;
    SetPosDialogHandler(&handler);
    EXPECT_EQ(PosDialogHandler(), &handler);

    handler.answer = mrNo;
    EXPECT_EQ(PosDialog("폐점하시겠습니까?", dtclose), mrNo);
    handler.answer = mrCancel;
    EXPECT_EQ(PosDialog("저장되었습니다", dtInfo, 2000), mrCancel);

    ASSERT_EQ(handler.calls.size(), 2);
    EXPECT_EQ(handler.calls[0].message, "폐점하시겠습니까?");
    EXPECT_EQ(handler.calls[0].kind, dtclose);
    EXPECT_EQ(handler.calls[0].delay, 0);   // the first form has no display time
    EXPECT_EQ(handler.calls[1].kind, dtInfo);
    EXPECT_EQ(handler.calls[1].delay, 2000);
}

TEST_F(PosDialogCoreTest, ScriptedAnswersComeFirstInFirstOutAndNothingShows)
{
    FakeDialogHandler handler;
    SetPosDialogHandler(&handler);
    // Scripting lasts as long as this object; its end also clears answers and records.
    ModalAnswers::Script script;
    ModalAnswers::Push("PosDialog", mrYes);
    // Pushed between the two dialog answers to show that each name has its own queue: the second
    // question gets mrNo and not this mrOk.
    ModalAnswers::Push("TF609_StartCash", mrOk);
    ModalAnswers::Push("PosDialog", mrNo);
    EXPECT_EQ(ModalAnswers::Pending(), 3);

    EXPECT_EQ(PosDialog("첫 질문", dtYesNo), mrYes);
    EXPECT_EQ(PosDialog("둘째 질문", dtSettle, 300), mrNo);

    // The installed handler is never reached while answers are scripted.
    EXPECT_TRUE(handler.calls.isEmpty());
    EXPECT_EQ(ModalAnswers::Pending(), 1);   // the window's answer is still waiting
    EXPECT_EQ(ModalAnswers::AskedMessages(), (QStringList{"첫 질문", "둘째 질문"}));
    const auto asked = ModalAnswers::AskedDialogs();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1].kind, dtSettle);
    EXPECT_EQ(asked[1].delay, 300);
    EXPECT_EQ(asked[1].result, mrNo);
    EXPECT_TRUE(ModalAnswers::Missing().isEmpty());
}

TEST_F(PosDialogCoreTest, FillGetsTheInstalledDialogWindowOrNull)
{
    // A marker that is never dereferenced. Starting from nullptr, the test couldn't tell a fill
    // that got null from one that never ran.
    QObject* seen = reinterpret_cast<QObject*>(1);
    ModalAnswers::Push("PosDialog", mrYes, [&](QObject* w) { seen = w; });
    PosDialog("창 없음", dtstart);
    EXPECT_EQ(seen, nullptr);

    FakeDialogHandler handler;
    SetPosDialogHandler(&handler);
    ModalAnswers::Push("PosDialog", mrYes, [&](QObject* w) { seen = w; });
    PosDialog("창 있음", dtstart);
    EXPECT_EQ(seen, &handler.window);
}

TEST_F(PosDialogCoreTest, MissingAnswerIsRecordedAndAnsweredCancelWithoutShowing)
{
    FakeDialogHandler handler;
    SetPosDialogHandler(&handler);
    // Nothing is pushed, but the script alone is enough to keep the question from the handler.
    ModalAnswers::Script script;

    EXPECT_EQ(PosDialog("답이 없는 질문", dtYesNo), mrCancel);
    EXPECT_TRUE(handler.calls.isEmpty());
    // A dialog without an answer is listed with its message, a window by its name alone.
    EXPECT_EQ(ModalAnswers::Missing(), QStringList{"PosDialog: 답이 없는 질문"});
    ASSERT_EQ(ModalAnswers::AskedDialogs().size(), 1);
    EXPECT_EQ(ModalAnswers::AskedDialogs()[0].result, mrCancel);
}

TEST_F(PosDialogCoreTest, AFillThatAsksAgainKeepsTheOrderOfQuestions)
{
    // The outer question must be recorded, and its answer taken, before its fill runs. Then the
    // inner one gets mrOk, the outer still returns mrYes, and the list begins with the outer.
    ModalAnswers::Push("PosDialog", mrYes, [](QObject*) { PosDialog("안쪽", dtOK); });
    ModalAnswers::Push("PosDialog", mrOk);
    EXPECT_EQ(PosDialog("바깥", dtYesNo), mrYes);
    EXPECT_EQ(ModalAnswers::AskedMessages(), (QStringList{"바깥", "안쪽"}));
}

TEST_F(PosDialogCoreTest, WindowAnswersArePerNameAndRecorded)
{
    EXPECT_FALSE(ModalAnswers::Take("TF609_StartCash").has_value());   // not scripting: the window shows itself

    int filled = 0;
    // Push starts scripting even without a Script object; from here on Take returns a value even
    // for a name with no answers left.
    ModalAnswers::Push("TF609_StartCash", mrOk, [&](QObject*) { ++filled; });
    ModalAnswers::Push("TF502_MngUsers", mrCancel);
    ModalAnswers::Push("TF609_StartCash", mrYes);

    auto a = ModalAnswers::Take("TF609_StartCash");
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->result, mrOk);
    // Take only hands the fill over. The caller runs it, so the count is 1 only after the call
    // below.
    ASSERT_TRUE(bool(a->fill));
    a->fill(nullptr);
    EXPECT_EQ(filled, 1);
    EXPECT_EQ(ModalAnswers::Take("TF609_StartCash")->result, mrYes);
    EXPECT_EQ(ModalAnswers::Take("TF502_MngUsers")->result, mrCancel);

    // Both answers for this name are used up. The result is a cancel with no fill, not the empty
    // optional that would let the window show itself.
    auto missing = ModalAnswers::Take("TF609_StartCash");
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->result, mrCancel);
    EXPECT_FALSE(bool(missing->fill));
    EXPECT_EQ(ModalAnswers::Missing(), QStringList{"TF609_StartCash"});
    // All four calls made while scripting are listed, the unanswered one too; the very first Take
    // came before scripting and is not.
    EXPECT_EQ(ModalAnswers::AskedWindows(),
              (QStringList{"TF609_StartCash", "TF609_StartCash", "TF502_MngUsers", "TF609_StartCash"}));
}

TEST_F(PosDialogCoreTest, ClearEndsScriptingAndForgetsEverything)
{
    {
        // The inner block ends the script while the answer for TF1 is still unused, so there is
        // something of each kind to forget.
        ModalAnswers::Script script;
        EXPECT_TRUE(ModalAnswers::Active());
        ModalAnswers::Push("PosDialog", mrYes);
        PosDialog("하나", dtOK);
        PosDialog("둘", dtOK);   // missing
        ModalAnswers::Push("TF1", mrOk);
    }
    EXPECT_FALSE(ModalAnswers::Active());
    EXPECT_EQ(ModalAnswers::Pending(), 0);
    EXPECT_TRUE(ModalAnswers::AskedDialogs().isEmpty());
    EXPECT_TRUE(ModalAnswers::Missing().isEmpty());
    EXPECT_TRUE(ModalAnswers::AskedWindows().isEmpty());
    // The empty optional means "not scripted", which leaves the question to the real dialog.
    EXPECT_FALSE(ModalAnswers::AnswerPosDialog("셋", dtOK, 0, nullptr).has_value());
}

TEST_F(PosDialogCoreTest, AWorkerThreadIsAnsweredOnTheApplicationThread)
{
    FakeDialogHandler handler;
    handler.answer = mrNo;
    SetPosDialogHandler(&handler);

    // Written by the worker and read on this thread. The result is stored before done is set, so
    // once done is seen the answer is there.
    std::atomic<int> result{-1};
    std::atomic<bool> done{false};
    std::thread worker([&] {
        result = PosDialog("작업 스레드의 질문", dtYesNo, 0);
        done = true;
    });
    // The worker's question is answered on this thread, so its event loop has to run meanwhile.
    // Waiting in join() right away would leave both threads waiting for each other.
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done)
            loop.quit();
    });
    poll.start(5);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);   // never hang the run
    loop.exec();
    worker.join();

    EXPECT_EQ(result, mrNo);
    ASSERT_EQ(handler.calls.size(), 1);
    // The handler ran on the application's thread although the question came from the worker, as
    // Qt requires for anything that shows windows.
    EXPECT_EQ(handler.calls[0].thread, QCoreApplication::instance()->thread());
}

} // namespace
