#include "platform/Log.h"

#include "platform/SystemClock.h"

#include <QFile>

#include <mutex>

QString gsHomeDir;
QString gsLogFile;

namespace {
std::mutex logMutex;
}

void UpdateLog(const QString& ALog) noexcept
{
    try {
        const std::lock_guard lock(logMutex);
        const QDateTime now = Clock().now();
        if (gsLogFile.isEmpty())
            gsLogFile = gsHomeDir + QStringLiteral("log/") + now.toString(QStringLiteral("yyyyMMdd"))
                + QStringLiteral(".log");
        QString text = ALog;
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        text.replace(u'\r', u' ');
        text.replace(u'\n', u' ');
        const QByteArray line = (u'[' + now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + QStringLiteral("]  ")
                                 + text + u'\n')
                                    .toUtf8();
        QFile file(gsLogFile);
        const bool fresh = !file.exists();
        if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            // The day's log is its owner's alone.
            if (fresh)
                file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            file.write(line);
        }
    } catch (...) {
        // The line is lost; logging never takes the caller down with it.
    }
}
