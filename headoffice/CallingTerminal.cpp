#include "CallingTerminal.h"

namespace {
thread_local const TerminalId* tCaller = nullptr;
}

const TerminalId* CallingTerminal()
{
    return tCaller;
}

CallingTerminalScope::CallingTerminalScope(const TerminalId& who) : previous_(tCaller)
{
    tCaller = &who;
}

CallingTerminalScope::~CallingTerminalScope()
{
    tCaller = previous_;
}
