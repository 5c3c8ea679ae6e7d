#include "RequestLog.h"

#include <QDateTime>

#include <cstdio>
#include <mutex>

namespace {

// What a client sent goes into the line as one printable field.
QString Field(const QString& text)
{
    QString out = text.left(120);
    for (QChar& c : out)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == u' ')
            c = u'_';
    return out.isEmpty() ? QStringLiteral("-") : out;
}

}  // namespace

void LogRequest(const QString& userAgent, const QString& what, int status)
{
    static std::mutex m;
    const QByteArray line = (QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + u' '
                             + Field(userAgent) + u' ' + Field(what) + u' ' + QString::number(status) + u'\n')
                                .toUtf8();
    std::lock_guard lock(m);
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}
