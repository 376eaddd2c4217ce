#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <utility>
#include <zip.h>

// An archive as another program may have made it, names taken as they stand. Members named in
// `links` are symbolic links to their contents. Header-only: the tests that use it link the zip
// library themselves.
inline QByteArray zipArchiveOf(const QList<std::pair<QByteArray, QByteArray>>& members,
                               const QList<QByteArray>& links = {})
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.zip"));
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (const auto& [name, contents] : members) {
        const zip_int64_t index = zip_file_add(
            z, name.constData(), zip_source_buffer(z, contents.constData(), zip_uint64_t(contents.size()), 0),
            ZIP_FL_ENC_UTF_8);
        if (links.contains(name))
            zip_file_set_external_attributes(z, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
        // An empty member is stored as it is: the zip library takes long to deflate thousands.
        if (contents.isEmpty())
            zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    zip_close(z);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
