/*
 * Reads a size-limited plain file into memory and decodes bytes as strict UTF-8. The path is
 * checked first, then the opened descriptor, and the limit is applied again to what was really
 * read. A failed read leaves the output empty.
 */
#include "PlainFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

PlainFile::Trouble PlainFile::read(const QString& path, qint64 limit, QByteArray* bytes, qint64* size, QString* detail)
{
    bytes->clear();
    const QFileInfo info(path);
    if (!info.isFile())
        return info.exists() ? Trouble::NotPlain : Trouble::Missing;
    if (info.size() > limit) {
        if (size)
            *size = info.size();
        return Trouble::TooLarge;
    }
    // Opened without waiting, so that a FIFO put in the file's place since it was looked at cannot
    // hold the open up; a plain file reads alike either way.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Copied at once, because later calls may overwrite errno.
        const int error = errno;
        if (error == ENOENT)
            return Trouble::Missing;
        if (detail)
            *detail = QString::fromLocal8Bit(std::strerror(error));
        return Trouble::CannotOpen;
    }
    struct stat st {};
    // fstat looks at the opened descriptor, not the path, so it judges the very file that will be
    // read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Trouble::NotPlain;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (detail)
            *detail = file.errorString();
        return Trouble::CannotOpen;
    }
    *bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError) {
        if (detail)
            *detail = file.errorString();
        bytes->clear();
        return Trouble::ReadFailed;
    }
    // The read asked for limit + 1 bytes: with a limit of 100, 100 bytes pass and 101 show that
    // the file grew.
    if (bytes->size() > limit) {
        if (size)
            *size = -1;
        bytes->clear();
        return Trouble::TooLarge;
    }
    return Trouble::None;
}

bool PlainFile::decodeUtf8(const QByteArray& bytes, QString* text)
{
    // Stateless treats the input as complete, so a character cut off at the end is an error.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    *text = utf8.decode(bytes);
    if (utf8.hasError()) {
        text->clear();
        return false;
    }
    if (text->startsWith(QChar(0xFEFF)))
        text->remove(0, 1);
    return true;
}
