/*
 * Makes archives with libbz2 itself, unpacks them with Bunzip2File and compares the target file. A
 * target with the text "old" is written first, so a test can tell whether it was replaced or left
 * alone.
 */
#include "platform/Bzip2.h"

#include <QFile>
#include <QTemporaryDir>

#include <bzlib.h>

#include <gtest/gtest.h>

namespace {

QByteArray Compressed(const QByteArray& data)
{
    // libbz2 asks for room of the input plus 1% plus 600 bytes; the extra byte covers the division
    // rounding down. size goes in as the room and comes back as the length used.
    QByteArray out(data.size() + data.size() / 100 + 601, '\0');
    unsigned int size = unsigned(out.size());
    EXPECT_EQ(BZ2_bzBuffToBuffCompress(out.data(), &size, const_cast<char*>(data.constData()), unsigned(data.size()),
                                       9, 0, 0),
              BZ_OK);
    out.resize(int(size));
    return out;
}

void Write(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A file that cannot be opened reads as empty, so it fails a comparison with "old".
QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(Bunzip2File, UnpacksInPiecesAndReportsThePosition)
{
    QTemporaryDir dir;
    QByteArray data;
    for (int i = 0; i < 40000; ++i)
        data += QByteArray::number(i * 7919 % 100003) + ',';   // > 64 KiB, not too regular
    Write(dir.filePath("a.bz2"), Compressed(data));
    Write(dir.filePath("a"), "old");
    QList<qint64> positions;
    // The size reported is that of the archive, not of the unpacked data. Returning true lets the
    // work go on.
    Bunzip2File(dir.filePath("a.bz2"), dir.filePath("a"), [&](qint64 position, qint64 size) {
        EXPECT_EQ(size, QFile(dir.filePath("a.bz2")).size());
        positions << position;
        return true;
    });
    EXPECT_EQ(Read(dir.filePath("a")), data);
    EXPECT_GT(positions.size(), 1);
}

TEST(Bunzip2File, ADamagedOrStoppedArchiveLeavesTheOldFile)
{
    QTemporaryDir dir;
    QByteArray archive = Compressed(QByteArray(200000, 'k'));
    Write(dir.filePath("a"), "old");

    Write(dir.filePath("cut.bz2"), archive.left(archive.size() / 2));
    EXPECT_THROW(Bunzip2File(dir.filePath("cut.bz2"), dir.filePath("a")), Bzip2Error);
    EXPECT_EQ(Read(dir.filePath("a")), "old");

    Write(dir.filePath("whole.bz2"), archive);
    // A callback that returns false ends the unpacking with the same exception as damaged data.
    EXPECT_THROW(Bunzip2File(dir.filePath("whole.bz2"), dir.filePath("a"), [](qint64, qint64) { return false; }),
                 Bzip2Error);
    EXPECT_EQ(Read(dir.filePath("a")), "old");

    EXPECT_THROW(Bunzip2File(dir.filePath("missing.bz2"), dir.filePath("a")), Bzip2Error);
}
