#include "LibraryFileCheck.h"

#include <QFile>
#include <QVarLengthArray>

#include <elf.h>

#include <cstring>
#include <type_traits>

namespace {

// The word size and byte order of this process: a library of another kind can never load here.
#if __SIZEOF_POINTER__ == 8
using Header = Elf64_Ehdr;
using ProgramHeader = Elf64_Phdr;
constexpr unsigned char nativeClass = ELFCLASS64;
#else
using Header = Elf32_Ehdr;
using ProgramHeader = Elf32_Phdr;
constexpr unsigned char nativeClass = ELFCLASS32;
#endif
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr unsigned char nativeData = ELFDATA2LSB;
#else
constexpr unsigned char nativeData = ELFDATA2MSB;
#endif

// Whether [offset, offset + length) lies within a file of `size` bytes, without overflowing.
bool withinFile(quint64 offset, quint64 length, quint64 size)
{
    return offset <= size && length <= size - offset;
}

template <class T>
bool readAt(QFile& file, quint64 offset, T* out, qsizetype count = 1)
{
    static_assert(std::is_trivially_copyable_v<T>);
    const qint64 bytes = qint64(sizeof(T)) * count;
    return file.seek(qint64(offset)) && file.read(reinterpret_cast<char*>(out), bytes) == bytes;
}

} // namespace

QString LibraryFileCheck::problem(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("the file cannot be read (%1)").arg(file.errorString());
    const quint64 size = quint64(file.size());

    Header header;
    if (size < sizeof header || !readAt(file, 0, &header))
        return QStringLiteral("it is no shared library (too short for a library header)");
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return QStringLiteral("it is no shared library");
    if (header.e_ident[EI_CLASS] != nativeClass || header.e_ident[EI_DATA] != nativeData
        || header.e_ident[EI_VERSION] != EV_CURRENT)
        return QStringLiteral("it is a library of another kind of machine");
    if (header.e_type != ET_DYN)
        return QStringLiteral("it is no shared library (not a dynamic object)");
    if (header.e_phentsize != sizeof(ProgramHeader) || header.e_phnum == 0 || header.e_phnum == PN_XNUM)
        return QStringLiteral("its program headers are malformed");
    const quint64 tableBytes = quint64(header.e_phnum) * sizeof(ProgramHeader);
    if (!withinFile(header.e_phoff, tableBytes, size))
        return QStringLiteral("the file is cut short (its program headers reach past its end)");

    QVarLengthArray<ProgramHeader, 16> segments(header.e_phnum);
    if (!readAt(file, header.e_phoff, segments.data(), segments.size()))
        return QStringLiteral("the file cannot be read (%1)").arg(file.errorString());
    bool loadable = false;
    for (const ProgramHeader& segment : segments) {
        if (segment.p_type == PT_LOAD)
            loadable = true;
        if (segment.p_filesz > 0 && !withinFile(segment.p_offset, segment.p_filesz, size))
            return QStringLiteral("the file is cut short (a segment of %1 bytes at %2 reaches past its end at %3)")
                .arg(quint64(segment.p_filesz))
                .arg(quint64(segment.p_offset))
                .arg(size);
    }
    if (!loadable)
        return QStringLiteral("it is no shared library (nothing to load)");
    return {};
}
