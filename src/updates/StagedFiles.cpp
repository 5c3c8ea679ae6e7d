#include "updates/StagedFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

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

// Waits until everything written to the file system that holds path is on
// the disk: one flush for the whole batch, where a flush per file costs a
// disk round each (some 4 ms; the first start places some 170 files).
void flushFileSystem(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        fail(QStringLiteral("the file cannot be opened: "), path);
    const int result = ::syncfs(fd);
    ::close(fd);
    if (result != 0)
        fail(QStringLiteral("the files cannot be written to the disk: "), path);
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
    if (!targets_.isEmpty())
        flushFileSystem(staged(targets_.first()));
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
