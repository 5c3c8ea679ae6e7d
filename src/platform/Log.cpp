#include "platform/Log.h"

#include "platform/SystemClock.h"

#include <QFile>

#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString gsHomeDir;
QString gsLogFile;

namespace {

std::mutex logMutex;

// The day's log, kept open: a sale writes several lines, and opening the
// file for each of them cost more than the sale's own work.
class TOpenLog {
public:
    ~TOpenLog() { Close(); }

    // The descriptor of path, opened again when the path changed or the file
    // under it is another one than the open descriptor's (removed, rotated).
    int For(const QString& path)
    {
        const QByteArray name = QFile::encodeName(path);
        if (fd_ >= 0 && name == name_ && SameFile(name))
            return fd_;
        Close();
        // The day's log is its owner's alone.
        fd_ = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        name_ = name;
        return fd_;
    }

private:
    bool SameFile(const QByteArray& name) const
    {
        struct stat named {};
        struct stat open {};
        return ::stat(name.constData(), &named) == 0 && ::fstat(fd_, &open) == 0 && named.st_dev == open.st_dev
            && named.st_ino == open.st_ino;
    }

    void Close()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

    int fd_ = -1;
    QByteArray name_;
};

TOpenLog openLog;

} // namespace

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
        const int fd = openLog.For(gsLogFile);
        if (fd < 0)
            return;
        // One write per line: O_APPEND keeps lines of other processes whole.
        // A line the disk refuses is lost.
        [[maybe_unused]] const ssize_t written = ::write(fd, line.constData(), size_t(line.size()));
    } catch (...) {
        // The line is lost; logging never takes the caller down with it.
    }
}
