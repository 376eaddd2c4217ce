#include "AtomicFile.h"

#include <QSaveFile>

bool AtomicFile::write(const QString& path, const QByteArray& bytes, QString* error, Readers readers)
{
    return write(
        path,
        [&bytes](QIODevice& device) {
            // A full disk or a size limit first takes part of a write without complaint; the
            // write of the rest then fails with the reason.
            qint64 done = 0;
            while (done < bytes.size()) {
                const qint64 n = device.write(bytes.constData() + done, bytes.size() - done);
                if (n <= 0)
                    return false;
                done += n;
            }
            return true;
        },
        error, readers);
}

bool AtomicFile::write(const QString& path, const std::function<bool(QIODevice&)>& fill, QString* error,
                       Readers readers)
{
    QSaveFile file(path);
    // Unbuffered: commit does not notice when the flush of a write buffer falls short, and would
    // put a truncated file in place of the old one.
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (ok && readers == OwnerOnly)
        ok = file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ok = ok && fill(file) && file.commit();
    // An uncommitted save file removes its temporary file when it goes out of scope.
    if (!ok && error)
        *error = file.errorString();
    return ok;
}
