#pragma once
// The entries of the KOCES libraries, taken by TCM::LoadVnDlls
// (devices/VanLibraries.h); null until taken. Untyped like every VAN entry: the
// approval request casts each to its own calling form.
#include "devices/VanLibraries.h"

// From "AuthComm.dll"; the library's entry names end in "A" but for PointRequest.
extern TVanEntry SetServer;
extern TVanEntry SetTimeout;
extern TVanEntry SetDelayTime;
extern TVanEntry SetLogFile;
extern TVanEntry SetLogFile2;
extern TVanEntry SetCompCode;
extern TVanEntry SetSwShowMsg;
extern TVanEntry AuthRequest;
extern TVanEntry AuthDescRequest;
extern TVanEntry CashBillRequest;
extern TVanEntry BillRequest;
extern TVanEntry DownLoadRequest;
extern TVanEntry PointRequest;

// From "KocesSignPad.dll": "sign_callA", "keypad_callA", "set_signpadA".
extern TVanEntry SignRequest;
extern TVanEntry PhoneRequest;
extern TVanEntry SetSignPad;
