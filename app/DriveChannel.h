#pragma once
// A channel through which a scripted journey drives the running program the
// way staff do: it lists the open windows, presses buttons, types keys, reads
// what the screens show and grabs pictures of them. It opens only when the
// program is started with --drive <socket path>; the socket is made for the
// starting user alone.
//
// Wire: one JSON object per line each way. A request names a command:
//   {"cmd":"windows"}                      the visible windows, top first
//   {"cmd":"find","path":P}                one widget: class, text, enabled... (a table tile: state)
//                                          (a grid's or table's text: its rows, cells
//                                          joined by "|", rows by line breaks)
//   {"cmd":"children","path":P}            the named widgets under P
//   {"cmd":"click","path":P}               a finger's tap in P's middle
//   {"cmd":"click","path":P,"x":X,"y":Y}   a tap at that point of P (a grid's row)
//   {"cmd":"type","path":P,"text":T}       key presses of T into P (or the focus)
//   {"cmd":"key","path":P,"key":K}         one key: Return, Escape, Backspace, ...
//   {"cmd":"close","path":P}               the window's close button
//   {"cmd":"grab","path":P,"file":F}       a PNG picture of P
// The answer is {"ok":true,...} or {"ok":false,"error":"..."}. Taps, keys and
// closes are answered at once and run from the event loop afterwards, since
// they may open a modal window that only returns when it is closed; the
// journey waits for what they do with later requests.
//
// A path is segments joined by "/": the first names a window (object or class
// name) or, alone, any visible widget; each further one a widget below the
// previous by object name. A segment "text=..." names a button, label or
// menu item by its caption or item name (spaces and line breaks alike). Modal windows
// are searched first; a tap on a window that a modal one blocks is refused.
#include <QString>

// False (with the reason in error) when the socket cannot be opened.
bool OpenDriveChannel(const QString& socketPath, QString& error);
