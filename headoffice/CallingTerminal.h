#pragma once
// The terminal whose request a worker thread is answering, for the native
// procedures that hold rows to their caller. Set by the server around each
// procedure call on the thread that runs it.
#include "TerminalAuth.h"

// The caller; nullptr outside a terminal's call (a test calling a runner).
const TerminalId* CallingTerminal();

class CallingTerminalScope {
public:
    explicit CallingTerminalScope(const TerminalId& who);
    ~CallingTerminalScope();
    CallingTerminalScope(const CallingTerminalScope&) = delete;
    CallingTerminalScope& operator=(const CallingTerminalScope&) = delete;

private:
    const TerminalId* previous_;
};
