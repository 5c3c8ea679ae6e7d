#pragma once
// Scripted answers for modal windows and PosDialog: tests run screens and core
// operations that ask the staff without anyone pressing a button.
//
//   ModalAnswers::Script script;                    // answers are scripted until it ends
//   ModalAnswers::Push("PosDialog", mrYes);
//   ModalAnswers::Push("TF609_StartCash", mrOk, [](QObject* w) { /* fill the window */ });
//   ... run the code under test ...
//   EXPECT_TRUE(ModalAnswers::Missing().isEmpty());
//   EXPECT_EQ(ModalAnswers::AskedMessages(), QStringList{"..."});
//
// A window's name is its class name ("TF609_StartCash"); PosDialog's is
// "PosDialog". Answers are taken first in, first out per name. A window asked
// while answers are active and none is queued for it gets mrCancel, a warning
// and an entry in Missing(), so the test learns of it instead of hanging in a
// modal loop. Safe to use from several threads.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/PosDialog.h"

class QObject;

class ModalAnswers {
public:
    // Runs on the window before its result is returned (the window is not
    // shown); for PosDialog it gets the installed dialog window, or nullptr.
    using Fill = std::function<void(QObject*)>;

    struct Answer {
        int result;
        Fill fill;
    };

    // One PosDialog call answered while active.
    struct Asked {
        QString message;
        TPosDlgType kind;
        int delay;
        int result;
    };

    // Queues an answer for windowClass and makes answers active.
    static void Push(const QString& windowClass, int result, Fill fill = {});
    // Makes answers active with nothing queued: every window asked is missing.
    static void Begin();
    static bool Active();
    // Ends scripting: queues and records are emptied, answers inactive.
    static void Clear();

    // For the window seams. Not active: nullopt (the window shows itself).
    // Active: the next answer for windowClass, or {mrCancel} recorded as missing.
    static std::optional<Answer> Take(const QString& windowClass);
    // Take for "PosDialog": runs the fill on dialog, records the call and
    // returns the result; nullopt when not active.
    static std::optional<int> AnswerPosDialog(const QString& AMessage, TPosDlgType ADlgFlag,
                                              int ADelay, QObject* dialog);

    // What the code under test asked, in order.
    static QList<Asked> AskedDialogs();
    static QStringList AskedMessages();
    static QStringList AskedWindows();   // class names of windows answered by Take
    // Windows asked without a queued answer ("PosDialog: " + message for PosDialog).
    static QStringList Missing();
    // Answers queued and not yet taken, over all names.
    static int Pending();

    // Scripting for one scope: Begin() on creation, Clear() at its end.
    class Script {
    public:
        Script() { Begin(); }
        ~Script() { Clear(); }
        Script(const Script&) = delete;
        Script& operator=(const Script&) = delete;
    };
};
