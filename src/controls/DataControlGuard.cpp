/*
 * Runs a call inside a catch-all and reduces the outcome to an optional message: empty when the
 * call returned, otherwise the text to log. Both public functions turn that into a bool, so
 * callers branch on the result and need no try block.
 */
#include "controls/DataControlGuard.h"

#include "platform/Log.h"
#include "platform/PosDialog.h"

#include <QObject>

#include <exception>
#include <optional>

namespace {

// The message of what the call threw, or nothing when it returned.
std::optional<QString> failure(const std::function<void()>& call)
{
    try {
        call();
        return std::nullopt;
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown exception");
    }
}

void logFailure(const QObject* control, const char* name, const QString& message)
{
    UpdateLog(QStringLiteral("%1.%2 Error:%3")
                  .arg(QLatin1String(control->metaObject()->className()), QLatin1String(name), message));
}

} // namespace

bool RunHandler(const QObject* control, const char* name, const std::function<void()>& handler)
{
    // An unset handler counts as success; calling an empty std::function would throw and be logged
    // as a failure.
    if (!handler)
        return true;
    const std::optional<QString> message = failure(handler);
    if (message)
        logFailure(control, name, *message);
    return !message;
}

bool RunDataOperation(const QObject* control, const char* name, const std::function<void()>& operation)
{
    const std::optional<QString> message = failure(operation);
    if (!message)
        return true;
    logFailure(control, name, *message);
    PosDialog(*message, dtOK);
    return false;
}
