/*
 * Passes each question to the first that can answer it: a scripted answer, then the installed
 * handler, and failing both the log with mrCancel. Whenever an application object exists, this
 * happens on its thread.
 */
#include "platform/PosDialog.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>

#include "platform/Log.h"
#include "platform/ModalAnswers.h"
#include "platform/ModalResult.h"

namespace {

std::atomic<IPosDialogHandler*> gHandler{nullptr};

int AskHere(const QString& AMessage, TPosDlgType ADlgFlag, int ADelay)
{
    // Loaded once, so the null check and the later call use the same pointer even if the handler
    // is replaced meanwhile.
    IPosDialogHandler* handler = gHandler.load();
    if (auto scripted = ModalAnswers::AnswerPosDialog(AMessage, ADlgFlag, ADelay,
                                                      handler ? handler->DialogObject() : nullptr))
        return *scripted;
    if (!handler) {
        UpdateLog("PosDialog: " + AMessage);
        return mrCancel;
    }
    return handler->PosDialog(AMessage, ADlgFlag, ADelay);
}

} // namespace

void SetPosDialogHandler(IPosDialogHandler* AHandler)
{
    gHandler.store(AHandler);
}

IPosDialogHandler* PosDialogHandler()
{
    return gHandler.load();
}

int PosDialog(const QString& AMessage, TPosDlgType ADlgFlag)
{
    return PosDialog(AMessage, ADlgFlag, 0);
}

int PosDialog(const QString& AMessage, TPosDlgType ADlgFlag, int ADelay)
{
    QCoreApplication* app = QCoreApplication::instance();
    // A blocking queued call to one's own thread would deadlock, so that case asks directly.
    if (!app || QThread::currentThread() == app->thread())
        return AskHere(AMessage, ADlgFlag, ADelay);

    // Windows live on the application's thread: a worker waits there for the answer.
    int result = mrCancel;
    // The captures by reference hold because the worker stays blocked until the lambda has run.
    QMetaObject::invokeMethod(
        app, [&] { result = AskHere(AMessage, ADlgFlag, ADelay); }, Qt::BlockingQueuedConnection);
    return result;
}
