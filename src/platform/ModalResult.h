#pragma once
// Results of a modal window: what a window's exec() and PosDialog return.
// Callers compare PosDialog's answer with mrYes and mrNo.

constexpr int mrNone = 0;     // nothing chosen (PosDialog: the message was only queued)
constexpr int mrOk = 1;
constexpr int mrCancel = 2;   // closed without a choice, or by its display time
constexpr int mrAbort = 3;
constexpr int mrRetry = 4;
constexpr int mrIgnore = 5;
constexpr int mrYes = 6;
constexpr int mrNo = 7;
