/*
 * Gives the extern entry pointers their single definition in the program, so that the loader that
 * fills them and the code that calls through them share one set.
 */
#include "payment/KocesEntries.h"

TVanEntry SetServer = nullptr;
TVanEntry SetTimeout = nullptr;
TVanEntry SetDelayTime = nullptr;
TVanEntry SetLogFile = nullptr;
TVanEntry SetLogFile2 = nullptr;
TVanEntry SetCompCode = nullptr;
TVanEntry SetSwShowMsg = nullptr;
TVanEntry AuthRequest = nullptr;
TVanEntry AuthDescRequest = nullptr;
TVanEntry CashBillRequest = nullptr;
TVanEntry BillRequest = nullptr;
TVanEntry DownLoadRequest = nullptr;
TVanEntry PointRequest = nullptr;

TVanEntry SignRequest = nullptr;
TVanEntry PhoneRequest = nullptr;
TVanEntry SetSignPad = nullptr;
