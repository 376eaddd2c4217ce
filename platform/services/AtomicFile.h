#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

// Whole-file writes that never leave half a file: the bytes go to a temporary file beside the
// target, which is renamed over the target only once every byte is on the disk. A failed write
// leaves the old file (or none) as it was.
class AtomicFile
{
public:
    enum Readers {
        AnyReader,  // the old file's permissions, or the usual ones for a new file
        OwnerOnly,  // narrowed before the first byte is written, so others never see the contents
    };

    // True when the target holds exactly these bytes afterwards. On failure the reason goes to
    // error when given.
    static bool write(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                      Readers readers = AnyReader);

    // For contents written in several steps: fill writes them to the device it is given and returns
    // false to give the file up. The device is unbuffered, so a short write shows in the count
    // that write returns.
    static bool write(const QString& path, const std::function<bool(QIODevice&)>& fill, QString* error = nullptr,
                      Readers readers = AnyReader);
};
