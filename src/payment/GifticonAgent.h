#pragma once
// The till's side of the mobile-coupon agent: a separate program
// ("tavroGifticon" in the home folder) listening on a user-only local socket.
// Send() finds the agent (starting it when its socket is absent, then
// looking again after a second), sends one request on a connection of its
// own and reads the answer to it on that connection only; an answer with
// another code, or a message nobody asked for, is never taken.
#include "payment/GifticonMessage.h"

#include <QString>

class TGifticonAgent {
public:
    enum class TStatus {
        Answered,      // answer holds the agent's text
        NotInstalled,  // the program file is missing; nothing was sent
        NotStarted,    // it could not be started or reached; error says why
        NoAnswer,      // sent, but no answer came in time; error says why
    };
    struct TResult {
        TStatus status = TStatus::NoAnswer;
        QString answer;
        QString error;
    };

    // Server name of the socket ("tavroGifticon" unless a test names its own
    // path) and the program's folder (the home folder when empty).
    static QString& SocketName();
    static QString& ProgramDir();

    // The process id of the agent this program started last; 0 when none.
    static qint64& StartedPid();

    // Whether the agent was reached for the last request.
    bool Enabled() const { return enabled_; }

    TResult Send(TGifticonCode code, const QByteArray& text);

    // Time allowed for an answer.
    int answerTimeoutMs = 15000;

private:
    bool enabled_ = false;
};

inline constexpr char kGifticonProgram[] = "tavroGifticon";
