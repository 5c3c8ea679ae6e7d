#pragma once
// Unpacking of a bzip2 archive into one file.
#include <QString>

#include <functional>
#include <stdexcept>

class Bzip2Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Called before each piece of at most 64 KiB: the archive's read position and
// size. Returning false stops the unpacking, which then throws.
using TUnpackProgress = std::function<bool(qint64 position, qint64 size)>;

// Writes the unpacked contents of archive to target (replacing it; on a
// failure no partial target is left). Throws Bzip2Error.
void Bunzip2File(const QString& archive, const QString& target, const TUnpackProgress& progress = {});
