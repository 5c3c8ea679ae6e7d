/*
 * Keeps one process-wide pad pointer, null until installed and never deleted here.
 */
#include "payment/SignPad.h"

namespace {
ISignPad* gPad = nullptr;
}

ISignPad* SignPad()
{
    return gPad;
}

void InstallSignPad(ISignPad* pad)
{
    gPad = pad;
}
