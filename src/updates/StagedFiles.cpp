#include "updates/StagedFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

QString staged(const QString& path)
{
    return path + QStringLiteral(".part");
}

[[noreturn]] void fail(const QString& what, const QString& path)
{
    throw std::runtime_error((what + path).toStdString());
}

// Waits until the folder's entries (the renames into it) are on the disk.
void flushFolder(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        fail(QStringLiteral("the folder cannot be opened: "), path);
    const int result = ::fsync(fd);
    ::close(fd);
    if (result != 0)
        fail(QStringLiteral("the folder cannot be written to the disk: "), path);
}

// Waits until the files' data are on the disk. The flushes run side by side:
// the file system then commits them together, where one after the other
// each costs a disk round (some 4 ms; the first start places some 170
// files). Only these files are flushed, whatever else waits to be written.
void flushFiles(const QStringList& paths)
{
    for (const QString& path : paths) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);   // started, not waited for
            ::close(fd);
        }
    }
    constexpr int kFlushers = 16;
    std::atomic<int> next{0};
    std::atomic<int> failed{-1};
    auto flusher = [&] {
        for (int i = next++; i < paths.size(); i = next++) {
            const int fd = ::open(QFile::encodeName(paths[i]).constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0 || ::fdatasync(fd) != 0)
                failed = i;
            if (fd >= 0)
                ::close(fd);
        }
    };
    std::vector<std::thread> flushers;
    for (int i = 1; i < std::min<int>(kFlushers, paths.size()); ++i)
        flushers.emplace_back(flusher);
    flusher();
    for (std::thread& t : flushers)
        t.join();
    if (failed >= 0)
        fail(QStringLiteral("the file cannot be written to the disk: "), paths[failed]);
}

} // namespace

TStagedFiles::~TStagedFiles()
{
    for (const QString& path : targets_)
        QFile::remove(staged(path));
}

void TStagedFiles::Stage(const QString& path, const QByteArray& data)
{
    QFile file(staged(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size() || !file.flush()) {
        file.remove();
        fail(QStringLiteral("the file cannot be written: "), path);
    }
    file.close();
    if (!targets_.contains(path))
        targets_ << path;
}

void TStagedFiles::Place()
{
    QStringList written;
    for (const QString& path : targets_)
        written << staged(path);
    flushFiles(written);
    QSet<QString> folders;
    QString refused;
    while (!targets_.isEmpty() && refused.isEmpty()) {
        const QString path = targets_.takeFirst();
        if (std::rename(QFile::encodeName(staged(path)).constData(), QFile::encodeName(path).constData()) == 0)
            folders.insert(QFileInfo(path).absolutePath());
        else
            refused = path;
    }
    for (const QString& folder : folders)
        flushFolder(folder);
    if (!refused.isEmpty()) {
        QFile::remove(staged(refused));
        fail(QStringLiteral("the file cannot be written: "), refused);
    }
}
