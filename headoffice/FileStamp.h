#pragma once
// What tells a file's (or folder's) present state from an earlier one without
// reading it: its inode, size and times. The change time is in it as no one
// can set it back, unlike the modification time. A stamp taken within a second
// of the last change is not settled: a second write in the same clock tick can
// leave every field as it was, so what was read under it is not to be kept.
#include <QString>

#include <optional>
#include <tuple>

#include <sys/stat.h>

struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileStamp& o) const
    {
        return std::tie(device, inode, size, modified.tv_sec, modified.tv_nsec, changed.tv_sec, changed.tv_nsec)
               == std::tie(o.device, o.inode, o.size, o.modified.tv_sec, o.modified.tv_nsec, o.changed.tv_sec,
                           o.changed.tv_nsec);
    }
};

// The stamp of path (links followed); nothing when it cannot be read.
std::optional<FileStamp> StampOf(const QString& path);
FileStamp StampOf(const struct stat& st);
bool Settled(const FileStamp& stamp);
