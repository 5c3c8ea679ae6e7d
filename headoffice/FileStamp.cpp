#include "FileStamp.h"

#include <QFile>

#include <ctime>

std::optional<FileStamp> StampOf(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return StampOf(st);
}

FileStamp StampOf(const struct stat& st)
{
    return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

bool Settled(const FileStamp& stamp)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return stamp.changed.tv_sec + 1 < now.tv_sec && stamp.modified.tv_sec + 1 < now.tv_sec;
}
