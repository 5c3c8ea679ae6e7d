/*
 * Unpacks a bzip2 archive piece by piece through libbz2 into a QSaveFile, which replaces the
 * target only at commit. Each failure or stop throws before that point, so an existing target
 * stays as it was.
 */
#include "platform/Bzip2.h"

#include <QFile>
#include <QSaveFile>

#include <bzlib.h>

#include <array>
#include <cstdio>
#include <memory>

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

struct ReaderCloser {
    void operator()(BZFILE* b) const
    {
        int error = 0;
        BZ2_bzReadClose(&error, b);
    }
};

} // namespace

void Bunzip2File(const QString& archive, const QString& target, const TUnpackProgress& progress)
{
    std::unique_ptr<std::FILE, FileCloser> in(std::fopen(QFile::encodeName(archive).constData(), "rb"));
    if (!in)
        throw Bzip2Error(("the archive cannot be opened: " + archive).toStdString());
    const qint64 size = QFile(archive).size();
    int error = BZ_OK;
    // Declared after in, so it is destroyed first: BZ2_bzReadClose leaves the FILE open, and in
    // closes it afterwards.
    std::unique_ptr<BZFILE, ReaderCloser> reader(BZ2_bzReadOpen(&error, in.get(), 0, 0, nullptr, 0));
    if (error != BZ_OK)
        throw Bzip2Error(("the archive cannot be read: " + archive).toStdString());

    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        throw Bzip2Error(("the file cannot be written: " + target).toStdString());
    std::array<char, 65536> piece;
    while (error == BZ_OK) {
        if (progress && !progress(qint64(std::ftell(in.get())), size))
            throw Bzip2Error("the unpacking was stopped");
        const int n = BZ2_bzRead(&error, reader.get(), piece.data(), int(piece.size()));
        if (error != BZ_OK && error != BZ_STREAM_END)
            throw Bzip2Error(("the archive is damaged: " + archive).toStdString());
        // The read that reports BZ_STREAM_END can still deliver the last bytes, so they are
        // written before the loop condition ends the loop.
        if (n > 0 && out.write(piece.data(), n) != n)
            throw Bzip2Error(("the file cannot be written: " + target).toStdString());
    }
    if (!out.commit())
        throw Bzip2Error(("the file cannot be written: " + target).toStdString());
}
