#pragma once

#include <QByteArray>
#include <QString>

// A file a user names to be read (a list to import, a password): only a plain file, and never more
// of it than its reader can use. A FIFO would be read until someone writes to it, a device such as
// /dev/zero without end, and a file may grow while it is read or tell no size at all.
class PlainFile
{
public:
    enum class Trouble {
        None,
        Missing,
        NotPlain,     // a folder, a FIFO, a device, a socket
        TooLarge,
        CannotOpen,   // the system's words in *detail
        ReadFailed,   // the system's words in *detail
    };

    // The bytes of `path` when it is a plain file of at most `limit` bytes. A file larger than that
    // gives TooLarge with its size in *size, or -1 when it grew past `limit` while it was read. What
    // is no plain file is refused before it is opened, and again when it is: it cannot take the
    // place of the file in between.
    static Trouble read(const QString& path, qint64 limit, QByteArray* bytes, qint64* size = nullptr,
                        QString* detail = nullptr);

    // `bytes` as UTF-8, strictly: false for a byte that is no part of a character and for a
    // character cut off at the end, where a lenient decoder puts a replacement character or drops
    // it without a word. A byte-order mark at the start is no part of the text.
    static bool decodeUtf8(const QByteArray& bytes, QString* text);
};
