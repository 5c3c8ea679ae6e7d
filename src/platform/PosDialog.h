#pragma once
// The system's one message dialog, as the core sees it. The core asks through
// PosDialog; the screens install the window that shows it (IPosDialogHandler)
// and tests answer it through ModalAnswers, so the core needs no widgets.
#include <QString>

#include "platform/ModalResult.h"

class QObject;

// The kind decides the buttons, their captions and whether a date picker and
// the current-time line show. The ordinal is the kind's value.
enum TPosDlgType {
    dtOK,       // "확인" (mrOk)
    dtYesNo,    // "확인" (mrYes), "취소" (mrNo)
    dtInfo,     // "확인" shows the next queued message or closes (mrCancel)
    dtSettle,   // "승인" (mrYes), "거절" (mrNo)
    dtCpn,      // "함께적용" (mrYes), "쿠폰적용" (mrOk), "할인적용" (mrNo)
    dtjoin,     // "묶음결제" (mrYes), "단일결제" (mrOk), "취소" (mrNo)
    dtNonono,   // no button: closes only after its display time
    dtok1,      // "재시도" (mrOk), red message
    dtYesNo1,   // "확인" (mrYes), "취소" (mrNo), date picker with its last date
    dtclose,    // "폐점" (mrYes), "아니오" (mrNo), current time
    dtstart,    // "정산" (mrYes), "취소" (mrNo), date picker at the business date, current time
    dtmagam,    // "마감" (mrYes), "아니오" (mrNo), current time
    dtCard,     // "카드재승인" (mrYes), "취소" (mrNo), red message
};

class IPosDialogHandler {
public:
    virtual ~IPosDialogHandler() = default;
    // Queues the message and shows the dialog; see PosDialog below.
    virtual int PosDialog(const QString& AMessage, TPosDlgType ADlgFlag, int ADelay) = 0;
    // The window that shows the messages, handed to a scripted answer's fill
    // (a test sets the date picker through it); null when there is none.
    virtual QObject* DialogObject() { return nullptr; }
};

// Installs the handler that shows the messages (nullptr removes it); the
// caller keeps ownership.
void SetPosDialogHandler(IPosDialogHandler* AHandler);
IPosDialogHandler* PosDialogHandler();

// Shows AMessage in the dialog of kind ADlgFlag, closing it by itself after
// ADelay milliseconds when ADelay > 0. Returns mrYes, mrNo or mrOk for the
// button pressed, mrCancel when the dialog closed by itself (and for dtInfo
// closed by its button), mrNone when the dialog was showing already and the
// message was only queued.
// While ModalAnswers is active the scripted answer for "PosDialog" is returned
// and nothing shows. With no handler installed the message goes to the daily
// log and the answer is mrCancel. A call from another thread is handed to the
// application's thread and waits there for the answer.
int PosDialog(const QString& AMessage, TPosDlgType ADlgFlag);
int PosDialog(const QString& AMessage, TPosDlgType ADlgFlag, int ADelay);
